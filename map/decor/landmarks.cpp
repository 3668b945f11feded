/*
 * Builds three tappable map groups whose taps go through one shared treasure rule. A create
 * function makes the group with its bonus data, adds pictures and attaches a listener that reaches
 * the group through a weak reference. A tap that gets past the cool-down calls GiveBonus, which
 * hands the counter a callback to coinPoints for the coins' starting places, and changes the look:
 * faster blades, one more fire or a further lean. The leaning tower also asks whether its treasure
 * is paid, and then stays still.
 */
#include "map/decor/landmarks.hpp"

#include <cmath>
#include <numbers>

#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/emitter.hpp"
#include "platform/services/files.hpp"

using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

template <class T>
Ref<T> made(const Ref<platform::Group>& parent, double x, double y, const char* key, int threshold) {
  auto t = std::make_shared<T>();
  platform::display::place(t, parent);
  t->x = x;
  t->y = y;
  t->bonus.key = key;
  t->bonus.threshold = threshold;
  // The coin count is looked up under the same key that pisa later passes to treasure::paid, so a
  // renamed key changes both.
  t->bonus.coins = treasure::secretCoins(key);
  return t;
}

}  // namespace

bool Landmark::cool(platform::Ms time) {
  if (coolingDown) return false;
  coolingDown = true;
  // The flag falls only when this timer fires; until then further calls return false and do not
  // prolong the wait.
  platform::after(*this, time, [this] { coolingDown = false; });
  return true;
}

void Landmark::GiveBonus() {
  bonus.tap([this](int coins) { return coinPoints(coins); });
}

// --- Windmill -------------------------------------------------------------------------------

Ref<Windmill> Windmill::create(const Options& o) {
  auto w = made<Windmill>(o.parent, o.x, o.y, "windmill", 80);
  w->tower = platform::display::newImage(w, "res/map2/windmil.png", Dir::Resource);
  w->blades = platform::display::newImage(w, "res/map2/windmil3.png", Dir::Resource);
  if (w->blades && w->tower) {
    // Both offsets are fractions of the tower picture, so the hub follows its size: a tower 152
    // high puts the blades 11 above the origin.
    w->blades->x = 0.25 * w->tower->width();
    w->blades->y = -w->tower->height() * 11.0 / 152.0;
  }
  w->turn();
  // A strong reference here would make the group own itself through its own listener.
  w->addTapListener([self = platform::WeakRef<Windmill>(w)](const platform::TapEvent&) {
    if (auto m = self.lock()) m->tapped();
    return false;
  });
  return w;
}

void Windmill::turn() {
  if (!blades) return;
  // The turn is relative, so after a tap it goes on from the angle the blades have reached.
  turning_ = platform::tweenTo(blades, {prop::rotation(-360)}, rotationTime).relative().ease(easing::linear).repeat(0);
}

void Windmill::tapped() {
  if (!cool(kCoolDown)) return;
  turning_.cancel();
  GiveBonus();
  // The test looks at the old time, so the last halving goes below kFastest: 3000, 1500, 750, 375,
  // then 3000 again.
  rotationTime = rotationTime < kFastest ? kStartTime : rotationTime / 2;
  turn();
}

std::vector<platform::Point> Windmill::coinPoints(int coins) const {
  const auto at = localToContent(0, 0);
  std::vector<platform::Point> points;
  for (int i = 1; i <= coins; ++i) {
    // Ten coins close the circle; an eleventh would start where the first does.
    const double a = i * 36.0 * std::numbers::pi / 180;
    points.push_back({at.x + 80 * std::cos(a), at.y + 80 * std::sin(a)});
  }
  return points;
}

// --- Volcano --------------------------------------------------------------------------------

Ref<Volcano> Volcano::create(const Options& o) {
  auto v = made<Volcano>(o.parent, o.x, o.y, "volcano", 80);
  // The first fire is made while smoke and hitArea are still null, which is why addFire tests
  // both.
  v->addFire();
  v->smoke = platform::display::newEmitter(v, "volcano_smoke.json", Dir::Resource);
  v->hitArea = platform::display::newRect(v, 0, 30, 200, 80);
  v->hitArea->isVisible = false;
  // Lets the rectangle take taps although it is not drawn.
  v->hitArea->isHitTestable = true;
  v->hitArea->addTapListener([self = platform::WeakRef<Volcano>(v)](const platform::TapEvent&) {
    if (auto m = self.lock()) m->tapped();
    return true;
  });
  return v;
}

void Volcano::addFire() {
  if (auto fire = platform::display::newEmitter(std::static_pointer_cast<platform::Group>(shared_from_this()),
                                                "volcano_fire.json", Dir::Resource)) {
    fire->xScale = 0.5;
    fire->yScale = fireScale;
    fires.push_back(fire);
    // A new fire is added last and would cover these two, so the smoke and then the tap area are
    // raised above it again.
    if (smoke) smoke->toFront();
    if (hitArea) hitArea->toFront();
  }
}

void Volcano::tapped() {
  if (!cool(kCoolDown)) return;
  // Grows 1, 1.5, 2.25, then stops at 2.5. Just the fire added next gets the new scale; earlier
  // fires keep theirs.
  fireScale = std::min(kMaxFire, fireScale * 1.5);
  Sounds::play(Sounds::volcano);
  GiveBonus();
  addFire();
}

std::vector<platform::Point> Volcano::coinPoints(int coins) const {
  const auto at = localToContent(0, 0);
  std::vector<platform::Point> points;
  for (int i = 1; i <= coins; ++i) points.push_back({at.x, at.y - 5.0 * i});
  return points;
}

// --- Leaning tower --------------------------------------------------------------------------

Ref<pisa> pisa::create(const Options& o) {
  auto p = made<pisa>(o.parent, o.x, o.y, "pisa", 1025);
  p->tower = platform::display::newImage(p, "res/map2/italy_pisa.png", Dir::Resource);
  if (!p->tower) return p;
  p->tower->rotation = kRest;
  // Once the treasure is paid the tower rests at kRest, with neither sway nor listener.
  if (treasure::paid(p->bonus.key)) return p;
  platform::tweenTo(p->tower, {prop::rotation(7)}, kSwayTime).delay(100).ease(platform::easing::continuousLoop).repeat(0);
  p->tower->addTapListener([self = platform::WeakRef<pisa>(p)](const platform::TapEvent&) {
    if (auto m = self.lock()) m->tapped();
    return true;
  });
  return p;
}

void pisa::tapped() {
  if (treasure::paid(bonus.key)) return;
  if (!pushed) {
    pushed = true;
    // The sway has to end before the angle is set, or its next update would overwrite kPushed. It
    // is cancelled by target because create keeps no handle to it.
    platform::Runtime::current().tweens().cancelTarget(tower.get());
    tower->rotation = kPushed;
  }
  if (!cool(kCoolDown)) return;
  // Accepted taps lean the tower from 4 to 0, -4 and -8; there the test fails and further taps
  // just count for the bonus.
  if (tower->rotation > kLast)
    platform::tweenTo(tower, {prop::rotation(-kStep)}, 1000).relative();
  GiveBonus();
}

std::vector<platform::Point> pisa::coinPoints(int coins) const {
  const auto at = localToContent(0, 0);
  std::vector<platform::Point> points;
  // Coin 1 starts 65 below the origin and coin 6 already 10 above it.
  for (int i = 1; i <= coins; ++i) points.push_back({at.x, at.y + 80 - 15.0 * i});
  return points;
}
