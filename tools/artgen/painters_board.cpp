// The board's chrome: the icons of the map button, the coin of the hint price, the footer icons, the stars and countdown fields of dated puzzles, the check mark of found words, the crossword keys, the moon phases
// of Ramadan days and the app's full logo.
#include "painters_board.hpp"

#include <cmath>
#include <string>

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double turn = 0) {
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + turn + i * M_PI / 5;
    const double r = i % 2 ? inner : outer;
    if (i == 0) {
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    } else {
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

void coin(Image& img, double S) {
  auto disc = [&](cairo_t* cr) { cairo_arc(cr, S / 2, S / 2, S / 2 - 3, 0, 2 * M_PI); };
  img.blit(shadowOf(img.width(), img.height(), disc, 0, 2, 2, {0.2, 0.1, 0}, 0.45), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  disc(cr);
  p.color(pal::bronze);
  cairo_fill(cr);
  cairo_arc(cr, S / 2, S / 2 - 1, S / 2 - 6, 0, 2 * M_PI);
  fillVertical(cr, 3, S - 3, lighter(pal::gold, 0.35), pal::gold);
  cairo_arc(cr, S / 2, S / 2 - 1, S * 0.28, 0, 2 * M_PI);
  p.color(darker(pal::gold, 0.12));
  cairo_set_line_width(cr, std::max(1.5, S * 0.05));
  cairo_stroke(cr);
  starPath(cr, S / 2, S / 2 - 1, S * 0.17, S * 0.075);
  p.color(lighter(pal::yellow, 0.4));
  cairo_fill(cr);
}

void mapIcon(cairo_t* cr, Pen& p, double S) {
  // A folded map: three panels, a dashed road and a pin.
  const double w = S * 0.8, h = S * 0.6, x0 = (S - w) / 2, y0 = (S - h) / 2;
  const Rgb panels[] = {hex("#f3e3b5"), hex("#e6d199"), hex("#f3e3b5")};
  for (int i = 0; i < 3; ++i) {
    const double x = x0 + i * w / 3, dy = i % 2 ? S * 0.05 : 0;
    cairo_move_to(cr, x, y0 + dy);
    cairo_line_to(cr, x + w / 3, y0 + (i % 2 ? 0 : S * 0.05));
    cairo_line_to(cr, x + w / 3, y0 + h + (i % 2 ? 0 : S * 0.05));
    cairo_line_to(cr, x, y0 + h + dy);
    cairo_close_path(cr);
    p.color(panels[i]);
    cairo_fill_preserve(cr);
    p.color(pal::ultraDarkYellow, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, S * 0.04);
  const double dash[] = {S * 0.06, S * 0.05};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, x0 + w * 0.12, y0 + h * 0.8);
  cairo_curve_to(cr, x0 + w * 0.4, y0 + h * 0.3, x0 + w * 0.6, y0 + h * 0.9, x0 + w * 0.85, y0 + h * 0.35);
  p.color(pal::red);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_arc(cr, x0 + w * 0.85, y0 + h * 0.3, S * 0.07, 0, 2 * M_PI);
  cairo_fill(cr);
}

void calendarIcon(cairo_t* cr, Pen& p, double S) {
  const double w = S * 0.72, h = S * 0.66, x0 = (S - w) / 2, y0 = (S - h) / 2 + S * 0.04;
  roundedRect(cr, x0, y0, w, h, S * 0.08);
  p.color(pal::white);
  cairo_fill(cr);
  roundedRect(cr, x0, y0, w, h * 0.28, S * 0.08);
  p.color(pal::red);
  cairo_fill(cr);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      cairo_rectangle(cr, x0 + w * (0.14 + c * 0.27), y0 + h * (0.42 + r * 0.27), w * 0.17, h * 0.16);
    }
  p.color(pal::textBlue);
  cairo_fill(cr);
}

void cupIcon(cairo_t* cr, Pen& p, double S) {
  const double cx = S / 2;
  cairo_move_to(cr, cx - S * 0.26, S * 0.18);
  cairo_line_to(cr, cx + S * 0.26, S * 0.18);
  cairo_curve_to(cr, cx + S * 0.26, S * 0.5, cx + S * 0.12, S * 0.58, cx + S * 0.05, S * 0.6);
  cairo_line_to(cr, cx + S * 0.05, S * 0.72);
  cairo_line_to(cr, cx + S * 0.18, S * 0.8);
  cairo_line_to(cr, cx - S * 0.18, S * 0.8);
  cairo_line_to(cr, cx - S * 0.05, S * 0.72);
  cairo_line_to(cr, cx - S * 0.05, S * 0.6);
  cairo_curve_to(cr, cx - S * 0.12, S * 0.58, cx - S * 0.26, S * 0.5, cx - S * 0.26, S * 0.18);
  cairo_close_path(cr);
  fillVertical(cr, S * 0.18, S * 0.8, lighter(pal::gold, 0.4), pal::bronze);
  cairo_set_line_width(cr, S * 0.05);
  for (int side : {-1, 1}) {
    cairo_arc(cr, cx + side * S * 0.27, S * 0.3, S * 0.09, side < 0 ? M_PI / 2 : -M_PI / 2,
              side < 0 ? 3 * M_PI / 2 : M_PI / 2);
    p.color(pal::bronze);
    cairo_stroke(cr);
  }
}

void shareIcon(cairo_t* cr, Pen& p, double S) {
  // A speech bubble with a question mark: asking a friend.
  const double cx = S / 2, cy = S * 0.45, r = S * 0.34;
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_move_to(cr, cx - r * 0.6, cy + r * 0.7);
  cairo_line_to(cr, cx - r * 0.95, cy + r * 1.25);
  cairo_line_to(cr, cx - r * 0.1, cy + r * 0.95);
  cairo_close_path(cr);
  p.color(pal::white);
  cairo_fill(cr);
  cairo_set_line_width(cr, S * 0.085);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, cx, cy - r * 0.22, r * 0.32, M_PI * 1.05, M_PI * 2.35);
  cairo_line_to(cr, cx, cy + r * 0.2);
  p.color(pal::textBlue);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy + r * 0.52, S * 0.05, 0, 2 * M_PI);
  cairo_fill(cr);
}

