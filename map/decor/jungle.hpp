#pragma once
// The jungle island's animals: a crocodile that surfaces at a random spot of the river, stays
// a while and sinks again, for ever, and a snake that slithers once across a masked patch of
// ground and is gone. Neither takes taps.
//
// The crocodile's cycle with the defaults (13.6 s): rise under water 600 ms, wait 1000 ms,
// surface 800 ms, stay 5000 ms, sink 700 ms, wait 2000 ms, vanish 500 ms, wait 3000 ms.
#include <functional>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

class crocodile : public platform::Group {
 public:
  struct Spot {
    double x = 0, y = 0, rotation = 0, scale = 1;
  };
  struct Options {
    platform::Ref<platform::Group> parent{};  // required
    std::vector<Spot> positions{Spot{}};
    platform::Ms surfaceInterval = 3000, visibleDuration = 5000;
    platform::Ms preSurfaceUnderwaterDuration = 1000, postSurfaceUnderwaterDuration = 2000;
    double aboveWaterAlpha = 0.9, underwaterAlpha = 0.6, underwaterScaleFactor = 0.9;
    bool enableBreathing = false;
  };
  // nullptr (and a console line) without a parent. The first cycle begins after a random
  // 1000 to 3000 ms.
  static platform::Ref<crocodile> create(Options options);

  // Abandons the cycle under way and begins a new one at once.
  void start();
  // Cancels the step and the breathing, ends the tweens and hides the crocodile.
  void stop();
  // Once only: ends everything and removes the group.
  void destroy();

  platform::Ref<platform::Group> inner;  // what moves, fades and scales
  const Spot* spot() const { return spot_; }
  bool destroyed() const { return destroyed_; }

 private:
  void choose();
  void surface();
  void sink();
  void vanish();
  void wait(platform::Ms time, void (crocodile::*next)());
  void breathe(bool on);
  void cancelMotion();
  Options o_;
  const Spot* spot_ = nullptr;
  double phase_ = 0;
  platform::TimerHandle step_, breathing_;
  bool destroyed_ = false;
};

// The snake's sheet "snake.png" (ten frames) as a sprite at (x, y), playing the frames 10 down
// to 1 once every 1500 ms, for ever.
namespace snake {
platform::Ref<platform::Sprite> create(const platform::Ref<platform::Group>& parent, double x, double y);
}

namespace snakes {
struct Options {
  platform::Ref<platform::Group> parent{};
  double x = 0, y = 0;
  double toX = 0;
  std::optional<double> toY{};  // default y
  double speed = 40;            // units per second
  double scale = 0.75;
  std::function<void(const platform::Ref<platform::Group>& snake)> onComplete{};
};
// Starts the crossing and returns the moving group; it is removed on arrival.
platform::Ref<platform::Group> create(const Options& options);
}  // namespace snakes
