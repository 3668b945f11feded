// The account's art: the sign-in buttons' three-part strips (a rounded bar cut into its left
// end, a thin centre slice to stretch and its right end) in their looks (dark and light for the
// Google sign-in, black for Apple, blue for the social network, white for a guest), the
// account mark beside the Google label, the social network's icon of the connect toggle, and
// the map tile head's pieces (the frames of the own and other players, the avatar's mask, the
// shadow under the tile and the level's backing plate).
#include <cmath>
#include <stdexcept>

#include "map_art.hpp"

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;

struct StripLook {
  Rgb top, bottom, edge;
  double edgeAlpha;
  Rgb gloss;
  double glossAlpha;
};

StripLook lookOf(const std::string& style) {
  if (style == "dark") return {hex("#3a3f47"), hex("#22262c"), hex("#101215"), 1, pal::white, 0.10};
  if (style == "light") return {hex("#ffffff"), hex("#eceff2"), hex("#b9c0c8"), 1, pal::white, 0.0};
  if (style == "apple") return {hex("#2a2a2a"), hex("#050505"), hex("#000000"), 1, pal::white, 0.12};
  if (style == "social") return {hex("#5a83d6"), hex("#3459a8"), hex("#233f7c"), 1, pal::white, 0.22};
  if (style == "guest") return {hex("#fdfdfd"), hex("#dfe7ea"), hex("#8fa9b3"), 1, pal::white, 0.0};
  throw std::runtime_error("signinStrip: unknown style " + style);
}

// The whole bar the three pieces are cut from: W wide (both ends and the centre slice), H high,
// with a soft shadow under it; the ends are half circles.
Image stripBar(const std::string& style, int endW, int midW, int H) {
  const StripLook look = lookOf(style);
  const int W = 2 * endW + midW;
  Image img(W, H);
  const double inset = 3, r = (H - 2 * inset - 4) / 2.0;
  const double top = inset, bottom = H - inset - 4;
  auto bar = [=](cairo_t* cr) { roundedRect(cr, inset, top, W - 2 * inset, bottom - top, r); };
  kit::shadow(img, bar, 0, 3, 3, 0.3);
  Pen p(img);
  cairo_t* cr = *p;
  bar(cr);
  kit::vertical(cr, top, bottom, look.top, look.bottom);
  if (look.glossAlpha > 0) {
    roundedRect(cr, inset + r * 0.5, top + 3, W - 2 * inset - r, (bottom - top) * 0.42, r * 0.6);
    kit::fill(cr, look.gloss, look.glossAlpha);
  }
  bar(cr);
  kit::stroke(cr, look.edge, 2.5, look.edgeAlpha);
  return img;
}

// One piece of a strip: "left", "mid" or "right" of the bar drawn at the entry's height; the
// ends are the entry's width, the centre slice the entry's width too.
Painted signinStrip(const json& e) {
  const std::string style = param(e, "style"), part = param(e, "part");
  const int w = e.at("width").get<int>(), H = e.at("height").get<int>();
  const int endW = std::stoi(param(e, "endWidth", std::to_string(w)));
  const int midW = std::stoi(param(e, "midWidth", "8"));
  Image bar = stripBar(style, endW, midW, H);
  if (part == "left") return {bar.cut(0, 0, endW, H), {}};
  if (part == "mid") return {bar.cut(endW, 0, midW, H), {}};
  if (part == "right") return {bar.cut(endW + midW, 0, endW, H), {}};
  throw std::runtime_error("signinStrip: unknown part " + part);
}

// The account mark: a white disc with a teal ring and a figure of head and shoulders, an
// arrow of entry across its lower right.
Painted accountMark(const json& e) {
  Image img = blank(e);
  const double S = std::min(img.width(), img.height()), c = S / 2;
  Pen p(img);
  cairo_t* cr = *p;
  kit::ellipse(cr, c, c, c - 1, c - 1);
  kit::fill(cr, pal::white);
  kit::ellipse(cr, c, c, c - 3, c - 3);
  kit::stroke(cr, hex("#1f9c8f"), S * 0.09);
  cairo_save(cr);
  kit::ellipse(cr, c, c, c - 3 - S * 0.045, c - 3 - S * 0.045);
  cairo_clip(cr);
  kit::ellipse(cr, c, c * 0.78, S * 0.15, S * 0.15);
  kit::fill(cr, hex("#2f5f8f"));
  kit::ellipse(cr, c, c * 1.55, S * 0.29, S * 0.22);
  kit::fill(cr, hex("#2f5f8f"));
  cairo_restore(cr);
  kit::poly(cr, {{S * 0.62, S * 0.62}, {S * 0.9, S * 0.62}, {S * 0.9, S * 0.5}, {S * 1.0, S * 0.72},
                 {S * 0.9, S * 0.94}, {S * 0.9, S * 0.82}, {S * 0.62, S * 0.82}});
  kit::ink(cr, hex("#f29b30"), S * 0.03, 0.5);
  return {img, {}};
}

