// The Ramadan art of the home screen and the postcards: the two paper corner pieces that hang
// from the logo, the month's island, the night over the home backdrop, the island's award
// item, and the dark strip of the postcard's item row, in the night colours, crescent and gold
// of the hanging decorations.
#include <cmath>
#include <stdexcept>

#include "map_art.hpp"
#include "ramadan_art.hpp"

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;
using namespace ramadan;

const Rgb kSand = hex("#f1d08a");
const Rgb kGrass = hex("#5fb83a");
const Rgb kStone = hex("#f4efe3");

// A small lantern hanging with its ring at (x, y), h high.
void lantern(cairo_t* cr, double x, double y, double h, Rgb glow) {
  const double w = h * 0.55;
  cairo_set_line_width(cr, h * 0.05);
  cairo_arc(cr, x, y + h * 0.05, h * 0.05, 0, 2 * M_PI);
  kit::stroke(cr, pal::bronze, h * 0.04);
  kit::poly(cr, {{x - w * 0.4, y + h * 0.28}, {x, y + h * 0.1}, {x + w * 0.4, y + h * 0.28}});
  goldFill(cr, y + h * 0.1, y + h * 0.28);
  kit::poly(cr, {{x - w * 0.4, y + h * 0.3}, {x + w * 0.4, y + h * 0.3}, {x + w * 0.28, y + h * 0.72}, {x - w * 0.28, y + h * 0.72}});
  kit::radial(cr, x, y + h * 0.5, w * 0.5, lighter(glow, 0.6), 1, glow, 1);
  kit::poly(cr, {{x - w * 0.3, y + h * 0.72}, {x + w * 0.3, y + h * 0.72}, {x, y + h}});
  goldFill(cr, y + h * 0.72, y + h);
}

// A cord from (x0, y0) to (x1, y1) sagging by sag, with `flags` paper flags of four colours
// flag high hanging from it.
struct Cord {
  double x0, y0, x1, y1, sag, flag;
  int flags;
  Pt at(double t) const { return {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * std::sin(t * M_PI)}; }
};

void drawCord(cairo_t* cr, const Cord& c) {
  const Rgb colours[] = {pal::gold, kPlum, pal::red, pal::ocean};
  for (int i = 0; i < c.flags; ++i) {
    const double t0 = (i + 0.15) / c.flags, t1 = (i + 0.85) / c.flags;
    const Pt a = c.at(t0), b = c.at(t1);
    const Pt tip{(a.x + b.x) / 2, (a.y + b.y) / 2 + c.flag};
    kit::poly(cr, {a, b, tip});
    const Rgb col = colours[i % 4];
    fillVertical(cr, std::min(a.y, b.y), tip.y, lighter(col, 0.2), darker(col, 0.12));
    if (i % 4 == 0) {
      kit::star(cr, tip.x, (a.y + b.y) / 2 + c.flag * 0.38, c.flag * 0.16, c.flag * 0.07, 5);
      kit::fill(cr, pal::white, 0.85);
    }
  }
  cairo_move_to(cr, c.x0, c.y0);
  for (double t = 0; t <= 1.0001; t += 0.02) cairo_line_to(cr, c.at(t).x, c.at(t).y);
  kit::stroke(cr, pal::ultraDarkYellow, 3);
}

// A paper corner piece hanging from its top corner on the logo's side (top-left for the right
// piece, top-right for the left one), with a lantern at the low end of its long cord.
// The right piece hangs from the top edge of the logo's second letter, with the first letter's
// tile right below its corner: its cord runs along the tile's top edge, bare, and the flags
// hang only past the tile's far side (about 125 units out at the logo's scales), so that the
// letter stays in sight. The left piece hangs beside the logo and away from it: a cord sagging
// from the corner with flags all along, and a second, shorter one beneath.
Painted paperCorner(const json& e, bool right) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  Cord hung{};
  if (right) {
    const double kink = w * 0.66, kinkY = 10;
    Cord bare{4, 4, kink, kinkY, 2, 0, 0};
    drawCord(cr, bare);
    drawCord(cr, {kink, kinkY, w - 8, h * 0.22, h * 0.05, h * 0.13, 3});
    hung = {kink, kinkY, w - 30, h * 0.5, h * 0.08, h * 0.16, 4};
  } else {  // the left piece is drawn as the right one's mirror image
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
    drawCord(cr, {4, 4, w * 0.62, h * 0.62, h * 0.08, h * 0.16, 5});
    hung = {4, 4, w - 34, h * 0.34, h * 0.16, h * 0.2, 7};
  }
  drawCord(cr, hung);
  cairo_move_to(cr, hung.x1, hung.y1);
  cairo_line_to(cr, hung.x1, hung.y1 + h * 0.1);
  kit::stroke(cr, pal::bronze, 2.5);
  lantern(cr, hung.x1, hung.y1 + h * 0.1, h * 0.5, hex("#ff9a2e"));
  return {img, {}};
}

