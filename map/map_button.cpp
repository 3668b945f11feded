/*
 * Builds a picture button and handles its pressed look and its taps. Touches and taps have
 * separate listeners: touches play the sound, take the focus and swap the faces, while taps reach
 * the stored handler. Both read the enabled flag when the event arrives, so it can be changed at
 * any time after the button is made.
 */
#include "map/map_button.hpp"

#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

Ref<MapButton> MapButton::create(const Options& o) {
  using platform::files::Dir;
  auto b = std::make_shared<MapButton>();
  if (o.parent) o.parent->insert(b);
  // The pictures are inserted face first, pressed face next and icon last, which keeps the icon on
  // top of both faces.
  const std::string base = "res/ui2/bttn_" + o.shape;
  b->btn = platform::display::newImage(b, base + ".png", Dir::Resource);
  b->btn_pressed = platform::display::newImage(b, base + "_press.png", Dir::Resource);
  if (b->btn_pressed) b->btn_pressed->isVisible = false;
  if (!o.icon.empty()) b->icon = platform::display::newImage(b, o.icon, Dir::Resource);
  b->onTap_ = o.onTap;
  MapButton* self = b.get();  // listeners end with the button
  if (!o.disableEffects) b->addTouchListener([self](const platform::TouchEvent& e) { return self->onTouch(e); });
  b->addTapListener([self](const platform::TapEvent& e) {
    // A disabled button, or one without a handler, reports the tap as not consumed.
    if (!self->enabled || !self->onTap_) return false;
    return self->onTap_(e);
  });
  return b;
}

bool MapButton::onTouch(const platform::TouchEvent& e) {
  if (!enabled) return false;
  auto& input = platform::Runtime::current().input();
  switch (e.phase) {
    case platform::TouchPhase::Began:
      if (!noSound) Sounds::play(touchSound ? std::string_view(*touchSound) : Sounds::tap);
      // Taking the focus for this touch id brings the lift to the button even when the finger has
      // slid off; without it the pressed look could stay.
      input.setFocus(shared_from_this(), e.id);
      showPressed(true);
      break;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Cancelled:
      showPressed(false);
      input.clearFocus(e.id);
      break;
    case platform::TouchPhase::Moved:
      break;
  }
  return true;
}

void MapButton::showPressed(bool pressed) {
  // With no pressed picture the normal face stays visible, and only the icon moves.
  if (btn) btn->isVisible = !pressed || !btn_pressed;
  if (btn_pressed) btn_pressed->isVisible = pressed;
  if (icon) icon->y = pressed ? kIconPressedY : 0;
}
