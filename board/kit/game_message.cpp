/*
 * Creates the message bubble and controls how it enters, leaves and reacts to a tap. create()
 * builds the frame, fits the text and starts the pop-in; show() and hide() are tweens on x whose
 * callbacks drive the bubble's state. clicked lets just the first tap count, and hiding marks that
 * the slide out has really begun, so several delayed hides may be waiting at once and the first to
 * start wins.
 */
#include "board/kit/game_message.hpp"

#include <algorithm>
#include <memory>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

using platform::Ref;
namespace prop = platform::prop;

Ref<GameMessage> GameMessage::create(const Options& o) {
  auto g = std::make_shared<GameMessage>();
  platform::display::place(g, o.parent);
  g->y = -100;
  g->clickToContinue_ = o.clickToContinue;
  g->onClicked_ = o.onClicked;
  g->onComplete = o.onComplete;
  if (!o.noBg) g->darkFrame = DarkFrame::create(g, o.width, o.height, DarkFrame::HintBg);

  platform::display::TextOptions t;
  t.parent = g;
  t.text = o.text;
  // The 20 leaves textMargin free on both sides.
  t.width = o.width - 20;
  t.align = platform::TextAlign::Center;
  t.font = app_consts::get(app_consts::bold).get<std::string>();
  t.fontSize = o.fSize * (comm_device::isTall() ? tallScreenFontScale : 1);
  t.y = o.dy;
  // In a frame 140 high, a text set at 60 is tried at 58, 56 and so on until it is at most 120
  // high or the font reaches minFitSize.
  g->text = platform::display::newText(t);
  // A text taller than its frame is drawn smaller, so it never spills over the frame's edge.
  if (g->darkFrame)
    while (g->text->height() > o.height - 2 * textMargin && g->text->fontSize() > minFitSize)
      g->text->setFontSize(std::max(minFitSize, g->text->fontSize() - 2));
  if (auto c = colors::toRGB(colors::darkBlue)) g->text->setFillColor(c->r, c->g, c->b);

  GameMessage* self = g.get();  // the listener ends with the bubble
  g->addTapListener([self](const platform::TapEvent&) {
    self->doClick();
    return true;
  });

  if (!o.noAnim)
    platform::tweenFrom(g, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, popInTime)
        .delay(popInDelay)
        .ease(platform::easing::outCubic);
  return g;
}

void GameMessage::show() { show(MoveOptions{}); }

void GameMessage::show(MoveOptions o) {
  if (isRemoved()) return;
  const double parentX = parent() ? parent()->x : 0;
  const double contentWidth = platform::Runtime::current().stage().content().width;
  // The tween ends at the bubble's present x, so x must be set before this call. The start is
  // converted to the parent's coordinates: with content 640 wide and a parent at 320, it is 960 -
  // 320 = 640.
  platform::tweenFrom(shared_from_this(), {prop::x(1.5 * contentWidth - parentX)}, o.time.value_or(slideInTime))
      .delay(o.delay)
      .ease(comm::utils::inOutCubicOvershoot)
      .onStart([this, onStart = std::move(o.onStart)] {
        toFront();
        if (onStart) onStart();
      })
      .then(std::move(o.onComplete));
}

void GameMessage::hide() { hide(MoveOptions{}); }

void GameMessage::hide(MoveOptions o) {
  if (hiding || isRemoved()) return;
  const double contentWidth = platform::Runtime::current().stage().content().width;
  // The start callback has to cancel its own tween, whose handle exists only after the chain below
  // returns; the shared pointer lets the callback reach it then.
  auto slide = std::make_shared<platform::TweenHandle>();
  *slide = platform::tweenTo(shared_from_this(), {prop::x(-contentWidth)}, o.time.value_or(-1))
               .delay(o.delay)
               .ease(comm::utils::inOutCubicOvershoot)
               .onStart([this, slide, onStart = std::move(o.onStart)] {
                 // A second hide planned before the first began its slide gives way to it.
                 if (hiding) {
                   slide->cancel();
                   return;
                 }
                 // Set before the callbacks run, so a hide() called from one of them is ignored.
                 hiding = true;
                 if (onStart) onStart();
                 if (onComplete) {
                   // Called through a copy, so the callback may replace onComplete while it runs.
                   auto done = onComplete;
                   done();
                 }
               })
               .then([this, onComplete = std::move(o.onComplete)] {
                 if (onComplete) onComplete();
                 removeSelf();
               });
}

void GameMessage::doClick() {
  if (clicked) return;
  clicked = true;
  // onClicked_ takes precedence over clickToContinue_, and the bubble then stays until its owner
  // hides it.
  if (onClicked_) {
    auto fn = onClicked_;
    fn();
    return;
  }
  // Cancelling drops the pop-in and any hide still waiting for its delay, so the new one starts at
  // once. This must not happen during the slide out, because the cancelled tween would take
  // removeSelf() with it.
  if (clickToContinue_ && !hiding) {
    platform::Runtime::current().tweens().cancelTarget(this);
    hide();
  }
}
