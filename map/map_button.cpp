#include "map/map_button.hpp"

#include "foundation/ui_helpers/sounds.hpp"
#include "platform/services/files.hpp"

platform::Ref<MapButton> MapButton::create(const Options& o) {
  using platform::files::Dir;
  auto b = std::make_shared<MapButton>();
  if (o.parent) o.parent->insert(b);
  const std::string base = "res/ui2/bttn_" + o.shape;
  b->face = platform::display::newImage(b, base + ".png", Dir::Resource);
  b->pressedFace = platform::display::newImage(b, base + "_press.png", Dir::Resource);
  if (b->pressedFace) b->pressedFace->isVisible = false;
  if (!o.icon.empty()) b->icon = platform::display::newImage(b, o.icon, Dir::Resource);
  auto onTap = o.onTap;
  std::weak_ptr<MapButton> weak = b;
  b->addTouchListener([weak](const platform::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    const bool down = e.phase == platform::TouchPhase::Began || (e.phase == platform::TouchPhase::Moved && self->hitsContentPoint(e.x, e.y));
    if (e.phase == platform::TouchPhase::Began) Sounds::play(Sounds::tap);
    if (self->face) self->face->isVisible = !down || !self->pressedFace;
    if (self->pressedFace) self->pressedFace->isVisible = down;
    if (self->icon) self->icon->y = down ? 3 : 0;
    return true;
  });
  b->addTapListener([weak, onTap](const platform::TapEvent&) {
    if (weak.lock() && onTap) onTap();
    return true;
  });
  return b;
}
