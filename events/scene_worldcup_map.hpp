#pragma once
// The World Cup map scene: the event map scene (scene_ramadan_map) on the World Cup island,
// entered with {isWorldcup}. What it does its own way:
// - its island: the World Cup model, calendar, built-in level list and keys (worldcup...,
//   WorldcupGiven, WorldcupExplained, AfterWorldcupExp, WorldcupUpdateShown), the popups of the
//   monthly island with the World Cup's look, and the postcard with {monthly, isWorldcup};
// - the finale row is held back (theWorldCupRow) while an award card waits, and drawn when the
//   postcard closes;
// - the leaderboard button signs in first on Android only;
// - its friends come from the social network (facebookUtils), in the steps of
//   events/worldcup_friends.cpp, and it listens for no sign-in or notification events.
//
// While the World Cup is switched off (no day number) it goes back to the world map at its
// show, as the other event maps do.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "events/scene_ramadan_map.hpp"

class FacebookUser;

class scene_worldcup_map : public scene_ramadan_map {
 public:
  static constexpr const char* kName = "scene_worldcup_map";
  static void registerScene();
  // Start-up: registers the scene and gives the world map's daily routing the World Cup day.
  static void install();

  static Island worldcupIsland();
  // The days the island stays after day 30, for the farewell's count: worldcupAfterDays, or
  // while that is unset the days the world map keeps its after-World-Cup button
  // (ramadanAfterDays), so that the count ends when the button goes.
  static double afterDays();

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void awardCardClosed(const std::string& island, const platform::Ref<platform::DisplayObject>& item) override;

  // --- The social network's friends (events/worldcup_friends.cpp) ------------------------------
  static constexpr const char* kLoginTitle = "إنضم الى اصدقائك!";
  static constexpr const char* kLoginText = "هل تود أن ترى تقدّم أصدقائك على الخارطة وتحفظ تقدّمك في اللعبة؟";
  static constexpr const char* kPermissionTitle = "نحتاج الى إذن المشاركة";
  static constexpr const char* kPermissionText = "حتى يتمكن اصحابك من رؤية تقدّمك عليك منح الاذن من خلال الفيسبوك";
  static constexpr const char* kInviteTitle = "تحدّى أصدقاءك";
  static constexpr const char* kInviteRetry = "لم تقم بدعوة عدد كاف, جرب مرة أخرى!\n";
  static constexpr const char* kInvitePaying = "قم بدعوة 5 من اصدقائك الى اللعبة وأحصل على 50 قطعة ذهبية!";
  static constexpr const char* kInvitePlain = "قم بدعوة اصدقائك الى اللعبة وتحداهم!";

  // The prompts.
  void suggestFbLoginDialog();
  void suggestFriendsNotiDialog();
  void suggestFbInviteDialog(bool retry = false);

  // The steps, in their order: connect, identity, score or friends' scores, then the friends
  // record, the progress push, the passed-friend check and the invite check.
  void connectStep();
  void identityStep();
  void scoreStep(int solved);
  void friendsScoresStep(const std::optional<platform::Json>& reply);
  void passedFriendCheck();
  // At show: step 1 (ask again for the missing sharing permission), step 2 (the connect
  // suggestion or the friends-notification offer at the listed levels).
  void suggestionCheck(int step);
  void inviteStep(bool paying);
  // 50 coins, once more in fbInviteRewards, with its sound and popup (needs no map).
  static void inviteReward();

  bool ppFlag = true;  // PP_Enable, read at creation
  std::shared_ptr<FacebookUser> me;
  bool defetChecked = false, askForNoti = false, hasPublishPermission = false;
  // The finale row, held while an award card waits.
  platform::Ref<platform::Group> theWorldCupRow;
  // The names of the friends the last friends' scores named, by id (the passed-friend overlay
  // names the overtaken friend with it).
  std::map<std::string, std::string> friendNames;

 protected:
  Island chooseIsland(const platform::Json& params) override;
  void renderPartRow(int part, const platform::Ref<platform::Group>& row) override;
  void renderLastRow(const platform::Ref<platform::Group>& row) override;
  platform::Ref<platform::Group> renderToBeContRow(const platform::Ref<platform::Group>& row,
                                                   std::function<void()> onElapsed) override;
  void afterInterstitial() override { suggestionCheck(2); }

 private:
  void permissionAsk();
  // Asks for the friends' scores; the answer goes to friendsScoresStep, or, once the map has
  // gone, still to the leaderboard, the friends record and the push.
  void requestScores(bool flag);
};
