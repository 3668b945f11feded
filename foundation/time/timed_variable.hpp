#pragma once
// A value that falls back to its initial value a fixed time after it was last set: a
// short-lived memory (the last friend request shown, the last app link handled, a cached
// token). The fall-back runs on a runtime timer.
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/core/runtime.hpp"

template <class T = platform::Json>
class TimedVariable {
 public:
  // resetTime in ms; the value starts as (and falls back to) `initial`, nothing by default.
  static std::shared_ptr<TimedVariable> create(platform::Ms resetTime = 10000,
                                               std::optional<T> initial = std::nullopt) {
    return std::shared_ptr<TimedVariable>(new TimedVariable(resetTime, std::move(initial)));
  }
  TimedVariable(const TimedVariable&) = delete;
  TimedVariable& operator=(const TimedVariable&) = delete;

  // Stores v and starts the fall-back anew: resetTime ms from now the value is the initial
  // one again.
  void set(std::optional<T> v) {
    value_ = std::move(v);
    timer_.cancel();
    timer_ = {};
    auto* rt = platform::Runtime::currentOrNull();
    if (!rt) return;
    timer_ = rt->after(*this, resetTime_, [this] { value_ = resetVal_; });
  }
  const std::optional<T>& get() const { return value_; }
  platform::Ms resetTime() const { return resetTime_; }
  // Its timer ends with it.
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  TimedVariable(platform::Ms resetTime, std::optional<T> initial)
      : value_(initial), resetVal_(std::move(initial)), resetTime_(resetTime) {}

  std::optional<T> value_;
  std::optional<T> resetVal_;
  platform::Ms resetTime_;
  platform::TimerHandle timer_;
  platform::Lifetime lifetime_;
};
