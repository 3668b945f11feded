/*
 * Maps elapsed time t in a run of length d to a value that starts at b and changes by c, so c is a
 * difference and not the end value. The curves divide t by d, or by half of it, and then shape the
 * result, so d must not be zero. They hold no state and do not limit t to the range 0 to d. byName
 * finds a curve by its name.
 */
#include "platform/core/easing.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

namespace platform::easing {
namespace {
constexpr double kPi = std::numbers::pi;
// Sets how far inBack and outBack leave the range: about 10 percent of c.
constexpr double kBack = 1.70158;
}  // namespace

double linear(double t, double d, double b, double c) { return c * t / d + b; }
double inQuad(double t, double d, double b, double c) { t /= d; return c * t * t + b; }
double outQuad(double t, double d, double b, double c) { t /= d; return -c * t * (t - 2) + b; }
double inOutQuad(double t, double d, double b, double c) {
  // Dividing by half the duration makes t run from 0 to 2, with the halves meeting at 1. With d =
  // 100, b = 0, c = 10, t = 75 becomes 1.5, then 0.5, and gives -5 * (0.5 * -1.5 - 1) = 8.75.
  t /= d / 2;
  if (t < 1) return c / 2 * t * t + b;
  t -= 1;
  return -c / 2 * (t * (t - 2) - 1) + b;
}
double outInQuad(double t, double d, double b, double c) {
  // Each half plays a whole curve over half the change: the doubled t runs from 0 to d, and the
  // second half starts at b + c / 2, where the first ended.
  if (t < d / 2) return outQuad(t * 2, d, b, c / 2);
  return inQuad(t * 2 - d, d, b + c / 2, c / 2);
}
double inCubic(double t, double d, double b, double c) { t /= d; return c * t * t * t + b; }
double outCubic(double t, double d, double b, double c) { t = t / d - 1; return c * (t * t * t + 1) + b; }
double inOutCubic(double t, double d, double b, double c) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t + b;
  // Now t runs from -1 to 0 and its cube stays negative, so adding 2 carries the value from c / 2
  // to c.
  t -= 2;
  return c / 2 * (t * t * t + 2) + b;
}
double inQuart(double t, double d, double b, double c) { t /= d; return c * t * t * t * t + b; }
double outQuart(double t, double d, double b, double c) { t = t / d - 1; return -c * (t * t * t * t - 1) + b; }
double inOutQuart(double t, double d, double b, double c) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t + b;
  t -= 2;
  // An even power loses the sign of t, so c is negated here, unlike in the cubic curve.
  return -c / 2 * (t * t * t * t - 2) + b;
}
double inSine(double t, double d, double b, double c) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
double outSine(double t, double d, double b, double c) { return c * std::sin(t / d * (kPi / 2)) + b; }
double inOutSine(double t, double d, double b, double c) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }
double outInSine(double t, double d, double b, double c) {
  if (t < d / 2) return outSine(t * 2, d, b, c / 2);
  return inSine(t * 2 - d, d, b + c / 2, c / 2);
}
// The max keeps the root real when t / d goes past 1, where sqrt would give NaN.
double inCirc(double t, double d, double b, double c) { t /= d; return -c * (std::sqrt(std::max(0.0, 1 - t * t)) - 1) + b; }
double outCirc(double t, double d, double b, double c) { t = t / d - 1; return c * std::sqrt(std::max(0.0, 1 - t * t)) + b; }
double inOutCirc(double t, double d, double b, double c) {
  t /= d / 2;
  if (t < 1) return -c / 2 * (std::sqrt(std::max(0.0, 1 - t * t)) - 1) + b;
  t -= 2;
  return c / 2 * (std::sqrt(std::max(0.0, 1 - t * t)) + 1) + b;
}
// The power is 1/1024 at t = 0, so without the test the curve would start slightly off b. outExpo
// has the same gap at its end.
double inExpo(double t, double d, double b, double c) { return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b; }
double outExpo(double t, double d, double b, double c) { return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b; }
double inOutExpo(double t, double d, double b, double c) {
  if (t == 0) return b;
  if (t == d) return b + c;
  t /= d / 2;
  if (t < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
  return c / 2 * (-std::pow(2, -10 * (t - 1)) + 2) + b;
}
double inBack(double t, double d, double b, double c) { t /= d; return c * t * t * ((kBack + 1) * t - kBack) + b; }
double outBack(double t, double d, double b, double c) { t = t / d - 1; return c * (t * t * ((kBack + 1) * t + kBack) + 1) + b; }
double inOutBack(double t, double d, double b, double c) {
  // Each half covers only c / 2, so a larger factor, about 2.595, keeps the overshoot near 10
  // percent of the whole c.
  double s = kBack * 1.525;
  t /= d / 2;
  if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
double outBounce(double t, double d, double b, double c) {
  t /= d;
  // 7.5625 is 2.75 squared, so this first arc reaches exactly c at t = 1 / 2.75. The later arcs
  // are centred on their own low points and raised so that they meet at c too.
  if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
  if (t < 2 / 2.75) { t -= 1.5 / 2.75; return c * (7.5625 * t * t + .75) + b; }
  if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return c * (7.5625 * t * t + .9375) + b; }
  t -= 2.625 / 2.75;
  return c * (7.5625 * t * t + .984375) + b;
}
// Plays outBounce backwards in time and upside down; b is added outside, so the inner call starts
// from 0.
double inBounce(double t, double d, double b, double c) { return c - outBounce(d - t, d, 0, c) + b; }
double inOutBounce(double t, double d, double b, double c) {
  if (t < d / 2) return inBounce(t * 2, d, 0, c) * .5 + b;
  return outBounce(t * 2 - d, d, 0, c) * .5 + c * .5 + b;
}
double continuousLoop(double t, double d, double b, double c) {
  // Linear there and back: the target at half time, the start again at the end.
  double half = d / 2;
  if (t <= half) return b + c * (t / half);
  return b + c * ((d - t) / half);
}

Easing byName(std::string_view name) {
  static const std::unordered_map<std::string, double (*)(double, double, double, double)> table = {
      {"linear", linear},       {"inQuad", inQuad},         {"outQuad", outQuad},
      {"inOutQuad", inOutQuad}, {"outInQuad", outInQuad},   {"inCubic", inCubic},
      {"outCubic", outCubic},   {"inOutCubic", inOutCubic}, {"inQuart", inQuart},
      {"outQuart", outQuart},   {"inOutQuart", inOutQuart}, {"inSine", inSine},
      {"outSine", outSine},     {"inOutSine", inOutSine},   {"outInSine", outInSine},
      {"inCirc", inCirc},       {"outCirc", outCirc},       {"inOutCirc", inOutCirc},
      {"inExpo", inExpo},       {"outExpo", outExpo},       {"inOutExpo", inOutExpo},
      {"inBack", inBack},       {"outBack", outBack},       {"inOutBack", inOutBack},
      {"inBounce", inBounce},   {"outBounce", outBounce},   {"inOutBounce", inOutBounce},
      {"continuousLoop", continuousLoop},
  };
  // The keys are std::string and the default hash takes no string_view, so the name is copied for
  // the lookup.
  auto it = table.find(std::string(name));
  // An unknown name, including one in different case, gives a default-constructed Easing and not a
  // fallback curve.
  if (it == table.end()) return {};
  return it->second;
}

}  // namespace platform::easing

namespace platform {
Easing defaultEasing() { return easing::outQuad; }
}  // namespace platform
