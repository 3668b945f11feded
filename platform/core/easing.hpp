#pragma once
// Easing functions f(t, d, b, c): t elapsed ms, d duration, b start value, c change.
// The value is written as returned (it may overshoot, or ignore c).
#include <functional>
#include <string_view>

namespace platform {

using Easing = std::function<double(double t, double d, double b, double c)>;

namespace easing {
double linear(double t, double d, double b, double c);
double inQuad(double t, double d, double b, double c);
double outQuad(double t, double d, double b, double c);
double inOutQuad(double t, double d, double b, double c);
double outInQuad(double t, double d, double b, double c);
double inCubic(double t, double d, double b, double c);
double outCubic(double t, double d, double b, double c);
double inOutCubic(double t, double d, double b, double c);
double inQuart(double t, double d, double b, double c);
double outQuart(double t, double d, double b, double c);
double inOutQuart(double t, double d, double b, double c);
double inSine(double t, double d, double b, double c);
double outSine(double t, double d, double b, double c);
double inOutSine(double t, double d, double b, double c);
double outInSine(double t, double d, double b, double c);
double inCirc(double t, double d, double b, double c);
double outCirc(double t, double d, double b, double c);
double inOutCirc(double t, double d, double b, double c);
double inExpo(double t, double d, double b, double c);
double outExpo(double t, double d, double b, double c);
double inOutExpo(double t, double d, double b, double c);
double inBack(double t, double d, double b, double c);
double outBack(double t, double d, double b, double c);
double inOutBack(double t, double d, double b, double c);
double inBounce(double t, double d, double b, double c);
double outBounce(double t, double d, double b, double c);
double inOutBounce(double t, double d, double b, double c);
// To the target and back within the duration, ending at the start value.
double continuousLoop(double t, double d, double b, double c);

// By name ("linear", "inOutQuad", "outBounce", ...); an empty function for unknown names.
Easing byName(std::string_view name);
}  // namespace easing

// The one default used by tweens that name no time or no easing (or an empty easing).
constexpr int kDefaultTweenTime = 500;
Easing defaultEasing();

}  // namespace platform
