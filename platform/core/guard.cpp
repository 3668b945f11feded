/*
 * Logs an escaped exception, then hands it to the one process-wide listener, whose own exceptions
 * are caught here so that they do not reach the loop.
 */
#include "platform/core/guard.hpp"

#include "platform/core/console.hpp"

namespace platform {
namespace {
UnhandledErrorListener& listenerSlot() {
  static UnhandledErrorListener l;
  return l;
}
}  // namespace

void setUnhandledErrorListener(UnhandledErrorListener listener) { listenerSlot() = std::move(listener); }

namespace detail {
void reportUnhandled(const char* where, const char* message) {
  console::print(std::string("Runtime: uncaught error in ") + where + ": " + message);
  auto& l = listenerSlot();
  // With no listener set, the console line is the whole report.
  if (!l) return;
  UnhandledError err{where, message, ""};
  try {
    l(err);
  } catch (...) {
    console::print("Runtime: the unhandled-error listener threw");
  }
}
}  // namespace detail

}  // namespace platform
