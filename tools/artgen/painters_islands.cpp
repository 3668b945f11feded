// The islands: each island's token (a medallion with its landmark) and its picture (land
// shaped around the level buttons and the flag of its map part, with beach and shallows, the
// road that joins its levels, its landmark and props), the small islands of the online parts,
// and the fog and war layers of the two special islands.

#include <algorithm>
#include <cmath>
#include <set>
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
  double density = 1;  // props per area, against the usual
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
      {"volcano", {H("#8fae5a"), H("#c9b79a"), H("#ffc9a0"), {P::Rock, P::Rock, P::DarkTree, P::Palm}}},
      {"dino", {H("#72c04a"), sand, sky, {P::Palm, P::DarkTree, P::Rock, P::Bush}}},
      {"waterfall", {H("#5cbf4a"), sand, sky, {P::RoundTree, P::Pine, P::Rock, P::Flowers}}},
      {"pole", {H("#eef7fb"), H("#dbeef6"), H("#cfefff"), {P::Igloo, P::SnowPine, P::Rock, P::SnowPine}, true}},
      {"factory", {H("#9bb07a"), sand, H("#d6e4ea"), {P::House, P::Rock, P::Bush, P::RoundTree}}},
      {"future", {H("#a8e6a0"), H("#e4dcf7"), H("#d9d0ff"), {P::Bush, P::Lantern, P::RoundTree, P::Flowers}}},
      {"africa", {H("#d4c25a"), sand, H("#ffd9a0"), {P::Baobab, P::Hut, P::Bush, P::Baobab}}},
      {"china", {H("#8fcf5a"), sand, sky, {P::Cherry, P::Lantern, P::House, P::Pine}}},
      {"amusement", {H("#8fd65a"), sand, sky, {P::Tent, P::Tent, P::Lantern, P::Bush}}},
      {"england", {H("#6cc24a"), sand, H("#d6e4ea"), {P::RoundTree, P::House, P::RoundTree, P::Bush}}},
      {"france", {H("#7ccf4a"), sand, sky, {P::RoundTree, P::House, P::Flowers, P::Bush}}},
      {"italy", {H("#9acb5a"), sand, sky, {P::Pine, P::House, P::RoundTree, P::Flowers}}},
      {"usa", {H("#72c04a"), sand, sky, {P::RoundTree, P::House, P::Pine, P::Rock}}},
      {"russia", {H("#e6f2f6"), H("#d0e2ea"), H("#d6e4ea"), {P::SnowPine, P::SnowPine, P::House, P::SnowPine}, true}},
      {"turkey", {H("#a8cf5a"), sand, sky, {P::RoundTree, P::House, P::Flowers, P::Bush}}},
      {"germany", {H("#6cc24a"), sand, sky, {P::Pine, P::House, P::DarkTree, P::Bush}, false, 1.5}},
      {"netherlands", {H("#7ccf4a"), sand, sky, {P::Tulips, P::Tulips, P::House, P::Tulips}}},
      {"mystery", {H("#5f9a5a"), H("#c9b98a"), H("#c9b8e8"), {P::DarkTree, P::Rock, P::DarkTree, P::Bush}}},
      {"canada", {H("#6cbf4a"), sand, sky, {P::Maple, P::Pine, P::Maple, P::House}, false, 1.4}},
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
      {"jungle", {H("#3f9a3a"), sand, sky, {P::DarkTree, P::Palm, P::DarkTree, P::Bush}, false, 2.2}},
      {"mountain", {H("#6cbf4a"), H("#d8d0b8"), sky, {P::Pine, P::Pine, P::Rock, P::RoundTree}}},
      // The event islands.
      {"ramadan", {H("#7ccc4a"), sand, H("#c9b8ff"), {P::Palm, P::Bush, P::Palm, P::Flowers}}},
      {"worldcup", {H("#6fc24a"), sand, sky, {P::RoundTree, P::Bush, P::Flowers, P::RoundTree}, false, 0.7}},
      // The monthly island of the test fixture: a spring island.
      {"m2703", {H("#8fd45a"), sand, sky, {P::Cherry, P::Tulips, P::Flowers, P::RoundTree}}},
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
// Island pictures. The land is a smooth field: a broad base over the picture, a bump under every
// level button that stands on land, under the flag's pole and under the landmarks of the band's
// scenery, and a little noise for the coast. Sand, foam and shallows ring it at lower levels.

// Picture coordinates of a band's spot: the picture is centred on the 800-unit design width.
struct Place {
  std::string key;
  int index = 0;  // 1-based island number
  double w = 0, h = 0;
  std::vector<Pt> land;   // level buttons that stand on land
  std::vector<Pt> shore;  // buttons that stand in the water at the shore
  std::vector<Pt> heads;
  Pt flag;
  bool hasFlag = false;
  std::vector<std::pair<std::string, Pt>> anchors;  // landmark entries of the scenery list
  std::vector<Pt> trees;                            // trees placed by the scenery list
  std::vector<Pt> offshore;                         // spots that must stay water (rocks at sea)
  std::vector<std::pair<Pt, double>> water;         // water the island keeps open (centre, radius)
  double dx = 0;                                    // design x to picture x
  // The base oval of the land: centre and half axes (the picture's own oval when zero).
  double ovalX = 0, ovalY = 0, ovalRx = 0, ovalRy = 0;
  Pt at(double x, double y) const { return {x + dx, y}; }
};

double num(const json& v, double fallback = 0) { return v.is_number() ? v.get<double>() : fallback; }

