/*
 * Wraps cairo surfaces and contexts and lays out text with Pango. Image owns the pixels and shares
 * them between its copies, and a Pen is opened on an Image for as long as something draws.
 * Blurring leaves cairo and works on the raw rows instead. Text goes through a font map kept per
 * thread and a font configuration shared by the process, so that configuration has to be loaded
 * before a thread lays out its first text.
 */
#include "gfx.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace artgen {

Rgb hex(const std::string& text) {
  unsigned v = 0;
  // Text of another length or without the leading # leaves v at 0, which gives black. For
  // "#319fb8" the red byte is 0x31 = 49, so r is 49 / 255, about 0.19.
  if (text.size() == 7 && text[0] == '#') v = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Image::Image(int w, int h) : w_(w), h_(h) {
  s_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), Free{});
}

Image::Image(cairo_surface_t* adopt) {
  if (!adopt || cairo_surface_status(adopt) != CAIRO_STATUS_SUCCESS) {
    // The constructor owns the surface even when it failed to load, so the error surface is
    // released here and the image stays empty, with valid() false. readPng reports an unreadable
    // file this way.
    if (adopt) cairo_surface_destroy(adopt);
    return;
  }
  s_.reset(adopt, Free{});
  w_ = cairo_image_surface_get_width(adopt);
  h_ = cairo_image_surface_get_height(adopt);
}

Image Image::cut(int x, int y, int w, int h) const {
  Image out(w, h);
  Pen p(out);
  cairo_set_source_surface(*p, surface(), -x, -y);
  // SOURCE replaces the new pixels instead of blending, so the parts of the rectangle beyond this
  // image come out transparent.
  cairo_set_operator(*p, CAIRO_OPERATOR_SOURCE);
  cairo_paint(*p);
  return out;
}

void Image::blit(const Image& src, double x, double y, double alpha) {
  Pen p(*this);
  cairo_set_source_surface(*p, src.surface(), x, y);
  cairo_paint_with_alpha(*p, alpha);
}

uint32_t* Image::row(int y) {
  cairo_surface_flush(surface());
  // The stride counts bytes, so it is added before the cast to 32-bit pixels. After writing
  // through this pointer the caller must mark the surface dirty, as blur does.
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface()) + y * stride());
}
const uint32_t* Image::row(int y) const {
  cairo_surface_flush(surface());
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface()) + y * stride());
}
int Image::stride() const { return cairo_image_surface_get_stride(surface()); }

bool Image::writePng(const std::string& path) const {
  return cairo_surface_write_to_png(surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Image Image::readPng(const std::string& path) {
  return Image(cairo_image_surface_create_from_png(path.c_str()));
}

Pen::Pen(Image& img) : cr_(cairo_create(img.surface())) {}
Pen::~Pen() {
  cairo_destroy(cr_);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corner arcs cross. With w 10, h 40 and r 8
  // it becomes 5, and the short ends turn into half circles.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern once it is the source, so this one can be
  // dropped.
  cairo_pattern_destroy(g);
  cairo_new_path(cr);
}

namespace {
// One horizontal or vertical box pass over the four premultiplied channels.
void boxPass(std::vector<float>& ch, int w, int h, int r, bool horizontal) {
  // The results go to a second buffer because the running sum still has to subtract original
  // values after their places are done.
  std::vector<float> out(ch.size());
  const int n = horizontal ? w : h, lines = horizontal ? h : w;
  for (int l = 0; l < lines; ++l) {
    for (int c = 0; c < 4; ++c) {
      auto at = [&](int i) -> float& {
        int x = horizontal ? i : l, y = horizontal ? l : i;
        return ch[(static_cast<size_t>(y) * w + x) * 4 + c];
      };
      auto atOut = [&](int i) -> float& {
        int x = horizontal ? i : l, y = horizontal ? l : i;
        return out[(static_cast<size_t>(y) * w + x) * 4 + c];
      };
      double sum = 0;
      for (int i = -r; i <= r; ++i)
        if (i >= 0 && i < n) sum += at(i);
      for (int i = 0; i < n; ++i) {
        atOut(i) = static_cast<float>(sum / (2 * r + 1));
        int add = i + r + 1, drop = i - r;
        if (add < n) sum += at(add);
        if (drop >= 0) sum -= at(drop);
      }
    }
  }
  ch.swap(out);
}
}  // namespace

void blur(Image& img, int radius) {
  if (radius <= 0) return;
  const int w = img.width(), h = img.height();
  std::vector<float> ch(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const uint32_t* r = img.row(y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) ch[(static_cast<size_t>(y) * w + x) * 4 + c] = (r[x] >> (8 * c)) & 255;
  }
  // Three passes of half the radius come close to a Gaussian. A radius of 12 gives r = 6, and the
  // passes together reach 18 pixels.
  int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(ch, w, h, r, true);
    boxPass(ch, w, h, r, false);
  }
  for (int y = 0; y < h; ++y) {
    uint32_t* row = img.row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t v = 0;
      float a = ch[(static_cast<size_t>(y) * w + x) * 4 + 3];
      for (int c = 0; c < 4; ++c) {
        // Premultiplied colour may not exceed its alpha, so rounding errors from the running sums
        // are cut off here.
        float f = std::min(ch[(static_cast<size_t>(y) * w + x) * 4 + c], c == 3 ? 255.f : a);
        v |= static_cast<uint32_t>(std::lround(std::clamp(f, 0.f, 255.f))) << (8 * c);
      }
      row[x] = v;
    }
  }
  cairo_surface_mark_dirty(img.surface());
}

