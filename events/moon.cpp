#include "events/moon.hpp"

#include <cmath>

namespace Moon {

Res getMoonRes(double day) {
  const double v = std::fmod(std::fmod(day - 1, 30) + 30, 30) + 1;  // in [1, 31)
  const int k = v < 16 ? int(std::floor((v + 1) / 2)) : int(std::ceil((31 - v) / 2));
  return {"res/ui2/ramadan/moons/" + std::to_string(k) + ".png", day > 15 ? -1 : 1};
}

}  // namespace Moon
