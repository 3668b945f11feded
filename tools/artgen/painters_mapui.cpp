// Pieces of the map and home screens: head pins, corner buttons and their icons, the gift, the
// map's wheel button, the cloud curtain, the start button, the home wheel, the logo letters and
// their shadows, the award level's cup and token frame, coin and chest pictures.

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "map_art.hpp"

namespace artgen {

using nlohmann::json;
using kit::ellipse;
using kit::fill;
using kit::ink;
using kit::poly;
using kit::stroke;
namespace pal = palette;

namespace {

const Rgb kWhite = hex("#ffffff");

Painted single(Image img) { return {std::move(img), {}}; }

// ---------------------------------------------------------------------------------------------
// Head pin: a drop whose tip is at 0.8828 x 0.9143 of the picture (bottom right) and whose round
// head holds the avatar. White, so that the pin's tint gives its colour.

Painted paintPinPointer(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const Pt tip{W * 0.8828125, H * 0.9142857};
  const Pt c{W * 0.46, H * 0.443};
  const double r = std::min(W, H) * 0.41;
  auto shape = [&](cairo_t* cr) {
    const double a = std::atan2(tip.y - c.y, tip.x - c.x), spread = 0.85;
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, a + spread, a - spread + 2 * M_PI);
    cairo_curve_to(cr, c.x + r * 1.05 * std::cos(a - 0.4), c.y + r * 1.05 * std::sin(a - 0.4), tip.x - 6, tip.y - 14,
                   tip.x, tip.y);
    cairo_curve_to(cr, tip.x - 14, tip.y - 6, c.x + r * 1.05 * std::cos(a + 0.4), c.y + r * 1.05 * std::sin(a + 0.4),
                   c.x + r * std::cos(a + spread), c.y + r * std::sin(a + spread));
    cairo_close_path(cr);
  };
  Pen p(img);
  cairo_t* cr = *p;
  shape(cr);
  fill(cr, kWhite);
  // A faint rim inside the head, where the avatar's edge meets the pin.
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.x, c.y, r * 0.86, 0, 2 * M_PI);
  stroke(cr, hex("#d9e2e6"), 3);
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Corner buttons of the map screens: a rounded square with a lip, in the shape's colour.

Rgb mapButtonColor(const std::string& shape) {
  static const std::map<std::string, std::string> c = {{"map", "#2fa7c9"},    {"fb", "#4c6cb3"},
                                                       {"ramadan", "#7b4bb3"}, {"worldcup", "#8a1538"},
                                                       {"green", "#43b320"},  {"gray", "#9aa5ae"}};
  auto it = c.find(shape);
  if (it == c.end()) throw std::runtime_error("unknown button shape " + shape);
  return hex(it->second);
}

Painted paintMapButton(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const Rgb face = mapButtonColor(param(e, "shape"));
  const bool pressed = param(e, "pressed") == "true";
  const double top = pressed ? 9 : 4, lip = pressed ? 4 : 9, r = W * 0.3;
  auto body = [&](cairo_t* cr) { roundedRect(cr, 5, top, W - 10, H - top - 5, r); };
  kit::shadow(img, body, 0, pressed ? 1 : 3, 4, 0.4);
  Pen p(img);
  cairo_t* cr = *p;
  body(cr);
  fill(cr, darker(face, 0.32));
  roundedRect(cr, 5, top, W - 10, H - top - 5 - lip, r);
  kit::vertical(cr, top, H - 5 - lip, lighter(face, 0.22), face);
  roundedRect(cr, 12, top + 5, W - 24, (H - top) * 0.28, r * 0.5);
  fill(cr, kWhite, 0.2);
  roundedRect(cr, 6.5, top + 1.5, W - 13, H - top - 8 - lip, r - 1.5);
  stroke(cr, lighter(face, 0.5), 2.5, 0.5);
  return single(img);
}

// White icons with a soft shadow.
void iconShadow(Image& img, const std::function<void(cairo_t*)>& shape) {
  kit::shadow(img, shape, 0, 2, 3, 0.35);
}

void person(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy - s * 0.35, s * 0.28, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy + s * 0.55, s * 0.55, M_PI, 2 * M_PI);
  cairo_close_path(cr);
}

