// The event islands' and the calendar's smaller art: the twelve month pictures behind the
// calendar's grid, its leaderboard and page icons, the grand total's badge pieces, the daily
// button's countdown plate and lock, the congratulation word; the Ramadan map's moon tile, star
// badges, the disc behind the day badge, the stars bar in its three pieces of background, frame
// and fill, the milestones and their medals, the prize box's nine-slice pieces, the Eid word;
// the World Cup's big cup and its award item.
#include <cmath>
#include <stdexcept>
#include <string>

#include "map_art.hpp"
#include "ramadan_art.hpp"

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;
using namespace ramadan;

int intParam(const json& e, const char* key, int fallback) {
  const std::string v = param(e, key);
  return v.empty() ? fallback : std::stoi(v);
}

// ---------------------------------------------------------------------------------------------
// The calendar.

// The month picture: a pale sky of the season with its motif scattered over it, light enough
// that the day numbers and circles read clearly on top.
Painted monthPicture(const json& e) {
  const int m = intParam(e, "month", 1);
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  struct Season {
    Rgb top, bottom, motif;
  };
  // Winter snow, spring blossom, summer sun and sea, autumn leaves.
  const Season seasons[] = {{hex("#e3f1fb"), hex("#f7fbff"), hex("#9cc8e6")},
                            {hex("#eef8e6"), hex("#fdfcf0"), hex("#f29cc0")},
                            {hex("#fff3d6"), hex("#e6f6fb"), hex("#f5b82e")},
                            {hex("#fbeedd"), hex("#fffaf2"), hex("#e08a3c")}};
  const int season = m == 12 || m <= 2 ? 0 : m <= 5 ? 1 : m <= 8 ? 2 : 3;
  const Season& s = seasons[season];
  roundedRect(cr, 2, 2, w - 4, h - 4, 26);
  kit::vertical(cr, 0, h, s.top, s.bottom);
  roundedRect(cr, 2, 2, w - 4, h - 4, 26);
  cairo_clip(cr);
  // Rolling hills along the bottom, in the season's green or sand.
  const Rgb hill = season == 0 ? hex("#ffffff") : season == 3 ? hex("#f1dcc0") : hex("#d9efc8");
  for (int k = 0; k < 2; ++k) {
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= int(w); x += 8)
      cairo_line_to(cr, x, h * (0.82 + 0.06 * k) + std::sin(x / w * M_PI * (2 + k) + m + k) * h * 0.04);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    kit::fill(cr, k ? darker(hill, 0.04) : hill, 0.9);
  }
  // The motif, scattered with a seed of the month so that no two months look alike.
  for (int i = 0; i < 26; ++i) {
    const double x = kit::rnd(i, m * 17) * w, y = kit::rnd(i, m * 17 + 1) * h * 0.85;
    const double r = 7 + 12 * kit::rnd(i, m * 17 + 2);
    const double a = 0.22 + 0.18 * kit::rnd(i, m * 17 + 3);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, kit::rnd(i, m * 17 + 4) * M_PI);
    switch (season) {
      case 0:  // a snowflake of three crossed strokes
        for (int k = 0; k < 3; ++k) {
          cairo_move_to(cr, -r * std::cos(k * M_PI / 3), -r * std::sin(k * M_PI / 3));
          cairo_line_to(cr, r * std::cos(k * M_PI / 3), r * std::sin(k * M_PI / 3));
        }
        kit::stroke(cr, s.motif, 2.5, a + 0.1);
        break;
      case 1:  // a five-petal blossom
        for (int k = 0; k < 5; ++k) {
          kit::ellipse(cr, std::cos(k * 2 * M_PI / 5) * r * 0.55, std::sin(k * 2 * M_PI / 5) * r * 0.55, r * 0.45,
                       r * 0.45);
          kit::fill(cr, s.motif, a);
        }
        kit::ellipse(cr, 0, 0, r * 0.28, r * 0.28);
        kit::fill(cr, pal::yellow, a + 0.2);
        break;
      case 2:  // a small sun
        kit::star(cr, 0, 0, r, r * 0.7, 10);
        kit::fill(cr, s.motif, a);
        break;
      default:  // a leaf
        cairo_move_to(cr, -r, 0);
        cairo_curve_to(cr, -r * 0.3, -r * 0.8, r * 0.5, -r * 0.6, r, 0);
        cairo_curve_to(cr, r * 0.5, r * 0.6, -r * 0.3, r * 0.8, -r, 0);
        kit::fill(cr, s.motif, a);
        break;
    }
    cairo_restore(cr);
  }
  if (season == 2) {  // the summer's big sun in a corner
    kit::radial(cr, w * 0.86, h * 0.14, h * 0.16, pal::yellow, 0.5, pal::yellow, 0);
  }
  cairo_reset_clip(cr);
  roundedRect(cr, 2, 2, w - 4, h - 4, 26);
  kit::stroke(cr, pal::lightBlue, 3);
  return {img, {}};
}

