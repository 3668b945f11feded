/*
 * Turns each animation into one or more TweenParams handed to the runtime's tween facility, so the
 * calls return at once and the motion plays out later. Fixed sequences are queued up front with
 * growing delays, while the endless ones chain themselves: the onComplete of one tween starts the
 * next. Functions that take an object or a text return on null, and the internal helpers rely on
 * that check. The curves share one progress calculation and plug into a tween as its transition.
 */
#include "foundation/ui_helpers/comm_utils_anim.hpp"

#include <cmath>
#include <numbers>
#include <memory>
#include <string>

#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"

namespace comm::utils {

using platform::DisplayObject;
using platform::Ms;
using platform::Ref;
using platform::TweenParams;

namespace {

platform::Tweens& tweens() { return platform::Runtime::current().tweens(); }

// A duration of zero or less counts as finished, which avoids the division and lets the curves
// below return their end value.
double progress(double t, double d) {
  if (d <= 0) return 1;
  return t / d;
}

// One cubic, g(x) = 3.8x^3 - 2.8x^2, serves both halves: the first runs it at half size, the
// second mirrors it around the middle. At p = 0.25, g(0.5) = -0.225 gives -0.1125; at p = 0.75 the
// mirror gives 1.1125.
double cubicOvershoot(double p) {
  constexpr double s = 2.8;
  auto g = [](double x) { return (s + 1) * x * x * x - s * x * x; };
  if (p < 0.5) return g(2 * p) / 2;
  double x = 2 * p - 1;
  return (1 - g(1 - x)) / 2 + 0.5;
}

TweenParams scaleTo(double sx, double sy, Ms time, Ms delay, platform::Easing ease) {
  TweenParams p;
  p.set(platform::prop::xScale, sx).set(platform::prop::yScale, sy);
  p.time = time;
  p.delay = delay;
  p.transition = std::move(ease);
  return p;
}

TweenParams rotationTo(double angle, Ms time, Ms delay, platform::Easing ease) {
  TweenParams p;
  p.set(platform::prop::rotation, angle);
  p.time = time;
  p.delay = delay;
  p.transition = std::move(ease);
  return p;
}

}  // namespace

double inOutCubicOvershoot2(double t, double d, double b, double c) {
  double p = progress(t, d);
  // From the end on, the exact target is returned, so neither rounding nor a late t leaves the
  // property off b + c.
  if (p >= 1) return b + c;
  return b + c * cubicOvershoot(p);
}

double inOutCubicOvershoot(double t, double d, double b, double c) { return inOutCubicOvershoot2(t, d, b, c); }

double overShoot(double t, double d, double b, double c) {
  double p = progress(t, d);
  if (p >= 1) return b + c;
  double p2 = p * p, p3 = p2 * p, p4 = p3 * p, p5 = p4 * p;
  // The four coefficients add up to 1, so the curve meets the early return above without a jump.
  // Halfway, at p = 0.5, it stands at about 0.625 of the change.
  return b + c * (14.9975 * p5 - 35.8925 * p4 + 24.595 * p3 - 2.7 * p2);
}

platform::Easing easeSin(double frequency, double amplitude) {
  // There is no end guard here: at p = 1 the sine is zero only when frequency is a multiple of
  // 0.5. A frequency of 0.25 ends a full amplitude away from b + c.
  return [frequency, amplitude](double t, double d, double b, double c) {
    return b + c + amplitude * std::sin(2 * std::numbers::pi * frequency * progress(t, d));
  };
}

void addShowupTransition(const Ref<DisplayObject>& obj, ShowupOptions options) {
  if (!obj) return;
  TweenParams p;
  p.time = options.time;
  p.delay = options.delay;
  p.transition = inOutCubicOvershoot2;
  p.onComplete = std::move(options.onComplete);
  // After a pop-out the object's own values are scale 0.2 and alpha 0, so a from-tween would have
  // nowhere to go. This branch therefore names its targets, while the other takes the present
  // values as the end.
  if (options.fromDismissed) {
    p.set(platform::prop::xScale, 1).set(platform::prop::yScale, 1).set(platform::prop::alpha, 1);
    tweens().to(obj, std::move(p));
  } else {
    p.set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2).set(platform::prop::alpha, 0);
    tweens().from(obj, std::move(p));
  }
}

