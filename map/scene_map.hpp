#pragma once
// The world map: the islands the player climbs one level at a time. One vertical table view
// whose rows are the map bands, the top row first and band 1 last, so the map reads from the
// bottom up; rows are drawn when the list shows them and released (running the drawing's end
// chain) when it lets them go. A tap on a level button opens the board; the heads-up buttons
// are the settings button, the friends button and the fortune wheel.
//
// The scene is built afresh on every entry: when its hide has ended it removes every hidden
// scene, itself included, so all of its state lives for one visit. Every timer, tween and
// scroll it starts ends at its hide.
//
// The flows that follow a return from the board beyond the postcard (coin treasures, the
// between-level prompts, the overtaken-friend check, the top-edge notices and the daily
// button) come from their own modules through the hooks below; while a hook is not
// installed its step is left out.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/scene_wheel.hpp"
#include "friends/scene_defeat_friend.hpp"
#include "map/award_card_receiver.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/table_view.hpp"
#include "platform/scene/scene.hpp"

class CloudBlock;
class MapButton;
namespace VanskPanel {
class Menu;
}

class scene_map : public platform::Scene, public DefeatHideListener, public AwardCardReceiver, public WheelOverlayListener {
 public:
  static constexpr const char* kName = "scene_map";
  static void registerScene();

  static constexpr double kFriction = 0.9;
  static constexpr double kMaxVelocity = 1.4;
  static constexpr platform::Ms kSlideTime = 300;   // to a deeper scene, sliding left
  static constexpr double kTopRowHeight = 300;      // the ordinary top row
  static constexpr int kFirstLevels = 13;           // up to this level the map opens at band 2
  static constexpr double kLevelButtonHalf = 30;    // a level button's half height
  static constexpr double kCurtainClearance = 10;   // between the curtain's foot and the top button
  static constexpr const char* kLockedTitle = "مرحلة مقفلة";
  static constexpr const char* kLockedText = "عليك حل المراحل السابقة";
  static constexpr const char* kLockedButton = "موافق";
  static constexpr const char* kFetchFailedTitle = "تعذّر فتح اللغز";
  static constexpr const char* kOk = "حسنـــاً";
  static constexpr const char* kSignedInToast = "تم تسجيل الدخول بنجاح";

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // --- Called by other modules ----------------------------------------------------------------
  // The island postcard, as it hides: raise the island's flag, fly the token to the award
  // button, and reveal the new bands at the top of the map. token may be empty.
  void awardCardClosed(const std::string& island, const platform::Ref<platform::DisplayObject>& token) override;
  // The random-level button of the last row: scroll to the level, then open it as a replay.
  void playGivenLevel(int level);
  // The wheel overlay over the map draws its coin counter in the top right corner: the map's
  // corner buttons (settings, friends, the daily buttons) are put away while it shows.
  void onWheelOverlay(bool showing) override;
  // Redraws the friends' heads of every drawn band.
  void refreshHeads();
  // The curtain in the curtain layer for the levels above maxVisibleLevel, made when missing
  // (nullptr before the heads-up layer exists).
  CloudBlock* curtain();

  // --- Tables ---------------------------------------------------------------------------------
  // The highest band shown at current level L: min(2 x islands collected + 5, bands).
  static int maxPartFor(int level);
  // The row a band is drawn in (row 1 is the top row).
  static int rowOfPart(int maxPart, int part) { return maxPart - part + 2; }
  // The row whose top goes to the top of the view first: the row just above the band in
  // focus, the row of band 2 up to level 13, never above row 1.
  static int firstScrollRow(int maxPart, int currPart, int level);
  // How far below its target the autoScroll glide starts (a content offset change).
  static double autoScrollLead(int level) { return level <= 40 ? -20.0 * level : -800.0; }

  // --- The visit's state ------------------------------------------------------------------------
  int currentLevel = 1;
  int currPart = 1;
  int maxPart = 1;
  int maxVisibleLevel = 0;
  bool allLevelsSolved = false;
  bool toBeCont = false;
  std::optional<int> reqStars;
  bool delayRender = false;
  bool autoScroll = false;
  std::string showingDialog;
  bool awardingCard = false;
  bool isHiding = false;
  bool defeatChecked = false;
  bool askForNoti = false;
  bool friendsIsVisible = false;
  bool newSignIn = false;
  platform::Ref<platform::Sprite> starsDataLoading;  // the spinner of an online level being fetched