// An event island (event_maps.json): its part's spots, flag and scenery, in the island's own
// picture coordinates.
Place eventPlaceOf(const std::string& key) {
  const json& events = mapData("event_maps.json");
  if (!events.is_object()) throw std::runtime_error("no island " + key + " in the map data");
  Place pl;
  pl.key = key;
  int n = 0;
  for (auto& [name, m] : events.items()) {
    ++n;
    const json& islands = m.at("islands");
    for (size_t i = 0; i < islands.size(); ++i) {
      if (islands[i].at("key") != key) continue;
      pl.index = 100 + 10 * n + static_cast<int>(i);  // a seed of its own, apart from the world's islands
      pl.w = islands[i].at("width");
      pl.h = islands[i].at("height");
      pl.dx = (pl.w - 800) / 2;
      const json& part = m.at("parts").at(2 * i + 1);
      const json& f = part.at("flag");
      pl.flag = pl.at(f.at(0), f.at(1));
      pl.hasFlag = pl.flag.x > 0 && pl.flag.x < pl.w;  // a flag beside the picture needs no land
      // A button above the island stands over the next row; the pins of the buttons in the water
      // need no land under them.
      const json& levels = part.at("levels");
      const json& heads = part.at("heads");
      for (size_t k = 0; k < levels.size(); ++k) {
        const json& l = levels[k];
        const Pt q = pl.at(l.at(0), l.at(1));
        if (q.y < 0) continue;
        const bool bob = l.size() > 2 && l[2] == true;
        (bob ? pl.shore : pl.land).push_back(q);
        if (!bob && k < heads.size()) pl.heads.push_back(pl.at(heads[k].at(0), heads[k].at(1)));
      }
      for (const json& entry : part.value("nature", json::array())) {
        if (entry.at(0) == "cannon") pl.anchors.push_back({"cannon", pl.at(num(entry.at(1)), num(entry.at(2)))});
        if (entry.at(0) == "ship") {
          // A ship of the island part sails from its place to the edge it heads for: the
          // island leaves it a channel of open water.
          const Pt from = pl.at(num(entry.at(1)), num(entry.at(2)) - 25);
          const double dir = entry.size() > 3 && num(entry.at(3)) < 0 ? -1 : 1;
          for (double x = from.x; x > -60 && x < pl.w + 60; x += 25 * dir) pl.water.push_back({{x, from.y}, 78});
        }
      }
    }
  }
  // The monthly island of the test fixture: its info's parts, spots by part number and flags by
  // island number.
  const json& monthly = mapData("monthly_fixture.json");
  if (!pl.index && monthly.is_object())
    for (auto& [name, info] : monthly.items()) {
      if (!info.is_object() || !info.contains("parts")) continue;
      const json& parts = info.at("parts");
      for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].at(0) != key) continue;
        pl.index = 140 + static_cast<int>(i);
        pl.w = parts[i].at(1);
        pl.h = parts[i].at(2);
        pl.dx = (pl.w - 800) / 2;
        const json& f = info.at("flagLoc").at(i);
        pl.flag = pl.at(f.at(0), f.at(1));
        pl.hasFlag = true;
        const json& levels = info.at("levelsLoc").at(2 * i + 1);
        const json& heads = info.at("headLoc").at(2 * i + 1);
        for (size_t k = 0; k < levels.size(); ++k) {
          const json& l = levels[k];
          const bool bob = l.size() > 2 && l[2] == true;
          (bob ? pl.shore : pl.land).push_back(pl.at(l.at(0), l.at(1)));
          if (!bob && k < heads.size()) pl.heads.push_back(pl.at(heads[k].at(0), heads[k].at(1)));
        }
      }
    }
  if (!pl.index) throw std::runtime_error("no island " + key + " in the map data");
  return pl;
}

Place placeOf(const std::string& key) {
  const json& islands = mapData("islands.json");
  const json& spots = mapData("spots.json");
  const json& nature = mapData("nature.json");
  if (!islands.is_array() || !spots.is_array()) throw std::runtime_error("map data missing (islands.json, spots.json)");
  Place pl;
  pl.key = key;
  for (size_t i = 0; i < islands.size(); ++i)
    if (islands[i].at("key") == key) {
      pl.index = static_cast<int>(i + 1);
      pl.w = islands[i].at("width");
      pl.h = islands[i].at("height");
      pl.dx = (pl.w - 800) / 2;
      const json& f = islands[i].at("flag");
      pl.flag = pl.at(f.at(0), f.at(1));
      pl.hasFlag = true;
    }
  if (!pl.index) return eventPlaceOf(key);
  const int part = 2 * pl.index;
  for (const json& band : spots)
    if (band.at("part") == part) {
      for (const json& l : band.at("levels")) {
        const Pt q = pl.at(l.at(0), l.at(1));
        (l.size() > 2 && l[2] == true ? pl.shore : pl.land).push_back(q);
      }
      for (const json& hd : band.at("heads")) pl.heads.push_back(pl.at(hd.at(0), hd.at(1)));
    }
  const std::string band = std::to_string(part);
  if (nature.is_object() && nature.contains(band))
    for (const json& entry : nature.at(band)) {
      const std::string kind = entry.at(0);
      static const std::set<std::string> standing = {"volcano", "windmill", "lighthouse", "pisa", "coloumn",
                                                     "waterfall", "fence", "wheel"};
      if (standing.count(kind)) pl.anchors.push_back({kind, pl.at(num(entry.at(1)), num(entry.at(2)))});
      if (kind == "image") pl.anchors.push_back({entry.at(1).get<std::string>(), pl.at(num(entry.at(2)), num(entry.at(3)))});
      if (kind == "trees")
        for (const json& t : entry.at(1)) pl.trees.push_back(pl.at(num(t.at(1)), num(t.at(2))));
    }
  return pl;
}

// The scenes that the map draws at fixed places over some islands, in band coordinates: the land
// must hold them (and the props keep away from them).
struct Fixed {
  std::vector<Pt> path;  // a track, a river or a road (band coordinates)
  double width = 0;
  bool openEnds = false;  // the first and last points lead out to sea: they need no land
};

// A field sampled on a coarse grid and read back smoothly.
class Field {
 public:
  Field(int w, int h, int step) : w_(w), h_(h), step_(step), gw_(w / step + 2), gh_(h / step + 2), v_(gw_ * gh_, 0.0) {}
  template <class F>
  void fillWith(F f) {
    for (int j = 0; j < gh_; ++j)
      for (int i = 0; i < gw_; ++i) v_[j * gw_ + i] = f(i * double(step_), j * double(step_));
  }
  double at(double x, double y) const {
    const double gx = std::clamp(x / step_, 0.0, gw_ - 1.001), gy = std::clamp(y / step_, 0.0, gh_ - 1.001);
    const int i = int(gx), j = int(gy);
    const double fx = gx - i, fy = gy - j;
    const double a = v_[j * gw_ + i], b = v_[j * gw_ + i + 1], c = v_[(j + 1) * gw_ + i], d = v_[(j + 1) * gw_ + i + 1];
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
  }
  // An antialiased mask of field >= level, optionally offset by (ox, oy) whole pixels.
  Image mask(double level, int ox = 0, int oy = 0) const {
    dense();
    Image m(w_, h_);
    for (int y = 0; y < h_; ++y) {
      uint32_t* row = m.row(y);
      const int sy = y - oy;
      for (int x = 0; x < w_; ++x) {
        const int sx = x - ox;
        uint32_t v = 0;
        if (sx >= 0 && sy >= 0 && sx < w_ && sy < h_) {
          const size_t i = static_cast<size_t>(sy) * w_ + sx;
          const double a = std::clamp((d_[i] - level) / g_[i] + 0.5, 0.0, 1.0);
          v = static_cast<uint32_t>(a * 255 + 0.5);
        }
        row[x] = v << 24 | v << 16 | v << 8 | v;
      }
    }
    cairo_surface_mark_dirty(m.surface());
    return m;
  }

