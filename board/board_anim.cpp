/*
 * Turns a short list of property values into tween parameters and hands them to the current
 * runtime's tweens. Both entry points share one helper for values and timing; the first then adds
 * the offset flag and the completion callback.
 */
#include "board/board_anim.hpp"

#include "platform/core/runtime.hpp"

namespace board_anim {
namespace {
platform::TweenParams params(std::initializer_list<std::pair<const char*, double>> values, platform::Ms time,
                             platform::Ms delay, platform::Easing easing) {
  platform::TweenParams p;
  for (const auto& [k, v] : values) p.set(k, v);
  p.time = time;
  p.delay = delay;
  p.transition = std::move(easing);
  return p;
}
}  // namespace

platform::TweenHandle to(const platform::Ref<platform::DisplayObject>& obj,
                         std::initializer_list<std::pair<const char*, double>> values, platform::Ms time,
                         platform::Ms delay, platform::Easing easing, std::function<void()> done, bool delta) {
  // A null object gives an empty handle before the runtime is asked for, and done is dropped
  // without being called, so nothing that must happen can rely on it then.
  if (!obj) return {};
  auto p = params(values, time, delay, std::move(easing));
  p.delta = delta;
  p.onComplete = std::move(done);
  return platform::Runtime::current().tweens().to(obj, std::move(p));
}

platform::TweenHandle from(const platform::Ref<platform::DisplayObject>& obj,
                           std::initializer_list<std::pair<const char*, double>> values, platform::Ms time,
                           platform::Ms delay, platform::Easing easing) {
  if (!obj) return {};
  return platform::Runtime::current().tweens().from(obj, params(values, time, delay, std::move(easing)));
}

}  // namespace board_anim
