#pragma once
// Pixel filters on an off-screen ARGB32 image surface (premultiplied). Each works in place.
// toLocal maps a pixel centre of the surface to the object's local coordinates, and box is
// the object's local box, so filters that depend on the position (bulge, wobble) follow the
// object however it is turned, scaled or cut by a clip.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/display/display.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::render::filters {

// Gaussian blur, separable, of standard deviation sigmaX across and sigmaY down (pixels; 0
// leaves that direction). Any size: past 3 pixels it works on a reduced copy, which a blur
// that wide cannot tell apart.
void gaussianBlur(cairo_surface_t* s, double sigmaX, double sigmaY);
// The blur filter's sizes (pixels) as the Gaussian's standard deviations: sigma = size / 2.
inline double sigmaOfBlurSize(double size) { return size > 0 ? size / 2 : 0; }
// Mixes each pixel toward its luminance: 0 leaves it, 1 makes it grey.
void desaturate(cairo_surface_t* s, double intensity);
// A lens over the ellipse of the box: intensity above 1 magnifies the middle (by intensity
// squared at the very centre), below 1 pinches it; the rim stays in place, so the picture
// joins its surroundings without a seam. 1 leaves it.
void bulge(cairo_surface_t* s, const Affine& toLocal, const Bounds& box, double intensity);
// A wobble's content moving sideways as a whole, in the object's local units: by `by` to the
// right, and, when `repeat` is above 0, wrapping round inside the box as content that repeats
// every `repeat` units does (a tiled fill that drifts), so that the content itself holds still.
struct Drift {
  double by = 0, repeat = 0;
  bool none() const { return by == 0 || !std::isfinite(by); }
};

// Waves the picture sideways and up and down by up to amplitude / 2 pixels, two waves over the
// box each way, moving with time t (s); the content drifted first.
void wobble(cairo_surface_t* s, const Affine& toLocal, const Bounds& box, double amplitude, double t,
            const Drift& drift = {});
// Where the wobble's pixels may be laid straight away: over the w x h pixels of a picture
// from `pixels` on (`stride` pixels a row), at `alpha` (0..255), as Cairo paints a picture
// over another with that alpha.
struct Over {
  std::uint32_t* pixels = nullptr;
  int stride = 0;
  int alpha = 255;
};
// Pixels of the wobble's output that something drawn later covers whole: in row y, the
// pixels from x0[y] up to x1[y] are left as they are (with `over`) or made transparent, and
// not worked out.
struct Hidden {
  const int* x0 = nullptr;
  const int* x1 = nullptr;
};
// Cairo's 8-bit alpha of a paint at `opacity` (0..1).
int alphaOfPaint(double opacity);
// The same from one picture into another: the w x h pixels at the corner of `to` show the
// wobbled picture of the fromW x fromH pixels at the corner of `from`, whose pixel
// (x + fromX, y + fromY) lies under their pixel (x, y); toLocal maps pixel centres of `from`.
// With `over`, the result is laid over its pixels instead (`to` then holds whatever is left
// of the work, `from` must not be `to`). subX, subY: how far (under a pixel) the content
// has moved right and down since `from` was drawn; the wave stays where `from` has it.
void wobble(cairo_surface_t* from, int fromW, int fromH, int fromX, int fromY, cairo_surface_t* to, int w, int h,
            const Affine& toLocal, const Bounds& box, double amplitude, double t, const Drift& drift = {},
            const Over* over = nullptr, const Hidden* hidden = nullptr, double subX = 0, double subY = 0);

// The wobble works eight pixels at a time where the processor can and leaves out what stays
// clear (the same pixels as four at a time over every pixel); false keeps it to the latter
// (for comparing the two).
void setWideKernels(bool on);

// True for the filter names the renderer draws off-screen.
bool isPixelFilter(const std::string& name);

}  // namespace platform::render::filters
