#pragma once
// The island postcard: the modal overlay a map opens when the player has earned an island's
// award card. The completed island stands in a framed card under "complete!" and its name,
// with the item earned for it, share icons and fireworks. Opened without parameters for a
// world-map island card (cards), or with {monthly = true, isRamadan | isWorldcup} for an event
// island's card (monthlyCards); it reads the waiting card itself.
//
// As it shows it marks the card awarded (so an interrupted postcard is not shown again),
// reports a world island to the achievements and may tell the player's friends. The first
// share of an award level pays 10 coins 12 s later. World and event cards keep their paid
// levels apart (gotAwardedForReachingLevel for the world's, gotAwardedForEventCards per event
// card and event index), so a paid world level never blocks an event card's reward. The
// reward is stored as pending the moment it is granted and credited once, by the timer or, when
// the app stopped before it ran, at the next start (payPendingShareRewards). As it hides it hands the item picture,
// moved into the map's view where it stands on screen, to the map (AwardCardReceiver).
//
// It closes by its close icon at any time, and by a tap on the dark backdrop or the back key
// once its opening has ended (kAllVisibleMs after it was made).
#include <optional>
#include <string>

#include "map/game_map.hpp"  // game_map::IslandCard
#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "services/share_utils.hpp"

class EventCalendar;
class Flag;
class PartDrawing;
namespace comm::utils {
class DialogFrame;
}

class scene_postcard : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_postcard";
  static constexpr const char* kPushFunction = "PV_sendPushToFriends";
  static constexpr const char* kGotText = "وحصلت على";
  static constexpr const char* kShareFile = "islandComplete.jpg";
  static constexpr double kCardW = 660, kCardH = 904;
  static constexpr platform::Ms kAllVisibleMs = 2350;
  static constexpr platform::Ms kShareRewardMs = 12000;
  static constexpr int kShareCoins = 10;
  static constexpr platform::Ms kFireworksEvery = 2000;

  static void registerScene(platform::SceneManager& scenes);

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;
  void destroy() override;

  // A share of the card to that network through the share-card flow (a picture of the card,
  // or by the network's chance its configured link or a short link to the picture).
  void share(const std::string& network);
  // Ends the share in progress and forgets its picture.
  void cleanShare();
  void close();

  // Records the reward of a first share of award level awardFor: true when it is due (and then
  // the level is stored). eventCard: the event card's key; nothing for a world card.
  static bool claimShareReward(const std::optional<std::string>& eventCard, int awardFor);
  // Credits the share rewards still pending (each once, through the coins' credit ledger).
  static void payPendingShareRewards();
  // The postcard's flag offsets of some islands, in design units.
  static std::optional<platform::Point> flagOffset(const std::string& island);

  bool isMonthly = false, isRamadan = false, isWorldcup = false;
  std::optional<game_map::IslandCard> card;
  std::string islandVisName;
  platform::Ref<platform::DisplayObject> item;
  bool allVisible = false;
  int fireworksShown = 0;
  std::optional<std::string> eventCardKey;  // an event card's: island + "#" + event index

  platform::Ref<platform::Group> container;  // the card and everything on it
  platform::Ref<comm::utils::DialogFrame> frame;
  platform::Ref<platform::Group> itemRow, shareIcons, island;

 private:
  void buildIsland(double cardW, double top);
  void keepFlagInside(Flag& flag, double fit, double cardW, double boxH);
  void keepButtonsUnderTheName(PartDrawing& drawing, double boxH);
  void buildItemRow(double y);
  void startFireworks();
  void notifyFriends();
  const EventCalendar& eventCalendar() const;  // the shown event card's

  double s_ = 1;
  std::shared_ptr<ShareUtils::ShareState> shareState_;
  platform::TimerHandle fireworks_;
};
