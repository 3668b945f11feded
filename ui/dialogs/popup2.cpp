#include "ui/dialogs/popup2.hpp"

#include <utility>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

namespace {

constexpr double kTextBoxShare = 0.84;   // the body text's share of the dialog width
constexpr double kTextPadding = 95;      // above and below the text
constexpr double kButtonsInsideRoom = 150;
constexpr double kButtonsBelowRoom = 50;
constexpr double kButtonsInsideRaise = 1.12;  // button heights a button sits inside the frame

using popup::boldText;

double measureTextHeight(const std::string& text, double size, double width) {
  auto probe = platform::display::newGroup(nullptr);
  auto t = boldText(probe, text, size, width, colors::textBlue);
  const double h = t->height();
  probe->removeSelf();
  return h;
}

}  // namespace

std::shared_ptr<popup2> popup2::create(PopupOptions options) {
  auto handle = std::make_shared<popup2>();
  handle->options_ = popup::normalized(std::move(options), true);
  const PopupOptions& o = handle->options_;
  const double W = *o.width;
  const double ratio = *o.scaleRatio;
  const bool inside = *o.buttonsInside;
  std::weak_ptr<popup2> weak = handle;

  auto content = std::make_shared<Popup2Content>();
  content->name = "popup2";
  content->closeable = o.closeable;
  handle->content = content;
  // The tree keeps the handle alive while the dialog exists, so the buttons can answer
  // through it even when the caller drops it.
  auto keepAlive = std::make_shared<std::shared_ptr<popup2>>(handle);
  content->addFinalizeListener([keepAlive] { keepAlive->reset(); });

  double H;
  if (o.height) {
    H = *o.height;
  } else {
    const double textH = o.text.empty() ? 0 : measureTextHeight(o.text, *o.textFontSize, kTextBoxShare * W);
    H = textH + 2 * kTextPadding + (inside ? kButtonsInsideRoom : kButtonsBelowRoom);
  }

  auto closeAction = [weak] {
    auto self = weak.lock();
    if (self) self->closeWithoutAnswer();
    return true;
  };

  // 1. The frame.
  if (!o.skipBg) {
    content->bg = comm::utils::buildDialogBg(
        content, W, H, o.closeable, [closeAction](const Ref<comm::utils::DialogFrame>&) { return closeAction(); },
        "common", o.headerColor, ratio);
  }
  // 3. Elements.
  for (const auto& e : o.elements)
    if (e) content->insert(e);
  // 4. The title.
  if (!o.title.empty()) {
    if (o.headerColor.empty()) {
      content->titleText = boldText(content, o.title, *o.titleSize, 0, colors::textBlue);
      popup::fitTitle(content->titleText, content->bg, W);
      const double groupH = content->height();
      const double th = content->titleText->height();
      content->titleText->y = -0.5 * groupH + 0.5 * th + 6 + o.titleDy;
    } else if (content->bg) {
      // On the header's ribbon, as the modal dialog puts it (titleDy moves text titles only).
      content->titleView = popup::headerTitle(content->bg, o.title, ratio, 0, "popup2");
    }
  }
  // 5. The body text.
  if (!o.text.empty()) {
    content->textView = boldText(content, o.text, *o.textFontSize, kTextBoxShare * W, colors::textBlue);
    content->textView->y = content->titleText ? 0.25 * content->titleText->height() : 0;
  }
  // 6. The caller's content.
  if (o.contentGroup) content->insert(o.contentGroup);
  // 2. The caller's close object gets its touch area right above the frame. It is made once
  // the elements and the content are in place, so a close object inside them is found where
  // it shows.
  if (o.closeButton) {
    comm::utils::TouchAreaOptions area;
    area.object = o.closeButton;
    area.parent = content;
    area.widthMult = area.heightMult = 2.2;
    area.onTap = [closeAction](const platform::TapEvent&) { return closeAction(); };
    content->closeButtonArea = comm::utils::addTouchArea(area);
    if (content->closeButtonArea)
      content->insert(content->bg ? content->indexOf(content->bg.get()) + 1 : 1, content->closeButtonArea);
  }
  // 7. Buttons: the negative one in the first column, the positive one in the next.
  const int n = popup::buttonCount(o);
  // The buttons hang from the frame's lower edge. The frame group reaches higher than the
  // frame itself (its header, the close icon's touch area), so the edge is its lowest point,
  // not half its height.
  const double baseY = content->bg ? content->bg->localBounds().yMax : 0.5 * H;
  int column = 0;
  auto makeButton = [&](const std::string& id, const std::string& label, const Ref<platform::Group>& group,
                        const std::string& defaultColor, double delay) -> Ref<PopupButton> {
    PopupButtonOptions bo = popup::buttonLook(content, label, group, o, defaultColor);
    bo.onTap = [weak, id](const platform::TapEvent& e) {
      auto self = weak.lock();
      return self ? self->onButton(id, e) : true;
    };
    auto b = PopupButton::create(std::move(bo));
    if (!b) return nullptr;
    b->name = popup::buttonName(label, group, id);
    ++column;
    b->x = popup::columnX(*o.buttonWidth, column, n, W);
    const double bh = b->getHeight();
    b->y = baseY + 0.5 * bh - (inside ? kButtonsInsideRaise * bh : 0);
    comm::utils::addShowupTransition(b, {.delay = static_cast<platform::Ms>(delay)});
    return b;
  };
  if (!o.negativeText.empty() || o.negativeGroup)
    content->negativeButton = makeButton("negative", o.negativeText, o.negativeGroup, "red", *o.negButtonDelay);
  if (!o.positiveText.empty() || o.positiveGroup)
    content->positiveButton = makeButton("positive", o.positiveText, o.positiveGroup, "green", *o.posButtonDelay);
  // 8. Inside buttons: the text goes midway between the title and the positive button.
  if (inside && content->positiveButton && content->textView && content->titleText) {
    const auto& b = *content->positiveButton;
    const auto& t = *content->titleText;
    content->textView->y = ((b.y - 0.5 * b.getHeight()) + (t.y + 0.5 * t.height())) / 2;
  }

  // Showing.
  comm::utils::ShowPopupOptions show;
  show.y = *o.popupY;
  show.showAnim = show.hideAnim = comm::utils::popupAnim::simplePopup;
  const std::string sound = popup::soundOf(o);
  show.noSound = sound.empty();
  show.openSound = sound;
  show.beforeClose = o.beforeClose;
  show.ignoreOverlay = o.ignoreOverlay;
  show.overlayShowTime = 500;
  show.overlayHideDelay = 250;
  show.overlayhideTime = 200;
  // Every close that goes ahead (also the presenter's own back-key close) marks the handle.
  show.onClosed = [weak] {
    if (auto self = weak.lock()) self->closed = true;
  };
  show.onTotallyClosed = o.onClosed;
  comm::utils::showPopup(content, std::move(show));
  return handle;
}

