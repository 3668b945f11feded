#pragma once
// The round button that opens the fortune wheel from a screen: a turning wheel on its plate,
// named "wheel". From the level of the configuration member enableWheelAt (default 4) a tap
// opens the wheel overlay; below it a popup names the level at which the wheel opens.
#include "platform/display/display.hpp"

namespace WheelButton {

// The button, centred at (x, y) in `parent`.
platform::Ref<platform::Group> create(const platform::Ref<platform::Group>& parent, double x, double y,
                                      double scale = 1);
// What a tap does: the overlay (true) or, below the opening level, the popup (false).
bool open();

}  // namespace WheelButton
