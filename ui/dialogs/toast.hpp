#pragma once
// Toasts: a short message in a dark rounded box that fades in (300 ms), stays for its
// duration and fades out (100 ms) by itself. Toasts shown while others are on screen stack
// downwards, 100 units a slot, or more where the pills would touch (6 units between them); a
// toast that leaves gives its slot back, so the next toast takes the lowest slot that has come
// free.
// A pill is never wider than the content area less 20 on each side: longer messages wrap.
#include <optional>
#include <string>

#include "platform/display/display.hpp"

struct ToastOptions {
  std::optional<double> duration{};  // ms fully shown; 1000 (500 when no options are given)
  std::optional<double> yOffset{};   // y of the first slot; a quarter of the content height
  platform::Ref<platform::Group> parent{};  // default: the top level of the stage
  double alpha = 1;
};

namespace Toast {

// The answer to a tap on something this device does not have (a store, the game service's
// screens).
inline constexpr const char* kNotOnThisDevice = "غير متاح على هذا الجهاز";

// Shows the message and returns the toast's group.
platform::Ref<platform::Group> show(const std::string& message, std::optional<ToastOptions> options = std::nullopt);

// Slots in use (for tests and for a look in the debugger).
int stackCount();
// Tests only: no slot in use.
void resetForTests();

}  // namespace Toast
