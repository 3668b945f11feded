// The map's animated decorations and end rows drawn from the generated art as the player sees
// them, a few shots apart in time: a sea band with its ships and fish, the landmark islands,
// the animated island scenes, the to-be-continued row and the two last rows. The pictures go
// to $PV_SHOT_DIR, else "decor_shots" in this run's shot folder, for a look.
#include <gtest/gtest.h>

#include <string>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "map/decor/end_rows.hpp"
#include "map/decor/map_decor.hpp"
#include "map/game_map.hpp"
#include "map/map_part.hpp"
#include "map/map_scenery.hpp"
#include "platform/core/test_resets.hpp"
#include "foundation/time/date.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/service.hpp"
#include "support/shot_fixture.hpp"

namespace {

using platform::Ref;

class DecorShots : public ShotTest {
 protected:
  DecorShots() : ShotTest("decor_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    platform::test_resets::runAll();
    startRuntime(800, 1422);
    rt_->setFrameHook({});
    map_scenery::install();
    map_decor::install();
  }
  void TearDown() override {
    platform::test_resets::runAll();
    ShotTest::TearDown();
  }

  Ref<platform::Group> ocean() {
    auto layer = rt_->stage().sceneLayer();
    auto sea = platform::display::newRect(layer, 400, 711, 800, 1422);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
    return layer;
  }

  // Band p with its bottom at the bottom of the screen, shot `count` times `every` ms apart.
  void strip(int p, const std::string& name, int count = 3, platform::Ms every = 1500, int level = 1700) {
    app_settings::set(app_settings::maxSolvedLevelKey, level - 1);
    auto row = platform::display::newGroup(ocean());
    map_part* part = game_map::part(p);
    ASSERT_TRUE(part) << p;
    row->y = 1422 - part->partH;
    ASSERT_TRUE(game_map::renderPart(p, row, false));
    for (int i = 1; i <= count; ++i) {
      rt_->advance(every);
      shoot(name + "-" + std::to_string(i) + ".png");
    }
  }
};

TEST_F(DecorShots, SeaWithShipsAndFish) { strip(7, "sea-ships-fish", 4, 700); }
TEST_F(DecorShots, Volcano) { strip(42, "volcano"); }
TEST_F(DecorShots, LeaningTower) { strip(64, "pisa"); }
TEST_F(DecorShots, Windmill) { strip(74, "windmill"); }
TEST_F(DecorShots, FerrisWheels) {
  strip(58, "wheel-fair");
}
TEST_F(DecorShots, LondonWheel) { strip(60, "wheel-london"); }
TEST_F(DecorShots, Jungle) { strip(102, "jungle", 4, 2500); }
TEST_F(DecorShots, Mountain) { strip(104, "mountain", 4, 2500); }

TEST_F(DecorShots, Finale) {
  auto row = platform::display::newGroup(ocean());
  end_rows::renderLastPart(row, false, "finale", 1422);
  rt_->advance(2500);
  shoot("finale-1.png");
  rt_->advance(3000);
  shoot("finale-2.png");
}

TEST_F(DecorShots, ToBeContinuedCountdown) {
  app_configuration::resetRunCacheForTests();
  auto& remote = platform::native::install<platform::native::RemoteConfig>(
      std::make_unique<platform::native::ScriptedRemoteConfig>());
  date when = NetworkClock::localTime();
  when.addseconds(3 * 86400 + 5 * 3600 + 7 * 60 + 9);
  remote.stage("toBeContText", "Date:" + when.fmt("%Y-%m-%d %H:%M:%S"));
  remote.stage("starLockMap", R"({"107": 120})");
  remote.fetch(0, {});
  remote.completeFetches(true);
  rt_->runUntilIdle();
  auto row = platform::display::newGroup(ocean());
  end_rows::renderToBeCont(row, {});
  rt_->advance(2000);
  shoot("to-be-continued.png");
}

TEST_F(DecorShots, RandomLevelRow) {
  app_settings::set(app_settings::maxSolvedLevelKey, 1640);
  auto row = platform::display::newGroup(ocean());
  end_rows::renderLastPart(row, false, "random", 1422 / 1.9);
  rt_->advance(2000);
  shoot("last-random.png");
}

}  // namespace
