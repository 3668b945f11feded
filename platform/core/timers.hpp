#pragma once
// Timers on the runtime's scheduler. A repeating timer fires at start + k * delay exactly;
// pause keeps the elapsed part of the current tick. Handles stay valid after the timer ends:
// every operation on a finished or cancelled timer does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/core/clock.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/scheduler.hpp"

namespace platform {

class Timers;

struct TimerState;

class TimerHandle {
 public:
  TimerHandle() = default;
  bool cancel() const;      // true when it was running or paused
  bool pause() const;       // true when it was running
  bool resume() const;      // true when it was paused
  bool isActive() const;    // running or paused
  bool isPaused() const;
  int count() const;        // how many times it has fired
  // Milliseconds until the next tick (for a paused timer: what is left of the tick).
  Ms remaining() const;
  explicit operator bool() const { return !state_.expired(); }
  bool operator==(const TimerHandle& o) const { return !state_.owner_before(o.state_) && !o.state_.owner_before(state_); }

 private:
  friend class Timers;
  explicit TimerHandle(std::weak_ptr<TimerState> s) : state_(std::move(s)) {}
  std::weak_ptr<TimerState> state_;
};

struct TimerEvent {
  int count;           // 1 for the first tick
  TimerHandle source;  // the timer itself (cancel it from inside to stop at once)
};

class Timers {
 public:
  Timers(Scheduler& scheduler, Clock& clock) : scheduler_(scheduler), clock_(clock) {}
  ~Timers();

  // Runs fn after `delay` ms, `iterations` times (0 or a negative number: forever).
  TimerHandle after(Ms delay, std::function<void(const TimerEvent&)> fn, int iterations = 1);
  TimerHandle after(Ms delay, std::function<void()> fn, int iterations = 1);
  // The same, ending with `owner` (silently, the callback released) when it ends first. An
  // owner that has already ended gets an inert handle and nothing runs.
  TimerHandle after(const Owner& owner, Ms delay, std::function<void(const TimerEvent&)> fn, int iterations = 1);
  TimerHandle after(const Owner& owner, Ms delay, std::function<void()> fn, int iterations = 1);

  void cancelAll();
  std::size_t activeCount() const { return live_.size(); }

 private:
  friend class TimerHandle;
  friend struct TimerState;
  void arm(const std::shared_ptr<TimerState>& s, Ms due);
  void fire(std::shared_ptr<TimerState> s);
  void finish(const std::shared_ptr<TimerState>& s);
  TimerHandle start(const Owner* owner, Ms delay, std::function<void(const TimerEvent&)> fn, int iterations);

  Scheduler& scheduler_;
  Clock& clock_;
  std::unordered_map<TimerState*, std::shared_ptr<TimerState>> live_;
};

}  // namespace platform