Painted paintIcon(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), s = std::min(W, H);
  const std::string icon = param(e, "icon");
  std::function<void(cairo_t*)> shape;
  if (icon == "friends") {
    shape = [&](cairo_t* cr) {
      person(cr, W * 0.34, H * 0.5, s * 0.32);
      person(cr, W * 0.64, H * 0.46, s * 0.4);
    };
  } else if (icon == "addfriend") {
    shape = [&](cairo_t* cr) {
      person(cr, W * 0.4, H * 0.48, s * 0.42);
      cairo_rectangle(cr, W * 0.7, H * 0.3, s * 0.08, s * 0.32);
      cairo_rectangle(cr, W * 0.58, H * 0.42, s * 0.32, s * 0.08);
    };
  } else if (icon == "settings") {
    shape = [&](cairo_t* cr) {
      const double cx = W / 2, cy = H / 2, r = s * 0.3;
      for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, k * M_PI / 4);
        roundedRect(cr, -r * 0.24, -r * 1.35, r * 0.48, r * 0.6, r * 0.1);
        cairo_restore(cr);
      }
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, cx, cy, r * 0.42, 2 * M_PI, 0);
    };
  } else if (icon == "plus") {
    shape = [&](cairo_t* cr) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, W / 2, H / 2, s / 2 - 2, 0, 2 * M_PI);
    };
  } else {
    throw std::runtime_error("unknown icon " + icon);
  }
  iconShadow(img, shape);
  Pen p(img);
  cairo_t* cr = *p;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  shape(cr);
  if (icon == "plus") {
    kit::vertical(cr, 2, H - 2, hex("#6fd34a"), hex("#2f9a1e"));
    shape(cr);
    stroke(cr, kWhite, 2.5);
    cairo_rectangle(cr, W / 2 - s * 0.08, H * 0.24, s * 0.16, H * 0.52);
    cairo_rectangle(cr, W * 0.24, H / 2 - s * 0.08, W * 0.52, s * 0.16);
    fill(cr, kWhite);
  } else {
    fill(cr, kWhite);
  }
  return single(img);
}

// A wrapped present with a bow.
void present(cairo_t* cr, double x, double y, double w, double h, Rgb box, Rgb ribbon) {
  roundedRect(cr, x, y + h * 0.3, w, h * 0.7, w * 0.08);
  ink(cr, box, std::max(1.5, w * 0.03));
  roundedRect(cr, x - w * 0.05, y + h * 0.18, w * 1.1, h * 0.2, w * 0.05);
  ink(cr, lighter(box, 0.12), std::max(1.5, w * 0.03));
  cairo_rectangle(cr, x + w * 0.42, y + h * 0.18, w * 0.16, h * 0.82);
  fill(cr, ribbon);
  for (int side = -1; side <= 1; side += 2) {
    ellipse(cr, x + w / 2 + side * w * 0.18, y + h * 0.1, w * 0.2, h * 0.1);
    ink(cr, ribbon, std::max(1.2, w * 0.025));
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w / 2, y + h * 0.16, w * 0.07, 0, 2 * M_PI);
  fill(cr, darker(ribbon, 0.15));
}

Painted paintGift(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  auto shape = [&](cairo_t* cr) { cairo_rectangle(cr, W * 0.14, H * 0.3, W * 0.72, H * 0.62); };
  kit::shadow(img, shape, 0, H * 0.03, static_cast<int>(W * 0.04) + 2, 0.35);
  Pen p(img);
  present(*p, W * 0.14, H * 0.08, W * 0.72, H * 0.86, hex("#e14b59"), hex("#ffde46"));
  return single(img);
}

