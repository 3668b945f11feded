/*
 * Builds the car, tank and plane, sends them to and fro through shuttle::moveTo and turns a tapped
 * tank or war plane into a smoking wreck. Each create places and mirrors the group, starts its
 * small motions and ends with moveTo, which builds the shuttle rule once. The flags exploded and
 * shotDown link taps to travel: a tap sets them, and the rule reads them at the end of a trip so
 * that a hit vehicle starts no turn. Return trips run inside shuttle and do not pass through
 * Car::moveTo or Plane::moveTo.
 */
#include "map/decor/war_vehicles.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/ui_helpers/sounds.hpp"
#include "map/decor/shuttle.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

double contentWidth() { return platform::Runtime::current().stage().content().width; }

// A given direction wins. Without one, two ends decide: 100 to 500 gives 1, equal ends give -1.
// With an end missing too, it is drawn at random.
int directionOf(const std::optional<double>& x, const std::optional<double>& toX, const std::optional<int>& given) {
  if (x && toX && !given) return *x < *toX ? 1 : -1;
  if (given) return *given;
  return platform::random().uniformInt(0, 1) ? 1 : -1;
}

// The wrecks' smoke: the particle file with a fainter start and larger, shrinking puffs.
Ref<platform::Emitter> smokeAt(const Ref<platform::Group>& parent, double x, double y) {
  platform::EmitterOptions o;
  o.settings = platform::Json{{"startColorAlpha", 0.005}};
  o.startScale = 1.5;
  o.finishScale = 0.8;
  auto e = platform::display::newEmitter(parent, "smoke.json", Dir::Resource, o);
  if (e) {
    e->x = x;
    e->y = y;
  }
  return e;
}

}  // namespace

// --- Car --------------------------------------------------------------------------------------

double Car::speedOf(const std::string& name) { return isTank(name) ? 800 : 2000; }

Ref<Car> Car::create(const Options& o) {
  const double W = contentWidth();
  auto c = std::make_shared<Car>();
  platform::display::place(c, o.parent);
  c->name = o.n.empty() ? std::to_string(platform::random().uniformInt(1, 5)) : o.n;
  c->oneMove = o.oneMove;
  c->direction = directionOf(o.x, o.toX, o.direction);
  const bool right = c->direction == 1;

  c->body = platform::display::newImage(c, "res/ui2/map/car_" + c->name + ".png", Dir::Resource);
  if (!c->body) platform::console::print("Car: no picture for the kind " + c->name);
  const double bw = c->body ? c->body->width() : 0, bh = c->body ? c->body->height() : 0;
  c->x = (o.x ? *o.x : (right ? -150 : W + 150)) + (right ? bw / 2 : -bw / 2);
  c->y = o.y;

  const auto coins = treasure::secretCoins("car");
  // Cars, and tanks whose treasure is already paid, get 0 coins, so live is false and their taps
  // go uncounted.
  const bool hidden = isTank(c->name) && !treasure::paid("car");
  c->bonus.coins = hidden ? coins : 0;
  if (hidden && o.showCoin) c->hintCoin = treasure::hintCoin(c, c->direction * 0.3 * bw, -0.1 * bh);
  const double scale = std::max(W / 800, 1.0);
  c->xScale = right ? -scale : scale;
  c->yScale = scale;

  if (c->body && o.bounce)
    platform::tweenTo(c->body, {prop::y(-2)}, 200).ease(easing::continuousLoop).repeat(0);
  if (c->body && !isTank(c->name)) {
    // The wheels are children of the car, not of the body, so the bounce moves the body alone. A
    // body 100 wide puts them at 32.5 and -33.5.
    for (double fx : {0.325, -0.335}) {
      if (auto wheel = platform::display::newImage(c, "res/ui2/map/car_1_wheel.png", Dir::Resource)) {
        wheel->x = fx * bw;
        wheel->y = 0.292 * bh;
        platform::tweenTo(wheel, {prop::rotation(360)}, 1000).relative().ease(easing::linear).repeat(0);
        c->wheels.push_back(wheel);
      }
    }
  }
  if (c->hintCoin) c->hintCoin->toFront();
  if (c->body)
    c->body->addTapListener([w = platform::WeakRef<Car>(c)](const platform::TapEvent&) {
      auto self = w.lock();
      return self && self->tapped();
    });
  c->moveTo(o.toX ? *o.toX : (right ? W + 200 : -200), 0);
  return c;
}

