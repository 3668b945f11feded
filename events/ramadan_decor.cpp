#include "events/ramadan_decor.hpp"

#include "foundation/device/comm_device.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"

namespace RamadanDecor {

using platform::tweenTo;
namespace prop = platform::prop;
namespace easing = platform::easing;

Hanging hang(const platform::Ref<platform::Group>& parent, const Item& item, double x, platform::Ms delay) {
  double L = item.ropeLen, scale = item.scale;
  if (comm_device::isIphoneX()) {
    L += 60;
    scale *= 0.9;
  }
  Hanging h;
  h.ropeLen = L;
  h.group = platform::display::newGroup(parent);
  h.group->name = std::string("deco_") + item.kind;
  h.group->x = x;
  h.group->y = L;

  const double ropeH = L + 30;
  h.rope = platform::display::newImage(h.group, "res/ui2/ramadan/home/deco_line.png", platform::files::Dir::Resource,
                                       item.ropeWidth, ropeH);
  if (h.rope) {
    h.rope->anchorY = 0;  // the top centre, on the parent's top line
    h.rope->y = -L;
    h.rope->setHeight(0);
    h.rope->rotation = 30;
    tweenTo(h.rope, {prop::height(ropeH)}, 1000).delay(delay).ease(easing::outBounce);
    tweenTo(h.rope, {prop::rotation(0)}, 500).delay(delay).ease(easing::inCirc);
  }

  const std::string kind = item.kind;
  h.shape = platform::display::newImage(h.group, "res/ui2/ramadan/home/deco_" + kind + ".png", platform::files::Dir::Resource);
  if (h.shape) {
    if (kind == "moon") {
      h.shape->anchorX = 0.2;
      h.shape->anchorY = 0.1;
    } else {
      h.shape->anchorY = 0;  // its top centre, where the rope's last 30 units lie over its ring
    }
    h.shape->xScale = scale;
    h.shape->yScale = 0;
    h.shape->y = -L;
    h.shape->x = -30;
    h.shape->rotation = 50;
    tweenTo(h.shape, {prop::y(0), prop::yScale(scale)}, 1000).delay(delay).ease(easing::outBounce);
    tweenTo(h.shape, {prop::rotation(0)}, 500).delay(delay).ease(easing::outCirc);
    tweenTo(h.shape, {prop::x(0)}, 500).delay(delay).ease(easing::inCirc);
  }
  return h;
}

platform::Ref<platform::Group> hangRow(const platform::Ref<platform::Group>& parent, const std::array<Item, 7>& row,
                                       double width, platform::Ms delay) {
  auto group = platform::display::newGroup(parent);
  group->name = "ramadanDecor";
  for (const Item& item : row) hang(group, item, item.x * width, delay);
  return group;
}

}  // namespace RamadanDecor
