#pragma once
// The catch boundary: every callback the runtime makes runs inside one, so an escaping
// exception is logged, handed to the unhandled-error listener, and the loop goes on.
#include <functional>
#include <string>
#include <utility>

namespace platform {

struct UnhandledError {
  std::string where;    // what the runtime was calling ("timer", "tween onComplete", ...)
  std::string message;  // what() of the exception, or "unknown exception"
  std::string trace;    // best effort; may be empty
};

using UnhandledErrorListener = std::function<void(const UnhandledError&)>;
void setUnhandledErrorListener(UnhandledErrorListener listener);

namespace detail {
void reportUnhandled(const char* where, const char* message);
}

// Runs fn; returns true when it finished without throwing.
template <class F>
bool guarded(const char* where, F&& fn) {
  try {
    std::forward<F>(fn)();
    return true;
  } catch (const std::exception& e) {
    detail::reportUnhandled(where, e.what());
  } catch (...) {
    detail::reportUnhandled(where, "unknown exception");
  }
  return false;
}

// Same, for callbacks that answer a bool (consumed or not); a throw answers `fallback`.
template <class F>
bool guardedBool(const char* where, F&& fn, bool fallback = false) {
  bool result = fallback;
  guarded(where, [&] { result = std::forward<F>(fn)(); });
  return result;
}

}  // namespace platform
