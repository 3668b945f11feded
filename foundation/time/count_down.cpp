/*
 * Counts down whole ticks on a repeating runtime timer and tells the owner through two callbacks.
 * create starts the count before handing the object out, so the first onTick runs inside create.
 * Once done_ is set, by the last tick or by cancel, the methods tick, cancel, pause and resume do
 * nothing.
 */
#include "foundation/time/count_down.hpp"

#include <cmath>
#include <limits>

#include "platform/core/console.hpp"

std::shared_ptr<countDown> countDown::create(Options options) {
  std::shared_ptr<countDown> cd(new countDown(std::move(options)));
  cd->start();
  return cd;
}


void countDown::start() {
  const double total = options_.totalTime;
  const double step = options_.tickTime;
  // A part tick counts as a full one: 2500 ms in steps of 1000 gives 3 ticks. Unusable times give
  // 0.
  const double ticks = std::isfinite(total) && std::isfinite(step) && step > 0 && total > 0
                           ? std::ceil(total / step)
                           : 0;
  // The comparison is made on the double, because casting a value beyond int's range is undefined.
  remaining_ = ticks > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                       : static_cast<int>(ticks);
  auto* rt = platform::Runtime::currentOrNull();
  if (remaining_ <= 0) {
    remaining_ = 0;
    if (!rt) {
      done_ = true;
      return;
    }
    // The timer puts the listener off until create has returned, so the owner already has the
    // object and can still cancel.
    timer_ = rt->after(*this, 0, [this] {
      if (done_) return;
      done_ = true;
      if (options_.elapsedListener) options_.elapsedListener();
    });
    return;
  }
  if (options_.onTick) options_.onTick(remaining_);
  if (!rt) return;
  const auto delay = static_cast<platform::Ms>(std::llround(step));
  // The step is rounded to whole milliseconds and raised to at least 1, so a step of 0.4 does not
  // become a 0 ms repeat.
  timer_ = rt->after(*this, delay < 1 ? 1 : delay, [this] { tick(); }, remaining_);
}

void countDown::tick() {
  if (done_) return;
  auto keep = shared_from_this();  // the callbacks may drop the last owner
  --remaining_;
  if (remaining_ <= 0) {
    remaining_ = 0;
    // Set before the listener runs, so a cancel made from inside it has no effect.
    done_ = true;
    timer_.cancel();
    if (options_.elapsedListener) options_.elapsedListener();
  } else if (options_.onTick) {
    options_.onTick(remaining_);
  }
}

void countDown::cancel() {
  if (done_) return;
  done_ = true;
  timer_.cancel();
}

void countDown::pause() {
  if (done_) return;
  platform::console::print("timerPause");
  timer_.pause();
}

void countDown::resume() {
  if (done_) return;
  platform::console::print("timerResume");
  timer_.resume();
}
