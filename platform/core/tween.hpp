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
//  - a target that is gone (a removed display object) is dropped silently.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/scheduler.hpp"

namespace platform {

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
};

// A plain value object: named numbers and an update hook (count-up labels, colour progress).
class TweenValues : public Tweenable {
 public:
  static std::shared_ptr<TweenValues> create(std::map<std::string, double> values = {},
                                              std::function<void(TweenValues&)> onUpdate = {});
  double get(const std::string& name) const;
  void set(const std::string& name, double v) { values_[name] = v; }
  std::function<void(TweenValues&)> onUpdate;

  bool tweenGet(std::string_view prop, double& out) const override;
  void tweenSet(std::string_view prop, double value) override;
  void tweenUpdated() override;

 private:
  std::map<std::string, double, std::less<>> values_;
};

struct TweenParams {
  std::vector<std::pair<std::string, double>> values;  // property -> target (from(): start)
  Ms time = -1;                                         // -1: the default duration
  Ms delay = 0;
  Easing transition;                                    // empty: the default easing
  bool delta = false;
  int iterations = 1;
  std::string tag;
  std::function<void()> onStart;
  std::function<void()> onComplete;
  std::function<void()> onCancel;

  TweenParams& set(std::string prop, double v) {
    values.emplace_back(std::move(prop), v);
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