// The leaderboard icon: a podium of three steps, the highest gold with a star over it.
Painted leaderboardIcon(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  const double base = h * 0.94, step = w * 0.3;
  const struct {
    double x, top;
    Rgb c;
  } steps[] = {{w * 0.05, h * 0.6, hex("#c9d3db")}, {w * 0.65, h * 0.7, hex("#e0a060")}, {w * 0.35, h * 0.45, pal::gold}};
  for (const auto& s : steps) {
    roundedRect(cr, s.x, s.top, step, base - s.top, 4);
    kit::ink(cr, s.c, 2.5, 0.4);
  }
  kit::star(cr, w * 0.5, h * 0.24, h * 0.2, h * 0.09, 5);
  kit::ink(cr, pal::yellow, 2.5, 0.45);
  return {img, {}};
}

// The calendar icon: a page with two rings and a red head; its middle stays empty for the day
// number that the game writes over it.
Painted calendarIcon(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  kit::shadow(img, [&](cairo_t* c) { roundedRect(c, w * 0.08, h * 0.12, w * 0.84, h * 0.82, w * 0.12); }, 0, 4, 5);
  Pen pen(img);
  cairo_t* cr = *pen;
  roundedRect(cr, w * 0.08, h * 0.12, w * 0.84, h * 0.82, w * 0.12);
  kit::vertical(cr, h * 0.12, h * 0.94, pal::white, pal::simiWhite);
  cairo_save(cr);
  roundedRect(cr, w * 0.08, h * 0.12, w * 0.84, h * 0.82, w * 0.12);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h * 0.32);
  kit::vertical(cr, h * 0.12, h * 0.32, lighter(pal::red, 0.1), darker(pal::red, 0.1));
  cairo_restore(cr);
  roundedRect(cr, w * 0.08, h * 0.12, w * 0.84, h * 0.82, w * 0.12);
  kit::stroke(cr, pal::darkBlue, 3);
  for (double x : {w * 0.3, w * 0.7}) {
    roundedRect(cr, x - w * 0.045, h * 0.04, w * 0.09, h * 0.18, w * 0.045);
    kit::ink(cr, hex("#8a9aa6"), 2, 0.4);
  }
  return {img, {}};
}

// A soft white disc, tinted by the game (the day badge's dark ground).
Painted softDisc(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), r = std::min(w, h) / 2 - 2;
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  kit::fill(cr, pal::white);
  cairo_arc(cr, w / 2, h / 2, r - 3, 0, 2 * M_PI);
  kit::stroke(cr, pal::white, 3, 0.6);
  return {img, {}};
}

// The end of a dark badge: rounded on the left, open on the right where the stretched middle
// continues it; the other end is the same turned round.
Painted badgeEnd(const json& e, bool side) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  if (side) {
    const double r = std::min(h / 2, w);
    cairo_move_to(cr, w, 1);
    cairo_line_to(cr, r, 1);
    cairo_arc_negative(cr, r, h / 2, h / 2 - 1, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, w, h - 1);
    cairo_close_path(cr);
  } else {
    cairo_rectangle(cr, 0, 1, w, h - 2);
  }
  kit::vertical(cr, 0, h, hex("#2b5d79"), hex("#123247"));
  cairo_rectangle(cr, side ? h / 2 : 0, 5, side ? w - h / 2 : w, 3);
  kit::fill(cr, pal::white, 0.2);
  return {img, {}};
}

// The countdown plate: a dark rounded plate with a light rim, for white figures.
Painted timerPlate(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  kit::vertical(cr, 0, h, hex("#1d4f6a"), hex("#0f2b3c"), 0.92);
  roundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
  kit::stroke(cr, pal::lightBlue, 2.5, 0.8);
  return {img, {}};
}

