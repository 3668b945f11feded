// The daily button and the calendar routing by event days, the after-event buttons, the
// monthly island's download failure, the daily introduction and the star badge.
#include "daily/daily_progress.hpp"
#include "flows_fixture.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "map/daily_view.hpp"

namespace flows_tests {
namespace {

class DailyRouting : public FlowsTest {
 protected:
  void SetUp() override {
    FlowsTest::SetUp();
    calendars = 0;
    useDays(std::nullopt, std::nullopt);
  }
  void useDays(std::optional<double> ramadan, std::optional<double> worldcup, Json monthly = nullptr,
               std::string monthlyAnswer = "error") {
    map_daily::Hooks h;
    h.ramadanDay = [ramadan] { return ramadan; };
    h.worldcupDay = [worldcup] { return worldcup; };
    h.monthlyInfo = [monthly] { return monthly; };
    h.monthlySetup = [this, monthlyAnswer](const Json&, std::function<void(const std::string&)> done) {
      ++setups;
      pending = [done, monthlyAnswer] { done(monthlyAnswer); };
    };
    h.openCalendar = [this](const Ref<platform::Group>&) { ++calendars; };
    map_daily::setHooks(h);
  }
  int calendars = 0, setups = 0;
  std::function<void()> pending;
};

// Where a daily tap leads by the event days, and which after-event button shows.
TEST_F(DailyRouting, RoutingAndAfterEventButtonsByDay) {
  struct Case {
    std::optional<double> ramadan, worldcup;
    std::string scene;  // empty: the calendar
    std::string extra;  // "ramadan", "worldcup" or none
  };
  const std::vector<Case> cases{
      {std::nullopt, std::nullopt, "", ""},
      {15.5, std::nullopt, "scene_ramadan_map", ""},
      {30.2, std::nullopt, "scene_ramadan_map", ""},  // the 30th day of Ramadan: no after button yet
      {31.5, std::nullopt, "", "ramadan"},
      {37.9, std::nullopt, "", "ramadan"},
      {38.0, std::nullopt, "", ""},  // from day 38 on, none
      {std::nullopt, 30.5, "scene_worldcup_map", "worldcup"},  // both on the World Cup's 30th day
      {std::nullopt, 38.0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ramadan " << c.ramadan.value_or(-1) << " worldcup " << c.worldcup.value_or(-1));
    useDays(c.ramadan, c.worldcup);
    scene_map* m = openMap(40);
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->dailyView);
    EXPECT_EQ(bool(m->ramadanView), c.extra == "ramadan");
    EXPECT_EQ(bool(m->worldcupView), c.extra == "worldcup");
    opened().clear();
    calendars = 0;
    m->showCalendar(false);
    rt->advance(400);
    if (c.scene.empty()) {
      EXPECT_EQ(calendars, 1);
      EXPECT_TRUE(opened().empty());
    } else {
      EXPECT_EQ(calendars, 0);
      ASSERT_EQ(opened().size(), 1u);
      EXPECT_EQ(opened()[0].name, c.scene);
    }
  }
}

// A return from a daily puzzle: during Ramadan the map stays as it is; outside the events the
// calendar opens over it.
TEST_F(DailyRouting, ReturnFromADailyPuzzle) {
  app_settings::set(app_settings::lastStars, "2026-12-01");
  useDays(10, std::nullopt);
  openMap(40);
  EXPECT_EQ(calendars, 0);
  EXPECT_FALSE(wasOpened("scene_ramadan_map"));
  useDays(std::nullopt, std::nullopt);
  openMap(40);
  EXPECT_EQ(calendars, 1);
}

TEST_F(DailyRouting, MonthlyIslandFailureAllowsAnotherTry) {
  useDays(std::nullopt, std::nullopt, Json{{"id", 7}}, "error");
  scene_map* m = openMap(40);
  ASSERT_TRUE(m);
  m->showCalendar(false);
  m->showCalendar(false);  // a tap while the download runs does nothing
  EXPECT_EQ(setups, 1);
  EXPECT_TRUE(m->downloadingMonthly);
  pending();
  rt->advance(200);
  EXPECT_EQ(dialogTitle(), map_daily::kMonthlyFailTitle);
  EXPECT_FALSE(m->downloadingMonthly);
  closeOverlay();

  useDays(std::nullopt, std::nullopt, Json{{"id", 7}}, "done");
  m->showCalendar(false);
  EXPECT_EQ(setups, 2) << "another try";
  pending();
  rt->advance(400);
  ASSERT_FALSE(opened().empty());
  EXPECT_EQ(opened().back().name, "scene_ramadan_map");
  EXPECT_EQ(opened().back().params["isRamadan"], false);
}

// The first time daily puzzles open: a temporary button and a popup whose button opens the
// calendar and takes the temporary button away.
TEST_F(DailyRouting, DailyIntroductionOnceFromItsLevel) {
  app_settings::set(app_settings::dailyExp, nullptr);
  openMap(29);
  EXPECT_FALSE(find("tmpDaily"));
  scene_map* m = openMap(30);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->tmpDailyView);
  EXPECT_EQ(dialogTitle(), map_daily::kIntroTitle);
  answer("positive");
  EXPECT_EQ(calendars, 1);
  EXPECT_FALSE(m->tmpDailyView);
  EXPECT_FALSE(find("tmpDaily"));
  openMap(31);
  EXPECT_FALSE(find("tmpDaily"));
}

// The star badge: the month totals from the first daily month to now; one at a time; none
// without a synced clock.
TEST_F(DailyRouting, StarBadgeShowsTheTotalOnce) {
  scene_map* m = openMap(40);
  ASSERT_TRUE(m);
  EXPECT_FALSE(find("starBadge")) << "no synced clock";
  timetest::TimePeer peer;  // the clock's answer: 5 March 2026
  NetworkClock::reset();
  NetworkClock::setTimeSourceUrl(peer.url());
  NetworkClock::sync();
  rt->runUntilIdle(20000);
  ASSERT_TRUE(NetworkClock::isSynced());
  dailyProgress::dailySolved(date(2026, 3, 3), 3);
  dailyProgress::dailySolved(date(2025, 1, 5), 2);
  dailyProgress::dailySolved(date(2026, 4, 5), 1);  // a month to come counts nothing yet
  EXPECT_EQ(map_daily::totalStars(), 5);
  map_daily::showTotalStars(*m, -120, 0);
  map_daily::showTotalStars(*m, -120, 0);
  EXPECT_EQ(count("starBadge"), 1);
  rt->advance(2000);
  auto number = std::dynamic_pointer_cast<platform::Text>(find("starTotal"));
  ASSERT_TRUE(number);
  EXPECT_EQ(number->text(), "5");
  rt->advance(4000);
  EXPECT_FALSE(find("starBadge"));
  NetworkClock::reset();
}

}  // namespace
}  // namespace flows_tests
