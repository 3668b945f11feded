/*
 * Loads the picture that matches the state, sizes and tints the image from it, and places it in
 * the parent last, so a failed load returns before anything is placed; a later flip reloads and
 * tints again.
 */
#include "ui/widgets/toggle_button.hpp"

#include "foundation/config/colors.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

Ref<ToggleButton> ToggleButton::create(const Ref<platform::Group>& parent, const std::string& onImage,
                                       const std::string& offImage, bool state, std::optional<std::string> color) {
  auto b = std::make_shared<ToggleButton>();
  b->name = "toggle";  // the caller names it by its role ("sound")
  b->state = state;
  b->onImg = onImage;
  b->offImg = offImage;
  b->color = std::move(color);
  const std::string& file = state ? onImage : offImage;
  if (!b->setImage(file, platform::files::Dir::Resource)) {
    platform::console::print("ToggleButton: image \"" + file + "\" does not load");
    return nullptr;
  }
  // The size comes from the first picture's pixels alone; toggle() does not set it again.
  b->naturalWidth = b->data->pixelWidth;
  b->naturalHeight = b->data->pixelHeight;
  b->setWidth(b->naturalWidth);
  b->setHeight(b->naturalHeight);
  b->tint();
  platform::display::place(b, parent);
  return b;
}

void ToggleButton::toggle() {
  state = !state;
  const std::string& file = state ? onImg : offImg;
  // The state has already flipped here, so a failed load prints a line but keeps the new state.
  if (!setImage(file, platform::files::Dir::Resource))
    platform::console::print("ToggleButton: image \"" + file + "\" does not load");
  tint();
}

void ToggleButton::tint() {
  // With no colour, or one toRGB cannot parse, the fill colour is left untouched.
  if (!color) return;
  if (auto c = colors::toRGB(*color)) setFillColor(c->r, c->g, c->b, c->a);
}