// The padlock over a locked daily button.
Painted padlock(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_arc(cr, w / 2, h * 0.42, w * 0.28, M_PI, 2 * M_PI);
  cairo_line_to(cr, w * 0.78, h * 0.5);
  cairo_move_to(cr, w * 0.22, h * 0.5);
  cairo_line_to(cr, w * 0.22, h * 0.42);
  kit::stroke(cr, hex("#3d4a52"), w * 0.2);
  cairo_arc(cr, w / 2, h * 0.42, w * 0.28, M_PI, 2 * M_PI);
  kit::stroke(cr, hex("#a9b6be"), w * 0.1);
  roundedRect(cr, w * 0.06, h * 0.44, w * 0.88, h * 0.52, w * 0.14);
  kit::vertical(cr, h * 0.44, h * 0.96, pal::yellow, pal::bronze);
  roundedRect(cr, w * 0.06, h * 0.44, w * 0.88, h * 0.52, w * 0.14);
  kit::stroke(cr, pal::ultraDarkYellow, 2.5);
  cairo_arc(cr, w / 2, h * 0.64, w * 0.09, 0, 2 * M_PI);
  kit::fill(cr, pal::ultraDarkYellow);
  cairo_rectangle(cr, w / 2 - w * 0.04, h * 0.64, w * 0.08, h * 0.16);
  kit::fill(cr, pal::ultraDarkYellow);
  return {img, {}};
}

// A word in gold letters with a dark outline and a few sparkles round it.
Painted goldWord(const json& e, const std::string& word, Rgb outline) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  TextStyle t;
  t.size = h * 0.62;
  t.fill = pal::yellow;
  t.outline = std::max(6.0, h * 0.06);
  t.outlineColor = outline;
  t.shadowDy = h * 0.03;
  t.shadowAlpha = 0.45;
  drawText(img, word, t, w / 2, h * 0.52, w * 0.9, h * 0.9);
  Pen pen(img);
  cairo_t* cr = *pen;
  const double sparks[][3] = {{0.06, 0.25, 0.1}, {0.95, 0.3, 0.08}, {0.9, 0.85, 0.06}, {0.1, 0.82, 0.06}};
  for (const auto& s : sparks) {
    kit::star(cr, w * s[0], h * s[1], h * s[2], h * s[2] * 0.25, 4, 0);
    kit::fill(cr, pal::white, 0.95);
  }
  return {img, {}};
}

// ---------------------------------------------------------------------------------------------
// The Ramadan map.

// The tile of a Ramadan day not yet released: a night pebble with a gold rim, its face left
// plain for the moon of the day.
Painted moonTile(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  const double x = 6, y = 1, bw = w - 12, bh = h - 11;
  Pen pen(img);
  cairo_t* cr = *pen;
  roundedRect(cr, x, y, bw, bh, bh * 0.42);
  kit::fill(cr, kDeepNight);
  roundedRect(cr, x, y, bw, bh - 7, bh * 0.42);
  kit::vertical(cr, y, y + bh - 7, kPlum, kNight);
  roundedRect(cr, x + 3, y + 3, bw - 6, bh - 13, bh * 0.38);
  kit::stroke(cr, pal::gold, 2.5, 0.85);
  for (int i = 0; i < 5; ++i) {  // a few stars in the night
    kit::star(cr, x + bw * (0.2 + 0.15 * i), y + bh * (i % 2 ? 0.72 : 0.22), 2.2, 1, 4, 0);
    kit::fill(cr, pal::yellow, 0.7);
  }
  return {img, {}};
}

// One to three gold stars on a dark ribbon, the middle one a little higher.
Painted starBadge(const json& e) {
  const int n = intParam(e, "n", 1);
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  const double r = h * 0.46, step = r * 1.7;
  roundedRect(cr, w / 2 - (n - 1) * step / 2 - r * 1.05, h * 0.3, (n - 1) * step + r * 2.1, h * 0.6, h * 0.3);
  kit::fill(cr, kDeepNight, 0.75);
  for (int i = 0; i < n; ++i) {
    const double cx = w / 2 + (i - (n - 1) / 2.0) * step;
    const double cy = h * 0.52 - (n == 3 && i == 1 ? h * 0.08 : 0);
    kit::star(cr, cx, cy, r, r * 0.48, 5);
    kit::vertical(cr, cy - r, cy + r, pal::yellow, pal::gold);
    kit::star(cr, cx, cy, r, r * 0.48, 5);
    kit::stroke(cr, pal::ultraDarkYellow, 1.8);
  }
  return {img, {}};
}

