// The passed-friend dialog's art: the ellipse under the two players, the
// winner's gold ring with its rising arrow, the passed friend's silver ring with its falling
// arrow, the rays behind the winner and the square background of the shared picture. The rays
// also turn behind the sign-in prompt's text.
#include <cmath>
#include <stdexcept>

#include "map_art.hpp"

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;

// Light rays from the centre, fading out towards the edge.
Painted rays(const json& e, Rgb color) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), r = std::min(w, h) / 2;
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_translate(cr, w / 2, h / 2);
  const int n = 16;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * M_PI * i / n, a1 = a0 + M_PI / n * 0.8;
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, r, a0, a1);
    cairo_close_path(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, r * 0.1, 0, 0, r);
  cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return {img, {}};
}

// A ring around a transparent middle: the frame of a player's picture.
void ring(cairo_t* cr, double cx, double cy, double r, double thick, Rgb c) {
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r - thick, 0, 2 * M_PI);
  kit::vertical(cr, cy - r, cy + r, lighter(c, 0.35), darker(c, 0.25));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
  kit::stroke(cr, darker(c, 0.45), 2.5);
  cairo_arc(cr, cx, cy, r - thick + 1, 0, 2 * M_PI);
  kit::stroke(cr, darker(c, 0.45), 2.5);
}

// The ring of a picture frame, centred in the image (its hole shows the picture below it).
Painted circleFrame(const json& e, Rgb c) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  ring(*pen, w / 2, h / 2, std::min(w, h) / 2 - 2, std::min(w, h) * 0.085, c);
  return {img, {}};
}

// An arrow beside a frame of the same height: rising on the right for the winner, falling on
// the left for the passed friend. The middle (where the frame stands) stays clear.
Painted arrow(const json& e, bool up) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  const double frameR = h / 2;
  const double x0 = up ? w / 2 + frameR * 0.92 : w / 2 - frameR * 0.92;  // the shaft's foot by the frame
  const double dir = up ? 1 : -1;
  const double len = (w / 2 - frameR) * 0.9, head = h * 0.22, shaft = h * 0.08;
  const double tipX = x0 + dir * len;
  const double tipY = up ? h * 0.12 : h * 0.88;
  const double footY = up ? h * 0.62 : h * 0.38;
  // Shaft as a band from the foot to the head's base, then the head.
  const double bx = tipX - dir * head * 0.9, by = tipY + (footY - tipY) * 0.3;
  const double nx = -(by - footY), ny = bx - x0, nl = std::hypot(nx, ny);
  const double ox = nx / nl * shaft, oy = ny / nl * shaft;
  auto outline = [&] {
    cairo_move_to(cr, x0 + ox, footY + oy);
    cairo_line_to(cr, bx + ox, by + oy);
    cairo_line_to(cr, bx + ox * 2.6, by + oy * 2.6);
    cairo_line_to(cr, tipX, tipY);
    cairo_line_to(cr, bx - ox * 2.6, by - oy * 2.6);
    cairo_line_to(cr, bx - ox, by - oy);
    cairo_line_to(cr, x0 - ox, footY - oy);
    cairo_close_path(cr);
  };
  const Rgb c = up ? pal::green : pal::red;
  outline();
  kit::vertical(cr, 0, h, lighter(c, 0.25), darker(c, 0.2), 1);
  outline();
  kit::stroke(cr, darker(c, 0.5), 3);
  return {img, {}};
}

// The soft ellipse the two players stand on.
Painted ellipseBg(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w / 2 - 2, h / 2 - 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
  const Rgb c = pal::gold;
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.1);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return {img, {}};
}

// The square background of the shared picture: warm light from the middle and rays.
Painted shareBg(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_rectangle(cr, 0, 0, w, h);
  kit::vertical(cr, 0, h, hex("#fff3c4"), hex("#f5b82e"));
  cairo_translate(cr, w / 2, h / 2);
  for (int i = 0; i < 20; ++i) {
    const double a0 = 2 * M_PI * i / 20, a1 = a0 + M_PI / 20;
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, w, a0, a1);
    cairo_close_path(cr);
  }
  kit::fill(cr, pal::white, 0.18);
  return {img, {}};
}

}  // namespace

void addDefeatPainters(std::map<std::string, Painter>& into) {
  into["rankUpArt"] = [](const json& e) -> Painted {
    const std::string what = param(e, "what");
    if (what == "rays") return rays(e, param(e, "color") == "white" ? pal::white : pal::yellow);
    if (what == "winnerFrame") return circleFrame(e, pal::gold);
    if (what == "loserFrame") return circleFrame(e, hex("#b8c4cc"));
    if (what == "winnerArrow") return arrow(e, true);
    if (what == "loserArrow") return arrow(e, false);
    if (what == "ellipse") return ellipseBg(e);
    if (what == "shareBg") return shareBg(e);
    throw std::runtime_error("rankUpArt: unknown picture " + what);
  };
}

}  // namespace artgen
