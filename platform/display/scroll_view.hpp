#pragma once
// A scroll view: a clipping box whose content group the finger drags (horizontally,
// vertically or both), with momentum after a flick, limits with an optional rubber band, and
// programmatic scrolls to a position.
//
// The content position is the content group's offset inside the view: (0, 0) at the start,
// negative further along. The limits keep the content's extent (from 0, or its left/top
// edge when that lies before 0) inside the view, with the paddings added at either end;
// scrollToPosition and setContentPosition go anywhere they are told.
//
// Motions (drag release momentum, the return from past a limit, scrollToPosition) run on the
// runtime's per-frame event and scheduler, never as tweens: cancelling every tween of the app
// does not stop them.
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/core/easing.hpp"
#include "platform/display/display.hpp"

namespace platform {

struct ScrollEvent {
  TouchPhase phase = TouchPhase::Began;  // began, moved, ended
  double x = 0, y = 0, xStart = 0, yStart = 0;
  bool limitReached = false;  // the drag pushes the content past a limit
  WeakRef<DisplayObject> target;  // the scroll view
};
using ScrollListener = std::function<bool(const ScrollEvent&)>;

struct ScrollViewOptions {
  double left = 0, top = 0, width = 0, height = 0;  // 0 size: the content area's
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  bool hideBackground = false;
  Rgba backgroundColor{1, 1, 1, 1};
  bool hideScrollBar = false;
  bool isBounceEnabled = true;
  double leftPadding = 0, rightPadding = 0, topPadding = 0, bottomPadding = 0;
  double friction = 0.972;  // velocity kept per 1/60 s of momentum
  ScrollListener listener;
};

struct ScrollToOptions {
  std::optional<double> x, y;  // absent: that axis stays
  Ms time = 400;
  Ms delay = 0;
  Easing transition;  // empty: out-quad
  std::function<void()> onComplete;
};

class ScrollView;

// Cancels the scroll it came from (no onComplete); a no-op once that scroll ended.
class ScrollHandle {
 public:
  ScrollHandle() = default;
  bool cancel();
  bool isActive() const;

 private:
  friend class ScrollView;
  struct State;
  explicit ScrollHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::weak_ptr<State> state_;
};

class ScrollView : public Container {
 public:
  ScrollView(const ScrollViewOptions& o);
  ~ScrollView() override;

  const Ref<Group>& content() const { return content_; }

  Point getContentPosition() const { return {content_->x, content_->y}; }
  // Jumps there at once (stops any motion).
  void setContentPosition(double x, double y);
  ScrollHandle scrollToPosition(ScrollToOptions o);
  // Stops momentum, returns and scrolls in progress.
  void stopMotion();
  bool isMoving() const;

  // The range the finger may drag the content over (xMin <= x <= xMax).
  Bounds limits() const;
  const ScrollViewOptions& options() const { return opts_; }
  void setListener(ScrollListener l) { opts_.listener = std::move(l); }

 protected:
  // What goes into a scroll view scrolls, through whatever handle it is inserted.
  Group* contentGroup() override { return content_ ? content_.get() : this; }

 public:

  // Builds the view's own parts and its touch handling (the factory calls it once the view
  // is owned by a handle).
  void wire();

 private:
  friend class ScrollHandle;
  bool onTouch(const TouchEvent& e);
  void frame(Ms now);
  void ensureFrameListener();
  void dropFrameListener();
  void updateScrollBars();
  void notify(TouchPhase phase, const TouchEvent& e, bool limit);

  ScrollViewOptions opts_;
  Ref<Group> content_;
  Ref<Shape> background_, barX_, barY_;
  std::uint64_t frameListener_ = 0;
  // Drag.
  bool dragging_ = false;
  double touchStartX_ = 0, touchStartY_ = 0, startPosX_ = 0, startPosY_ = 0;
  struct Sample {
    Ms t;
    double x, y;
  };
  std::vector<Sample> samples_;
  // Momentum (units per ms) and the return from past a limit.
  double vx_ = 0, vy_ = 0;
  Ms lastFrame_ = -1;
  bool returning_ = false;
  Ms returnStart_ = 0;
  Point returnFrom_{}, returnTo_{};
  std::shared_ptr<ScrollHandle::State> scroll_;
};

namespace display {
Ref<ScrollView> newScrollView(const Ref<Group>& parent, const ScrollViewOptions& options);
}

}  // namespace platform
