// The letter wheel of the letter-mix levels: a quarter of its disc (four turned copies make the
// whole disc, each with its corner on the wheel's centre), the word capsule's middle and its
// round end, and the dictionary badge that takes the bonus words with its backing.
#include "painters_cook.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;

// The top-left quarter of a disc centred on the image's bottom-right corner: a deep blue face
// with a soft light rim, lighter towards its edge, and a faint inner ring where the letters sit.
void discQuarter(Image& img) {
  const double R = img.width(), cx = img.width(), cy = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  cairo_move_to(cr, cx, cy);
  cairo_arc(cr, cx, cy, R - 1, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R);
  const Rgb inner = darker(pal::ultraDarkBlue, 0.35), outer = pal::darkBlue;
  cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.8, outer.r, outer.g, outer.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, 1);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The rim.
  cairo_arc(cr, cx, cy, R - 3, M_PI, 1.5 * M_PI);
  p.color(pal::lightBlue, 0.85);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The ring the letters stand on.
  cairo_arc(cr, cx, cy, 0.62 * R, M_PI, 1.5 * M_PI);
  p.color(pal::white, 0.12);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The capsule's band: near black (the game draws it half transparent) with light edges.
void capsuleBand(cairo_t* cr, Pen& p, double x, double w, double H) {
  cairo_rectangle(cr, x, 2, w, H - 4);
  fillVertical(cr, 2, H - 2, hex("#0b2f38"), hex("#001116"));
  cairo_rectangle(cr, x, 2, w, 3);
  p.color(pal::lightBlue, 0.7);
  cairo_fill(cr);
  cairo_rectangle(cr, x, H - 5, w, 3);
  p.color(pal::lightBlue, 0.35);
  cairo_fill(cr);
}

void wordMid(Image& img) {
  Pen p(img);
  capsuleBand(*p, p, 0, img.width(), img.height());
}

// The right end of the capsule: a half round from the band's height; the left end is drawn
// mirrored.
void wordSide(Image& img) {
  const double W = img.width(), H = img.height(), r = (H - 4) / 2;
  Pen p(img);
  cairo_t* cr = *p;
  cairo_move_to(cr, 0, 2);
  cairo_arc(cr, 0, H / 2, r, -M_PI / 2, M_PI / 2);
  cairo_close_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  capsuleBand(cr, p, 0, W, H);
  cairo_restore(cr);
  cairo_arc(cr, 0, H / 2, r - 1.5, -M_PI / 2, M_PI / 2);
  p.color(pal::lightBlue, 0.5);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A closed book: a red cover with a gold frame and a gold letter, its pages on the right.
void dictionary(Image& img) {
  const double W = img.width(), H = img.height();
  auto cover = [&](cairo_t* cr) { roundedRect(cr, W * 0.14, H * 0.08, W * 0.66, H * 0.82, W * 0.06); };
  img.blit(shadowOf(img.width(), img.height(), cover, 3, 4, 4, {0, 0, 0}, 0.35), 0, 0);
  {
    Pen p(img);
    cairo_t* cr = *p;
    // The pages.
    roundedRect(cr, W * 0.22, H * 0.12, W * 0.66, H * 0.8, W * 0.05);
    fillVertical(cr, H * 0.12, H * 0.92, pal::white, pal::simiWhite);
    for (int i = 1; i <= 4; ++i) {
      const double x = W * (0.8 + 0.02 * i);
      cairo_move_to(cr, x, H * 0.16);
      cairo_line_to(cr, x, H * 0.88);
    }
    p.color(pal::lightBlue, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The cover.
    cover(cr);
    fillVertical(cr, H * 0.08, H * 0.9, lighter(pal::red, 0.15), darker(pal::red, 0.3));
    cover(cr);
    p.color(darker(pal::red, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The spine.
    cairo_rectangle(cr, W * 0.14, H * 0.08, W * 0.09, H * 0.82);
    p.color(darker(pal::red, 0.45), 0.9);
    cairo_fill(cr);
    // A gold frame and the letter.
    roundedRect(cr, W * 0.3, H * 0.2, W * 0.42, H * 0.36, W * 0.04);
    p.color(pal::gold);
    cairo_set_line_width(cr, std::max(2.0, W * 0.025));
    cairo_stroke(cr);
  }
  TextStyle st;
  st.size = H * 0.3;
  st.fill = pal::yellow;
  st.outline = 2;
  st.outlineColor = pal::ultraDarkYellow;
  drawText(img, "ق", st, W * 0.51, H * 0.38, W * 0.34, H * 0.3);
}

// The half-transparent backing behind the book: a dark rounded panel with a light edge.
void dictionaryBg(Image& img) {
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  roundedRect(cr, 2, 2, W - 4, H - 4, H * 0.25);
  p.color(hex("#001116"), 0.55);
  cairo_fill_preserve(cr);
  p.color(pal::lightBlue, 0.6);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

}  // namespace

Painted paintCookArt(const json& e) {
  Image img = blank(e);
  const std::string what = param(e, "what");
  if (what == "disc") {
    discQuarter(img);
  } else if (what == "wordMid") {
    wordMid(img);
  } else if (what == "wordSide") {
    wordSide(img);
  } else if (what == "dictionary") {
    dictionary(img);
  } else if (what == "dictionaryBg") {
    dictionaryBg(img);
  } else {
    throw std::runtime_error("cookArt: unknown piece \"" + what + "\"");
  }
  return {std::move(img), std::nullopt};
}

}  // namespace artgen
