#pragma once
// The game's own easing curves and the small animations screens reuse: pop-in and pop-out,
// beats, shakes, jiggles, a horizontal swing, a counting number and the screenshot flash.
//
// Every animation is made of tweens of the runtime's tween facility. A tween given no time
// or no easing takes the facility's one default (platform::kDefaultTweenTime and
// platform::defaultEasing()); the module defines no easing besides the four below.
#include <functional>

#include "platform/core/clock.hpp"
#include "platform/core/easing.hpp"
#include "platform/display/display.hpp"

namespace comm::utils {

// Easings, f(t, d, b, c) with p = t / d.
// Cubic in-out with overshoot s = 2.8 on both ends: pulls back about 11.26 % of the change
// below the start, passes the middle at p = 0.5, overshoots to about 111.26 %, ends at b + c.
double inOutCubicOvershoot2(double t, double d, double b, double c);
// The same curve under its other name.
double inOutCubicOvershoot(double t, double d, double b, double c);
// b + c * (14.9975 p^5 - 35.8925 p^4 + 24.595 p^3 - 2.7 p^2): a small dip, up to about
// 107.8 %, ends at b + c.
double overShoot(double t, double d, double b, double c);
// An easing whose value is b + c + amplitude * sin(2 pi frequency p): paired with a relative
// tween of zero change it swings the property around its start value.
platform::Easing easeSin(double frequency, double amplitude);

struct ShowupOptions {
  platform::Ms delay = 0;
  platform::Ms time = -1;  // -1: the default tween duration
  std::function<void()> onComplete{};
  bool fromDismissed = false;  // grow back from what a pop-out left, to scale 1 and opaque
};
// Pop-in: from scale 0.2 and transparent to the object's scale and opacity of now.
void addShowupTransition(const platform::Ref<platform::DisplayObject>& obj, ShowupOptions options = {});

struct DismissOptions {
  platform::Ms time = 250;
  platform::Ms delay = 0;
  std::function<void()> onComplete{};  // runs at the end instead of the removal
  bool remove = false;               // remove the object at the end (when there is no onComplete)
};
// Pop-out: to scale 0.2 and transparent, in-back easing.
void addDismissTransition(const platform::Ref<platform::DisplayObject>& obj, DismissOptions options = {});

// One beat: to `scale` (default easing), then back to the scales of the call (in-cubic).
void oneBeatTransition(const platform::Ref<platform::DisplayObject>& obj, platform::Ms delay = 0,
                       platform::Ms time = 200, double scale = 1.1);
// Endless pulse: grow over `time` (out-sine), shrink over `time` (in-sine), 10 ms apart.
// Without `relative` it runs between `scale` and 1; with it, `scale` is added and taken away.
// It runs until the owner cancels the object's tweens or removes the object.
void smoothBeating(const platform::Ref<platform::DisplayObject>& obj, platform::Ms delay = 0, double scale = 1.1,
                   platform::Ms time = 1000, bool relative = false);
// `count` double pulses up to 1.07, one every 1.2 x `duration`, after `delay`.
void beatTransition(const platform::Ref<platform::DisplayObject>& obj, platform::Ms duration, platform::Ms delay,
                    int count = 6);
// `times` rotation swings -angle/2, +angle/2, 0 over 1, 2 and 1 periods; after each swing the
// angle grows by angleStep and the period by periodStep.
void shakeIt(const platform::Ref<platform::DisplayObject>& obj, double angle = 15, int times = 6,
             platform::Ms period = 50, platform::Ms delay = 0, double angleStep = 0, platform::Ms periodStep = 0);

struct JiggleOptions {
  double angle = 2.5;
  platform::Ms initialDelay = 0;
};
// Endless rotation between -angle and +angle, 180 ms a swing (in-sine).
void jiggle(const platform::Ref<platform::DisplayObject>& obj, JiggleOptions options = {});

// x swings as start + amplitude * sin(2 pi frequency p) over `time` ms after `delay`.
void oscillate(const platform::Ref<platform::DisplayObject>& obj, double frequency, double amplitude,
               platform::Ms time, platform::Ms delay = 0);

// Counts from `from` to `to` over `time` ms after `delay`; the text shows the whole part of
// the number on every change. An empty easing is the default one.
void showScore(const platform::Ref<platform::Text>& text, double from, double to, platform::Easing easing = {},
               platform::Ms time = -1, platform::Ms delay = 0, std::function<void()> onComplete = {});

// The screenshot flash: the sound "flash" and a white sheet over the whole content area, on
// top of everything, fading out over the default tween duration and then removed.
void screenshotEffect();

}  // namespace comm::utils