// The stars bar, drawn as one long bar and cut into its three pieces: the left cap, the middle
// (stretched) and the right cap. "layer" picks the dark background, the gold frame or the fill.
Painted barPiece(const json& e) {
  const std::string layer = param(e, "layer"), piece = param(e, "piece");
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  // A whole bar three caps long (or reaching past both sides of the middle) is drawn and the
  // piece keeps its slice of it.
  const double fullW = piece == "M" ? w + 200 : 3 * w, r = h / 2;
  const double x0 = piece == "R" ? -(fullW - w) : piece == "M" ? -100 : 0;
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_translate(cr, x0, 0);
  if (layer == "bg") {
    roundedRect(cr, 1, 1, fullW - 2, h - 2, r - 1);
    kit::vertical(cr, 0, h, hex("#12263f"), hex("#2a1a4f"), 0.85);
  } else if (layer == "frame") {
    roundedRect(cr, 2, 2, fullW - 4, h - 4, r - 2);
    cairo_set_line_width(cr, 4);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::yellow.r, pal::yellow.g, pal::yellow.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::bronze.r, pal::bronze.g, pal::bronze.b);
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    roundedRect(cr, 5, 5, fullW - 10, h - 10, r - 5);
    kit::stroke(cr, pal::white, 1.2, 0.35);
  } else if (layer == "fill") {
    roundedRect(cr, 0, 0, fullW, h, r);
    kit::vertical(cr, 0, h, hex("#ffe98a"), hex("#f0a020"));
    roundedRect(cr, r * 0.6, h * 0.14, fullW - r * 1.2, h * 0.26, h * 0.13);
    kit::fill(cr, pal::white, 0.45);
  } else {
    throw std::runtime_error("eventArt: unknown bar layer " + layer);
  }
  return {img, {}};
}

Rgb metalOf(int milestone) {
  return milestone == 1 ? hex("#d0894a") : milestone == 2 ? hex("#c9d3db") : pal::gold;
}

// A milestone on the bar: an empty star (dark with a light rim) or one filled in its metal.
Painted milestoneStar(const json& e) {
  const int n = intParam(e, "n", 1);
  const bool filled = param(e, "state") == "fill";
  Image img = blank(e);
  const double w = img.width(), h = img.height(), r = std::min(w, h) * 0.48;
  kit::shadow(img, [&](cairo_t* c) { kit::star(c, w / 2, h * 0.53, r, r * 0.5, 5); }, 0, 2, 3);
  Pen pen(img);
  cairo_t* cr = *pen;
  const Rgb metal = metalOf(n);
  kit::star(cr, w / 2, h * 0.53, r, r * 0.5, 5);
  if (filled)
    kit::vertical(cr, h * 0.05, h, lighter(metal, 0.35), darker(metal, 0.15));
  else
    kit::fill(cr, hex("#3a3560"));
  kit::star(cr, w / 2, h * 0.53, r, r * 0.5, 5);
  kit::stroke(cr, filled ? darker(metal, 0.45) : lighter(metal, 0.2), 2.5);
  if (filled) {
    kit::star(cr, w / 2, h * 0.53, r * 0.55, r * 0.27, 5);
    kit::fill(cr, pal::white, 0.35);
  }
  return {img, {}};
}