 private:
  // The field at every pixel centre and the size of its slope, made once.
  void dense() const {
    if (!d_.empty()) return;
    d_.resize(static_cast<size_t>(w_) * h_);
    g_.resize(d_.size());
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) d_[static_cast<size_t>(y) * w_ + x] = at(x + 0.5, y + 0.5);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        auto v = [&](int xx, int yy) {
          return d_[static_cast<size_t>(std::clamp(yy, 0, h_ - 1)) * w_ + std::clamp(xx, 0, w_ - 1)];
        };
        const double gx = (v(x + 1, y) - v(x - 1, y)) / 2, gy = (v(x, y + 1) - v(x, y - 1)) / 2;
        g_[static_cast<size_t>(y) * w_ + x] = std::max(1e-4, std::sqrt(gx * gx + gy * gy));
      }
  }
  int w_, h_, step_, gw_, gh_;
  std::vector<double> v_;
  mutable std::vector<double> d_, g_;
};

double valueNoise(double x, double y, int seed) {
  const int xi = int(std::floor(x)), yi = int(std::floor(y));
  const double fx = x - xi, fy = y - yi;
  auto sm = [](double t) { return t * t * (3 - 2 * t); };
  const double a = hash01(xi, yi, seed), b = hash01(xi + 1, yi, seed), c = hash01(xi, yi + 1, seed),
               d = hash01(xi + 1, yi + 1, seed);
  return (a + (b - a) * sm(fx)) * (1 - sm(fy)) + (c + (d - c) * sm(fx)) * sm(fy);
}

constexpr double kLand = 0.5;  // the field's level at the coast line

// Paints `content` onto `dst` through `mask` (its alpha).
void through(Image& dst, const Image& content, const Image& mask) {
  Pen p(dst);
  cairo_set_source_surface(*p, content.surface(), 0, 0);
  cairo_mask_surface(*p, mask.surface(), 0, 0);
}

void colourThrough(Image& dst, Rgb c, double a, const Image& mask) {
  Pen p(dst);
  cairo_set_source_rgba(*p, c.r, c.g, c.b, a);
  cairo_mask_surface(*p, mask.surface(), 0, 0);
}

// The looks of one island picture: its own, and the special islands' layers.
enum class IslandLook { Normal, Fog, Green, War };

IslandLook lookNamed(const std::string& n) {
  if (n.empty() || n == "normal") return IslandLook::Normal;
  if (n == "fog") return IslandLook::Fog;
  if (n == "green") return IslandLook::Green;
  if (n == "war") return IslandLook::War;
  throw std::runtime_error("unknown island look " + n);
}

Rgb recolour(Rgb c, IslandLook look) {
  const double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  switch (look) {
    case IslandLook::Normal: return c;
    case IslandLook::Green: return mix(c, hex("#7be04a"), 0.25);
    case IslandLook::Fog: return mix(Rgb{grey, grey, grey}, hex("#4a4460"), 0.55);
    case IslandLook::War: return darker(mix(Rgb{grey, grey, grey}, hex("#6a5a48"), 0.5), 0.25);
  }
  return c;
}

struct Scene {
  const Place& pl;
  const Theme& th;
  IslandLook look;
  const Field& field;
  std::vector<std::pair<Pt, double>> keepOut;  // places props must leave free (centre, radius)
  Rgb c(Rgb x) const { return recolour(x, look); }
  bool free(Pt q, double r) const {
    for (auto& [k, kr] : keepOut) {
      const double dx = q.x - k.x, dy = q.y - k.y, m = r + kr;
      if (dx * dx + dy * dy < m * m) return false;
    }
    return true;
  }
};

double distToPolyline(Pt q, const std::vector<Pt>& pts) {
  double best = 1e9;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Pt a = pts[i], b = pts[i + 1];
    const double vx = b.x - a.x, vy = b.y - a.y, L2 = vx * vx + vy * vy;
    const double t = L2 > 0 ? std::clamp(((q.x - a.x) * vx + (q.y - a.y) * vy) / L2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(q.x - a.x - t * vx, q.y - a.y - t * vy));
  }
  if (pts.size() == 1) best = std::hypot(q.x - pts[0].x, q.y - pts[0].y);
  return best;
}

// Fixed scenes of the islands (band coordinates, as the map places them).
std::vector<Fixed> fixedScenes(const Place& pl) {
  auto band = [&](std::vector<Pt> pts, double width, bool openEnds = false) {
    for (Pt& q : pts) q = pl.at(q.x, q.y);
    return Fixed{pts, width, openEnds};
  };
  if (pl.key == "mountain")  // the rider's track (10 units up) and the cable car's loop
    return {band({{164, 754}, {197, 738}, {248, 714}, {310, 696}, {373, 672}, {452, 653}, {491, 645}, {531, 634},
                  {550, 619}, {538, 602}, {510, 590}, {485, 580}, {458, 573}, {417, 567}, {374, 563}, {344, 555},
                  {315, 545}, {294, 534}, {291, 518}, {322, 504}, {418, 468}, {519, 425}, {526, 399}, {477, 386},
                  {425, 379}, {347, 354}, {325, 338}, {359, 318}, {407, 304}, {465, 281}, {505, 273}, {498, 252}},
                 26),
            band({{387, 184}, {524, 398}, {738, 698}, {779, 676}, {698, 575}, {570, 395}, {484, 261}, {428, 164}}, 40)};
  if (pl.key == "jungle")  // the crocodile's river, the snake's patch
    return {band({{760, -30}, {720, 160}, {668, 235}, {690, 308}, {655, 369}, {572, 431}, {510, 525}, {470, 640},
                  {430, 830}},
                 70, true),
            band({{500, 450}, {200, 300}}, 40)};
  if (pl.key == "war") return {band({{40, 357}, {700, 357}}, 50), band({{196, 278}}, 60)};
  if (pl.key == "waterfall") {  // the big fall, from the cliff's edge to its pool
    const double cx = pl.w / 2 - 22, top = pl.h / 2 - 96 - 161, foot = pl.h / 2 - 96 + 161;
    return {Fixed{{{cx, top - 150}, {cx, top}, {cx, foot}, {cx - 40, foot + 140}}, 120}};
  }
  if (pl.key == "usa") {
    const double x = pl.w / 2 + 48 * pl.w / 867, y = pl.h / 2 - 98;
    return {Fixed{{{x + 20, y - 120}, {x, y - 18}, {x, y + 18}, {x - 30, y + 110}}, 40}};
  }
  if (pl.key == "worldcup")  // the two rows of team flags (a little over their feet) and the pitch between them
    return {band({{710, 350}, {414.5, 770}}, 76), band({{415, 272}, {92.5, 662}}, 76),
            band({{562, 365}, {262, 730}}, 230)};
  if (pl.key == "factory")  // the tops of the two chimneys whose smoke the map adds
    return {band({{0.51 * 800, 40}}, 40), band({{0.41 * 800, 160}}, 40)};
  if (pl.key == "mystery")  // the fogged objects
    return {band({{422, 200}}, 60), band({{180, 180}}, 45), band({{200, 535}}, 45), band({{410, 357}}, 60),
            band({{350, 600}}, 45)};
  return {};
}


