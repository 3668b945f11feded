// The calendar's and the event islands' art: the pieces that the screens stretch and turn join
// without a seam, the tiles and flags match their neighbours' sizes, and the pictures that the
// game tints or writes over leave room for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "asset_files.hpp"
#include "support/monthly_fixture.hpp"

using namespace assets_test;
using Picture = std::shared_ptr<platform::render::CairoImage>;

namespace {

Picture picture(const std::string& rel) {
  auto p = readPicture(kAssets / rel);
  EXPECT_TRUE(p) << rel;
  return p;
}

bool near(const platform::render::CairoImage::Rgba8& a, const platform::render::CairoImage::Rgba8& b) {
  if (a.a < 8 && b.a < 8) return true;  // both transparent: the colour does not show
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3 && std::abs(a.a - b.a) <= 3;
}

// Column x of one picture against column x2 of another (the same height).
int columnMismatches(const Picture& a, int x, const Picture& b, int x2) {
  int bad = 0;
  for (int y = 0; y < a->pixelHeight; ++y) bad += !near(a->pixel(x, y), b->pixel(x2, y));
  return bad;
}

int rowMismatches(const Picture& a, int y, const Picture& b, int y2) {
  int bad = 0;
  for (int x = 0; x < a->pixelWidth; ++x) bad += !near(a->pixel(x, y), b->pixel(x, y2));
  return bad;
}

// A left end, a middle stretched sideways and a right end (or a left end turned round).
void expectStrip(const std::string& left, const std::string& middle, const std::string& right) {
  SCOPED_TRACE(middle);
  Picture l = picture(left), m = picture(middle), r = right.empty() ? l : picture(right);
  ASSERT_TRUE(l && m && r);
  ASSERT_EQ(l->pixelHeight, m->pixelHeight);
  ASSERT_EQ(r->pixelHeight, m->pixelHeight);
  for (int x = 1; x < m->pixelWidth; ++x) EXPECT_EQ(columnMismatches(m, 0, m, x), 0) << "the middle changes at " << x;
  EXPECT_EQ(columnMismatches(l, l->pixelWidth - 1, m, 0), 0) << "left end against the middle";
  // The right end continues the middle at its left edge; a turned left end does so at its right.
  EXPECT_EQ(columnMismatches(r, right.empty() ? r->pixelWidth - 1 : 0, m, 0), 0) << "right end against the middle";
  EXPECT_LT(l->pixel(0, 0).a, 8) << "the end is rounded off";
}

}  // namespace

TEST(EventArt, StretchedPiecesJoinWithoutASeam) {
  const std::string ui = "res/ui2/ramadan/map_ui/";
  for (const char* layer : {"bg", "frame", "fill"})
    expectStrip(ui + "bar_stars_" + layer + "_L.png", ui + "bar_stars_" + layer + "_M.png",
                ui + "bar_stars_" + layer + "_R.png");
  // The grand total's badge: one end turned round for the other side.
  expectStrip("res/daily/calendar_stars_total_bg_side.png", "res/daily/calendar_stars_total_bg_center.png", "");
  // The stars bar's fill lies inside its frame.
  EXPECT_LT(pngSize(kAssets / (ui + "bar_stars_fill_M.png")).second, pngSize(kAssets / (ui + "bar_stars_bg_M.png")).second);
}

// The prize box is laid out from 56-unit pieces: the top-left corner, the top side (turned for
// the other sides) and the middle, stretched between them.
TEST(EventArt, PrizeBoxPiecesMeetAtTheirEdges) {
  const std::string dir = "res/ui2/ramadan/popups/";
  Picture corner = picture(dir + "prize_bg_corner.png"), side = picture(dir + "prize_bg_side.png"),
          centre = picture(dir + "prize_bg_center.png");
  ASSERT_TRUE(corner && side && centre);
  for (const Picture& p : {corner, side, centre}) {
    EXPECT_EQ(p->pixelWidth, 56);
    EXPECT_EQ(p->pixelHeight, 56);
  }
  EXPECT_LT(corner->pixel(0, 0).a, 8) << "the corner is rounded at its top left";
  EXPECT_EQ(corner->pixel(55, 55).a, 255) << "and full where it meets the middle";
  EXPECT_EQ(columnMismatches(corner, 55, side, 0), 0) << "corner against the top side";
  for (int x = 1; x < 56; ++x) EXPECT_EQ(columnMismatches(side, 0, side, x), 0) << "the side changes at " << x;
  EXPECT_EQ(rowMismatches(side, 55, centre, 0), 0) << "top side against the middle";
  // The middle is one colour: stretched both ways, it shows no pattern.
  for (int y = 0; y < 56; y += 5) EXPECT_EQ(rowMismatches(centre, 0, centre, y), 0) << y;
}

