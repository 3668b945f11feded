// The map art in the generated asset folder: the sheets of the map's decorations and screens
// with their frame tables, the flags and tokens of every island and team, the particle emitters
// with their textures, the wave tiles and the masks.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "asset_files.hpp"

using namespace assets_test;

namespace {

const std::vector<std::string> kIslands = {
    "morocco", "algeria", "tunisia",  "libya",     "egypt",   "sudan",     "yemen",  "oman",       "sa",
    "uae",     "qatar",   "bahrain",  "kuwait",    "iraq",    "syria",     "lebanon", "jordan",    "palestine",
    "castle",  "treasure", "volcano", "dino",      "waterfall", "pole",    "factory", "future",    "africa",
    "china",   "amusement", "england", "france",   "italy",   "usa",       "russia", "turkey",     "germany",
    "netherlands", "mystery", "canada", "brazil",  "japan",   "sweets",    "australia", "india",   "rainbow",
    "norway",  "spain",   "life",     "snowman",   "war",     "jungle",    "mountain"};

const std::vector<std::string> kTeams = {
    "qatar",  "ecuador", "senegal", "netherlands", "england", "iran",    "usa",      "wales",
    "argentina", "sa",   "mexico",  "poland",      "france",  "australia", "denmark", "tunisia",
    "spain",  "costa_rica", "germany", "japan",     "belgium", "canada",  "morocco",  "croatia",
    "brazil", "serbia",  "switzerland", "cameroon", "portugal", "ghana",  "uruguay",  "south_korea"};

}  // namespace

// Two manifests naming one file would draw it twice, the later silently replacing the other.
TEST(MapArt, NoFileIsDrawnTwice) {
  ASSERT_TRUE(manifest().is_object());
  std::set<std::string> seen;
  for (const json& e : manifest().at("files")) EXPECT_TRUE(seen.insert(e.at("path").get<std::string>()).second) << e["path"];
}

