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
  if (!a || !b) return std::nullopt;
  const colors::RGBA start = *a;
  const double dr = b->r - a->r, dg = b->g - a->g, db = b->b - a->b;
  platform::WeakRef<platform::DisplayObject> weak = object;
  auto progress = platform::TweenValues::create({{"p", 0.0}}, [weak, start, dr, dg, db](platform::TweenValues& v) {
    auto obj = weak.lock();
    if (!obj || obj->isRemoved()) return;
    const double p = v.get("p");
    obj->setFillColor(start.r + p * dr, start.g + p * dg, start.b + p * db, obj->fill.a);
  });
  platform::TweenParams params;
  params.set("p", 1.0);
  params.time = static_cast<platform::Ms>(timeMs);
  params.delay = static_cast<platform::Ms>(delayMs);
  params.transition = easing ? std::move(easing) : platform::Easing(platform::easing::linear);
  // The progress object lives as long as its tween.
  params.onComplete = [progress, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  };
  params.onCancel = [progress] {};
  return platform::Runtime::current().tweens().to(progress, std::move(params));
}

}  // namespace transition_color