TEST(EventArt, TilesFlagsAndPicturesFitWhatTheyStandBeside) {
  // The moon tile stands where a level tile would: the level tile's whole size.
  EXPECT_EQ(pngSize(kAssets / "res/ui2/ramadan/map_ui/tile_ramadan.png"), std::make_pair(82, 73));
  const json levels = descriptorOf("res/ui2/levels/levels.png");
  ASSERT_TRUE(levels.is_object());
  EXPECT_EQ(levels.at("frames").at(11).at("width"), 82);
  EXPECT_EQ(levels.at("frames").at(11).at("height"), 73);
  // The event islands' flags are cut like every other flag.
  const auto flag = pngSize(kAssets / "res/ui2/flags/morocco.png");
  for (const char* key : {"ramadan", "worldcup"})
    EXPECT_EQ(pngSize(kAssets / ("res/ui2/flags/" + std::string(key) + ".png")), flag) << key;
  for (const char* item : {"res/items/worldcup.png", "res/ui2/ramadan/eid.png", "res/ui2/worldcup/bigcup.png"})
    EXPECT_GT(pngSize(kAssets / item).first, 0) << item;
  // Twelve month pictures of one size, each its own.
  std::set<std::string> months;
  const auto size = pngSize(kAssets / "res/daily/bgs/1.png");
  for (int m = 1; m <= 12; ++m) {
    const std::string rel = "res/daily/bgs/" + std::to_string(m) + ".png";
    EXPECT_EQ(pngSize(kAssets / rel), size) << rel;
    const auto bytes = readBytes(kAssets / rel);
    months.emplace(bytes.begin(), bytes.end());
  }
  EXPECT_EQ(months.size(), 12u);
  // The disc under the day badge is white where it shows, so that the game's tint decides its colour.
  Picture disc = picture("res/ui2/ramadan/map_ui/moon_bg.png");
  ASSERT_TRUE(disc);
  const auto mid = disc->pixel(disc->pixelWidth / 2, disc->pixelHeight / 2);
  EXPECT_EQ(mid.a, 255);
  EXPECT_GE(std::min({mid.r, mid.g, mid.b}), 250);
  // The calendar icon's page stays plain where the day number is written (2 left of and 8 below its centre).
  Picture icon = picture("res/daily/calendar_icon.png");
  ASSERT_TRUE(icon);
  const int cx = icon->pixelWidth / 2 - 2, cy = icon->pixelHeight / 2 + 8;
  for (int dx = -20; dx <= 20; dx += 10)
    for (int dy = -15; dy <= 15; dy += 15) {
      const auto p = icon->pixel(cx + dx, cy + dy);
      EXPECT_EQ(p.a, 255);
      EXPECT_GE(std::min({p.r, p.g, p.b}), 225) << dx << "," << dy;
    }
}

// The event islands are drawn around their parts' spots: every button that does not bob stands
// on land to the edges of its badge, the island's flag stands on land, and the coast keeps off
// the picture's edges.
TEST(EventArt, EventIslandsHoldTheirButtonsOnLand) {
  const json maps = readJson(kSource / "assets/map/event_maps.json");
  ASSERT_TRUE(maps.is_object());
  for (const auto& [name, m] : maps.items()) {
    const json& isl = m.at("islands").at(0);
    const json& part = m.at("parts").at(1);
    SCOPED_TRACE(name);
    Picture img = picture(isl.at("image").get<std::string>());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth, int(std::lround(isl.at("width").get<double>())));
    EXPECT_EQ(img->pixelHeight, int(std::lround(isl.at("height").get<double>())));
    const double dx = (img->pixelWidth - 800) / 2.0;
    auto land = [&](double x, double y) { return img->pixel(int(x + dx), int(y)).a == 255; };
    int onLand = 0;
    for (const json& l : part.at("levels")) {
      if (l.size() > 2 || l.at(1).get<double>() < 0) continue;  // bobbing in the water, or over the island
      ++onLand;
      for (auto [ox, oy] : {std::pair{0, 0}, {-30, -24}, {30, -24}, {-30, 24}, {30, 24}})
        EXPECT_TRUE(land(l.at(0).get<double>() + ox, l.at(1).get<double>() + oy)) << l << " offset " << ox << "," << oy;
    }
    EXPECT_GT(onLand, 10);
    const json& flag = part.at("flag");
    if (flag.at(0).get<double>() + dx > 0) {  // the World Cup's flag stands beside its picture
      EXPECT_TRUE(land(flag.at(0).get<double>(), flag.at(1).get<double>() - 2));
    }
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

// The monthly island of the tests: its entry names its info, and the loopback peer hands out
// each of its three pictures (island, flag, token) at the sizes its info and the flags use.
TEST(EventArt, MonthlyFixtureIsServedWithItsPictures) {
  onlinetest::ContentPeer peer;
  const json config = monthlyfixture::servedBy(peer);
  ASSERT_TRUE(config.is_object());
  EXPECT_EQ(config.at("monthlyEnabled"), true);
  const json& entry = config.at("monthlyIslands").at(0);
  const json& info = config.at(entry.at(2).get<std::string>());
  const json& island = info.at("parts").at(0);
  ASSERT_EQ(island.at(3).size(), 3u);
  const std::pair<int, int> sizes[] = {{island.at(1).get<int>(), island.at(2).get<int>()},
                                       pngSize(kAssets / "res/ui2/flags/morocco.png"),
                                       pngSize(kAssets / "res/items/worldcup.png")};
  for (int i = 0; i < 3; ++i) {
    const std::string address = island[3][i];
    SCOPED_TRACE(address);
    ASSERT_EQ(address.rfind(peer.url("/"), 0), 0u) << "served by the peer";
    httplib::Client client(peer.url(""));
    auto res = client.Get(address.substr(peer.url("").size()));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    auto pic = platform::render::decodePng(std::vector<std::uint8_t>(res->body.begin(), res->body.end()));
    ASSERT_TRUE(pic);
    EXPECT_EQ(std::make_pair(pic->pixelWidth, pic->pixelHeight), sizes[i]);
  }
  EXPECT_EQ(info.at("cards").at(0).at("island"), island.at(0));
}
