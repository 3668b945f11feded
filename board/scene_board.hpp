#pragma once
// The puzzle board, the scene in which every level is played: a map level (from the
// catalogue or downloaded), a daily puzzle of the calendar, or a dated day of an event map.
//
// One visit is one scene instance: create reads the entry parameters, makes the puzzle
// object, builds the header and the footer and starts the level; hide cancels what the visit
// started and has the scene manager remove every hidden scene, the board included, so the
// next visit builds a fresh board.
//
// Entry parameters (all optional): puzzleIndex, puzzData, daily, localDaily, forCoins, day,
// hasStars, ramadanLevel, worldcupLevel, monthlyLevel, randomPuzzle.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/level_title.hpp"
#include "board/picture_area.hpp"
#include "board/puzzle_screen.hpp"
#include "platform/core/timers.hpp"
#include "platform/scene/scene.hpp"

class BoardHeader;
class BoardFooter;
class LevelIntro;
class GameMessage;

class scene_board : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_board";
  static constexpr int kDatedIndex = 1000000;  // level index of a calendar day
  static constexpr int kHintPrice = 10;
  // The come-back reminders are replaced this long after the board has shown.
  static constexpr platform::Ms kNotificationsDelayMs = 1500;

  // Registers the scene with the current runtime's scene manager.
  static void registerScene();

  scene_board();
  ~scene_board() override;

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // --- Entry ----------------------------------------------------------------------------
  // Turns the entry parameters into the puzzle object and sets the visit's flags; nullptr
  // when no puzzle can be made (or a past day cannot be paid for).
  std::shared_ptr<Puzzle> readParams(const platform::Json& params);

  // Where the level came from, and so where both the back key and moveBack lead:
  // scene_worldcup_map {isWorldcup}, scene_ramadan_map {isRamadan} or scene_map {}.
  struct Route {
    std::string scene;
    platform::Json params;
  };
  Route route() const;

  // --- Leaving --------------------------------------------------------------------------
  void moveToScene(const std::string& name, platform::Json params = platform::Json::object());
  void moveBack();
  void clearPuzzle();

  // --- System events, forwarded to the screen ----------------------------------------------
  void pause();
  void resume();
  void stop();

  // --- Level start ----------------------------------------------------------------------
  void startPuzzle();

  // --- What the screen calls back --------------------------------------------------------
  // Once per solve (later calls are ignored): records the result of the level, marks what the
  // map animates on return, clears the stored progress and opens the completion popup after
  // delay ms (200 when unset). stars: the stars won in a dated puzzle with star countdowns.
  void puzzleFinished(std::optional<platform::Ms> delay = std::nullopt, std::optional<int> stars = std::nullopt);
  // Cancels a completion popup not yet opened.
  void stopFinishAnimation();
  // The completion popup; stars: the star row of a dated puzzle, none for no row.
  void revealWellDone(std::optional<int> stars);
  // After every solved word or clue: one content point per coin tile collected. The coins are
  // credited at once (none on a replay) and fly into the header's counter. special: the
  // letter mix, paid until the level is first finished.
  void AddCoins(const std::vector<platform::Point>& points, bool finished, bool special = false);
  // A star flies from the content point into the stars bar; the bar hides after hideDelay.
  void AddStar(std::optional<platform::Point> from, std::optional<platform::Ms> hideDelay);
  // Adds count stars to the stars bar one after another.
  void showStars(int count, std::optional<platform::Ms> hideDelay = std::nullopt);
  // A word of the level was found (now: during this visit, not restored from saved progress):
  // after delay ms its part of the picture shows and each of its places in the picture gets a
  // check mark; on a syllable level with a hidden-word map its hidden letters light up.
  void wordFound(const std::string& word, std::optional<platform::Ms> delay = std::nullopt, bool now = true);
  // Syllable levels with a hidden-word map: marks the letters fromLetter..toLetter (from 1) of
  // the current hint word on the picture, 2500 ms from now on opening (isInitial), else 500.
  void markLetters(bool isInitial, int fromLetter, int toLetter);
  // The picture tutorial of the first level: phase 1 (the picture is introduced, 2000 ms after
  // the start) and 2 (it grows in, an arrow points at it); phases only move forward, and a
  // phase not above the last one shown does nothing and answers false.
  bool showTraining(int phase);
  // Bounces every picture of the proverb row, `passes` times, after delay ms.
  void shakeMthl(platform::Ms delay, int passes);

  // --- Hints, share and help --------------------------------------------------------------
  void hintClicked();
  void shareLevel();
  // The hint-buttons help bubble; show and hide delays in ms.
  void NotifyHints(platform::Ms showDelay = 2000, platform::Ms hideDelay = 6000);
  void showDailyHelp();
  // The video-hint button: a rewarded video watched for a hint.
  void videoHintClicked();

  // --- State of the visit ------------------------------------------------------------------
  int levelIndex() const { return levelIndex_; }
  bool isDated() const { return dated_; }
  bool isLocalDated() const { return localDated_; }
  bool isOnline() const { return online_; }
  bool isRandomPuzzle() const { return randomPuzzle_; }
  bool isEvent() const { return event_; }
  bool isFinished() const { return finished_; }
  // What the screen's puzzleFinished said: the delay before the popup and the stars.
  struct FinishReport {
    std::optional<platform::Ms> delay;
    std::optional<int> stars;
  };
  const std::optional<FinishReport>& finishReport() const { return finishReport_; }
  bool hintVideoPending() const { return hintVideoPending_; }
  int hintsCount() const { return hintsCount_; }
  double headerHeight() const { return headerH_; }
  double pictureHeight() const { return pictureH_; }
  double bannerAdHeight() const { return bannerAdHeight_; }
  bool toShowBanner() const { return toShowBanner_; }
  const std::shared_ptr<Puzzle>& puzzle() const { return puzzle_; }
  const platform::Ref<PuzzleScreen>& screen() const { return screen_; }
  // The screen's options as startPuzzle made them.
  const PuzzleScreenOptions& screenOptions() const { return screenOptions_; }
  // The "not yet" notice shown for a kind whose screen is not in this build.
  const platform::Ref<platform::Group>& notYet() const { return notYet_; }

  // The picture area and its group (its bottom is where the play area may begin).
  std::shared_ptr<PictureArea> pictureArea;
  platform::Ref<platform::Group> imgGroup;
  double imgBottom = 0;
  double imgDy = 0;  // the scattered-words picture's offset for its check marks
  // The question picture in imgGroup (nullptr when the level shows none).
  platform::Ref<platform::DisplayObject> questionImage() const;
  // The group in imgGroup that zooms with the picture, made on first use at its centre; the
  // check marks' group in it.
  platform::Ref<platform::Group> pictureScaleGroup();
  // A word-search word's extra picture (a file of x/hollin/ whose top-left corner lies at x, y
  // in the question picture's own pixels) popping in over the picture after the delay.
  void showExtraPicture(const std::string& file, double x, double y, platform::Ms delay);
  platform::Ref<platform::Group> scaleGroup, checkedGroup;
  static constexpr const char* checkFile = "res/ui2/check.png";
  levelTitle::Line title;
  double HeaderAvailWidth = 0;
  std::shared_ptr<BoardHeader> header;
  std::shared_ptr<BoardFooter> footer;
  std::optional<std::string> hintVideoFor() const;

  // The options a kind's screen gets, from the content width W, the picture group's bottom
  // P and width, and the footer's top F.
  struct PlayArea {
    double contentWidth = 800;
    double pictureBottom = 0;
    double pictureWidth = 0;
    double footerTop = 0;
    bool wideScreen = false;  // Android tablets and iPads
  };
  static PuzzleScreenOptions screenOptionsFor(const Puzzle& puzzle, const PlayArea& area);

  // The level intro band while it shows.
  platform::Ref<LevelIntro> intro;
  // The completion popup's content once it opened, and the coins its stars paid.
  platform::Ref<platform::Group> wellDoneContent;
  int starCoins = 0;
  // The hint-buttons help bubble and its spotlight layer while they show.
  platform::Ref<GameMessage> hintsMessage;
  platform::Ref<platform::Group> spotlight;
  // Coin tiles credited but not yet landed in the counter.
  int coinsInFlight() const { return coinsInFlight_; }

  // Where the level's pictures are read from (the resources' kind folder, an event's folder,
  // or the documents directory for downloaded days and online levels).
  pictureArea::Source pictureSource() const;
  // The number of coin cells by the level's coin rule.
  int coinCellCount() const;
  // Marks the coin cells on the screen's grid (hasCoin in the tiles' userData).
  void markCoinCells();

 private:
  void takeBannerDecision();
  void placeBackground();
  void setPlaySizes();
  void writeTitle();
  void drawPictureArea();
  void createScreen();
  void showNotYet();
  void showLevelIntro();
  void playStartSound();
  void setBackTarget();
  void leavingAd();
  void preloadAds();
  void recordPlayedLevel();
  void askOfferWalls();
  void onCoinsChanged(const platform::Json& e);
  void onSignEvent(const platform::Json& e);
  void cancelVisitTimers();
  void pulseCoinIcon();
  void coinLanded();
  void flyCoin(platform::Point from, platform::Point target, int i);
  void footerVisibility();
  void shareTapped();

  std::shared_ptr<Puzzle> puzzle_;
  platform::Ref<PuzzleScreen> screen_;
  PuzzleScreenOptions screenOptions_;
  platform::Ref<platform::Group> notYet_;
  platform::Json params_;
  int levelIndex_ = 0;
  bool dated_ = false, localDated_ = false, online_ = false, randomPuzzle_ = false, event_ = false;
  bool ramadanParam_ = false;
  bool paymentRefused_ = false;
  bool finished_ = false;
  std::optional<FinishReport> finishReport_;
  int trainPhase_ = 0;  // the picture tutorial's last phase
  std::shared_ptr<GameMessage> imgMessage;
  bool hintVideoPending_ = false;
  bool newSignIn_ = false;
  bool toShowBanner_ = false;
  int hintsCount_ = 0;
  int coinsInFlight_ = 0;
  double headerH_ = 77, pictureH_ = 450, bannerAdHeight_ = 0;
  platform::TimerHandle dailyHelpTimer, autoHideTimer, revealWellDoneTimer, tutorialTimer;
  platform::EventBus::ListenerId coinsListener_ = 0, signListener_ = 0;
};
