// The word-syllables screen's own art: the answer field with its clear sign and the dots
// between syllables, the submit icon, and the three letter pieces of the syllable hint
// header. Pieces that the game tints (dots, icons) are drawn white.
#include <cmath>
#include <string>

#include "painters.hpp"

namespace artgen {
namespace {

namespace pal = palette;

// A piece of a letter row: rounded on the right when `roundRight`, on the left when
// `roundLeft`, flat where it joins its neighbours.
void letterPiece(cairo_t* cr, Pen& p, double W, double H, bool roundLeft, bool roundRight) {
  const double m = 3, r = W * 0.22, x0 = m, y0 = m, x1 = W - m, y1 = H - m;
  auto path = [&] {
    cairo_new_path(cr);
    if (roundRight) {
      cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
      cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    } else {
      cairo_line_to(cr, x1 + m, y0);
      cairo_line_to(cr, x1 + m, y1);
    }
    if (roundLeft) {
      cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
      cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 1.5 * M_PI);
    } else {
      cairo_line_to(cr, x0 - m, y1);
      cairo_line_to(cr, x0 - m, y0);
    }
    cairo_close_path(cr);
  };
  path();
  fillVertical(cr, 0, H, pal::white, hex("#e3eef2"));
  path();
  p.color(pal::lightBlue);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

}  // namespace

Painted paintSyllArt(const nlohmann::json& e) {
  Image img = blank(e);
  const std::string what = param(e, "what");
  const double W = img.width(), H = img.height(), S = std::min(W, H);
  Pen p(img);
  cairo_t* cr = *p;
  if (what == "field") {
    // A deep slate field with a light rim; its tint flashes green or red on an answer.
    roundedRect(cr, 3, 3, W - 6, H - 6, (H - 6) * 0.32);
    fillVertical(cr, 0, H, hex("#3e5963"), hex("#4f6c77"));
    roundedRect(cr, 3, 3, W - 6, H - 6, (H - 6) * 0.32);
    p.color(pal::lightBlue, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 9, 8, W - 18, H * 0.22, H * 0.1);
    p.color(pal::white, 0.08);
    cairo_fill(cr);
  } else if (what == "clear") {
    // The clear sign: a cross in a ring.
    cairo_arc(cr, W / 2, H / 2, S / 2 - 3, 0, 2 * M_PI);
    p.color(pal::white);
    cairo_set_line_width(cr, S * 0.08);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, S * 0.11);
    const double a = S * 0.22;
    cairo_move_to(cr, W / 2 - a, H / 2 - a);
    cairo_line_to(cr, W / 2 + a, H / 2 + a);
    cairo_move_to(cr, W / 2 + a, H / 2 - a);
    cairo_line_to(cr, W / 2 - a, H / 2 + a);
    cairo_stroke(cr);
  } else if (what == "dot") {
    cairo_arc(cr, W / 2, H / 2, S / 2 - 0.5, 0, 2 * M_PI);
    p.color(pal::white);
    cairo_fill(cr);
  } else if (what == "submit") {
    // A tick: the answer is handed in.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, W * 0.16, H * 0.54);
    cairo_line_to(cr, W * 0.4, H * 0.78);
    cairo_line_to(cr, W * 0.86, H * 0.24);
    p.color(pal::white);
    cairo_set_line_width(cr, S * 0.16);
    cairo_stroke(cr);
  } else if (what == "pieceAlone") {
    letterPiece(cr, p, W, H, true, true);
  } else if (what == "pieceEnd") {
    letterPiece(cr, p, W, H, false, true);
  } else if (what == "pieceSides") {
    letterPiece(cr, p, W, H, false, false);
  }
  return {img, std::nullopt};
}

}  // namespace artgen
