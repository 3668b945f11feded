#include "platform/display/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"

namespace platform {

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

ScrollView::~ScrollView() { dropFrameListener(); }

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


Bounds ScrollView::limits() const {
  Bounds b = content_ ? content_->localBounds() : Bounds{};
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
  content_->x = px;
  content_->y = py;
  if (auto* rt = Runtime::currentOrNull()) rt->markBusy();
}

void ScrollView::stopMotion() {
  vx_ = vy_ = 0;
  returning_ = false;
  if (scroll_) ScrollHandle(scroll_).cancel();
  scroll_.reset();
  updateScrollBars();
}

bool ScrollView::isMoving() const { return dragging_ || returning_ || vx_ != 0 || vy_ != 0 || scroll_ != nullptr; }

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
  st->endId = rt->scheduler().at(st->endAt, [ws] {
    auto s = ws.lock();
    if (!s || s->done) return;
    s->done = true;
    auto v = std::static_pointer_cast<ScrollView>(s->view.lock());
    if (!v || v->isRemoved()) return;
    if (s->moveX) v->content_->x = s->to.x;
    if (s->moveY) v->content_->y = s->to.y;
    if (v->scroll_ == s) v->scroll_.reset();
    v->updateScrollBars();
    if (auto* r = Runtime::currentOrNull()) r->markBusy();
    if (s->onComplete) guarded("scroll onComplete", s->onComplete);
  });
  return ScrollHandle(st);
}

void ScrollView::ensureFrameListener() {
  if (frameListener_) return;
  auto* rt = Runtime::currentOrNull();
  if (!rt) return;
  lastFrame_ = rt->now();
  frameListener_ = rt->onEnterFrame(*this, [this](const Json& e) { frame(e.value("time", Ms(0))); });
}

void ScrollView::dropFrameListener() {
  if (!frameListener_) return;
  if (auto* rt = Runtime::currentOrNull()) rt->bus().removeListener(frameListener_);
  frameListener_ = 0;
}

void ScrollView::notify(TouchPhase phase, const TouchEvent& e, bool limit) {
  if (!opts_.listener) return;
  ScrollEvent ev{phase, e.x, e.y, touchStartX_, touchStartY_, limit, weak_from_this()};
  auto fn = opts_.listener;
  guardedBool("scroll listener", [&] { return fn(ev); });
}

bool ScrollView::onTouch(const TouchEvent& e) {
  auto* rt = Runtime::currentOrNull();
  if (!rt || isRemoved()) return false;
  const bool canX = !opts_.horizontalScrollDisabled, canY = !opts_.verticalScrollDisabled;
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
  auto follow = [&](double start, double delta, double lo, double hi) {
    double p = start + delta;
    if (p > hi || p < lo) {
      limit = true;
      double edge = p > hi ? hi : lo;
      p = opts_.isBounceEnabled ? edge + (p - edge) * 0.5 : edge;
    }
    return p;
  };
  if (canX) content_->x = follow(startPosX_, e.x - touchStartX_, lim.xMin, lim.xMax);
  if (canY) content_->y = follow(startPosY_, e.y - touchStartY_, lim.yMin, lim.yMax);
  samples_.push_back({e.time, e.x, e.y});
  std::erase_if(samples_, [&](const Sample& s) { return s.t < e.time - kVelocityWindow; });
  rt->markBusy();
  if (e.phase == TouchPhase::Moved) {
    updateScrollBars();
    notify(TouchPhase::Moved, e, limit);
    return true;
  }
  // ended or cancelled: the flick speed over the last moments, then momentum or a return.
  dragging_ = false;
  rt->input().setFocus(nullptr, e.id);
  vx_ = vy_ = 0;
  if (samples_.size() >= 2) {
    const Sample& a = samples_.front();
    const Sample& b = samples_.back();
    if (b.t > a.t) {
      if (canX) vx_ = (b.x - a.x) / double(b.t - a.t);
      if (canY) vy_ = (b.y - a.y) / double(b.t - a.t);
    }
  }
  if (std::abs(vx_) < kMinSpeed) vx_ = 0;
  if (std::abs(vy_) < kMinSpeed) vy_ = 0;
  const bool past = content_->x > lim.xMax || content_->x < lim.xMin || content_->y > lim.yMax ||
                    content_->y < lim.yMin;
  if (past) {
    vx_ = vy_ = 0;
    returning_ = true;
    returnStart_ = rt->now();
    returnFrom_ = getContentPosition();
    returnTo_ = {std::clamp(content_->x, lim.xMin, lim.xMax), std::clamp(content_->y, lim.yMin, lim.yMax)};
  }
  if (isMoving()) ensureFrameListener();
  notify(TouchPhase::Ended, e, limit);
  updateScrollBars();
  return true;
}

void ScrollView::frame(Ms now) {
  if (isRemoved() || !content_) {
    dropFrameListener();
    return;
  }
  const Ms dt = std::max<Ms>(0, now - lastFrame_);
  lastFrame_ = now;
  if (scroll_ && scroll_->started && !scroll_->done) {
    auto& s = *scroll_;
    double t = double(std::clamp<Ms>(now - s.startAt, 0, s.endAt - s.startAt));
    double d = double(std::max<Ms>(1, s.endAt - s.startAt));
    if (s.moveX) content_->x = s.easing(t, d, s.from.x, s.to.x - s.from.x);
    if (s.moveY) content_->y = s.easing(t, d, s.from.y, s.to.y - s.from.y);
  } else if (returning_) {
    double t = double(std::min<Ms>(now - returnStart_, kReturnTime));
    content_->x = easing::outQuad(t, kReturnTime, returnFrom_.x, returnTo_.x - returnFrom_.x);
    content_->y = easing::outQuad(t, kReturnTime, returnFrom_.y, returnTo_.y - returnFrom_.y);
    if (now - returnStart_ >= kReturnTime) returning_ = false;
  } else if ((vx_ != 0 || vy_ != 0) && !dragging_) {
    const Bounds lim = limits();
    content_->x += vx_ * double(dt);
    content_->y += vy_ * double(dt);
    const double keep = std::pow(opts_.friction, double(dt) / (1000.0 / 60.0));
    vx_ *= keep;
    vy_ *= keep;
    const bool past = content_->x > lim.xMax || content_->x < lim.xMin || content_->y > lim.yMax ||
                      content_->y < lim.yMin;
    if (past && !opts_.isBounceEnabled) {
      content_->x = std::clamp(content_->x, lim.xMin, lim.xMax);
      content_->y = std::clamp(content_->y, lim.yMin, lim.yMax);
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
        returnTo_ = {std::clamp(content_->x, lim.xMin, lim.xMax), std::clamp(content_->y, lim.yMin, lim.yMax)};
      }
    }
  }
  updateScrollBars();
  if (auto* rt = Runtime::currentOrNull()) rt->markBusy();
  if (!isMoving()) dropFrameListener();
}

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
Ref<ScrollView> newScrollView(const Ref<Group>& parent, const ScrollViewOptions& options) {
  ScrollViewOptions o = options;
  if (auto* rt = Runtime::currentOrNull()) {
    if (o.width <= 0) o.width = rt->stage().content().width;
    if (o.height <= 0) o.height = rt->stage().content().height;
  }
  auto v = std::make_shared<ScrollView>(o);
  place(v, parent);
  v->wire();
  return v;
}
}  // namespace display

}  // namespace platform
