// The daily calendar's art: its blue frame and white page, the day circles (today blue, solved
// green, unsolved grey), the rows of one to three stars under a solved day and the month arrow.
#include <cmath>
#include <stdexcept>

#include "map_art.hpp"

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;

// The outline is inset by 3 pixels on each side so that the border centred on it is not cut: half
// of the frame's 5 pixel line still leaves half a pixel free. The fill and the border each get a
// path of their own.
Painted panel(const json& e, bool frame) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  const double r = frame ? 44 : 30;
  roundedRect(cr, 3, 3, w - 6, h - 6, r);
  if (frame) {
    kit::vertical(cr, 0, h, hex("#5fb7d4"), pal::darkBlue);
    roundedRect(cr, 3, 3, w - 6, h - 6, r);
    kit::stroke(cr, pal::ultraDarkBlue, 5);
  } else {
    kit::fill(cr, pal::white);
    roundedRect(cr, 3, 3, w - 6, h - 6, r);
    kit::stroke(cr, pal::lightBlue, 3);
  }
  return {img, {}};
}

// Takes the shorter side, so the disc stays round in an oblong picture. The dark line is centred
// 1.5 pixels inside the edge and 3 wide, so it ends flush with the fill: a 60 pixel picture has r
// = 28 and a line from 25 to 28.
Painted disc(const json& e, Rgb c) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), r = std::min(w, h) / 2 - 2;
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  kit::vertical(cr, h / 2 - r, h / 2 + r, lighter(c, 0.2), darker(c, 0.12));
  cairo_arc(cr, w / 2, h / 2, r - 1.5, 0, 2 * M_PI);
  kit::stroke(cr, darker(c, 0.3), 3);
  return {img, {}};
}

// Centres the row whatever n is: at w = 90 the step is 30, so two stars stand at 30 and 60, three
// at 15, 45 and 75. Zero gives an empty picture; a fourth star would push the outer centres onto
// the edges.
Painted stars(const json& e, int n) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), step = w / 3;
  Pen pen(img);
  cairo_t* cr = *pen;
  for (int i = 0; i < n; ++i) {
    const double cx = w / 2 + (i - (n - 1) / 2.0) * step;
    kit::star(cr, cx, h / 2, h / 2 - 1, h / 4, 5);
    kit::fill(cr, pal::yellow);
    kit::star(cr, cx, h / 2, h / 2 - 1, h / 4, 5);
    kit::stroke(cr, pal::bronze, 1.5);
  }
  return {img, {}};
}

Painted arrow(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  kit::poly(cr, {{w * 0.15, h * 0.08}, {w * 0.9, h * 0.5}, {w * 0.15, h * 0.92}});
  kit::fill(cr, pal::textBlue);
  return {img, {}};
}

}  // namespace

// A count that is no number makes std::stoi throw, so a bad entry stops instead of giving a wrong
// picture.
void addCalendarPainters(std::map<std::string, Painter>& into) {
  into["calendarArt"] = [](const json& e) -> Painted {
    const std::string what = param(e, "what");
    if (what == "frame") return panel(e, true);
    if (what == "page") return panel(e, false);
    if (what == "today") return disc(e, hex("#2198c4"));
    if (what == "solved") return disc(e, pal::green);
    if (what == "unsolved") return disc(e, hex("#a8c5d5"));
    if (what == "stars") return stars(e, std::stoi(param(e, "n", "1")));
    if (what == "arrow") return arrow(e);
    throw std::runtime_error("calendarArt: unknown picture " + what);
  };
}

}  // namespace artgen
