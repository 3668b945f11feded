#include "map/sea_part.hpp"

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

Ref<SeaPart> SeaPart::create(const Options& o) {
  auto sea = std::make_shared<SeaPart>();
  if (o.parent) o.parent->insert(sea);
  const double w = o.width + 2 * kOverlap, h = o.height + 2 * kOverlap;
  sea->water = platform::display::newRect(sea, 0, 0, w, h);
  sea->water->name = "waves";

  auto fill = std::make_shared<platform::FillPattern>();
  fill->file = o.blurred ? kBlurred : kPure;
  if (auto* provider = platform::Runtime::current().stage().imageProvider())
    fill->image = provider->load(fill->file, platform::files::Dir::Resource);
  if (!fill->image) platform::console::print(std::string("SeaPart: no wave picture ") + fill->file);
  // The fill's scale is one tile's share of the rectangle, so the tile keeps its size in
  // content units whatever the rectangle's.
  if (w > 0) fill->scaleX = kTileShare * kTileWidth / w;
  if (h > 0) fill->scaleY = kTileShare * kTileHeight / h;
  fill->repeat = true;  // wrapping belongs to this fill alone
  sea->water->fillPattern = fill;
  sea->water->alpha = o.alpha;

  if (!o.amplitude || *o.amplitude > 0) {
    // Wobbling water drifts inside its wobble, which wraps the tiles round: the drawn water
    // holds still and only the wobble runs each frame.
    auto& wobble = sea->water->setEffect("filter.wobble").params;
    wobble["amplitude"] = kWobble;
    wobble["repeatX"] = kTileShare * kTileWidth;
    wobble["driftX"] = 0;
    drift(sea->water);
  }
  // Still water (the backdrops') holds still: a drift of about a unit a second under a
  // darkening overlay cannot be seen, yet every step of it would redraw the whole screen.
  return sea;
}

void SeaPart::drift(const Ref<platform::Shape>& water) {
  // Ends with the rectangle: a removed target drops its tween and so the chain.
  const platform::TweenValue step = platform::TweenProp{"effect.driftX"}(kDriftStep * kTileShare * kTileWidth);
  platform::tweenTo(water, {step}, kDriftTime)
      .relative()
      .ease(platform::easing::linear)
      .then([water] { drift(water); });
}
