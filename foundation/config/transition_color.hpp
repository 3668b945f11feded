#pragma once
// A tween of a display object's colour from one "#RRGGBB" colour to another (its text colour
// for a text, its fill otherwise); the opacity is not touched.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/easing.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

namespace transition_color {

// Starts the tween on the current runtime and returns it (cancel it like any tween: the
// object keeps the colour of its last step). Nothing when there is no object or a colour
// does not read (colors::toRGB's line). The completion runs when the tween ends.
std::optional<platform::TweenHandle> fromtocolor(const platform::Ref<platform::DisplayObject>& object,
                                                 std::string_view from, std::string_view to,
                                                 double timeMs = 1000, double delayMs = 0,
                                                 platform::Easing easing = platform::easing::linear,
                                                 std::function<void()> onComplete = {});

}  // namespace transition_color