void fullscreenIcon(cairo_t* cr, Pen& p, double S) {
  // Four corner brackets pointing outwards on a dark rounded plate: show the picture larger.
  roundedRect(cr, S * 0.06, S * 0.06, S * 0.88, S * 0.88, S * 0.2);
  p.color(pal::ultraDarkBlue, 0.55);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double a = S * 0.24, b = S * 0.76, l = S * 0.17;
  auto corner = [&](double x, double y, double dx, double dy) {
    cairo_move_to(cr, x + dx * l, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x, y + dy * l);
  };
  for (double width : {S * 0.13, S * 0.075}) {
    corner(a, a, 1, 1);
    corner(b, a, -1, 1);
    corner(a, b, 1, -1);
    corner(b, b, -1, -1);
    if (width > S * 0.1) p.color(pal::ultraDarkBlue);
    else p.color(pal::white);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  }
}

void videoIcon(cairo_t* cr, Pen& p, double S) {
  roundedRect(cr, S * 0.12, S * 0.26, S * 0.56, S * 0.48, S * 0.08);
  p.color(pal::white);
  cairo_fill(cr);
  cairo_move_to(cr, S * 0.68, S * 0.44);
  cairo_line_to(cr, S * 0.9, S * 0.3);
  cairo_line_to(cr, S * 0.9, S * 0.7);
  cairo_line_to(cr, S * 0.68, S * 0.56);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, S * 0.32, S * 0.38);
  cairo_line_to(cr, S * 0.5, S * 0.5);
  cairo_line_to(cr, S * 0.32, S * 0.62);
  cairo_close_path(cr);
  p.color(pal::green);
  cairo_fill(cr);
}

