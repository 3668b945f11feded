#include "ui/dialogs/popup_scene.hpp"

#include <map>
#include <memory>
#include <utility>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

namespace {

constexpr double kMeasureWidth = 500;  // the body text is measured at this width
constexpr double kTextPadding = 95;
constexpr double kButtonsInsideRoom = 114;
constexpr platform::Ms kFadeIn = 150;
constexpr platform::Ms kFadeOut = 200;
constexpr platform::Ms kFollowUpDelay = 205;

platform::Runtime& runtime() { return platform::Runtime::current(); }

// Options waiting for the overlay that will show them (scene parameters are plain JSON,
// the options hold callbacks and display objects).
std::map<long long, PopupOptions>& pending() {
  static std::map<long long, PopupOptions> m;
  return m;
}
long long nextId = 0;

using popup::boldText;

// The scene's back handler; recognised by its type, so the scene clears only its own.
struct BackHandler {
  platform::SceneRef<popup_scene> scene;
  bool operator()() const;
};

}  // namespace

void popup_scene::registerScene(platform::SceneManager& scenes) {
  if (scenes.isRegistered(kName)) return;
  scenes.registerScene(kName, [] { return std::make_unique<popup_scene>(); });
}

bool popup_scene::open(const PopupOptions& options) {
  auto& scenes = runtime().scenes();
  registerScene(scenes);
  const long long id = ++nextId;
  pending()[id] = options;
  platform::SceneOptions so;
  so.effect = platform::SceneEffect::Fade;
  so.time = kFadeIn;
  so.isModal = true;
  so.params = platform::Json{{"optionsId", id}};
  const bool ok = scenes.showOverlay(kName, so);
  pending().erase(id);
  if (!ok) platform::console::print("popup_scene: the dialog could not show");
  return ok;
}

bool BackHandler::operator()() const {
  auto* s = scene.get();
  return s && s->onBackKey();
}

