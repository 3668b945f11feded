#pragma once
// One band of the world map: a stretch of sea or one island. The world map model makes one
// per band when it is built and fills it with the band's size, the numbers of its levels, where
// their buttons, the players' heads and the island's flag stand, and its scenery list.
//
// Spots are kept in the stored form (see map_spots.hpp). partH is in content units: the height
// given to create times 800 / content width.
//
// renderInGroup draws the band into a group: as a row of the world map, as the home
// backdrop ("main") or inside the island postcard ("postcard"). Every drawing is made anew
// from the part's data and the settings of that moment, and lives in its PartDrawing, which
// the row, backdrop or card removes with everything in it.
//
// The event maps' parts are a variant of this band (events/ramadan_map_part): they override
// the virtual steps below (the current level, the level buttons, the flag rule, the heads)
// and share the rest of the drawing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/map_spots.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/display/display.hpp"

class DynamicIsland;
class Flag;
class LevelButton;
class map_part;

// One drawing of a band: the group everything of it goes into, with what the map scene and
// the postcard read of it afterwards.
class PartDrawing : public platform::Group {
 public:
  enum class Mode { Row, Main, Postcard };

  int partIndex = 0;
  Mode mode = Mode::Row;
  double bandHeight = 0;                         // h: the band's height in this drawing
  platform::Ref<platform::Group> waves;          // the sea strip (not in "main")
  platform::Ref<platform::Image> bg;             // the island picture
  std::vector<platform::Ref<LevelButton>> levels;  // the level buttons in spot order
  platform::Ref<LevelButton> awardLevel;         // the award level's button, when drawn with a token
  platform::Ref<LevelButton> specLevel;          // an award button still hiding its token
  std::string island;                            // set with the flag
  platform::Ref<Flag> flag;
  std::vector<platform::Ref<platform::DisplayObject>> fences;  // wire fences, in list order
  platform::Ref<platform::Image> rocks;          // the waterfall island's rocks
  platform::Ref<platform::Group> natGroup;       // mode "main": the standing decorations
  platform::Ref<platform::Group> warIsland;      // island "war": its layers (a WarIsland)
  bool holdsCurrentLevel = false;
  bool complete = false;                         // drawn to its end (not cut at the last playable level)

  // The first in-scene group for the standing decorations of the home backdrop.
  const platform::Ref<platform::Group>& natureGroup();
  // Chains fn onto the drawing's end: it runs when the drawing is removed, after the ends
  // added before it. Decorations with work of their own (not bound to their display
  // objects) end there.
  void addDestroy(std::function<void()> fn);

 private:
  std::vector<std::function<void()>> destroy_;
  bool destroyWired_ = false;
};

class map_part : public std::enable_shared_from_this<map_part> {
 public:
  // A tap on a level button of the band: the band, the level number and the button.
  using PartListener = std::function<void(map_part&, int level, const platform::Ref<platform::Group>& button)>;
  // A tap on the heads of a level.
  using HeadListener = std::function<void(int level)>;

  static std::shared_ptr<map_part> create(int partIndex, std::string island, double partW, double height,
                                          int startingIndex, PartListener partListener);
  virtual ~map_part() = default;

  // Sets the fields create takes (for the variants, which make their own object).
  void init(int partIndex, std::string island, double partW, double height, int startingIndex,
            PartListener partListener);

  int partIndex = 0;       // 1 for the bottom sea
  std::string island;      // an island key, "sea", or "dynamic" for an online island band
  double partW = 0;        // content units
  double partH = 0;        // content units
  int startingIndex = 0;   // level number of the first level spot
  PartListener partListener;

  std::vector<map_spots::LevelSpot> levelsLocations;
  std::optional<map_spots::LevelSpot> prevLevelLoc;  // the band below's last spot, in this band's frame
  std::vector<map_spots::HeadSpot> headLocations;
  std::optional<map_spots::HeadSpot> prevHeadLoc;
  std::optional<map_spots::FlagSpot> flag;
  std::string imagePath;  // the island picture; empty: "res/map2/" + island + ".png"
  std::string flagRes;    // a downloaded flag picture in the documents folder, or empty
  platform::Json nature = platform::Json::array();  // the band's scenery list

  std::optional<int> awardFor;  // the award level of the island's card
  std::string awardToken;       // the island key whose item picture marks it

  bool dynamic = false;
  std::shared_ptr<DynamicIsland> dynamicIsland;

  HeadListener headListener;

