/*
 * Builds rope-and-shape decorations and paper borders out of pictures and animates them with
 * delayed tweens. hang makes one decoration: it sets the starting pose, then tweens to a rest pose
 * with the shape at x 0, y 0 and rotation 0; hangRow and showFanooses repeat it over a row.
 * showFanooses also fills a static list of weak references, which swingList turns into live
 * decorations when a touch asks for a swing. swing moves away from that rest pose and back, so it
 * relies on the values hang ends with.
 */
#include "events/ramadan_decor.hpp"

#include <algorithm>

#include "foundation/device/comm_device.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

namespace RamadanDecor {

using platform::tweenTo;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

// Weak references, so the list does not keep a decoration alive after its screen has let it go.
struct Swinging {
  platform::WeakRef<platform::Group> group;
  platform::WeakRef<platform::Image> shape, rope;
  double ropeLen = 0;
};

std::vector<Swinging>& swingers() {
  static std::vector<Swinging> list;
  return list;
}
PV_TEST_RESET([] { swingers().clear(); })

const platform::ContentArea& content() { return platform::Runtime::current().stage().content(); }

// Every touch event on a home decoration swings the whole list; the touch goes on beneath.
void swingOnTouch(const platform::Ref<platform::DisplayObject>& part) {
  if (!part) return;
  part->addTouchListener([](const platform::TouchEvent&) {
    for (const Hanging& h : swingList()) swing(h);
    return false;
  });
}

}  // namespace

Hanging hang(const platform::Ref<platform::Group>& parent, const Item& item, double x, platform::Ms delay, Drop drop) {
  double L = item.ropeLen, scale = item.scale;
  if (comm_device::isIphoneX()) {
    // A rope of 170 becomes 230 and a scale of 0.6 becomes 0.54. The longer L is kept in
    // h.ropeLen, so a later swing is sized by it too.
    L += 60;
    scale *= 0.9;
  }
  const bool home = drop == Drop::Home;
  Hanging h;
  h.ropeLen = L;
  h.group = platform::display::newGroup(parent);
  h.group->name = std::string("deco_") + item.kind;
  h.group->x = x;
  h.group->y = L;

  // The group's origin lies L below the parent's top line and the rope's rest position is -L, so
  // with L 60 it runs from -60 to 30 in the group.
  const double ropeH = L + 30;
  h.rope = platform::display::newImage(h.group, "res/ui2/ramadan/home/deco_line.png", platform::files::Dir::Resource,
                                       item.ropeWidth, ropeH);
  if (h.rope) {
    h.rope->anchorY = 0;  // the top centre, on the parent's top line
    if (home) {
      h.rope->y = -3 * L;
      h.rope->rotation = 20;
      tweenTo(h.rope, {prop::y(-L)}, 1000).delay(delay).ease(easing::outBounce);
    } else {
      h.rope->y = -L;
      h.rope->setHeight(0);
      h.rope->rotation = 30;
      tweenTo(h.rope, {prop::height(ropeH)}, 1000).delay(delay).ease(easing::outBounce);
    }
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
    h.shape->yScale = home ? scale : 0;
    // Home starts with the whole picture above the parent's top line: with L 60 and a height of
    // 100, y is -160 in the group, which is -100 in the parent. Popup starts on that line with no
    // height.
    h.shape->y = home ? -(L + h.shape->height()) : -L;
    h.shape->x = -30;
    h.shape->rotation = 50;
    if (home) {
      tweenTo(h.shape, {prop::y(0)}, 1000).delay(delay).ease(easing::outBounce);
    } else {
      tweenTo(h.shape, {prop::y(0), prop::yScale(scale)}, 1000).delay(delay).ease(easing::outBounce);
    }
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

// --- The home screen ------------------------------------------------------------------------

void showFanooses(const platform::Ref<platform::Group>& parent, platform::Ms delay) {
  auto group = platform::display::newGroup(parent);
  group->name = "fanooses";
  auto& list = swingers();
  // Groups of an earlier call are not removed here; they only leave the list, and a touch on one
  // of them then swings the new decorations.
  list.clear();
  const double W = content().width;
  for (const Item& item : kScreenRow) {
    Hanging h = hang(group, item, item.x * W, delay, Drop::Home);
    swingOnTouch(h.shape);
    swingOnTouch(h.rope);
    list.push_back({h.group, h.shape, h.rope, h.ropeLen});
  }
}

std::vector<Hanging> swingList() {
  std::vector<Hanging> out;
  for (const Swinging& s : swingers()) {
    Hanging h{s.group.lock(), s.shape.lock(), s.rope.lock(), s.ropeLen};
    // A group can still be referenced elsewhere after it was taken off the display, so a
    // successful lock is not enough.
    if (h.group && !h.group->isRemoved()) out.push_back(std::move(h));
  }
  return out;
}

void swing(const Hanging& item) {
  const double L = item.ropeLen;
  if (item.shape) {
    // The throw grows with the rope: L 150 gives (-100, -40), L 60 gives (-40, -16).
    tweenTo(item.shape, {prop::x(-100 * L / 150), prop::y(-40 * L / 150), prop::rotation(30)}, 500).ease(easing::outBack);
    // The delay counts from the same moment as the first tween, leaving 150 ms at the far point
    // between the two.
    tweenTo(item.shape, {prop::x(0), prop::y(0), prop::rotation(0)}, 500).delay(650).ease(easing::inBack);
  }
  if (item.rope) {
    tweenTo(item.rope, {prop::rotation(40)}, 500).ease(easing::outBack);
    tweenTo(item.rope, {prop::rotation(0)}, 500).delay(650).ease(easing::inBack);
  }
}

void showPapers(const platform::Ref<platform::Group>& parent, platform::Ms delay, Point rightCorner, Point leftCorner) {
  const auto& ca = content();
  const auto dir = platform::files::Dir::Resource;
  auto group = platform::display::newGroup(parent);
  group->name = "papers";
  if (auto bottom = platform::display::newImage(group, kPaperBottom, dir)) {
    bottom->name = "paperBottom";
    bottom->anchorY = 1;
    // The picture is drawn for an 800-unit screen: on a wider one (an iPad) it is stretched to
    // the screen's width, so that no bare end shows at either side.
    const double wide = std::max(ca.width, ca.actualWidth);
    // An 800-unit picture on a 1000-unit screen gets 1.25; the first test avoids dividing by zero.
    if (bottom->width() > 0 && bottom->width() < wide) bottom->xScale = wide / bottom->width();
    bottom->x = ca.centerX() + 2 * ca.width;
    bottom->y = ca.height - (comm_device::isTall() ? 20 : 0);
    tweenTo(bottom, {prop::x(ca.centerX())}, 800).delay(delay + 500).ease(easing::linear);
  }
  // anchorX picks which top corner of the piece lands on the point: 0 the left one, 1 the right
  // one.
  auto corner = [&](const char* file, const char* name, double anchorX, Point at) {
    auto piece = platform::display::newImage(group, file, dir);
    if (!piece) return;
    piece->name = name;
    piece->anchorX = anchorX;
    piece->anchorY = 0;
    piece->x = at.x;
    piece->y = at.y - ca.width;
    tweenTo(piece, {prop::y(at.y)}, 500).delay(delay).ease(easing::linear);
  };
  corner(kPaperRight, "paperRight", 0, rightCorner);
  corner(kPaperLeft, "paperLeft", 1, leftCorner);
}

}  // namespace RamadanDecor
