/*
 * Stands in for the review prompt: events for the listener go through later(), while show() prints
 * its line at once and reports nothing back.
 */
#include "platform/native/review.hpp"

#include "platform/core/console.hpp"

namespace platform::native {

std::unique_ptr<InAppReview> InAppReview::makeDesktop() { return std::make_unique<DesktopReview>(); }

void DesktopReview::init(Reply listener, bool) {
  if (listener) later([listener = std::move(listener)] { listener(Json{{"status", "ready"}}); });
}

void DesktopReview::show() { console::print("review: the review prompt is shown"); }

// The listener is copied, not moved, so one init() can receive many answers.
void ScriptedReview::answer(Json event) {
  if (listener_) later([l = listener_, event = std::move(event)] { l(event); });
}

}  // namespace platform::native