  void setLevels(std::vector<map_spots::LevelSpot> spots, std::optional<map_spots::LevelSpot> prevSpot);
  // The last level and head spots of the band below, seen from this band (this band's height
  // lower, in the stored form); nothing of a band without spots.
  struct BelowSpots {
    std::optional<map_spots::LevelSpot> level;
    std::optional<map_spots::HeadSpot> head;
  };
  BelowSpots spotsBelow(const map_part& below) const;
  void setHeadLocations(std::vector<map_spots::HeadSpot> spots, std::optional<map_spots::HeadSpot> prevSpot);
  void setFlag(std::optional<map_spots::FlagSpot> flagSpot);
  void setHeadListener(HeadListener listener);
  void setDynamic(std::shared_ptr<DynamicIsland> layout);

  // Draws the band into group (see PartDrawing) and returns the drawing. wavesOnly: the sea
  // strip alone.
  platform::Ref<PartDrawing> renderInGroup(const platform::Ref<platform::Group>& group, bool wavesOnly = false,
                                           PartDrawing::Mode mode = PartDrawing::Mode::Row);

  // The heads of the part's levels, (re)built into the drawing's heads group; all: every head
  // is rebuilt (the player's own too) for every level, with or without leaderboard data.
  void showHeads(const platform::Ref<PartDrawing>& drawing, int currentLevel, bool all = false);
  // The group holding the heads of the latest drawing (nullptr before the first).
  platform::Ref<platform::Group> headsGroup() const { return headsGroup_.lock(); }

  // The head pins of the players at a level: the friends' head pins install this. Given the
  // level, its head and level spots and the spots before them (in content units), it adds the
  // level's heads to the heads group, the player's own head marked with userData "isMe"
  // true (showHeads keeps it when it rebuilds the others). Without it no heads are drawn.
  struct LevelHeads {
    int level = 0;
    platform::Point headSpot, levelSpot;
    std::optional<platform::Point> prevHeadSpot, prevLevelSpot;
    double partWidth = 0;
  };
  using LevelHeadsMaker = std::function<void(map_part& part, const platform::Ref<platform::Group>& heads,
                                             const LevelHeads& where)>;
  static void setLevelHeadsMaker(LevelHeadsMaker maker);
  // Whether the world map leaderboard holds data (installed with the head pins; none: no).
  static void setLeaderboardHasData(std::function<bool()> hasData);

  // What an island's drawing carries besides its picture and waterfalls (the snow of "pole",
  // the smoke of "factory", the layers of "mystery" and "war"): the modules that make those
  // install them by island key. Called after the island picture, before the flag.
  using IslandExtra = std::function<void(map_part& part, const platform::Ref<PartDrawing>& drawing,
                                         PartDrawing::Mode mode)>;
  static void setIslandExtra(const std::string& island, IslandExtra extra);

  // The x of each of n heads fanned out from a head spot at x (content units): 120 apart,
  // centred on x, the row never starting left of 60 and shifted left while its right end
  // (last head + 60) passes the part's width.
  // The event maps fan them out by step from margin instead.
  static std::vector<double> spreadPositions(int n, double x, double partWidth, double step = 120,
                                             double margin = 60);

  // Which levels of the band showHeads visits: all of them when all is set or the leaderboard
  // has data, else the current level alone (when it is in the band).
  std::vector<int> headLevels(int currentLevel, bool all) const;

  // The level number of the last spot (startingIndex - 1 when the band has none).
  int lastLevel() const { return startingIndex + static_cast<int>(levelsLocations.size()) - 1; }

  // The last level a drawing shows buttons up to: the catalogue's, plus the online levels
  // (configuration dynamicLevels) on an online band.
  virtual int lastPlayableLevel() const;

  // The flag's state in a drawing of this band at current level c.
  struct FlagState {
    bool rises = false;
    platform::Ms delay = 0, time = 0;
  };
  virtual FlagState flagState(PartDrawing::Mode mode, int currentLevel) const;

 protected:
  // The steps a variant draws its own way.
  // The player's current level for a drawing (the world map's: maxSolvedLevelKey + 1).
  virtual int drawingLevel() const;
  // The button of level n at current level c; award: n is the band's award level.
  virtual platform::Ref<LevelButton> makeLevelButton(int n, int c, bool award);
  // Whether the heads' leaderboard holds data.
  virtual bool headsHaveData() const;
  // The pins of one level into the heads group.
  virtual void makeLevelHeads(const platform::Ref<platform::Group>& heads, const LevelHeads& where);

 private:
  platform::WeakRef<platform::Group> headsGroup_;
};
