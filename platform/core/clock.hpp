#pragma once
// Time as the game sees it. Everything reads time from one Clock so tests can move the
// scheduler time, the device wall clock and the device up-time independently.
#include <chrono>
#include <cstdint>

namespace platform {

using Ms = std::int64_t;  // milliseconds

class Clock {
 public:
  enum class Mode { Real, Virtual };

  explicit Clock(Mode mode);

  Mode mode() const { return mode_; }
  bool isVirtual() const { return mode_ == Mode::Virtual; }

  // Milliseconds since the runtime started. While a scheduled item runs this is the item's
  // due time, so chains of timers and tweens compute from exact instants.
  Ms now() const { return now_; }

  // Real mode: milliseconds elapsed on the monotonic clock since start.
  Ms realElapsed() const;

  // Device wall clock, Unix time in milliseconds. It follows now() from a base that tests
  // (and the --now flag) may set; the device clock may differ from network time.
  std::int64_t wallUnixMs() const { return wallBaseMs_ + (now_ - wallBaseAt_); }
  std::int64_t wallUnixSeconds() const;
  void setWallUnixMs(std::int64_t unixMs);

  // Device up-time in milliseconds: monotonic, unaffected by wall-clock or zone changes.
  Ms uptimeMs() const { return uptimeBase_ + now_; }
  void setUptimeMs(Ms uptime) { uptimeBase_ = uptime - now_; }

  // Used by the runtime only.
  void setNow(Ms t) { now_ = t; }

 private:
  Mode mode_;
  Ms now_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::int64_t wallBaseMs_ = 0;
  Ms wallBaseAt_ = 0;
  Ms uptimeBase_ = 0;
};

}  // namespace platform