// The social network's icon: a blue rounded square with two white figures, one behind the other.
Painted socialIcon(const json& e) {
  Image img = blank(e);
  const double S = std::min(img.width(), img.height());
  Pen p(img);
  cairo_t* cr = *p;
  roundedRect(cr, 1, 1, S - 2, S - 2, S * 0.22);
  kit::vertical(cr, 1, S - 1, hex("#6a93e2"), hex("#2f56a6"));
  cairo_save(cr);
  roundedRect(cr, 1, 1, S - 2, S - 2, S * 0.22);
  cairo_clip(cr);
  const struct {
    double cx, cy, k, a;
  } people[] = {{S * 0.64, S * 0.42, 0.8, 0.7}, {S * 0.42, S * 0.48, 1.0, 1.0}};
  for (const auto& f : people) {
    kit::ellipse(cr, f.cx, f.cy - S * 0.08 * f.k, S * 0.12 * f.k, S * 0.12 * f.k);
    kit::fill(cr, pal::white, f.a);
    kit::ellipse(cr, f.cx, f.cy + S * 0.32 * f.k, S * 0.22 * f.k, S * 0.2 * f.k);
    kit::fill(cr, pal::white, f.a);
  }
  cairo_restore(cr);
  return {img, {}};
}

// The map tile head. The tile is 101 x 95 inside its frame; the frame leaves a rim round it.
constexpr double kTileW = 101, kTileH = 95;

void tileShape(cairo_t* cr, double x, double y, double w, double h) { roundedRect(cr, x, y, w, h, w * 0.22); }

// The frame of a tile head: a rim round the tile's rounded square, gold for the own player and
// silver-blue for the others, with a light line along its inner edge.
Painted tileFrame(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const bool gold = param(e, "color") == "gold";
  const double x0 = (W - kTileW) / 2, y0 = (H - kTileH) / 2;
  auto ring = [=](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    tileShape(cr, 2, 2, W - 4, H - 4);
    cairo_new_sub_path(cr);
    tileShape(cr, x0, y0, kTileW, kTileH);
  };
  kit::shadow(img, ring, 0, 2, 2, 0.35);
  Pen p(img);
  cairo_t* cr = *p;
  ring(cr);
  const Rgb face = gold ? pal::gold : hex("#b8c7d3");
  kit::vertical(cr, 0, H, lighter(face, 0.4), darker(face, 0.15));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  tileShape(cr, 2, 2, W - 4, H - 4);
  kit::stroke(cr, darker(face, 0.4), 2.5);
  tileShape(cr, x0, y0, kTileW, kTileH);
  kit::stroke(cr, darker(face, 0.3), 2);
  tileShape(cr, x0 - 2.5, y0 - 2.5, kTileW + 5, kTileH + 5);
  kit::stroke(cr, pal::white, 1.2, 0.5);
  return {img, {}};
}

// The avatar's mask: white where the tile shows, black elsewhere.
Painted tileMask(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  tileShape(cr, 0.5, 0.5, W - 1, H - 1);
  kit::fill(cr, pal::white);
  return {img, {}};
}

// The soft shadow the tile casts on the map, a little below it.
Painted tileShadow(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  kit::shadow(img, [=](cairo_t* cr) { kit::ellipse(cr, W / 2, H / 2, W / 2 - 8, H / 2 - 8); }, 0, 0, 6, 0.45);
  return {img, {}};
}

// The plate behind the tile where its level shows: a deep blue rounded square with a lighter
// top edge, a little larger than the tile.
Painted levelPlate(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  tileShape(cr, 1, 1, W - 2, H - 2);
  kit::vertical(cr, 1, H - 1, hex("#3f8fc4"), hex("#1d4f7a"));
  tileShape(cr, 1, 1, W - 2, H - 2);
  kit::stroke(cr, hex("#143a5c"), 2);
  tileShape(cr, 4, 4, W - 8, H * 0.4);
  kit::fill(cr, pal::white, 0.12);
  return {img, {}};
}

}  // namespace

void addAccountPainters(std::map<std::string, Painter>& into) {
  into["signinStrip"] = signinStrip;
  into["accountArt"] = [](const json& e) -> Painted {
    const std::string what = param(e, "what");
    if (what == "accountMark") return accountMark(e);
    if (what == "socialIcon") return socialIcon(e);
    if (what == "tileFrame") return tileFrame(e);
    if (what == "tileMask") return tileMask(e);
    if (what == "tileShadow") return tileShadow(e);
    if (what == "levelPlate") return levelPlate(e);
    throw std::runtime_error("accountArt: unknown picture " + what);
  };
}

}  // namespace artgen
