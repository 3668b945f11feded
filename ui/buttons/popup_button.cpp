/*
 * Builds the sheet-drawn button and runs its press cycle. create() draws a plain and a pressed
 * strip in native units, puts the content above them and scales the whole. touch() starts a press
 * and release() undoes it step by step, so the two must stay mirror images of each other. tap() is
 * separate from the press look and calls the caller's handler. withLabel() makes the text content
 * and goes through create() like any other caller.
 */
#include "ui/buttons/popup_button.hpp"

#include <algorithm>

#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/input/input.hpp"
#include "ui/buttons/button_sheet.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "ui/dialogs/popup.hpp"

namespace {

// These match the side frames of the button sheet, 64 x 122, and the layout sums rely on that.
constexpr double kSide = 64;
constexpr double kNativeHeight = 122;

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test comes first because the unsigned subtraction would wrap for a string shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One look (plain or pressed) of the strip, laid out around x = 0.
void buildPieces(const platform::Ref<platform::Group>& g, const std::string& color, bool cut, double centreW,
                 const std::string& suffix) {
  platform::Ref<platform::Image> left, right;
  if (cut) {
    left = buttonSheet::image(g, color + "_cut_side_L" + suffix);
    right = buttonSheet::image(g, color + "_cut_side_R" + suffix);
  } else {
    left = buttonSheet::image(g, color + "_side" + suffix);
    right = buttonSheet::image(g, color + "_side" + suffix);
    // The plain side exists as one picture only, so the right end is the left one mirrored. Cut
    // sides have a picture for each end.
    if (right) right->xScale = -1;
  }
  // With a width of 220 the centre is 92, the side centres lie at 78 and the outer edges at 110. A
  // side that could not be made is skipped and the others keep their places.
  const double off = 0.5 * (centreW + kSide);
  if (left) left->x = -off;
  if (right) right->x = off;
  if (centreW > 0) buttonSheet::image(g, color + "_center" + suffix, centreW, kNativeHeight);
}

}  // namespace

platform::Ref<PopupButton> PopupButton::create(PopupButtonOptions options) {
  if (!options.iconGroup) {
    platform::console::print("PopupButton: no content given");
    return nullptr;
  }
  auto b = std::make_shared<PopupButton>();
  b->name = "PopupButton";
  std::string color = options.color.empty() ? std::string("green") : options.color;
  bool cut = options.isCut;
  if (endsWith(color, "_cut")) {
    // "blue_cut" becomes "blue" with `cut` set. The ending has to go because the frame names are
    // put together from the bare colour, the piece and the look.
    color.resize(color.size() - 4);
    cut = true;
  }

  const double s = options.height > 0 ? options.height / kNativeHeight : 1;
  // Undoes the scale applied to the group below: width 220 at height 61 gives s = 0.5, a working
  // width of 440 and a centre of 312, and (312 + 128) * 0.5 is 220 again.
  const double workW = options.width / s;
  const double centreW = std::max(0.0, workW - 2 * kSide);
  b->actScaleBy = s;
  b->interW = centreW;

  b->btn = platform::display::newGroup(b);
  buildPieces(b->btn, color, cut, centreW, "");
  b->btn_pressed = platform::display::newGroup(b);
  buildPieces(b->btn_pressed, color, cut, centreW, "_down");
  b->btn_pressed->isVisible = false;

  b->iconGroup = options.iconGroup;
  // Inserted after both strips, so that the content lies on top of whichever look is showing.
  b->insert(options.iconGroup);
  b->xScale = b->yScale = s;
  // Nothing may be read from `options` after this move; the content and sizes were taken above.
  b->options_ = std::move(options);
  if (b->options_.parent) b->options_.parent->insert(b);
  b->options_.parent.reset();  // the tree holds the button; the button does not hold its parent

  // A button's own listeners run only while it exists.
  auto* self = b.get();
  // An owning reference captured here would be a cycle from the button to itself, so the listeners
  // hold a plain pointer.
  b->addTouchListener([self](const platform::TouchEvent& e) { return self->touch(e); });
  b->addTapListener([self](const platform::TapEvent& e) { return self->tap(e); });
  return b;
}

bool PopupButton::touch(const platform::TouchEvent& e) {
  if (!enabled) return false;
  auto& rt = platform::Runtime::current();
  auto self = std::static_pointer_cast<PopupButton>(shared_from_this());
  if (e.phase == platform::TouchPhase::Began) {
    inFocus = true;
    if (options_.soundOnTouch && !options_.noSound) Sounds::play(Sounds::tap);
    rt.input().setFocus(self, e.id);
    btn->isVisible = false;
    btn_pressed->isVisible = true;
    // The shift is relative, which keeps whatever y the caller gave the content; release() takes
    // the same 3 back.
    if (iconGroup) iconGroup->y += 3;
    platform::TweenParams p;
    // touchScaleTo is a share of the resting scale: 0.97 on a button scaled by 0.5 tweens to
    // 0.485.
    p.set(platform::prop::xScale, options_.touchScaleTo * actScaleBy).set(platform::prop::yScale, options_.touchScaleTo * actScaleBy);
    p.time = 50;
    rt.tweens().to(self, std::move(p));
  } else if ((e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) && inFocus) {
    // A cancelled touch ends the press like a lifted finger, so the button never stays down.
    release(e.id);
  }
  return true;
}

// Expects a press in progress: called without one, it would lift the content 3 units above its
// place. touch() checks `inFocus` for that reason.
void PopupButton::release(int touchId) {
  auto& rt = platform::Runtime::current();
  auto self = std::static_pointer_cast<PopupButton>(shared_from_this());
  platform::TweenParams p;
  p.set(platform::prop::xScale, actScaleBy).set(platform::prop::yScale, actScaleBy);
  p.time = 65;
  rt.tweens().to(self, std::move(p));
  btn->isVisible = true;
  btn_pressed->isVisible = false;
  if (iconGroup) iconGroup->y -= 3;
  // Another object may have taken this touch over in the meantime, and its focus must not be
  // cleared.
  if (rt.input().focus(touchId) == self) rt.input().clearFocus(touchId);
  inFocus = false;
}

bool PopupButton::tap(const platform::TapEvent& e) {
  // Stands before the `enabled` test so that taps on a disabled button still sound. With
  // soundOnTouch the sound belongs to the finger going down, and playing it here would double it.
  if (!options_.noSound && !options_.soundOnTouch) Sounds::play(Sounds::tap);
  if (!enabled) return false;
  return options_.onTap ? options_.onTap(e) : false;
}

platform::Ref<PopupButton> PopupButton::withLabel(const platform::Ref<platform::Group>& parent, const std::string& label,
                                                  const std::string& color, double width, double height,
                                                  double textSize, std::function<void()> onTap) {
  // Made without a parent, since create() inserts it into the button.
  auto text = popup::centredText(nullptr, label, app_consts::tileFont, textSize, "#FFFFFF");
  // Leaves a margin of 40 across and 30 down; a height of 0 is taken as 110. A button of width 220
  // and height 0 fits its label into 180 x 80.
  comm::utils::fixTextSize(text, textSize, width - 40, (height > 0 ? height : 110) - 30);
  PopupButtonOptions o;
  o.parent = parent;
  o.width = width;
  o.height = height;
  o.color = color;
  o.iconGroup = text;
  o.onTap = [onTap = std::move(onTap)](const platform::TapEvent&) {
    if (onTap) onTap();
    // The tap counts as handled even when no callback was given.
    return true;
  };
  auto b = create(std::move(o));
  if (b) b->name = label;
  return b;
}
