// The daily-open bookkeeping of the start event: it waits for the network clock's first time
// and follows its date. The cases run on a clock synced to the device's time (as with a time
// given on the command line); one test syncs from a time server on another date.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "economy/coins_manager.hpp"
#include "foundation/time/time_peer.hpp"
#include "main_fixture.hpp"

namespace maintest {
namespace {

// Each test prepares stored settings, launches, and advances the clock by hand, because the
// bookkeeping runs only once the network clock has synced and one achievement is queued later
// still.
class BookkeepingTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    useProfile("iphone-x");  // achievements queue under "pva_" ids while not connected
    syncedClock = true;
  }
  // A store that has no queue yet reads as an empty object, so the answer is false.
  bool queued(const char* id) {
    return comm_datasaver::create("aches")->get("achIdToInc", Json::object()).contains(id);
  }
};

TEST_F(BookkeepingTest, DailyOpenCases) {
  // What earlier starts left behind. Zero or null means the setting is not written at all, which
  // differs from storing a zero.
  struct Prior {
    int wheelDaily = 0, lastOpenedDay = 0, aggregateOpens = 0;
    const char* firstOpenDay = nullptr;
    int dailySpins = 0;
  };
  // The date of the start, followed by the values expected after it; the spins are the difference
  // made by the launch, not a total.
  struct Case {
    const char* name;
    Prior prior;
    int y, m, d;
    int wheelDaily, lastOpenedDay, aggregateOpens;
    const char* firstOpenDay;
    int dailySpinsAdded;
    bool addicted, vansked;
  };
  // Days are days of the year: 5 March 2026 is 31 + 28 + 5 = 64. The streak grows from 63 to 64
  // and from 365 to 1, and a gap sets it back to 1. A spin left over stops a new grant but not the
  // streak: 1 becomes 2. From 3 February to 5 March is 30 days, which unlocks "pva_vansked"; 29
  // does not.
  const Case cases[] = {
      {"first run", {}, 2026, 3, 5, 64, 64, 0, "2026-03-05", 0, false, false},
      {"day 365 then day 1", {365, 365, 2, "2025-12-20"}, 2026, 1, 1, 1, 1, 3, "2025-12-20", 1, false, false},
      {"day 366 then day 1", {366, 366, 2, "2024-12-20"}, 2025, 1, 1, 1, 1, 1, "2024-12-20", 1, false, false},
      {"gap of two days", {60, 60, 3, "2026-03-01"}, 2026, 3, 3, 62, 62, 1, "2026-03-01", 1, false, false},
      {"same day again", {64, 64, 7, "2026-01-01"}, 2026, 3, 5, 64, 64, 7, "2026-01-01", 0, false, false},
      {"streak reaches 5", {63, 63, 4, "2026-03-01"}, 2026, 3, 5, 64, 64, 5, "2026-03-01", 1, true, false},
      {"streak of 4", {63, 63, 3, "2026-03-01"}, 2026, 3, 5, 64, 64, 4, "2026-03-01", 1, false, false},
      {"a daily spin still left", {63, 63, 1, "2026-03-01", 1}, 2026, 3, 5, 64, 64, 2, "2026-03-01", 0, false, false},
      {"29 days after the first open", {63, 63, 1, "2026-02-04"}, 2026, 3, 5, 64, 64, 2, "2026-02-04", 1, false, false},
      {"30 days after the first open", {63, 63, 1, "2026-02-03"}, 2026, 3, 5, 64, 64, 2, "2026-02-03", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest sets up once per test, so each row tears the fixture down and builds it again;
    // the last row's is torn down by GoogleTest.
    TearDown();
    SetUp();
    if (c.prior.wheelDaily) set(app_settings::wheelDaily, c.prior.wheelDaily);
    if (c.prior.lastOpenedDay) set(app_settings::lastOpenedDay, c.prior.lastOpenedDay);
    if (c.prior.aggregateOpens) set(app_settings::aggregateOpens, c.prior.aggregateOpens);
    if (c.prior.firstOpenDay) set(app_settings::firstOpenDay, c.prior.firstOpenDay);
    if (c.prior.dailySpins) coinsManager::update(Json{{"dailySpins", c.prior.dailySpins}}, std::nullopt, true);
    // Taken after the prior spins are stored, so the differences below count only what the launch
    // grants.
    const int daily0 = coinsManager::dailySpins(), spins0 = coinsManager::spins();
    setNow(c.y, c.m, c.d);
    launch();
    EXPECT_EQ(setting(app_settings::lastOpenedDay), c.prior.lastOpenedDay) << "not before the clock has synced";
    rt->advance(1);
    ASSERT_TRUE(NetworkClock::isSynced());

    EXPECT_EQ(setting(app_settings::wheelDaily), c.wheelDaily);
    EXPECT_EQ(setting(app_settings::lastOpenedDay), c.lastOpenedDay);
    EXPECT_EQ(setting(app_settings::aggregateOpens), c.aggregateOpens);
    EXPECT_EQ(setting(app_settings::firstOpenDay), c.firstOpenDay);
    EXPECT_EQ(coinsManager::dailySpins() - daily0, c.dailySpinsAdded);
    EXPECT_EQ(coinsManager::spins() - spins0, c.dailySpinsAdded);  // a daily spin is a spin too
    EXPECT_EQ(queued("pva_vansked"), c.vansked);
    // With the millisecond above this makes 2999, and the next one 3000: "pva_addicted" is queued
    // at exactly that point, while "pva_vansked" is there after the first.
    rt->advance(2998);
    EXPECT_FALSE(queued("pva_addicted"));
    rt->advance(1);
    EXPECT_EQ(queued("pva_addicted"), c.addicted);
  }
}

TEST_F(BookkeepingTest, TheDailySpinAndTheOpeningDaysWaitForTheServersDate) {
  syncedClock = false;
  timetest::TimePeer peer;  // answers Thu, 05 Mar 2026: day 64
  NetworkClock::setTimeSourceUrl(peer.url());
  set(app_settings::wheelDaily, 20);
  set(app_settings::lastOpenedDay, 63);
  set(app_settings::aggregateOpens, 4);
  set(app_settings::firstOpenDay, "2026-03-01");
  setNow(2026, 1, 20);  // the device says day 20: its date would grant nothing
  const int daily0 = coinsManager::dailySpins();
  launch();
  EXPECT_EQ(setting(app_settings::wheelDaily), 20);
  EXPECT_EQ(setting(app_settings::lastOpenedDay), 63);
  // The time server answers in real time, which advancing the game's clock does not provide, so
  // each round also sleeps. The limit of 2000 rounds ends the wait if no answer comes.
  for (int i = 0; i < 2000 && !NetworkClock::isSynced(); ++i) {
    rt->advance(16);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(NetworkClock::isSynced());
  EXPECT_EQ(setting(app_settings::wheelDaily), 64);
  EXPECT_EQ(setting(app_settings::lastOpenedDay), 64);
  // Day 63 to the server's day 64 is consecutive, so 4 becomes 5, and that queues "pva_addicted"
  // below.
  EXPECT_EQ(setting(app_settings::aggregateOpens), 5);
  EXPECT_EQ(coinsManager::dailySpins() - daily0, 1);
  // A full 3000 ms from here, however many rounds the sync took.
  rt->advance(3000);
  EXPECT_TRUE(queued("pva_addicted"));
}

TEST_F(BookkeepingTest, SecondStartOfTheDayChangesNothing) {
  set(app_settings::firstOpenDay, "2026-01-01");  // 63 days: every first start of a day unlocks
  launch();
  rt->advance(1);
  // The whole settings document is kept, so a change to any key by the second start shows up.
  const Json before = comm_datasaver::create("settings1")->document();
  ASSERT_TRUE(queued("pva_vansked"));
  // Emptied so that whatever is found at the end was queued by the second start.
  comm_datasaver::create("aches")->set("achIdToInc", Json::object());

  relaunch(2026, 3, 5, 18);
  rt->advance(1);
  Json after = comm_datasaver::create("settings1")->document();
  // The launch count rises with every start, so it is taken out of both sides and checked alone.
  after.erase(app_settings::appLaunchCount);
  Json expected = before;
  expected.erase(app_settings::appLaunchCount);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(setting(app_settings::appLaunchCount), 2);
  // Long enough for the achievement that is queued 3000 ms after a start.
  rt->advance(3000);
  EXPECT_EQ(comm_datasaver::create("aches")->get("achIdToInc"), Json::object());
}

}  // namespace
}  // namespace maintest