// The big medal of a milestone: a disc of its metal with a star in relief, centred in its
// picture (the rays turn about the same centre), two ribbon tails hanging below it.
Painted medal(const json& e) {
  const int n = intParam(e, "n", 1);
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  const Rgb metal = metalOf(n);
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.4;
  Pen pen(img);
  cairo_t* cr = *pen;
  for (int side = -1; side <= 1; side += 2) {  // the ribbon's two tails, cut in a V at their ends
    const double x0 = cx + side * r * 0.18, x1 = cx + side * r * 0.78, bottom = h - 3;
    kit::poly(cr, {{x0, cy}, {x1, cy + r * 0.3}, {x1, bottom}, {(x0 + x1) / 2, bottom - r * 0.22}, {x0, bottom - r * 0.1}});
    kit::ink(cr, side < 0 ? pal::red : hex("#3b7dd8"), 2.5, 0.35);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  kit::vertical(cr, cy - r, cy + r, lighter(metal, 0.3), darker(metal, 0.3));
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  kit::stroke(cr, darker(metal, 0.5), 3);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
  kit::vertical(cr, cy - r, cy + r, darker(metal, 0.1), lighter(metal, 0.25));
  kit::star(cr, cx, cy + r * 0.03, r * 0.58, r * 0.27, 5);
  kit::vertical(cr, cy - r * 0.6, cy + r * 0.6, lighter(metal, 0.5), metal);
  kit::star(cr, cx, cy + r * 0.03, r * 0.58, r * 0.27, 5);
  kit::stroke(cr, darker(metal, 0.45), 2);
  // A glint.
  kit::ellipse(cr, cx - r * 0.42, cy - r * 0.45, r * 0.16, r * 0.08);
  kit::fill(cr, pal::white, 0.6);
  return {img, {}};
}

// The prize box's pieces: a dark rounded frame with a gold rim, cut as its top-left corner, its
// top side and its middle (the game turns them for the other corners and sides).
Painted prizePiece(const json& e) {
  const std::string piece = param(e, "piece");
  Image img = blank(e);
  const double s = img.width();
  Pen pen(img);
  cairo_t* cr = *pen;
  // The frame drawn over a 3 x 3 grid of pieces: this piece is its top-left cell, or the cell
  // right of it, or the middle one.
  const double ox = piece == "corner" ? 0 : -s, oy = piece == "center" ? -s : 0;
  cairo_translate(cr, ox, oy);
  const double r = s * 0.7;
  roundedRect(cr, 2, 2, 3 * s - 4, 3 * s - 4, r);
  kit::fill(cr, hex("#1b1540"));
  roundedRect(cr, 4, 4, 3 * s - 8, 3 * s - 8, r - 2);
  kit::stroke(cr, pal::gold, 4);
  roundedRect(cr, 11, 11, 3 * s - 22, 3 * s - 22, r - 9);
  kit::stroke(cr, pal::yellow, 1.5, 0.5);
  return {img, {}};
}

// ---------------------------------------------------------------------------------------------
// The World Cup.

// The trophy's outline: a cup on a stem and a stepped base, with two handles.
void cupShape(cairo_t* cr, double cx, double top, double w, double h) {
  const double cupH = h * 0.5, cupW = w * 0.62;
  cairo_move_to(cr, cx - cupW / 2, top);
  cairo_line_to(cr, cx + cupW / 2, top);
  cairo_curve_to(cr, cx + cupW / 2, top + cupH * 0.7, cx + cupW * 0.3, top + cupH, cx + w * 0.07, top + cupH * 1.05);
  cairo_line_to(cr, cx + w * 0.06, top + h * 0.72);
  cairo_curve_to(cr, cx + w * 0.1, top + h * 0.76, cx + w * 0.2, top + h * 0.78, cx + w * 0.22, top + h * 0.8);
  cairo_line_to(cr, cx - w * 0.22, top + h * 0.8);
  cairo_curve_to(cr, cx - w * 0.2, top + h * 0.78, cx - w * 0.1, top + h * 0.76, cx - w * 0.06, top + h * 0.72);
  cairo_line_to(cr, cx - w * 0.07, top + cupH * 1.05);
  cairo_curve_to(cr, cx - cupW * 0.3, top + cupH, cx - cupW / 2, top + cupH * 0.7, cx - cupW / 2, top);
  cairo_close_path(cr);
}

void drawCup(cairo_t* cr, double cx, double top, double w, double h) {
  // Handles behind the cup.
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * w * 0.31, top + h * 0.16);
    cairo_scale(cr, w * 0.18, h * 0.14);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, w * 0.06);
    cairo_set_source_rgb(cr, pal::bronze.r, pal::bronze.g, pal::bronze.b);
    cairo_stroke(cr);
  }
  cupShape(cr, cx, top, w, h);
  cairo_pattern_t* g = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.7, 0.45, 0.05);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 1, 0.92, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.98, 0.76, 0.2);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.6, 0.36, 0.02);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, std::max(2.0, w * 0.015));
  cairo_set_source_rgb(cr, pal::ultraDarkYellow.r, pal::ultraDarkYellow.g, pal::ultraDarkYellow.b);
  cairo_stroke(cr);
  // The rim and a star on the cup.
  kit::ellipse(cr, cx, top + h * 0.01, w * 0.31, h * 0.025);
  kit::fill(cr, pal::ultraDarkYellow, 0.6);
  kit::star(cr, cx, top + h * 0.22, w * 0.11, w * 0.05, 5);
  kit::fill(cr, pal::white, 0.75);
  // The base: two green bands between gold.
  roundedRect(cr, cx - w * 0.3, top + h * 0.8, w * 0.6, h * 0.19, h * 0.03);
  kit::vertical(cr, top + h * 0.8, top + h * 0.99, pal::gold, pal::bronze);
  for (double y : {0.84, 0.91}) {
    cairo_rectangle(cr, cx - w * 0.28, top + h * y, w * 0.56, h * 0.035);
    kit::fill(cr, hex("#1f8a3c"));
  }
}