  platform::Ref<platform::TableView> list;
  platform::Ref<platform::Shape> bg;
  platform::Ref<platform::Group> cloudGroup;
  platform::Ref<CloudBlock> cloudsBlock;  // the curtain over the top of the map, made on first need
  platform::Ref<MapButton> settingsIcon, fbButton;
  platform::Ref<platform::Group> wheelGroup;
  platform::Ref<platform::Text> countDown;
  platform::Ref<platform::Group> coinsGroup;  // the coin counter, while coins fly
  // The daily button with its home position, the after-event buttons, the temporary button of
  // the daily introduction, and a monthly island download under way.
  platform::Ref<platform::Group> dailyView, ramadanView, worldcupView, tmpDailyView;
  platform::Point dailyHome;
  bool downloadingMonthly = false;

  // --- Hooks of the later flows -----------------------------------------------------------------
  // Each is called with the scene at its place in the show, the hide or the list; none
  // installed: that step is left out.
  struct Flows {
    // Between-level prompts: the update announcement, the tracking and sign-in or
    // notification prompts, the wheel introduction, the rating prompt, the pending rewarded
    // interstitial (in that order in the show), and onDefeatHide.
    std::function<void(scene_map&)> showUpdateAnnouncement, askPermissions, showWheelIntro, askForRating,
        showRewardedInterstitial, onDefeatHide;
    // Overtaken friends: the leaderboard refresh of the show and of the sign-in refresh.
    std::function<void(scene_map&)> updateLeaderboard;
    // The top edge: the star lock (may lower maxPart and set reqStars) and the to-be-continued
    // decision of the build; the top row's drawing; the list's scroll effects.
    std::function<void(scene_map&)> applyStarLock, decideToBeCont;
    // renderTopRow: true when it drew the row (else the scene draws its own top row).
    std::function<bool(scene_map&, const platform::Ref<platform::Group>& row)> renderTopRow;
    std::function<double(scene_map&)> topRowHeight;
    std::function<void(scene_map&, const platform::ScrollEvent&)> listListener;
    std::function<void(scene_map&)> checkDarkWater;
    // Coin treasures: the coins a treasure gives (one coin flying from each point, in content
    // coordinates), and the counter's update on a coin change.
    std::function<void(scene_map&, const std::vector<platform::Point>& points, bool rewarded)> giveCoins;
    std::function<void(scene_map&, const platform::Json& change)> updateCoins;
    // The daily button (made in the show, destroyed in the hide) and the calendar.
    std::function<void(scene_map&)> showDailyButton, destroyDailyButton;
    std::function<void(scene_map&, bool noSceneChange)> showCalendar;
    // The friends page and the sign-in popup; the sign-in state (none: signed out).
    std::function<void(scene_map&, std::function<void(bool changed)> onClose)> openFriends;
    std::function<void(scene_map&)> openSignIn;
    std::function<bool()> isSignedIn;
    // The hide's further ends: the curtain, the to-be-continued countdown, an open profile
    // popup, the rewarded interstitial's reward listener.
    std::function<void(scene_map&)> onHide;
  };
  static Flows& flows();

  void giveCoins(const std::vector<platform::Point>& points, bool rewarded);
  void onDefeatHide() override;
  void showCalendar(bool noSceneChange);

  // Leaves for a deeper scene (the board, the event maps), sliding left in 300 ms; refused
  // while an island reveal runs, which ends the reveal's hold on taps.
  bool goDeeper(const std::string& scene, const platform::Json& params);

  // Timers of the visit, all cancelled at the hide.
  platform::TimerHandle later(platform::Ms delay, std::function<void()> fn, int iterations = 1);

 private:
  void buildList();
  void renderRow(const platform::TableRowEvent& e);
  double builtInTopRowHeight() const;
  void renderEndRow(const platform::Ref<platform::Group>& row);
  void firstScroll();
  void keepCurrentLevelInView();
  void levelClicked(int level, const platform::Ref<platform::Group>& button);
  void openLevel(int level, const platform::Json& extra = platform::Json::object());
  void makeSettingsButton();
  void makeFriendsButton();
  void makeWheelButton();
  void wheelTapped();
  void revealNewParts();
  void endAward();
  void onSignEvent(const platform::Json& e);
  void signInRefresh();
  void onCoinsChanged(const platform::Json& e);
  void scrollList(int row, platform::Ms time, std::function<void()> then);
  double topButtonTop() const;
  // The popups open in the map's own view, in their order, and bringing them back on top.
  std::vector<platform::WeakRef<platform::Group>> openDialogs() const;
  static void raise(const std::vector<platform::WeakRef<platform::Group>>& dialogs);

  bool delayPending_ = false;  // rows are drawn as bare sea until the first scroll
  std::vector<platform::TimerHandle> timers_;
  std::vector<platform::ScrollHandle> scrolls_;
  platform::TimerHandle openIslandTimer_, countDownTimer_;
  std::weak_ptr<VanskPanel::Menu> menu_;  // the side menu goes with the view
  platform::EventBus::ListenerId signListener_ = 0, coinsListener_ = 0, notiListener_ = 0;
};