// Rays of light turning behind a badge (drawn with additive blending).
Painted paintRays(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), r = std::min(W, H) / 2;
  Pen p(img);
  cairo_t* cr = *p;
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    cairo_move_to(cr, W / 2, H / 2);
    cairo_arc(cr, W / 2, H / 2, r, a - 0.12, a + 0.12);
    cairo_close_path(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H / 2, 0, W / 2, H / 2, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.3, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return single(img);
}

// The plate under the map's wheel button; with a countdown, a pill for the time below it.
Painted paintWheelPlate(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), r = W / 2 - 8;
  const bool counter = param(e, "counter") == "true";
  auto shape = [&](cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, W / 2, W / 2, r, 0, 2 * M_PI);
    if (counter) roundedRect(cr, W * 0.12, H - 62, W * 0.76, 54, 27);
  };
  kit::shadow(img, shape, 0, 3, 6, 0.4);
  Pen p(img);
  cairo_t* cr = *p;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  if (counter) {
    roundedRect(cr, W * 0.12, H - 62, W * 0.76, 54, 27);
    ink(cr, hex("#1e6974"), 3, 0.3);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, W / 2, W / 2, r, 0, 2 * M_PI);
  kit::vertical(cr, W / 2 - r, W / 2 + r, hex("#3fb3d1"), hex("#1e6974"));
  cairo_new_sub_path(cr);
  cairo_arc(cr, W / 2, W / 2, r, 0, 2 * M_PI);
  stroke(cr, kWhite, 4, 0.6);
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Cloud curtain: big soft cloud banks with a solid body and puffs along every edge that can
// show, all inside the picture (no straight cut where a puff would leave it, and room for the
// shadow 10 below). Laid out as the curtain stands, the banks overlap with no gap: the top
// bank's puffs reach below the bottom bank's upper edge, and the side banks meet in the middle.

void cloudBank(cairo_t* cr, double W, double H, const std::string& side) {
  auto puff = [&](double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  };
  // A row of puffs from x0 to x1 about the line y, radius r, some a little larger.
  auto row = [&](double x0, double x1, double y, double r, int n, double phase) {
    for (int i = 0; i < n; ++i) {
      const double t = n > 1 ? double(i) / (n - 1) : 0.5;
      puff(x0 + t * (x1 - x0), y + 0.05 * r * std::sin(i * 2.1 + phase), r * (1 + 0.08 * std::cos(i * 1.3 + phase)));
    }
  };
  if (side == "left" || side == "right") {
    // Closed along the screen's edge and its top; puffy on the inner side and the foot. Each
    // reaches past the middle of the widest screen, so that the two cover the whole width
    // together and the top and bottom banks always lie over a second layer: while the curtain
    // breathes a little transparent, nothing under it shows through.
    auto at = [&](double x) { return side == "left" ? x : W - x; };
    cairo_rectangle(cr, side == "left" ? 0 : W * 0.28, 0, W * 0.72, H * 0.78);
    for (int i = 0; i < 7; ++i) puff(at(W * (0.76 + 0.03 * std::cos(i * 1.7))), H * (0.06 + i * 0.117), W * (0.13 + 0.01 * std::sin(i * 2.3)));
    for (int i = 0; i < 8; ++i) puff(at(W * (0.08 + i * 0.094)), H * (0.8 + 0.015 * std::sin(i * 1.9)), H * 0.15);
  } else if (side == "top") {
    // Closed along the top; its puffs hang down to 0.87 of its height.
    cairo_rectangle(cr, 0, 0, W, H * 0.57);
    row(W * 0.03, W * 0.97, H * 0.57, H * 0.28, 11, 0);
  } else {
    // A band open on every side: puffs along its top and its foot, its ends rounded.
    cairo_rectangle(cr, W * 0.08, H * 0.3, W * 0.84, H * 0.35);
    row(W * 0.08, W * 0.92, H * 0.3, H * 0.26, 10, 0.7);
    row(W * 0.1, W * 0.9, H * 0.65, H * 0.24, 9, 1.9);
    puff(W * 0.08, H * 0.46, H * 0.28);
    puff(W * 0.92, H * 0.46, H * 0.28);
  }
}

