#pragma once
// The overlay that congratulates the player for passing a friend: the two players' pictures
// with their new ranks, "مبروك !" and the friend's name, and a row of share icons that share a
// picture of the moment. Once per opening it tells the friend by a push message, counts the
// event for analytics and unlocks the "pass_friend" achievement. When it has hidden it tells
// the scene below, when that scene listens (DefeatHideListener).
//
// Parameters: me and loser (player records {id, name}), levelNum (the player's new current
// level), myRank (the player's rank there), loserRank (the friend's at the level below),
// isRamadan (opened from the Ramadan map).
#include <functional>
#include <string>

#include "platform/display/display.hpp"
#include "platform/scene/scene.hpp"
#include "services/share_utils.hpp"

namespace comm::utils {
class DialogFrame;
}

// A scene that wants to hear when the passed-friend overlay over it has hidden.
class DefeatHideListener {
 public:
  virtual ~DefeatHideListener() = default;
  virtual void onDefeatHide() = 0;
};

class scene_defeatFriend : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_defeatFriend";
  static constexpr const char* kPushFunction = "PV_sendPushToUser";
  static constexpr const char* kCongrats = "مبروك !";
  static constexpr const char* kPassed = "لقد تجاوزت ";
  static constexpr const char* kShareOn = "أنشر على:";
  static constexpr const char* kRamadanPassed = "تجاوزت ";
  static constexpr const char* kRamadanSuffix = " في رمضان!";
  static constexpr double kWidth = 625, kHeight = 725, kCardSize = 680;

  static void registerScene(platform::SceneManager& scenes);
  // The moon of the present Ramadan day for the card from the Ramadan map (the event islands
  // lie above and start-up installs it); nothing when none.
  using MoonMaker = std::function<platform::Ref<platform::Group>()>;
  static void setMoonMaker(MoonMaker maker);

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // Shares the moment's card to the network through the share-card flow (a picture, or by the
  // network's chance a short link to it); the picture is made once per opening.
  void share(const std::string& network);
  void close(platform::Ms fade = 250);

  platform::Ref<platform::Group> dialog, drawGroup, shareIcons;
  platform::Ref<comm::utils::DialogFrame> frame;
  platform::Ref<platform::Group> myCircle, loserCircle;
  platform::Ref<platform::Text> myRankText, loserRankText;
  std::string shareImagePath;
  int cardsMade = 0;

 private:
  platform::Ref<platform::Group> circle(bool winner, const std::string& id, double x, double y);
  platform::Ref<platform::Group> makeCard();
  void arrange(const platform::Ref<platform::Text>& congrats, const platform::Ref<platform::Text>& passed,
               const platform::Ref<platform::Text>& shareOn);
  void takeBackDrawing(const platform::Ref<platform::Group>& card);

  std::shared_ptr<ShareUtils::ShareState> shareState_;
  double drawX_ = 0, drawY_ = 0;

  std::string myId_, myName_, loserId_, loserName_;
  int levelNum_ = 0, myRank_ = 0, loserRank_ = 0;
  bool isRamadan_ = false;
  double s_ = 1;
};
