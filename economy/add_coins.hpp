#pragma once
// Ways to get coins and spins outside play. For now: the cool-down of the wheel's video
// spin, which the wheel and the world map's wheel button read.
#include <optional>

#include "foundation/time/date.hpp"

namespace AddCoins {

// Stores the time of the wheel video just shown (the network clock's local time, the
// device's before the first sync) in the setting wheelLastVid, written "%F-%T".
void recordWheelVideo();

// Nothing while the network clock has not synced. A zero span when no wheel video was
// recorded or wheelVideoSpan hours (default 2) have passed since; otherwise the negative
// span elapsed - cool-down, whose seconds callers negate for the wait. A recorded time later
// than now (the clock was moved back) counts as now and is stored so, so the wait is never
// longer than the cool-down.
std::optional<date> timeToWheelVideo();

}  // namespace AddCoins
