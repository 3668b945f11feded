// Friends' art: the round country flags of the players' badges, the book badge behind a
// player's star count and the star-total icon beside it; the friends popup's rings, avatar
// masks and remove icon.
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

// The ring around a friend's avatar in the friends popup: blue for everyone, gold, silver and
// bronze for the first three, who also wear a small crown over the ring's top. The ring
// leaves room above it for the crown, so every frame has the same centre.
Painted paintFriendFrame(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), cx = W / 2, cy = H / 2;
  const int rank = std::stoi(param(e, "rank", "0"));
  const double rOut = std::min(W, H) / 2 - 20, rIn = rOut - 22;
  const Rgb faces[] = {hex("#3f9fd8"), hex("#f4c02c"), hex("#c9d3da"), hex("#d8874a")};
  const Rgb face = faces[rank >= 1 && rank <= 3 ? rank : 0];
  auto ring = [=](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    disc(cr, cx, cy, rOut);
    disc(cr, cx, cy, rIn);
  };
  img.blit(shadowOf(img.width(), img.height(), ring, 0, 3, 4, {0, 0, 0}, 0.35), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  ring(cr);
  kit::vertical(cr, cy - rOut, cy + rOut, lighter(face, 0.35), darker(face, 0.15));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  disc(cr, cx, cy, rOut - 1.5);
  kit::stroke(cr, darker(face, 0.4), 3);
  disc(cr, cx, cy, rIn + 1);
  kit::stroke(cr, darker(face, 0.35), 2.5);
  disc(cr, cx, cy, (rOut + rIn) / 2);
  kit::stroke(cr, pal::white, 2, 0.35);
  if (rank >= 1 && rank <= 3) {
    // The crown: a band on the ring's top and three points with a ball on each.
    const double bw = 0.36 * W, base = cy - rOut + 10, peak = 10, x0 = cx - bw / 2;
    const Pt tips[] = {{x0 - 3, peak + 6}, {cx, peak}, {x0 + bw + 3, peak + 6}};
    cairo_move_to(cr, x0, base);
    cairo_line_to(cr, tips[0].x, tips[0].y);
    cairo_line_to(cr, x0 + bw * 0.27, base - 12);
    cairo_line_to(cr, tips[1].x, tips[1].y);
    cairo_line_to(cr, x0 + bw * 0.73, base - 12);
    cairo_line_to(cr, tips[2].x, tips[2].y);
    cairo_line_to(cr, x0 + bw, base);
    cairo_close_path(cr);
    kit::ink(cr, face, 2.5, 0.45);
    for (const Pt& t : tips) {
      disc(cr, t.x, t.y - 2, 5);
      kit::fill(cr, lighter(face, 0.5));
    }
  }
  return {img, {}};
}

// The ring round an avatar of the avatar chooser: white, or gold while the avatar is chosen.
Painted paintChooseFrame(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), cx = W / 2, cy = H / 2;
  const bool gold = param(e, "color", "white") == "gold";
  const double rOut = std::min(W, H) / 2 - 4, rIn = rOut - (gold ? 10 : 8);
  const Rgb face = gold ? hex("#f4c02c") : hex("#ffffff");
  Pen p(img);
  cairo_t* cr = *p;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  disc(cr, cx, cy, rOut);
  disc(cr, cx, cy, rIn);
  kit::vertical(cr, cy - rOut, cy + rOut, lighter(face, 0.3), darker(face, gold ? 0.2 : 0.08));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  disc(cr, cx, cy, rOut - 1);
  kit::stroke(cr, darker(face, 0.35), 2);
  return {img, {}};
}

// The remove icon of a friend in delete mode: a red disc with a white rim and a white bar.
Painted paintFriendRemove(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), r = std::min(W, H) / 2 - 3;
  img.blit(shadowOf(img.width(), img.height(), [&](cairo_t* cr) { disc(cr, W / 2, H / 2, r); }, 0, 2, 3, {0, 0, 0},
                    0.4),
           0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  disc(cr, W / 2, H / 2, r);
  kit::fill(cr, pal::white);
  disc(cr, W / 2, H / 2, r - 4);
  kit::vertical(cr, H / 2 - r, H / 2 + r, hex("#ff6b5e"), hex("#d32f2f"));
  cairo_rectangle(cr, W / 2 - 0.5 * r, H / 2 - 0.12 * r, r, 0.24 * r);
  kit::fill(cr, pal::white);
  return {img, {}};
}

}  // namespace

void addFriendsPainters(std::map<std::string, Painter>& into) {
  into["roundFlag"] = paintRoundFlag;
  into["friendBook"] = paintFriendBook;
  into["starsTotal"] = paintStarsTotal;
  into["friendFrame"] = paintFriendFrame;
  into["chooseFrame"] = paintChooseFrame;
  into["friendRemove"] = paintFriendRemove;
}

}  // namespace artgen
