/*
 * Picks the moon picture and its mirroring for a day and wraps them in a display group.
 */
#include "events/moon.hpp"

#include <cmath>

#include "platform/services/files.hpp"

namespace Moon {

Res getMoonRes(double day) {
  const double v = std::fmod(std::fmod(day - 1, 30) + 30, 30) + 1;  // in [1, 31)
  // Rises, then falls: v 1 gives 1, 15 and 16 give 8, 30 gives 1.
  const int k = v < 16 ? int(std::floor((v + 1) / 2)) : int(std::ceil((31 - v) / 2));
  // The sign follows the unwrapped day, so day 31 gets picture 1 mirrored.
  return {"res/ui2/ramadan/moons/" + std::to_string(k) + ".png", day > 15 ? -1 : 1};
}

platform::Ref<platform::Group> getMoon(double day) {
  const Res res = getMoonRes(day);
  auto g = std::make_shared<platform::Group>();
  platform::display::newImage(g, res.image, platform::files::Dir::Resource);
  g->xScale = res.sign;
  return g;
}

}  // namespace Moon
