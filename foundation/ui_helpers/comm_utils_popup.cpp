#include "foundation/ui_helpers/comm_utils_popup.hpp"

#include <algorithm>
#include <utility>

#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"

namespace comm::utils {

using platform::Ms;
using platform::Ref;
using platform::TweenParams;

namespace {

platform::Runtime& runtime() { return platform::Runtime::current(); }

// The back handler a popup pushes. It is recognised on the stack by its type and popup, so
// each popup takes off its own handler; one left behind by a popup that is gone does nothing
// and lets the key go on down the chain.
struct PopupBackHandler {
  std::weak_ptr<Popup> popup;
  bool operator()() const {
    auto p = popup.lock();
    if (!p || p->isRemoved() || p->closing || p->isFinished()) return false;
    if (p->content() && p->content()->closeable) p->close();
    return true;
  }
};

bool isHandlerOf(const std::function<bool()>& fn, const Popup* popup) {
  auto* h = fn.target<PopupBackHandler>();
  return h && h->popup.lock().get() == popup;
}

}  // namespace

// Wraps an overlay scene's hide handler while a popup sits in the overlay's view: when the
// overlay starts to hide, the open popup moves into the current scene first.
struct OverlayHideHook {
  std::weak_ptr<Popup> popup;
  platform::Scene::HideHandler replaced;
  void operator()(platform::ScenePhase phase) const {
    if (phase == platform::ScenePhase::Will)
      if (auto p = popup.lock()) p->leaveOverlay();
    if (replaced) replaced(phase);
  }
};

Ref<Popup> Popup::self() { return std::static_pointer_cast<Popup>(shared_from_this()); }

void Popup::leaveOverlay() {
  auto* scene = hookScene_.get();
  hookScene_ = {};  // the overlay goes away: nothing to put back later
  if (!scene || closing || finished_ || isRemoved() || !scene->view() || parent() != scene->view().get()) return;
  auto* current = runtime().scenes().currentScene();
  if (current && current->view())
    current->view()->insert(self());
  else
    platform::display::place(self(), nullptr);
}

void Popup::restoreOverlayHideHandler() {
  auto* scene = hookScene_.get();
  hookScene_ = {};
  // Only a scene that is still the showing overlay is touched.
  if (!scene || runtime().scenes().overlay() != scene) return;
  auto current = scene->hideHandler();
  auto* hook = current.target<OverlayHideHook>();
  // When another popup wrapped the handler after this one, this hook stays in the chain and
  // just passes the phases on (this popup is closing, so it does not move any more).
  if (hook && hook->popup.lock().get() == this) scene->setHideHandler(replacedHide_);
}

bool Popup::close(std::function<void()> beforeDestroy) {
  if (beforeClose && !beforeClose()) return false;
  if (closing) return true;
  restoreOverlayHideHandler();
  closing = true;
  beforeDestroy_ = std::move(beforeDestroy);

  auto& stack = runtime().scenes().popupBack;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (isHandlerOf(*it, this)) {
      stack.erase(std::next(it).base());
      break;
    }
  }

  auto& tw = runtime().tweens();
  // The fade is the popup's own overlay's: it never ends after the popup was removed.
  auto finishIt = [this] { finish(); };
  platform::TweenHandle fade;
  if (overlay) {
    TweenParams p;
    p.set(platform::prop::alpha, 0);
    p.delay = overlayHideDelay_;
    p.time = overlayhideTime_;
    p.onComplete = finishIt;
    // A screen that cancels every tween as it hides must not strand a closing popup.
    p.onCancel = finishIt;
    fade = tw.to(overlay, std::move(p));
  }

  if (contentGroup) {
    if (hideAnim_ == popupAnim::simplePopup) {
      addDismissTransition(contentGroup);
    } else {
      TweenParams first;
      first.set(platform::prop::xScale, 0.055).set(platform::prop::yScale, -0.055).set(platform::prop::y, 16);
      first.delta = true;
      first.time = 200;
      first.transition = platform::easing::inOutQuad;
      tw.to(contentGroup, std::move(first));
      double m = std::max(runtime().stage().content().height / 2, height() / 2);
      TweenParams second;
      second.set(platform::prop::xScale, 0.9).set(platform::prop::yScale, 1.1).set(platform::prop::y, -m);
      second.delay = 200;
      second.time = 270;
      second.transition = platform::easing::inOutQuad;
      tw.to(contentGroup, std::move(second));
    }
  }

  if (onClosed) onClosed();
  // No fade could start (the popup's group is already gone): finish now rather than never.
  if (!fade) finish();
  return true;
}

void Popup::finish() {
  if (finished_) return;
  finished_ = true;
  auto keep = self();
  if (overlay) overlay->removeSelf();
  if (auto cb = std::move(beforeDestroy_)) cb();
  if (content_) {
    content_->destroy();
    content_->popup_.reset();
  }
  removeSelf();
  if (auto cb = onTotallyClosed) cb();
}