// The land field of an island: the same for all its looks, so that the layers line up.
Field landField(const Place& pl, const std::vector<Fixed>& fixed) {
  const int W = static_cast<int>(std::lround(pl.w)), H = static_cast<int>(std::lround(pl.h));
  Field f(W, H, 4);
  std::vector<std::pair<Pt, double>> bumps;  // centre, radius that must be land
  for (Pt q : pl.land) bumps.push_back({q, 72});
  for (Pt q : pl.heads) bumps.push_back({q, 30});
  if (pl.hasFlag) bumps.push_back({{pl.flag.x + 20, pl.flag.y - 10}, 48});
  for (auto& [kind, q] : pl.anchors) bumps.push_back({q, kind == "fence" ? 50.0 : 80.0});
  for (Pt q : pl.trees) bumps.push_back({q, 40});
  for (const Fixed& fx : fixed)
    for (size_t i = fx.openEnds ? 1 : 0; i + (fx.openEnds ? 1 : 0) < fx.path.size(); ++i) {
      bumps.push_back({fx.path[i], fx.width / 2 + 30});
      if (i + 1 + (fx.openEnds ? 1 : 0) < fx.path.size())  // fill the stretch to the next point
        for (double t = 0.25; t < 1; t += 0.25)
          bumps.push_back({{fx.path[i].x + (fx.path[i + 1].x - fx.path[i].x) * t,
                            fx.path[i].y + (fx.path[i + 1].y - fx.path[i].y) * t},
                           fx.width / 2 + 30});
    }
  // A bobbing button keeps its water unless a button on land stands close by.
  std::vector<Pt> shoreWater;
  for (Pt q : pl.shore) {
    bool near = false;
    for (Pt l : pl.land) near = near || std::hypot(l.x - q.x, l.y - q.y) < 120;
    if (!near) shoreWater.push_back(q);
  }
  const int seed = pl.index * 131;
  f.fillWith([&](double x, double y) {
    // The base: an oval over most of the picture.
    const double ex = pl.ovalRx > 0 ? (x - pl.ovalX) / pl.ovalRx : (x - W / 2.0) / (W * 0.46);
    const double ey = pl.ovalRy > 0 ? (y - pl.ovalY) / pl.ovalRy : (y - H / 2.0) / (H * 0.44);
    double v = 0.85 * (1 - ex * ex - ey * ey) + 0.35;
    v += 0.22 * (valueNoise(x / 120, y / 120, seed) - 0.5) + 0.1 * (valueNoise(x / 45, y / 45, seed + 1) - 0.5);
    for (Pt q : shoreWater) {  // buttons that bob stand in the water at the shore
      const double d2 = (x - q.x) * (x - q.x) + (y - q.y) * (y - q.y);
      if (d2 < 50 * 50) v = std::min(v, kLand - 0.2 + std::sqrt(d2) / 50 * 0.12);
    }
    for (auto& [q, r] : pl.water) {  // open water the scenery sails through
      const double d2 = (x - q.x) * (x - q.x) + (y - q.y) * (y - q.y);
      if (d2 < r * r) v = std::min(v, kLand - 0.3 + std::sqrt(d2) / r * 0.24);
    }
    for (Pt q : pl.offshore) {  // rocks stand in the water off the coast
      const double d2 = (x - q.x) * (x - q.x) + (y - q.y) * (y - q.y);
      if (d2 < 45 * 45) v = std::min(v, kLand - 0.34 + std::sqrt(d2) / 45 * 0.1);
    }
    // The coast keeps off the picture's edges; what must be land may come closer to them.
    const double edge = std::min({x, y, W - x, H - y});
    v = std::min(v, kLand - 0.35 + edge / 60.0);
    double must = 0;
    for (auto& [q, r] : bumps) {
      const double sig = r / 0.83;  // exp(-0.69) = 0.5 at the radius
      const double d2 = (x - q.x) * (x - q.x) + (y - q.y) * (y - q.y);
      if (d2 > 9 * sig * sig) continue;
      must = std::max(must, std::exp(-d2 / (sig * sig)) + (d2 < r * r ? 0.02 : 0));
    }
    v = std::max(v, std::min(must, kLand - 0.35 + edge / 40.0));
    return v;
  });
  return f;
}

// A smooth road through the land buttons in level order, drawn where there is land.
std::vector<Pt> roadOf(const Place& pl) {
  std::vector<Pt> road = pl.land;
  return road;
}

