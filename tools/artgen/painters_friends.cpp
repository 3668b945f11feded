// Friends' art on the maps: the round country flags of the players' badges, the book badge
// behind a player's star count and the star-total icon beside it.
#include <cmath>
#include <string>

#include "map_art.hpp"

namespace artgen {
namespace {

using json = nlohmann::json;
namespace pal = palette;

void disc(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// The country's flag filling a disc, with a light sheen and a thin rim.
Painted paintRoundFlag(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), r = std::min(W, H) / 2 - 1;
  Pen p(img);
  cairo_t* cr = *p;
  disc(cr, W / 2, H / 2, r);
  cairo_clip(cr);
  // The flag is drawn wider than the disc so that its centre band fills it.
  drawFlag(cr, param(e, "key"), W / 2 - 0.75 * W, 0, 1.5 * W, H);
  kit::radial(cr, W * 0.35, H * 0.3, r * 1.3, {1, 1, 1}, 0.28, {1, 1, 1}, 0);
  cairo_reset_clip(cr);
  disc(cr, W / 2, H / 2, r - 0.75);
  kit::stroke(cr, {0, 0, 0}, 1.5, 0.25);
  return {img, {}};
}

// A round badge like the flag's, cream inside, with an open book low in it: the number of
// stars stands over its middle.
Painted paintFriendBook(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), r = std::min(W, H) / 2 - 4;
  img.blit(shadowOf(img.width(), img.height(), [&](cairo_t* cr) { disc(cr, W / 2, H / 2, r); }, 0, 2, 3, {0, 0, 0},
                    0.35),
           0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  disc(cr, W / 2, H / 2, r);
  kit::fill(cr, pal::white);
  disc(cr, W / 2, H / 2, r - 6);
  kit::vertical(cr, H / 2 - r, H / 2 + r, hex("#fff6da"), hex("#ffe3a1"));
  // The book: two pages bent from a spine, in the lower third.
  const double cx = W / 2, by = H / 2 + 0.48 * r, bw = 0.62 * r, bh = 0.2 * r;
  for (int side : {-1, 1}) {
    cairo_move_to(cr, cx, by);
    cairo_curve_to(cr, cx + side * bw * 0.4, by - bh * 0.8, cx + side * bw * 0.8, by - bh * 0.8, cx + side * bw,
                   by - bh * 0.3);
    cairo_line_to(cr, cx + side * bw, by + bh * 0.6);
    cairo_curve_to(cr, cx + side * bw * 0.8, by + bh * 0.1, cx + side * bw * 0.4, by + bh * 0.1, cx, by + bh * 0.9);
    cairo_close_path(cr);
    kit::ink(cr, hex("#f0a93b"), 2, 0.35);
  }
  return {img, {}};
}

// A gold five-pointed star with a darker edge and a light upper half.
Painted paintStarsTotal(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), r = std::min(W, H) / 2 - 1.5;
  Pen p(img);
  cairo_t* cr = *p;
  kit::star(cr, W / 2, H / 2 + 1, r, r * 0.48, 5);
  kit::ink(cr, pal::gold, 2, 0.4);
  kit::star(cr, W / 2, H / 2 + 1, r * 0.62, r * 0.3, 5);
  kit::fill(cr, pal::yellow, 0.9);
  return {img, {}};
}

}  // namespace

void addFriendsPainters(std::map<std::string, Painter>& into) {
  into["roundFlag"] = paintRoundFlag;
  into["friendBook"] = paintFriendBook;
  into["starsTotal"] = paintStarsTotal;
}

}  // namespace artgen