void Car::moveTo(double target, platform::Ms delay) {
  if (!rule_) {
    auto rule = std::make_shared<shuttle::Rule>();
    // A trip of 1000 units takes 15000 ms for a car and 37500 ms for a tank.
    rule->tripTime = [this](double d) { return platform::Ms(std::llround(d / speedOf(name) * 30000)); };
    rule->pause = [](const platform::DisplayObject& o) { return shuttle::atEdge(o.x) ? 0 : kEdgePause; };
    rule->turnTime = kTurnTime;
    // exploded goes up 250 ms before explode cancels the trip, so a trip that ends in between must
    // not start a turn.
    rule->oneMove = [this] { return oneMove || exploded; };
    rule_ = rule;
  }
  shuttle::moveTo(shared_from_this(), edgeX, target, delay, rule_);
}

bool Car::tapped() {
  if (stillHot) return true;
  stillHot = true;
  platform::after(*this, kCoolDown, [this] { stillHot = false; });
  if (!isTank(name)) return true;
  // Runs once, because explode drops body and a second run would use a null pointer. The tap that
  // blows up the tank then goes on to the counter as well.
  if (!exploded) explode();
  const int n = bonus.tap([this](int coins) {
    const auto at = localToContent(0, 0);
    return std::vector<platform::Point>(std::size_t(coins), platform::Point{at.x, at.y - 20});
  });
  if (!hintCoin || n == 0) return true;
  if (n == 1) {
    treasure::hop(hintCoin);
  } else if (n == 2) {
    // The second tap flips the coin: xScale goes from 0.48 to -0.52 and back. The hop is over by
    // then, as it takes 600 ms and taps are at least 1200 ms apart.
    platform::tweenTo(hintCoin, {prop::xScale(-1)}, 300).relative().then([c = hintCoin] {
      platform::tweenTo(c, {prop::xScale(1)}, 300).relative();
    });
  } else {
    treasure::flyOff(hintCoin);
    hintCoin.reset();
  }
  return true;
}

void Car::explode() {
  exploded = true;
  Sounds::play(Sounds::explosion);
  platform::tweenTo(body, {prop::rotation(-20), prop::xScale(body->xScale * 0.88), prop::yScale(body->yScale * 0.88)},
                    250)
      .ease(easing::outSine)
      .then([this] {
        auto& tweens = platform::Runtime::current().tweens();
        // Stops the trip or turn under way, so the wreck stays where the tank had got to when the
        // 250 ms of tipping ended.
        tweens.cancelTarget(this);
        // x is read before body goes; y is set to 0 because the bounce may have left the body
        // raised.
        const double bx = body->x, by = 0;
        body->removeSelf();
        body.reset();
        wreck = platform::display::newImage(nullptr, "res/map2/tank1.png", Dir::Resource);
        if (!wreck) return;
        insert(1, wreck);
        wreck->x = bx;
        wreck->y = by;
        smoke = smokeAt(std::static_pointer_cast<platform::Group>(shared_from_this()), wreck->x,
                        wreck->y - 0.2 * wreck->height());
        // Weak, because the car owns the wreck and the wreck its listener; a strong reference
        // would keep them all alive. Taps on the wreck go through tapped again, which is how the
        // second and third are counted.
        wreck->addTapListener([w = platform::WeakRef<Car>(std::static_pointer_cast<Car>(shared_from_this()))](
                                  const platform::TapEvent&) {
          auto self = w.lock();
          return self && self->tapped();
        });
      });
}

// --- Plane ------------------------------------------------------------------------------------

