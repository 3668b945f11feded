#pragma once
// The small decorations that bring the map to life: drifting clouds, flocks of birds, a
// balloon, a flying dinosaur, a drop tower, a lighthouse, still trees. Each one is made with
// one options record, puts its own group into the given parent and returns it (Trees
// returns nothing); the scenery placement then enlarges what is returned.
//
// All motion runs on tweens, sprite loops and timers bound to the decoration's display
// objects, so it ends when the band's drawing is removed; nothing needs stopping by hand.
// What is shared by the whole run: the clouds' two drift signs and the lighthouse's beam time.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/display/display.hpp"

namespace Cloud {

struct Options {
  platform::Ref<platform::Group> parent;
  std::optional<double> x;  // none: somewhere across the width
  double y = 0;
  std::optional<int> count;  // none: 1 or 2; at most 5
  std::optional<double> xSpeed, ySpeed;
  platform::Json color;      // "#rrggbb" or [r, g, b] (0..1) tints the clouds
  bool hasCurrLevel = false; // the band holds the current level: one slow cloud
};

// The drift over one minute: 100 times the cloud's speeds.
inline constexpr platform::Ms kDriftTime = 60000;
inline constexpr platform::Ms kPushTime = 600;

// A cluster of drifting clouds. Each cloud is a group named "cloud" whose userData holds its
// speeds {xSpeed, ySpeed}; a tap pushes it along and is passed on.
platform::Ref<platform::Group> newCluster(const Options& o);

// The run's drift signs (-1 or 1), drawn at first use.
int horizontalSign();
int verticalSign();

}  // namespace Cloud

namespace birds {

struct Options {
  platform::Ref<platform::Group> parent;
  double y = 0;
  std::optional<int> lines;     // none: 3 to 6
  std::optional<bool> fromLeft; // none: even odds
};

inline constexpr platform::Ms kCoolDown = 1000;  // one for the whole flock
inline constexpr platform::Ms kFlyBackTime = 10000;

// A flock crossing the screen: line i holds i birds. A tap turns the bird back (gull cry)
// and is passed on.
platform::Ref<platform::Group> newCluster(const Options& o);

// The birds' scale for a flock of that many lines.
double birdScale(int lines);
// How long a flock takes to cross: 20000 x 800 / content width.
platform::Ms crossTime(double contentWidth);

}  // namespace birds

namespace Balloon {
struct Options {
  platform::Ref<platform::Group> parent;
  double x = 0, y = 0;
  std::optional<int> n;  // 1, 2 or 3; none: random
};
platform::Ref<platform::Group> create(const Options& o);
}  // namespace Balloon

namespace Dino {
struct Options {
  platform::Ref<platform::Group> parent;
  double y = 0, dy = 0;
};
inline constexpr platform::Ms kFlightTime = 10000;
// Crosses once and is removed; a tap shrinks it away.
platform::Ref<platform::Group> create(const Options& o);
}  // namespace Dino

namespace Coloumn {
struct Options {
  platform::Ref<platform::Group> parent;
  double x = 0, y = 0;
};
// The drop tower: its car climbs and drops for ever; a tap arms one scream at the next drop.
// The car is the group's child named "car".
platform::Ref<platform::Group> create(const Options& o);
}  // namespace Coloumn

namespace Lighthouse {
struct Options {
  platform::Ref<platform::Group> parent;
  double x = 0, y = 0;
};
inline constexpr platform::Ms kBeamTime = 1300, kFastBeamTime = 100, kFastFor = 3200;
// Two beams sweeping in turn, the left one first. Children "coneLeft", "coneRight".
platform::Ref<platform::Group> create(const Options& o);
// The beam time of now, one value for every lighthouse of the run.
platform::Ms beamTime();
}  // namespace Lighthouse

namespace Trees {
struct Options {
  platform::Ref<platform::Group> parent;
  platform::Json trees = platform::Json::array();  // [[kind, x, y], ...]
  double locFix = 1, yFix = 1;
};
// Still trees in one group; returns nothing (the placement does not scale them).
void create(const Options& o);
}  // namespace Trees