void popup_scene::create(const platform::Json& params) {
  PopupOptions given;
  const long long id = params.is_object() ? params.value("optionsId", 0LL) : 0LL;
  if (auto it = pending().find(id); it != pending().end()) {
    given = std::move(it->second);
    pending().erase(it);
  } else {
    platform::console::print("popup_scene: shown without dialog options");
  }
  options_ = popup::normalized(std::move(given), false);
  const PopupOptions& o = options_;
  const auto& area = runtime().stage().content();
  const double ratio = *o.scaleRatio;
  const bool inside = *o.buttonsInside;

  comm::utils::createBgOverlay(view(), 0.6);
  popupView_ = std::make_shared<View>();
  popupView_->name = "popupView";
  view()->insert(popupView_);
  popupView_->x = area.centerX();
  popupView_->y = *o.popupY;
  auto& pv = popupView_;

  width_ = *o.width;
  if (o.height) {
    height_ = *o.height;
  } else {
    double textH = 0;
    if (!o.text.empty()) {
      auto probe = platform::display::newGroup(nullptr);
      textH = boldText(probe, o.text, *o.textFontSize, kMeasureWidth, colors::textBlue)->height();
      probe->removeSelf();
    }
    measuredTextH_ = textH;
    height_ = textH + 2 * kTextPadding + (inside ? kButtonsInsideRoom : 0);
  }

  // Touches reach objects of the scene's view only while the scene exists.
  auto cancelAction = [this] {
    cancel();
    return true;
  };
  if (!o.skipBg) {
    pv->bg = comm::utils::buildDialogBg(
        pv, width_, height_, o.closeable,
        [cancelAction](const Ref<comm::utils::DialogFrame>&) { return cancelAction(); }, "common", o.headerColor,
        ratio);
    width_ = pv->bg->width();
  }
  for (const auto& e : o.elements)
    if (e) pv->insert(e);

  if (!o.title.empty()) {
    if (o.headerColor.empty()) {
      pv->titleText = boldText(pv, o.title, *o.titleSize, 0, colors::textBlue);
      popup::fitTitle(pv->titleText, pv->bg, width_);
      pv->titleText->y = -0.5 * height_ + 0.5 * pv->titleText->height() + 5;
    } else if (pv->bg) {
      pv->titleView = popup::headerTitle(pv->bg, o.title, ratio, o.titleDy, "popup_scene");
    }
  }
  if (!o.text.empty()) {
    pv->textView = boldText(pv, o.text, *o.textFontSize, 0.9 * width_, colors::textBlue);
    pv->textView->y = -20;
  }
  if (o.contentGroup) pv->insert(o.contentGroup);
  // The caller's close object: its touch area lies right above the frame, made once the
  // elements and the content are in place so that a close object inside them is found where
  // it shows.
  if (o.closeButton) {
    comm::utils::TouchAreaOptions area;
    area.object = o.closeButton;
    area.parent = pv;
    area.widthMult = area.heightMult = 2.2;
    area.onTap = [cancelAction](const platform::TapEvent&) { return cancelAction(); };
    if (auto a = comm::utils::addTouchArea(area)) pv->insert(pv->bg ? pv->indexOf(pv->bg.get()) + 1 : 1, a);
  }

  const int n = popup::buttonCount(o);
  int column = 0;
  if (!o.negativeText.empty() || o.negativeGroup) {
    auto b = makeButton("negative", o.negativeText, o.negativeGroup);
    ++column;
    if (b) {
      const double bh = b->getHeight();
      b->x = o.verButtons ? 0 : centerOfColumn(*o.buttonWidth, column, n);
      b->y = 0.5 * height_ - 0.5 * bh - 10 - (inside ? 0.75 * bh : 0);
      comm::utils::addShowupTransition(b, {.delay = static_cast<platform::Ms>(*o.negButtonDelay)});
      pv->negativeButton = b;
    }
  }
  if (!o.positiveText.empty() || o.positiveGroup) {
    auto b = makeButton("positive", o.positiveText, o.positiveGroup);
    ++column;
    if (b) {
      const double bh = b->getHeight();
      b->x = centerOfColumn(*o.buttonWidth, column, n);
      b->y = 0.5 * height_ - 0.5 * bh - 10;
      if (inside) {
        b->y -= 0.75 * bh;
        if (pv->textView) pv->textView->y -= 0.35 * bh;
      }
      if (o.verButtons) {
        b->x = 0;
        b->y = 0.5 * height_ - 1.5 * bh - 5;
        if (pv->textView) pv->textView->y -= 0.5 * bh;
      }
      comm::utils::addShowupTransition(b, {.delay = static_cast<platform::Ms>(*o.posButtonDelay)});
      pv->positiveButton = b;
    }
  }
  keepTextClear();
  comm::utils::addShowupTransition(pv);
}

// The body is measured at one width for every dialog, but drawn at nine tenths of the
// dialog's own: on a narrow screen it wraps into more lines than were measured, and its last
// line would run under the buttons. The dialog then grows by those lines, so the body keeps the
// room the title and the buttons leave it. A title whose glyphs would reach the body's moves
// the body down by what is missing (a dialog given its height moves the body within the room
// above its buttons).
void popup_scene::keepTextClear() {
  auto& pv = popupView_;
  if (!pv || !pv->textView) return;
  double grow = 0, shift = 0;
  if (!options_.height && pv->bg) grow = std::max(0.0, pv->textView->height() - measuredTextH_);
  const auto ink = pv->textView->inkBounds();
  if (pv->titleText && ink.height() > 0) {
    const auto t = pv->titleText->inkBounds();
    const double above = t.height() > 0 ? pv->titleText->y - grow / 2 + t.yMax + 1 - (pv->textView->y + ink.yMin) : 0;
    if (above > 0 && !options_.height && pv->bg) {
      grow += above;
      shift = above / 2;
    } else if (above > 0) {
      double buttonsTop = 0.5 * height_;
      for (const auto& b : {pv->positiveButton, pv->negativeButton})
        if (b) buttonsTop = std::min(buttonsTop, b->y - 0.4 * b->height());  // its face, not its shadow
      shift = std::min(above, std::max(0.0, buttonsTop - 1 - (pv->textView->y + ink.yMax)));
    }
  }
  if (grow > 0) {
    pv->bg->updateHeight(height_ + grow);
    height_ += grow;
    if (pv->titleText) pv->titleText->y -= grow / 2;
    for (const auto& b : {pv->positiveButton, pv->negativeButton})
      if (b) b->y += grow / 2;
  }
  pv->textView->y += shift;
}