void drawRoad(Image& img, const Scene& sc, const Image& landMask) {
  const std::vector<Pt> road = roadOf(sc.pl);
  if (road.size() < 2) return;
  Image layer(img.width(), img.height());
  {
    Pen p(layer);
    cairo_t* cr = *p;
    kit::smoothOpen(cr, road);
    stroke(cr, darker(sc.c(sc.th.sand), 0.18), 34);
    kit::smoothOpen(cr, road);
    stroke(cr, sc.c(lighter(sc.th.sand, 0.1)), 26);
    // Stepping stones along the middle.
    kit::smoothOpen(cr, road);
    cairo_set_dash(cr, std::vector<double>{6, 18}.data(), 2, 0);
    stroke(cr, sc.c(darker(sc.th.sand, 0.08)), 8);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  through(img, layer, landMask);
}

struct Placed {
  Pt at;
  Prop prop;
  double size;
  int variant;
};

// Props of the theme on free land, kept off the buttons, heads, road, flag and landmarks.
std::vector<Placed> scatterProps(const Scene& sc, int count, const std::vector<Pt>& road) {
  std::vector<Placed> out;
  const int W = static_cast<int>(std::lround(sc.pl.w)), H = static_cast<int>(std::lround(sc.pl.h));
  const int seed = sc.pl.index * 977;
  for (int i = 0; i < count * 30 && static_cast<int>(out.size()) < count; ++i) {
    const Pt q{kit::rnd(i, seed) * W, kit::rnd(i, seed + 1) * H};
    if (sc.field.at(q.x, q.y) < kLand + 0.12 || sc.field.at(q.x, q.y - 40) < kLand + 0.05) continue;
    const double size = 52 + 30 * kit::rnd(i, seed + 2);
    if (q.x - size * 0.5 < 4 || q.x + size * 0.5 > W - 4 || q.y - size * 1.1 < 4) continue;  // inside the picture
    if (!sc.free({q.x, q.y - size * 0.4}, size * 0.45)) continue;
    if (road.size() > 1 && distToPolyline(q, road) < 26 && distToPolyline({q.x, q.y - size * 0.5}, road) < 26) continue;
    bool apart = true;
    for (const Placed& o : out)
      if (std::hypot(o.at.x - q.x, (o.at.y - q.y) * 1.6) < (o.size + size) * 0.42) apart = false;
    if (!apart) continue;
    const auto& props = sc.th.props;
    out.push_back({q, props[static_cast<size_t>(kit::rnd(i, seed + 3) * props.size()) % props.size()], size, i});
  }
  std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return a.at.y < b.at.y; });
  return out;
}

Prop warProp(Prop p) {
  switch (p) {
    case Prop::House: return Prop::Ruin;
    case Prop::RoundTree:
    case Prop::DarkTree:
    case Prop::Bush: return Prop::Rock;
    default: return p;
  }
}

// Where the landmark stands: the free spot of land that leaves it the most room.
bool placeLandmark(const Scene& sc, const Reach& reach, double* x, double* base, double* size) {
  const int W = static_cast<int>(std::lround(sc.pl.w)), H = static_cast<int>(std::lround(sc.pl.h));
  double best = 0;
  for (int gy = 60; gy < H - 40; gy += 12)
    for (int gx = 60; gx < W - 60; gx += 12) {
      if (sc.field.at(gx, gy) < kLand + 0.15) continue;
      // The largest size at which the drawing stays in the picture, its foot on land and its
      // body off the kept places.
      double lo = 0, hi = std::min({360.0, (gy - 6.0) / reach.up, (gx - 6.0) / reach.left, (W - 6.0 - gx) / reach.right});
      for (int it = 0; it < 7 && hi > 0; ++it) {
        const double s = (lo + hi) / 2, l = s * reach.left, r = s * reach.right;
        bool ok = sc.field.at(gx - l * 0.8, gy) > kLand + 0.05 && sc.field.at(gx + r * 0.8, gy) > kLand + 0.05 &&
                  sc.field.at(gx, gy - s * 0.5) > kLand - 0.2;
        for (double t = 0; ok && t <= 1.0; t += 0.25)
          for (double u = 0; ok && u <= 1.0; u += 0.25) ok = sc.free({gx - l + u * (l + r), gy - t * s * reach.up}, 10);
        (ok ? lo : hi) = s;
      }
      if (lo > best) {
        best = lo;
        *x = gx;
        *base = gy;
      }
    }
  *size = std::min(best, 340.0);
  return best >= 80;
}

// Islands whose landmark the map shows as a decoration of its own, or whose fixed scene is their
// landmark, draw none in their picture (their tokens still show it).
bool ownLandmark(const std::string& key) {
  static const std::set<std::string> none = {"netherlands", "volcano", "waterfall", "mountain", "canada", "amusement",
                                             "worldcup", "m2703"};
  return !none.count(key);
}

Prop greenProp(Prop p) {
  switch (p) {
    case Prop::DarkTree: return Prop::RoundTree;
    case Prop::Rock: return Prop::Flowers;
    default: return p;
  }
}

void recolourImage(Image& img, IslandLook look) {
  for (int y = 0; y < img.height(); ++y) {
    uint32_t* row = img.row(y);
    for (int x = 0; x < img.width(); ++x) {
      const uint32_t v = row[x];
      const double a = (v >> 24) / 255.0;
      if (a <= 0) continue;
      Rgb c{((v >> 16) & 255) / 255.0 / a, ((v >> 8) & 255) / 255.0 / a, (v & 255) / 255.0 / a};
      c = recolour(c, look);
      auto ch = [&](double t) { return static_cast<uint32_t>(std::lround(std::clamp(t, 0.0, 1.0) * a * 255)); };
      row[x] = (v & 0xff000000u) | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    }
  }
  cairo_surface_mark_dirty(img.surface());
}

// Drifting mist over the fogged island.
void fogOver(Image& img, const Image& land) {
  Image mist(img.width(), img.height());
  {
    Pen p(mist);
    for (int i = 0; i < 40; ++i) {
      kit::ellipse(*p, kit::rnd(i, 71) * img.width(), kit::rnd(i, 72) * img.height(), 60 + 80 * kit::rnd(i, 73),
                   24 + 30 * kit::rnd(i, 74));
      fill(*p, hex("#d8d2ea"), 0.35);
    }
  }
  blur(mist, 18);
  through(img, mist, land);
}

// Smoke and embers over the war-torn island.
void smokeOver(Image& img, const Scene& sc) {
  Image smoke(img.width(), img.height());
  {
    Pen p(smoke);
    for (int i = 0; i < 14; ++i) {
      const double x = kit::rnd(i, 81) * img.width(), y = kit::rnd(i, 82) * img.height();
      if (sc.field.at(x, y) < kLand + 0.1) continue;
      kit::ellipse(*p, x, y, 50 + 40 * kit::rnd(i, 83), 24 + 20 * kit::rnd(i, 84));
      fill(*p, hex("#1e1a16"), 0.35);
      cairo_new_sub_path(*p);
      cairo_arc(*p, x + 10, y + 6, 6, 0, 2 * M_PI);
      fill(*p, hex("#ff7a2a"), 0.6);
    }
  }
  blur(smoke, 10);
  img.blit(smoke, 0, 0);
}

