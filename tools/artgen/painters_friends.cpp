// Friends' art: the round country flags of the players' badges, the book badge behind a
// player's star count and the star-total icon beside it; the friends popup's rings, avatar
// masks and remove icon.
#include <cmath>
#include <stdexcept>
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


// The invite dialog's flying picture: a blue disc with a white figure and a green plus badge.
Painted paintAddFriend(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), r = std::min(W, H) / 2 - 8;
  const double cx = W / 2, cy = H / 2;
  img.blit(shadowOf(img.width(), img.height(), [&](cairo_t* cr) { disc(cr, cx, cy, r); }, 0, 3, 4, {0, 0, 0}, 0.35),
           0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  disc(cr, cx, cy, r);
  kit::fill(cr, pal::white);
  disc(cr, cx, cy, r - 6);
  kit::vertical(cr, cy - r, cy + r, hex("#5cc3f0"), hex("#1f7fc2"));
  // The figure: a head and the shoulders, cut by the disc.
  cairo_save(cr);
  disc(cr, cx, cy, r - 6);
  cairo_clip(cr);
  disc(cr, cx - 0.08 * r, cy - 0.22 * r, 0.3 * r);
  kit::fill(cr, pal::white);
  kit::ellipse(cr, cx - 0.08 * r, cy + 0.62 * r, 0.56 * r, 0.5 * r);
  kit::fill(cr, pal::white);
  cairo_restore(cr);
  // The plus badge at the lower right.
  const double bx = cx + 0.62 * r, by = cy + 0.55 * r, br = 0.36 * r;
  disc(cr, bx, by, br);
  kit::fill(cr, pal::white);
  disc(cr, bx, by, br - 4);
  kit::vertical(cr, by - br, by + br, pal::lightGreen, pal::darkGreen);
  const double arm = 0.55 * br, t = 0.2 * br;
  cairo_rectangle(cr, bx - arm, by - t, 2 * arm, 2 * t);
  cairo_rectangle(cr, bx - t, by - arm, 2 * t, 2 * arm);
  kit::fill(cr, pal::white);
  return {img, {}};
}

// The requests panel's art on the friends popup's white: a soft shadow strip along the
// panel's upper edge (a side piece fading out at its outer end, and a centre piece), the
// arrow over it (pointing down: the open panel goes down that way), and the panel's frame in
// pieces (corner_top, top, center_side, center, corner_bottom, bottom; the right-hand pieces
// are the left ones mirrored).
Painted paintShadowEdge(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const bool side = param(e, "part") == "side";
  Pen p(img);
  cairo_t* cr = *p;
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.25, 0.35, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.7, 0.12, 0.25, 0.35, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.12, 0.25, 0.35, 0.3);
  cairo_set_source(cr, g);
  if (!side) {
    cairo_fill(cr);
  } else {
    // The side piece stands on the left; its outer end fades to nothing.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, W, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
    cairo_push_group(cr);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
  }
  cairo_pattern_destroy(g);
  return {img, {}};
}

