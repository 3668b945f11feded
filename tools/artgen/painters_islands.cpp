// The islands: each island's token (a medallion with its landmark) and its picture (land
// shaped around the level buttons and the flag of its map part, with beach and shallows, the
// road that joins its levels, its landmark and props), the small islands of the online parts,
// and the fog and war layers of the two special islands.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "landmarks.hpp"
#include "map_art.hpp"

namespace artgen {

using nlohmann::json;
using kit::fill;
using kit::stroke;

namespace {

const Rgb kWhite = hex("#ffffff");

Painted single(Image img) { return {std::move(img), {}}; }

// What each island is made of: its ground, beach and sky colours and the props it scatters.
struct Theme {
  Rgb ground, sand, sky;
  std::vector<Prop> props;
  bool snow = false;
};

Rgb H(const char* h) { return hex(h); }

const Theme& themeOf(const std::string& key) {
  using P = Prop;
  static const Rgb grass = H("#7ccf4a"), desert = H("#e9c77b"), sand = H("#f3dfa2"), sky = H("#bfe9ff");
  static const std::map<std::string, Theme> t = {
      {"morocco", {H("#d9b06a"), sand, H("#ffd9a0"), {P::Palm, P::Palm, P::House, P::Cactus}}},
      {"algeria", {H("#c9d46a"), sand, sky, {P::Palm, P::RoundTree, P::House, P::Bush}}},
      {"tunisia", {H("#e4d59a"), sand, H("#a9dcff"), {P::Palm, P::House, P::Bush, P::Flowers}}},
      {"libya", {desert, sand, H("#ffe0a8"), {P::Palm, P::Cactus, P::Rock, P::Palm}}},
      {"egypt", {desert, sand, H("#ffe6a0"), {P::Palm, P::Palm, P::Rock, P::Cactus}}},
      {"sudan", {H("#dfae68"), sand, H("#ffd9a0"), {P::Palm, P::Rock, P::Hut, P::Cactus}}},
      {"yemen", {H("#cfa56a"), sand, sky, {P::Rock, P::Palm, P::Bush, P::House}}},
      {"oman", {H("#d6b27a"), sand, sky, {P::Palm, P::Rock, P::Palm, P::Bush}}},
      {"sa", {desert, sand, H("#ffe6a0"), {P::Palm, P::Palm, P::Cactus, P::Rock}}},
      {"uae", {H("#eacb85"), sand, sky, {P::Palm, P::Palm, P::Bush, P::House}}},
      {"qatar", {H("#e6c98a"), sand, sky, {P::Palm, P::Bush, P::Palm, P::Rock}}},
      {"bahrain", {H("#dcc48a"), sand, sky, {P::Palm, P::House, P::Palm, P::Bush}}},
      {"kuwait", {H("#e2c283"), sand, sky, {P::Palm, P::Bush, P::House, P::Palm}}},
      {"iraq", {H("#a8c85a"), sand, sky, {P::Palm, P::Palm, P::House, P::Bush}}},
      {"syria", {H("#a3cf5a"), sand, sky, {P::RoundTree, P::House, P::Flowers, P::Bush}}},
      {"lebanon", {H("#6cc24a"), sand, sky, {P::Pine, P::House, P::RoundTree, P::Flowers}}},
      {"jordan", {H("#d9a47a"), sand, H("#ffd9b0"), {P::Rock, P::Palm, P::Cactus, P::Rock}}},
      {"palestine", {H("#8fcf5a"), sand, sky, {P::RoundTree, P::RoundTree, P::House, P::Flowers}}},
      {"castle", {grass, sand, sky, {P::RoundTree, P::Pine, P::Bush, P::House}}},
      {"treasure", {H("#8fd45a"), sand, sky, {P::Palm, P::Palm, P::Rock, P::Bush}}},
      {"volcano", {H("#6a8a4a"), H("#b9a48a"), H("#ffc9a0"), {P::Rock, P::Rock, P::DarkTree, P::Palm}}},
      {"dino", {H("#72c04a"), sand, sky, {P::Palm, P::DarkTree, P::Rock, P::Bush}}},
      {"waterfall", {H("#5cbf4a"), sand, sky, {P::RoundTree, P::Pine, P::Rock, P::Flowers}}},
      {"pole", {H("#eef7fb"), H("#dbeef6"), H("#cfefff"), {P::Igloo, P::SnowPine, P::Rock, P::SnowPine}, true}},
      {"factory", {H("#9bb07a"), sand, H("#d6e4ea"), {P::House, P::Rock, P::Bush, P::RoundTree}}},
      {"future", {H("#8ad6c2"), H("#e6f2f6"), H("#d9d0ff"), {P::Bush, P::Lantern, P::RoundTree, P::Flowers}}},
      {"africa", {H("#d4c25a"), sand, H("#ffd9a0"), {P::Baobab, P::Hut, P::Bush, P::Baobab}}},
      {"china", {H("#8fcf5a"), sand, sky, {P::Cherry, P::Lantern, P::House, P::Pine}}},
      {"amusement", {H("#8fd65a"), sand, sky, {P::Tent, P::Tent, P::Lantern, P::Bush}}},
      {"england", {H("#6cc24a"), sand, H("#d6e4ea"), {P::RoundTree, P::House, P::RoundTree, P::Bush}}},
      {"france", {H("#7ccf4a"), sand, sky, {P::RoundTree, P::House, P::Flowers, P::Bush}}},
      {"italy", {H("#9acb5a"), sand, sky, {P::Pine, P::House, P::RoundTree, P::Flowers}}},
      {"usa", {H("#72c04a"), sand, sky, {P::RoundTree, P::House, P::Pine, P::Rock}}},
      {"russia", {H("#e6f2f6"), H("#d0e2ea"), H("#d6e4ea"), {P::SnowPine, P::SnowPine, P::House, P::SnowPine}, true}},
      {"turkey", {H("#a8cf5a"), sand, sky, {P::RoundTree, P::House, P::Flowers, P::Bush}}},
      {"germany", {H("#6cc24a"), sand, sky, {P::Pine, P::House, P::DarkTree, P::Bush}}},
      {"netherlands", {H("#7ccf4a"), sand, sky, {P::Tulips, P::Tulips, P::House, P::Tulips}}},
      {"mystery", {H("#5f9a5a"), H("#c9b98a"), H("#c9b8e8"), {P::DarkTree, P::Rock, P::DarkTree, P::Bush}}},
      {"canada", {H("#6cbf4a"), sand, sky, {P::Maple, P::Pine, P::Maple, P::House}}},
      {"brazil", {H("#5cbf4a"), sand, sky, {P::Palm, P::RoundTree, P::House, P::Palm}}},
      {"japan", {H("#8fcf5a"), sand, sky, {P::Cherry, P::Cherry, P::House, P::Lantern}}},
      {"sweets", {H("#ffc2dc"), H("#fff0c9"), H("#ffe0f0"), {P::Candy, P::Candy, P::Candy, P::Bush}}},
      {"australia", {H("#d99a5a"), sand, sky, {P::Bush, P::Rock, P::Palm, P::Cactus}}},
      {"india", {H("#9fcf5a"), sand, H("#ffe6b0"), {P::Palm, P::RoundTree, P::Flowers, P::House}}},
      {"rainbow", {H("#8fe06a"), sand, H("#e8f6ff"), {P::Flowers, P::Flowers, P::Bush, P::Flowers}}},
      {"norway", {H("#6cbf4a"), H("#d8d0b8"), sky, {P::Pine, P::Pine, P::House, P::Rock}}},
      {"spain", {H("#c9c05a"), sand, sky, {P::RoundTree, P::House, P::Flowers, P::Palm}}},
      {"life", {H("#7ccf4a"), sand, sky, {P::RoundTree, P::Flowers, P::House, P::Bush}}},
      {"snowman", {H("#f2f8fb"), H("#dbeef6"), H("#d6ecf6"), {P::SnowPine, P::SnowPine, P::Igloo, P::SnowPine}, true}},
      {"war", {H("#8fbf5a"), sand, sky, {P::House, P::RoundTree, P::Bush, P::House}}},
      {"jungle", {H("#3f9a3a"), sand, sky, {P::DarkTree, P::Palm, P::DarkTree, P::Bush}}},
      {"mountain", {H("#6cbf4a"), H("#d8d0b8"), sky, {P::Pine, P::Pine, P::Rock, P::RoundTree}}},
  };
  auto it = t.find(key);
  if (it == t.end()) throw std::runtime_error("no island named " + key);
  return it->second;
}

// ---------------------------------------------------------------------------------------------
// Tokens: a medallion with the island's landmark on a strip of its ground, under its sky.

Painted paintToken(const json& e) {
  Image img = blank(e);
  const std::string key = param(e, "key");
  const Theme& th = themeOf(key);
  const double W = img.width(), Hh = img.height(), cx = W / 2, cy = Hh / 2, r = std::min(W, Hh) / 2 - 3;
  Pen p(img);
  cairo_t* cr = *p;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  kit::vertical(cr, cy - r, cy + r, lighter(th.sky, 0.3), th.sky);
  cairo_save(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
  cairo_clip(cr);
  const double ground = cy + r * 0.42;
  cairo_move_to(cr, cx - r, ground + 4);
  cairo_curve_to(cr, cx - r * 0.4, ground - 6, cx + r * 0.4, ground - 2, cx + r, ground + 2);
  cairo_line_to(cr, cx + r, cy + r);
  cairo_line_to(cr, cx - r, cy + r);
  cairo_close_path(cr);
  kit::ink(cr, th.ground, 1.5, 0.25);
  drawLandmark(cr, key, cx, ground + 1, r * 1.25);
  cairo_restore(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
  stroke(cr, kWhite, 3);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r + 1, 0, 2 * M_PI);
  stroke(cr, hex("#b27200"), 2);
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// The mystery island's objects in their three looks: lost in fog, dark (the fog gone, the place
// still gloomy) and green (the island freed).

struct Look {
  double sat, light;  // colour transform
  bool fog;
};

Look lookOf(const std::string& state) {
  if (state == "fog") return {0.0, 0.55, true};
  if (state == "dark") return {0.35, -0.35, false};
  if (state == "green") return {1.0, 0.0, false};
  throw std::runtime_error("unknown look " + state);
}

Rgb look(Rgb c, const Look& l) {
  const double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  Rgb d = {grey + (c.r - grey) * l.sat, grey + (c.g - grey) * l.sat, grey + (c.b - grey) * l.sat};
  if (l.fog) d = mix(d, hex("#b9b3cf"), 0.7);
  return l.light >= 0 ? lighter(d, l.light * (l.fog ? 0.2 : 1)) : darker(d, -l.light);
}

void fogObject(cairo_t* cr, const std::string& item, double W, double Hh, const Look& L) {
  auto c = [&](const char* h) { return look(hex(h), L); };
  auto inkL = [&](Rgb col) { kit::ink(cr, col, 2, 0.45); };
  if (item == "house") {
    cairo_rectangle(cr, W * 0.18, Hh * 0.45, W * 0.64, Hh * 0.5);
    inkL(c("#e8d6b0"));
    kit::poly(cr, {{W * 0.08, Hh * 0.47}, {W * 0.5, Hh * 0.08}, {W * 0.92, Hh * 0.47}});
    inkL(c("#c0392b"));
    cairo_rectangle(cr, W * 0.42, Hh * 0.66, W * 0.16, Hh * 0.29);
    inkL(c("#8a5a2b"));
    for (double x : {0.24, 0.64}) {
      cairo_rectangle(cr, W * x, Hh * 0.55, W * 0.12, Hh * 0.12);
      inkL(L.sat > 0.9 ? c("#ffe27a") : c("#3a3a4a"));
    }
    if (L.sat > 0.9)
      for (int i = 0; i < 4; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, W * (0.2 + i * 0.2), Hh * 0.95, W * 0.05, 0, 2 * M_PI);
        kit::fill(cr, hex(i % 2 ? "#e14b59" : "#ffde46"));
      }
  } else if (item == "well") {
    kit::ellipse(cr, W / 2, Hh * 0.66, W * 0.36, Hh * 0.12);
    inkL(c("#8a8f94"));
    cairo_rectangle(cr, W * 0.14, Hh * 0.66, W * 0.72, Hh * 0.26);
    inkL(c("#9aa0a6"));
    kit::ellipse(cr, W / 2, Hh * 0.66, W * 0.26, Hh * 0.07);
    kit::fill(cr, L.sat > 0.9 ? hex("#35a7d6") : c("#2a2a3a"));
    for (double x : {0.2, 0.8}) {
      cairo_rectangle(cr, W * x - 3, Hh * 0.2, 6, Hh * 0.46);
      inkL(c("#8a5a2b"));
    }
    kit::poly(cr, {{W * 0.1, Hh * 0.24}, {W * 0.5, Hh * 0.04}, {W * 0.9, Hh * 0.24}});
    inkL(c("#c0392b"));
  } else if (item == "hole") {
    kit::ellipse(cr, W / 2, Hh / 2, W * 0.44, Hh * 0.36);
    inkL(c("#8a6a4a"));
    kit::ellipse(cr, W / 2, Hh * 0.54, W * 0.32, Hh * 0.24);
    kit::fill(cr, L.sat > 0.9 ? hex("#5cb83a") : c("#1a1a22"));
    if (L.sat > 0.9) {
      kit::ellipse(cr, W / 2, Hh * 0.5, W * 0.12, Hh * 0.1);
      kit::fill(cr, hex("#ffde46"));
    }
  } else if (item == "tree") {
    cairo_rectangle(cr, W * 0.44, Hh * 0.55, W * 0.12, Hh * 0.42);
    inkL(c("#8a5a2b"));
    if (L.sat > 0.9) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, W / 2, Hh * 0.38, W * 0.36, 0, 2 * M_PI);
      inkL(c("#4fae3a"));
      cairo_new_sub_path(cr);
      cairo_arc(cr, W * 0.4, Hh * 0.3, W * 0.1, 0, 2 * M_PI);
      kit::fill(cr, kWhite, 0.25);
    } else {
      for (double a : {-0.9, -0.4, 0.3, 0.8}) {
        cairo_move_to(cr, W / 2, Hh * 0.6);
        cairo_line_to(cr, W / 2 + std::sin(a) * W * 0.4, Hh * 0.6 - std::cos(a) * Hh * 0.5);
      }
      kit::stroke(cr, c("#5a4a3a"), 4);
    }
  } else if (item == "gate") {
    for (double x : {0.12, 0.78}) {
      cairo_rectangle(cr, W * x, Hh * 0.2, W * 0.1, Hh * 0.76);
      inkL(c("#8a8f94"));
    }
    cairo_move_to(cr, W * 0.22, Hh * 0.96);
    cairo_line_to(cr, W * 0.22, Hh * 0.4);
    cairo_curve_to(cr, W * 0.3, Hh * 0.18, W * 0.7, Hh * 0.18, W * 0.78, Hh * 0.4);
    cairo_line_to(cr, W * 0.78, Hh * 0.96);
    kit::stroke(cr, c("#5a5a6a"), 4);
    for (int i = 0; i < 5; ++i) {
      cairo_move_to(cr, W * (0.3 + i * 0.1), Hh * 0.32);
      cairo_line_to(cr, W * (0.3 + i * 0.1), Hh * 0.96);
    }
    kit::stroke(cr, c("#5a5a6a"), 2.5);
    if (L.sat > 0.9) {
      for (int i = 0; i < 6; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, W * (0.14 + (i % 2) * 0.7), Hh * (0.3 + i * 0.1), W * 0.05, 0, 2 * M_PI);
        kit::fill(cr, hex("#5cb83a"));
      }
    }
  } else if (item == "crystals") {
    const double cr3[][3] = {{0.3, 0.9, 0.5}, {0.52, 0.9, 0.8}, {0.72, 0.9, 0.45}};
    for (auto& k : cr3) {
      kit::poly(cr, {{W * (k[0] - 0.1), Hh * k[1]}, {W * (k[0] - 0.08), Hh * (k[1] - k[2] * 0.7)},
                     {W * k[0], Hh * (k[1] - k[2])}, {W * (k[0] + 0.08), Hh * (k[1] - k[2] * 0.7)},
                     {W * (k[0] + 0.1), Hh * k[1]}});
      inkL(c("#9c5bd1"));
      kit::poly(cr, {{W * k[0], Hh * (k[1] - k[2])}, {W * (k[0] + 0.08), Hh * (k[1] - k[2] * 0.7)},
                     {W * (k[0] + 0.02), Hh * k[1]}});
      kit::fill(cr, kWhite, L.sat > 0.9 ? 0.45 : 0.15);
    }
  } else {
    throw std::runtime_error("unknown fog object " + item);
  }
}