void addDismissTransition(const Ref<DisplayObject>& obj, DismissOptions options) {
  if (!obj) return;
  TweenParams p;
  p.set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2).set(platform::prop::alpha, 0);
  p.time = options.time;
  p.delay = options.delay;
  p.transition = platform::easing::inBack;
  // A given onComplete wins over `remove`. With neither, the object stays in its group, small and
  // transparent, which is the state fromDismissed grows back from.
  if (options.onComplete) {
    p.onComplete = std::move(options.onComplete);
  } else if (options.remove) {
    p.onComplete = [obj] { obj->removeSelf(); };
  }
  tweens().to(obj, std::move(p));
}

void oneBeatTransition(const Ref<DisplayObject>& obj, Ms delay, Ms time, double scale) {
  if (!obj) return;
  // Read at the call, not when the delay is over, so the object should be at its resting scale by
  // now. An object at 0.8 goes to 1.1 with the default scale, then back to 0.8.
  double sx = obj->xScale, sy = obj->yScale;
  auto grow = scaleTo(scale, scale, time, delay, {});
  // A tween's callbacks never run after its object was removed, so they may hold it.
  grow.onComplete = [obj, sx, sy, time] { tweens().to(obj, scaleTo(sx, sy, time, 0, platform::easing::inCubic)); };
  tweens().to(obj, std::move(grow));
}

namespace {

void beatGrow(const Ref<DisplayObject>& o, Ms delay, double scale, Ms time, bool relative);

// The second half of the endless pulse; it and beatGrow start each other from onComplete.
// `relative` has to travel through both, because a relative shrink takes away exactly what the
// growth added: with scale 0.1, 0.8 goes to 0.9 and back to 0.8.
void beatShrink(const Ref<DisplayObject>& o, double scale, Ms time, bool relative) {
  auto p = relative ? scaleTo(-scale, -scale, time, 10, platform::easing::inSine)
                    : scaleTo(1, 1, time, 10, platform::easing::inSine);
  p.delta = relative;
  p.onComplete = [o, scale, time, relative] { beatGrow(o, 10, scale, time, relative); };
  tweens().to(o, std::move(p));
}

void beatGrow(const Ref<DisplayObject>& o, Ms delay, double scale, Ms time, bool relative) {
  auto p = scaleTo(scale, scale, time, delay, platform::easing::outSine);
  p.delta = relative;
  // The caller's delay is spent on the first growth only; later rounds use the fixed 10 ms pause.
  p.onComplete = [o, scale, time, relative] { beatShrink(o, scale, time, relative); };
  tweens().to(o, std::move(p));
}

}  // namespace

void smoothBeating(const Ref<DisplayObject>& obj, Ms delay, double scale, Ms time, bool relative) {
  if (!obj) return;
  beatGrow(obj, delay, scale, time, relative);
}

void beatTransition(const Ref<DisplayObject>& obj, Ms duration, Ms delay, int count) {
  // A count of zero or less must stop here, since the duration is divided by it below.
  if (!obj || count <= 0) return;
  double D = double(duration);
  double q = D / count;
  Ms quarter = Ms(std::llround(q / 4));
  for (int k = 0; k < count; ++k) {
    double s = double(delay) + k * 1.2 * D;
    auto at = [&](double t) { return Ms(std::llround(t)); };
    // All pulses are queued now, told apart only by their delays, which are rounded to whole
    // milliseconds from the exact values so that rounding doesn't build up from pulse to pulse.
    tweens().to(obj, scaleTo(1.07, 1.07, quarter, at(s), inOutCubicOvershoot));
    tweens().to(obj, scaleTo(1.035, 1.035, quarter, at(s + q / 4), {}));
    tweens().to(obj, scaleTo(1.07, 1.07, quarter, at(s + 3 * q / 4), inOutCubicOvershoot));
    tweens().to(obj, scaleTo(1, 1, quarter, at(s + 0.75 * D), {}));
  }
}

