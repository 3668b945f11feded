/*
 * Moves a content group inside a clipping view by drag, flick, return from past a limit, or
 * scripted scroll. onTouch() follows the finger and, when it lifts, leaves a speed or a return
 * behind; frame() carries that on step by step until nothing moves. They all write the position
 * through moveContentTo(), and isMoving() combines their shared state to decide when the frame
 * listener, the scroll bars and the closing settled() report are due. wire() has to build the
 * children first, since touches and scrolls work on content_.
 */
#include "platform/display/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"

namespace platform {

// Owned by the view's scroll_; handles and scheduler callbacks hold weak pointers, so once the
// view lets go they find nothing and do nothing.
struct ScrollHandle::State {
  WeakRef<DisplayObject> view;
  Ms startAt = 0, endAt = 0;
  Point from{}, to{};
  bool moveX = false, moveY = false;
  bool started = false, done = false;
  Easing easing;
  std::function<void()> onComplete;
  Scheduler::Id startId = 0, endId = 0;
};

namespace {
constexpr Ms kReturnTime = 300;     // back from past a limit
constexpr double kMinSpeed = 0.02;  // units per ms below which momentum stops
constexpr Ms kVelocityWindow = 100; // the last part of a drag that gives the flick speed
}  // namespace

const char* nameOf(ScrollDirection d) {
  switch (d) {
    case ScrollDirection::Up: return "up";
    case ScrollDirection::Down: return "down";
    case ScrollDirection::Left: return "left";
    case ScrollDirection::Right: return "right";
    default: return "none";
  }
}

// A cancelled scroll does not call onComplete. done is set first, so a callback that still ran
// would return at once, and a second cancel returns false.
bool ScrollHandle::cancel() {
  auto s = state_.lock();
  if (!s || s->done) return false;
  s->done = true;
  if (auto* rt = Runtime::currentOrNull()) {
    rt->scheduler().cancel(s->startId);
    rt->scheduler().cancel(s->endId);
  }
  if (auto v = std::static_pointer_cast<ScrollView>(s->view.lock()); v && v->scroll_ == s) v->scroll_.reset();
  return true;
}

bool ScrollHandle::isActive() const {
  auto s = state_.lock();
  return s && !s->done;
}

ScrollView::ScrollView(const ScrollViewOptions& o) : Container(Kind::ScrollView, o.width, o.height), opts_(o) {
  anchorX = anchorY = 0;
  x = o.left;
  y = o.top;
}

// The frame callback captures a raw this, so it must be gone before the view is.
ScrollView::~ScrollView() { dropFrameListener(); }

// Appends in drawing order: the background lowest, the content over it, the bars on top. A second
// call finds content_ and does nothing.
void ScrollView::wire() {
  if (content_) return;
  const double w = width(), h = height();
  if (!opts_.hideBackground) {
    background_ = display::newRect(nullptr, w / 2, h / 2, w, h);
    background_->fill = opts_.backgroundColor;
    insertHere(numChildren() + 1, background_);
  }
  content_ = std::make_shared<Group>();
  content_->name = "scrollContent";
  insertHere(numChildren() + 1, content_);
  if (!opts_.hideScrollBar) {
    barX_ = display::newRoundedRect(nullptr, 0, h - 4, 0, 4, 2);
    barY_ = display::newRoundedRect(nullptr, w - 4, 0, 4, 0, 2);
    for (auto& b : {barX_, barY_}) {
      b->setFillColor(0, 0, 0, 0.45);
      b->isVisible = false;
      insertHere(numChildren() + 1, b);
    }
  }
  // Listeners run only while the view exists.
  addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
  addFinalizeListener([this] { stopMotion(); });
}

void ScrollView::setWidth(double w) {
  w = std::max(0.0, w);
  if (w == width()) return;
  Container::setWidth(w);
  if (background_) {
    background_->setWidth(w);
    background_->x = w / 2;
  }
  if (barY_) barY_->x = w - 4;
  updateScrollBars();
  if (content_) contentMoved();
}

void ScrollView::setHeight(double h) {
  h = std::max(0.0, h);
  if (h == height()) return;
  Container::setHeight(h);
  if (background_) {
    background_->setHeight(h);
    background_->y = h / 2;
  }
  if (barX_) barX_->y = h - 4;
  updateScrollBars();
  if (content_) contentMoved();
}

void ScrollView::setPaddings(double top, double bottom, double left, double right) {
  opts_.topPadding = top;
  opts_.bottomPadding = bottom;
  opts_.leftPadding = left;
  opts_.rightPadding = right;
}

Bounds ScrollView::contentExtent() const { return content_ ? content_->localBounds() : Bounds{}; }

// Gives the range of positions for the content, not the content's own box. The extent is widened
// to hold the origin, so a gap before the first item is kept. In a view 400 high with no paddings,
// content from 0 to 1000 gives yMin -600 and yMax 0; content 100 high would give a yMin of 300,
// which the min pulls down to 0, so short content rests at its start.
Bounds ScrollView::limits() const {
  Bounds b = contentExtent();
  double x0 = std::min(0.0, b.xMin), x1 = std::max(0.0, b.xMax);
  double y0 = std::min(0.0, b.yMin), y1 = std::max(0.0, b.yMax);
  Bounds l;
  l.xMax = opts_.leftPadding - x0;
  l.xMin = std::min(l.xMax, width() - opts_.rightPadding - x1);
  l.yMax = opts_.topPadding - y0;
  l.yMin = std::min(l.yMax, height() - opts_.bottomPadding - y1);
  return l;
}

void ScrollView::setContentPosition(double px, double py) {
  if (isRemoved() || !content_) return;
  stopMotion();
  moveContentTo(px, py);
  if (auto* rt = Runtime::currentOrNull()) rt->markBusy();
}

// Does no clamping, which is left to the callers. An unchanged position returns early and keeps
// the last direction. On a tie the vertical axis wins: a move by (3, -3) counts as Up.
void ScrollView::moveContentTo(double px, double py) {
  if (!content_) return;
  const double dx = px - content_->x, dy = py - content_->y;
  if (dx == 0 && dy == 0) return;
  // The direction along the axis that moved most.
  if (std::abs(dy) >= std::abs(dx))
    direction_ = dy > 0 ? ScrollDirection::Down : ScrollDirection::Up;
  else
    direction_ = dx > 0 ? ScrollDirection::Right : ScrollDirection::Left;
  content_->x = px;
  content_->y = py;
  contentMoved();
}

// The vertical limits come first, and the horizontal ones count only when vertical scrolling is
// disabled. Where the content fits the view, both vertical limits coincide and content resting
// there reports Down.
void ScrollView::settled() {
  if (isRemoved() || !content_) return;
  // At rest on a limit the motion counts as going towards it.
  const Bounds lim = limits();
  constexpr double eps = 0.5;
  if (!opts_.verticalScrollDisabled && content_->y >= lim.yMax - eps)
    direction_ = ScrollDirection::Down;
  else if (!opts_.verticalScrollDisabled && content_->y <= lim.yMin + eps)
    direction_ = ScrollDirection::Up;
  else if (!opts_.horizontalScrollDisabled && opts_.verticalScrollDisabled && content_->x >= lim.xMax - eps)
    direction_ = ScrollDirection::Right;
  else if (!opts_.horizontalScrollDisabled && opts_.verticalScrollDisabled && content_->x <= lim.xMin + eps)
    direction_ = ScrollDirection::Left;
  TouchEvent last;
  last.x = lastTouchX_;
  last.y = lastTouchY_;
  last.id = touchId_;
  notify(TouchPhase::Ended, last, false, true);
}

// Leaves dragging_ as it is, so a drag goes on after a call made in the middle of it.
void ScrollView::stopMotion() {
  vx_ = vy_ = 0;
  returning_ = false;
  if (scroll_) ScrollHandle(scroll_).cancel();
  scroll_.reset();
  updateScrollBars();
}

// A scroll still waiting out its delay counts as moving, as scroll_ is set from the call on.
bool ScrollView::isMoving() const { return dragging_ || returning_ || vx_ != 0 || vy_ != 0 || scroll_ != nullptr; }

// The target is not clamped to limits(). An axis left out of the options stays where it is, and
// its 0 in the target is not used. With now 1000, delay 200 and time 500, the scroll starts at
// 1200 and ends at 1700.
ScrollHandle ScrollView::scrollToPosition(ScrollToOptions o) {
  auto* rt = Runtime::currentOrNull();
  if (!rt || isRemoved() || !content_) return {};
  stopMotion();
  auto st = std::make_shared<ScrollHandle::State>();
  st->view = weak_from_this();
  st->moveX = o.x.has_value();
  st->moveY = o.y.has_value();
  st->to = {o.x.value_or(0), o.y.value_or(0)};
  st->easing = o.transition ? o.transition : Easing(easing::outQuad);
  st->onComplete = std::move(o.onComplete);
  st->startAt = rt->now() + std::max<Ms>(0, o.delay);
  st->endAt = st->startAt + std::max<Ms>(0, o.time);
  scroll_ = st;
  std::weak_ptr<ScrollHandle::State> ws = st;
  st->startId = rt->scheduler().at(st->startAt, [ws] {
    auto s = ws.lock();
    if (!s || s->done) return;
    auto v = std::static_pointer_cast<ScrollView>(s->view.lock());
    if (!v || v->isRemoved()) return;
    s->from = v->getContentPosition();
    s->started = true;
    v->ensureFrameListener();
  });
  // Lands on the exact target whatever the frames did, so a time of 0 works too. The order
  // matters: scroll_ is cleared before isMoving() is asked, or settled() would not run, and
  // onComplete comes last, so a scroll it starts is not cleared here.
  st->endId = rt->scheduler().at(st->endAt, [ws] {
    auto s = ws.lock();
    if (!s || s->done) return;
    s->done = true;
    auto v = std::static_pointer_cast<ScrollView>(s->view.lock());
    if (!v || v->isRemoved()) return;
    v->moveContentTo(s->moveX ? s->to.x : v->content_->x, s->moveY ? s->to.y : v->content_->y);
    if (v->scroll_ == s) v->scroll_.reset();
    v->updateScrollBars();
    if (auto* r = Runtime::currentOrNull()) r->markBusy();
    if (!v->isMoving() && !v->isRemoved()) v->settled();
    if (s->onComplete) guarded("scroll onComplete", s->onComplete);
  });
  return ScrollHandle(st);
}

void ScrollView::ensureFrameListener() {
  if (frameListener_) return;
  auto* rt = Runtime::currentOrNull();
  if (!rt) return;
  // Frame time is counted from now; an old value would turn the idle time into one huge first
  // step.
  lastFrame_ = rt->now();
  frameListener_ = rt->onEnterFrame(*this, [this](const Json& e) { frame(e.value("time", Ms(0))); });
}

void ScrollView::dropFrameListener() {
  if (!frameListener_) return;
  if (auto* rt = Runtime::currentOrNull()) rt->bus().removeListener(frameListener_);
  frameListener_ = 0;
}

void ScrollView::notify(TouchPhase phase, const TouchEvent& e, bool limit, bool motionEnded) {
  if (!opts_.listener) return;
  ScrollEvent ev{phase, motionEnded, direction_, e.x, e.y, touchStartX_, touchStartY_, limit, weak_from_this()};
  // The copy keeps the function alive even if the callback lets go of the view that holds the
  // original.
  auto fn = opts_.listener;
  guardedBool("scroll listener", [&] { return fn(ev); });
}

// Decides whether a drag by (dx, dy) is the view's to take; a negative takeoverDistance turns this
// off. With a distance of 10 in a vertical view, (4, 12) passes, (15, 12) leans too far sideways,
// and exactly 10 is not enough.
bool ScrollView::scrollsAlong(double dx, double dy) const {
  const double d = opts_.takeoverDistance;
  if (d < 0 || isRemoved() || !content_) return false;
  const bool canX = !opts_.horizontalScrollDisabled, canY = !opts_.verticalScrollDisabled;
  const double ax = std::abs(dx), ay = std::abs(dy);
  if (canX && canY) return std::hypot(dx, dy) > d;
  if (canX) return ax > d && ax >= ay;
  if (canY) return ay > d && ay >= ax;
  return false;
}

// Replays a touch already under way: a Began at its start point, then a Moved to where it is now.
// The content thus catches up at once: in a vertical view within its limits, a finger gone from y
// 100 to 130 moves it by 30.
void ScrollView::takeOver(const TouchEvent& e, Ms began) {
  TouchEvent b = e;
  b.phase = TouchPhase::Began;
  b.x = e.xStart;
  b.y = e.yStart;
  b.time = began;
  b.target = weak_from_this();
  b.beganOnTarget = false;
  onTouch(b);
  TouchEvent m = e;
  m.phase = TouchPhase::Moved;
  m.target = weak_from_this();
  onTouch(m);
}

bool ScrollView::onTouch(const TouchEvent& e) {
  auto* rt = Runtime::currentOrNull();
  if (!rt || isRemoved()) return false;
  const bool canX = !opts_.horizontalScrollDisabled, canY = !opts_.verticalScrollDisabled;
  lastTouchX_ = e.x;
  lastTouchY_ = e.y;
  touchId_ = e.id;
  if (e.phase == TouchPhase::Began) {
    stopMotion();
    dragging_ = true;
    touchStartX_ = e.x;
    touchStartY_ = e.y;
    startPosX_ = content_->x;
    startPosY_ = content_->y;
    samples_.assign(1, {e.time, e.x, e.y});
    rt->input().setFocus(shared_from_this(), e.id);
    notify(TouchPhase::Began, e, false);
    return true;
  }
  if (!dragging_) return false;
  const Bounds lim = limits();
  bool limit = false;
  // Works from the drag's start, so the damping past a limit does not add up from event to event.
  // With hi 0, start -10 and delta 50, p is 40; with bounce half the excess shows, 20, and without
  // it p becomes 0.
  auto follow = [&](double start, double delta, double lo, double hi) {
    double p = start + delta;
    if (p > hi || p < lo) {
      limit = true;
      double edge = p > hi ? hi : lo;
      p = opts_.isBounceEnabled ? edge + (p - edge) * 0.5 : edge;
    }
    return p;
  };
  moveContentTo(canX ? follow(startPosX_, e.x - touchStartX_, lim.xMin, lim.xMax) : content_->x,
                canY ? follow(startPosY_, e.y - touchStartY_, lim.yMin, lim.yMax) : content_->y);
  samples_.push_back({e.time, e.x, e.y});
  // A finger that rests longer than the window before lifting leaves just its last sample, and so
  // gives no flick.
  std::erase_if(samples_, [&](const Sample& s) { return s.t < e.time - kVelocityWindow; });
  rt->markBusy();
  if (e.phase == TouchPhase::Moved) {
    updateScrollBars();
    notify(TouchPhase::Moved, e, limit);
    return true;
  }
  // Ended: the flick speed over the last moments, then momentum or a return. Cancelled (the
  // touch went to somebody else): no flick.
  dragging_ = false;
  // After a cancel the focus may belong to another object and must stay there.
  if (rt->input().focus(e.id).get() == this) rt->input().setFocus(nullptr, e.id);
  vx_ = vy_ = 0;
  if (e.phase == TouchPhase::Ended && samples_.size() >= 2) {
    const Sample& a = samples_.front();
    const Sample& b = samples_.back();
    if (b.t > a.t) {
      if (canX) vx_ = (b.x - a.x) / double(b.t - a.t);
      if (canY) vy_ = (b.y - a.y) / double(b.t - a.t);
    }
  }
  if (opts_.maxVelocity > 0) {
    vx_ = std::clamp(vx_, -opts_.maxVelocity, opts_.maxVelocity);
    vy_ = std::clamp(vy_, -opts_.maxVelocity, opts_.maxVelocity);
  }
  if (std::abs(vx_) < kMinSpeed) vx_ = 0;
  if (std::abs(vy_) < kMinSpeed) vy_ = 0;
  // A locked direction is never moved: content reaching past the view on that axis (a wide
  // glow in a vertical list) stays where it was laid out.
  const bool past = (canX && (content_->x > lim.xMax || content_->x < lim.xMin)) ||
                    (canY && (content_->y > lim.yMax || content_->y < lim.yMin));
  // Past a limit the flick is dropped and the return starts at once; a locked axis gets its own
  // position as target and so stands still.
  if (past) {
    vx_ = vy_ = 0;
    returning_ = true;
    returnStart_ = rt->now();
    returnFrom_ = getContentPosition();
    returnTo_ = {canX ? std::clamp(content_->x, lim.xMin, lim.xMax) : content_->x,
                 canY ? std::clamp(content_->y, lim.yMin, lim.yMax) : content_->y};
  }
  if (isMoving()) ensureFrameListener();
  // The lift is reported before settled() sends its own Ended, the one that marks the motion as
  // over.
  notify(e.phase, e, limit);
  updateScrollBars();
  if (!isMoving()) settled();
  return true;
}

void ScrollView::frame(Ms now) {
  if (isRemoved() || !content_) {
    dropFrameListener();
    return;
  }
  const Ms dt = std::max<Ms>(0, now - lastFrame_);
  lastFrame_ = now;
  // Taken before the step, because settled() is due here only if the motion ends in this frame. An
  // end already reported by onTouch() or by the scroll's end callback leaves it false, so there is
  // no second report.
  const bool wasMoving = !dragging_ && isMoving();
  if (scroll_ && scroll_->started && !scroll_->done) {
    auto& s = *scroll_;
    double t = double(std::clamp<Ms>(now - s.startAt, 0, s.endAt - s.startAt));
    double d = double(std::max<Ms>(1, s.endAt - s.startAt));
    moveContentTo(s.moveX ? s.easing(t, d, s.from.x, s.to.x - s.from.x) : content_->x,
                  s.moveY ? s.easing(t, d, s.from.y, s.to.y - s.from.y) : content_->y);
  } else if (returning_) {
    double t = double(std::min<Ms>(now - returnStart_, kReturnTime));
    moveContentTo(easing::outQuad(t, kReturnTime, returnFrom_.x, returnTo_.x - returnFrom_.x),
                  easing::outQuad(t, kReturnTime, returnFrom_.y, returnTo_.y - returnFrom_.y));
    if (now - returnStart_ >= kReturnTime) returning_ = false;
  } else if ((vx_ != 0 || vy_ != 0) && !dragging_) {
    const bool canX = !opts_.horizontalScrollDisabled, canY = !opts_.verticalScrollDisabled;
    const Bounds lim = limits();
    auto clampX = [&](double x) { return canX ? std::clamp(x, lim.xMin, lim.xMax) : x; };
    auto clampY = [&](double y) { return canY ? std::clamp(y, lim.yMin, lim.yMax) : y; };
    moveContentTo(content_->x + vx_ * double(dt), content_->y + vy_ * double(dt));
    // friction is the share of speed kept per 1/60 s, which makes the decay follow time and not
    // the number of frames: 0.9 over two such steps keeps 0.81.
    const double keep = std::pow(opts_.friction, double(dt) / (1000.0 / 60.0));
    vx_ *= keep;
    vy_ *= keep;
    const bool past = (canX && (content_->x > lim.xMax || content_->x < lim.xMin)) ||
                      (canY && (content_->y > lim.yMax || content_->y < lim.yMin));
    if (past && !opts_.isBounceEnabled) {
      moveContentTo(clampX(content_->x), clampY(content_->y));
      vx_ = vy_ = 0;
    } else if (past) {
      // Past a limit the content slows hard, then comes back.
      vx_ *= 0.5;
      vy_ *= 0.5;
    }
    if (std::abs(vx_) < kMinSpeed && std::abs(vy_) < kMinSpeed) {
      vx_ = vy_ = 0;
      if (past && opts_.isBounceEnabled) {
        returning_ = true;
        returnStart_ = now;
        returnFrom_ = getContentPosition();
        returnTo_ = {clampX(content_->x), clampY(content_->y)};
      }
    }
  }
  updateScrollBars();
  if (auto* rt = Runtime::currentOrNull()) rt->markBusy();
  // settled() runs the listener's code, which may start a new motion, so it goes last.
  if (!isMoving()) {
    dropFrameListener();
    if (wasMoving) settled();
  }
}

// Bars show only in motion and where there is more than half a unit to scroll. For a view of 400
// with a range of 600 the length is 400 * 400 / 1000 = 160; halfway, at pos 300, the bar's centre
// is 0.5 * 240 + 80 = 200.
void ScrollView::updateScrollBars() {
  if (!barX_ || !content_) return;
  const bool moving = isMoving();
  const Bounds lim = limits();
  const double w = width(), h = height();
  auto place = [&](const Ref<Shape>& bar, bool enabled, double view, double range, double pos, bool horizontal) {
    double total = view + range;
    bar->isVisible = moving && enabled && range > 0.5;
    if (!bar->isVisible) return;
    double len = std::max(20.0, view * view / total);
    double frac = range > 0 ? std::clamp(pos / range, 0.0, 1.0) : 0;
    double at = frac * (view - len) + len / 2;
    if (horizontal) {
      bar->setWidth(len);
      bar->x = at;
    } else {
      bar->setHeight(len);
      bar->y = at;
    }
  };
  place(barX_, !opts_.horizontalScrollDisabled, w, lim.xMax - lim.xMin, lim.xMax - content_->x, true);
  place(barY_, !opts_.verticalScrollDisabled, h, lim.yMax - lim.yMin, lim.yMax - content_->y, false);
}

namespace display {
// A width or height of 0 or less takes the stage's content size; without a runtime it stays as
// given.
void detail::sizeToContentArea(ScrollViewOptions& o) {
  if (auto* rt = Runtime::currentOrNull()) {
    if (o.width <= 0) o.width = rt->stage().content().width;
    if (o.height <= 0) o.height = rt->stage().content().height;
  }
}

Ref<ScrollView> newScrollView(const Ref<Group>& parent, const ScrollViewOptions& options) {
  return detail::newScrolling<ScrollView>(parent, options);
}
}  // namespace display

}  // namespace platform
