/*
 * Scales pictures to a box, either covering it (fill) or staying inside it (fit), and can shrink a
 * stored picture in place. The scale functions are pure arithmetic apart from a console line for
 * unusable sizes; the others load an image and apply their result. Saving works on a temporary
 * display object, which is removed on every path once it has loaded.
 */
#include "foundation/helpers/image_util.hpp"

#include <cmath>

#include "platform/core/console.hpp"
#include "platform/render/capture.hpp"

namespace imageUtil {

using platform::files::Dir;

namespace {

// NaN fails these comparisons too. The scale functions then answer 1, leaving the size unchanged.
bool sizesUsable(double w, double h, double boxW, double boxH) {
  if (w > 0 && h > 0 && boxW > 0 && boxH > 0) return true;
  platform::console::print("imageUtil: cannot scale " + std::to_string(w) + " x " + std::to_string(h) + " to " +
                           std::to_string(boxW) + " x " + std::to_string(boxH));
  return false;
}

// The scale is set whatever newImage returns, so test image, not scale, to see whether loading
// worked.
ScaledImage makeScaled(const std::string& fileName, double w, double h, double scale, Dir dir) {
  ScaledImage out;
  out.scale = scale;
  out.image = platform::display::newImage(nullptr, fileName, dir, w * scale, h * scale);
  return out;
}

// Takes the larger of the two ratios. A 200 x 100 picture in a 100 x 100 box gets 1 and overhangs
// the sides.
double calcFillScale(double w, double h, double boxW, double boxH) {
  if (!sizesUsable(w, h, boxW, boxH)) return 1;
  const double r = h / w, R = boxH / boxW;
  return R < r ? boxW / w : boxH / h;
}

}  // namespace

// Takes the smaller ratio: 200 x 100 in a 100 x 100 box gets 0.5 and becomes 100 x 50.
double calcFitScale(double w, double h, double boxW, double boxH) {
  if (!sizesUsable(w, h, boxW, boxH)) return 1;
  const double r = h / w, R = boxH / boxW;
  return R < r ? boxH / h : boxW / w;
}

ScaledImage scaleFill(const std::string& fileName, double w, double h, double boxW, double boxH) {
  return makeScaled(fileName, w, h, calcFillScale(w, h, boxW, boxH), Dir::Resource);
}

ScaledImage scaleFit(const std::string& fileName, double w, double h, double boxW, double boxH, Dir dir) {
  return makeScaled(fileName, w, h, calcFitScale(w, h, boxW, boxH), dir);
}

ScaledImage fitIn(const std::string& fileName, double boxW, double boxH, double x, double y, Dir dir) {
  ScaledImage out;
  auto img = platform::display::newImage(nullptr, fileName, dir);
  if (!img) return out;
  out.scale = calcFitScale(img->width(), img->height(), boxW, boxH);
  img->x = x;
  img->y = y;
  img->xScale = img->yScale = out.scale;
  out.image = img;
  return out;
}

std::optional<std::string> resizeToFillAndSave(const std::string& fileName, double boxW, double boxH, Dir dir) {
  auto img = platform::display::newImage(nullptr, fileName, dir);
  if (!img) {
    platform::console::print("Failed to load the image from " + fileName);
    return std::nullopt;
  }
  img->x = img->y = -1000;  // off the screen
  // Must come before the divisions by boxW and boxH below.
  if (!(boxW > 0 && boxH > 0)) {
    platform::console::print("imageUtil: no box to resize " + fileName + " to");
    img->removeSelf();
    return std::nullopt;
  }
  auto path = platform::files::pathFor(fileName, dir);
  const double w = img->width(), h = img->height();
  // One side short of the box is enough to skip, so a picture is not enlarged here. For a 1000 x
  // 1000 box, 1100 x 1150 counts as close.
  const bool smaller = w < boxW || h < boxH;
  const bool close = std::abs(w - boxW) / boxW <= 0.2 && std::abs(h - boxH) / boxH <= 0.2;
  if (smaller || close || !path) {
    platform::console::print("No resize needed for " + fileName);
    img->removeSelf();
    return path;
  }
  // 4000 x 3000 for a 1000 x 1000 box gives 1/3, about 1333 x 1000: the box is covered and nothing
  // is cropped here.
  const double scale = calcFillScale(w, h, boxW, boxH);
  img->xScale = img->yScale = scale;
  // The capture writes atomically: a temporary file next to the picture, renamed over it
  // only once it is written in full, so a failed save leaves the original as it was.
  const bool saved = platform::render::saveObject(*img, fileName, dir);
  img->removeSelf();
  if (!saved) {
    platform::console::print("imageUtil: could not save the resized " + fileName + "; the file is unchanged");
    return std::nullopt;
  }
  return path;
}

}  // namespace imageUtil
