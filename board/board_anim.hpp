#pragma once
// The board's tweens in one call: properties to their targets (or by offsets with delta).
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/core/easing.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

namespace board_anim {

platform::TweenHandle to(const platform::Ref<platform::DisplayObject>& obj,
                         std::initializer_list<std::pair<const char*, double>> values, platform::Ms time = -1,
                         platform::Ms delay = 0, platform::Easing easing = {}, std::function<void()> done = {},
                         bool delta = false);
// From the given values back to the object's own.
platform::TweenHandle from(const platform::Ref<platform::DisplayObject>& obj,
                           std::initializer_list<std::pair<const char*, double>> values, platform::Ms time = -1,
                           platform::Ms delay = 0, platform::Easing easing = {});

}  // namespace board_anim