Painted paintCloudBank(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const std::string side = param(e, "side");
  {
    Pen p(img);
    cairo_t* cr = *p;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_save(cr);
    cairo_translate(cr, 0, 10);
    cloudBank(cr, W, H, side);
    fill(cr, hex("#a9cfe0"));
    cairo_restore(cr);
    cloudBank(cr, W, H, side);
    kit::vertical(cr, 0, H, kWhite, hex("#e4f3f9"));
  }
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Home: the start button, the wheel disc and its frame.

Painted paintPlayButton(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const bool pressed = param(e, "pressed") == "true";
  const Rgb face = hex("#43b320");
  const double top = pressed ? 16 : 8, lip = pressed ? 6 : 14, r = (H - 24) / 2;
  auto body = [&](cairo_t* cr) { roundedRect(cr, 8, top, W - 16, H - top - 10, r); };
  kit::shadow(img, body, 0, pressed ? 2 : 5, 7, 0.45);
  Pen p(img);
  cairo_t* cr = *p;
  body(cr);
  fill(cr, darker(face, 0.35));
  roundedRect(cr, 8, top, W - 16, H - top - 10 - lip, r);
  kit::vertical(cr, top, H - 10 - lip, lighter(face, 0.25), pressed ? darker(face, 0.06) : face);
  roundedRect(cr, 26, top + 8, W - 52, (H - top) * 0.26, (H - top) * 0.13);
  fill(cr, kWhite, pressed ? 0.12 : 0.24);
  roundedRect(cr, 10, top + 2, W - 20, H - top - 14 - lip, r - 2);
  stroke(cr, lighter(face, 0.5), 3, 0.55);
  return single(img);
}

const std::vector<Rgb>& wheelColors() {
  static const std::vector<Rgb> c = {hex("#e14b59"), hex("#ffde46"), hex("#35a7d6"), hex("#43b320"), hex("#9c5bd1"),
                                     hex("#ff8a3d")};
  return c;
}

// A disc of coloured slices with a hub; slices centred below the centre first, then clockwise.
void wheelDisc(cairo_t* cr, double cx, double cy, double r, int n, double lineW) {
  const double w = 2 * M_PI / n;
  for (int i = 0; i < n; ++i) {
    const double a = M_PI / 2 + i * w;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a - w / 2, a + w / 2);
    cairo_close_path(cr);
    const Rgb c = wheelColors()[i % wheelColors().size()];
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, lighter(c, 0.35).r, lighter(c, 0.35).g, lighter(c, 0.35).b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  for (int i = 0; i < n; ++i) {
    const double a = M_PI / 2 + i * w - w / 2;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  stroke(cr, kWhite, lineW, 0.9);
}

Painted paintHomeWheelFill(const json& e) {
  Image img = blank(e);
  const double W = img.width(), r = W / 2 - 2;
  Pen p(img);
  cairo_t* cr = *p;
  wheelDisc(cr, W / 2, W / 2, r, 6, 3);
  cairo_new_sub_path(cr);
  cairo_arc(cr, W / 2, W / 2, r * 0.2, 0, 2 * M_PI);
  kit::radial(cr, W / 2 - r * 0.05, W / 2 - r * 0.06, r * 0.22, hex("#fff2b0"), 1, hex("#d99a0e"), 1);
  return single(img);
}

// A gold ring with light bulbs; the home frame has a pointer at its top.
void goldRing(cairo_t* cr, double cx, double cy, double rOut, double rIn, int bulbs) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, rOut, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, rIn, 2 * M_PI, 0);
  cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - rOut, cx, cy + rOut);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.9, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.96, 0.72, 0.18);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.46, 0.05);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, rOut - 1, 0, 2 * M_PI);
  stroke(cr, hex("#935600"), 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, rIn + 1, 0, 2 * M_PI);
  stroke(cr, hex("#935600"), 2);
  const double rm = (rOut + rIn) / 2, br = (rOut - rIn) * 0.22;
  for (int k = 0; k < bulbs; ++k) {
    const double a = k * 2 * M_PI / bulbs;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + rm * std::cos(a), cy + rm * std::sin(a), br, 0, 2 * M_PI);
    kit::radial(cr, cx + rm * std::cos(a) - br * 0.3, cy + rm * std::sin(a) - br * 0.3, br * 1.3, kWhite, 1,
                hex("#ffe27a"), 1);
  }
}

