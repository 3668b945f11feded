#pragma once
// The layout of an online band: levels published online after the built-in catalogue go on
// above the last island in bands of up to 10 levels, odd ones sea, even ones small islands.
// The layout (small-island pictures, their places and scales, the level and head spots) comes
// from a generator of its own seeded with the band's chunk number, so every run shows the same
// islands and paths; the game's shared generator is neither used nor reseeded for it. The
// scenery list is drawn anew, at random, on every getNature.
//
// The walk of the generated level paths carries on from one band to the next (it starts at
// x 400 when the map is built).
#include <memory>
#include <string>
#include <vector>

#include "map/map_spots.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/display/display.hpp"
#include "platform/services/random.hpp"

class DynamicIsland {
 public:
  enum Type { SINGLE = 1, SEA = 2, SCALED = 3, MANY = 4 };

  struct Options {
    int levels = 0;
    bool isSea = true;
    int dynamicIndex = 1;  // the chunk number, from 1
    double partH = 0;      // content units
  };

  struct Point {
    double x = 0, y = 0;
  };

  struct Layout {
    Type type = SEA;
    std::string id;                    // the picture name for SINGLE, "many_" + the count for MANY
    std::vector<std::string> islands;  // "i1" ... "i6"
    std::vector<int> pictures;         // their picture numbers, 1 to 6
    std::vector<Point> poses;          // centres, content units
    std::vector<Point> scales;         // x and y scale of each island
    std::vector<map_spots::LevelSpot> levels;  // stored form
    std::vector<map_spots::HeadSpot> heads;
  };

  static std::shared_ptr<DynamicIsland> create(const Options& options);

  int dynamicIndex = 1;
  int levels = 0;
  double partH = 0;
  Layout layout;

  const std::vector<map_spots::LevelSpot>& getLevelPos() const { return layout.levels; }
  const std::vector<map_spots::HeadSpot>& getHeadPos() const { return layout.heads; }
  // A new scenery list (nature entries); every call draws new values from the game's generator.
  platform::Json getNature() const;
  // Puts the small islands into the band's drawing group.
  void draw(const platform::Ref<platform::Group>& group) const;

  // The picture file of a small island name.
  static std::string pictureFile(const std::string& name) { return "res/map2/small_islands/" + name + ".png"; }

  // The walk of the generated paths: one step from p within [lo, hi].
  static double walk(double p, double lo, double hi, platform::Random& rng);

  // Back to the walk's start (x 400); the model does this when it is built.
  static void resetWalk();
};
