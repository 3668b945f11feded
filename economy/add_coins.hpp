#pragma once
// Ways to get coins and spins outside play: the choice between the get-coins overlay
// "popup_GetHints" (method "all") and the purchase dialog when the player needs coins, and the
// cool-down of the wheel's video spin, which the wheel and the world map's wheel button read.
#include <optional>

#include "foundation/time/date.hpp"
#include "platform/display/display.hpp"

namespace HintUtils {
// The number of ways of getting coins available now.
int countHintButtons();
}  // namespace HintUtils

namespace AddCoins {

inline constexpr const char* kGetHintsOverlay = "popup_GetHints";

// The get-coins overlay when more than 2 offers are available, or more than 1 while no
// rewarded video is ready; otherwise the purchase dialog over group.
void go(const platform::Ref<platform::Group>& group);
// The get-coins overlay, modal, without transition time.
void openGetHints();
void showBuyDialog(const platform::Ref<platform::Group>& group);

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
