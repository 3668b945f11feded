#pragma once
// The two islands that change as the player climbs through them. The mystery island (levels
// 1187 to 1200) lies under a dark fog with 21 fogged objects; the fog withdraws behind the
// current level, and once the island is passed it turns green. The war island (levels 1542
// to 1562) shows a war-torn layer with a burning tree over a peaceful one; the war layer
// withdraws behind the current level, and once the island is passed it is at peace.
//
// A band drawing of either island makes its object over the island picture, anew each time,
// so the fog line follows the current level (maxSolvedLevelKey + 1, read at each drawing).
// Nothing is stored.
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

// One fogged object of the mystery island: its fog, dark and green pictures.
class FoggedItem : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;
    std::string item;  // "house", "tree", ...
    double x = 0, y = 0;
    bool fogged = true;
    std::string resFolder = "res/map2/fog/";
  };
  static platform::Ref<FoggedItem> create(const Options& o);

  platform::Ref<platform::Image> img;  // the picture on top
  bool fogged = false;
  std::string item;

  // Unfogs the object when the fog line y lies above it (y smaller than the object's y).
  void fogLine(double y, platform::Ms delay = 200);
  // Fogged only: cross-fades to the dark picture over 1000 ms after delay.
  void unfog(platform::Ms delay);
  // Cross-fades to the green picture over 1000 ms after delay.
  void makeGreen(platform::Ms delay);

 private:
  void crossTo(const std::string& state, platform::Ms delay);
  std::string folder_;
};

// What both island objects share: the unhappy layer with its fog-line mask.
class SpecialIsland : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;   // the band's drawing
    platform::Ref<platform::Image> island;   // the band's island picture
    int partIndex = 0;
  };

  int partIndex = 0;
  int firstLevel = 0, lastLevel = 0;
  platform::Ref<platform::DisplayObject> darkIsland;  // the layer the fog line masks
  std::vector<platform::Ref<FoggedItem>> fogItems;

  // 0 once the island is passed, -1 below it, else the y (in the band) of the current
  // level's button.
  double getCurrPosition() const;
  // Moves the mask so the layer shows down to 50 below y, and unfogs the objects below y.
  void updateFogLine(double y);
  // Every fogged object turns green.
  void makeHappy();

  // The fog line's start delay (the mystery island waits longer).
  platform::Ms fogDelay = 0;
  static constexpr platform::Ms kFogTime = 2000;
  static constexpr platform::Ms kItemsDelay = 1800;

 protected:
  void setUp(const Options& o, int first, int last);
  // The fog-line strip over the layer of that size; its offset starts with the whole layer shown.
  void maskLayer(const std::string& file, double w, double h);
  // Sets the fog line by the current level: dark below the island, withdrawn and happy past it.
  void settle();
  double layerHeight_ = 0;
};

class MysteryIsland : public SpecialIsland {
 public:
  static constexpr int kFirst = 1187, kLast = 1200;
  static platform::Ref<MysteryIsland> create(const Options& o);

  // The 21 fogged objects in making order, at design x and band y.
  struct Spot {
    const char* item;
    double x, y;
  };
  static const std::vector<Spot>& objects();
};

class WarIsland : public SpecialIsland {
 public:
  static constexpr int kFirst = 1542, kLast = 1562;
  static platform::Ref<WarIsland> create(const Options& o);

  platform::Ref<platform::Group> peaceIsland;  // peaceful scenery goes here, under the war layer
  // The island picture's place; objects placed into either layer take band positions minus these.
  double offsetX = 0, offsetY = 0;
  // The burning tree's place in the band (design x, band y).
  static constexpr double kFireX = 196, kFireY = 278;
};

// The island is passed once maxSolvedLevelKey is above 1561 (the scenery's test too).
bool warIslandPassed();

namespace tree_fire {
// A playing sprite of the burning tree (sequence "allWay", frames 1 to 4 in 500 ms, for ever).
platform::Ref<platform::Sprite> showSprite(const platform::Ref<platform::Group>& parent, double x, double y);
}  // namespace tree_fire
