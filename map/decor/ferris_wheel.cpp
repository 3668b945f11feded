/*
 * Builds a wheel from two tinted copies of one picture, a stand and a ring of cabins, then keeps
 * it turning with endless tweens held in turning_. A change of speed drops those tweens and starts
 * new ones from the current angles. A fairground tap goes first to the treasure counter and then
 * to the next speed step, which is picked from rotationTime alone. The hop and roll of the
 * break-off move just the rotating group, so the stand stays behind.
 */
#include "map/decor/ferris_wheel.hpp"

#include <cmath>
#include <numbers>

#include "foundation/config/colors.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

void tint(const Ref<platform::Image>& img, std::string_view hex) {
  if (auto c = colors::toRGB(hex)) img->setFillColor(c->r, c->g, c->b);
}

}  // namespace

Ref<Wheel> Wheel::create(const Options& o) {
  auto w = std::make_shared<Wheel>();
  platform::display::place(w, o.parent);
  w->x = o.x;
  w->y = o.y;
  w->london = o.london;
  w->bonus.coins = o.london ? 0 : treasure::secretCoins("amusewheel");

  w->rotating = platform::display::newGroup(w);
  const std::string wheelFile = o.london ? "res/map2/wheel_rotate2.png" : "res/map2/wheel_rotate.png";
  auto back = platform::display::newImage(w->rotating, wheelFile, Dir::Resource);
  auto front = platform::display::newImage(w->rotating, wheelFile, Dir::Resource);
  if (back) {
    tint(back, "#555555");
    back->x = 2;
  }
  if (front) tint(front, "#a1a1a1");
  const double frontW = front ? front->width() : 0;
  // Measured while the group holds only the two wheel pictures; with the cabins in it, they would
  // count towards the size and push the radius out.
  const double groupW = w->rotating->width(), groupH = w->rotating->height();
  w->radius_ = groupW / 2 - 4;

  w->stand = platform::display::newImage(nullptr, o.london ? "res/map2/wheel_base2.png" : "res/map2/wheel_base.png",
                                         Dir::Resource);
  if (w->stand) {
    w->insert(1, w->stand);  // behind the wheel
    w->stand->x = o.london ? -3 : -1;
    w->stand->y = (o.london ? 0.32 : 0.29) * groupH;
  }

  const double r = (o.london ? frontW / 2 : groupW / 2) - 4;
  for (int i = 1; i <= kCabins; ++i) {
    // The five fairground pictures repeat around the wheel, starting with the second: i = 1 gives
    // cart2, i = 4 gives cart5, i = 5 gives cart1.
    const std::string file = o.london ? "res/map2/cart.png" : "res/map2/cart" + std::to_string(1 + i % 5) + ".png";
    auto cart = platform::display::newImage(w->rotating, file, Dir::Resource);
    if (!cart) continue;
    // Cabin 1 stands at 0 degrees, at (r, 0), and cabin 12 at 330. A picture that fails to load
    // leaves a gap without shifting the others.
    const double a = (i - 1) * 30.0 * std::numbers::pi / 180;
    cart->x = r * std::cos(a);
    cart->y = r * std::sin(a);
    w->carts.push_back(cart);
  }

  // Must come after the loop above, since it starts a counter-turn for the cabins it finds in
  // carts.
  w->setRotateSpeed(kStartTime);
  w->xScale = w->yScale = kScale;
  if (!o.london) {
    w->addTapListener([self = platform::WeakRef<Wheel>(w)](const platform::TapEvent&) {
      if (auto m = self.lock()) m->rotateAccelarate();
      return true;
    });
  }
  return w;
}

void Wheel::stopTurning() {
  for (auto& h : turning_) h.cancel();
  turning_.clear();
}

// Wheel and cabins get opposite relative turns with equal time, delay and easing, so the angles
// cancel even when the speed changes mid-turn. The old tweens must go first, or two sets would
// turn the same objects.
void Wheel::setRotateSpeed(platform::Ms time, platform::Ms delay) {
  stopTurning();
  rotationTime = time;
  turning_.push_back(platform::tweenTo(rotating, {prop::rotation(360)}, time)
                         .relative()
                         .delay(delay)
                         .ease(easing::linear)
                         .repeat(0)
                         .tag("WheelTrans"));
  for (auto& c : carts)
    turning_.push_back(
        platform::tweenTo(c, {prop::rotation(-360)}, time).relative().delay(delay).ease(easing::linear).repeat(0).tag(
            "WheelTrans"));
}

void Wheel::rotateAccelarate() {
  if (london) return;
  GiveBonus();
  if (rotationTime >= 10000)
    setRotateSpeed(5000);
  else if (rotationTime >= 5000)
    setRotateSpeed(2000);
  else if (rotationTime >= 2000)
    setRotateSpeed(1000);
  else
    breakOff();
}

// The hop takes 1700 ms; the sideways way takes 5000 ms, 150 units in the first second and W more
// in the next four. These tweens stay out of turning_, so the speed change on the way does not
// cancel them.
void Wheel::breakOff() {
  const double W = platform::Runtime::current().stage().content().width;
  const double y0 = rotating->y;
  platform::tweenTo(rotating, {prop::y(y0 - 250)}, 800).ease(easing::outCubic);
  platform::tweenTo(rotating, {prop::y(y0)}, 1000).delay(700).ease(easing::outBounce);
  platform::tweenTo(rotating, {prop::x(150)}, 1000).relative().then([this, W] {
    // This call leaves 2500 in rotationTime, which a tap would take for the step before 1000;
    // hence the assignment that follows.
    setRotateSpeed(kRollTime);
    rotationTime = 1000;  // the tap steps stay at their end: every later tap breaks off again
    platform::tweenTo(rotating, {prop::x(W)}, 4000).relative();
  });
}

void Wheel::GiveBonus() {
  bonus.tap([this](int coins) {
    const auto at = rotating->localToContent(0, 0);
    std::vector<platform::Point> points;
    for (int i = 1; i <= coins; ++i) {
      // Coins lie 36 degrees apart around the hub: ten fill the circle, and an eleventh would land
      // on the first.
      const double a = i * 36.0 * std::numbers::pi / 180;
      points.push_back({at.x + radius_ * std::cos(a), at.y + radius_ * std::sin(a)});
    }
    return points;
  });
}
