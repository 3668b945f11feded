#pragma once
// The map's sprite sheets, and the waterfall loops drawn on island pictures: three frames
// played forward without end.
#include <memory>
#include <string>

#include "platform/display/display.hpp"

namespace map_sprites {

// A sheet of the art: "<base>.png" with its frame table "<base>.json" beside it; nullptr (and
// a console line) when either is missing.
std::shared_ptr<platform::ImageSheet> sheet(const std::string& base);

// "res/map2/small_waterfall.png", one loop in 320 ms (the "usa" island, the "waterfall" scenery).
platform::Ref<platform::Sprite> smallWaterfall(const platform::Ref<platform::Group>& parent, double x, double y);
// "res/map2/waterfall_frames.png", one loop in 330 ms (the "waterfall" island).
platform::Ref<platform::Sprite> waterfallFrames(const platform::Ref<platform::Group>& parent, double x, double y);

}  // namespace map_sprites
