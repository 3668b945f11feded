#pragma once
// The raw side of the benchmarks: the pictures, texts and shapes a screen shows, collected
// once from its display tree with their content transforms and alphas, drawn by plain Cairo.
// A rectangle with a repeating picture fill is drawn as a repeating pattern.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/image_provider.hpp"

namespace bench_raw {

using namespace platform;

// One drawing step of the raw version: a picture, a text layout or a shape, with its content
// transform and alpha, collected once from the board's tree.
struct Prim {
  cairo_matrix_t m;
  double alpha = 1;
  cairo_surface_t* surface = nullptr;
  double w = 0, h = 0, ax = 0.5, ay = 0.5;
  PangoLayout* layout = nullptr;
  Kind kind = Kind::Group;
  Rgba fill;
  cairo_surface_t* pattern = nullptr;  // a repeating picture fill
  double patternScaleX = 1, patternScaleY = 1;
};

inline void collect(const DisplayObject& o, double alpha, std::vector<Prim>& out) {
  if (!o.isVisible || o.alpha <= 0) return;
  alpha *= o.alpha;
  if (auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) collect(*c, alpha, out);
    return;
  }
  Prim p;
  const Affine a = o.contentTransform();
  cairo_matrix_init(&p.m, a.a, a.b, a.c, a.d, a.e, a.f);
  p.alpha = alpha;
  p.kind = o.kind();
  p.w = o.width();
  p.h = o.height();
  p.ax = o.anchorX;
  p.ay = o.anchorY;
  p.fill = o.fill;
  if (auto* img = dynamic_cast<const Image*>(&o)) {
    auto ci = std::dynamic_pointer_cast<render::CairoImage>(img->data);
    if (!ci) return;
    p.surface = ci->surface();
  } else if (auto* t = dynamic_cast<const Text*>(&o)) {
    p.layout = render::Fonts::get().newLayout(t->text(), t->font(), t->fontSize(), t->wrapWidth(), t->align);
  } else if (auto* s = dynamic_cast<const Shape*>(&o); s && s->fillPattern && s->fillPattern->image) {
    if (auto ci = std::dynamic_pointer_cast<render::CairoImage>(s->fillPattern->image)) {
      p.pattern = ci->surface();
      p.patternScaleX = s->fillPattern->scaleX * p.w / cairo_image_surface_get_width(p.pattern);
      p.patternScaleY = s->fillPattern->scaleY * p.h / cairo_image_surface_get_height(p.pattern);
    }
  }
  out.push_back(p);
}

inline void drawRaw(cairo_t* cr, const std::vector<Prim>& prims) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  for (const Prim& p : prims) {
    cairo_save(cr);
    cairo_transform(cr, &p.m);
    if (p.surface) {
      const double sw = cairo_image_surface_get_width(p.surface), sh = cairo_image_surface_get_height(p.surface);
      cairo_translate(cr, -p.ax * p.w, -p.ay * p.h);
      cairo_scale(cr, p.w / sw, p.h / sh);
      cairo_set_source_surface(cr, p.surface, 0, 0);
      cairo_paint_with_alpha(cr, p.alpha);
    } else if (p.layout) {
      PangoRectangle lr;
      pango_layout_get_extents(p.layout, nullptr, &lr);
      cairo_move_to(cr, -lr.width / PANGO_SCALE / 2.0, -lr.height / PANGO_SCALE / 2.0);
      cairo_set_source_rgba(cr, p.fill.r, p.fill.g, p.fill.b, p.fill.a * p.alpha);
      pango_cairo_show_layout(cr, p.layout);
    } else {
      if (p.kind == Kind::Circle) {
        cairo_arc(cr, 0, 0, p.w / 2, 0, 2 * M_PI);
      } else {
        cairo_rectangle(cr, -p.ax * p.w, -p.ay * p.h, p.w, p.h);
      }
      if (p.pattern) {
        cairo_clip(cr);
        cairo_scale(cr, p.patternScaleX, p.patternScaleY);
        cairo_set_source_surface(cr, p.pattern, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_paint_with_alpha(cr, p.alpha);
      } else {
        cairo_set_source_rgba(cr, p.fill.r, p.fill.g, p.fill.b, p.fill.a * p.alpha);
        cairo_fill(cr);
      }
    }
    cairo_restore(cr);
  }
}

inline void freeLayouts(std::vector<Prim>& prims) {
  for (auto& p : prims)
    if (p.layout) g_object_unref(p.layout);
}

}  // namespace bench_raw