void moon(cairo_t* cr, Pen& p, double S, int phase) {
  // Phase 1 a thin crescent, 8 the full moon; lit from the right as the days go on.
  const double cx = S / 2, cy = S / 2, r = S * 0.4;
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  p.color(pal::white, 0.18);
  cairo_fill(cr);
  const double k = (phase - 1) / 7.0;  // 0 crescent .. 1 full
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  p.color(lighter(pal::yellow, 0.5));
  cairo_fill(cr);
  if (phase < 8) {
    const double shift = r * (0.25 + 1.75 * k);
    cairo_arc(cr, cx - shift, cy, r * 1.02, 0, 2 * M_PI);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  cairo_restore(cr);
}

void logo(Image& img) {
  const double W = img.width(), H = img.height();
  {
    Pen p(img);
    roundedRect(*p, 4, 4, W - 8, H - 8, H * 0.3);
    fillVertical(*p, 4, H - 4, lighter(pal::ocean, 0.2), pal::ultraDarkBlue);
  }
  TextStyle st;
  st.font = "Lemonada Bold";
  st.size = H * 0.5;
  st.fill = pal::white;
  st.outline = 4;
  st.outlineColor = pal::ultraDarkBlue;
  drawText(img, "بيلور فانسك", st, W / 2, H / 2, W - 30, H - 16);
}

}  // namespace

