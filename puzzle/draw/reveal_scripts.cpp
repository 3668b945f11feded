/*
 * Plays row entrances by scheduling tweens on one sprite per call, with start times worked out
 * from the base delay and the sprite's index. The small helpers at the top build single motions,
 * and the scripts below combine them and hand onDone to the tween that ends last. Callers reach a
 * script through find(), which looks in a fixed table. Tweens running side by side on a sprite
 * mostly touch different properties. The one script that waits on a timer compares the run number
 * from runOf() before it goes on.
 */
#include "puzzle/draw/reveal_scripts.hpp"

#include <map>
#include <memory>
#include <utility>

#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/runtime.hpp"

namespace revealScripts {

namespace {

using platform::DisplayObject;
using platform::Easing;
using platform::Ms;
using platform::Ref;
using platform::TweenParams;
using Done = std::function<void()>;

platform::Tweens& tweens() { return platform::Runtime::current().tweens(); }

// Raises a negative delay to 0, so a script may subtract from its base delay without checking. A
// time of -1 is passed on unchanged.
TweenParams tp(Ms delay, Ms time = -1, Easing easing = {}) {
  TweenParams p;
  p.delay = delay < 0 ? 0 : delay;
  p.time = time;
  p.transition = std::move(easing);
  return p;
}

Easing overshoot() { return comm::utils::inOutCubicOvershoot2; }
Easing inOutSine() { return platform::easing::inOutSine; }

// Sets onComplete only when done holds a function, so a script can leave done out on all but its
// last tween.
void from(const Ref<DisplayObject>& s, TweenParams p, Done done = {}) {
  if (done) p.onComplete = std::move(done);
  tweens().from(s, std::move(p));
}
void to(const Ref<DisplayObject>& s, TweenParams p, Done done = {}) {
  if (done) p.onComplete = std::move(done);
  tweens().to(s, std::move(p));
}

// Pop, fade in the same tween.
void pop(const Ref<DisplayObject>& s, Ms delay, Done done = {}, Ms time = -1) {
  from(s, tp(delay, time, overshoot()).set(platform::prop::xScale, 0.1).set(platform::prop::yScale, 0.1).set(platform::prop::alpha, 0), std::move(done));
}

// Pop with a parallel fade from alpha 0 that may also start from other values.
void popFade(const Ref<DisplayObject>& s, Ms delay, std::vector<platform::TweenValue> fadeFrom,
             Easing fadeEasing, Done done) {
  from(s, tp(delay, -1, overshoot()).set(platform::prop::xScale, 0.1).set(platform::prop::yScale, 0.1));
  auto p = tp(delay, -1, std::move(fadeEasing)).set(platform::prop::alpha, 0);
  for (auto& [k, v] : fadeFrom) p.set(k, v);
  from(s, std::move(p), std::move(done));
}

// Pop whose fade also starts at the absolute y -50.
void popDropping(const Ref<DisplayObject>& s, Ms delay, Done done) { popFade(s, delay, {platform::prop::y(-50)}, {}, std::move(done)); }

// Slide in by dx (relative), out-sine.
void slide(const Ref<DisplayObject>& s, Ms delay, double dx, Done done = {}) {
  auto p = tp(delay, -1, platform::easing::outSine).set(platform::prop::x, dx);
  p.delta = true;
  from(s, std::move(p), std::move(done));
}

// The fade runs from delay to delay + 100 and the fall from delay + 50 to delay + 350, so done
// belongs to the fall.
void drop(const Ref<DisplayObject>& s, Ms delay, Done done = {}) {
  from(s, tp(delay, 100).set(platform::prop::alpha, 0));
  auto p = tp(delay + 50, 300, inOutSine()).set(platform::prop::y, -200);
  p.delta = true;
  from(s, std::move(p), std::move(done));
}

void blink(const Ref<DisplayObject>& s, Ms delay, Done done = {}) { from(s, tp(delay, 50).set(platform::prop::alpha, 0), std::move(done)); }
// The fade starts 25 ms after the given time and ends 75 ms after it. blinkStory6 relies on this
// to overlap one sprite's exit with the next one's entrance.
void vanish(const Ref<DisplayObject>& s, Ms at, Done done = {}) { to(s, tp(at + 25, 50).set(platform::prop::alpha, 0), std::move(done)); }

// With withY the sprite also starts at the absolute y 0. Pass false when the caller tweens y
// itself, as zoomSteps5 does for sprite 2, or two tweens would drive the same property.
void zoom(const Ref<DisplayObject>& s, Ms delay, bool withY, Done done) {
  auto p = tp(delay, 200).set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2).set(platform::prop::alpha, 0);
  if (withY) p.set(platform::prop::y, 0);
  from(s, std::move(p), std::move(done));
}

void bigZoom(const Ref<DisplayObject>& s, Ms delay, Done done) {
  from(s, tp(delay, 300).set(platform::prop::xScale, 3).set(platform::prop::yScale, 3).set(platform::prop::alpha, 0).set(platform::prop::y, 0), std::move(done));
}

// Runs fn after ms when the sprite is still there and no new entrance started meanwhile.
void later(const Ref<DisplayObject>& s, Ms ms, std::function<void(const Ref<DisplayObject>&)> fn) {
  int run = runOf(*s);
  platform::after(s, ms < 0 ? 0 : ms, [s, run, fn = std::move(fn)] {
    if (runOf(*s) == run) fn(s);
  });
}

double contentWidth() { return comm_device::contentArea().width; }

// --- The scripts --------------------------------------------------------------------------

void boardTimetable3(const Ref<DisplayObject>& s, Ms, int i, int, Done done) {
  Ms d = 550 + 450 * i;
  if (i != 3) return pop(s, d, std::move(done));
  s->rotation = 0;
  pop(s, d, [s, done = std::move(done)] { to(s, tp(80, -1, platform::easing::inBack).set(platform::prop::rotation, 90), done); });
}

void boardTimetable7(const Ref<DisplayObject>& s, Ms, int i, int, Done done) { pop(s, 550 + 450 * i, std::move(done)); }

void evenSlides4(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  Ms d = b + 450 * i;
  // The pop changes scale and alpha and the slide changes x, so both can run over the same delay.
  if (i == 2) return pop(s, d), slide(s, d, 150, std::move(done));
  if (i == 4) return pop(s, d), slide(s, d, -150, std::move(done));
  pop(s, d, std::move(done));
}

void evenSlides5(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  Ms d = b + 500 * i;
  if (i != 3 && i != 4) return pop(s, d, std::move(done));
  pop(s, d);
  slide(s, d, i == 3 ? 150 : -150);
  double scale = i == 3 ? 1.1 : 0.8;
  // These scales are absolute. Sprite 4 enters at b + 2000, so its resize starts 500 ms after its
  // entrance does.
  to(s, tp(b + 2500, -1, overshoot()).set(platform::prop::xScale, scale).set(platform::prop::yScale, scale), std::move(done));
}

void twoGroups10(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  // The first five start 120 ms apart, from b + 120 to b + 600. Subtracting 400 puts sprite 6 at b
  // + 1100, a 500 ms pause, and the rest follow every 250 ms.
  pop(s, i <= 5 ? b + 120 * i : b + 250 * i - 400, std::move(done));
}

void twoGroups5(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  // Sprites 1 to 3 start at b, b + 150 and b + 300; sprites 4 and 5 at b + 500 and b + 950.
  if (i <= 3) return popFade(s, b + 150 * (i - 1), {platform::prop::rotation(10)}, inOutSine(), std::move(done));
  popFade(s, b + 500 + 450 * (i - 4), {platform::prop::y(-50)}, inOutSine(), std::move(done));
}

void lateMover5(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  if (i <= 3) return pop(s, b + 500 * i, std::move(done));
  if (i == 5) return pop(s, b + 1500, std::move(done));
  // The time of 200 is explicit so that the pop ends at b + 2200, just when the two moves begin.
  // The y move lasts 200 ms longer than the x move and therefore carries done.
  pop(s, b + 2000, {}, 200);
  auto px = tp(b + 2200, 1000).set(platform::prop::x, 200);
  px.delta = true;
  from(s, std::move(px));
  auto py = tp(b + 2200, 1200, platform::easing::inOutBack).set(platform::prop::y, -80);
  py.delta = true;
  from(s, std::move(py), std::move(done));
}

void riseFall4(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  if (i <= 2) return from(s, tp(b + 600 * i + 400, 600, overshoot()).set(platform::prop::y, 30).set(platform::prop::alpha, 0), std::move(done));
  popFade(s, b + 650 * i, {platform::prop::y(-200)}, {}, std::move(done));
}

void mirrorFlip7(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  if (i == 7) return popFade(s, b + 3500, {platform::prop::x(-800), platform::prop::y(-50)}, {}, std::move(done));
  // A replay finds sprite 2 where its last tweens left it, at x -150 and y 20, so its start
  // position is set again.
  if (i == 2) {
    s->x = 140;
    s->y = 0;
  }
  // Must come before the entrance is scheduled, as the pop grows the sprite towards the scale it
  // has now. Sprite 7 has already returned and keeps its placed scale.
  s->xScale = -1;
  if (i != 2) return popDropping(s, b + 200 * i, std::move(done));
  popDropping(s, b + 200 * i, {});
  to(s, tp(b + 2000, 200).set(platform::prop::xScale, 1));
  to(s, tp(b + 2000, 900).set(platform::prop::x, -150));
  to(s, tp(b + 4000, -1, overshoot()).set(platform::prop::alpha, 0.5).set(platform::prop::y, 20).set(platform::prop::xScale, 0.7).set(platform::prop::yScale, -0.7),
     std::move(done));
}

void wiggleLateGroup7(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  if (i <= 2) {
    if (i == 2) return popDropping(s, b + 450 * i, std::move(done));
    popDropping(s, b + 450 * i, {});
    auto p = tp(b + 1250, 500, platform::easing::continuousLoop).set(platform::prop::x, 30);
    p.delta = true;
    // Four rounds of 500 ms from b + 1250 end at b + 3250, and done runs after the last of them.
    p.iterations = 4;
    return to(s, std::move(p), std::move(done));
  }
  // For sprite 3 the scale starts at b + 1750 and the fade at b + 1760; for sprite 7 at b + 1950
  // and b + 2240. The 800 ms fade carries done.
  from(s, tp(b + 1600 + 50 * i, -1, overshoot()).set(platform::prop::xScale, 0.1).set(platform::prop::yScale, 0.1));
  from(s, tp(b + 1400 + 120 * i, 800).set(platform::prop::alpha, 0).set(platform::prop::y, -50), std::move(done));
}

void zoomSteps4(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) { zoom(s, b + 500 * i, true, std::move(done)); }

void zoomSteps5(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  Ms d = b + 500 * i;
  if (i == 2) {
    zoom(s, d, false, {});
    // The zoom ends at d + 200, and the rise from y 50 starts 100 ms later.
    return from(s, tp(d + 300, 400).set(platform::prop::y, 50), std::move(done));
  }
  if (i == 4) {
    zoom(s, d, false, {});
    return to(s, tp(b + 3000, 500, platform::easing::continuousLoop).set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2),
              std::move(done));
  }
  zoom(s, d, true, std::move(done));
}