// The islands' fixed scenes drawn into the land: rivers and cliffs, the mountain, chimneys.
void river(cairo_t* cr, const std::vector<Pt>& pts, double width, const Scene& sc) {
  kit::smoothOpen(cr, pts);
  stroke(cr, sc.c(sc.th.sand), width + 14);
  kit::smoothOpen(cr, pts);
  stroke(cr, sc.c(hex("#4fc3e8")), width);
  kit::smoothOpen(cr, pts);
  stroke(cr, sc.c(hex("#9fe4f7")), width * 0.35, 0.7);
}

void drawFeatures(Image& img, Scene& sc, const std::vector<Fixed>& fixed, const Image& land) {
  const Place& pl = sc.pl;
  Image layer(img.width(), img.height());
  {
    Pen p(layer);
    cairo_t* cr = *p;
    const double W = img.width(), H = img.height();
    if (pl.key == "volcano")
      for (auto& [kind, q] : pl.anchors)
        if (kind == "volcano") {  // the crater under the fire and smoke the map puts there
          const double size = 280;
          drawLandmark(cr, "volcano", q.x, q.y + 0.8 * size, size);
        }
    if (pl.key == "waterfall" && !fixed.empty()) {
      const auto& f = fixed[0].path;  // top of the river, edge of the cliff, foot, outflow
      const double cx = f[1].x, top = f[1].y, foot = f[2].y;
      cairo_move_to(cr, cx - 260, foot + 20);
      cairo_curve_to(cr, cx - 250, top + 40, cx - 200, top - 10, cx - 120, top);
      cairo_line_to(cr, cx + 140, top);
      cairo_curve_to(cr, cx + 220, top - 10, cx + 260, top + 40, cx + 270, foot + 20);
      cairo_close_path(cr);
      kit::vertical(cr, top, foot, sc.c(hex("#9aa0a6")), sc.c(hex("#6f767c")));
      for (int i = 0; i < 12; ++i) {  // cracks in the rock
        const double x = cx - 220 + 440 * kit::rnd(i, 51), y = top + 20 + (foot - top - 40) * kit::rnd(i, 52);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 14, y + 24);
        stroke(cr, sc.c(hex("#5a6166")), 2);
      }
      river(cr, {{cx + 30, 0}, {cx - 10, top - 90}, {cx, top}}, 60, sc);
      kit::ellipse(cr, cx, foot + 40, 150, 60);
      kit::ink(cr, sc.c(hex("#4fc3e8")), 6, 0.1);
      river(cr, {{cx, foot + 60}, {f[3].x, f[3].y}, {f[3].x - 40, H}}, 54, sc);
    }
    if (pl.key == "usa" && !fixed.empty()) {
      const auto& f = fixed[0].path;
      river(cr, {f[0], f[1]}, 26, sc);
      roundedRect(cr, f[1].x - 70, f[1].y - 10, 140, 40, 12);
      kit::ink(cr, sc.c(hex("#8a8f94")), 2);
      river(cr, {f[2], f[3], {f[3].x - 30, H}}, 30, sc);
    }
    if (pl.key == "mountain" && fixed.size() >= 2) {
      // The massif behind the track, the track itself, and the cable car's two stations.
      const std::vector<Pt> massif = {{W * 0.12, H * 0.8},  {W * 0.2, H * 0.45}, {W * 0.38, H * 0.16},
                                      {W * 0.5, H * 0.12},  {W * 0.66, H * 0.3}, {W * 0.86, H * 0.62},
                                      {W * 0.9, H * 0.8}};
      kit::smoothClosed(cr, massif);
      kit::vertical(cr, H * 0.1, H * 0.8, sc.c(hex("#8a98a4")), sc.c(hex("#5f8a4a")));
      // Snow on the summit, down to a jagged line.
      cairo_save(cr);
      kit::smoothClosed(cr, massif);
      cairo_clip(cr);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, W, 0);
      for (int i = 10; i >= 0; --i) cairo_line_to(cr, W * (0.3 + i * 0.04), H * (i % 2 ? 0.2 : 0.245));
      cairo_close_path(cr);
      fill(cr, kWhite);
      cairo_restore(cr);
      const auto& track = fixed[0].path;
      kit::smoothOpen(cr, track);
      stroke(cr, sc.c(hex("#8a6a4a")), 24);
      kit::smoothOpen(cr, track);
      stroke(cr, sc.c(hex("#c9a47a")), 16);
      for (Pt st : {fixed[1].path[0], fixed[1].path[3]}) {
        cairo_rectangle(cr, st.x - 24, st.y - 10, 48, 30);
        kit::ink(cr, sc.c(hex("#e8d6b0")), 2);
        kit::poly(cr, {{st.x - 30, st.y - 10}, {st.x, st.y - 32}, {st.x + 30, st.y - 10}});
        kit::ink(cr, sc.c(hex("#c0392b")), 2);
      }
    }
    if (pl.key == "jungle" && !fixed.empty()) river(cr, fixed[0].path, fixed[0].width, sc);
    if (pl.key == "worldcup") {
      // The pitch between the team flags: striped grass inside its lines, the halfway line, the
      // centre circle and a goal at each end.
      const Pt a = pl.at(445, 330), b = pl.at(680, 400), c = pl.at(400, 770), d = pl.at(125, 690);
      auto lerp = [](Pt p, Pt q, double t) { return Pt{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; };
      kit::poly(cr, {a, b, c, d});
      fill(cr, sc.c(hex("#3faa45")));
      for (int i = 0; i < 8; i += 2) {
        kit::poly(cr, {lerp(a, d, i / 8.0), lerp(b, c, i / 8.0), lerp(b, c, (i + 1) / 8.0), lerp(a, d, (i + 1) / 8.0)});
        fill(cr, sc.c(hex("#4cbb52")));
      }
      const Pt a2 = lerp(a, c, 0.04), b2 = lerp(b, d, 0.04), c2 = lerp(c, a, 0.04), d2 = lerp(d, b, 0.04);
      kit::poly(cr, {a2, b2, c2, d2});
      stroke(cr, kWhite, 4, 0.9);
      const Pt m1 = lerp(a2, d2, 0.5), m2 = lerp(b2, c2, 0.5);
      kit::poly(cr, {m1, m2}, false);
      stroke(cr, kWhite, 4, 0.9);
      const Pt mid = lerp(m1, m2, 0.5);
      kit::ellipse(cr, mid.x, mid.y, 44, 38);
      stroke(cr, kWhite, 4, 0.9);
      kit::ellipse(cr, mid.x, mid.y, 5, 5);
      fill(cr, kWhite, 0.9);
      for (auto [p, q] : {std::pair{a2, b2}, std::pair{d2, c2}}) {  // the goal areas and nets
        const Pt g1 = lerp(p, q, 0.32), g2 = lerp(p, q, 0.68), in = lerp(lerp(p, q, 0.5), mid, 0.14);
        const double ox = in.x - lerp(p, q, 0.5).x, oy = in.y - lerp(p, q, 0.5).y;
        kit::poly(cr, {g1, {g1.x + ox, g1.y + oy}, {g2.x + ox, g2.y + oy}, g2}, false);
        stroke(cr, kWhite, 4, 0.9);
        const Pt n1 = lerp(p, q, 0.42), n2 = lerp(p, q, 0.58);
        kit::poly(cr, {n1, {n1.x - ox * 0.35, n1.y - oy * 0.35}, {n2.x - ox * 0.35, n2.y - oy * 0.35}, n2});
        fill(cr, kWhite, 0.75);
      }
    }
    if (pl.key == "war" && !fixed.empty()) {
      kit::smoothOpen(cr, fixed[0].path);
      stroke(cr, sc.c(hex("#8a7a62")), 40);
      kit::smoothOpen(cr, fixed[0].path);
      cairo_set_dash(cr, std::vector<double>{18, 16}.data(), 2, 0);
      stroke(cr, sc.c(hex("#cdbf9f")), 3);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    if (pl.key == "factory")
      for (const Fixed& chimney : fixed) {
        const Pt t = chimney.path.at(0);
        const double h = 150;
        roundedRect(cr, t.x - 60, t.y + h - 50, 120, 70, 6);
        kit::ink(cr, sc.c(hex("#b5563a")), 2);
        for (int i = 0; i < 3; ++i) {
          cairo_rectangle(cr, t.x - 50 + i * 36, t.y + h - 36, 22, 18);
          fill(cr, sc.c(hex("#ffe27a")));
        }
        kit::poly(cr, {{t.x - 16, t.y}, {t.x + 16, t.y}, {t.x + 20, t.y + h}, {t.x - 20, t.y + h}});
        kit::ink(cr, sc.c(hex("#9aa0a6")), 2);
        for (double v : {0.12, 0.3}) {
          cairo_rectangle(cr, t.x - 17, t.y + h * v, 34, 10);
          fill(cr, sc.c(hex("#e14b59")));
        }
      }
    if (pl.key == "mystery")
      for (const Fixed& spot : fixed) {
        const Pt q = spot.path.at(0);
        kit::ellipse(cr, q.x, q.y + 10, spot.width * 0.8, spot.width * 0.35);
        fill(cr, sc.c(darker(sc.th.ground, 0.12)), 0.6);
      }
  }
  through(img, layer, land);
}

