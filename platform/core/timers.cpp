/*
 * Runs one-shot and repeating callbacks as scheduler items, with at most one pending item per
 * timer. start() creates the state and arm() queues an item that leads to fire(), which queues the
 * next tick before it calls the callback. Between ticks live_ holds the strong reference, while
 * handles and queued items hold weak ones. Once finish() has erased a state from live_, they do
 * nothing.
 */
#include "platform/core/timers.hpp"

#include "platform/core/guard.hpp"

namespace platform {

struct TimerState {
  Timers* owner = nullptr;
  Ms delay = 0;
  int iterations = 1;  // <= 0: forever
  int count = 0;
  Ms periodStart = 0;  // start of the current series of ticks: tick k is due at periodStart + k*delay
  int ticksInPeriod = 0;
  Ms due = 0;
  Scheduler::Id item = 0;
  bool paused = false;
  bool done = false;
  Ms leftWhenPaused = 0;
  bool firing = false;  // inside fn: a cancel from there releases fn once it returns
  std::function<void(const TimerEvent&)> fn;
  OwnerLink link;
};

Timers::~Timers() {
  // A callback that is still running keeps its state alive past this destructor; done stops fire()
  // and the handles from using the destroyed owner.
  for (auto& [p, s] : live_) s->done = true;
}

namespace {
std::function<void(const TimerEvent&)> ignoringEvent(std::function<void()> fn) {
  return [f = std::move(fn)](const TimerEvent&) { f(); };
}
}  // namespace

TimerHandle Timers::after(Ms delay, std::function<void()> fn, int iterations) {
  return start(nullptr, delay, ignoringEvent(std::move(fn)), iterations);
}

TimerHandle Timers::after(Ms delay, std::function<void(const TimerEvent&)> fn, int iterations) {
  return start(nullptr, delay, std::move(fn), iterations);
}

TimerHandle Timers::after(const Owner& owner, Ms delay, std::function<void()> fn, int iterations) {
  return start(&owner, delay, ignoringEvent(std::move(fn)), iterations);
}

TimerHandle Timers::after(const Owner& owner, Ms delay, std::function<void(const TimerEvent&)> fn,
                          int iterations) {
  return start(&owner, delay, std::move(fn), iterations);
}

TimerHandle Timers::start(const Owner* owner, Ms delay, std::function<void(const TimerEvent&)> fn,
                          int iterations) {
  if (owner && !owner->alive()) return {};
  auto s = std::make_shared<TimerState>();
  s->owner = this;
  s->delay = delay < 0 ? 0 : delay;
  s->iterations = iterations;
  s->fn = std::move(fn);
  s->periodStart = clock_.now();
  live_[s.get()] = s;
  if (owner) {
    // Held weakly so that the owner's end callback does not prolong the life of a finished timer.
    std::weak_ptr<TimerState> w = s;
    s->link = owner->onEnd([w] {
      auto st = w.lock();
      if (st && !st->done) st->owner->finish(st);
    });
  }
  arm(s, s->periodStart + s->delay);
  return TimerHandle(s);
}

void Timers::arm(const std::shared_ptr<TimerState>& s, Ms due) {
  s->due = due;
  std::weak_ptr<TimerState> w = s;
  s->item = scheduler_.at(due, [this, w] {
    if (auto st = w.lock()) fire(st);
  });
}

void Timers::fire(std::shared_ptr<TimerState> s) {
  if (s->done || s->paused) return;
  s->item = 0;
  ++s->count;
  ++s->ticksInPeriod;
  const bool last = s->iterations > 0 && s->count >= s->iterations;
  // Counted from the start of the series, so late ticks do not add up: with periodStart 1000 and
  // delay 250, the first tick queues the next for 1000 + 2 * 250 = 1500. Queued before fn runs, so
  // that cancel() or pause() from inside finds an item to cancel.
  if (!last) arm(s, s->periodStart + Ms(s->ticksInPeriod + 1) * s->delay);
  TimerEvent ev{s->count, TimerHandle(s)};
  s->firing = true;
  guarded("timer", [&] { s->fn(ev); });
  s->firing = false;
  if (s->done) s->fn = nullptr;  // cancelled from inside
  else if (last) finish(s);
}

void Timers::finish(const std::shared_ptr<TimerState>& s) {
  s->done = true;
  if (s->item) scheduler_.cancel(s->item);
  s->item = 0;
  if (!s->firing) s->fn = nullptr;  // release what the callback captured
  s->link.release();
  live_.erase(s.get());
}

void Timers::cancelAll() {
  // finish() erases from live_, which would break a loop over live_ itself.
  auto copy = live_;
  for (auto& [p, s] : copy) finish(s);
}

bool TimerHandle::cancel() const {
  auto s = state_.lock();
  if (!s || s->done) return false;
  s->owner->finish(s);
  return true;
}

bool TimerHandle::pause() const {
  auto s = state_.lock();
  if (!s || s->done || s->paused) return false;
  Ms now = s->owner->clock_.now();
  // With a tick due at 1500, a pause at 1400 keeps 100.
  s->leftWhenPaused = std::max<Ms>(0, s->due - now);
  if (s->item) s->owner->scheduler_.cancel(s->item);
  s->item = 0;
  s->paused = true;
  return true;
}

bool TimerHandle::resume() const {
  auto s = state_.lock();
  if (!s || s->done || !s->paused) return false;
  s->paused = false;
  Ms now = s->owner->clock_.now();
  // Restart the series so the next tick comes after what was left, and later ticks keep
  // their spacing from there.
  Ms nextDue = now + s->leftWhenPaused;
  // Continuing that example with delay 250, a resume at 2000 makes the next tick due at 2100 and
  // periodStart 1850, so the tick after it falls at 1850 + 2 * 250 = 2350.
  s->periodStart = nextDue - s->delay;
  s->ticksInPeriod = 0;
  s->owner->arm(s, nextDue);
  return true;
}

bool TimerHandle::isActive() const {
  auto s = state_.lock();
  return s && !s->done;
}

bool TimerHandle::isPaused() const {
  auto s = state_.lock();
  return s && !s->done && s->paused;
}

int TimerHandle::count() const {
  auto s = state_.lock();
  return s ? s->count : 0;
}

Ms TimerHandle::remaining() const {
  auto s = state_.lock();
  if (!s || s->done) return 0;
  if (s->paused) return s->leftWhenPaused;
  return std::max<Ms>(0, s->due - s->owner->clock_.now());
}

}  // namespace platform
