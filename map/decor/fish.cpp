/*
 * Builds a fish inside a masked group and keeps it leaping through a chain of callbacks: a leap
 * starts two rings, the end of the second ring calls leapOn, and leapOn starts the next leap. The
 * horizontal move, the rise and fall and the tilt are separate tweens on the inner group, timed
 * from the same delay. Between leaps, step and lastEnd carry the place in the run. Callbacks that
 * restart the chain hold the fish weakly, so it ends once the fish is gone.
 */
#include "map/decor/fish.hpp"

#include <cmath>
#include <vector>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

// A record that is no object gives the defaults, and so does a member that is absent or of the
// wrong type. Steps are raised to at least 1 and negative times to 0, so that a leap can rely on
// both.
Fish::Options Fish::optionsFrom(const Json& r, const Ref<platform::Group>& parent) {
  Options o;
  o.parent = parent;
  if (!r.is_object()) return o;
  auto num = [&r](const char* key) -> std::optional<double> {
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
  };
  o.x = num("x");
  o.y = num("y").value_or(0);
  o.jump = num("jump");
  if (auto v = num("steps")) o.steps = std::max(1, int(*v));
  if (auto v = num("scale")) o.scale = *v;
  if (auto v = num("time")) o.time = platform::Ms(std::max(0.0, *v));
  if (auto v = num("startDelay")) o.startDelay = platform::Ms(std::max(0.0, *v));
  if (auto v = num("n")) o.n = int(*v);
  if (auto v = num("coins")) o.coins = int(*v);
  if (auto it = r.find("color"); it != r.end() && it->is_string()) o.color = it->get<std::string>();
  return o;
}

Ref<Fish> Fish::create(const Options& o) {
  auto f = std::make_shared<Fish>();
  platform::display::place(f, o.parent);
  if (app_configuration::get(app_configuration::noFish) == Json(true)) return f;

  const double W = platform::Runtime::current().stage().content().width;
  f->direction = !o.jump || *o.jump > 0 ? 1 : -1;
  f->length = o.jump ? std::abs(*o.jump) : 80;
  f->steps = std::max(1, o.steps);
  f->time = o.time;
  // Without x, the fish starts at the edge it leaps away from: 0 when going right, the content
  // width when going left.
  f->x = o.x ? *o.x : (f->direction == 1 ? 0 : W);
  f->y = o.y;
  // The negative scale mirrors the whole group, so the leaps can always run towards positive x.
  // With jump -100 and scale 1.5, a leap of +100 inside the group goes 150 to the left in the
  // parent.
  f->xScale = o.scale * f->direction;
  f->yScale = o.scale;
  const auto c = colors::toRGB(o.color ? *o.color : colors::oceanColor).value_or(colors::RGBA{1, 1, 1, 1});
  f->ringR_ = c.r, f->ringG_ = c.g, f->ringB_ = c.b;

  // The mask sits on this group, which stays still while the fish moves inside it. The rings are
  // added to the outer group instead, so the mask does not cut them.
  f->masked = platform::display::newGroup(f);
  if (f->masked->setMask("res/map2/rectMask.png", platform::files::Dir::Resource)) {
    f->masked->mask->y = -70;
    f->masked->mask->scaleX = 10;
  }
  f->fish = platform::display::newGroup(f->masked);
  const int n = o.n ? *o.n : int(platform::random().uniformInt(1, 23));
  f->picture = platform::display::newImage(f->fish, "res/ui2/map/fish" + std::to_string(n) + ".png",
                                           platform::files::Dir::Resource);
  if (f->picture) {
    f->picture->anchorX = 0.65;
    f->picture->anchorY = 1;
  } else {
    platform::console::print("Fish: no picture for the fish " + std::to_string(n));
  }

  f->bonus.coins = o.coins.value_or(0);
  if (f->picture && f->bonus.live()) {
    comm::utils::TouchAreaOptions t;
    t.object = f->picture;
    t.widthMult = 4;
    t.heightMult = 3;
    t.onTap = [w = platform::WeakRef<Fish>(f)](const platform::TapEvent&) {
      auto self = w.lock();
      if (!self) return false;
      self->bonus.tap([&self](int coins) {
        std::vector<platform::Point> points;
        const auto at = treasure::contentPoint(self->fish);
        // The first coin lies at the fish and the others follow in the leap's direction: for a
        // fish at x 200 going left, three coins lie at 200, 186 and 172.
        for (int i = 1; i <= coins; ++i) points.push_back({at.x + self->direction * 14.0 * (i - 1), at.y});
        return points;
      });
      return true;
    };
    f->hitArea = comm::utils::addTouchArea(t);
  }

  f->jump(o.startDelay, [w = platform::WeakRef<Fish>(f)] {
    if (auto self = w.lock()) self->leapOn();
  });
  return f;
}

