#pragma once
// A busy flag that clears itself after a fixed time; the share buttons use one to swallow
// repeated taps while a share is being prepared.
#include <memory>

#include "platform/core/runtime.hpp"

namespace comm {

class Cooldown {
 public:
  static std::shared_ptr<Cooldown> create(platform::Ms resetTime = 3000);
  Cooldown(const Cooldown&) = delete;
  Cooldown& operator=(const Cooldown&) = delete;

  // True between start and the next finish.
  bool busy() const { return handling_; }
  // Busy for resetTime ms from now (a start while busy restarts the full time).
  void start();
  // Not busy; the pending timer is dropped.
  void finish();
  // Its timer ends with it.
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  explicit Cooldown(platform::Ms resetTime) : resetTime_(resetTime) {}

  bool handling_ = false;
  platform::Ms resetTime_;
  platform::TimerHandle resetTimer_;
  platform::Lifetime lifetime_;
};

}  // namespace comm