namespace {
FcConfig* gConfig = nullptr;
std::mutex gConfigMutex;
}  // namespace

bool useFontConfig(const std::string& fontsConf) {
  std::lock_guard<std::mutex> lock(gConfigMutex);
  // The first configuration that loads wins, and later calls return true without looking at their
  // path. A failed call leaves gConfig null, so another can be tried.
  if (gConfig) return true;
  FcConfig* cfg = FcConfigCreate();
  if (!FcConfigParseAndLoad(cfg, reinterpret_cast<const FcChar8*>(fontsConf.c_str()), FcTrue) ||
      !FcConfigBuildFonts(cfg)) {
    FcConfigDestroy(cfg);
    return false;
  }
  gConfig = cfg;
  return true;
}

PangoFontMap* fontMap() {
  thread_local PangoFontMap* map = [] {
    PangoFontMap* m = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    std::lock_guard<std::mutex> lock(gConfigMutex);
    // The configuration is read once, when the thread's map is created. A thread that asks for its
    // map earlier keeps the default fonts.
    if (gConfig) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m), gConfig);
    return m;
  }();
  return map;
}

PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const std::string& font, double size) {
  PangoContext* ctx = pango_font_map_create_context(fontMap());
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(ctx, fo);
  cairo_font_options_destroy(fo);
  if (cr) pango_cairo_update_context(cr, ctx);
  PangoLayout* layout = pango_layout_new(ctx);
  g_object_unref(ctx);
  PangoFontDescription* d = pango_font_description_from_string(font.c_str());
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, d);
  pango_font_description_free(d);
  pango_layout_set_text(layout, text.c_str(), -1);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  // The caller owns the layout and releases it with g_object_unref.
  return layout;
}

void textInk(const std::string& text, const std::string& font, double size, double* w, double* h) {
  PangoLayout* layout = makeLayout(nullptr, text, font, size);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  *w = ink.width;
  *h = ink.height;
  g_object_unref(layout);
}

void drawText(Image& img, const std::string& text, const TextStyle& style, double cx, double cy,
              double maxW, double maxH) {
  Pen p(img);
  cairo_t* cr = *p;
  PangoLayout* layout = makeLayout(cr, text, style.font, style.size);
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
  double pad = style.outline;
  // The scale never enlarges. An ink width of 300 with an outline of 10 and maxW 160 gives 160 /
  // 320 = 0.5. The inner max keeps empty text from dividing by zero.
  double s = std::min({1.0, maxW / std::max(1.0, iw + 2 * pad), maxH / std::max(1.0, ih + 2 * pad)});
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -(ink.x / double(PANGO_SCALE) + iw / 2), -(ink.y / double(PANGO_SCALE) + ih / 2));
  if (style.shadowDy > 0) {
    Image sh(img.width(), img.height());
    {
      Pen q(sh);
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      cairo_set_matrix(*q, &m);
      // Dividing by s cancels the scale in the copied matrix, so the offset stays in image pixels,
      // as do the outline widths.
      cairo_translate(*q, 0, style.shadowDy / s);
      pango_cairo_update_layout(*q, layout);
      pango_cairo_layout_path(*q, layout);
      if (style.outline > 0) {
        cairo_set_line_width(*q, 2 * style.outline / s);
        cairo_set_line_join(*q, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(*q, style.shadowColor.r, style.shadowColor.g, style.shadowColor.b, style.shadowAlpha);
        cairo_stroke_preserve(*q);
      }
      cairo_set_source_rgba(*q, style.shadowColor.r, style.shadowColor.g, style.shadowColor.b, style.shadowAlpha);
      cairo_fill(*q);
    }
    blur(sh, std::max(2, static_cast<int>(style.shadowDy)));
    cairo_save(cr);
    // The shadow image is already in image pixels, so the text's transform must not apply to it
    // again.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, sh.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  pango_cairo_update_layout(cr, layout);
  pango_cairo_layout_path(cr, layout);
  if (style.outline > 0) {
    // The stroke is centred on the glyph edge and the fill then covers its inner half, hence twice
    // the outline width.
    cairo_set_line_width(cr, 2 * style.outline / s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    p.color(style.outlineColor);
    cairo_stroke_preserve(cr);
  }
  p.color(style.fill);
  cairo_fill(cr);
  g_object_unref(layout);
}

}  // namespace artgen
