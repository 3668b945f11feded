/*
 * Drives numeric properties of an object from one value to another over time. issue() builds a
 * state and schedules start(), which moves it to running_ and schedules finish() when the number
 * of iterations is finite. Between the two, sample() writes eased values for the frame time.
 * Finishing, cancelling and dropping all go through end(), which takes the state out of both lists
 * before it runs at most one callback. TweenCall gathers parameters and hands them to the current
 * runtime's Tweens exactly once.
 */
#include "platform/core/tween.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"

namespace platform {

// --- TweenValues ------------------------------------------------------------------------

std::shared_ptr<TweenValues> TweenValues::of(std::initializer_list<TweenValue> values,
                                             std::function<void(TweenValues&)> onUpdate) {
  auto v = std::make_shared<TweenValues>();
  for (auto& [p, x] : values) v->set(p, x);
  v->onUpdate = std::move(onUpdate);
  return v;
}

double TweenValues::get(TweenProp p) const {
  auto it = values_.find(p.name());
  return it == values_.end() ? 0.0 : it->second;
}

bool TweenValues::tweenGet(std::string_view prop, double& out) const {
  auto it = values_.find(prop);
  if (it == values_.end()) return false;
  out = it->second;
  return true;
}

void TweenValues::tweenSet(std::string_view prop, double value) { values_[std::string(prop)] = value; }

void TweenValues::tweenUpdated() {
  if (onUpdate) guarded("tween onUpdate", [&] { onUpdate(*this); });
}

// --- Tweens -----------------------------------------------------------------------------

struct TweenState {
  Tweens* owner = nullptr;
  std::weak_ptr<Tweenable> target;
  std::shared_ptr<Tweenable> kept;  // a value object, held until the tween ends
  // Only compared, not dereferenced, so it can still be matched after the target is gone.
  const Tweenable* key = nullptr;
  OwnerLink link;
  struct Prop {
    std::string name;
    double given;  // what the caller passed
    double from = 0, to = 0;
  };
  std::vector<Prop> props;
  bool isFrom = false;
  bool delta = false;
  Ms time = 0;
  Ms startTime = 0;
  int iterations = 1;
  Easing easing;
  std::string tag;
  std::function<void()> onStart, onComplete, onCancel;
  enum class Phase { Delay, Running, Done } phase = Phase::Delay;
  Scheduler::Id startItem = 0, endItem = 0;
  std::uint64_t startSeq = 0;

