/*
 * Samples wall clock and up-time once, at construction; after that both advance with now_, and
 * only realElapsed reads a live clock.
 */
#include "platform/core/clock.hpp"

#include <ctime>

namespace platform {

namespace {
std::int64_t systemUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
Ms bootUptimeMs() {
  timespec ts{};
#ifdef CLOCK_BOOTTIME
  if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0) return Ms(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
#endif
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Ms(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
}  // namespace

Clock::Clock(Mode mode) : mode_(mode), start_(std::chrono::steady_clock::now()) {
  wallBaseMs_ = systemUnixMs();
  uptimeBase_ = bootUptimeMs();
}

Ms Clock::realElapsed() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now() - start_).count();
}

std::int64_t Clock::wallUnixSeconds() const {
  auto ms = wallUnixMs();
  // Rounds down for times before 1970, where plain division rounds toward zero: -1 ms gives -((1 +
  // 999) / 1000) = -1, not 0.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void Clock::setWallUnixMs(std::int64_t unixMs) {
  wallBaseMs_ = unixMs;
  // Without this the time already run would be added to unixMs.
  wallBaseAt_ = now_;
}

}  // namespace platform