Painted paintHomeWheelFrame(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  kit::shadow(img, [&](cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, W / 2, H / 2, W / 2 - 6, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, W / 2, H / 2, W / 2 - 20, 2 * M_PI, 0);
  }, 0, 3, 5, 0.4);
  Pen p(img);
  goldRing(*p, W / 2, H / 2, W / 2 - 6, W / 2 - 20, 12);
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// The logo: the two words of the game's name as letter tiles, one frame per tile, each tile
// filling its frame's rectangle and tilted a little, the way tiles fall on the board.

struct LogoPiece {
  std::string letters;
  Rgb tile;
  double tilt;  // degrees
};

const std::vector<LogoPiece>& logoPieces(const std::string& word) {
  // In frame order; the upper word's frames 3 to 5 are its places 5, 4 and 3.
  static const std::vector<LogoPiece> upper = {{"ب", hex("#ff8a3d"), -6}, {"ي", hex("#ffc629"), 5},
                                               {"ر", hex("#f06ba8"), 7},  {"و", hex("#35a7d6"), -5},
                                               {"ل", hex("#43b320"), -3}};
  static const std::vector<LogoPiece> lower = {{"ف", hex("#9c5bd1"), 6}, {"ا", hex("#ff8a3d"), -5},
                                               {"ن", hex("#e14b59"), 4}, {"سك", hex("#35a7d6"), -6}};
  return word == "upper" ? upper : lower;
}

// dark: the silhouette only (for the shadow).
Image drawLogoPiece(const LogoPiece& piece, int w, int h, bool dark) {
  Image cell(w, h);
  const double a = piece.tilt * M_PI / 180, c = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
  // The largest tile of the frame's proportions that fits the frame once turned.
  const double k = std::min((w - 4) / (w * c + h * sn), (h - 4) / (w * sn + h * c));
  const double tw = w * k, th = h * k, r = std::min(tw, th) * 0.2, lip = th * 0.08;
  Pen p(cell);
  cairo_t* cr = *p;
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_rotate(cr, a);
  roundedRect(cr, -tw / 2, -th / 2, tw, th, r);
  if (dark) {
    fill(cr, {0, 0, 0});
    return cell;
  }
  fill(cr, darker(piece.tile, 0.35));
  roundedRect(cr, -tw / 2, -th / 2, tw, th - lip, r);
  kit::vertical(cr, -th / 2, th / 2 - lip, lighter(piece.tile, 0.25), piece.tile);
  roundedRect(cr, -tw / 2 + r * 0.6, -th / 2 + th * 0.05, tw - r * 1.2, th * 0.12, th * 0.06);
  fill(cr, kWhite, 0.3);
  roundedRect(cr, -tw / 2 + 2, -th / 2 + 2, tw - 4, th - lip - 4, r - 2);
  stroke(cr, lighter(piece.tile, 0.55), 3, 0.6);
  kit::text(cr, piece.letters, "Lemonada Bold", th * 0.62, 0, -lip / 2 - th * 0.02, kWhite, tw * 0.8, th * 0.045,
            darker(piece.tile, 0.45));
  return cell;
}

Painted paintLogoSheet(const json& e) {
  const std::string word = param(e, "word");
  const auto& pieces = logoPieces(word);
  return kit::drawFixedFrames(e, [&](int i, const Frame& f) {
    if (i >= static_cast<int>(pieces.size())) throw std::runtime_error("more frames than letters");
    Image cell(f.trimmed ? f.sourceWidth : f.width, f.trimmed ? f.sourceHeight : f.height);
    cell.blit(drawLogoPiece(pieces[i], f.width, f.height, false), f.trimmed ? f.sourceX : 0, f.trimmed ? f.sourceY : 0);
    return cell;
  });
}