Painted paintPanelArrow(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  auto chevron = [&](cairo_t* cr) {
    kit::poly(cr, {{W * 0.1, H * 0.18}, {W * 0.5, H * 0.68}, {W * 0.9, H * 0.18}}, false);
  };
  img.blit(shadowOf(img.width(), img.height(),
                    [&](cairo_t* cr) {
                      chevron(cr);
                      cairo_set_line_width(cr, H * 0.3);
                      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                      cairo_stroke_preserve(cr);
                    },
                    0, 2, 2, {0, 0, 0}, 0.3),
           0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  chevron(cr);
  kit::stroke(cr, hex("#1b4f8a"), H * 0.3);
  chevron(cr);
  kit::stroke(cr, hex("#3f9fd8"), H * 0.16);
  return {img, {}};
}

// The whole panel, 3 pieces a side: 48 px corners round a 4 px middle.
Image drawPanelOnWhite() {
  constexpr int S = 100;
  Image img(S, S);
  auto outer = [](cairo_t* cr) { roundedRect(cr, 3, 3, S - 6, S - 6, 34); };
  img.blit(shadowOf(S, S, outer, 0, 1, 3, {0.1, 0.2, 0.3}, 0.35), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  outer(cr);
  kit::fill(cr, hex("#b7cfdc"));
  roundedRect(cr, 5, 5, S - 10, S - 10, 32);
  kit::vertical(cr, 5, S - 5, hex("#e9f3f8"), hex("#dcebf3"));
  roundedRect(cr, 7, 7, S - 14, S - 14, 30);
  kit::stroke(cr, pal::white, 2, 0.7);
  return img;
}

Painted paintPanelOnWhite(const json& e) {
  const Image whole = drawPanelOnWhite();
  constexpr int C = 48, M = 4, S = 100;
  const std::string piece = param(e, "piece");
  Image img = blank(e);
  if (piece == "corner_top") img.blit(whole.cut(0, 0, C, C), 0, 0);
  else if (piece == "top") img.blit(whole.cut(C, 0, M, C), 0, 0);
  else if (piece == "center_side") img.blit(whole.cut(0, C, C, M), 0, 0);
  else if (piece == "center") img.blit(whole.cut(C, C, M, M), 0, 0);
  else if (piece == "corner_bottom") img.blit(whole.cut(0, S - C, C, C), 0, 0);
  else if (piece == "bottom") img.blit(whole.cut(C, S - C, M, C), 0, 0);
  else throw std::runtime_error("unknown panel piece " + piece);
  return {img, {}};
}

// The older friends table's sheet: a row's background (a white pill with a blue rim, green
// for the player's own row: side and one-pixel centre), the avatar's shadow, the stars pill
// (side and centre), a small island and the rank medals (gold, silver, bronze and blue).
Image drawRowBackground(bool me, int w, int h) {
  Image img(w, h);
  auto outer = [&](cairo_t* cr) { roundedRect(cr, 4, 6, w - 8, h - 14, 46); };
  img.blit(shadowOf(w, h, outer, 0, 3, 3, {0.1, 0.2, 0.3}, 0.35), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  const Rgb rim = me ? hex("#6fbf3a") : hex("#58a9d6");
  outer(cr);
  kit::fill(cr, darker(rim, 0.2));
  roundedRect(cr, 8, 10, w - 16, h - 22, 42);
  kit::vertical(cr, 10, h - 12, me ? hex("#f3ffe6") : pal::white, me ? hex("#dff5c9") : hex("#e8f3f9"));
  return img;
}

Image drawStarsPill(int w, int h) {
  Image img(w, h);
  Pen p(img);
  cairo_t* cr = *p;
  roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
  kit::fill(cr, hex("#9cc4d6"));
  roundedRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.0);
  kit::vertical(cr, 3, h - 3, hex("#f6fbfd"), hex("#dcecf3"));
  return img;
}

Image drawMedal(int rank, int w, int h) {
  Image img(w, h);
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 2;
  const Rgb faces[] = {hex("#7cc4f0"), hex("#ffd54a"), hex("#dfe6ea"), hex("#e0a06e")};
  const Rgb face = faces[rank >= 1 && rank <= 3 ? rank : 0];
  img.blit(shadowOf(w, h, [&](cairo_t* cr) { disc(cr, cx, cy, r); }, 0, 1, 2, {0, 0, 0}, 0.35), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  disc(cr, cx, cy, r);
  kit::fill(cr, darker(face, 0.35));
  disc(cr, cx, cy, r - 2.5);
  kit::vertical(cr, cy - r, cy + r, lighter(face, 0.5), face);
  disc(cr, cx, cy, r - 6);
  kit::stroke(cr, pal::white, 1.5, 0.7);
  return img;
}

Image drawIslandIcon(int w, int h) {
  Image img(w, h);
  Pen p(img);
  cairo_t* cr = *p;
  kit::ellipse(cr, w * 0.5, h * 0.8, w * 0.46, h * 0.14);
  kit::fill(cr, hex("#43b4d6"));
  kit::ellipse(cr, w * 0.5, h * 0.74, w * 0.36, h * 0.14);
  kit::ink(cr, hex("#f2cf7a"), 1.5, 0.35);
  // The palm: a curved trunk and three leaves.
  cairo_move_to(cr, w * 0.46, h * 0.7);
  cairo_curve_to(cr, w * 0.5, h * 0.5, w * 0.48, h * 0.38, w * 0.56, h * 0.24);
  kit::stroke(cr, hex("#8a5a2b"), 3.5);
  for (double a : {-2.6, -1.7, -0.5}) {
    const double tx = w * 0.56 + std::cos(a) * w * 0.34, ty = h * 0.24 + std::sin(a) * h * 0.2 + h * 0.08;
    cairo_move_to(cr, w * 0.56, h * 0.24);
    cairo_curve_to(cr, (w * 0.56 + tx) / 2, h * 0.1, tx, ty - h * 0.06, tx, ty);
    cairo_curve_to(cr, tx - 2, ty - h * 0.02, (w * 0.56 + tx) / 2, h * 0.2, w * 0.56, h * 0.28);
    cairo_close_path(cr);
    kit::ink(cr, hex("#4caf3a"), 1.2, 0.35);
  }
  return img;
}

Painted paintFriendsSheet(const json& e) {
  return kit::drawFixedFrames(e, [](int, const Frame& f) {
    const std::string& n = f.name;
    if (n == "avatar_shadow") {
      Image img(f.width, f.height);
      img.blit(shadowOf(f.width, f.height,
                        [&](cairo_t* cr) { disc(cr, f.width / 2.0, f.height / 2.0 + 1, f.width / 2.0 - 5); }, 0, 0, 3,
                        {0.05, 0.15, 0.25}, 0.45),
               0, 0);
      return img;
    }
    if (n == "bg_side" || n == "bg_side_me") return drawRowBackground(n == "bg_side_me", 160, f.height).cut(0, 0, f.width, f.height);
    if (n == "bg_center" || n == "bg_center_me")
      return drawRowBackground(n == "bg_center_me", 160, f.height).cut(80, 0, f.width, f.height);
    if (n == "stars_bg_side") return drawStarsPill(60, f.height).cut(0, 0, f.width, f.height);
    if (n == "stars_bg_center") return drawStarsPill(60, f.height).cut(30, 0, f.width, f.height);
    if (n == "island") return drawIslandIcon(f.width, f.height);
    if (n.rfind("rank_", 0) == 0) {
      const std::string which = n.substr(5);
      return drawMedal(which == "other" ? 0 : std::stoi(which), f.width, f.height);
    }
    throw std::runtime_error("unknown friends sheet frame " + n);
  });
}

}  // namespace

void addFriendsPainters(std::map<std::string, Painter>& into) {
  into["roundFlag"] = paintRoundFlag;
  into["friendBook"] = paintFriendBook;
  into["starsTotal"] = paintStarsTotal;
  into["friendFrame"] = paintFriendFrame;
  into["chooseFrame"] = paintChooseFrame;
  into["friendRemove"] = paintFriendRemove;
  into["addFriend"] = paintAddFriend;
  into["shadowEdge"] = paintShadowEdge;
  into["panelArrow"] = paintPanelArrow;
  into["panelOnWhite"] = paintPanelOnWhite;
  into["friendsSheet"] = paintFriendsSheet;
}

}  // namespace artgen