// A palm tree rooted at (x, base), h high, leaning by lean.
void palm(cairo_t* cr, double x, double base, double h, double lean) {
  const Pt top{x + lean, base - h};
  cairo_move_to(cr, x - h * 0.035, base);
  cairo_curve_to(cr, x - h * 0.03, base - h * 0.5, top.x - h * 0.04, top.y + h * 0.2, top.x - h * 0.02, top.y);
  cairo_line_to(cr, top.x + h * 0.02, top.y);
  cairo_curve_to(cr, top.x, top.y + h * 0.2, x + h * 0.03, base - h * 0.5, x + h * 0.035, base);
  cairo_close_path(cr);
  kit::ink(cr, hex("#9a6a3a"), 2);
  for (int i = 0; i < 7; ++i) {
    const double a = -M_PI + i * M_PI / 6, len = h * (0.42 + 0.06 * ((i + 1) % 2));
    const Pt tip{top.x + len * std::cos(a), top.y + len * std::sin(a) * 0.55 + len * 0.25};
    cairo_move_to(cr, top.x, top.y);
    cairo_curve_to(cr, top.x + (tip.x - top.x) * 0.5, top.y - h * 0.12, tip.x, tip.y - h * 0.05, tip.x, tip.y);
    cairo_curve_to(cr, tip.x, tip.y - h * 0.02, top.x + (tip.x - top.x) * 0.5, top.y - h * 0.04, top.x, top.y + h * 0.03);
    cairo_close_path(cr);
    kit::ink(cr, i % 2 ? hex("#3f9a2c") : kGrass, 1.5);
  }
}