// The soft shadow under a word: the letters at their places in the word (from the frame table of
// the word's sheet), darkened and blurred.
Painted paintLogoShadow(const json& e) {
  Image img = blank(e);
  const std::string word = param(e, "word");
  const auto& pieces = logoPieces(word);
  const std::vector<Frame> frames = framesFromJson(manifestEntry(param(e, "sheet")).at("sheet").at("frames"));
  const int sw = frames.at(0).sourceWidth, sh = frames.at(0).sourceHeight;
  Image mask(img.width(), img.height());
  {
    for (size_t i = 0; i < frames.size(); ++i) {
      Image piece = drawLogoPiece(pieces.at(i), frames[i].width, frames[i].height, true);
      mask.blit(piece, (img.width() - sw) / 2.0 + frames[i].sourceX, (img.height() - sh) / 2.0 + frames[i].sourceY + 8);
    }
  }
  blur(mask, 12);
  img.blit(mask, 0, 0, 0.45);
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// The award level: the cup shown until it is solved, and the frame over the island's token.

void cup(cairo_t* cr, double cx, double cy, double s) {
  const Rgb gold = hex("#f5b82e");
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + side * s * 0.42, cy - s * 0.2, s * 0.2, 0, 2 * M_PI);
    stroke(cr, darker(gold, 0.2), s * 0.08);
  }
  cairo_move_to(cr, cx - s * 0.45, cy - s * 0.5);
  cairo_line_to(cr, cx + s * 0.45, cy - s * 0.5);
  cairo_curve_to(cr, cx + s * 0.45, cy + s * 0.1, cx + s * 0.2, cy + s * 0.22, cx + s * 0.08, cy + s * 0.25);
  cairo_line_to(cr, cx + s * 0.1, cy + s * 0.4);
  cairo_line_to(cr, cx - s * 0.1, cy + s * 0.4);
  cairo_line_to(cr, cx - s * 0.08, cy + s * 0.25);
  cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.22, cx - s * 0.45, cy + s * 0.1, cx - s * 0.45, cy - s * 0.5);
  cairo_close_path(cr);
  cairo_path_t* body = cairo_copy_path(cr);
  kit::vertical(cr, cy - s * 0.5, cy + s * 0.4, hex("#fff2a0"), gold);
  cairo_append_path(cr, body);
  stroke(cr, hex("#935600"), std::max(1.5, s * 0.04));
  cairo_path_destroy(body);
  roundedRect(cr, cx - s * 0.3, cy + s * 0.38, s * 0.6, s * 0.16, s * 0.04);
  ink(cr, hex("#b27200"), std::max(1.5, s * 0.035));
  kit::star(cr, cx, cy - s * 0.15, s * 0.18, s * 0.075, 5);
  fill(cr, kWhite, 0.9);
}

Painted paintSpecCup(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  auto disc = [&](cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, W / 2, H / 2, W / 2 - 5, 0, 2 * M_PI);
  };
  kit::shadow(img, disc, 0, 3, 4, 0.4);
  Pen p(img);
  cairo_t* cr = *p;
  disc(cr);
  kit::vertical(cr, 5, H - 5, hex("#9c5bd1"), hex("#5b2d8f"));
  cairo_new_sub_path(cr);
  cairo_arc(cr, W / 2, H / 2, W / 2 - 7, 0, 2 * M_PI);
  stroke(cr, hex("#ffde46"), 4);
  cup(cr, W / 2, H / 2 + 2, W * 0.55);
  return single(img);
}