Ref<Popup> showPopup(const Ref<PopupContent>& content, ShowPopupOptions options) {
  if (!content) {
    platform::console::print("comm.utils: showPopup without content");
    return nullptr;
  }
  auto& rt = runtime();
  auto& scenes = rt.scenes();
  const auto& area = rt.stage().content();

  auto popup = std::make_shared<Popup>();
  popup->name = "popup";
  popup->onTotallyClosed = std::move(options.onTotallyClosed);
  popup->onClosed = std::move(options.onClosed);
  popup->beforeClose = std::move(options.beforeClose);
  popup->content_ = content;
  popup->hideAnim_ = options.hideAnim;
  popup->overlayHideDelay_ = options.overlayHideDelay;
  popup->overlayhideTime_ = options.overlayhideTime;

  // Placement.
  auto* overlayScene = scenes.overlay();
  if (overlayScene && !options.ignoreOverlay && overlayScene->view()) {
    overlayScene->view()->insert(popup);
    popup->hookScene_ = overlayScene;
    popup->replacedHide_ = overlayScene->hideHandler();
    overlayScene->setHideHandler(OverlayHideHook{popup, popup->replacedHide_});
  } else if (auto* current = scenes.currentScene(); current && current->view()) {
    current->view()->insert(popup);
  } else {
    platform::display::place(popup, nullptr);
  }

  popup->attachContent();

  popup->overlay = createBgOverlay(popup, 0.6, 0, options.overlayShowTime);

  popup->contentGroup = platform::display::newGroup(popup);
  popup->contentGroup->insert(content);
  popup->contentGroup->x = area.centerX();
  popup->contentGroup->y = options.y ? *options.y : area.centerY();

  auto& group = popup->contentGroup;
  if (options.showAnim == popupAnim::simplePopup) {
    addShowupTransition(group);
  } else {
    double y0 = group->y;
    group->xScale = 0.02;
    group->yScale = 0.0001;
    group->y = y0 - 37;
    auto& tw = rt.tweens();
    auto step = [&](Ms delay, Ms time, double sx, double sy, platform::Easing scaleEase, double y) {
      TweenParams s;
      s.set(platform::prop::xScale, sx).set(platform::prop::yScale, sy);
      s.delay = delay;
      s.time = time;
      s.transition = std::move(scaleEase);
      tw.to(group, std::move(s));
      TweenParams m;
      m.set(platform::prop::y, y);
      m.delay = delay;
      m.time = time;
      m.transition = platform::easing::inOutQuad;
      tw.to(group, std::move(m));
    };
    step(0, 200, 0.5, 0.65, platform::easing::linear, y0 - 134);
    step(200, 200, 1.12, 0.97, platform::easing::outSine, y0 + 19);
    step(401, 70, 1, 1, platform::easing::outSine, y0);
  }

  if (!options.noSound && !options.openSound.empty()) Sounds::play(options.openSound);

  scenes.popupBack.push_back(PopupBackHandler{popup});
  return popup;
}

Ref<platform::Shape> createBgOverlay(const Ref<platform::Group>& parent, double opacity, Ms delay, Ms fadeInTime,
                                     std::function<void(const platform::TapEvent&)> onTap) {
  auto& rt = runtime();
  const auto& area = rt.stage().content();
  auto rect = platform::display::newRect(parent, area.centerX(), area.centerY(), area.width, area.height);
  rect->name = "bgOverlay";
  rect->setFillColor(0, 0, 0, 1);
  rect->alpha = opacity;
  rect->addTouchListener([](const platform::TouchEvent&) { return true; });
  rect->addTapListener([onTap = std::move(onTap)](const platform::TapEvent& e) {
    if (onTap) onTap(e);
    return true;
  });
  TweenParams p;
  p.set(platform::prop::alpha, 0);
  p.delay = delay;
  p.time = fadeInTime;
  rt.tweens().from(rect, std::move(p));
  return rect;
}

void dismissPopup(platform::SceneManager& scenes, const Ref<platform::Group>& group) {
  if (!group) return;
  auto hide = [&scenes, scene = platform::SceneRef<>(scenes.overlay())] {
    // Only the overlay that was showing at the call is hidden.
    if (!scene || scenes.overlay() != scene.get()) return;
    scenes.hideOverlay(platform::SceneEffect::Fade, 200);
  };
  TweenParams p;
  p.set(platform::prop::rotation, 20).set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2).set(platform::prop::alpha, 0.05);
  p.time = 250;
  p.transition = platform::easing::inBack;
  p.onComplete = hide;
  p.onCancel = hide;
  runtime().tweens().to(group, std::move(p));
}

}  // namespace comm::utils
