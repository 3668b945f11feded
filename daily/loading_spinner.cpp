/*
 * Describes a four-frame sheet, loads the picture against it and hands back a sprite that is
 * already playing, or null when the sheet or the sprite cannot be made.
 */
#include "daily/loading_spinner.hpp"

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

namespace res::daily::loading {

platform::Ref<platform::Sprite> showSprite(const platform::Ref<platform::Group>& parent) {
  using platform::Json;
  Json frames = Json::array();
  // The step of 66 leaves 2 pixels between frames: k = 3 gives x 199, whose right edge at 263
  // still fits the 264-wide sheet.
  for (int k = 0; k < 4; ++k) frames.push_back({{"x", 1 + 66 * k}, {"y", 1}, {"width", 64}, {"height", 64}});
  auto sheet = platform::ImageSheet::create("res/daily/loading.png", platform::files::Dir::Resource,
                                            Json{{"frames", frames}, {"sheetContentWidth", 264}, {"sheetContentHeight", 66}});
  if (!sheet) {
    platform::console::print("res.daily.loading: \"res/daily/loading.png\" does not load");
    return nullptr;
  }
  platform::SpriteSequence allWay;
  allWay.name = "allWay";
  allWay.start = 1;
  allWay.count = 4;
  allWay.time = 700;
  allWay.loopCount = 0;
  auto s = platform::display::newSprite(parent, sheet, {allWay});
  if (!s) return nullptr;
  s->setSequence("allWay");
  s->play();
  return s;
}

}  // namespace res::daily::loading
