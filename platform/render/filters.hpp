#pragma once
// Pixel filters on an off-screen ARGB32 image surface (premultiplied). Each works in place.
// toLocal maps a pixel centre of the surface to the object's local coordinates, and box is
// the object's local box, so filters that depend on the position (bulge, wobble) follow the
// object however it is turned or scaled.
#include <functional>

#include "platform/display/display.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::render::filters {

// Box blur three times over (close to a Gaussian); radii in pixels.
void blur(cairo_surface_t* s, double radiusX, double radiusY);
// Mixes each pixel toward its luminance: 0 leaves it, 1 makes it grey.
void desaturate(cairo_surface_t* s, double intensity);
// Magnifies the middle of the box (intensity > 1) or pinches it (< 1).
void bulge(cairo_surface_t* s, const Affine& toLocal, const Bounds& box, double intensity);
// Waves the picture sideways and up and down, amplitude in pixels, moving with time t (s).
void wobble(cairo_surface_t* s, double amplitude, double t);

// True for the filter names the renderer draws off-screen.
bool isPixelFilter(const std::string& name);

}  // namespace platform::render::filters
