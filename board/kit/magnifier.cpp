/*
 * Shows an enlarged capture of the screen beneath a circular lens. build sets up the mask, the
 * ring and a per-frame refresh, which takes a new capture only when the lens's own x or y has
 * changed. ImageMagnifier::move therefore only has to set the position, and the next frame updates
 * the view.
 */
#include "board/kit/magnifier.hpp"

#include <algorithm>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/capture.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

Ref<magnifier> magnifier::create() { return create(Options{}); }

Ref<magnifier> magnifier::create(Options options) {
  auto lens = std::make_shared<magnifier>();
  platform::display::place(lens, nullptr);
  // Runs after make_shared because build calls shared_from_this, which does not work inside a
  // constructor.
  lens->build(options);
  return lens;
}

void magnifier::build(const Options& o) {
  auto& rt = platform::Runtime::current();
  name = "magnifier";
  diameter_ = o.diameter.value_or(0.3 * rt.stage().content().width);
  // refresh divides by the zoom, so zero or a negative value falls back to 1.2.
  zoom_ = o.zoom > 0 ? o.zoom : 1.2;
  bulge_ = o.bulge;
  const double r = radius();
  maskedGroup = platform::display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
  maskedGroup->name = "maskedGroup";
  auto ring = platform::display::newCircle(maskedGroup, 0, 0, r);
  ring->name = "ring";
  ring->setFillColor(0, 0, 0, 0);
  ring->setStrokeColor(0, 0, 0, 1);
  ring->strokeWidth = kRingWidth;
  if (maskedGroup->setMask(kMaskFile, platform::files::Dir::Resource)) {
    // The mask's disc is half as wide as its image, hence the factor 2: at diameter 220 the scale
    // is 0.88 and the disc radius 125 becomes 110.
    maskedGroup->mask->scaleX = maskedGroup->mask->scaleY = 2 * diameter_ / kMaskSize;
  }
  rt.onEnterFrame(*this, [this](const platform::Json&) { refresh(); });
}

void magnifier::refresh() {
  // The last position starts as NaN, which equals nothing, so the first frame always captures.
  if (x == lastX_ && y == lastY_) return;
  lastX_ = x;
  lastY_ = y;
  auto& ca = platform::Runtime::current().stage().content();
  const platform::Point c = localToContent(0, 0);
  // At radius 110 and zoom 1.8, half is about 61, and the captured square of 122 fills the 220
  // wide lens once enlarged.
  const double r = radius(), half = r / zoom_;
  isVisible = false;  // not in its own view
  if (zoomImage_) zoomImage_->removeSelf();
  zoomImage_ = platform::render::captureRectToImage(maskedGroup, c.x - half, c.y - half, 2 * half, 2 * half);
  ++captures_;
  if (!zoomImage_) return;  // hidden until it moves again
  zoomImage_->name = "zoom_image";
  zoomImage_->x = 0;
  zoomImage_->y = 0;
  // Near the screen's edges the view is shifted rather than centred on the lens.
  if (c.y <= r) zoomImage_->y = r - c.y;
  else if (c.y >= ca.height - r) zoomImage_->y = ca.height - r - c.y;
  // With r = 110, a lens at c.x = 40 has its view moved 70 to the right.
  if (c.x <= r) zoomImage_->x = r - c.x;
  else if (c.x >= ca.width - r) zoomImage_->x = ca.width - r - c.x;
  // The new image would otherwise cover the ring.
  zoomImage_->toBack();
  zoomImage_->xScale = zoomImage_->yScale = zoom_;
  if (bulge_ > 1) zoomImage_->setEffect("filter.bulge").params["intensity"] = bulge_;
  isVisible = true;
}

Ref<ImageMagnifier> ImageMagnifier::show(std::optional<platform::Point> position) {
  auto lens = std::make_shared<ImageMagnifier>();
  platform::display::place(lens, nullptr);
  Options o;
  o.diameter = kDiameter;
  o.zoom = kZoom;
  o.bulge = kBulge;
  lens->build(o);
  if (position) {
    lens->x = position->x;
    lens->y = position->y - kLift;
  }
  return lens;
}

void ImageMagnifier::move(platform::TouchEvent& touch) {
  platform::Point p{touch.x, touch.y};
  move(p);
  touch.x = p.x;
  touch.y = p.y;
}

void ImageMagnifier::move(platform::Point& p) {
  auto& ca = platform::Runtime::current().stage().content();
  const double d = diameter();
  // The inner max keeps the upper bound from falling below the lower one on a very small screen,
  // which std::clamp does not allow.
  p.x = std::clamp(p.x, d / 4, std::max(d / 4, ca.width - d / 4));
  p.y = std::clamp(p.y, 0.65 * d, std::max(0.65 * d, ca.height));
  platform::Point at{p.x, p.y - kLift};
  if (auto* parentGroup = parent()) at = parentGroup->contentToLocal(at.x, at.y);
  x = at.x;
  y = at.y;
}