bool popup2::onButton(const std::string& id, const platform::TapEvent& event) {
  if (answered) return true;
  auto popup = content ? content->getPopup() : nullptr;
  // A dialog on its way out (its close icon, the back key) takes no answer any more.
  if (!popup || popup->closing) return true;
  Ref<PopupButton> button = id == "positive" ? content->positiveButton : content->negativeButton;
  if (button) button->xScale = button->yScale = 0.95 * button->actScaleBy;
  if (auto hook = std::dynamic_pointer_cast<PopupContentGroup>(options_.contentGroup)) {
    if (hook->onAnswered && hook->onAnswered(id, event)) return true;
  }
  answered = true;
  auto callback = options_.onComplete;
  closed = popup->close([callback, id, event] {
    if (callback) callback(id, event);
  });
  if (!closed) {
    // The close was refused: the dialog stays as it was, ready for another answer.
    answered = false;
    if (button) button->xScale = button->yScale = button->actScaleBy;
  }
  return true;
}

bool popup2::closeWithoutAnswer() {
  auto popup = content ? content->getPopup() : nullptr;
  if (!popup || popup->closing) return false;
  closed = popup->close();
  return closed;
}

void popup2::close() {
  if (closed) return;
  closeWithoutAnswer();
}

void popup2::updateTitle(const std::string& text) {
  if (content && content->titleText) content->titleText->setText(text);
}

void popup2::updateHeight(double height, DialogHeightOptions options) {
  if (!content || !content->bg) return;
  auto& bg = content->bg;
  // Measured against the height the frame's edges move from, so the title keeps its place
  // under the top edge.
  const double d = height - bg->frameHeight();
  double move = 0;
  if (options.changeSide == "top")
    move = -d;
  else if (options.changeSide != "bottom")
    move = -d / 2;
  const platform::Ref<platform::DisplayObject> icons[] = {bg->closeIcon, bg->closeIconTouchArea};
  double iconTargets[2] = {0, 0};
  for (int i = 0; i < 2; ++i)
    if (icons[i]) iconTargets[i] = icons[i]->y + move;
  comm::utils::UpdateHeightOptions frameOptions;
  frameOptions.changeSide = options.changeSide;
  frameOptions.anim = options.anim;
  bg->updateHeight(height, frameOptions);
  if (move == 0) return;
  // The title goes along in 250 ms and the close icon with its touch area in 200 ms (in place
  // of the frame's own tween of them), both in-out quadratic.
  auto& tweens = platform::Runtime::current().tweens();
  auto follow = [&](const platform::Ref<platform::DisplayObject>& o, double target, platform::Ms time) {
    tweens.cancelTarget(o.get());
    if (!options.anim) {
      o->y = target;
      return;
    }
    platform::TweenParams p;
    p.set(platform::prop::y, target);
    p.time = time;
    p.transition = platform::easing::inOutQuad;
    tweens.to(o, std::move(p));
  };
  platform::Ref<platform::DisplayObject> title = content->titleText;
  if (!title) title = content->titleView;
  if (title) follow(title, title->y + move, 250);
  for (int i = 0; i < 2; ++i)
    if (icons[i]) follow(icons[i], iconTargets[i], 200);
}
