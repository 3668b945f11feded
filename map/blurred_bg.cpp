/*
 * Builds a still island backdrop by stacking layers in a group whose origin is the middle of the
 * content area. Insertion order is paint order: water first, then the island band, then the birds,
 * with the overlay brought to the front at the end. The water helper stands apart from the rest,
 * so it can also fill a group that has no island. Everything is placed around the group's origin,
 * so moving the group moves the whole picture.
 */
#include "map/blurred_bg.hpp"

#include <algorithm>

#include "foundation/config/colors.hpp"
#include "map/ambient_decor.hpp"
#include "map/game_map.hpp"
#include "map/sea_part.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

namespace game_map {

void addStillWater(const platform::Ref<platform::Group>& bg, double width, double height) {
  auto ocean = platform::display::newRect(bg, 0, 0, width, height);
  if (auto c = colors::toRGB(colors::oceanColor)) ocean->setFillColor(c->r, c->g, c->b);
  SeaPart::Options sea;
  sea.parent = bg;
  sea.width = width;
  sea.height = height;
  sea.amplitude = 0;
  sea.blurred = true;
  sea.alpha = 1;
  SeaPart::create(sea);
}

platform::Ref<Backdrop> blurredBg2(const platform::Ref<platform::Group>& parent, const std::string& key,
                                   double width, double height, bool fit, bool keepBlur, double overlayAlpha,
                                   bool flock) {
  namespace display = platform::display;
  const auto& ca = platform::Runtime::current().stage().content();
  auto bg = std::make_shared<Backdrop>();
  display::place(bg, parent);
  bg->name = "backdrop";
  // Water, island and overlay hold still once they have come in: kept as one picture, so a
  // frame that redraws part of the screen paints that part once instead of every layer.
  bg->cacheDrawing = true;
  bg->x = ca.centerX();
  bg->y = ca.centerY();

  addStillWater(bg, width, height);

  // An empty key skips the lookup, and a key without a band yields null; either way the water,
  // birds and overlay are still built.
  if (map_part* part = key.empty() ? nullptr : getPart(key)) {
    auto holder = display::newGroup(bg);
    bg->islandPart = part->renderInGroup(holder, false, PartDrawing::Mode::Main);
    const double W = ca.width;
    const double partH = bg->islandPart ? bg->islandPart->bandHeight : part->partH;
    // The smaller ratio wins, so the band fits both limits. For a band of 800 x 600 in an area of
    // 800 x 1200, min(810 / 800, 900 / 600) gives 1.0125.
    const double scale =
        fit && part->partW > 0 && partH > 0 ? std::min((width + 10) / part->partW, 0.75 * height / partH) : 1;
    holder->xScale = holder->yScale = scale;
    if (bg->islandPart && bg->islandPart->bg) {
      bg->island = bg->islandPart->bg;
      // Cancels the picture's own x after scaling, which brings it to the backdrop's vertical
      // centre line.
      holder->x = -bg->island->x * scale;
      holder->y = -0.5 * partH * scale + 0.1 * ca.height;
      auto& blur = bg->island->setEffect("filter.blurGaussian").params;
      const double size = keepBlur ? kLightBlur : kBackdropBlur;
      blur["horizontalBlurSize"] = size;
      blur["verticalBlurSize"] = size;
    } else {
      holder->x = -W / 2;
      holder->y = -0.3 * W;
    }
  }

  // A flock of two lines crosses the backdrop, under the overlay.
  if (flock) {
    birds::Options birdsOptions;
    birdsOptions.parent = bg;
    birdsOptions.y = 100;
    birdsOptions.lines = 2;
    birds::newCluster(birdsOptions);
  }

  auto overlay = display::newImage(bg, kBackdropOverlay, platform::files::Dir::Resource);
  if (overlay) {
    // The larger ratio covers both directions: an area of 1024 x 910 gives max(2, 1) = 2, and the
    // surplus height runs over the edges.
    const double cover = std::max(width / 512, height / 910);
    overlay->xScale = overlay->yScale = cover;
    overlay->alpha = overlayAlpha >= 0 ? overlayAlpha : 0.56;
    overlay->name = "overlay";
    overlay->toFront();
    bg->overlay = overlay;
  }
  return bg;
}

}  // namespace game_map