// Shallows, foam line, beach, the land's lip, the ground and the road; returns the land's mask.
Image drawLand(Image& img, const Scene& sc) {
  const Place& pl = sc.pl;
  const Theme& th = sc.th;
  const Field& field = sc.field;
  const IslandLook look = sc.look;
  const double W = img.width(), H = img.height();
  const Image land = field.mask(kLand), sand = field.mask(kLand - 0.1), foam = field.mask(kLand - 0.125),
              shallow = field.mask(kLand - 0.32), cliff = field.mask(kLand, 0, 9);
  // Shallows, foam line, beach, the land's lip and the land.
  colourThrough(img, sc.c(hex("#9be7ef")), 0.45, shallow);
  colourThrough(img, kWhite, 0.75, foam);
  colourThrough(img, sc.c(th.sand), 1, sand);
  colourThrough(img, sc.c(darker(th.ground, 0.3)), 1, cliff);
  Image ground(img.width(), img.height());
  {
    Pen p(ground);
    cairo_t* cr = *p;
    cairo_rectangle(cr, 0, 0, W, H);
    kit::vertical(cr, 0, H, sc.c(lighter(th.ground, 0.12)), sc.c(darker(th.ground, 0.06)));
    // Soft patches of lighter and darker ground.
    for (int i = 0; i < 40; ++i) {
      const double x = kit::rnd(i, pl.index * 7) * W, y = kit::rnd(i, pl.index * 7 + 1) * H;
      kit::ellipse(cr, x, y, 30 + 50 * kit::rnd(i, 5), 16 + 24 * kit::rnd(i, 6));
      fill(cr, i % 2 ? kWhite : hex("#000000"), 0.05);
    }
    if (th.snow || look == IslandLook::Fog)
      for (int i = 0; i < 60; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, kit::rnd(i, 41) * W, kit::rnd(i, 42) * H, 2 + 3 * kit::rnd(i, 43), 0, 2 * M_PI);
        fill(cr, kWhite, look == IslandLook::Fog ? 0.08 : 0.5);
      }
  }
  through(img, ground, land);
  return land;
}