// Sheets whose frame count, sizes or names the map's code relies on.
TEST(MapArt, SheetsHaveTheirSizesFramesAndSourceBoxes) {
  struct Case {
    const char* path;
    int w, h;
    size_t frames;
    int sourceW, sourceH;  // every frame trimmed from this box (0: frames not trimmed)
    int maxW, maxH;        // the largest a frame may be
  };
  const Case cases[] = {
      {"bird.png", 202, 204, 12, 107, 58, 107, 58},
      {"snake.png", 368, 240, 10, 185, 48, 185, 48},
      {"res/map2/small_waterfall.png", 52, 100, 3, 0, 0, 50, 32},
      {"res/map2/waterfall_frames.png", 435, 973, 3, 433, 323, 433, 323},
      {"tree_fire.png", 332, 760, 4, 0, 0, 330, 188},
      {"res/ui2/home/logo_words.png", 720, 165, 5, 624, 169, 150, 163},
      {"res/ui2/home/vansk.png", 436, 424, 4, 613, 271, 223, 237},
      {"res/ui2/map/bike.png", 399, 466, 13, 0, 0, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(pngSize(kAssets / c.path), std::make_pair(c.w, c.h));
    json d = descriptorOf(c.path);
    ASSERT_TRUE(d.is_object());
    ASSERT_EQ(d.at("frames").size(), c.frames);
    for (const json& f : d.at("frames")) {
      EXPECT_LE(f.at("width").get<int>(), c.maxW);
      EXPECT_LE(f.at("height").get<int>(), c.maxH);
      if (c.sourceW == 0) continue;
      EXPECT_EQ(f.value("sourceWidth", 0), c.sourceW);
      EXPECT_EQ(f.value("sourceHeight", 0), c.sourceH);
      EXPECT_LE(f.value("sourceX", 0) + f.at("width").get<int>(), c.sourceW);
      EXPECT_LE(f.value("sourceY", 0) + f.at("height").get<int>(), c.sourceH);
    }
  }
  // The small waterfall's frames are whole 50 x 32 pictures.
  const json small = descriptorOf("res/map2/small_waterfall.png");
  for (const json& f : small.at("frames"))
    EXPECT_EQ(std::make_pair(f.at("width").get<int>(), f.at("height").get<int>()), std::make_pair(50, 32));
}

TEST(MapArt, NamedFramesInTheirOrder) {
  const std::pair<const char*, std::vector<std::string>> sheets[] = {
      {"res/ui2/home/logo_words.png",
       {"logo_words_f1", "logo_words_f2", "logo_words_f3", "logo_words_f4", "logo_words_f5"}},
      {"res/ui2/home/vansk.png", {"vansk_1", "vansk_2", "vansk_3", "vansk_4"}},
      {"tree_fire.png", {"fire1", "fire2", "fire3", "fire4"}},
      {"res/ui2/map/bike.png",
       {"bike2-body-back", "bike2-body-front", "bike2-wheel", "bike3-1-body", "bike3-2-body", "bike3-wheel",
        "bike5-body", "bike5-wheel-front", "bike5-wheel-rear", "bike6-all", "bike8-body", "bike8-wheel",
        "bike12-all"}},
  };
  for (const auto& [path, order] : sheets) {
    SCOPED_TRACE(path);
    json names = namesOf(path);
    ASSERT_TRUE(names.is_object());
    EXPECT_EQ(names.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(names.value(order[i], 0), int(i + 1)) << order[i];
  }
  // The rider's fall-back pictures, for when the sheet does not load.
  for (const char* single : {"bike3-1-body.png", "bike3-2-body.png", "bike3-wheel.png"})
    EXPECT_GT(pngSize(kAssets / "res/ui2/map" / single).first, 0) << single;
}

TEST(MapArt, EveryIslandHasItsTokenAndFlagAndEveryTeamItsFlag) {
  const auto flag = pngSize(kAssets / "res/ui2/flags/morocco.png");
  ASSERT_GT(flag.first, flag.second);  // a cloth wider than high
  std::set<std::string> keys(kIslands.begin(), kIslands.end());
  EXPECT_EQ(keys.size(), 52u);
  keys.insert(kTeams.begin(), kTeams.end());
  for (const std::string& k : keys) EXPECT_EQ(pngSize(kAssets / ("res/ui2/flags/" + k + ".png")), flag) << k;
  for (const std::string& k : kIslands) EXPECT_GT(pngSize(kAssets / ("res/items/" + k + ".png")).first, 0) << k;
  for (const char* piece : {"flag_pole.png", "castle_pole.png", "glow.png"})
    EXPECT_GT(pngSize(kAssets / "res/ui2/flags" / piece).first, 0) << piece;
  // The two poles are as wide as the flag lays its cloth out for.
  EXPECT_EQ(pngSize(kAssets / "res/ui2/flags/flag_pole.png").first, 14);
  EXPECT_EQ(pngSize(kAssets / "res/ui2/flags/castle_pole.png").first, 35);
}

// Emitter files: every key of the format, values in range, the texture beside the file.
TEST(MapArt, ParticleEmittersAreCompleteWithTheirTextures) {
  const char* numeric[] = {
      "maxParticles", "duration", "emitterType", "particleLifespan", "particleLifespanVariance", "speed",
      "speedVariance", "angle", "angleVariance", "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance",
      "tangentialAcceleration", "tangentialAccelVariance", "sourcePositionx", "sourcePositiony",
      "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize", "startParticleSizeVariance",
      "finishParticleSize", "finishParticleSizeVariance", "rotationStart", "rotationStartVariance", "rotationEnd",
      "rotationEndVariance", "blendFuncSource", "blendFuncDestination", "maxRadius", "maxRadiusVariance",
      "minRadius", "rotatePerSecond", "rotatePerSecondVariance"};
  for (const char* name : {"fireworks", "snow", "smoke", "volcano_fire", "volcano_smoke"}) {
    SCOPED_TRACE(name);
    json e = readJson(kAssets / (std::string(name) + ".json"));
    ASSERT_TRUE(e.is_object());
    for (const char* k : numeric) EXPECT_TRUE(e.contains(k) && e[k].is_number()) << k;
    for (const char* when : {"start", "finish"})
      for (const char* ch : {"Red", "Green", "Blue", "Alpha"})
        for (const char* var : {"", "Variance"}) {
          const std::string k = std::string(when) + "Color" + var + ch;
          ASSERT_TRUE(e.contains(k) && e[k].is_number()) << k;
          EXPECT_TRUE(e[k].get<double>() >= 0 && e[k].get<double>() <= 1) << k;
        }
    EXPECT_GT(e.value("maxParticles", 0), 0);
    EXPECT_GT(e.value("particleLifespan", 0.0), 0);
    const double duration = e.value("duration", 0.0);
    EXPECT_TRUE(duration == -1 || duration > 0);
    EXPECT_TRUE(e.value("emitterType", -1) == 0 || e.value("emitterType", -1) == 1);
    for (const char* k : {"blendFuncSource", "blendFuncDestination"}) {
      const int f = e.value(k, 0);
      EXPECT_TRUE(f == 1 || f == 770 || f == 771) << k << " " << f;
    }
    // A bare file name beside the emitter, and a real picture.
    const std::string tex = e.value("textureFileName", "");
    EXPECT_EQ(fs::path(tex).filename().string(), tex);
    EXPECT_GT(pngSize(kAssets / tex).first, 0) << tex;
  }
}

// The sea's wave pictures repeat over any area: the last column must run on into the first and
// the last row into the first as smoothly as neighbouring columns and rows do.
TEST(MapArt, WaveTilesRepeatWithoutASeam) {
  for (const char* path : {"res/map2/waves_pure.png", "res/map2/waves_blurred.png"}) {
    SCOPED_TRACE(path);
    auto img = readPicture(kAssets / path);
    ASSERT_TRUE(img);
    const int W = img->pixelWidth, H = img->pixelHeight;
    EXPECT_EQ(std::make_pair(W, H), std::make_pair(494, 419));
    auto diff = [&](int x1, int y1, int x2, int y2) {
      auto a = img->pixel(x1, y1), b = img->pixel(x2, y2);
      return std::abs(a.a - b.a) + std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    double seamX = 0, innerX = 0, seamY = 0, innerY = 0;
    for (int y = 0; y < H; ++y) {
      seamX += diff(W - 1, y, 0, y);
      innerX += diff(W / 2 - 1, y, W / 2, y);
    }
    for (int x = 0; x < W; ++x) {
      seamY += diff(x, H - 1, x, 0);
      innerY += diff(x, H / 2 - 1, x, H / 2);
    }
    EXPECT_LE(seamX, 2 * innerX + 4 * H);
    EXPECT_LE(seamY, 2 * innerY + 4 * W);
  }
}

// Masks show where they are white: the snake's patch everywhere, the token and avatar masks a
// disc with hidden corners, the fog line down to a soft lower edge.
TEST(MapArt, MasksAreWhiteWhereTheyShow) {
  struct Probe {
    const char* path;
    double fx, fy;  // position as a fraction of the picture
    bool shows;
  };
  const Probe probes[] = {
      {"res/map2/rectMask.png", 0.02, 0.02, true},      {"res/map2/rectMask.png", 0.5, 0.5, true},
      {"res/map2/rectMask.png", 0.98, 0.98, true},      {"res/ui2/levels/token_mask2.png", 0.5, 0.5, true},
      {"res/ui2/levels/token_mask2.png", 0.02, 0.02, false}, {"res/ui2/map/friend_pointer_av_mask_m2.png", 0.5, 0.5, true},
      {"res/ui2/map/friend_pointer_av_mask_m2.png", 0.03, 0.97, false}, {"res/map2/mask3.png", 0.5, 0.1, true},
      {"res/map2/mask3.png", 0.5, 0.999, false},        {"res/map2/fog/mask3.png", 0.5, 0.5, true},
  };
  for (const Probe& p : probes) {
    auto img = readPicture(kAssets / p.path);
    ASSERT_TRUE(img) << p.path;
    auto px = img->pixel(int(p.fx * (img->pixelWidth - 1)), int(p.fy * (img->pixelHeight - 1)));
    const int light = (px.r + px.g + px.b) / 3 * px.a / 255;
    if (p.shows) { EXPECT_GT(light, 240) << p.path << " at " << p.fx << "," << p.fy; }
    else EXPECT_LT(light, 15) << p.path << " at " << p.fx << "," << p.fy;
  }
  EXPECT_EQ(pngSize(kAssets / "res/map2/mask3.png"), std::make_pair(4, 368));
}

namespace {

// The level buttons of an island's band and its flag, in picture pixels (the picture is centred
// on the 800-unit width), with whether each button stands on land or in the water at the shore.
struct Spot {
  double x, y;
  bool onLand;
};

std::vector<Spot> bandSpots(const json& island, int band) {
  std::vector<Spot> out;
  const double dx = (island.at("width").get<double>() - 800) / 2;
  const json spots = readJson(kSource / "assets/map/spots.json");
  for (const json& b : spots)
    if (b.at("part") == band)
      for (const json& l : b.at("levels"))
        out.push_back({l.at(0).get<double>() + dx, l.at(1).get<double>(), !(l.size() > 2 && l[2] == true)});
  return out;
}

}  // namespace

// Every island picture fits its band: each level button standing on land covers land from its
// middle to the edges of its badge, the flag's pole stands on land, and the coast keeps off the
// picture's edges, so no island ends in a straight cut.
TEST(MapArt, IslandPicturesHoldTheirButtonsAndFlagsOnLand) {
  ASSERT_TRUE(islandTable().is_array());
  ASSERT_EQ(islandTable().size(), 52u);
  for (size_t i = 0; i < islandTable().size(); ++i) {
    const json& isl = islandTable()[i];
    const std::string key = isl.at("key");
    SCOPED_TRACE(key);
    auto img = readPicture(kAssets / ("res/map2/" + key + ".png"));
    ASSERT_TRUE(img);
    ASSERT_EQ(std::make_pair(img->pixelWidth, img->pixelHeight),
              std::make_pair(int(std::lround(isl.at("width").get<double>())),
                             int(std::lround(isl.at("height").get<double>()))));
    auto opaque = [&](double x, double y) {
      if (x < 0 || y < 0 || x >= img->pixelWidth || y >= img->pixelHeight) return true;  // beyond the band
      return img->pixel(int(x), int(y)).a == 255;
    };
    int onLand = 0;
    for (const Spot& s : bandSpots(isl, int(2 * (i + 1)))) {
      if (!s.onLand) continue;
      ++onLand;
      for (auto [ox, oy] : {std::pair{0, 0}, {-30, -24}, {30, -24}, {-30, 24}, {30, 24}})
        EXPECT_TRUE(opaque(s.x + ox, s.y + oy)) << "button at " << s.x << "," << s.y << " offset " << ox << "," << oy;
    }
    EXPECT_GT(onLand, 0);
    const json& flag = isl.at("flag");
    const double fx = flag.at(0).get<double>() + (isl.at("width").get<double>() - 800) / 2, fy = flag.at(1);
    EXPECT_TRUE(opaque(fx, fy - 2)) << "flag at " << fx << "," << fy;
    for (int x = 0; x < img->pixelWidth; x += 7) {
      EXPECT_LT(img->pixel(x, 0).a, 255) << "top edge at " << x;
      EXPECT_LT(img->pixel(x, img->pixelHeight - 1).a, 255) << "bottom edge at " << x;
    }
    for (int y = 0; y < img->pixelHeight; y += 7) {
      EXPECT_LT(img->pixel(0, y).a, 255) << "left edge at " << y;
      EXPECT_LT(img->pixel(img->pixelWidth - 1, y).a, 255) << "right edge at " << y;
    }
  }
}

// The online bands' small islands hold their whole level path on land.
TEST(MapArt, SmallIslandsHoldTheirLevelPaths) {
  const json online = readJson(kSource / "assets/map/online_islands.json");
  ASSERT_TRUE(online.is_object());
  ASSERT_EQ(online.at("pictures").size(), 6u);
  for (const json& pic : online.at("pictures")) {
    const int n = pic.at("picture");
    SCOPED_TRACE(n);
    auto img = readPicture(kAssets / ("res/map2/small_islands/i" + std::to_string(n) + ".png"));
    ASSERT_TRUE(img);
    const double dx = (img->pixelWidth - 800) / 2.0;
    for (const json& l : pic.at("levels"))
      EXPECT_EQ(img->pixel(int(l.at(0).get<double>() + dx), int(l.at(1).get<double>())).a, 255)
          << l.at(0) << "," << l.at(1);
  }
}
