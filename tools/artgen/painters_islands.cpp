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

}  // namespace

void addIslandPainters(std::map<std::string, Painter>& into) { into["token"] = paintToken; }

}  // namespace artgen
