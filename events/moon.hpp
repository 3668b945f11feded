#pragma once
// The moon of a Ramadan day: one of eight phase pictures ("res/ui2/ramadan/moons/<k>.png",
// phase 1 at the month's ends, 8 in its middle), mirrored for the days after the 15th.
#include <string>

#include "platform/display/display.hpp"

namespace Moon {

struct Res {
  std::string image;
  int sign = 1;  // -1 after day 15: callers multiply their x-scale by it
};

// day may be fractional.
Res getMoonRes(double day);
// A new group holding the day's picture, mirrored (x-scale -1) after day 15; the caller
// inserts and places it.
platform::Ref<platform::Group> getMoon(double day);

}  // namespace Moon