void Fish::leapOn() {
  jump(kNextLeap, [w = platform::WeakRef<Fish>(std::static_pointer_cast<Fish>(shared_from_this()))] {
    if (auto self = w.lock()) self->leapOn();
  });
}

// Places the fish at the start of the leap at once, even before the delay has passed; the tweens
// then take it from there. Without the inner group, as under noFish, or after removal it does
// nothing and done is not called.
void Fish::jump(platform::Ms d, std::function<void()> done) {
  if (!fish || isRemoved()) return;
  // With 3 steps and length 80 the leaps start at 0, 120 and 240; step has then counted down to 0
  // and the next leap starts at 0 again.
  if (step == 0) {
    fish->x = 0;
    step = steps;
  } else {
    fish->x = lastEnd + kStepGap;
  }
  --step;
  const double start = fish->x;
  const double L = length;
  const platform::Ms t = time, half = t / 2;
  lastEnd = start + L;
  fish->rotation = -kTilt;
  // Positive y lies below the water line: the fish starts 30 under it, peaks 35 above it and ends
  // at a depth that grows with the picture's width.
  fish->y = kLow;
  const double depth = picture ? 0.55 * picture->width() : 30;

  platform::tweenTo(fish, {prop::x(start + L)}, t).delay(d).ease(easing::linear);
  platform::tweenTo(fish, {prop::y(-kHeight)}, half)
      .delay(d)
      .ease(easing::outSine)
      .then([w = platform::WeakRef<platform::Group>(fish), depth, half] {
        if (auto g = w.lock()) platform::tweenTo(g, {prop::y(depth)}, half).ease(easing::inSine);
      });
  // The turn eases in on the way up and out on the way down.
  platform::tweenTo(fish, {prop::rotation(0)}, half).delay(d).ease(easing::inSine).then(
      [w = platform::WeakRef<platform::Group>(fish), half] {
        if (auto g = w.lock()) platform::tweenTo(g, {prop::rotation(kTilt)}, half).ease(easing::outSine);
      });
  // For length 80 and time 1000 the rings appear at 21 after 200 ms and at 64 after 650 ms. Only
  // the second one carries done; passing it to both would start two chains of leaps.
  ring(start + 0.2 * L + 5, d + platform::Ms(0.2 * t), nullptr);
  ring(start + 0.8 * L, d + platform::Ms(0.65 * t), std::move(done));
}

void Fish::ring(double at, platform::Ms delay, std::function<void()> done) {
  auto self = std::static_pointer_cast<Fish>(shared_from_this());
  auto wide = platform::display::newImage(self, "res/ui2/map/water_circle.png", platform::files::Dir::Resource);
  auto core = platform::display::newImage(self, "res/ui2/map/water_circle.png", platform::files::Dir::Resource);
  // If either picture is missing, the ring is dropped but done still runs at the time the ring
  // would have ended, so the fish goes on leaping.
  if (!wide || !core) {
    if (wide) wide->removeSelf();
    if (core) core->removeSelf();
    if (done) platform::after(*this, delay + kRingTime, std::move(done));
    return;
  }
  for (auto& img : {wide, core}) {
    img->x = at;
    img->y = -10;
    img->xScale = img->yScale = 0.01;
  }
  // The wide ring is halfway between the ring colour and white: a channel of 0.2 becomes 0.6.
  wide->setFillColor(0.5 + 0.5 * ringR_, 0.5 + 0.5 * ringG_, 0.5 + 0.5 * ringB_);
  core->setFillColor(ringR_, ringG_, ringB_);
  platform::tweenTo(wide, {prop::xScale(1), prop::yScale(1), prop::alpha(0)}, kRingTime)
      .delay(delay)
      .ease(easing::outQuad)
      .then([wide] { wide->removeSelf(); });
  platform::tweenTo(core, {prop::xScale(1), prop::yScale(1)}, kRingTime).delay(delay).ease(easing::inQuad);
  // The fade ends at delay + 1000, together with the growth of the core, so removing the ring here
  // cuts nothing short.
  platform::tweenTo(core, {prop::alpha(0)}, 300).delay(delay + 700).then([core, done = std::move(done)] {
    core->removeSelf();
    if (done) done();
  });
}
