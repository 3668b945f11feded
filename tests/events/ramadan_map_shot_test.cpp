// The Ramadan map's two parts drawn from the generated art as the player sees them, on a
// phone as wide as the design and on a narrow one: released days with their star badges, the
// current day with its moon and countdown, the days to come on their moons, the award level.
// The pictures go to $PV_SHOT_DIR, else "ramadan_map_shots" in this run's shot folder.
#include <gtest/gtest.h>

#include "daily/daily.hpp"
#include "events/event_calendar.hpp"
#include "events/test_calendar.hpp"
#include "events/ramadan_map.hpp"
#include "foundation/config/colors.hpp"
#include "map/decor/map_decor.hpp"
#include "map/map_scenery.hpp"
#include "platform/display/stage.hpp"
#include "support/shot_fixture.hpp"

namespace {

using platform::Ref;

using events_tests::TestCalendar;

class RamadanMapShots : public ShotTest {
 protected:
  RamadanMapShots() : ShotTest("ramadan_map_shots") {}

  // Both parts stacked, the island's bottom 300 units above the screen's bottom.
  void drawMap(double width, bool isRamadan) {
    startRuntime(width, 1422);
    rt_->setFrameHook({});
    map_decor::install();
    map_scenery::install();
    eventCalendar::loadStars();
    cal.d = 9.4;
    const int stars[] = {3, 2, 3, 1, 3, 2, 2, 3};
    for (int n = 1; n <= 8; ++n) Daily::dailySolved(*cal.dayToDate(n), stars[n - 1]);
    auto layer = rt_->stage().sceneLayer();
    auto sea = platform::display::newRect(layer, width / 2, 711, width, 1422);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
    auto islandRow = platform::display::newGroup(layer);
    islandRow->y = 1422 - 300 - ramadan_map::part(2)->partH;
    auto seaRow = platform::display::newGroup(layer);
    seaRow->y = 1422 - 300;
    ramadan_map::renderPart(1, seaRow, false, isRamadan, cal);
    ramadan_map::renderPart(2, islandRow, false, isRamadan, cal);
    rt_->advance(1600);
  }
  TestCalendar cal;
};

TEST_F(RamadanMapShots, RamadanIslandOnDay9) {
  drawMap(800, true);
  shoot("ramadan_map_day9.png");
  drawMap(657, true);
  shoot("ramadan_map_day9_narrow.png");
}

TEST_F(RamadanMapShots, MonthlyTilesOnDay9) {
  drawMap(800, false);
  shoot("ramadan_map_monthly_tiles.png");
}

}  // namespace