void shakeIt(const Ref<DisplayObject>& obj, double angle, int times, Ms period, Ms delay, double angleStep,
             Ms periodStep) {
  if (!obj) return;
  Ms d = delay;
  for (int i = 0; i < times; ++i) {
    // With angle 15 and period 50, the first round turns to -7.5 at 0 ms, to 7.5 at 50 ms and back
    // to 0 at 150 ms. The middle swing covers twice the angle, hence its double time.
    tweens().to(obj, rotationTo(-angle / 2, period, d, platform::easing::inOutSine));
    tweens().to(obj, rotationTo(angle / 2, 2 * period, d + period, platform::easing::inOutSine));
    tweens().to(obj, rotationTo(0, period, d + 3 * period, platform::easing::inOutSine));
    // Must come before the period grows: the next round starts when this one, four old periods
    // long, has ended.
    d += 4 * period;
    angle += angleStep;
    period += periodStep;
  }
}

namespace {

void jiggleSwing(const Ref<DisplayObject>& o, double angle, Ms delay) {
  auto p = rotationTo(angle, 180, delay, platform::easing::inSine);
  p.onComplete = [o, angle] { jiggleSwing(o, -angle, 0); };
  tweens().to(o, std::move(p));
}

}  // namespace

void jiggle(const Ref<DisplayObject>& obj, JiggleOptions options) {
  if (!obj) return;
  jiggleSwing(obj, -options.angle, options.initialDelay);
}

void oscillate(const Ref<DisplayObject>& obj, double frequency, double amplitude, Ms time, Ms delay) {
  if (!obj) return;
  TweenParams p;
  // A relative change of zero makes c zero, so all movement comes from the easing's sine term
  // around the starting x.
  p.set(platform::prop::x, 0);
  p.delta = true;
  p.time = time;
  p.delay = delay;
  p.transition = easeSin(frequency, amplitude);
  tweens().to(obj, std::move(p));
}

void showScore(const Ref<platform::Text>& text, double from, double to, platform::Easing easing, Ms time,
               Ms delay, std::function<void()> onComplete) {
  if (!text) return;
  using platform::prop::value;
  auto counter = platform::TweenValues::of({value(from)}, [text](platform::TweenValues& v) {
    // floor rounds down below zero too, so -0.5 shows as -1. An easing that overshoots also shows:
    // counting from 0 to 100 with overShoot passes 107 before settling.
    text->setText(std::to_string(static_cast<long long>(std::floor(v.get(value)))));
  });
  TweenParams p;
  p.set(value, to);
  p.time = time;
  p.delay = delay;
  p.transition = std::move(easing);
  // The tween runs on the counter, not on the text, so the text has to be named as its owner.
  p.owner = text;
  p.onComplete = std::move(onComplete);
  tweens().to(counter, std::move(p));
}

void screenshotEffect() {
  Sounds::play(Sounds::flash);
  auto& stage = platform::Runtime::current().stage();
  const auto& ca = stage.content();
  auto sheet = platform::display::newRect(stage.topLayer(), ca.centerX(), ca.centerY(), ca.width, ca.height);
  sheet->setFillColor(1, 1, 1, 1);
  sheet->name = "screenshotFlash";
  // Holds the sheet and is copied into both callbacks, so whichever way the fade ends, the sheet
  // is taken out.
  auto removeSheet = [sheet] { sheet->removeSelf(); };
  TweenParams p;
  p.set(platform::prop::alpha, 0);
  p.onComplete = removeSheet;
  // A cancelled fade (a screen that cancels every tween as it hides) must not leave a white
  // sheet over everything.
  p.onCancel = removeSheet;
  tweens().to(sheet, std::move(p));
}

}  // namespace comm::utils