// The mosque: a hall with arched windows, a gold dome with a crescent and two minarets, its
// ground line at base and centred on cx, s its scale (1: about 300 wide).
void drawMosque(cairo_t* cr, double cx, double base, double s) {
  auto R = [&](double x, double y, double w, double h) { cairo_rectangle(cr, cx + x * s, base + y * s, w * s, h * s); };
  for (double side : {-1.0, 1.0}) {  // minarets
    const double mx = side * 130;
    R(mx - 14, -250, 28, 250);
    kit::ink(cr, kStone, 2, 0.3);
    R(mx - 20, -200, 40, 12);
    kit::ink(cr, pal::gold, 2);
    kit::poly(cr, {{cx + (mx - 16) * s, base - 250 * s}, {cx + mx * s, base - 300 * s}, {cx + (mx + 16) * s, base - 250 * s}});
    goldFill(cr, base - 300 * s, base - 250 * s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    crescentPath(cr, cx + mx * s, base - 314 * s, 9 * s);
    kit::fill(cr, pal::yellow);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
  R(-100, -130, 200, 130);  // the hall
  kit::ink(cr, kStone, 2, 0.3);
  // The dome.
  cairo_move_to(cr, cx - 80 * s, base - 130 * s);
  cairo_curve_to(cr, cx - 86 * s, base - 210 * s, cx - 20 * s, base - 236 * s, cx, base - 250 * s);
  cairo_curve_to(cr, cx + 20 * s, base - 236 * s, cx + 86 * s, base - 210 * s, cx + 80 * s, base - 130 * s);
  cairo_close_path(cr);
  goldFill(cr, base - 250 * s, base - 130 * s);
  cairo_move_to(cr, cx, base - 250 * s);
  cairo_line_to(cr, cx, base - 268 * s);
  kit::stroke(cr, pal::bronze, 3 * s);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  crescentPath(cr, cx, base - 280 * s, 12 * s);
  kit::fill(cr, pal::yellow);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Arched windows and the door, glowing.
  for (int i = -2; i <= 2; ++i) {
    const double x = cx + i * 38 * s, top = base - (i == 0 ? 92 : 100) * s, bottom = base - (i == 0 ? 0 : 36) * s;
    const double hw = (i == 0 ? 18 : 11) * s;
    cairo_move_to(cr, x - hw, bottom);
    cairo_line_to(cr, x - hw, top + hw);
    cairo_arc(cr, x, top + hw, hw, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + hw, bottom);
    cairo_close_path(cr);
    kit::fill(cr, i == 0 ? hex("#6b3f1d") : hex("#ffcf5a"));
  }
}

// The month's island: sandy shores round a green land with a mosque in the middle, palms and
// lanterns on posts, and a path winding from the bottom shore to the top.
Painted island(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  std::vector<Pt> outline;
  for (int i = 0; i < 40; ++i) {
    const double a = i * 2 * M_PI / 40;
    const double r = 1 + 0.05 * std::sin(3 * a + 0.7) + 0.04 * std::sin(7 * a) + 0.03 * std::cos(5 * a + 1.3);
    outline.push_back({w / 2 + std::cos(a) * w * 0.45 * r, h * 0.52 + std::sin(a) * h * 0.43 * r});
  }
  auto scaled = [&](double f) {
    std::vector<Pt> out;
    for (Pt p : outline) out.push_back({w / 2 + (p.x - w / 2) * f, h * 0.52 + (p.y - h * 0.52) * f});
    return out;
  };
  {
    Image shallow = blank(e);
    {
      Pen p(shallow);
      kit::smoothClosed(*p, scaled(1.08));
      kit::fill(*p, hex("#7fd6e0"), 0.8);
    }
    blur(shallow, 14);
    img.blit(shallow, 0, 0);
  }
  Pen pen(img);
  cairo_t* cr = *pen;
  kit::smoothClosed(cr, outline);
  kit::ink(cr, kSand, 3, 0.35);
  kit::smoothClosed(cr, scaled(0.86));
  kit::vertical(cr, h * 0.1, h * 0.95, hex("#7ccc4a"), hex("#4fa534"));
  // The path.
  std::vector<Pt> path{{w * 0.62, h * 0.95}, {w * 0.72, h * 0.8}, {w * 0.42, h * 0.7}, {w * 0.2, h * 0.55},
                       {w * 0.32, h * 0.4}, {w * 0.64, h * 0.4}, {w * 0.74, h * 0.25}, {w * 0.6, h * 0.1}};
  kit::smoothOpen(cr, path);
  kit::stroke(cr, darker(kSand, 0.1), 34);
  kit::smoothOpen(cr, path);
  kit::stroke(cr, kSand, 26);
  // Palms and lantern posts round the land, then the mosque.
  const double palms[][3] = {{0.14, 0.42, 120}, {0.86, 0.5, 130}, {0.22, 0.8, 110}, {0.82, 0.78, 120}, {0.5, 0.9, 90}};
  for (const auto& p : palms) palm(cr, w * p[0], h * p[1], p[2], (p[0] < 0.5 ? -1 : 1) * 14);
  drawMosque(cr, w * 0.5, h * 0.62, 1.05);
  const double posts[][2] = {{0.36, 0.5}, {0.66, 0.54}, {0.46, 0.78}, {0.3, 0.3}};
  for (const auto& q : posts) {
    const double x = w * q[0], y = h * q[1];
    cairo_rectangle(cr, x - 3, y - 70, 6, 70);
    kit::fill(cr, hex("#5a3b22"));
    cairo_rectangle(cr, x - 3, y - 70, 22, 5);
    kit::fill(cr, hex("#5a3b22"));
    lantern(cr, x + 16, y - 66, 44, hex("#ff9a2e"));
  }
  return {img, {}};
}

// The night over the home backdrop: a deep violet sky, darkest at the top and the bottom and
// thinner in the middle where the island stands, with stars in its upper half.
Painted night(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(g, 0, kDeepNight.r, kDeepNight.g, kDeepNight.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.45, kNight.r, kNight.g, kNight.b, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 1, kDeepNight.r, kDeepNight.g, kDeepNight.b, 0.95);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (int i = 0; i < 70; ++i) {
    const double x = kit::rnd(i, 11) * w, y = kit::rnd(i, 23) * h * 0.55, r = 0.8 + 1.8 * kit::rnd(i, 37);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    kit::fill(cr, pal::white, 0.5 + 0.5 * kit::rnd(i, 41));
  }
  return {img, {}};
}

// The island's award item: a lantern over a crescent on a gold medallion.
Painted item(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), r = std::min(w, h) * 0.47;
  Pen pen(img);
  cairo_t* cr = *pen;
  medallion(cr, w / 2, h / 2, r, 0.82, kPlum, kNight);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  crescentPath(cr, w / 2 - r * 0.05, h / 2 + r * 0.05, r * 0.62);
  goldFill(cr, h / 2 - r, h / 2 + r);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  lantern(cr, w / 2 + r * 0.22, h / 2 - r * 0.62, r * 0.95, hex("#ffb23e"));
  return {img, {}};
}

// The postcard's item row: a dark blue strip, its middle and its rounded end (the left end;
// the right one is the same turned round).
Painted strip(const json& e, bool side) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  if (side) {
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, h / 2, 0);
    cairo_arc_negative(cr, h / 2, h / 2, h / 2, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
  } else {
    cairo_rectangle(cr, 0, 0, w, h);
  }
  fillVertical(cr, 0, h, hex("#21476b"), hex("#132b45"));
  cairo_rectangle(cr, side ? h / 2 : 0, 4, side ? w - h / 2 : w, 3);
  kit::fill(cr, pal::white, 0.18);
  return {img, {}};
}

}  // namespace

namespace ramadan {
void mosque(cairo_t* cr, double cx, double base, double s) { drawMosque(cr, cx, base, s); }
}  // namespace ramadan

void addRamadanHomePainters(std::map<std::string, Painter>& into) {
  into["ramadanHomeArt"] = [](const json& e) -> Painted {
    const std::string what = param(e, "what");
    if (what == "cornerRight") return paperCorner(e, true);
    if (what == "cornerLeft") return paperCorner(e, false);
    if (what == "island") return island(e);
    if (what == "night") return night(e);
    if (what == "item") return item(e);
    if (what == "stripCenter") return strip(e, false);
    if (what == "stripSide") return strip(e, true);
    throw std::runtime_error("ramadanHomeArt: unknown picture " + what);
  };
}

}  // namespace artgen
