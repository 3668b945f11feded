/*
 * Sends cable cars round a loop of waypoints. create() converts the points to screen units, draws
 * the cables, spreads the cabins over the loop and starts them. From then on each cabin runs by
 * itself: a timer swings its picture, while stretch() moves it to the next point and calls itself
 * again on arrival. The moving and destroyed flags are tested at each link of that chain, which is
 * how stop() and destroy() break it.
 */
#include "map/decor/cable_car.hpp"

#include <cmath>
#include <numbers>

#include "foundation/config/colors.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Point;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace cable_car_circular {

namespace {

constexpr platform::Ms kSwingTick = 16;

// The easing applies to each stretch by itself, so anything but linear makes a cabin slow down at
// every waypoint. Unknown names get the quadratic curve.
platform::Easing easingOf(const std::string& smooth) {
  if (smooth == "continuous" || smooth == "true") return easing::linear;
  if (smooth == "gentle") return easing::inOutSine;
  return easing::inOutQuad;
}

}  // namespace

void Cabin::start() {
  if (moving || destroyed) return;
  moving = true;
  swingTimer_ = platform::after(*this, kSwingTick, [this] {
    // A full swing takes 2 pi / 0.1, about 63 ticks of 16 ms, so roughly one second.
    phase += 0.1;
    if (car) car->rotation = std::sin(phase) * swing_;
  }, 0);
  // Put off by a timer turn: create() starts each cabin before the later ones are inserted, and
  // stretch() changes the drawing order among them.
  startTimer_ = platform::after(*this, 0, [this] {
    if (!destroyed && moving) stretch();
  });
}

// The cabin stays where it is, and current and next are kept, so start() carries on toward the
// same point.
void Cabin::stop() {
  moving = false;
  swingTimer_.cancel();
  startTimer_.cancel();
  platform::Runtime::current().tweens().cancelTarget(this);
}

void Cabin::destroy() {
  if (destroyed) return;
  stop();
  destroyed = true;
  removeSelf();
}

void Cabin::stretch() {
  if (destroyed || !moving || path_.empty()) return;
  const Point from = path_[current - 1], to = path_[next - 1];
  // Time follows from distance, which keeps the speed equal on long and short stretches: 50 units
  // at speed 50 take 1000 ms.
  const auto time = platform::Ms(std::llround(std::hypot(to.x - from.x, to.y - from.y) / speed_ * 1000));
  // Going down in front of the cable and every other cabin; up (or level) behind the cable.
  if (to.y > from.y)
    toFront();
  else
    toBack();
  auto self = std::static_pointer_cast<Cabin>(shared_from_this());
  platform::tweenTo(self, {prop::x(to.x), prop::y(to.y)}, time).ease(easingOf(smooth_)).then([this] {
    if (destroyed || !moving) return;
    current = next;
    // Closes the loop with 1-based numbers: of 8 points, 7 leads to 8 and 8 leads back to 1.
    next = next % int(path_.size()) + 1;
    stretch();
  });
}

void System::start() {
  for (auto& c : cars) c->start();
}
void System::stop() {
  for (auto& c : cars) c->stop();
}
void System::destroy() {
  if (destroyed) return;
  destroyed = true;
  for (auto& c : cars) c->destroy();
  cars.clear();
  if (cables) cables->removeSelf();
  removeSelf();
}
void System::toggleCables() {
  if (cables) cables->isVisible = !cables->isVisible;
}
void System::setCableVisibility(bool visible) {
  if (cables) cables->isVisible = visible;
}

Ref<System> create(const Options& o) {
  auto sys = std::make_shared<System>();
  platform::display::place(sys, o.parent);
  const double s = platform::Runtime::current().stage().content().width / 800;
  // Only x follows the screen's width; y is merely shifted. At width 400 with offsetY 10, the
  // point 200, 300 becomes 100, 310.
  auto transform = [&](Point p) { return Point{p.x * s, p.y + o.offsetY}; };
  for (const auto& p : o.rawPath) sys->path.push_back(transform(p));

  if (o.drawCable && (!o.leftCablePath.empty() || !o.rightCablePath.empty())) {
    sys->cables = platform::display::newGroup(sys);
    for (const auto* cable : {&o.leftCablePath, &o.rightCablePath}) {
      // Joins neighbouring points, so 9 points give 8 lines; writing i + 1 keeps an empty path
      // from wrapping below zero.
      for (std::size_t i = 0; i + 1 < cable->size(); ++i) {
        auto line = platform::display::newLine(sys->cables, {transform((*cable)[i]), transform((*cable)[i + 1])});
        line->strokeWidth = o.cableWidth;
        line->setStrokeColor(o.cableColor.r, o.cableColor.g, o.cableColor.b, o.cableColor.a);
      }
    }
  }

  const int n = int(sys->path.size());
  // Without points there is nothing to ride on, and the remainders by n below would divide by
  // zero.
  if (n == 0) return sys;
  // Whole steps between cabins: 8 points and 4 cabins start at points 1, 3, 5 and 7. With more
  // cabins than points the step is 0 and they all start at point 1.
  const int spacing = o.carCount > 0 ? n / o.carCount : 0;
  for (int i = 1; i <= o.carCount; ++i) {
    auto c = std::make_shared<Cabin>();
    platform::display::place(c, sys);
    c->carId = i;
    c->path_ = sys->path;
    c->speed_ = o.speed;
    c->swing_ = o.swingAmount;
    c->smooth_ = o.smoothMovement;
    const int offset = (i - 1) * spacing;
    c->current = offset % n + 1;
    c->next = (offset + 1) % n + 1;
    c->x = sys->path[c->current - 1].x;
    c->y = sys->path[c->current - 1].y;
    c->car = platform::display::newGroup(c);
    if (auto img = platform::display::newImage(c->car, "res/ui2/map/cable_car.png", platform::files::Dir::Resource)) {
      img->anchorY = 0;  // hangs from its top centre
    }
    c->car->xScale = c->car->yScale = o.spriteScale;
    // A random start between 0 and 2 pi keeps the cabins from swinging in step.
    c->phase = double(platform::random().uniformInt(0, 100)) / 100 * 2 * std::numbers::pi;
    sys->cars.push_back(c);
    c->start();
  }
  return sys;
}

Options mountainLine(const Ref<platform::Group>& parent) {
  Options o;
  o.parent = parent;
  o.rawPath = {{387, 184}, {524, 398}, {738, 698}, {779, 676}, {698, 575}, {570, 395}, {484, 261}, {428, 164}};
  o.leftCablePath = {{403, 217}, {507, 384}, {539, 428}, {564, 471}, {616, 538},
                     {633, 559}, {653, 593}, {701, 659}, {723, 686}};
  o.carCount = 4;
  o.speed = 60;
  o.swingAmount = 4;
  o.smoothMovement = "gentle";
  o.spriteScale = 1.3;
  o.cableWidth = 2;
  if (auto c = colors::toRGB("#343437")) o.cableColor = {c->r, c->g, c->b, 1};
  return o;
}

}  // namespace cable_car_circular