void zoomSteps8(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  // Subtracting 390 brings sprite 6 in at b + 3510, only 260 ms after sprite 5 at b + 3250. The
  // other gaps are 650 ms.
  bigZoom(s, i <= 5 ? b + 650 * i : b + 650 * i - 390, std::move(done));
}

void swingCross2(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  // Half the content width places the row's edges: with a width of 320, sprite 2 comes from x -260
  // and sprite 1 ends at x 80.
  double half = contentWidth() / 2;
  if (i != 1) return from(s, tp(b + 1750, 500).set(platform::prop::x, -half - 100), std::move(done));
  // The last run left this sprite near the right edge, so x is reset before the swing. Two swings
  // of 1000 ms end at b + 2050, when the final move starts.
  s->x = 0;
  from(s, tp(b + 50, 2000).set(platform::prop::y, -200));
  auto swing = tp(b + 50, 1000, platform::easing::continuousLoop).set(platform::prop::x, 50);
  swing.iterations = 2;
  from(s, std::move(swing));
  to(s, tp(b + 2050, 300).set(platform::prop::x, half - 80), std::move(done));
}

void wipe5(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  // Sprite 1 just stands there, so done is called before this function returns and must hold a
  // function.
  if (i == 1) return done();
  if (i == 2) {
    auto& e = s->setEffect("filter.linearWipe");
    e.params["directionX"] = 1;
    e.params["directionY"] = 0;
    e.params["smoothness"] = 0.05;
    e.params["progress"] = 0;
    return to(s, tp(b, 3200).set(platform::prop::effectProgress, 1), std::move(done));
  }
  // Sprite 3 stretches from b + 450 to b + 1350 and fades in from b + 850 to b + 950, so the
  // stretch carries done.
  from(s, tp(b - 1800 + 750 * i, 900).set(platform::prop::yScale, 0.5).set(platform::prop::y, 0), std::move(done));
  from(s, tp(b - 1400 + 750 * i, 100).set(platform::prop::alpha, 0));
}

