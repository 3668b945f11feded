// The world map's flow art: the thumbs-up of the sign-in prompt's button and the two pieces of
// the daily star badge's translucent bar.
#include <cmath>
#include <stdexcept>

#include "map_art.hpp"

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;

// A raised thumb on a fist, white, filling the image.
Painted like(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The cuff.
  roundedRect(cr, w * 0.06, h * 0.44, w * 0.2, h * 0.5, w * 0.04);
  pen.color(pal::white);
  cairo_fill(cr);
  // The fist with the thumb up.
  cairo_move_to(cr, w * 0.32, h * 0.46);
  cairo_line_to(cr, w * 0.5, h * 0.1);
  cairo_curve_to(cr, w * 0.56, h * 0.02, w * 0.68, h * 0.08, w * 0.64, h * 0.2);
  cairo_line_to(cr, w * 0.6, h * 0.38);
  cairo_line_to(cr, w * 0.86, h * 0.38);
  cairo_curve_to(cr, w * 0.98, h * 0.38, w * 0.98, h * 0.52, w * 0.9, h * 0.55);
  cairo_curve_to(cr, w * 0.98, h * 0.6, w * 0.96, h * 0.72, w * 0.88, h * 0.73);
  cairo_curve_to(cr, w * 0.94, h * 0.78, w * 0.92, h * 0.9, w * 0.82, h * 0.92);
  cairo_line_to(cr, w * 0.32, h * 0.92);
  cairo_close_path(cr);
  cairo_fill(cr);
  return {img, {}};
}

// The star bar: a dark blue rounded end (drawn as the left end; the right end is its mirror)
// and a middle piece that stretches.
Painted starBar(const json& e, bool side) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  if (side) {
    roundedRect(cr, 0, 0, w * 2, h, h / 2);
  } else {
    cairo_rectangle(cr, 0, 0, w, h);
  }
  pen.color(pal::ultraDarkBlue, 0.8);
  cairo_fill(cr);
  cairo_rectangle(cr, side ? h / 2 : 0, 2, w, 2);
  pen.color(pal::white, 0.18);
  cairo_fill(cr);
  return {img, {}};
}

}  // namespace

void addFlowsPainters(std::map<std::string, Painter>& into) {
  into["flowsArt"] = [](const json& e) -> Painted {
    const std::string what = param(e, "what");
    if (what == "like") return like(e);
    if (what == "barSide") return starBar(e, true);
    if (what == "barCenter") return starBar(e, false);
    throw std::runtime_error("flowsArt: unknown picture " + what);
  };
}

}  // namespace artgen
