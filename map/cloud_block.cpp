/*
 * Runs a cloud curtain as a cycle of resting, showing and hiding. Creation loads the four
 * pictures, reads the player ids and parks the clouds transparent at their resting places. Showing
 * slides them in and builds fresh head pins from the ids; hiding sends both away and empties the
 * pin list, so the next show starts over. The heights worked out at rest are kept as members,
 * because hiding returns the side clouds to them. The breathing motion acts on the whole group, so
 * it does not compete with the tweens on the single clouds.
 */
#include "map/cloud_block.hpp"

#include <algorithm>

#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "friends/player.hpp"
#include "map/head_pointer.hpp"
#include "friends/leaderboard.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"

using platform::Ms;
using platform::Ref;
namespace easing = platform::easing;
namespace prop = platform::prop;

namespace {
constexpr const char* kBoardScene = "scene_board";
constexpr platform::Point kPinHead{0, 0}, kPinLevel{5, -100};  // hangs turned about 217.86 degrees
constexpr double kPinTop = 24;
constexpr double kPinDrop = 300, kPinRise = 200;
}  // namespace

Ref<CloudBlock> CloudBlock::create(const Options& o) {
  if (!o.parent) {
    platform::console::print("CloudBlock: no parent group; no curtain made");
    return nullptr;
  }
  auto c = std::make_shared<CloudBlock>();
  c->name = "cloudBlock";
  platform::display::place(c, o.parent);
  c->y = o.y;
  c->pushup_ = o.pushup;
  // Turns the foot from the parent's units into the curtain's own: with y 100 and foot 400 the
  // clouds may reach 300. The value 0 stands for no limit.
  c->foot_ = o.foot > 0 ? o.foot - o.y : 0;
  auto cloud = [&](const char* file) {
    Ref<platform::DisplayObject> img = platform::display::newImage(c, file, platform::files::Dir::Resource);
    if (!img) {  // a missing picture: an empty stand-in keeps the curtain working
      platform::console::print(std::string("CloudBlock: missing picture ") + file);
      img = platform::display::newRect(c, 0, 0, 1, 1);
      img->setFillColor(1, 1, 1, 0);
    }
    return img;
  };
  // The order of creation is the order of painting, so the bottom cloud lies behind the side
  // clouds and the top cloud in front.
  c->bottom = cloud(kBottom);
  c->left = cloud(kLeft);
  c->right = cloud(kRight);
  c->top = cloud(kTop);
  c->players = Leaderboard::getInstance(o.ramadan || o.worldcup).getPlayersAbove(o.maxLevel);
  c->rest();
  // Captures a raw pointer because the curtain owns this listener; a counted reference would keep
  // the curtain alive through itself.
  c->addTapListener([raw = c.get()](const platform::TapEvent&) {
    if (platform::Runtime::current().scenes().currentSceneName() != kBoardScene) return false;
    raw->removeSelf();
    return true;
  });
  return c;
}

double CloudBlock::screenW() const { return platform::Runtime::current().stage().content().width; }

void CloudBlock::rest() {
  const double W = screenW();
  // Puts the bottom cloud's lower edge level with that of the left cloud, which hangs with its
  // upper edge at the curtain's y of 0.
  bottomY_ = left->height() - bottom->height() / 2;
  leftY_ = left->height() / 2;
  rightY_ = right->height() / 2;
  if (pushup_) {
    bottomY_ -= 60;
    leftY_ -= 20;
  }
  // Each lower cloud lifted so that its lower edge keeps above the foot.
  auto keepAbove = [this](double& y, double height) {
    // Pictures are placed by their centre, hence the half height. With a foot of 300 and a height
    // of 200, y is held to 200 at most and the lower edge to 300.
    if (foot_ > 0) y = std::min(y, foot_ - height / 2);
  };
  keepAbove(bottomY_, bottom->height());
  keepAbove(leftY_, left->height());
  keepAbove(rightY_, right->height());
  right->x = W + right->width() / 2;
  right->y = rightY_;
  left->x = -left->width() / 2;
  left->y = leftY_;
  top->x = W / 2 + 10;
  top->y = -top->height() / 2;
  bottom->x = W / 2;
  bottom->y = bottomY_;
  for (const auto& img : {bottom, left, right, top}) img->alpha = 0;
}

