/*
 * Chains tweens into a shuttle: moveTo runs the trip, and its callbacks run the pause, the turn
 * and then moveTo again with the two ends swapped.
 */
#include "map/decor/shuttle.hpp"

#include <cmath>

#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"

namespace prop = platform::prop;
namespace easing = platform::easing;

namespace shuttle {

bool atEdge(double x) { return x <= 0 || x >= platform::Runtime::current().stage().content().width; }

void moveTo(const platform::Ref<platform::DisplayObject>& obj, double& edgeX, double target, platform::Ms delay,
            const std::shared_ptr<const Rule>& rule) {
  edgeX = obj->x;
  if (rule->beforeTrip) rule->beforeTrip();
  const platform::Ms time = rule->tripTime(std::abs(obj->x - target));
  platform::tweenTo(obj, {prop::x(target)}, time)
      .delay(delay)
      .ease(easing::linear)
      .then([w = platform::WeakRef<platform::DisplayObject>(obj), &edgeX, rule] {
        auto o = w.lock();
        // Asked only when a trip ends, so a oneMove set midway still lets the vehicle reach its
        // target.
        if (!o || o->isRemoved() || (rule->oneMove && rule->oneMove())) return;
        platform::tweenTo(o, {prop::xScale(-o->xScale)}, rule->turnTime)
            .delay(rule->pause(*o))
            .ease(easing::inOutSine)
            .then([w, &edgeX, rule] {
              auto o2 = w.lock();
              if (!o2) return;
              if (rule->turned) rule->turned();
              // The target is copied from edgeX before the new trip overwrites it: after 100 to
              // 500 the vehicle heads for 100 and edgeX becomes 500.
              moveTo(o2, edgeX, edgeX, kSetOut, rule);
            });
      });
}

}  // namespace shuttle
