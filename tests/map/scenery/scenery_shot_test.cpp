// The scenery as the player sees it, drawn from the generated art: the mystery island fogged,
// half-way and green, the war island at war and at peace, and a sea band with its ambient
// decorations. The pictures go to $PV_SHOT_DIR, else "scenery_shots" in this run's shot
// folder, for a look.
#include <gtest/gtest.h>

#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "map/game_map.hpp"
#include "map/map_scenery.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/random.hpp"
#include "support/shot_fixture.hpp"

namespace {

using platform::Ref;

class SceneryShots : public ShotTest {
 protected:
  SceneryShots() : ShotTest("scenery_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    platform::test_resets::runAll();
    startRuntime(800, 1422);
    rt_->setFrameHook({});
    platform::random().seed(7);
    map_scenery::install();
  }
  void TearDown() override {
    platform::test_resets::runAll();
    ShotTest::TearDown();
  }
  // The band of the island with its bottom at the bottom of the screen.
  Ref<PartDrawing> band(int p, int currentLevel, const char* nature = nullptr) {
    app_settings::set(app_settings::maxSolvedLevelKey, currentLevel - 1);
    auto layer = rt_->stage().sceneLayer();
    auto sea = platform::display::newRect(layer, 400, 711, 800, 1422);
    auto c = colors::toRGB(currentLevel <= 1562 && p >= 70 ? colors::darkOcean : colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
    auto row = platform::display::newGroup(layer);
    map_part* part = game_map::part(p);
    EXPECT_TRUE(part) << p;
    if (!part) return nullptr;
    if (nature) part->nature = platform::Json::parse(nature);
    row->y = std::min(0.0, 1422 - part->partH);
    return game_map::renderPart(p, row, false);
  }
  int bandOf(const std::string& island) {
    map_part* p = game_map::getPart(island);
    EXPECT_TRUE(p) << island;
    return p ? p->partIndex : 1;
  }
};

TEST_F(SceneryShots, MysteryIslandFoggedHalfWayAndGreen) {
  const struct {
    int level;
    const char* file;
  } states[] = {{1186, "mystery_fogged.png"}, {1194, "mystery_halfway.png"}, {1201, "mystery_green.png"}};
  for (const auto& s : states) {
    auto d = band(bandOf("mystery"), s.level);
    ASSERT_TRUE(d);
    rt_->advance(4000);
    shoot(s.file);
    startRuntime(800, 1422);
    rt_->setFrameHook({});
    map_scenery::install();
  }
}

TEST_F(SceneryShots, WarIslandAtWarAndAtPeace) {
  for (int level : {1550, 1563}) {
    auto d = band(bandOf("war"), level);
    ASSERT_TRUE(d);
    rt_->advance(3000);
    shoot(level < 1563 ? "war_island.png" : "war_island_peace.png");
    startRuntime(800, 1422);
    rt_->setFrameHook({});
    map_scenery::install();
  }
}

TEST_F(SceneryShots, ASeaBandWithItsDecorations) {
  auto d = band(1, 300, R"([
      ["lighthouse", 660, 250], ["coloumn", 120, 300], ["trees", [[1, 60, 520], [2, 110, 540], [3, 700, 560]]],
      ["cloud", 250, 120, 3, 0.5, 0], ["cloud", 600, 420, 1, -0.5, 0], ["birds", null, 300, 4],
      ["balloon", 420, 200, 2], ["dino", 150, 0]])");
  ASSERT_TRUE(d);
  rt_->advance(9000);
  shoot("sea_band_decorated.png");
}

}  // namespace