  std::shared_ptr<Tweenable> live() const {
    auto t = target.lock();
    if (t && !t->tweenAlive()) return nullptr;
    return t;
  }
};

Tweens::~Tweens() {
  // A state held by a running callback can outlive this object. Done makes start() return after
  // onStart without touching the scheduler, and makes handles report the tween as ended.
  for (auto& s : all_) s->phase = TweenState::Phase::Done;
}

TweenHandle Tweens::to(const std::shared_ptr<Tweenable>& target, TweenParams params) {
  return issue(target, std::move(params), false);
}

TweenHandle Tweens::from(const std::shared_ptr<Tweenable>& target, TweenParams params) {
  return issue(target, std::move(params), true);
}

TweenHandle Tweens::issue(const std::shared_ptr<Tweenable>& target, TweenParams p, bool isFrom) {
  if (!target || !target->tweenAlive()) return {};
  if (p.owner && !p.owner->alive()) return {};
  auto s = std::make_shared<TweenState>();
  s->owner = this;
  s->target = target;
  if (target->tweenKeptAlive()) s->kept = target;
  s->key = target.get();
  s->isFrom = isFrom;
  s->delta = p.delta;
  // Only a negative time selects the default; 0 is kept and makes finish() write the end values
  // directly.
  s->time = p.time < 0 ? kDefaultTweenTime : p.time;
  s->iterations = p.iterations;
  s->easing = p.transition ? std::move(p.transition) : defaultEasing();
  s->tag = std::move(p.tag);
  s->onStart = std::move(p.onStart);
  s->onComplete = std::move(p.onComplete);
  s->onCancel = std::move(p.onCancel);
  for (auto& [prop, v] : p.values) s->props.push_back({std::string(prop.name()), v});

  if (isFrom) {
    // The object goes to the from-values at once and runs back to what it has now.
    for (auto& pr : s->props) {
      double cur = 0;
      if (!target->tweenGet(pr.name, cur)) continue;
      pr.to = cur;
      // With a current value of 100 and -30 given, a delta tween runs from 70 to 100; without
      // delta it runs from -30 to 100.
      pr.from = s->delta ? cur + pr.given : pr.given;
      target->tweenSet(pr.name, pr.from);
    }
    // Properties the object does not have were skipped above and still hold 0 for both ends; left
    // in, they would be written as 0.
    std::erase_if(s->props, [&](const TweenState::Prop& pr) {
      double cur;
      return !target->tweenGet(pr.name, cur);
    });
    target->tweenUpdated();
  }
  all_.push_back(s);
  std::weak_ptr<TweenState> w = s;
  if (p.owner) {
    s->link = p.owner->onEnd([this, w] {
      if (auto st = w.lock()) end(st, false, true);
    });
  }
  // Even a zero delay goes through the scheduler, so the caller has the handle before onStart
  // runs.
  s->startItem = scheduler_.at(clock_.now() + std::max<Ms>(0, p.delay), [this, w] {
    if (auto st = w.lock()) start(st);
  });
  return TweenHandle(s);
}

void Tweens::start(const std::shared_ptr<TweenState>& s) {
  s->startItem = 0;
  if (s->phase != TweenState::Phase::Delay) return;
  auto target = s->live();
  if (!target) {
    end(s, false, true);
    return;
  }
  // The start values are read only now, so changes made to the object during the delay count.
  // Properties it lacks are left out.
  if (!s->isFrom) {
    std::vector<TweenState::Prop> kept;
    for (auto& pr : s->props) {
      double cur = 0;
      if (!target->tweenGet(pr.name, cur)) continue;
      pr.from = cur;
      pr.to = s->delta ? cur + pr.given : pr.given;
      kept.push_back(pr);
    }
    s->props = std::move(kept);
  }
  s->phase = TweenState::Phase::Running;
  s->startTime = clock_.now();
  s->startSeq = nextStartSeq_++;
  // Listed as running before onStart is called, so that a cancel from there finds the tween in its
  // final place and end() can remove it.
  running_.push_back(s);
  if (s->onStart) guarded("tween onStart", s->onStart);
  if (s->phase != TweenState::Phase::Running) return;  // cancelled from onStart
  if (s->iterations > 0) {
    std::weak_ptr<TweenState> w = s;
    // One item covers all iterations: a start at 1000 with time 250 and 3 iterations ends at 1750.
    // With 0 or fewer there is no end item, and the tween runs until it is cancelled or its target
    // or owner goes.
    s->endItem = scheduler_.at(s->startTime + s->time * s->iterations, [this, w] {
      if (auto st = w.lock()) finish(st);
    });
  }
}

void Tweens::write(TweenState& s, double t) {
  auto target = s.live();
  if (!target) return;
  for (auto& pr : s.props) target->tweenSet(pr.name, s.easing(t, double(s.time), pr.from, pr.to - pr.from));
  target->tweenUpdated();
}

void Tweens::finish(const std::shared_ptr<TweenState>& s) {
  s->endItem = 0;
  if (s->phase != TweenState::Phase::Running) return;
  if (!s->live()) {
    end(s, false, true);
    return;
  }
  // The last write also goes through the easing, so a curve that does not reach the full change at
  // its end leaves its own value on the target.
  if (s->time > 0)
    write(*s, double(s->time));
  else {
    auto target = s->live();
    for (auto& pr : s->props) target->tweenSet(pr.name, pr.to);
    target->tweenUpdated();
  }
  end(s, false, false);
}

// Phase Done is set first, so a callback that cancels the same tween again finds nothing to do.
// The callbacks are moved into locals, which releases their captures on return even when silent.
// The argument must not refer to an element of all_ or running_, since both are erased here;
// callers pass a copy or a locked pointer.
void Tweens::end(const std::shared_ptr<TweenState>& s, bool cancelled, bool silent) {
  if (s->phase == TweenState::Phase::Done) return;
  s->phase = TweenState::Phase::Done;
  if (s->startItem) scheduler_.cancel(s->startItem);
  if (s->endItem) scheduler_.cancel(s->endItem);
  s->startItem = s->endItem = 0;
  std::erase(all_, s);
  std::erase(running_, s);
  s->link.release();
  auto onComplete = std::move(s->onComplete);
  auto onCancel = std::move(s->onCancel);
  auto kept = std::move(s->kept);  // released once the callbacks have run
  s->onStart = nullptr;
  if (silent) return;
  if (cancelled) {
    if (onCancel) guarded("tween onCancel", onCancel);
  } else if (onComplete) {
    guarded("tween onComplete", onComplete);
  }
}

bool Tweens::cancel(const TweenHandle& handle) {
  auto s = handle.state_.lock();
  // A handle issued by another Tweens is refused, because its state is in that object's lists.
  if (!s || s->owner != this || s->phase == TweenState::Phase::Done) return false;
  end(s, true, false);
  return true;
}

bool TweenHandle::cancel() {
  auto s = state_.lock();
  if (!s || s->phase == TweenState::Phase::Done) return false;
  return s->owner->cancel(*this);
}

bool TweenHandle::isActive() const {
  auto s = state_.lock();
  return s && s->phase != TweenState::Phase::Done;
}

int Tweens::cancelTarget(const Tweenable* target) {
  // Snapshot: cancel callbacks may issue new tweens, which survive.
  std::vector<std::shared_ptr<TweenState>> picked;
  for (auto& s : all_)
    if (s->key == target) picked.push_back(s);
  for (auto& s : picked) end(s, true, false);
  // Counts the tweens picked, including one that an earlier cancel callback in the loop has
  // already ended.
  return int(picked.size());
}

int Tweens::cancelTag(const std::string& tag) {
  std::vector<std::shared_ptr<TweenState>> picked;
  for (auto& s : all_)
    if (s->tag == tag) picked.push_back(s);
  for (auto& s : picked) end(s, true, false);
  return int(picked.size());
}

int Tweens::cancelAll() {
  auto picked = all_;
  for (auto& s : picked) end(s, true, false);
  return int(picked.size());
}

void Tweens::dropTarget(const Tweenable* target) {
  std::vector<std::shared_ptr<TweenState>> picked;
  for (auto& s : all_)
    if (s->key == target) picked.push_back(s);
  for (auto& s : picked) end(s, false, true);
}

void Tweens::sample(Ms t) {
  // Update hooks called by write() may cancel or issue tweens and so change running_; the phase
  // test skips those ended meanwhile.
  auto snapshot = running_;
  for (auto& s : snapshot) {
    if (s->phase != TweenState::Phase::Running) continue;
    if (!s->live()) {
      end(s, false, true);
      continue;
    }
    if (s->time <= 0) continue;
    double elapsed = double(t - s->startTime);
    if (elapsed < 0) continue;
    if (s->iterations != 1) {
      double total = s->iterations > 0 ? double(s->time) * s->iterations : -1;
      if (total > 0 && elapsed >= total) continue;  // the end item writes the final values
      // With time 250 and 3 iterations, 600 ms after the start is 100 ms into the third round;
      // from 750 on, the test above leaves the tween to finish().
      elapsed = std::fmod(elapsed, double(s->time));
    } else if (elapsed >= double(s->time)) {
      continue;
    }
    write(*s, elapsed);
  }
}

std::size_t Tweens::activeCount() const { return all_.size(); }

// --- The short form ---------------------------------------------------------------------

TweenCall::TweenCall(std::shared_ptr<Tweenable> target, std::initializer_list<TweenValue> values, Ms time,
                     bool isFrom)
    : target_(std::move(target)), isFrom_(isFrom) {
  for (auto& [prop, v] : values) p_.set(prop, v);
  p_.time = time;
}

TweenCall::TweenCall(TweenCall&& o) noexcept
    : target_(std::move(o.target_)), p_(std::move(o.p_)), isFrom_(o.isFrom_), issued_(o.issued_) {
  // The moved-from builder counts as issued, otherwise its destructor would issue a second tween.
  o.issued_ = true;
}

TweenCall::~TweenCall() {
  if (!issued_) issue();
}

TweenCall::operator TweenHandle() && { return issue(); }

TweenHandle TweenCall::issue() {
  // Set before anything else, so the destructor does not issue again after a conversion to
  // TweenHandle. Without a current runtime the call is dropped and the handle is empty.
  issued_ = true;
  auto* rt = Runtime::currentOrNull();
  if (!rt) return {};
  return isFrom_ ? rt->tweens().from(target_, std::move(p_)) : rt->tweens().to(target_, std::move(p_));
}

}  // namespace platform
