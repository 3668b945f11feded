/*
 * Runs a busy flag with one pending timer: start sets the flag, and finish, called by the timer or
 * by the owner, clears it.
 */
#include "foundation/time/cooldown.hpp"

namespace comm {

std::shared_ptr<Cooldown> Cooldown::create(platform::Ms resetTime) {
  return std::shared_ptr<Cooldown>(new Cooldown(resetTime));
}

void Cooldown::start() {
  // Cancels any earlier timer first; otherwise it would fire in the middle of the new period and
  // clear the flag early.
  finish();
  handling_ = true;
  auto* rt = platform::Runtime::currentOrNull();
  // With no runtime there is no timer, and busy lasts until finish is called.
  if (!rt) return;
  resetTimer_ = rt->after(*this, resetTime_, [this] { finish(); });
}

void Cooldown::finish() {
  handling_ = false;
  resetTimer_.cancel();
  resetTimer_ = {};
}

}  // namespace comm
