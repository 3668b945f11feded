/*
 * Tweens a single progress value from 0 to 1 and recomputes the object's colour from it at each
 * step, so the three channels move in step under one easing.
 */
#include "foundation/config/transition_color.hpp"

#include "foundation/config/colors.hpp"
#include "platform/core/runtime.hpp"

namespace transition_color {

std::optional<platform::TweenHandle> fromtocolor(const platform::Ref<platform::DisplayObject>& object,
                                                 std::string_view from, std::string_view to, double timeMs,
                                                 double delayMs, platform::Easing easing,
                                                 std::function<void()> onComplete) {
  if (!object) return std::nullopt;
  const auto a = colors::toRGB(from);
  const auto b = colors::toRGB(to);
  // No tween exists after an early return, so onComplete is not called either.
  if (!a || !b) return std::nullopt;
  const colors::RGBA start = *a;
  const double dr = b->r - a->r, dg = b->g - a->g, db = b->b - a->b;
  using platform::prop::progress;
  // The start colour and differences are captured by value because the callback outlives this
  // call. With a start of 10 and an end of 30 the difference is 20, and progress 0.5 gives 20.
  auto value = platform::TweenValues::of({progress(0)}, [object, start, dr, dg, db](platform::TweenValues& v) {
    const double p = v.get(progress);
    // The alpha is read from the object at each step, so a change of opacity made meanwhile is
    // kept.
    object->setFillColor(start.r + p * dr, start.g + p * dg, start.b + p * db, object->fill.a);
  });
  platform::TweenParams params;
  params.set(progress, 1.0);
  params.time = static_cast<platform::Ms>(timeMs);
  params.delay = static_cast<platform::Ms>(delayMs);
  params.transition = easing ? std::move(easing) : platform::Easing(platform::easing::linear);
  params.owner = object;  // ends with the object it colours
  params.onComplete = std::move(onComplete);
  return platform::Runtime::current().tweens().to(value, std::move(params));
}

}  // namespace transition_color
