/*
 * Loads sprite sheets from a picture and the Json frame table of the same base name, and starts
 * endless three-frame loops from them. Both waterfalls go through loop(), which returns nullptr
 * when the sheet or the sprite cannot be made, so callers have to check.
 */
#include "map/map_sprites.hpp"

#include <string>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

namespace map_sprites {

namespace {

platform::Ref<platform::Sprite> loop(const platform::Ref<platform::Group>& parent, const std::string& base,
                                     platform::Ms time, double x, double y) {
  auto sheet = map_sprites::sheet(base);
  if (!sheet) return nullptr;
  platform::SpriteSequence seq;
  seq.name = "loop";
  // Frames 1 to 3 share the given time, so 320 ms leaves about 107 ms a frame.
  seq.start = 1;
  seq.count = 3;
  seq.time = time;
  auto s = platform::display::newSprite(parent, sheet, {seq});
  if (!s) return nullptr;
  s->x = x;
  s->y = y;
  s->setSequence("loop");
  s->play();
  return s;
}

}  // namespace

// The frame table lies beside the sheet ("<name>.json").
std::shared_ptr<platform::ImageSheet> sheet(const std::string& base) {
  using platform::files::Dir;
  auto text = platform::files::readText(base + ".json", Dir::Resource);
  // Parsing runs without exceptions: a malformed table comes back discarded and ends like a
  // missing one, in nullptr and a console line.
  auto desc = text ? platform::Json::parse(*text, nullptr, false) : platform::Json();
  auto made = desc.is_discarded() || desc.is_null() ? nullptr
                                                    : platform::ImageSheet::create(base + ".png", Dir::Resource, desc);
  if (!made) platform::console::print("map_sprites: no sheet " + base + ".png");
  return made;
}

platform::Ref<platform::Sprite> smallWaterfall(const platform::Ref<platform::Group>& parent, double x, double y) {
  return loop(parent, "res/map2/small_waterfall", 320, x, y);
}

platform::Ref<platform::Sprite> waterfallFrames(const platform::Ref<platform::Group>& parent, double x, double y) {
  return loop(parent, "res/map2/waterfall_frames", 330, x, y);
}

}  // namespace map_sprites