Painted paintSpecFrame(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const double rIn = std::stod(param(e, "inner")) / 2, rOut = std::min(W, H) / 2 - 3;
  kit::shadow(img, [&](cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, W / 2, H / 2, rOut, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, W / 2, H / 2, rIn, 2 * M_PI, 0);
  }, 0, 2, 3, 0.4);
  Pen p(img);
  goldRing(*p, W / 2, H / 2, rOut, rIn, 0);
  // A star at the top of the ring.
  kit::star(*p, W / 2, H / 2 - (rOut + rIn) / 2, (rOut - rIn) * 0.9, (rOut - rIn) * 0.4, 5);
  ink(*p, hex("#fff2a0"), 1.5, 0.5);
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Coins and chests.

Painted paintCoinIcon(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  kit::shadow(img, [&](cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, W / 2, H / 2, W / 2 - 4, 0, 2 * M_PI);
  }, 0, 2, 3, 0.35);
  Pen p(img);
  drawCoin(*p, W / 2, H / 2, W / 2 - 4, H / 2 - 4, 1);
  return single(img);
}



void chest(cairo_t* cr, double x, double y, double w, double h, bool open) {
  const Rgb wood = hex("#a8683a"), band = hex("#f5b82e");
  if (open) {
    poly(cr, {{x + w * 0.04, y + h * 0.42}, {x + w * 0.1, y}, {x + w * 0.9, y}, {x + w * 0.96, y + h * 0.42}});
    ink(cr, darker(wood, 0.15), 2.5);
    for (int i = 0; i < 9; ++i) drawCoin(cr, x + w * (0.18 + (i % 5) * 0.16), y + h * (0.42 - (i / 5) * 0.1), w * 0.08, w * 0.07, 1);
  }
  roundedRect(cr, x, y + h * 0.4, w, h * 0.6, w * 0.05);
  ink(cr, wood, 3);
  if (!open) {
    cairo_move_to(cr, x, y + h * 0.42);
    cairo_curve_to(cr, x, y - h * 0.05, x + w, y - h * 0.05, x + w, y + h * 0.42);
    cairo_close_path(cr);
    ink(cr, lighter(wood, 0.08), 3);
  }
  for (double fx : {0.18, 0.82}) {
    cairo_rectangle(cr, x + w * fx - w * 0.05, y + (open ? h * 0.4 : h * 0.05), w * 0.1, open ? h * 0.6 : h * 0.95);
    ink(cr, band, 2);
  }
  roundedRect(cr, x + w * 0.42, y + h * 0.36, w * 0.16, h * 0.22, w * 0.03);
  ink(cr, band, 2);
}

Painted paintChest(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  kit::shadow(img, [&](cairo_t* cr) { ellipse(cr, W / 2, H * 0.9, W * 0.44, H * 0.08); }, 0, 0, 6, 0.35);
  Pen p(img);
  chest(*p, W * 0.08, H * 0.08, W * 0.84, H * 0.8, param(e, "open") == "true");
  return single(img);
}

// The corner of a translucent dark panel: the panel's inside lies towards the bottom right.
Painted paintPanelCorner(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  cairo_move_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_arc(cr, W, H, W, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  fill(cr, hex("#0f3f4a"), 0.75);
  return single(img);
}

}  // namespace

void addMapUiPainters(std::map<std::string, Painter>& into) {
  into["pinPointer"] = paintPinPointer;
  into["mapButton"] = paintMapButton;
  into["icon"] = paintIcon;
  into["gift"] = paintGift;
  into["rays"] = paintRays;
  into["wheelPlate"] = paintWheelPlate;
  into["cloudBank"] = paintCloudBank;
  into["playButton"] = paintPlayButton;
  into["homeWheelFill"] = paintHomeWheelFill;
  into["homeWheelFrame"] = paintHomeWheelFrame;
  into["logoSheet"] = paintLogoSheet;
  into["logoShadow"] = paintLogoShadow;
  into["specCup"] = paintSpecCup;
  into["specFrame"] = paintSpecFrame;
  into["coinIcon"] = paintCoinIcon;
  into["chest"] = paintChest;
  into["panelCorner"] = paintPanelCorner;
}

}  // namespace artgen
