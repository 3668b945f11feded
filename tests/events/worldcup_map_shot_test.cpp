// The World Cup map drawn from the generated art as the player sees it, on a phone as wide as
// the design, on a notched phone's narrower content and on a tablet's wider one: the island
// with its team flags, released days with their badges, the current day with the ball, the
// countdown on the next day, the days to come and the cup; and the finale with the winner's
// flags. The pictures go to $PV_SHOT_DIR, else "worldcup_map_shots" in this run's shot folder.
#include <gtest/gtest.h>

#include <map>

#include "daily/daily.hpp"
#include "events/event_calendar.hpp"
#include "events/worldcup_map.hpp"
#include "events/worldcup_utils.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/colors.hpp"
#include "map/decor/map_decor.hpp"
#include "map/map_scenery.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/service.hpp"
#include "support/shot_fixture.hpp"

namespace {

using platform::Json;

class WorldcupMapShots : public ShotTest {
 protected:
  WorldcupMapShots() : ShotTest("worldcup_map_shots") {}

  void TearDown() override {
    platform::native::resetAll();
    ShotTest::TearDown();
  }

  // A fresh process on a screen of that width (the model is built for the width at first use).
  void start(double width, std::map<std::string, std::string> remote = {}) {
    platform::test_resets::runAll();
    comm_datasaver::forgetAll();
    startRuntime(width, 1422);
    rt_->setFrameHook({});
    map_decor::install();
    map_scenery::install();
    remote["worldcupStart"] = Json(::date().adddays(-11.5).fmt("%d %h %Y %T")).dump();
    app_configuration::resetRunCacheForTests();
    auto& rc = platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    for (const auto& [k, v] : remote) rc.stage(k, v);
    rc.fetch(0, {});
    rc.completeFetches(true);
    rt_->runUntilIdle();
    eventCalendar::loadStars();
  }
  void ocean(double width) {
    auto sea = platform::display::newRect(rt_->stage().sceneLayer(), width / 2, 711, width, 1422);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }

  // Day 12.5 with eleven days solved: both parts stacked, the island's bottom 300 units above
  // the screen's bottom, shot once the ball has landed and the team flags have risen.
  void drawMap(double width) {
    start(width);
    const int stars[] = {3, 2, 3, 1, 3, 2, 2, 3, 3, 1, 2};
    for (int n = 1; n <= 11; ++n) Daily::dailySolved(*WorldcupUtils::worldcupDayToDate(n), stars[n - 1]);
    ocean(width);
    auto layer = rt_->stage().sceneLayer();
    auto islandRow = platform::display::newGroup(layer);
    islandRow->y = 1422 - 300 - worldcup_map::part(2)->partH;
    auto seaRow = platform::display::newGroup(layer);
    seaRow->y = 1422 - 300;
    worldcup_map::renderPart(1, seaRow, false);
    worldcup_map::renderPart(2, islandRow, false);
    rt_->advance(5500);
  }
};

TEST_F(WorldcupMapShots, IslandOnDay12Point5) {
  const struct {
    double width;
    const char* name;
  } screens[] = {{800, "worldcup_map_day12.png"}, {657, "worldcup_map_day12_narrow.png"},
                 {1066, "worldcup_map_day12_tablet.png"}};
  for (const auto& s : screens) {
    drawMap(s.width);
    shoot(s.name);
  }
}

TEST_F(WorldcupMapShots, FinaleWithTheWinnersFlags) {
  for (double width : {800.0, 657.0}) {
    start(width, {{"wcWinner", "\"brazil\""}});
    ocean(width);
    auto row = platform::display::newGroup(rt_->stage().sceneLayer());
    worldcup_map::renderLastPart(row, false);
    rt_->advance(5200);
    shoot(width == 800 ? "worldcup_finale.png" : "worldcup_finale_narrow.png");
  }
}

}  // namespace
