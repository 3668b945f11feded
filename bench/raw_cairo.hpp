#pragma once
// The raw side of the benchmarks: the pictures, texts and shapes a screen shows, collected
// once from its display tree with their content transforms and alphas, drawn by plain Cairo
// with the same pixels as the renderer's wherever no effect is involved: a sheet's frame and
// not its whole sheet, a tinted picture from a copy tinted once (as the renderer keeps one),
// a picture at its natural size, texts placed as the renderer places them, repeating fills
// with the renderer's pattern. Only what lies on the target is collected. What the raw side
// leaves out: effects (the wobble, blurs: their objects are drawn plain), masks, clips and
// custom drawings (the flags' cloth).
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/image_provider.hpp"

namespace bench_raw {

using namespace platform;

// One drawing step of the raw version: a picture, a text layout or a shape, with its content
// transform and alpha, collected once from the tree.
struct Prim {
  cairo_matrix_t m;
  double alpha = 1;
  Kind kind = Kind::Group;
  double w = 0, h = 0, ax = 0.5, ay = 0.5;
  // A picture: its pixels (a frame's own copy, a tinted copy or the picture), a reference held here, and where
  // they go in the object's box.
  cairo_surface_t* surface = nullptr;
  double offX = 0, offY = 0, scaleX = 1, scaleY = 1;
  // A text.
  PangoLayout* layout = nullptr;
  double textX = 0;
  // A shape.
  Rgba fill, stroke;
  double strokeWidth = 0, corner = 0;
  std::vector<Point> points;
  cairo_surface_t* pattern = nullptr;  // a repeating picture fill (not owned)
  double patternW = 0, patternH = 0, patternX = 0, patternY = 0;
  bool repeat = true;
};

// A copy of the part of `src` (a frame of a sheet) multiplied by the colour (premultiplied
// pixels scale as they are; white keeps them).
inline cairo_surface_t* tintedCopy(cairo_surface_t* src, int x, int y, int w, int h, const Rgba& c) {
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, src, -x, -y);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  if (c.r == 1 && c.g == 1 && c.b == 1) return out;
  auto* p = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  const double k[3] = {std::clamp(c.b, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.r, 0.0, 1.0)};
  for (int row = 0; row < h; ++row) {
    auto* px = reinterpret_cast<std::uint32_t*>(p + row * stride);
    for (int col = 0; col < w; ++col) {
      const std::uint32_t v = px[col];
      std::uint32_t o = v & 0xff000000u;
      for (int ch = 0; ch < 3; ++ch) o |= std::uint32_t(std::lround(((v >> (8 * ch)) & 0xff) * k[ch])) << (8 * ch);
      px[col] = o;
    }
  }
  cairo_surface_mark_dirty(out);
  return out;
}

// True when the object's box, through m, reaches the target of width x height pixels.
inline bool onTarget(const cairo_matrix_t& m, double L, double T, double w, double h, int width, int height) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (auto [u, v] : {std::pair{L, T}, std::pair{L + w, T}, std::pair{L, T + h}, std::pair{L + w, T + h}}) {
    const double x = m.xx * u + m.xy * v + m.x0, y = m.yx * u + m.yy * v + m.y0;
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  return x1 > 0 && y1 > 0 && x0 < width && y0 < height;
}

