#pragma once
// Counting the number an existing text object shows up (or down) to a target value.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/easing.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

namespace comm::counter_animation {

struct ShowNumberArgs {
  platform::Ref<platform::Text> target;  // required: the text that shows the count
  double endValue = 0;                   // required
  double startValue = 0;
  platform::Ms duration = 1000;
  platform::Ms delay = 0;
  platform::Easing easing;               // empty: the tween facility's default
  std::optional<int> decimals;           // none: as many as endValue has
  std::string separator;                 // between groups of three integer digits
  std::string prefix, suffix;
  std::function<void()> onComplete;      // when the count ends
};

// Starts the count and returns the handle of the tween that drives it (the caller may
// cancel it). The target keeps its text until the first change; a target removed meanwhile
// gets no text, and the count still ends and calls onComplete.
platform::TweenHandle showNumber(const ShowNumberArgs& args);

// The number of decimals of a value written with up to 14 significant digits (3 -> 0,
// 2.5 -> 1).
int decimalsOf(double value);

// The value in fixed point with `decimals` decimals, its integer digits grouped by three
// from the right with `separator` when there are four or more of them.
std::string formatNumber(double value, int decimals, const std::string& separator = "");

}  // namespace comm::counter_animation
