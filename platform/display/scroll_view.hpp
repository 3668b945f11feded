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
//
// A view takes a touch over from a child that holds it (a button under the finger) once the
// finger has moved more than takeoverDistance along an axis the view scrolls: the child gets
// the phase "cancelled" and the drag goes on as if it had begun on the view. Of nested views
// the innermost that scrolls along the finger's main direction takes it.
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/core/easing.hpp"
#include "platform/display/display.hpp"

namespace platform {

// Which way the content last moved on the screen. Down: towards the start of a vertical
// list (the content slides down, the view shows what lies above).
enum class ScrollDirection { None, Up, Down, Left, Right };
const char* nameOf(ScrollDirection d);  // "none", "up", "down", "left", "right"

struct ScrollEvent {
  TouchPhase phase = TouchPhase::Began;  // began, moved, ended, cancelled (taken over, lost)
  // The content came to rest after a drag, a flick, a return from past a limit or a scroll
  // to a position (phase is "ended" then). Not sent for a motion that a new touch stopped.
  bool motionEnded = false;
  ScrollDirection direction = ScrollDirection::None;  // a rest at a limit points to that limit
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
  double maxVelocity = 0;   // the fastest flick, content units per ms; 0: no limit
  // How far the finger moves before the view takes the touch from a child; negative: never.
  double takeoverDistance = 10;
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

  // Resizing (also through a tween of "width" or "height"): the view keeps its top left
  // corner and its content position; its background and scroll bars follow, and a table
  // draws the rows that come into view.
  void setWidth(double w) override;
  void setHeight(double h) override;
  // New paddings for the limits; the content stays where it is until the finger or a
  // motion next moves it.
  void setPaddings(double top, double bottom, double left, double right);

 protected:
  // What goes into a scroll view scrolls, through whatever handle it is inserted.
  Group* contentGroup() override { return content_ ? content_.get() : this; }

 public:

  // Builds the view's own parts and its touch handling (the factory calls it once the view
  // is owned by a handle).
  void wire();

  // Takeover, asked by the input layer on every moved phase of a touch that a child (or this
  // view) holds. scrollsAlong: the finger has moved past the takeover distance, mostly along
  // an axis this view scrolls. takeOver: the child has been sent "cancelled"; the view takes
  // the touch as if it had begun on it at (e.xStart, e.yStart) at time `began`.
  bool scrollsAlong(double dx, double dy) const;
  void takeOver(const TouchEvent& e, Ms began);

 protected:
  // The extent the limits keep inside the view, in the content group's coordinates (the
  // content's own bounds; a table view gives its rows').
  virtual Bounds contentExtent() const;
  // After every change of the content position (drag, motion, jump, scroll) or of the size.
  virtual void contentMoved() {}
  void moveContentTo(double x, double y);

 private:
  friend class ScrollHandle;
  bool onTouch(const TouchEvent& e);
  void frame(Ms now);
  void settled();
  void ensureFrameListener();
  void dropFrameListener();
  void updateScrollBars();
  void notify(TouchPhase phase, const TouchEvent& e, bool limit, bool motionEnded = false);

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
  ScrollDirection direction_ = ScrollDirection::None;
  double lastTouchX_ = 0, lastTouchY_ = 0;
  int touchId_ = 0;
};

namespace display {
Ref<ScrollView> newScrollView(const Ref<Group>& parent, const ScrollViewOptions& options);

namespace detail {
// A zero width or height takes the content area's.
void sizeToContentArea(ScrollViewOptions& o);
// A view of kind V (a scroll view or one derived from it) made from its options, placed into
// parent (or the top layer) and wired.
template <class V, class Options>
Ref<V> newScrolling(const Ref<Group>& parent, Options o) {
  sizeToContentArea(o);
  auto v = std::make_shared<V>(o);
  place(v, parent);
  v->wire();
  return v;
}
}  // namespace detail
}  // namespace display

}  // namespace platform