Painted paintIsland(const json& e) {
  Image img = blank(e);
  const std::string key = param(e, "key");
  const IslandLook look = lookNamed(param(e, "look"));
  const Place pl = placeOf(key);
  if (std::lround(pl.w) != img.width() || std::lround(pl.h) != img.height())
    throw std::runtime_error("picture size differs from the island table");
  const std::vector<Fixed> fixed = fixedScenes(pl);
  const Field field = landField(pl, fixed);
  const Theme& th = themeOf(key);
  Scene sc{pl, th, look, field, {}};
  for (Pt q : pl.land) sc.keepOut.push_back({q, 46});
  for (Pt q : pl.shore) sc.keepOut.push_back({q, 46});
  for (Pt q : pl.heads) sc.keepOut.push_back({{q.x, q.y - 20}, 26});
  if (pl.hasFlag) {
    sc.keepOut.push_back({{pl.flag.x + 30, pl.flag.y - 60}, 60});
    sc.keepOut.push_back({pl.flag, 24});
  }
  for (auto& [kind, q] : pl.anchors) sc.keepOut.push_back({{q.x, q.y - 40}, kind == "fence" ? 50.0 : 80.0});
  for (auto& [q, r] : pl.water) sc.keepOut.push_back({q, r});  // a ship's channel: nothing stands over it
  for (Pt q : pl.trees) sc.keepOut.push_back({{q.x, q.y - 20}, 34});
  for (const Fixed& fx : fixed)
    for (size_t i = 0; i < fx.path.size(); ++i) {
      sc.keepOut.push_back({fx.path[i], fx.width / 2 + 12});
      if (i + 1 < fx.path.size())
        for (double t = 0.2; t < 1; t += 0.2)
          sc.keepOut.push_back({{fx.path[i].x + (fx.path[i + 1].x - fx.path[i].x) * t,
                                 fx.path[i].y + (fx.path[i + 1].y - fx.path[i].y) * t},
                                fx.width / 2 + 12});
    }

  const double W = img.width(), H = img.height();
  const Image land = drawLand(img, sc);
  drawFeatures(img, sc, fixed, land);
  drawRoad(img, sc, land);  // over rivers and slopes: where it crosses water it is a bridge

  // The landmark (in the roomiest free place, and again smaller when there is room), then the
  // props, all in depth order. A landmark may pass behind the edge of a button but never under
  // its middle, its flag or the scenery's landmarks.
  std::vector<Pt> road = roadOf(pl);
  struct Mark {
    double x, base, size;
  };
  std::vector<Mark> marks;
  if (ownLandmark(key)) {
    Scene forMarks = sc;
    forMarks.keepOut.clear();
    for (Pt q : pl.land) forMarks.keepOut.push_back({q, 30});
    for (Pt q : pl.shore) forMarks.keepOut.push_back({q, 30});
    for (size_t i = static_cast<size_t>(pl.land.size() + pl.shore.size() + pl.heads.size()); i < sc.keepOut.size(); ++i)
      forMarks.keepOut.push_back(sc.keepOut[i]);
    const Reach reach = landmarkReach(key);
    for (int k = 0; k < 2; ++k) {
      Mark m{};
      // The Ramadan island keeps one mosque.
      if (!placeLandmark(forMarks, reach, &m.x, &m.base, &m.size) ||
          (k > 0 && (m.size < 0.45 * marks[0].size || key == "ramadan")))
        break;
      marks.push_back(m);
      const double l = m.size * reach.left, r = m.size * reach.right;
      for (double t = 0.15; t < 1; t += 0.3)
        for (double u = 0.1; u < 1; u += 0.2) {
          const Pt q{m.x - l + u * (l + r), m.base - t * m.size * reach.up};
          forMarks.keepOut.push_back({q, m.size * 0.22});
          sc.keepOut.push_back({q, m.size * 0.16});
        }
    }
  }
  Image things(img.width(), img.height());
  {
    Pen p(things);
    cairo_t* cr = *p;
    for (const Mark& m : marks) {
      kit::ellipse(cr, m.x, m.base, m.size * 0.45, m.size * 0.06);
      fill(cr, hex("#000000"), 0.12);
    }
    std::vector<Placed> props = scatterProps(sc, static_cast<int>(th.density * W * H / 12000), road);
    size_t next = 0;
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.base < b.base; });
    for (const Placed& pr : props) {
      for (; next < marks.size() && marks[next].base <= pr.at.y; ++next)
        drawLandmark(cr, key, marks[next].x, marks[next].base, marks[next].size);
      if (look == IslandLook::War && pr.variant % 3 == 0) {
        kit::ellipse(cr, pr.at.x, pr.at.y, pr.size * 0.4, pr.size * 0.14);  // a crater
        fill(cr, hex("#2a241e"), 0.55);
        continue;
      }
      const Prop prop = look == IslandLook::War ? warProp(pr.prop) : look == IslandLook::Green ? greenProp(pr.prop) : pr.prop;
      drawProp(cr, prop, pr.at.x, pr.at.y, pr.size, pr.variant);
    }
    for (; next < marks.size(); ++next) drawLandmark(cr, key, marks[next].x, marks[next].base, marks[next].size);
  }
  if (look != IslandLook::Normal) recolourImage(things, look);
  img.blit(things, 0, 0);
  if (look == IslandLook::Fog) fogOver(img, land);
  if (look == IslandLook::War) smokeOver(img, sc);
  return single(img);
}

// The small islands of the online bands: the level path and the tree spots of each picture on
// land, its rocks in the water just off the coast.
Painted paintSmallIsland(const json& e) {
  Image img = blank(e);
  const int n = std::stoi(param(e, "n"));
  const json& data = mapData("online_islands.json");
  if (!data.is_object()) throw std::runtime_error("map data missing (online_islands.json)");
  const json* pic = nullptr;
  for (const json& p : data.at("pictures"))
    if (p.at("picture") == n) pic = &p;
  if (!pic) throw std::runtime_error("no online island picture " + std::to_string(n));
  // The picture is drawn at the band's centre at scale 1: design units are picture pixels,
  // offset by the difference of the two widths.
  Place pl;
  pl.key = "online";
  pl.index = 100 + n;
  pl.w = img.width();
  pl.h = img.height();
  pl.dx = (pl.w - 800) / 2;
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  auto grow = [&](Pt q) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  };
  for (const json& l : pic->at("levels")) pl.land.push_back(pl.at(l.at(0), l.at(1))), grow(pl.land.back());
  for (const json& l : pic->at("heads")) pl.heads.push_back(pl.at(l.at(0), l.at(1))), grow(pl.heads.back());
  for (const json& l : pic->at("trees")) pl.trees.push_back(pl.at(l.at(0), l.at(1))), grow(pl.trees.back());
  for (const json& l : pic->at("rocks")) pl.offshore.push_back(pl.at(l.at(0), l.at(1)));
  pl.ovalX = (x0 + x1) / 2, pl.ovalY = (y0 + y1) / 2, pl.ovalRx = (x1 - x0) / 2 + 40, pl.ovalRy = (y1 - y0) / 2 + 30;
  const Field field = landField(pl, {});
  static const Theme theme{hex("#7ccf4a"), hex("#f3dfa2"), hex("#bfe9ff"), {Prop::Palm, Prop::Bush, Prop::Rock, Prop::Flowers}};
  Scene sc{pl, theme, IslandLook::Normal, field, {}};
  for (Pt q : pl.land) sc.keepOut.push_back({q, 46});
  for (Pt q : pl.heads) sc.keepOut.push_back({{q.x, q.y - 20}, 26});
  for (Pt q : pl.trees) sc.keepOut.push_back({{q.x, q.y - 20}, 30});
  const Image land = drawLand(img, sc);
  drawRoad(img, sc, land);
  Image things(img.width(), img.height());
  {
    Pen p(things);
    for (const Placed& pr : scatterProps(sc, 8, roadOf(pl))) drawProp(*p, pr.prop, pr.at.x, pr.at.y, pr.size, pr.variant);
  }
  img.blit(things, 0, 0);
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
  into["island"] = paintIsland;
  into["smallIsland"] = paintSmallIsland;
  into["fogObject"] = paintFogObject;
  into["finale"] = paintFinale;
}

}  // namespace artgen
