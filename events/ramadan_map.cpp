#include "events/ramadan_map.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/image_util.hpp"
#include "map/ambient_decor.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

namespace ramadan_map {

std::string getMapName() { return "رمضان"; }

std::optional<PartSize> getPart(const std::string& island) {
  if (island != kIsland) return std::nullopt;
  const double k = platform::Runtime::current().stage().content().width / 800;
  return PartSize{kIslandDesignW * k, kIslandDesignH * k};
}

platform::Ref<game_map::Backdrop> blurredBg(const platform::Ref<platform::Group>& parent, double width, double height,
                                            bool fit, bool lightBlur, std::optional<double> overlayAlpha) {
  namespace display = platform::display;
  auto bg = std::make_shared<game_map::Backdrop>();
  display::place(bg, parent);
  bg->name = "ramadanBackdrop";

  game_map::addStillWater(bg, width, height);

  if (const auto part = getPart(kIsland)) {
    const auto sized = fit ? imageUtil::scaleFit(kIslandImage, part->partW, part->partH / 1.01, width, 0.8 * height)
                           : imageUtil::scaleFill(kIslandImage, part->partW, part->partH, width, 0.8 * height);
    if (sized.image) {
      bg->insert(sized.image);
      sized.image->name = "ramadanIsland";
      auto& blur = sized.image->setEffect("filter.blurGaussian").params;
      blur["horizontalBlurSize"] = lightBlur ? kLightBlur : kBlur;
      blur["verticalBlurSize"] = lightBlur ? kLightBlur : kBlur;
      bg->island = sized.image;
    }
  }

  auto overlay = imageUtil::scaleFill(kOverlay, kOverlayW, kOverlayH, width, height).image;
  if (app_configuration::get(app_configuration::mainNature) != false) {
    birds::Options flock;
    flock.parent = bg;
    flock.y = 0;
    flock.lines = 2;
    birds::newCluster(flock);
  }
  if (overlay) {
    bg->insert(overlay);
    overlay->name = "overlay";
    overlay->alpha = overlayAlpha.value_or(kOverlayAlpha);
    bg->overlay = overlay;
  }
  return bg;
}

}  // namespace ramadan_map