Painted paintFogObject(const json& e) {
  Image img = blank(e);
  const std::string item = param(e, "item"), state = param(e, "state");
  const Look L = lookOf(state);
  const double W = img.width(), Hh = img.height();
  {
    Pen p(img);
    cairo_t* cr = *p;
    cairo_translate(cr, W * 0.1, Hh * 0.1);
    cairo_scale(cr, 0.8, 0.8);
    fogObject(cr, item, W, Hh, L);
  }
  if (L.fog) {  // mist over the object
    Image mist(img.width(), img.height());
    {
      Pen p(mist);
      for (int i = 0; i < 7; ++i) {
        kit::ellipse(*p, W * (0.15 + 0.7 * kit::rnd(i, 3)), Hh * (0.2 + 0.6 * kit::rnd(i, 4)), W * 0.22, Hh * 0.12);
        kit::fill(*p, hex("#e6e2f2"), 0.55);
      }
    }
    blur(mist, static_cast<int>(W / 8));
    img.blit(mist, 0, 0);
  }
  return single(img);
}

// The finale: the prize of the whole map, a cup on a podium among stars.
Painted paintFinale(const json& e) {
  Image img = blank(e);
  const double W = img.width(), Hh = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  for (int i = 0; i < 14; ++i) {
    const double a = i * 2 * M_PI / 14;
    cairo_move_to(cr, W / 2, Hh * 0.5);
    cairo_arc(cr, W / 2, Hh * 0.5, Hh * 0.5, a - 0.08, a + 0.08);
    cairo_close_path(cr);
  }
  kit::fill(cr, hex("#fff3b0"), 0.45);
  roundedRect(cr, W * 0.3, Hh * 0.74, W * 0.4, Hh * 0.2, 10);
  kit::ink(cr, hex("#35a7d6"), 3);
  roundedRect(cr, W * 0.36, Hh * 0.66, W * 0.28, Hh * 0.1, 8);
  kit::ink(cr, hex("#2f8fb0"), 3);
  const double s = Hh * 0.55, cx = W / 2, cy = Hh * 0.4;
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + side * s * 0.42, cy - s * 0.2, s * 0.2, 0, 2 * M_PI);
    stroke(cr, hex("#c98e16"), s * 0.07);
  }
  cairo_move_to(cr, cx - s * 0.45, cy - s * 0.5);
  cairo_line_to(cr, cx + s * 0.45, cy - s * 0.5);
  cairo_curve_to(cr, cx + s * 0.45, cy + s * 0.1, cx + s * 0.2, cy + s * 0.22, cx + s * 0.08, cy + s * 0.3);
  cairo_line_to(cr, cx + s * 0.14, cy + s * 0.48);
  cairo_line_to(cr, cx - s * 0.14, cy + s * 0.48);
  cairo_line_to(cr, cx - s * 0.08, cy + s * 0.3);
  cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.22, cx - s * 0.45, cy + s * 0.1, cx - s * 0.45, cy - s * 0.5);
  cairo_close_path(cr);
  cairo_path_t* body = cairo_copy_path(cr);
  kit::vertical(cr, cy - s * 0.5, cy + s * 0.48, hex("#fff2a0"), hex("#f5b82e"));
  cairo_append_path(cr, body);
  stroke(cr, hex("#935600"), 3);
  cairo_path_destroy(body);
  kit::star(cr, cx, cy - s * 0.15, s * 0.2, s * 0.08, 5);
  kit::fill(cr, kWhite);
  for (int i = 0; i < 6; ++i) {
    const double x = W * (0.12 + 0.76 * kit::rnd(i, 8)), y = Hh * (0.1 + 0.5 * kit::rnd(i, 9));
    if (std::abs(x - W / 2) < W * 0.2) continue;
    kit::star(cr, x, y, 14 + 8 * kit::rnd(i, 10), 6, 5);
    kit::ink(cr, hex("#ffde46"), 2, 0.35);
  }
  return single(img);
}

}  // namespace

void addIslandPainters(std::map<std::string, Painter>& into) {
  into["token"] = paintToken;
  into["fogObject"] = paintFogObject;
  into["finale"] = paintFinale;
}

}  // namespace artgen
