#pragma once
// The parts of the event maps (the Ramadan map and the monthly island): a variant of the world
// map's band (map_part) that shares its drawing, its pins and its drawing's end chain, and
// draws the event's own level buttons: moon tiles for Ramadan days not yet released, the
// day's star badges, the award token, the countdown to the next release; the pins come from
// the event leaderboard and fan out closer together.
//
// A part takes its event calendar from its caller at every drawing. Everything a drawing
// starts (countdowns, pins, decorations, fireworks) ends with that drawing, so a row the
// table view releases leaves nothing running.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "map/decor/end_rows.hpp"
#include "map/level_button.hpp"
#include "map/map_part.hpp"
#include "platform/display/scroll_view.hpp"

class EventCalendar;
class countDown;

// A level button of an event map.
class EventLevelButton : public LevelButton {
 public:
  static constexpr const char* kMoonTile = "res/ui2/ramadan/map_ui/tile_ramadan.png";
  static constexpr const char* kTimerBadge = "res/daily/bttn_timer.png";
  static constexpr const char* kGreyTile = "#aeaeae";
  static constexpr const char* kGreyNumber = "#ebebeb";

  // What a button is drawn from.
  struct Facts {
    int level = 0;           // L
    int current = 1;         // the calendar's maxSolvedLevel + 1
    double day = 0;          // the event day number, fractional
    bool isRamadan = false;  // Ramadan tiles (moons); else the monthly island's grey tiles
    bool isWorldcup = false;  // the countdown runs to the next World Cup release
    bool award = false;      // L is the island card's award level
    std::string token;       // the award token's key ("res/items/" + token + ".png")
    std::string documentsToken;  // the downloaded token file, when the resources lack it
    int stars = 0;           // the calendar's stars of day L
    bool justSolved = false;  // showMonthlyProg names L
    bool notched = false;    // a device flagged isIphoneX
  };
  static platform::Ref<EventLevelButton> create(const Facts& facts);

  // The star badge file of n stars.
  static std::string starBadge(int n);
  // The countdown's text for r seconds: "%02d:%02d:%02d" with hours, else "%02d:%02d".
  static std::string clockText(long long seconds);
  // The scale of a button that is not the award level's.
  static double scaleOf(bool current, bool passed, bool notched);

  Facts facts;
  bool moonTile = false;                      // the tile is the moon of an unreleased day
  platform::Ref<platform::DisplayObject> badge;  // the star badge standing (the last one)
  platform::Ref<platform::Group> timerGroup;  // the countdown badge
  platform::Ref<platform::Text> timerText;
  std::shared_ptr<::countDown> countDown;     // while the countdown runs

 protected:
  // The steps the World Cup's buttons (a variant of these) take their own way.
  virtual void addNumber();
  void addAwardTile();
  void addStars();
  void scaleAndMove();
  void startCountdown();
  virtual void released();  // the countdown reached zero
  virtual platform::Ref<platform::DisplayObject> plainTile();
};

class ramadan_map_part : public map_part {
 public:
  static std::shared_ptr<ramadan_map_part> create(int partIndex, std::string island, std::string imagePath,
                                                  double width, double height, int startingIndex,
                                                  PartListener listener);

  void setFlagRes(std::string fileName) { flagRes = std::move(fileName); }

  // Draws the part into a table-view row group with the calendar of the running event.
  // skipContent: the sea alone; isRamadan: the Ramadan tiles.
  platform::Ref<PartDrawing> renderInGroup(const platform::Ref<platform::Group>& group, bool skipContent,
                                           bool isRamadan, const EventCalendar& calendar,
                                           PartDrawing::Mode mode = PartDrawing::Mode::Row);
  using map_part::renderInGroup;
  using map_part::showHeads;
  // The pins again, every level's (with the calendar of the running event).
  void showHeads(const platform::Ref<PartDrawing>& drawing, const EventCalendar& calendar, bool all = true);

  FlagState flagState(PartDrawing::Mode mode, int currentLevel) const override;
  int lastPlayableLevel() const override;

  // The monthly island's downloaded token file (the resources lack its token picture).
  std::string documentsToken;

  // The part's spread of pins: 80 apart from 40.
  static std::vector<double> spreadPositions(int n, double x, double partWidth);

  // Module operations, one for every part of every event map.
  // The table view the flying pins are placed against; nothing: the scene has hidden, and
  // pins appear in place.
  static void setTableView(const platform::Ref<platform::ScrollView>& list);
  static platform::Ref<platform::ScrollView> tableView();
  // Cancels the level-button countdowns still running.
  static void canelCountDown();

  static constexpr const char* kEidFlag = "ramadan";
  static constexpr const char* kEidWord = "res/ui2/ramadan/eid-word.png";
  static constexpr const char* kEidToken = "res/ui2/ramadan/eid.png";
  static constexpr const char* kMonthWord = "res/daily/cong.png";

  // The to-be-continued row of an event map (ramadanToBeCont); onElapsed runs when its
  // countdown ends. isRamadan is not used.
  static platform::Ref<end_rows::ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& row, bool isRamadan,
                                                          std::function<void()> onElapsed);
  // The finale row when every level is solved: the Eid finale (isRamadan), else the month-end
  // finale with the first card's downloaded flag and token files (empty: left out).
  struct MonthEnd {
    std::string flagFile, tokenFile;
  };
  static platform::Ref<end_rows::LastPart> renderLastPart(const platform::Ref<platform::Group>& row,
                                                          bool skipContent, bool isRamadan,
                                                          const MonthEnd& monthEnd = {});

 protected:
  // Puts the button with the countdown over the drawing's other buttons.
  static void raiseCountdown(PartDrawing& drawing);
  int drawingLevel() const override;
  platform::Ref<LevelButton> makeLevelButton(int n, int c, bool award) override;
  bool headsHaveData() const override;
  void makeLevelHeads(const platform::Ref<platform::Group>& heads, const LevelHeads& where) override;

 private:
  const EventCalendar& calendar() const;
  const EventCalendar* calendar_ = nullptr;  // the latest drawing's
  bool isRamadan_ = true;
};