void CloudBlock::show(Ms delay, Ms slideTime) {
  if (isShowing) return;
  isShowing = true;
  auto& tweens = platform::Runtime::current().tweens();
  for (const auto& img : {bottom, left, right, top}) {
    // A hide may still be running; its tweens would pull against the ones started below.
    tweens.cancelTarget(img.get());
    img->alpha = 0;
  }
  const double W = screenW();
  // Hiding leaves the bottom cloud off the left edge, and showing merely fades it in, so it has to
  // be centred again here.
  bottom->x = W / 2;
  platform::tweenTo(right, {prop::x(W - right->width() / 2), prop::alpha(1)}, slideTime)
      .delay(delay)
      .ease(easing::inOutQuart);
  platform::tweenTo(left, {prop::x(left->width() / 2), prop::alpha(1)}, slideTime).delay(delay).ease(easing::inOutQuart);
  platform::tweenTo(top, {prop::y(top->height() / 2), prop::alpha(1)}, slideTime).delay(delay).ease(easing::inOutQuart);
  platform::tweenTo(bottom, {prop::alpha(1)}, 400).delay(delay + 200).ease(easing::inOutSine).then([this] {
    isShown = true;
  });
  // Hiding does not stop the breathing, so a later show must not lay a second loop over it. It
  // starts 600 ms after the delay, just as the bottom cloud's fade ends.
  if (!breathing_.isActive()) {
    platform::TweenParams p;
    p.values = {prop::alpha(0.94), prop::y(y - 3), prop::yScale(0.98), prop::x(x + 1), prop::xScale(1.02)};
    p.time = 4000;
    p.delay = delay + 600;
    p.transition = easing::continuousLoop;
    p.iterations = 0;
    breathing_ = platform::Runtime::current().tweens().to(shared_from_this(), p);
  }
  showPins();
}

void CloudBlock::showPins() {
  const double W = screenW();
  const double pinY = kPinTop + comm_device::safeAreaTop();
  for (std::size_t i = 0; i < players.size(); ++i) {
    auto pin = HeadPointer::create(std::static_pointer_cast<platform::Group>(shared_from_this()),
                                   social::Player::get(players[i]), kPinHead, kPinLevel);
    pin->xScale = pin->yScale = kPinScale;
    pin->alpha = 1;
    pin->setColor(std::string(colors::darkBlue));
    playerViews.push_back(pin);
  }
  const std::size_t n = playerViews.size();
  // Needed before the layout: n - 1 on an unsigned zero would wrap to a huge number.
  if (n == 0) return;
  // The pin's width is taken unscaled, so the scale is applied here. Three pins of width 100 on a
  // screen of 800 get a step of 170 and stand at 230, 400 and 570.
  const double step = n > 1 ? kPinScale * playerViews[0]->width() + kPinGap : 0;
  const double x0 = W / 2 - step * double(n - 1) / 2;
  for (std::size_t i = 0; i < n; ++i) {
    auto& pin = playerViews[i];
    pin->x = x0 + step * double(i);
    pin->y = pinY;
    platform::tweenFrom(pin, {prop::y(pinY - kPinDrop)}, 400)
        .delay(Ms(300 + 200 * (i + 1)))
        .ease(comm::utils::inOutCubicOvershoot2);
  }
}

void CloudBlock::hide(Ms delay, std::function<void()> done) {
  isShowing = false;
  auto& tweens = platform::Runtime::current().tweens();
  // Besides clearing the way for the slides, this drops a fade-in still pending from show, whose
  // end would set isShown again after the hide.
  for (const auto& img : {bottom, left, right, top}) tweens.cancelTarget(img.get());
  const double W = screenW();
  platform::tweenTo(right, {prop::x(W + right->width() / 2), prop::y(rightY_)}, 600).delay(delay).ease(easing::outInQuad);
  platform::tweenTo(left, {prop::x(-left->width() / 2), prop::y(leftY_)}, 600).delay(delay).ease(easing::outInQuad);
  platform::tweenTo(top, {prop::x(W / 2 + 10), prop::y(-top->height() / 2)}, 600).delay(delay).ease(easing::outInQuad);
  // The bottom cloud leaves last, and done is tied to it: it runs 1050 ms after the delay. The
  // pins keep their own timing, so with two pins and no delay the second is removed at 1100 ms,
  // after done.
  platform::tweenTo(bottom, {prop::x(-bottom->width() / 2)}, 250)
      .delay(delay + 800)
      .ease(easing::inBack)
      .then([done = std::move(done)] {
        if (done) done();
      });
  for (std::size_t i = 0; i < playerViews.size(); ++i) {
    // The copy captured below keeps the pin alive until its exit ends, since the list is cleared
    // at once.
    auto pin = playerViews[i];
    tweens.cancelTarget(pin.get());
    platform::tweenTo(pin, {prop::y(-kPinRise)}, 400)
        .delay(Ms(300 + 200 * (i + 1)))
        .relative()
        .ease(easing::inBack)
        .then([pin] { pin->removeSelf(); });
  }
  playerViews.clear();
  isShown = false;
}