Painted bigCup(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  kit::shadow(img, [&](cairo_t* c) { cupShape(c, w / 2, h * 0.02, w * 0.9, h * 0.96); }, 0, 6, 8, 0.3);
  Pen pen(img);
  drawCup(*pen, w / 2, h * 0.02, w * 0.9, h * 0.96);
  return {img, {}};
}

// The World Cup island's award item: the cup on a green medallion with a gold rim.
Painted cupItem(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), r = std::min(w, h) * 0.47;
  Pen pen(img);
  cairo_t* cr = *pen;
  medallion(cr, w / 2, h / 2, r, 0.84, hex("#3fbf5a"), hex("#17703a"));
  for (int i = 0; i < 4; ++i) {  // the pitch's stripes
    cairo_save(cr);
    cairo_arc(cr, w / 2, h / 2, r * 0.84, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_rectangle(cr, w / 2 - r + i * r * 0.5, 0, r * 0.25, h);
    kit::fill(cr, pal::white, 0.08);
    cairo_restore(cr);
  }
  drawCup(cr, w / 2, h / 2 - r * 0.72, r * 0.95, r * 1.42);
  return {img, {}};
}

// The monthly fixture's flag (a blossom on spring green) and its award item (the blossom on a
// medallion), downloaded by the game like any monthly island's pictures.
void blossom(cairo_t* cr, double cx, double cy, double r) {
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    kit::ellipse(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.46, r * 0.46);
    kit::ink(cr, hex("#f7a8c8"), std::max(1.0, r * 0.06), 0.3);
  }
  kit::ellipse(cr, cx, cy, r * 0.3, r * 0.3);
  kit::fill(cr, pal::yellow);
}

Painted monthFlag(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_rectangle(cr, 0, 0, w, h);
  kit::vertical(cr, 0, h, hex("#8fd45a"), hex("#4fa534"));
  cairo_rectangle(cr, 0, h * 0.78, w, h * 0.22);
  kit::fill(cr, pal::white, 0.35);
  blossom(cr, w / 2, h * 0.44, h * 0.3);
  return {img, {}};
}

Painted monthToken(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), r = std::min(w, h) * 0.47;
  Pen pen(img);
  cairo_t* cr = *pen;
  medallion(cr, w / 2, h / 2, r, 0.84, hex("#bfe9ff"), hex("#8fd45a"));
  blossom(cr, w / 2, h / 2, r * 0.55);
  return {img, {}};
}

}  // namespace

void addEventPainters(std::map<std::string, Painter>& into) {
  into["eventArt"] = [](const json& e) -> Painted {
    const std::string what = param(e, "what");
    if (what == "month") return monthPicture(e);
    if (what == "leaderboard") return leaderboardIcon(e);
    if (what == "calendarIcon") return calendarIcon(e);
    if (what == "disc") return softDisc(e);
    if (what == "badgeSide") return badgeEnd(e, true);
    if (what == "badgeCenter") return badgeEnd(e, false);
    if (what == "timer") return timerPlate(e);
    if (what == "lock") return padlock(e);
    if (what == "cong") return goldWord(e, "مبروك", pal::ultraDarkBlue);
    if (what == "eidWord") return goldWord(e, "عيد مبارك", kDeepNight);
    if (what == "moonTile") return moonTile(e);
    if (what == "starBadge") return starBadge(e);
    if (what == "bar") return barPiece(e);
    if (what == "milestone") return milestoneStar(e);
    if (what == "medal") return medal(e);
    if (what == "prize") return prizePiece(e);
    if (what == "bigCup") return bigCup(e);
    if (what == "cupItem") return cupItem(e);
    if (what == "monthFlag") return monthFlag(e);
    if (what == "monthToken") return monthToken(e);
    throw std::runtime_error("eventArt: unknown picture " + what);
  };
}

}  // namespace artgen
