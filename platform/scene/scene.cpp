/*
 * Switches between named scenes, shows one overlay above them and animates their views. go creates
 * the target on first use, makes it current, announces the will phases and schedules finishChange,
 * which announces the did phases. Overlays run through a similar pair for showing and another for
 * hiding, but are created anew each time and destroyed once hidden. update only moves views
 * between those two ends; the scheduled item closes a transition. Scene callbacks may call back
 * into the manager, so state is cleared or checked again around many of them.
 */
#include "platform/scene/scene.hpp"

#include <algorithm>

#include "platform/core/console.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

namespace platform {

namespace {
// Read in both directions, by nameOf and sceneEffectNamed, so a new effect needs one row here to
// be known to both.
constexpr std::pair<SceneEffect, const char*> kEffectNames[] = {
    {SceneEffect::None, "none"},           {SceneEffect::Fade, "fade"},
    {SceneEffect::CrossFade, "crossFade"}, {SceneEffect::SlideLeft, "slideLeft"},
    {SceneEffect::SlideRight, "slideRight"}, {SceneEffect::SlideUp, "slideUp"},
    {SceneEffect::SlideDown, "slideDown"}, {SceneEffect::FromBottom, "fromBottom"},
    {SceneEffect::FromTop, "fromTop"},     {SceneEffect::FromLeft, "fromLeft"},
    {SceneEffect::FromRight, "fromRight"}, {SceneEffect::ZoomIn, "zoomIn"},
    {SceneEffect::ZoomOut, "zoomOut"},
};
}  // namespace

const char* nameOf(SceneEffect effect) {
  for (auto& [e, n] : kEffectNames)
    if (e == effect) return n;
  return "none";
}

std::optional<SceneEffect> sceneEffectNamed(std::string_view name) {
  // The match is exact, including case. An unknown name yields no value, which callers can tell
  // from \"none\".
  for (auto& [e, n] : kEffectNames)
    if (name == n) return e;
  return std::nullopt;
}

TimerHandle Scene::after(Ms delay, std::function<void()> fn, int iterations) {
  return Runtime::current().after(*this, delay, std::move(fn), iterations);
}

EventBus::ListenerId Scene::listen(const std::string& name, EventBus::Listener fn) {
  return Runtime::current().listen(*this, name, std::move(fn));
}

EventBus::ListenerId Scene::onEnterFrame(std::function<void(const Json&)> fn) {
  return Runtime::current().onEnterFrame(*this, std::move(fn));
}

Scene::HideHandler Scene::hideHandler() const {
  // A handler set on the scene replaces its hide method entirely. The fallback captures a bare
  // pointer, so it must not outlive the scene.
  if (hideHandler_) return hideHandler_;
  Scene* self = const_cast<Scene*>(this);
  return [self](ScenePhase p) { self->hide(p); };
}

SceneManager::SceneManager(Runtime& rt) : rt_(rt) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

std::string SceneManager::currentSceneName() const { return current_ ? current_->name_ : ""; }
std::string SceneManager::overlayName() const { return overlay_ ? overlay_->name_ : ""; }

Scene* SceneManager::getScene(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

void SceneManager::callHide(Scene* s, ScenePhase p) {
  // Works on a copy, so a handler that replaces the scene's hideHandler_ does not destroy the
  // function being run.
  auto h = s->hideHandler();
  guarded("scene hide", [&] { h(p); });
}

Scene* SceneManager::ensureCreated(const std::string& name, const Json& params, bool& created) {
  created = false;
  // An existing scene is returned as it is: create does not run again and params go unused here.
  if (auto* s = getScene(name)) return s;
  std::unique_ptr<Scene> s;
  guarded("scene factory", [&] { s = factories_[name](); });
  if (!s) {
    console::print("scenes: \"" + name + "\" could not be made");
    return nullptr;
  }
  s->name_ = name;
  s->view_ = display::newGroup(rt_.stage().sceneLayer());
  s->view_->name = name;
  // Stays hidden until go shows it.
  s->view_->isVisible = false;
  Scene* raw = s.get();
  // Entered in the map before create runs, so getScene already finds the scene from inside it.
  scenes_[name] = std::move(s);
  created = true;
  guarded("scene create", [&] { raw->create(params); });
  return raw;
}

namespace {
bool hasEffect(SceneEffect e) { return e != SceneEffect::None; }
// For these effects the old scene stays put while the new one arrives over it. Fades, slides and
// ZoomOut move both.
bool movesNewOnly(SceneEffect e) {
  return e == SceneEffect::FromBottom || e == SceneEffect::FromTop || e == SceneEffect::FromLeft ||
         e == SceneEffect::FromRight || e == SceneEffect::ZoomIn;
}
}  // namespace

bool SceneManager::go(const std::string& name, SceneOptions o) {
  if (!isRegistered(name)) {
    console::print("scenes: no scene named \"" + name + "\"");
    return false;
  }
  if (change_.active) finishChange();  // a change still running ends at once
  if (overlay_) hideOverlayNow();
  // Going to the scene already current closes the overlay above it and sends the scene no
  // callbacks.
  if (current_ && current_->name_ == name) return true;

  bool created = false;
  Scene* to = ensureCreated(name, o.params, created);
  // current_ is still unchanged here, so a failed creation leaves the old scene in place.
  if (!to) return false;
  Scene* from = current_;
  current_ = to;
  // The incoming view goes on top of the other scenes (under any overlay).
  auto& layer = rt_.stage().sceneLayer();
  int pos = overlayRoot_ ? layer->indexOf(overlayRoot_.get()) : layer->numChildren() + 1;
  layer->insert(pos, to->view_);
  to->view_->isVisible = true;

  // A negative time asks for the default of 500. Without an effect the time is 0, whatever was
  // passed.
  Ms time = hasEffect(o.effect) ? (o.time < 0 ? 500 : o.time) : 0;
  change_ = Change{};
  change_.active = true;
  change_.from = from;
  change_.to = to;
  change_.params = o.params;
  change_.start = rt_.now();
  change_.time = time;
  if (time > 0) {
    change_.motions.push_back({to->view_, o.effect, true});
    if (from && !movesNewOnly(o.effect)) change_.motions.push_back({from->view_, o.effect, false});
    // Puts the views at their starting places now, so the new one is not drawn at its final place
    // before the first update.
    for (auto& m : change_.motions) applyMotion(m, 0);
  }

  if (from) callHide(from, ScenePhase::Will);
  Json params = o.params;
  guarded("scene show", [&] { to->show(ScenePhase::Will, params); });
  // Scheduled even for a time of 0, so the did phases go through finishChange in either case. The
  // item zeroes its own handle first, so finishChange does not cancel the item that is running.
  change_.endItem = rt_.scheduler().at(rt_.now() + time, [this] {
    change_.endItem = 0;
    finishChange();
  });
  return true;
}

void SceneManager::finishChange() {
  if (!change_.active) return;
  if (change_.endItem) rt_.scheduler().cancel(change_.endItem);
  for (auto& m : change_.motions) resetMotion(m);
  // The change is moved out and change_ reset before callbacks run, so a go called from one of
  // them starts a new change and does not finish this one twice.
  Change c = std::move(change_);
  change_ = Change{};
  // The old scene may have become current again in the meantime, and then it must stay visible.
  if (c.from && c.from != current_) c.from->view_->isVisible = false;
  if (c.from) callHide(c.from, ScenePhase::Did);
  // The hide handler just run may have removed the target, so it is told did only if it is still
  // the scene registered under its name.
  if (c.to && getScene(c.to->name_) == c.to) {
    Json params = c.params;
    guarded("scene show", [&] { c.to->show(ScenePhase::Did, params); });
  }
}

void SceneManager::destroyScene(std::unique_ptr<Scene> s) {
  if (!s) return;
  Scene* raw = s.get();
  // destroy runs first, while the scene still has its view and its lifetime.
  guarded("scene destroy", [&] { raw->destroy(); });
  raw->lifetime_.end();
  if (raw->view_) raw->view_->removeSelf();
  // Kept, not freed here, because the code now running may belong to this very scene.
  doomed_.push_back(std::move(s));
}

void SceneManager::removeHidden() {
  // Names are gathered first, as erasing inside this loop would invalidate its iterator. The scene
  // on its way out in a running change is spared, since finishChange still uses it.
  std::vector<std::string> names;
  for (auto& [n, s] : scenes_)
    if (s.get() != current_ && !(change_.active && change_.from == s.get())) names.push_back(n);
  for (auto& n : names) {
    auto it = scenes_.find(n);
    auto s = std::move(it->second);
    // Out of the map before destroy runs, so getScene no longer returns a scene being taken down.
    scenes_.erase(it);
    destroyScene(std::move(s));
  }
}

// --- Overlays ----------------------------------------------------------------------------

bool SceneManager::showOverlay(const std::string& name, SceneOptions o) {
  if (!isRegistered(name)) {
    console::print("scenes: no overlay named \"" + name + "\"");
    return false;
  }
  if (overlay_) hideOverlayNow();
  std::unique_ptr<Scene> s;
  guarded("scene factory", [&] { s = factories_[name](); });
  if (!s) {
    console::print("scenes: \"" + name + "\" could not be made");
    return false;
  }
  auto& stage = rt_.stage();
  overlayRoot_ = display::newGroup(stage.sceneLayer());
  overlayRoot_->name = "overlay:" + name;
  if (o.isModal) {
    // A hit-testable invisible sheet under the overlay takes every touch and tap.
    const auto& ca = stage.content();
    // Three times the content size around its centre: for 320 by 480 it is 960 by 1440, reaching
    // one content width or height past each edge. Made before the overlay's view, it lies beneath
    // it.
    auto blocker = display::newRect(overlayRoot_, ca.centerX(), ca.centerY(), ca.width * 3, ca.height * 3);
    blocker->isVisible = false;
    blocker->isHitTestable = true;
    blocker->name = "modal-blocker";
    blocker->addTouchListener([](const TouchEvent&) { return true; });
    blocker->addTapListener([](const TapEvent&) { return true; });
  }
  s->name_ = name;
  s->parent_ = current_;
  s->view_ = display::newGroup(overlayRoot_);
  s->view_->name = name;
  Scene* raw = s.get();
  // Set before create, so the overlay can already be named, hidden or replaced from there.
  overlay_ = std::move(s);
  guarded("scene create", [&] { raw->create(o.params); });
  if (overlay_.get() != raw) return true;  // replaced from its own create

  Ms time = hasEffect(o.effect) ? (o.time < 0 ? 500 : o.time) : 0;
  overlayShow_.active = true;
  overlayShow_.start = rt_.now();
  overlayShow_.time = time;
  overlayShow_.params = o.params;
  overlayShow_.motions.clear();
  // Without an effect there is no motion, and the view stands at its place from the start.
  if (time > 0) {
    overlayShow_.motions.push_back({raw->view_, o.effect, true});
    applyMotion(overlayShow_.motions.back(), 0);
  }
  Json params = o.params;
  guarded("scene show", [&] { raw->show(ScenePhase::Will, params); });
  // The will callback may have closed or replaced the overlay; scheduling the end now would then
  // act on another one.
  if (overlay_.get() != raw) return true;
  overlayShow_.endItem = rt_.scheduler().at(rt_.now() + time, [this] {
    overlayShow_.endItem = 0;
    finishOverlayShow();
  });
  return true;
}

void SceneManager::finishOverlayShow() {
  if (!overlayShow_.active) return;
  if (overlayShow_.endItem) rt_.scheduler().cancel(overlayShow_.endItem);
  overlayShow_.endItem = 0;
  for (auto& m : overlayShow_.motions) resetMotion(m);
  overlayShow_.motions.clear();
  // Cleared before the did callback, so a hideOverlay called from it does not come back here.
  overlayShow_.active = false;
  if (!overlay_) return;
  Scene* raw = overlay_.get();
  // Copied, since the callback may open another overlay and overwrite the stored params.
  Json params = overlayShow_.params;
  guarded("scene show", [&] { raw->show(ScenePhase::Did, params); });
}

void SceneManager::hideOverlay(SceneEffect effect, Ms time) {
  if (!overlay_ || overlayHide_.active) return;
  // Ends a running show first, so the overlay hears its show did before its hide will. That
  // callback can close the overlay, hence the second check.
  if (overlayShow_.active) finishOverlayShow();
  if (!overlay_) return;
  Scene* raw = overlay_.get();
  callHide(raw, ScenePhase::Will);
  if (overlay_.get() != raw) return;
  // A time of 0 hides at once, while a negative one takes the default of 500 below.
  if (!hasEffect(effect) || time == 0) {
    finishOverlayHide();
    return;
  }
  if (time < 0) time = 500;
  overlayHide_.active = true;
  overlayHide_.start = rt_.now();
  overlayHide_.time = time;
  overlayHide_.motions = {{raw->view_, effect, false}};
  overlayHide_.endItem = rt_.scheduler().at(rt_.now() + time, [this] {
    overlayHide_.endItem = 0;
    finishOverlayHide();
  });
}

void SceneManager::hideOverlayNow() {
  if (!overlay_) return;
  // A hide under way has already sent will, so only its ending is left to do.
  if (overlayHide_.active) {
    finishOverlayHide();
    return;
  }
  if (overlayShow_.active) {
    // Its show "did" never comes.
    if (overlayShow_.endItem) rt_.scheduler().cancel(overlayShow_.endItem);
    overlayShow_.endItem = 0;
    overlayShow_.active = false;
    // The motions are dropped without resetting the view, which is about to be removed.
    overlayShow_.motions.clear();
  }
  Scene* raw = overlay_.get();
  callHide(raw, ScenePhase::Will);
  if (overlay_.get() == raw) finishOverlayHide();
}

void SceneManager::finishOverlayHide() {
  if (overlayHide_.endItem) rt_.scheduler().cancel(overlayHide_.endItem);
  // Reset before the callback, so no hide counts as active while it runs.
  overlayHide_ = OverlayHide{};
  if (!overlay_) return;
  Scene* raw = overlay_.get();
  callHide(raw, ScenePhase::Did);
  if (overlay_.get() != raw) return;
  // Both members are emptied before destroy runs, so an overlay opened from it gets a root of its
  // own and is not removed with this one.
  auto s = std::move(overlay_);
  auto root = std::move(overlayRoot_);
  overlay_.reset();
  overlayRoot_.reset();
  guarded("scene destroy", [&] { s->destroy(); });
  s->lifetime_.end();
  if (root) root->removeSelf();
  doomed_.push_back(std::move(s));
}

// --- Effects -----------------------------------------------------------------------------

void SceneManager::applyMotion(const Motion& m, double t) {
  auto& o = m.obj;
  if (!o || o->isRemoved()) return;
  const auto& ca = rt_.stage().content();
  const double W = ca.width, H = ca.height;
  // An update can come later than the planned end, which would carry the view past its place.
  t = std::clamp(t, 0.0, 1.0);
  // Runs from 0 to 1, quick at first: t 0.5 gives 0.75. The fades use t itself and so change
  // evenly.
  const double e = easing::outQuad(t, 1, 0, 1);
  switch (m.effect) {
    case SceneEffect::None: break;
    case SceneEffect::Fade:
      // The old scene fades out in the first half, the new one in during the second.
      if (m.entering) o->alpha = t < 0.5 ? 0 : (t - 0.5) * 2;
      else o->alpha = t < 0.5 ? 1 - t * 2 : 0;
      break;
    case SceneEffect::CrossFade: o->alpha = m.entering ? t : 1 - t; break;
    // Both views shift by the same distance and stay edge to edge: with W 400 and e 0.75 the new
    // one stands at 100 and the old at -300.
    case SceneEffect::SlideLeft: o->x = m.entering ? W * (1 - e) : -W * e; break;
    case SceneEffect::SlideRight: o->x = m.entering ? -W * (1 - e) : W * e; break;
    case SceneEffect::SlideUp: o->y = m.entering ? H * (1 - e) : -H * e; break;
    case SceneEffect::SlideDown: o->y = m.entering ? -H * (1 - e) : H * e; break;
    case SceneEffect::FromBottom: o->y = m.entering ? H * (1 - e) : H * e; break;
    case SceneEffect::FromTop: o->y = m.entering ? -H * (1 - e) : -H * e; break;
    case SceneEffect::FromLeft: o->x = m.entering ? -W * (1 - e) : -W * e; break;
    case SceneEffect::FromRight: o->x = m.entering ? W * (1 - e) : W * e; break;
    case SceneEffect::ZoomIn:
    case SceneEffect::ZoomOut: {
      double s = m.entering ? e : 1 - e;
      // The floor keeps the scale from reaching zero. The offsets hold the centre still: with
      // centre 200 and s 0.5, x is 100, and the view's point 200 lands on 100 + 100.
      o->xScale = o->yScale = std::max(0.001, s);
      o->x = ca.centerX() * (1 - s);
      o->y = ca.centerY() * (1 - s);
      break;
    }
  }
}

void SceneManager::resetMotion(const Motion& m) {
  auto& o = m.obj;
  if (!o || o->isRemoved()) return;
  // Rest means the origin, full scale and full opacity, so values a scene gave its own view are
  // overwritten when a motion ends. The outgoing view is reset too, ready to be shown again.
  o->x = o->y = 0;
  o->xScale = o->yScale = 1;
  o->alpha = 1;
}

void SceneManager::update(Ms now) {
  auto run = [&](std::vector<Motion>& ms, Ms start, Ms time) {
    // Changes without an effect have a time of 0, which must not become a divisor.
    if (time <= 0) return;
    // Progress comes from the clock, not from counting frames: start 1000, time 500 and now 1250
    // give 0.5, however many updates came before.
    double t = double(now - start) / double(time);
    for (auto& m : ms) applyMotion(m, t);
  };
  if (change_.active) run(change_.motions, change_.start, change_.time);
  if (overlayShow_.active) run(overlayShow_.motions, overlayShow_.start, overlayShow_.time);
  if (overlayHide_.active) run(overlayHide_.motions, overlayHide_.start, overlayHide_.time);
}

}  // namespace platform