Ref<Plane> Plane::create(const Options& o) {
  const double W = contentWidth();
  auto p = std::make_shared<Plane>();
  platform::display::place(p, o.parent);
  p->name = o.n.empty() ? std::to_string(platform::random().uniformInt(1, 3)) : o.n;
  p->isWar = p->name == "1";
  p->oneMove = o.oneMove;
  p->fly = o.fly;
  p->direction = directionOf(o.x, o.toX, o.direction);
  const bool right = p->direction == 1;
  const std::string file = "res/ui2/map/plane" + p->name + ".png";
  p->shadow = platform::display::newImage(p, file, Dir::Resource);
  p->plane = platform::display::newImage(p, file, Dir::Resource);
  if (!p->plane) platform::console::print("Plane: no picture for the plane " + p->name);
  if (p->shadow) {
    p->shadow->setFillColor(0, 0, 0, 1);
    p->shadow->alpha = 0.25;
    p->shadow->blendMode = platform::BlendMode::Multiply;
    // Together with the mirrored group this puts the shadow on the same side either way: at scale
    // 0.8, 15 x -0.8 and -15 x 0.8 both give -12.
    p->shadow->x = p->direction * 15;
    p->shadow->y = 220;
  }
  const double pw = p->plane ? p->plane->width() : 0;
  p->x = (o.x ? *o.x : (right ? -150 : W + 250)) + (right ? pw / 2 : -pw / 2);
  p->y = o.y;
  const double scale = 480 / W + 0.3;
  p->xScale = right ? -scale : scale;
  p->yScale = scale;
  if (p->fly && p->shadow) {
    platform::tweenTo(p->shadow, {prop::alpha(0.15)}, 5000).ease(easing::continuousLoop).repeat(0);
    platform::tweenTo(p->shadow, {prop::y(30)}, 5000).relative().ease(easing::continuousLoop).repeat(0);
  }
  if (p->isWar && p->plane)
    p->plane->addTapListener([w = platform::WeakRef<Plane>(p)](const platform::TapEvent&) {
      auto self = w.lock();
      return self && self->tapped();
    });
  p->moveTo(o.toX ? *o.toX : (right ? W + 250 : -250), 0);
  return p;
}

void Plane::moveTo(double target, platform::Ms delay) {
  // Guards direct calls only, since return trips start inside shuttle::moveTo.
  if (shotDown || isRemoved()) {
    removeSelf();
    return;
  }
  if (!rule_) {
    auto rule = std::make_shared<shuttle::Rule>();
    // 1600 units take 10000 ms, while the dip below lasts 2 x 2500 ms whatever the distance.
    rule->tripTime = [](double d) { return platform::Ms(std::llround(d / 800 * 5000)); };
    rule->pause = [](const platform::DisplayObject&) { return kPause; };
    rule->turnTime = kTurnTime;
    rule->oneMove = [this] { return oneMove || shotDown; };
    rule->beforeTrip = [this] {
      if (!plane) return;
      plane->y = 0;
      if (!fly) return;
      platform::tweenTo(plane, {prop::y(50)}, kDipTime).ease(easing::inOutSine).then([this] {
        if (!shotDown) platform::tweenTo(plane, {prop::y(0)}, kDipTime).ease(easing::inOutSine);
      });
    };
    // The turn has negated xScale, so direction and the shadow's x change sign too, which keeps
    // the shadow on its side.
    rule->turned = [this] {
      direction = -direction;
      if (shadow) shadow->x = direction * 15;
    };
    rule_ = rule;
  }
  shuttle::moveTo(shared_from_this(), edgeX, target, delay, rule_);
}

bool Plane::tapped() {
  if (shotDown) return true;
  shotDown = true;
  Sounds::play(Sounds::explosion);
  auto& tweens = platform::Runtime::current().tweens();
  // The dip, the shadow's loops and the trip are cancelled before the fall begins; cancelling the
  // plane's tweens after that would end the fall too.
  tweens.cancelTarget(plane.get());
  if (shadow) tweens.cancelTarget(shadow.get());
  tweens.cancelTarget(this);
  // The fall starts from the present point of the dip: a plane at y 50 ends at 200.
  platform::tweenTo(plane,
                    {prop::rotation(-60), prop::y(plane->y + 150), prop::xScale(plane->xScale * 0.8),
                     prop::yScale(plane->yScale * 0.8)},
                    400)
      .ease(easing::inQuad)
      .then([this] {
        if (shadow) {
          shadow->removeSelf();
          shadow.reset();
        }
        smoke = smokeAt(std::static_pointer_cast<platform::Group>(shared_from_this()), plane->x,
                        plane->y + plane->height() / 2);
      });
  return true;
}
