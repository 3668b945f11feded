/*
 * Paints a dark rectangle over the content area through a radial gradient, so the hole is the
 * gradient's clear centre and not a cut-out shape. create copies the area's size from the stage
 * once, and the radii, the bounds, the version and draw all work from that copy. Tweens write the
 * hole's fields by name through tweenSet; the new values change drawingVersion as well as what
 * draw paints.
 */
#include "board/spotlight.hpp"

#include <algorithm>
#include <bit>

#include <cairo.h>

#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/renderer.hpp"

using platform::Ref;

Ref<Spotlight> Spotlight::create(const Ref<platform::Group>& parent, double cx, double cy, double opacity) {
  auto s = std::make_shared<Spotlight>();
  const auto& ca = platform::Runtime::current().stage().content();
  s->areaW_ = ca.width;
  s->areaH_ = ca.height;
  s->cx = cx;
  s->cy = cy;
  s->opacity = opacity;
  s->name = "spotlight";
  if (parent) parent->insert(s);
  return s;
}

double Spotlight::radiusX() const { return std::max(0.0, holeSize) * 2 * areaH_; }

platform::Bounds Spotlight::localBounds() const { return {0, 0, areaW_, areaH_}; }

std::optional<std::uint64_t> Spotlight::drawingVersion() const {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // A field of this object that draw reads has to be in this list, or a change to it would leave
  // the version as it was. Negative zero is folded into zero: the two compare equal but differ in
  // their bits.
  for (double v : {cx, cy, opacity, holeSize, holeAspect, holeEdge, areaW_, areaH_})
    h = (h ^ std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)) * 0x100000001b3ull;
  return h;
}

void Spotlight::draw(platform::render::DrawContext& ctx) const {
  cairo_t* cr = ctx.cairo();
  const double a = opacity * ctx.opacity();
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, areaW_, areaH_);
  const double rx = radiusX(), ry = radiusY();
  // Without a radius on either axis there is no hole: the fill is flat, and rx / ry below cannot
  // divide by zero.
  if (rx <= 0 || ry <= 0) {
    cairo_set_source_rgba(cr, 0, 0, 0, a);
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  // A radial ramp in a space where the ellipse is a circle of radius rx.
  const double inner = std::max(0.0, rx - holeEdge * areaH_);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, inner, 0, 0, rx);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, a);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_matrix_t m;
  // The matrix takes screen points to gradient points, moving the centre to the origin first and
  // then stretching y. With holeSize 0.1 and height 1422, rx is 284.4 and ry 93.85 at aspect 0.33;
  // the point (cx, cy + ry) lands on (0, rx), the fully dark circle.
  cairo_matrix_init_scale(&m, 1, rx / ry);
  cairo_matrix_translate(&m, -cx, -cy);
  cairo_pattern_set_matrix(p, &m);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

bool Spotlight::tweenGet(std::string_view prop, double& out) const {
  if (prop == size.name()) {
    out = holeSize;
  } else if (prop == aspect.name()) {
    out = holeAspect;
  } else if (prop == edge.name()) {
    out = holeEdge;
  } else {
    return DisplayObject::tweenGet(prop, out);
  }
  return true;
}

void Spotlight::tweenSet(std::string_view prop, double value) {
  if (prop == size.name()) {
    holeSize = value;
  } else if (prop == aspect.name()) {
    holeAspect = value;
  } else if (prop == edge.name()) {
    holeEdge = value;
  } else {
    DisplayObject::tweenSet(prop, value);
  }
}