Ref<PopupButton> popup_scene::makeButton(const std::string& id, const std::string& label,
                                         const Ref<platform::Group>& group) {
  PopupButtonOptions bo =
      popup::buttonLook(popupView_, label, group, options_, id == "negative" ? "red" : "green", -2);
  bo.onTap = [this, id](const platform::TapEvent& e) { return onButton(id, e); };
  auto b = PopupButton::create(std::move(bo));
  if (b) b->name = popup::buttonName(label, group, id);
  return b;
}

double popup_scene::centerOfColumn(double buttonWidth, int index, int count) const {
  return popup::columnX(buttonWidth, index, count, width_);
}

void popup_scene::show(platform::ScenePhase phase, const platform::Json&) {
  if (phase == platform::ScenePhase::Will) {
    platform::console::print("popup will show");
    const std::string sound = popup::soundOf(options_);
    if (!sound.empty()) Sounds::play(sound);
  } else {
    runtime().scenes().overlayOnBack = BackHandler{this};
  }
}

void popup_scene::hide(platform::ScenePhase phase) {
  if (phase != platform::ScenePhase::Will) return;
  auto& handler = runtime().scenes().overlayOnBack;
  if (auto* h = handler.target<BackHandler>()) {
    auto* s = h->scene.get();
    if (!s || s == this) handler = nullptr;
  }
}

bool popup_scene::onButton(const std::string& id, const platform::TapEvent& event) {
  if (answered_ || closing_) return true;
  Ref<PopupButton> button = id == "positive" ? popupView_->positiveButton : popupView_->negativeButton;
  if (button) button->xScale = button->yScale = 0.95 * button->actScaleBy;
  if (auto hook = std::dynamic_pointer_cast<PopupContentGroup>(options_.contentGroup)) {
    if (hook->onAnswered && hook->onAnswered(id, event)) return true;
  }
  answered_ = true;
  std::function<void()> next;
  if (auto cb = options_.onComplete) next = [cb, id, event] { cb(id, event); };
  dismissal(std::move(next));
  return true;
}

void popup_scene::cancel() {
  if (closing_) return;
  dismissal(options_.onCancel);
}

bool popup_scene::onBackKey() {
  if (!options_.closeable || closing_) return true;
  closing_ = true;
  platform::console::print("close overlay");
  auto onCancel = options_.onCancel;  // the scene may be gone once the overlay hides
  runtime().scenes().hideOverlay(platform::SceneEffect::Fade, kFadeOut);
  if (onCancel) onCancel();
  return true;
}

namespace {
// Hides the overlay only while it is still this scene.
void hideIfShowing(const platform::SceneRef<popup_scene>& scene) {
  auto& scenes = runtime().scenes();
  if (scene && scenes.overlay() == scene.get()) scenes.hideOverlay(platform::SceneEffect::Fade, kFadeOut);
}
}  // namespace

void popup_scene::dismissal(std::function<void()> next) {
  closing_ = true;
  auto& tw = runtime().tweens();
  for (const auto& t : {popupView_->titleText, popupView_->textView}) {
    if (!t) continue;
    platform::TweenParams p;
    p.set(platform::prop::rotation, 20);
    p.transition = comm::utils::inOutCubicOvershoot2;
    tw.to(t, std::move(p));
  }
  // The answer's follow-up runs even when the scene has gone by then.
  comm::utils::DismissOptions d;
  d.onComplete = [self = platform::SceneRef<popup_scene>(this), next = std::move(next)] {
    hideIfShowing(self);
    if (next) runtime().after(kFollowUpDelay, next);
  };
  comm::utils::addDismissTransition(popupView_, std::move(d));
}

void popup_scene::dismissPopup(std::function<void()> callback) {
  auto& rt = runtime();
  if (closing_) {
    if (callback) rt.after(1, std::move(callback));
    return;
  }
  closing_ = true;
  platform::TweenParams p;
  p.set(platform::prop::rotation, 0).set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2).set(platform::prop::alpha, 0);
  p.time = 250;
  p.transition = platform::easing::inBack;
  p.onComplete = [self = platform::SceneRef<popup_scene>(this), callback = std::move(callback)] {
    hideIfShowing(self);
    if (callback) runtime().after(1, callback);
  };
  rt.tweens().to(popupView_, std::move(p));
}
