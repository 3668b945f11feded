// Drawing helpers shared by the painters: surfaces, colours, rounded shapes, soft shadows,
// cutting pieces out of a larger drawing, and Arabic text through Pango.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace artgen {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// "#RRGGBB" to fractions.
Rgb hex(const std::string& text);
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// The game's palette.
namespace palette {
inline const Rgb ocean = hex("#319fb8");
inline const Rgb darkOcean = hex("#296a7a");
inline const Rgb darkBlue = hex("#427483");
inline const Rgb ultraDarkBlue = hex("#1e6974");
inline const Rgb lightBlue = hex("#afd4df");
inline const Rgb textBlue = hex("#587aa3");
inline const Rgb green = hex("#43b320");
inline const Rgb darkGreen = hex("#3baa1e");
inline const Rgb lightGreen = hex("#8eed3c");
inline const Rgb yellow = hex("#ffde46");
inline const Rgb gold = hex("#f5b82e");
inline const Rgb ultraDarkYellow = hex("#935600");
inline const Rgb bronze = hex("#b27200");
inline const Rgb red = hex("#e14b59");
inline const Rgb simiWhite = hex("#eff1f2");
inline const Rgb white = hex("#ffffff");
}  // namespace palette

// An ARGB32 image surface that frees itself.
class Image {
 public:
  Image() = default;
  Image(int w, int h);
  explicit Image(cairo_surface_t* adopt);
  int width() const { return w_; }
  int height() const { return h_; }
  cairo_surface_t* surface() const { return s_.get(); }
  bool valid() const { return static_cast<bool>(s_); }
  // A copy of the rectangle (x, y, w, h); pixels outside the image are transparent.
  Image cut(int x, int y, int w, int h) const;
  // Draws another image at (x, y) with its own size.
  void blit(const Image& src, double x, double y, double alpha = 1.0);
  // Premultiplied pixel access.
  uint32_t* row(int y);
  const uint32_t* row(int y) const;
  int stride() const;
  bool writePng(const std::string& path) const;
  static Image readPng(const std::string& path);

 private:
  struct Free {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  std::shared_ptr<cairo_surface_t> s_;
  int w_ = 0, h_ = 0;
};

// A cairo context on an image, destroyed with the object.
class Pen {
 public:
  explicit Pen(Image& img);
  ~Pen();
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  cairo_t* operator*() const { return cr_; }
  cairo_t* get() const { return cr_; }
  void color(Rgb c, double a = 1.0) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, a); }

 private:
  cairo_t* cr_;
};

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Vertical linear gradient from top colour to bottom colour over [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);

// Blurs an image in place (three box passes, radius in pixels), alpha and colour alike.
void blur(Image& img, int radius);

// A soft shadow of everything drawn by `shape` (called with a context on a scratch image of
// the same size): the shape's coverage, offset, blurred and filled with colour at alpha.
template <class F>
Image shadowOf(int w, int h, F&& shape, double dx, double dy, int radius, Rgb color, double alpha) {
  Image mask(w, h);
  {
    Pen p(mask);
    cairo_translate(*p, dx, dy);
    cairo_set_source_rgba(*p, color.r, color.g, color.b, alpha);
    shape(*p);
    cairo_fill(*p);
  }
  blur(mask, radius);
  return mask;
}

// Pango text drawn with the game's fonts (the fontconfig of the asset folder).
struct TextStyle {
  std::string font = "Noto Kufi Arabic Bold";
  double size = 40;  // pixels
  Rgb fill = palette::white;
  double outline = 0;  // stroke width in pixels, drawn under the fill
  Rgb outlineColor = palette::darkBlue;
  double shadowDy = 0;  // soft drop shadow below the text
  Rgb shadowColor = {0, 0, 0};
  double shadowAlpha = 0.35;
};

// Loads the game's font configuration once per process; false when it cannot be read.
bool useFontConfig(const std::string& fontsConf);
PangoFontMap* fontMap();  // per thread
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const std::string& font, double size);
// Ink extents of a text in pixels.
void textInk(const std::string& text, const std::string& font, double size, double* w, double* h);
// Draws a text centred on (cx, cy) by its ink box; scales it down to fit maxW x maxH.
void drawText(Image& img, const std::string& text, const TextStyle& style, double cx, double cy,
              double maxW = 1e9, double maxH = 1e9);

}  // namespace artgen