// Sprites 1 and 3: in from nothing, later squashed away.
void blinkInOut(const Ref<DisplayObject>& s, Ms in, Ms out, Done done) {
  from(s, tp(in, -1, platform::easing::inBack).set(platform::prop::alpha, 0).set(platform::prop::xScale, 0.1).set(platform::prop::yScale, 0.1));
  to(s, tp(out, 400, platform::easing::outBack).set(platform::prop::alpha, 0).set(platform::prop::yScale, 0.1), std::move(done));
}

void blinkStory6(const Ref<DisplayObject>& s, Ms b, int i, int, Done done) {
  switch (i) {
    case 1: return blinkInOut(s, b + 500, b + 1500, std::move(done));
    case 2:
      drop(s, b + 2050);
      // Timed from b + 3400, the second drop starts at b + 5400 and the fade out at b + 6125.
      return later(s, b + 3400, [done = std::move(done)](const Ref<DisplayObject>& sprite) {
        drop(sprite, 2000);
        vanish(sprite, 2700, done);
      });
    case 3: return blinkInOut(s, b + 3300, b + 4600, std::move(done));
    // Sprite 5 appears at b + 6200 and sprite 4 starts to fade at b + 6225, so the spot is not
    // empty between them. Sprites 5 and 6 overlap the same way.
    case 4: return blink(s, b + 5900), vanish(s, b + 6200, std::move(done));
    case 5: return blink(s, b + 6200), vanish(s, b + 6400, std::move(done));
    case 6: return blink(s, b + 6400, std::move(done));
    // An index outside 1 to 6 is hidden and reported done at once.
    default: s->alpha = 0; return done();
  }
}

