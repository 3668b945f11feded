#pragma once
// The event map scene: one event island (Ramadan, or the monthly island) as a vertical map of
// table-view rows from the sea at the bottom up to the island, with the star bar, the map,
// leaderboard and previous-days buttons, the day badge, the header, the explanation and news
// popups and the rating request. Entered with {isRamadan}; it sets the back target to the
// world map at every show and is removed whenever it hides.
//
// While its event is off (no day number: Ramadan switched off, or no monthly island running)
// the scene does not stay: it goes back to the world map at its show, with one console line.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_map_coins.hpp"
#include "events/event_map_model.hpp"
#include "events/monthly_cards.hpp"
#include "events/ramadan_map_friends.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "puzzle/catalogue/event_puzzles.hpp"
#include "map/award_card_receiver.hpp"
#include "platform/display/table_view.hpp"
#include "platform/scene/scene.hpp"

class CloudBlock;
class EventCalendar;
class MapButton;
class StarsFiller;
class GameServiceScreens;

// The calendar-day badge: the moon disc tinted black at 0.3, the calendar icon and the day
// number rounded down (bold 51, grey 0.32, turned 15 degrees), unplaced.
namespace CalendarIcon {
platform::Ref<platform::Group> create(double day);
}

class scene_ramadan_map : public platform::Scene, public AwardCardReceiver {
 public:
  static constexpr const char* kName = "scene_ramadan_map";
  static void registerScene();
  // Start-up: registers the scene, then gives the world map's daily routing the events it
  // leads to (the Ramadan day, the monthly island's info and set-up).
  static void install();

  static constexpr double kFriction = 0.9, kMaxVelocity = 1.4;
  static constexpr double kFenceRowHeight = 300;
  // How far under its centre a level's button and the pin on it reach.
  static constexpr double kLevelClearance = 70;
  static constexpr const char* kPrevCaption = "مراحل سابقة";
  static constexpr const char* kCalendarTitle = "الالغاز اليومية";
  static constexpr const char* kBannerText = "🔎    عليك حل مراحل أخرى    🔭\n⚓   لتكشف المزيد...  🏆";
  static constexpr const char* kRateTitle = "#بيلور_فانسك من #كوينفيك";
  static constexpr const char* kRateText =
      "نرجو أن تكون\nلعبتنا الجديدة قد أعجبتك.\nبذلنا في إعدادها جهد كبير\nرجاءً إدعمنا بتقييمها\nب 5 نجوم ونشرها\nشكراً لك";

  // What differs between the islands, chosen once at creation (the World Cup map, a variant
  // of this scene, makes its own).
  struct Island {
    bool isRamadan = true;
    bool isWorldcup = false;
    EventMapModel* model = nullptr;
    const EventCalendar* calendar = nullptr;
    monthlyCards::monthType cardKind = monthlyCards::monthType::Ramadan;
    std::string refusalName;  // in the calendar refusal text
    std::string (*mapName)() = nullptr;  // the header's name
    eventPuzzles::Event puzzles = eventPuzzles::Event::Ramadan;  // the built-in level list
    const char* levelParam = "ramadanLevel";  // the board's parameter naming the level, or nullptr
    // Configuration members: the to-be-continued text, the day-lock text, the previous days'
    // switch, the news version, title and text, and the farewell's days.
    std::string_view toBeContKey = app_configuration::ramadanToBeCont;
    std::string_view lockedLvlKey = app_configuration::ramadanLockedLvl;
    std::string_view showPrevKey = app_configuration::ramadanShowPrev;
    std::string_view updateKey = app_configuration::ramadanUpdate;
    std::string_view titleKey = app_configuration::ramadanTitle;
    std::string_view textKey = app_configuration::ramadanText;
    double (*afterDays)() = nullptr;
    // Settings: the highest paid star-bar tier, the farewell and introduction counters and the
    // news version shown.
    std::string_view givenKey = app_settings::RamadanGiven;
    std::string_view afterExpKey = app_settings::AfterRamadanExp;
    std::string_view explainedKey = app_settings::RamadanExplained;
    std::string_view updateShownKey = app_settings::RamadanUpdateShown;
  };
  static Island islandFor(bool isRamadan);