Painted paintBoardArt(const json& e) {
  Image img = blank(e);
  const std::string what = param(e, "what");
  const double S = std::min(img.width(), img.height());
  if (what == "coin") {
    coin(img, S);
  } else if (what == "logo") {
    logo(img);
  } else {
    Pen p(img);
    cairo_t* cr = *p;
    if (what == "map") {
      mapIcon(cr, p, S);
    } else if (what == "calendar") {
      calendarIcon(cr, p, S);
    } else if (what == "cup") {
      cupIcon(cr, p, S);
    } else if (what == "share") {
      shareIcon(cr, p, S);
    } else if (what == "fullscreen") {
      fullscreenIcon(cr, p, S);
    } else if (what == "video") {
      videoIcon(cr, p, S);
    } else if (what == "moon") {
      moon(cr, p, S, std::stoi(param(e, "phase", "8")));
    } else if (what == "star") {
      starPath(cr, S / 2, S / 2 + S * 0.03, S * 0.47, S * 0.2);
      fillVertical(cr, 0, S, lighter(pal::yellow, 0.3), pal::gold);
      starPath(cr, S / 2, S / 2 + S * 0.03, S * 0.47, S * 0.2);
      p.color(pal::bronze);
      cairo_set_line_width(cr, std::max(1.5, S * 0.04));
      cairo_stroke(cr);
    } else if (what == "timerField") {
      // The field of a star countdown: a deep-blue pill with a light rim, room for the
      // time on its left and the star at its right end.
      const double W = img.width(), H = img.height();
      roundedRect(cr, 1.5, 1.5, W - 3, H - 3, (H - 3) / 2);
      fillVertical(cr, 0, H, pal::darkBlue, pal::ultraDarkBlue, 0.92);
      roundedRect(cr, 1.5, 1.5, W - 3, H - 3, (H - 3) / 2);
      p.color(pal::lightBlue, 0.9);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    } else if (what == "check") {
      // The tick on a found word's place in the picture, its point at 0.354 x 0.84.
      const double W = img.width(), H = img.height();
      auto tick = [&] {
        cairo_move_to(cr, W * 0.1, H * 0.55);
        cairo_line_to(cr, W * 0.354, H * 0.84);
        cairo_line_to(cr, W * 0.9, H * 0.12);
      };
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      tick();
      p.color(pal::white);
      cairo_set_line_width(cr, S * 0.24);
      cairo_stroke(cr);
      tick();
      p.color(pal::green);
      cairo_set_line_width(cr, S * 0.14);
      cairo_stroke(cr);
    } else if (what == "starEmpty") {
      // The place of a star not won: a dark hollow with a light rim.
      starPath(cr, S / 2, S / 2 + S * 0.03, S * 0.47, S * 0.2);
      p.color(pal::ultraDarkBlue, 0.55);
      cairo_fill_preserve(cr);
      p.color(pal::white, 0.65);
      cairo_set_line_width(cr, std::max(1.5, S * 0.035));
      cairo_stroke(cr);
    } else if (what == "introBg") {
      // The intro band, drawn in greys so the kind's colour tints it: light in the middle,
      // deeper towards its edges, with a bright line along each edge.
      const double W = img.width(), H = img.height();
      cairo_rectangle(cr, 0, 0, W, H);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.72, 0.72, 0.72);
      cairo_pattern_add_color_stop_rgb(g, 0.5, 1, 1, 1);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.66, 0.66, 0.66);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      for (double y : {5.0, H - 5}) {
        cairo_rectangle(cr, 0, y - 2, W, 4);
        p.color(pal::white, 0.9);
        cairo_fill(cr);
      }
    } else if (what == "introBar") {
      // The white bar across the band that carries the badge and the title.
      const double W = img.width(), H = img.height();
      cairo_rectangle(cr, 0, 6, W, H - 12);
      fillVertical(cr, 6, H - 6, pal::white, hex("#e9f1f4"));
      cairo_rectangle(cr, 0, H - 8, W, 4);
      p.color(pal::ultraDarkBlue, 0.18);
      cairo_fill(cr);
    } else if (what == "lineSide" || what == "lineCenter") {
      // The word search's capsule, in white to be tinted: the left half of a round end, and
      // the middle that is stretched between two of them; a light top and a soft shade below.
      const double W = img.width(), H = img.height();
      if (what == "lineSide") {
        cairo_move_to(cr, W, 2);
        cairo_arc_negative(cr, W, H / 2, H / 2 - 2, -M_PI / 2, M_PI / 2);
        cairo_close_path(cr);
      } else {
        cairo_rectangle(cr, 0, 2, W, H - 4);
      }
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
      cairo_pattern_add_color_stop_rgba(g, 0.6, 0.97, 0.97, 0.97, 0.92);
      cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.8, 0.8, 0.92);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    } else if (what == "crossKey" || what == "crossKeyUsed") {
      // A key of the crossword's keyboard: a raised light key with a deeper lower edge, and
      // the flat sunken place a key leaves while its letter stands in the grid.
      const double W = img.width(), H = img.height(), r = W * 0.16;
      if (what == "crossKey") {
        roundedRect(cr, 2, 4, W - 4, H - 6, r);
        p.color(hex("#7fa9b6"));
        cairo_fill(cr);
        roundedRect(cr, 2, 2, W - 4, H - 9, r);
        fillVertical(cr, 2, H - 7, pal::white, hex("#dcebf0"));
        roundedRect(cr, 3.5, 3.5, W - 7, H - 12, r - 1.5);
        p.color(pal::white, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      } else {
        roundedRect(cr, 2, 6, W - 4, H - 8, r);
        fillVertical(cr, 6, H - 2, hex("#8fb5c1"), hex("#a9c9d3"), 0.85);
        roundedRect(cr, 3, 7, W - 6, H - 10, r - 1);
        p.color(pal::ultraDarkBlue, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
    } else if (what == "rays") {
      for (int i = 0; i < 12; ++i) {
        const double a0 = i * M_PI / 6, a1 = a0 + M_PI / 14;
        cairo_move_to(cr, S / 2, S / 2);
        cairo_arc(cr, S / 2, S / 2, S / 2, a0, a1);
        cairo_close_path(cr);
      }
      cairo_pattern_t* g = cairo_pattern_create_radial(S / 2, S / 2, 0, S / 2, S / 2, S / 2);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.95);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.4, 0);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  }
  return {img, {}};
}

}  // namespace artgen