const std::map<std::string, RevealScript, std::less<>>& table() {
  // Built on the first call and kept until the program ends, so pointers from find() stay valid.
  // The transparent comparison lets a string_view be looked up without making a string.
  static const std::map<std::string, RevealScript, std::less<>> t{
      {"boardTimetable3", boardTimetable3}, {"boardTimetable7", boardTimetable7},
      {"evenSlides4", evenSlides4},         {"evenSlides5", evenSlides5},
      {"twoGroups10", twoGroups10},         {"twoGroups5", twoGroups5},
      {"lateMover5", lateMover5},           {"riseFall4", riseFall4},
      {"mirrorFlip7", mirrorFlip7},         {"wiggleLateGroup7", wiggleLateGroup7},
      {"zoomSteps4", zoomSteps4},           {"zoomSteps5", zoomSteps5},
      {"zoomSteps8", zoomSteps8},           {"swingCross2", swingCross2},
      {"wipe5", wipe5},                     {"blinkStory6", blinkStory6},
  };
  return t;
}

}  // namespace

const RevealScript* find(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (auto& [k, v] : table()) out.push_back(k);
  return out;
}

// A missing or non-integer stamp counts as run 0.
int runOf(const platform::DisplayObject& sprite) {
  auto it = sprite.userData.find("revealRun");
  return it != sprite.userData.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace revealScripts