  // --- Decisions, from the current state -------------------------------------------------------
  // min(2 x collected cards + 2, parts).
  static int maxPartFor(int collectedCards, int parts);
  // The top row is the to-be-continued row (only asked once every part is visible).
  static bool toBeContFor(const platform::Json& text);
  // How far the scroll-in moves the list for a level spot at screen y on a screen H high: the
  // jump done at once and the glide over 2500 ms.
  struct ScrollIn {
    double jump = 0, glide = 0;
  };
  static ScrollIn scrollInFor(double spotScreenY, double H);
  // The room the bottom row gets under its part, so that its lowest level spot (design y,
  // at content width W) and its pin stay above the star bar's top once the scroll-in towards
  // that spot has ended, on a screen H high: 0 when they already do.
  static double roomUnderLevels(double H, double W, double partH, const std::vector<double>& spotYs, double barTop);
  // The text refusing the calendar on day d.
  static std::string refusalText(const std::string& islandName, int d);
  // Whether the previous-days button shows on event day d.
  static bool showsPrevDays(bool isRamadan, std::optional<double> day);
  static bool showsPrevDays(const Island& island, std::optional<double> day);
  // The header's words ("جزيرة" and the map name's words, without a second "جزيرة") and
  // their size.
  static std::vector<std::string> headerWords(const std::string& mapName);
  static double headerSize(const std::vector<std::string>& words) { return words.size() == 2 ? 92 : 82; }

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // The previous-days entry: the month calendar once every released level is solved.
  void showCalendar();
  // The list's scroll events: the clouds at the top, the solve-more banner past it.
  bool onScroll(const platform::ScrollEvent& e);

  // A tap on event level N: the day lock, the order lock, else the level opens.
  void levelClicked(const platform::Ref<platform::Group>& button, int level);
  // Opens level N: the built-in entry of its day, else the daily puzzle of its date.
  void openLevel(const platform::Ref<platform::Group>& button, int level);
  static constexpr const char* kDayLockTitle = "المرحلة مقفلة";
  static constexpr const char* kOrderLockTitle = "مرحلة مقفلة";
  static constexpr const char* kOrderLockText = "عليك حل المراحل السابقة";
  // The stars of the level just solved fly from its button into the star bar; a milestone
  // they reach is paid once (RamadanGiven, per island with monthlyUniqueGifts).
  void starFlight(int level);
  // The postcard has closed: the island's flag rises, the item flies into the award level,
  // and the map scrolls over the part the card uncovered.
  void awardCardClosed(const std::string& island, const platform::Ref<platform::DisplayObject>& item) override;
  void releaseFlight();
  // The island's key with its event index, under which its paid milestones are kept.
  std::string tiersKey() const;
  // Every milestone the bar's stars have reached that is not paid yet (stars that came from
  // the calendar or a server copy) is paid at the show, its coins flying from the bar.
  void payEarnedTiers();
  EventMapCoins coins{*this};  // the coin counter and its flights
  double headerTop = 0;        // where the header's top stands once it has come in
  bool flightLock = false;       // the stars of a just-solved level are flying
  bool downloadPending = false;  // a level's puzzle is being fetched

  // --- State -----------------------------------------------------------------------------------
  Island island;
  bool isRamadan = true;
  bool eventOff = false;  // the event has no day number: the scene leaves at its show
  int currentLevel = 1;
  int currPart = 1, maxPart = 1, maxVisibleLevel = 0;
  bool allLevelsSolved = false, toBeCont = false;
  std::string showingDialog;
  bool isHiding = false;
  ramadan_map_friends::State friends;
  // Redraws the friends' heads of every drawn part.
  void refreshHeads() { ramadan_map_friends::refreshHeads(*this); }

  platform::Ref<platform::TableView> list;
  platform::Ref<StarsFiller> starsFiller;
  platform::Ref<MapButton> backIcon;
  platform::Ref<platform::Group> cloudGroup, leaderboardButton, prevButton, prevCaption, dayBadge, header;
  platform::Ref<CloudBlock> cloudsBlock;
  platform::Ref<platform::Group> toBeContRow;
  platform::Ref<platform::Group> solveToCont;

 protected:
  // The island this visit serves, from the entry parameters.
  virtual Island chooseIsland(const platform::Json& params);
  // The rows: a part, the finale once every level is solved, the to-be-continued row.
  virtual void renderPartRow(int part, const platform::Ref<platform::Group>& row);
  virtual void renderLastRow(const platform::Ref<platform::Group>& row);
  virtual platform::Ref<platform::Group> renderToBeContRow(const platform::Ref<platform::Group>& row,
                                                           std::function<void()> onElapsed);
  // At show, once a waiting rewarded interstitial has had its turn, before the map scrolls in.
  virtual void afterInterstitial() {}

 private:
  void buildList(std::optional<double> barTop);
  void renderRow(const platform::TableRowEvent& e);
  void scrollIn();
  void makeButtons();
  void makeHeader();
  void makeDayBadge();
  void explain();
  void askForRating();
  void showBanner(double y);
  void removeBanner();
  void leave(platform::Ms time);

  void reveal();
  std::shared_ptr<GameServiceScreens> gameScreens_;
  platform::TimerHandle openIslandTimer_;
  platform::ScrollHandle scroll_;
};
