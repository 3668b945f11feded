/*
 * Animates a crocodile that comes up at random spots, and snakes that crawl once along a straight
 * path. The crocodile is a loop of four states, choose, surface, sink and vanish; each one runs a
 * tween on the inner group, whose end sets the single step_ timer for the next state. A snake lies
 * in a moving group within a still, masked one, and both groups are removed when the path ends.
 */
#include "map/decor/jungle.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

// --- Crocodile ----------------------------------------------------------------------------

Ref<crocodile> crocodile::create(Options o) {
  if (!o.parent || o.parent->isRemoved()) {
    platform::console::print("Crocodile Error: 'parent' is required.");
    return nullptr;
  }
  // choose() draws an index below the size of this list, so it must hold at least one spot.
  if (o.positions.empty()) o.positions.push_back(Spot{});
  auto c = std::make_shared<crocodile>();
  platform::display::place(c, o.parent);
  c->o_ = std::move(o);
  c->inner = platform::display::newGroup(c);
  platform::display::newImage(c->inner, "res/map2/croc8.png", Dir::Resource);
  c->inner->alpha = 0;
  c->phase_ = double(platform::random().uniformInt(0, 360));
  // The first appearance waits a random 1 to 3 seconds, so crocodiles created together need not
  // come up together. The timer is kept in step_, so start() or stop() can cancel it.
  c->step_ = platform::after(*c, platform::Ms(platform::random().uniformInt(1000, 3000)), [p = c.get()] {
    if (!p->destroyed_) p->choose();
  });
  return c;
}

// Cancels the waiting step, the bobbing and the running tweens together. A tween left alive would
// set the next step when it ended and so restart the loop.
void crocodile::cancelMotion() {
  step_.cancel();
  breathe(false);
  platform::Runtime::current().tweens().cancelTarget(inner.get());
}

// Begins afresh at a new spot without the first random wait, whichever state the loop was in.
void crocodile::start() {
  if (destroyed_) return;
  stop();
  choose();
}

void crocodile::stop() {
  if (destroyed_) return;
  cancelMotion();
  inner->alpha = 0;
}

// Final, unlike stop(): once destroyed_ is set, start() does nothing. A second call returns at
// once.
void crocodile::destroy() {
  if (destroyed_) return;
  cancelMotion();
  destroyed_ = true;
  removeSelf();
}

// Cancelling the earlier timer first keeps at most one step pending, so two loops cannot run side
// by side.
void crocodile::wait(platform::Ms time, void (crocodile::*next)()) {
  step_.cancel();
  step_ = platform::after(*this, time, [this, next] {
    if (!destroyed_) (this->*next)();
  });
}

void crocodile::choose() {
  // spot_ points into o_.positions and is used until the next choose(), so the list must not
  // change in the meantime. The same spot may come up twice running.
  spot_ = &o_.positions[std::size_t(platform::random().below(o_.positions.size()))];
  const double under = spot_->scale * o_.underwaterScaleFactor;
  inner->x = spot_->x;
  inner->y = spot_->y;
  inner->rotation = spot_->rotation;
  // Starts a little smaller than the underwater size and grows to it while fading in: a spot scale
  // of 1 and an underwater factor of 0.9 give 0.72, then 0.9.
  inner->xScale = inner->yScale = under * 0.8;
  platform::tweenTo(inner, {prop::alpha(o_.underwaterAlpha), prop::xScale(under), prop::yScale(under)}, 600)
      .ease(easing::outQuad)
      .then([this] {
        if (!destroyed_) wait(o_.preSurfaceUnderwaterDuration, &crocodile::surface);
      });
}

void crocodile::surface() {
  inner->y = spot_->y;
  platform::tweenTo(inner, {prop::alpha(o_.aboveWaterAlpha), prop::xScale(spot_->scale), prop::yScale(spot_->scale)},
                    800)
      .ease(easing::outBack)
      .then([this] {
        if (destroyed_) return;
        if (o_.enableBreathing) breathe(true);
        wait(o_.visibleDuration, &crocodile::sink);
      });
}

void crocodile::sink() {
  // The bobbing writes y on every tick and may stop up to 2 units off, so it is ended before y
  // goes back to the spot's own value.
  breathe(false);
  inner->y = spot_->y;
  const double under = spot_->scale * o_.underwaterScaleFactor;
  platform::tweenTo(inner, {prop::alpha(o_.underwaterAlpha), prop::xScale(under), prop::yScale(under)}, 700)
      .ease(easing::inQuad)
      .then([this] {
        if (!destroyed_) wait(o_.postSurfaceUnderwaterDuration, &crocodile::vanish);
      });
}

