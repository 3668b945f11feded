#pragma once
// Tweens of numeric properties on the runtime's scheduler. Starts and ends are scheduled
// items at exact milliseconds (onComplete runs at the end instant with the final values
// written); frames only sample the values in between.
//
//  - to():   reads the start values when its delay ends, runs to the given values.
//  - from(): writes the given values the moment it is issued (during the delay too) and runs
//            back to the values the object had at issue.
//  - delta:  the given values are offsets added to the start values.
//  - iterations: n (each restarts from the start values; onComplete once after the last),
//            0 or -1 for endless.
//  - cancel by handle, by target (also tweens still in their delay), by tag, or all: the last
//            written values stay, onComplete does not run, onCancel does.
//  - a target that is gone (a removed display object) is dropped silently; so is a tween
//    whose owner (TweenParams::owner) ended. A target that is not a display object (a
//    TweenValues) is kept alive by its tween until the tween ends.
//
// Properties are named by TweenProp constants (platform::prop::alpha, prop::x, ...), so a
// misspelt name does not compile. The short form issues a tween in one expression:
//
//   tweenTo(view, {prop::alpha(0), prop::xScale(0.2)}, 250).ease(easing::inBack).delay(100)
//       .then([this] { close(); });
//
// It starts when the expression ends (or when it is turned into a TweenHandle).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/scheduler.hpp"

namespace platform {

// The name of a tweenable property. Made only explicitly, from a name the object knows.
class TweenProp {
 public:
  // From a name with static storage (a literal): the tween keeps the view.
  explicit constexpr TweenProp(std::string_view name) : name_(name) {}
  constexpr std::string_view name() const { return name_; }
  // The property with a value: prop::alpha(0).
  constexpr std::pair<TweenProp, double> operator()(double value) const { return {*this, value}; }

 private:
  std::string_view name_;
};
using TweenValue = std::pair<TweenProp, double>;

// The properties of display objects.
namespace prop {
inline constexpr TweenProp x{"x"}, y{"y"}, xScale{"xScale"}, yScale{"yScale"}, rotation{"rotation"},
    alpha{"alpha"}, width{"width"}, height{"height"}, anchorX{"anchorX"}, anchorY{"anchorY"};
// The mask picture's placement.
inline constexpr TweenProp maskX{"maskX"}, maskY{"maskY"}, maskScaleX{"maskScaleX"}, maskScaleY{"maskScaleY"},
    maskRotation{"maskRotation"};
// The fill colour's channels, and a repeating fill picture's offset and scale.
inline constexpr TweenProp fillR{"fill.r"}, fillG{"fill.g"}, fillB{"fill.b"}, fillA{"fill.a"}, fillX{"fill.x"},
    fillY{"fill.y"}, fillScaleX{"fill.scaleX"}, fillScaleY{"fill.scaleY"};
// Parameters of a fill filter or effect ("effect.progress" of filter.linearWipe, ...).
inline constexpr TweenProp effectProgress{"effect.progress"}, effectIntensity{"effect.intensity"},
    effectAperture{"effect.aperture"}, effectAmplitude{"effect.amplitude"},
    effectHorizontalBlurSize{"effect.horizontalBlurSize"}, effectVerticalBlurSize{"effect.verticalBlurSize"},
    effectCenterX{"effect.centerX"}, effectCenterY{"effect.centerY"}, effectSmoothness{"effect.smoothness"},
    effectDirectionX{"effect.directionX"}, effectDirectionY{"effect.directionY"};
// The usual names of a value object's numbers (TweenValues): a count, a 0..1 progress.
inline constexpr TweenProp value{"value"}, progress{"progress"};
}  // namespace prop

// Anything with numeric properties a tween can drive.
class Tweenable {
 public:
  virtual ~Tweenable() = default;
  // False when the property does not exist (the tween then leaves it alone).
  virtual bool tweenGet(std::string_view prop, double& out) const = 0;
  virtual void tweenSet(std::string_view prop, double value) = 0;
  virtual bool tweenAlive() const { return true; }
  // After the properties of one tween were written for a frame.
  virtual void tweenUpdated() {}
  // Whether a running tween keeps its target alive. Display objects are owned by the tree
  // (removing one ends its tweens); plain value objects live for as long as they are tweened.
  virtual bool tweenKeptAlive() const { return true; }
};

// A plain value object: named numbers and an update hook (count-up labels, colour progress):
// TweenValues::of({prop::value(0)}, [](TweenValues& v) { show(v.get(prop::value)); }).
class TweenValues : public Tweenable {
 public:
  static std::shared_ptr<TweenValues> of(std::initializer_list<TweenValue> values,
                                          std::function<void(TweenValues&)> onUpdate = {});
  double get(TweenProp p) const;  // 0 for a number it does not hold
  void set(TweenProp p, double v) { values_[std::string(p.name())] = v; }
  std::function<void(TweenValues&)> onUpdate;

