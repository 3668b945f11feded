#pragma once
// The Ramadan cannon that stands on the event island: it recoils, silent, 3 s after it is
// made (as the map opens), and at once with its boom when tapped; its first tap also tells
// the player that it is not yet time to break the fast. Each cannon remembers its own first
// tap: a cannon drawn again teases again.
#include "platform/display/display.hpp"

class Cannon : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;
    double x = 0, y = 0;
  };
  // The cannon group holding "res/map2/cannon.png", in parent when one is given, at (x, y).
  static platform::Ref<Cannon> create(const Options& options);

  // One recoil after delay ms (x swings by up to 20 units for 350 ms and comes back); with
  // sound also the cannon's boom and, the first time only, the toast.
  void fire(bool withSound, platform::Ms delay);

  bool alreadyTapped = false;

 private:
  double restX_ = 0;  // where each recoil comes back to
};