void crocodile::vanish() {
  platform::tweenTo(inner, {prop::alpha(0)}, 500).ease(easing::inQuad).then([this] {
    if (!destroyed_) wait(o_.surfaceInterval, &crocodile::choose);
  });
}

// Cancels the earlier timer in either case, so turning it on twice does not double the pace. The
// phase grows by 0.1 every 50 ms, which makes one bob of 2 units up and down last about 63 ticks,
// or 3.1 seconds.
void crocodile::breathe(bool on) {
  breathing_.cancel();
  if (!on || !spot_) return;
  breathing_ = platform::after(*this, 50, [this] {
    if (destroyed_ || !spot_) return;
    phase_ = std::fmod(phase_ + 0.1, 2 * std::numbers::pi);
    inner->y = spot_->y + 2 * std::sin(phase_);
  }, 0);
}

// --- Snakes -------------------------------------------------------------------------------

namespace snake {

Ref<platform::Sprite> create(const Ref<platform::Group>& parent, double x, double y) {
  auto text = platform::files::readText("snake.json", Dir::Resource);
  // Parsing without exceptions turns malformed text into a value that is no object, so it ends in
  // the same null return as a missing file.
  auto desc = text ? platform::Json::parse(*text, nullptr, false) : platform::Json();
  auto sheet = desc.is_object() ? platform::ImageSheet::create("snake.png", Dir::Resource, desc) : nullptr;
  // The sequence below names frames up to 10, so a smaller sheet is refused.
  if (!sheet || sheet->frameCount() < 10) {
    platform::console::print("snake: no sheet snake.png");
    return nullptr;
  }
  platform::SpriteSequence seq;
  seq.name = "crawl";
  seq.frames = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  seq.time = 1500;
  auto s = platform::display::newSprite(parent, sheet, {seq});
  if (!s) return nullptr;
  s->x = x;
  s->y = y;
  s->setSequence("crawl");
  s->play();
  return s;
}

}  // namespace snake

namespace snakes {

namespace {

// Swings to the given angle and then calls itself with the opposite one, 2 seconds each way, until
// the snake is gone.
void wiggle(const Ref<platform::DisplayObject>& s, double to) {
  platform::tweenTo(s, {prop::rotation(to)}, 2000).ease(easing::inOutSine).then([w = platform::WeakRef<platform::DisplayObject>(s), to] {
    if (auto o = w.lock()) wiggle(o, -to);
  });
}

}  // namespace

Ref<platform::Group> create(const Options& o) {
  const double toY = o.toY.value_or(o.y);
  auto outer = platform::display::newGroup(o.parent);
  if (outer->setMask("res/map2/rectMask.png", Dir::Resource)) {
    // The mask is centred on the middle of the path and stays there as the snake passes: from x
    // 100 to 600 it sits at 350 with a horizontal scale of 4.
    outer->mask->x = (o.x + o.toX) / 2;
    outer->mask->y = (o.y + toY) / 2;
    outer->mask->scaleX = std::abs(o.toX - o.x) / 125;
    outer->mask->scaleY = std::abs(toY - o.y) / 125;
  }
  auto moving = platform::display::newGroup(outer);
  moving->x = o.x;
  moving->y = o.y;
  // If the snake cannot be made, the empty group still travels the path and onComplete still runs.
  if (auto s = snake::create(moving, 0, 0)) {
    s->xScale = s->yScale = o.scale;
    if (o.x < o.toX) s->xScale = -s->xScale;  // the art faces left
    wiggle(s, 1);
  }
  const double distance = std::hypot(o.toX - o.x, toY - o.y);
  // Speed is in units per second: 300 units at 60 take 5000 ms. A speed of 0 or less gives a time
  // of 0.
  const auto time = platform::Ms(std::llround(o.speed > 0 ? distance / o.speed * 1000 : 0));
  platform::tweenTo(moving, {prop::x(o.toX), prop::y(toY)}, time)
      .ease(easing::linear)
      .then([w = platform::WeakRef<platform::Group>(moving), done = o.onComplete] {
        auto m = w.lock();
        if (!m) return;
        // The callback runs before the removal, so it receives the group while it is still in
        // place.
        if (done) done(m);
        if (auto p = m->parentRef()) p->removeSelf();  // the masked patch goes with it
        m->removeSelf();
      });
  return moving;
}

}  // namespace snakes