// The tree under o as primitives, for a target of width x height pixels at `pixelsPerUnit`.
inline void collect(const DisplayObject& o, double alpha, std::vector<Prim>& out, int width = 800,
                    int height = 1422, double pixelsPerUnit = 1) {
  if (!o.isVisible || o.alpha <= 0) return;
  alpha *= o.alpha;
  if (auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) collect(*c, alpha, out, width, height, pixelsPerUnit);
    return;
  }
  Prim p;
  const Affine a = o.contentTransform();
  cairo_matrix_init(&p.m, a.a, a.b, a.c, a.d, a.e, a.f);
  cairo_matrix_t px;
  cairo_matrix_init_scale(&px, pixelsPerUnit, pixelsPerUnit);
  cairo_matrix_multiply(&p.m, &p.m, &px);
  p.alpha = alpha;
  p.kind = o.kind();
  p.w = o.width();
  p.h = o.height();
  p.ax = o.anchorX;
  p.ay = o.anchorY;
  p.fill = o.fill;
  const double L = -p.ax * p.w, T = -p.ay * p.h;
  if (p.w <= 0 && p.h <= 0 && p.kind != Kind::Line) return;
  if (p.kind != Kind::Line && p.kind != Kind::Text && !onTarget(p.m, L, T, p.w, p.h, width, height)) return;

  const ImageData* data = nullptr;
  const ImageSheet* sheet = nullptr;
  int frame = 0;
  double naturalW = 0, naturalH = 0;
  if (auto* img = dynamic_cast<const Image*>(&o)) {
    data = img->data.get();
    sheet = img->sheet.get();
    frame = img->frame;
    naturalW = img->naturalWidth;
    naturalH = img->naturalHeight;
  } else if (auto* sp = dynamic_cast<const Sprite*>(&o)) {
    data = sp->sheet ? sp->sheet->data().get() : nullptr;
    sheet = sp->sheet.get();
    frame = sp->currentFrame();
  }
  if (p.kind == Kind::Image || p.kind == Kind::Sprite) {
    cairo_surface_t* surf = render::surfaceOf(data);
    if (!surf || p.w == 0 || p.h == 0) return;
    const double sw = cairo_image_surface_get_width(surf), sh = cairo_image_surface_get_height(surf);
    // The frame's pixels and its natural (content) size, as the renderer takes them.
    double fx = 0, fy = 0, fw = sw, fh = sh, nw = naturalW > 0 ? naturalW : sw, nh = naturalH > 0 ? naturalH : sh;
    double cw = nw, ch = nh, offX = 0, offY = 0;
    if (sheet && frame > 0) {
      const SheetFrame* f = sheet->frame(frame);
      if (!f) return;
      fx = f->x * sheet->pixelScaleX(), fy = f->y * sheet->pixelScaleY();
      fw = f->width * sheet->pixelScaleX(), fh = f->height * sheet->pixelScaleY();
      nw = f->imageWidth(), nh = f->imageHeight();
      offX = f->trimmed ? f->sourceX : 0, offY = f->trimmed ? f->sourceY : 0;
      cw = f->width, ch = f->height;
    }
    fx = std::clamp(fx, 0.0, sw), fy = std::clamp(fy, 0.0, sh);
    fw = std::min(fw, sw - fx), fh = std::min(fh, sh - fy);
    if (fw <= 0 || fh <= 0) return;
    const double kx = p.w / nw, ky = p.h / nh;
    const bool tinted = o.fill.r != 1 || o.fill.g != 1 || o.fill.b != 1;
    // The frame (or the tinted picture) as a picture of its own, as the renderer lays it.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const int iw = int(std::lround(fx + fw)) - ix, ih = int(std::lround(fy + fh)) - iy;
    const bool whole = ix == 0 && iy == 0 && iw == int(sw) && ih == int(sh);
    p.surface = tinted || !whole ? tintedCopy(surf, ix, iy, iw, ih, tinted ? o.fill : Rgba{1, 1, 1, 1})
                                 : cairo_surface_reference(surf);
    p.offX = L + offX * kx;
    p.offY = T + offY * ky;
    p.scaleX = cw * kx / fw;
    p.scaleY = ch * ky / fh;
    p.alpha *= std::clamp(o.fill.a, 0.0, 1.0);
  } else if (auto* t = dynamic_cast<const Text*>(&o)) {
    if (t->text().empty()) return;
    p.layout = render::Fonts::get().newLayout(t->text(), t->font(), t->fontSize(), t->wrapWidth(), t->align);
    PangoRectangle logical;
    pango_layout_get_extents(p.layout, nullptr, &logical);
    p.textX = L - (t->wrapWidth() <= 0 ? double(logical.x) / PANGO_SCALE : 0);
    if (!onTarget(p.m, p.textX, T, std::max(p.w, double(logical.width) / PANGO_SCALE), p.h, width, height)) {
      g_object_unref(p.layout);
      return;
    }
  } else if (auto* s = dynamic_cast<const Shape*>(&o)) {
    p.stroke = s->stroke;
    p.strokeWidth = s->strokeWidth;
    p.corner = s->cornerRadius;
    p.points = s->points;
    if (s->fillPattern && s->fillPattern->image) {
      if (cairo_surface_t* pic = render::surfaceOf(s->fillPattern->image.get())) {
        const auto& fp = *s->fillPattern;
        p.pattern = pic;
        p.patternW = p.w * (fp.scaleX != 0 ? fp.scaleX : 1);
        p.patternH = p.h * (fp.scaleY != 0 ? fp.scaleY : 1);
        p.patternX = L + p.w / 2 - p.patternW / 2 + fp.x * p.patternW;
        p.patternY = T + p.h / 2 - p.patternH / 2 + fp.y * p.patternH;
        p.repeat = fp.repeat;
      }
    }
  } else {
    return;
  }
  out.push_back(std::move(p));
}

