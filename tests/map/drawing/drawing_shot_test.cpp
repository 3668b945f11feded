// Map bands drawn from the generated art as the player sees them: a sea band, an island band
// with its buttons in every state, the flags, and ten bands along the road. The pictures go
// to $PV_SHOT_DIR, else "map_shots" in this run's shot folder, for a look.
#include <gtest/gtest.h>

#include <string>

#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "map/flag.hpp"
#include "map/game_map.hpp"
#include "map/level_button.hpp"
#include "map/map_part.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "support/shot_fixture.hpp"

namespace {

using platform::Ref;

class MapShots : public ShotTest {
 protected:
  MapShots() : ShotTest("map_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    platform::test_resets::runAll();
    startRuntime(800, 1422);
    // Drawn only when shot: the moving water would otherwise redraw the screen every frame.
    rt_->setFrameHook({});
  }
  void TearDown() override {
    platform::test_resets::runAll();
    ShotTest::TearDown();
  }

  // The ocean behind everything, as the game has it.
  Ref<platform::Group> ocean() {
    auto layer = rt_->stage().sceneLayer();
    auto sea = platform::display::newRect(layer, 400, 711, 800, 1422);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
    return layer;
  }

  // Band p with its bottom at the bottom of the screen (taller bands show their top part).
  Ref<PartDrawing> band(int p, int currentLevel) {
    app_settings::set(app_settings::maxSolvedLevelKey, currentLevel - 1);
    auto row = platform::display::newGroup(ocean());
    map_part* part = game_map::part(p);
    EXPECT_TRUE(part) << p;
    row->y = 1422 - part->partH;
    return game_map::renderPart(p, row, false);
  }
};

TEST_F(MapShots, SeaBand) {
  auto d = band(1, 3);  // levels 1 to 5, the third current
  rt_->advance(1200);
  ASSERT_EQ(d->levels.size(), 5u);
  shoot("map_sea_band.png");
}

TEST_F(MapShots, IslandBandInEveryState) {
  auto d = band(2, 12);  // Morocco, levels 6 to 22: solved, current, locked, the award still to come
  rt_->advance(1200);
  EXPECT_FALSE(d->flag->isVisible);
  shoot("map_island_states.png");
}

TEST_F(MapShots, IslandBandAfterItsAward) {
  app_settings::set(app_settings::showSpProg, 20);
  auto just = band(2, 21);  // the award just solved: the token still hidden under the cup
  rt_->advance(1500);
  EXPECT_TRUE(just->specLevel);
  shoot("map_island_award_just_solved.png");
  just->parent()->removeSelf();
  app_settings::set(app_settings::showSpProg, nullptr);
  auto later = band(2, 30);  // long solved: the token rocks in its frame, the flag is up
  rt_->advance(1500);
  EXPECT_TRUE(later->flag->isVisible);
  shoot("map_island_award_solved.png");
}

TEST_F(MapShots, Flags) {
  auto layer = ocean();
  const struct {
    const char* key;
    const char* stick;
    double rotation;
  } flags[] = {{"morocco", "", 0}, {"egypt", "small", 0}, {"sa", "none", 0}, {"japan", "", -12}, {"brazil", "small", 8}};
  double x = 100;
  for (const auto& f : flags) {
    auto flag = Flag::create({.parent = layer, .country = f.key, .stick = f.stick, .rotation = f.rotation});
    ASSERT_TRUE(flag) << f.key;
    flag->x = x;
    flag->y = 400;
    flag->xScale = flag->yScale = 1.6;
    x += 150;
  }
  rt_->advance(700);
  shoot("map_flags.png");
}

TEST_F(MapShots, TenBandsAlongTheRoad) {
  for (int p : {3, 4, 10, 20, 36, 46, 48, 56, 76, 100}) {
    map_part* part = game_map::part(p);
    ASSERT_TRUE(part) << p;
    const int current = part->startingIndex + static_cast<int>(part->levelsLocations.size()) / 2;
    auto d = band(p, current);
    rt_->advance(1500);
    shoot("map_band_" + std::to_string(p) + "_" + part->island + ".png");
    d->parent()->removeSelf();
  }
}

}  // namespace
