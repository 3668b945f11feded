// Friends on a map band as the player sees them: three friends' pins on one level beside the
// player's own, fanned out with their names and circles, and the cloud curtain over the top
// with the pins of two friends further ahead. The pictures go to $PV_SHOT_DIR, else
// "friends_shots" in this run's shot folder, for a look.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "friends/player.hpp"
#include "map/cloud_block.hpp"
#include "map/game_map.hpp"
#include "map/head_pointer.hpp"
#include "friends/leaderboard.hpp"
#include "map/map_heads.hpp"
#include "map/map_part.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "support/shot_fixture.hpp"
#include "ui/widgets/flip_card.hpp"

namespace {

using platform::Ref;

class FriendsShots : public ShotTest {
 protected:
  FriendsShots() : ShotTest("friends_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    platform::test_resets::runAll();
    startRuntime(800, 1422);
    rt_->setFrameHook({});
    map_heads::install();
  }
  void TearDown() override {
    platform::test_resets::runAll();
    ShotTest::TearDown();
  }
  static void friendAt(const std::string& id, const std::string& name, const std::string& country, int level,
                       int stars) {
    social::Player::get(id)->setData({{"name", name}, {"country", country}, {"level", level}, {"stars", stars}});
    Leaderboard::getInstance().addUserScore(id, level, stars);
  }
};

TEST_F(FriendsShots, ThreeFriendsOnALevelAndTheCurtainAbove) {
  app_settings::set(app_settings::maxSolvedLevelKey, 11);
  auto& board = Leaderboard::getInstance();
  board.addUserScore("local", 12, 5);
  friendAt("f1", "سارة أحمد", "sa", 9, 14);
  friendAt("f2", "محمد علي حسن", "eg", 9, 3);
  friendAt("f3", "ليلى", "ma", 9, 0);
  friendAt("f4", "خالد", "jo", 60, 40);
  friendAt("f5", "نور الهدى", "dz", 75, 22);
  board.setFilled();

  auto layer = rt_->stage().sceneLayer();
  auto sea = platform::display::newRect(layer, 400, 711, 800, 1422);
  auto c = colors::toRGB(colors::oceanColor);
  sea->setFillColor(c->r, c->g, c->b);
  auto row = platform::display::newGroup(layer);
  map_part* part = game_map::part(2);
  ASSERT_TRUE(part);
  row->y = 1422 - part->partH;
  auto drawing = game_map::renderPart(2, row, false);
  ASSERT_TRUE(drawing);

  auto clouds = platform::display::newGroup(layer);
  CloudBlock::Options o;
  o.parent = clouds;
  o.maxLevel = 30;
  auto curtain = CloudBlock::create(o);
  ASSERT_EQ(curtain->players.size(), 2u);
  curtain->show();
  // The fan-out after 2000 ms in 900; the names and circles pop out with it, and the cards
  // are back on their island after their opening double flip.
  rt_->advance(3600);
  shoot("friends_on_band.png");
}

// The shown curtain closes the screen's top 400 units whole on a narrow phone, the desktop and
// an iPad, also at the faintest of its breathing (alpha 0.94, 2600 ms after the show): drawn
// once over black and once over white, no pixel there differs by more than 1.5 %, so no hole
// shows what lies under it and no level number shows through. (The breathing moves the
// curtain 1 unit right: the screen's first column is left out.)
TEST_F(FriendsShots, TheShownCurtainClosesTheTopWithoutAGapOnEveryWidth) {
  for (double width : {657.0, 800.0, 1067.0}) {
    startRuntime(width, 1422);
    rt_->setFrameHook({});
    auto layer = rt_->stage().sceneLayer();
    auto under = platform::display::newRect(layer, width / 2, 711, width, 1422);
    auto clouds = platform::display::newGroup(layer);
    CloudBlock::Options o;
    o.parent = clouds;
    o.maxLevel = 30;
    auto curtain = CloudBlock::create(o);
    curtain->show();
    rt_->advance(2600);
    ASSERT_NEAR(curtain->alpha, 0.94, 0.005) << width;
    std::vector<std::shared_ptr<platform::render::CairoImage>> drawn;
    for (double grey : {0.0, 1.0}) {
      under->setFillColor(grey, grey, grey);
      renderer_->redrawAll();
      renderer_->render();
      drawn.push_back(renderer_->snapshot());
    }
    ASSERT_TRUE(drawn[0] && drawn[1]);
    cairo_surface_t* black = drawn[0]->surface();
    cairo_surface_t* white = drawn[1]->surface();
    cairo_surface_flush(black);
    cairo_surface_flush(white);
    const int stride = cairo_image_surface_get_stride(black), w = cairo_image_surface_get_width(black);
    const unsigned char* b = cairo_image_surface_get_data(black);
    const unsigned char* h = cairo_image_surface_get_data(white);
    int worst = 0, worstX = 0, worstY = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 1; x < w; ++x) {
        for (int ch = 0; ch < 3; ++ch) {
          const int d = std::abs(int(h[y * stride + 4 * x + ch]) - int(b[y * stride + 4 * x + ch]));
          if (d > worst) worst = d, worstX = x, worstY = y;
        }
      }
    }
    EXPECT_LE(worst, 4) << "on " << width << " units the curtain lets " << worst << "/255 through at " << worstX
                        << ", " << worstY;
  }
}

}  // namespace