inline void drawRaw(cairo_t* cr, const std::vector<Prim>& prims) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  for (const Prim& p : prims) {
    cairo_save(cr);
    cairo_transform(cr, &p.m);
    const double L = -p.ax * p.w, T = -p.ay * p.h;
    if (p.surface) {
      cairo_translate(cr, p.offX, p.offY);
      cairo_scale(cr, p.scaleX, p.scaleY);
      cairo_set_source_surface(cr, p.surface, 0, 0);
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(p.surface), cairo_image_surface_get_height(p.surface));
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, p.alpha);
    } else if (p.layout) {
      cairo_move_to(cr, p.textX, T);
      cairo_set_source_rgba(cr, p.fill.r, p.fill.g, p.fill.b, std::clamp(p.fill.a, 0.0, 1.0) * p.alpha);
      pango_cairo_show_layout(cr, p.layout);
    } else {
      cairo_new_path(cr);
      if (p.kind == Kind::Circle) {
        cairo_save(cr);
        cairo_translate(cr, L + p.w / 2, T + p.h / 2);
        cairo_scale(cr, p.w / 2, p.h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
      } else if (p.kind == Kind::RoundedRect && p.corner > 0) {
        const double r = std::min({p.corner, p.w / 2, p.h / 2});
        cairo_new_sub_path(cr);
        cairo_arc(cr, L + p.w - r, T + r, r, -std::numbers::pi / 2, 0);
        cairo_arc(cr, L + p.w - r, T + p.h - r, r, 0, std::numbers::pi / 2);
        cairo_arc(cr, L + r, T + p.h - r, r, std::numbers::pi / 2, std::numbers::pi);
        cairo_arc(cr, L + r, T + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
        cairo_close_path(cr);
      } else if (p.kind == Kind::Line) {
        for (std::size_t i = 0; i < p.points.size(); ++i)
          i == 0 ? cairo_move_to(cr, p.points[i].x, p.points[i].y) : cairo_line_to(cr, p.points[i].x, p.points[i].y);
      } else {
        cairo_rectangle(cr, L, T, p.w, p.h);
      }
      if (p.kind != Kind::Line) {
        if (p.pattern) {
          cairo_pattern_t* pat = cairo_pattern_create_for_surface(p.pattern);
          cairo_pattern_set_extend(pat, p.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
          cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
          cairo_matrix_t pm;
          cairo_matrix_init_scale(&pm, cairo_image_surface_get_width(p.pattern) / p.patternW,
                                  cairo_image_surface_get_height(p.pattern) / p.patternH);
          cairo_matrix_translate(&pm, -p.patternX, -p.patternY);
          cairo_pattern_set_matrix(pat, &pm);
          cairo_save(cr);
          cairo_clip_preserve(cr);
          cairo_set_source(cr, pat);
          cairo_paint_with_alpha(cr, p.alpha * std::clamp(p.fill.a, 0.0, 1.0));
          cairo_restore(cr);
          cairo_pattern_destroy(pat);
        } else if (p.fill.a > 0) {
          cairo_set_source_rgba(cr, p.fill.r, p.fill.g, p.fill.b, std::clamp(p.fill.a, 0.0, 1.0) * p.alpha);
          cairo_fill_preserve(cr);
        }
      }
      if (p.strokeWidth > 0 && p.stroke.a > 0) {
        cairo_set_source_rgba(cr, p.stroke.r, p.stroke.g, p.stroke.b, std::clamp(p.stroke.a, 0.0, 1.0) * p.alpha);
        cairo_set_line_width(cr, p.strokeWidth);
        if (p.kind == Kind::Line) {
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        }
        cairo_stroke(cr);
      }
      cairo_new_path(cr);
    }
    cairo_restore(cr);
  }
}

// Releases what collect made (layouts, frame surfaces, tinted copies).
inline void freeLayouts(std::vector<Prim>& prims) {
  for (auto& p : prims) {
    if (p.layout) g_object_unref(p.layout);
    if (p.surface) cairo_surface_destroy(p.surface);
    p.layout = nullptr;
    p.surface = nullptr;
  }
}

}  // namespace bench_raw
