/*
 * Draws a button as two overlaid looks, plain and pressed, of which one is visible at a time.
 * create() lays the pieces out in the pictures' own units and then scales the whole group to the
 * wanted height. Touch events swap the looks, move the content and tween the scale, while taps are
 * simply passed to the caller's onTap. The touch focus and `inFocus` tie the end of a press to its
 * beginning.
 */
#include "ui/buttons/action_button.hpp"

#include <algorithm>
#include <string>

#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"

namespace {

constexpr double kSide = 58;
constexpr double kNativeHeight = 122;

// `w` and `h` go together: only `w` is tested, and `h` is dereferenced with it.
platform::Ref<platform::Image> piece(const platform::Ref<platform::Group>& g, const std::string& name,
                                     const double* w = nullptr, const double* h = nullptr) {
  const std::string file = "res/ui2/" + name;
  auto img = w ? platform::display::newImage(g, file, platform::files::Dir::Resource, *w, *h)
               : platform::display::newImage(g, file, platform::files::Dir::Resource);
  if (!img) platform::console::print("ActionButton: picture \"" + file + "\" is missing");
  return img;
}

void buildPieces(const platform::Ref<platform::Group>& g, double centreW, const std::string& suffix) {
  auto left = piece(g, "bttn_sideL" + suffix + ".png");
  auto right = piece(g, "bttn_sideR" + suffix + ".png");
  // Puts each side's centre half a side beyond the centre piece. For a centre of 104 this is 81,
  // and the outer edges fall at 110 either way.
  const double off = 0.5 * (centreW + kSide);
  if (left) left->x = -off;
  if (right) right->x = off;
  if (centreW > 0) piece(g, "bttn_center" + suffix + ".png", &centreW, &kNativeHeight);
}

}  // namespace

platform::Ref<ActionButton> ActionButton::create(ActionButtonOptions options) {
  if (!options.iconGroup) {
    platform::console::print("ActionButton: no content given");
    return nullptr;
  }
  auto b = std::make_shared<ActionButton>();
  b->name = "ActionButton";
  const double s = options.height > 0 ? options.height / kNativeHeight : 1;
  // The width is divided by the scale because the whole group is scaled later: width 220 at height
  // 61 gives s = 0.5 and a centre of 440 - 116 = 324. A width too small for both sides drops the
  // centre, so the button never gets narrower than 116 * s.
  const double centreW = std::max(0.0, options.width / s - 2 * kSide);
  b->actScaleBy = s;
  b->interW = centreW;
  b->btn = platform::display::newGroup(b);
  buildPieces(b->btn, centreW, "");
  b->btn_pressed = platform::display::newGroup(b);
  buildPieces(b->btn_pressed, centreW, "_press");
  b->btn_pressed->isVisible = false;
  b->iconGroup = options.iconGroup;
  b->insert(options.iconGroup);
  b->xScale = b->yScale = s;
  // `options` is moved from here on, so the content and sizes have to be read before this line.
  b->options_ = std::move(options);
  if (b->options_.parent) b->options_.parent->insert(b);
  // Keeping the parent would make parent and button own each other, and neither would be freed.
  b->options_.parent.reset();

  // A button's own listeners run only while it exists.
  auto* self = b.get();
  // The listeners capture a plain pointer, because an owning reference stored inside the button
  // would keep it alive forever.
  b->addTouchListener([self](const platform::TouchEvent& e) { return self->touch(e); });
  b->addTapListener([self](const platform::TapEvent& e) { return self->options_.onTap && self->options_.onTap(e); });
  return b;
}

bool ActionButton::touch(const platform::TouchEvent& e) {
  auto& rt = platform::Runtime::current();
  auto self = std::static_pointer_cast<ActionButton>(shared_from_this());
  auto scaleTo = [&](double f, platform::Ms time) {
    platform::TweenParams p;
    // Targets are multiplied by the button's resting scale, which need not be 1: at 0.5 the
    // pressed scale is 0.495.
    p.set(platform::prop::xScale, f * actScaleBy).set(platform::prop::yScale, f * actScaleBy);
    p.time = time;
    rt.tweens().to(self, std::move(p));
  };
  if (e.phase == platform::TouchPhase::Began) {
    if (!options_.noSound) Sounds::play(Sounds::tap);
    inFocus = true;
    rt.input().setFocus(self, e.id);
    btn->isVisible = false;
    btn_pressed->isVisible = true;
    // The offset is set outright, here to 5 and on release to 0, so content is expected to rest at
    // y = 0.
    if (iconGroup) iconGroup->y = 5;
    scaleTo(0.99, 50);
  } else if ((e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) && inFocus) {
    // A cancelled touch ends the press like a lifted finger.
    scaleTo(1, 65);
    btn->isVisible = true;
    btn_pressed->isVisible = false;
    if (iconGroup) iconGroup->y = 0;
    // The focus is given up only if this button still holds it, so another object's claim on the
    // same touch is left alone.
    if (rt.input().focus(e.id) == self) rt.input().clearFocus(e.id);
    inFocus = false;
  }
  // Every phase counts as handled, moves and unmatched ends included.
  return true;
}
