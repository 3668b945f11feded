#pragma once
// A tick counter over one repeating runtime timer: ceil(totalTime / tickTime) ticks. onTick
// gets the full count before create returns, then the count left after each tick; when the
// count reaches 0 the timer stops and elapsedListener is called instead of onTick. Star
// countdowns, event and daily-puzzle waits and the wheel's video wait run on it.
//
// A count-down with no ticks (a total of zero or less, or no usable tick time) calls no
// onTick and ends at once: elapsedListener runs from a 0 ms timer, unless cancelled first.
#include <functional>
#include <memory>

#include "platform/core/runtime.hpp"

class countDown : public std::enable_shared_from_this<countDown> {
 public:
  struct Options {
    double totalTime = 0;    // ms
    double tickTime = 1000;  // ms
    std::function<void(int remaining)> onTick;
    std::function<void()> elapsedListener;
  };

  static std::shared_ptr<countDown> create(Options options);
  countDown(const countDown&) = delete;
  countDown& operator=(const countDown&) = delete;

  // Stops the timer; no further callback. Safe to repeat and after the end.
  void cancel();
  // Pause and resume keep the part of the tick already counted ("timerPause" and
  // "timerResume" console lines). Nothing after cancel or the end.
  void pause();
  void resume();
  // The count left; 0 after the end.
  int remainTicks() const { return remaining_; }
  // Its timer ends with it.
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  explicit countDown(Options options) : options_(std::move(options)) {}
  void start();
  void tick();

  Options options_;
  int remaining_ = 0;
  bool done_ = false;  // cancelled or ended
  platform::TimerHandle timer_;
  platform::Lifetime lifetime_;
};