  bool tweenGet(std::string_view prop, double& out) const override;
  void tweenSet(std::string_view prop, double value) override;
  void tweenUpdated() override;

 private:
  std::map<std::string, double, std::less<>> values_;
};

struct TweenParams {
  std::vector<TweenValue> values;  // property -> target (from(): start)
  Ms time = -1;                                         // -1: the default duration
  Ms delay = 0;
  Easing transition;                                    // empty: the default easing
  bool delta = false;
  int iterations = 1;
  std::string tag;
  // Ends the tween silently when it ends (the target is always an owner of its tweens).
  std::optional<Owner> owner;
  std::function<void()> onStart;
  std::function<void()> onComplete;
  std::function<void()> onCancel;

  TweenParams& set(TweenProp prop, double v) {
    values.emplace_back(prop, v);
    return *this;
  }
};

struct TweenState;

class TweenHandle {
 public:
  TweenHandle() = default;
  bool cancel();
  bool isActive() const;  // in its delay or running
  explicit operator bool() const { return !state_.expired(); }

 private:
  friend class Tweens;
  explicit TweenHandle(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}
  std::weak_ptr<TweenState> state_;
};

// The short form: tweenTo(target, {prop::alpha(0)}, time).ease(e).delay(d).then(fn). The
// tween is issued on the current runtime when the expression ends, or at once when the
// builder is turned into a TweenHandle. time -1: the default duration.
class TweenCall {
 public:
  TweenCall(std::shared_ptr<Tweenable> target, std::initializer_list<TweenValue> values, Ms time, bool isFrom);
  TweenCall(TweenCall&& o) noexcept;
  TweenCall(const TweenCall&) = delete;
  TweenCall& operator=(const TweenCall&) = delete;
  TweenCall& operator=(TweenCall&&) = delete;
  ~TweenCall();

  TweenCall&& ease(Easing e) && { p_.transition = std::move(e); return std::move(*this); }
  TweenCall&& delay(Ms d) && { p_.delay = d; return std::move(*this); }
  // The values are offsets from the start values.
  TweenCall&& relative() && { p_.delta = true; return std::move(*this); }
  TweenCall&& repeat(int iterations) && { p_.iterations = iterations; return std::move(*this); }
  TweenCall&& tag(std::string t) && { p_.tag = std::move(t); return std::move(*this); }
  TweenCall&& owner(Owner o) && { p_.owner = std::move(o); return std::move(*this); }
  TweenCall&& onStart(std::function<void()> fn) && { p_.onStart = std::move(fn); return std::move(*this); }
  TweenCall&& onCancel(std::function<void()> fn) && { p_.onCancel = std::move(fn); return std::move(*this); }
  // What runs at the end (the last thing in the chain, by habit).
  TweenCall&& then(std::function<void()> fn) && { p_.onComplete = std::move(fn); return std::move(*this); }
  // Issues it now.
  operator TweenHandle() &&;

 private:
  TweenHandle issue();
  std::shared_ptr<Tweenable> target_;
  TweenParams p_;
  bool isFrom_ = false;
  bool issued_ = false;
};

inline TweenCall tweenTo(std::shared_ptr<Tweenable> target, std::initializer_list<TweenValue> values, Ms time = -1) {
  return TweenCall(std::move(target), values, time, false);
}
// From the given values back to those of now (written at once).
inline TweenCall tweenFrom(std::shared_ptr<Tweenable> target, std::initializer_list<TweenValue> values,
                           Ms time = -1) {
  return TweenCall(std::move(target), values, time, true);
}

class Tweens {
 public:
  Tweens(Scheduler& scheduler, Clock& clock) : scheduler_(scheduler), clock_(clock) {}
  ~Tweens();

  TweenHandle to(const std::shared_ptr<Tweenable>& target, TweenParams params);
  TweenHandle from(const std::shared_ptr<Tweenable>& target, TweenParams params);

  bool cancel(const TweenHandle& handle);
  int cancelTarget(const Tweenable* target);
  int cancelTag(const std::string& tag);
  int cancelAll();
  // A removed object: its tweens end with no callback at all.
  void dropTarget(const Tweenable* target);

  // Writes every running tween's value for time t (the frame time).
  void sample(Ms t);

  std::size_t activeCount() const;
  bool hasRunning() const { return !running_.empty(); }

 private:
  friend class TweenHandle;
  TweenHandle issue(const std::shared_ptr<Tweenable>& target, TweenParams params, bool isFrom);
  void start(const std::shared_ptr<TweenState>& s);
  void finish(const std::shared_ptr<TweenState>& s);
  void end(const std::shared_ptr<TweenState>& s, bool cancelled, bool silent);
  void write(TweenState& s, double t);

  Scheduler& scheduler_;
  Clock& clock_;
  std::vector<std::shared_ptr<TweenState>> all_;      // issued, not ended, in issue order
  std::vector<std::shared_ptr<TweenState>> running_;  // in the order they started
  std::uint64_t nextStartSeq_ = 1;
};

}  // namespace platform
