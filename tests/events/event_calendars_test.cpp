// The three event calendars on a set clock: day numbers, level dates, windows, stars so far,
// levels in a row, the monthly island's look-up and its index.
#include <gtest/gtest.h>

#include "daily/daily_progress.hpp"
#include "events/event_calendar.hpp"
#include "events/monthly_utils.hpp"
#include "events/ramadan_utils.hpp"
#include "events/worldcup_utils.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace {

using platform::Json;

// Sets the wall clock and the remote settings, then compares what the event calendars answer.
// Ramadan and the World Cup count from a start text, while the monthly event must first look up
// its island, whose result can be kept for the run. Stars are saved by calendar date through
// dailyProgress and read back by event level, so the level dates tie the two together. Each test
// begins with reset run state and a fresh data root, and tests that need a new look-up reset again
// midway.
class EventCalendars : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-calendars");
    comm_datasaver::forgetAll();
    platform::console::setEcho(false);
    platform::console::clear();
  }
  void TearDown() override {
    platform::console::setEcho(true);
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  // The device clock (the network clock before its sync) at a local time, plus ms.
  void setNow(const char* when, int ms = 0) {
    // The text must be a readable date, as the parse result is used unchecked. Seconds become
    // milliseconds before ms is added.
    rt->clock().setWallUnixMs(::date::parse(when)->getUnixTimestamp() * 1000 + ms);
  }
  // One monthly island, [start, end, "mi_test"], with its info as a text.
  void monthlyIsland(const char* start, const char* end) {
    // The info is encoded twice: the inner dump makes the text {"parts":2}, the outer one wraps it
    // as a JSON string, so the reader has to decode it once more.
    setRemote({{"monthlyEnabled", "true"},
               {"monthlyIslands", Json::array({Json::array({start, end, "mi_test"})}).dump()},
               {"mi_test", Json(Json{{"parts", 2}}.dump()).dump()}});
  }
  static std::string day(const std::optional<::date>& d) { return d ? d->fmt("%Y-%m-%d") : "none"; }
  std::string root_;
};

TEST_F(EventCalendars, RamadanAndWorldCupDayNumbersAndLevelDates) {
  struct Case {
    const char* now;
    double ramadan;
  };
  // ramadanStart is built in as "17 Feb 2026 20:00:00".
  for (const Case& c : {Case{"17 Feb 2026 20:00:00", 1.0}, Case{"18 Feb 2026 08:00:00", 1.5},
                        Case{"18 Feb 2026 20:00:00", 2.0}, Case{"15 Feb 2026 08:00:00", -1.5}}) {
    SCOPED_TRACE(c.now);
    setNow(c.now);
    ASSERT_TRUE(RamadanUtils::ramadanDay());
    // Day 1.0 is the start itself and each 24 hours add one: 12 hours in gives 1.5, and 2.5 days
    // ahead gives 1 - 2.5 = -1.5.
    EXPECT_NEAR(*RamadanUtils::ramadanDay(), c.ramadan, 1e-6);
    EXPECT_NEAR(*eventCalendars::ramadan().day(), c.ramadan, 1e-6);
  }
  EXPECT_EQ(day(RamadanUtils::ramadanDayToDate(1)), "2026-02-18") << "level 1 keeps its stars on the next day";
  // Level n lies n days after the start's date: 17 February plus 30 days is 19 March.
  EXPECT_EQ(day(RamadanUtils::ramadanDayToDate(30)), "2026-03-19");
  dailyProgress::dailySolved(*::date::parse("2026-02-18"), 2);
  EXPECT_EQ(RamadanUtils::getStarsInDay(1), 2);

  // worldcupStart is built in as "18 Nov 2022 20:00:00".
  setNow("19 Nov 2022 08:00:00");
  EXPECT_NEAR(*WorldcupUtils::worldcupDay(), 1.5, 1e-6);
  EXPECT_EQ(day(WorldcupUtils::worldcupDayToDate(1)), "2022-11-19");
  EXPECT_EQ(WorldcupUtils::getIslandName(), "worldcup");
  EXPECT_EQ(WorldcupUtils::getMonthIndex(), 6);
  setRemote({{"worldcupEnabled", "false"}});
  EXPECT_FALSE(WorldcupUtils::worldcupDay());
  // Switched off, the event has no day number, so even the widest range does not contain it.
  EXPECT_FALSE(WorldcupUtils::worldcupDayInRange(-100, 100));
}

TEST_F(EventCalendars, EventWindows) {
  struct Case {
    double day;
    double from, to;
    bool in;
  };
  // The upper bound takes in its whole last day: 30.9 is within 1 to 30 and 31.0 is not. The lower
  // bound is exact, so 0.99 is out and 1.0 is in.
  const Case cases[] = {{30.9, 1, 30, true}, {31.0, 1, 30, false}, {1.0, 1, 30, true},
                        {0.99, 1, 30, false}, {-1.5, -2, 1, true}, {1.0, -2, 1, true}};
  const ::date start = *::date::parse("17 Feb 2026 20:00:00");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    ::date at = start;
    // Day 1 is the start, so the offset is one less than the day: 30.9 moves the date on by 29.9
    // days. adddays changes the date in place.
    at.adddays(c.day - 1);
    rt->clock().setWallUnixMs(at.getUnixTimestamp() * 1000 + at.getticks() / 1000);
    EXPECT_EQ(RamadanUtils::ramadanDayInRange(c.from, c.to), c.in);
  }
}

TEST_F(EventCalendars, StarsSoFarAndLevelsInARowStopAtTheCap) {
  // Three stars on each of the first 35 event days of Ramadan and of the World Cup.
  for (int n = 1; n <= 35; ++n) {
    dailyProgress::dailySolved(*RamadanUtils::ramadanDayToDate(n), 3);
    dailyProgress::dailySolved(*WorldcupUtils::worldcupDayToDate(n), 1);
  }
  struct Case {
    const char* now;
    int ramadanStars;
  };
  for (const Case& c : {Case{"22 Feb 2026 13:00:00", 15},  // day 5.7: levels 1 to 5
                        Case{"28 Mar 2026 20:00:00", 93},  // day 40: levels 1 to 31
                        Case{"17 Feb 2026 19:00:00", 0}}) {
    SCOPED_TRACE(c.now);
    setNow(c.now);
    // Only levels already begun count, at 3 stars each: 5 levels give 15, and day 40 stops at the
    // cap of 31 levels with 93. An hour before the start there are none.
    EXPECT_EQ(RamadanUtils::getMonthStars(), c.ramadanStars);
  }
  // The clock still stands before the start here, so the row of solved levels does not depend on
  // the current day.
  EXPECT_EQ(RamadanUtils::maxSolvedLevel(), 31);
  EXPECT_EQ(WorldcupUtils::maxSolvedLevel(), 30) << "all 30 World Cup levels";
  setNow("28 Dec 2022 20:00:00");
  // The date is well past level 30, and each World Cup level was saved with one star, hence 30.
  EXPECT_EQ(WorldcupUtils::getMonthStars(), 30);

  // Stars on levels 1, 2 and 4 only.
  dailyProgress::dailySolved(*RamadanUtils::ramadanDayToDate(3), 0);
  // Saving 0 replaced level 3's stars. The row ends at that gap, although later levels still have
  // theirs.
  EXPECT_EQ(RamadanUtils::maxSolvedLevel(), 2);
  EXPECT_EQ(eventCalendars::ramadan().maxSolvedLevel(), 2);

  setRemote({{"ramadanEnabled", "false"}});
  EXPECT_EQ(RamadanUtils::getMonthStars(), 0);
}

TEST_F(EventCalendars, MonthlyDayNumberTurnsAtTheDailyStartTime) {
  monthlyIsland("1 Mar 2024 00:00:00", "31 Mar 2024 00:00:00");
  setNow("1 Mar 2024 12:00:00");
  EXPECT_FALSE(MonthlyUtils::ramadanDay()) << "no island looked up yet";
  // ramadanDay does not look for the island by itself; without this call the day numbers below
  // would be empty.
  ASSERT_TRUE(MonthlyUtils::GetMonthlyInfo());
  struct Case {
    const char* now;
    int ms;
    double day;
  };
  for (const Case& c : {Case{"1 Mar 2024 12:00:00", 0, 1.5}, Case{"1 Mar 2024 23:59:59", 500, 2.99999},
                        Case{"2 Mar 2024 00:00:01", 0, 2.00001}}) {
    SCOPED_TRACE(c.now);
    setNow(c.now, c.ms);
    // The fraction is the time of day. Half a second before midnight the whole part is already 2
    // while the fraction is still close to 1, giving 2.99999; a second after midnight gives
    // 2.00001.
    EXPECT_NEAR(*MonthlyUtils::ramadanDay(), c.day, 1e-5);
  }
  // Here level 1 falls on the start date itself, not on the day after as in the other two events.
  EXPECT_EQ(day(MonthlyUtils::ramadanDayToDate(1)), "2024-03-01");
  EXPECT_EQ(day(MonthlyUtils::ramadanDayToDate(5)), "2024-03-05");
  EXPECT_EQ(MonthlyUtils::monthLength(), 30);
  EXPECT_EQ(MonthlyUtils::getMonthIndex(), 52);
  EXPECT_EQ(MonthlyUtils::getIslandName(), "mi_test");
  EXPECT_EQ(MonthlyUtils::GetMonthlyInfo(), (Json{{"parts", 2}})) << "a text decoded once more";
  // The clock was left at one second past midnight on 2 March, which is 29 days less a second
  // before the end.
  EXPECT_NEAR(MonthlyUtils::monthTimeToEnd()->spandays(), 29 - 1 / 86400.0, 1e-6);

  // Levels 1 to 31 have stars; the month has 30 levels.
  for (int n = 1; n <= 31; ++n) dailyProgress::dailySolved(*MonthlyUtils::ramadanDayToDate(n), 1);
  EXPECT_EQ(MonthlyUtils::maxSolvedLevel(), 30);
  setNow("3 Mar 2024 10:00:00");
  EXPECT_EQ(MonthlyUtils::getMonthStars(), 3);

  // The score of another event reads as invalid; the island's own is read.
  EXPECT_FALSE(MonthlyUtils::decodeRamadanScore(11045012).isValid);
  // The digits split as 52, 012 and 003: the island's month index, 12 stars and level 3. An event
  // accepts only a score that opens with its own index.
  const auto own = MonthlyUtils::decodeRamadanScore(52012003);
  EXPECT_TRUE(own.isValid);
  EXPECT_EQ(own.stars, 12);
  EXPECT_EQ(own.level, 3);
  EXPECT_FALSE(eventCalendars::ramadan().decodeScore(52012003).isValid);
}

TEST_F(EventCalendars, MonthlyLookUpIsKeptForTheRun) {
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    const char* now;
    std::optional<int> length;  // nothing: no island
  };
  // Both ends of the window belong to it. A length a second short of 31 days counts as 31, while
  // midnight to midnight gives 30.
  const Case cases[] = {
      {"ending a second before midnight", "1 Mar 2024 00:00:00", "31 Mar 2024 23:59:59", "10 Mar 2024 10:00:00", 31},
      {"now at the start", "1 Mar 2024 00:00:00", "31 Mar 2024 00:00:00", "1 Mar 2024 00:00:00", 30},
      {"now at the end", "1 Mar 2024 00:00:00", "31 Mar 2024 00:00:00", "31 Mar 2024 00:00:00", 30},
      {"a second after the end", "1 Mar 2024 00:00:00", "31 Mar 2024 00:00:00", "31 Mar 2024 00:00:01", {}},
      {"an unreadable start", "the first of March", "31 Mar 2024 00:00:00", "10 Mar 2024 10:00:00", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without these resets the island found for the previous case would answer for this one.
    platform::test_resets::runAll();
    app_configuration::resetRunCacheForTests();
    monthlyIsland(c.start, c.end);
    setNow(c.now);
    EXPECT_EQ(MonthlyUtils::GetMonthlyInfo().has_value(), c.length.has_value());
    // The length falls back to 30 without an island, so it cannot show whether one was found; the
    // checks around it do.
    EXPECT_EQ(MonthlyUtils::monthLength(), c.length.value_or(30));
    EXPECT_EQ(MonthlyUtils::getMonthIndex().has_value(), c.length.has_value());
  }

  // "No island" is remembered for the run: a list that arrives later is not walked.
  platform::test_resets::runAll();
  setRemote({{"monthlyEnabled", "true"}, {"monthlyIslands", "[]"}});
  setNow("10 Mar 2024 10:00:00");
  EXPECT_FALSE(MonthlyUtils::GetMonthlyInfo());
  monthlyIsland("1 Mar 2024 00:00:00", "31 Mar 2024 00:00:00");
  EXPECT_FALSE(MonthlyUtils::GetMonthlyInfo());
  EXPECT_FALSE(MonthlyUtils::getIslandName());
  EXPECT_FALSE(MonthlyUtils::ramadanDay());

  // Switched off, nothing is kept: the next look-up after switching on finds the island.
  platform::test_resets::runAll();
  monthlyIsland("1 Mar 2024 00:00:00", "31 Mar 2024 00:00:00");
  setRemote({{"monthlyEnabled", "false"}});
  EXPECT_FALSE(MonthlyUtils::GetMonthlyInfo());
  // Only the switch changes; the island list set before it is still in place.
  setRemote({{"monthlyEnabled", "true"}});
  EXPECT_TRUE(MonthlyUtils::GetMonthlyInfo());

  // Info missing under the key: nothing is kept, so it is found once it arrives.
  platform::test_resets::runAll();
  setRemote({{"monthlyIslands", R"([["1 Mar 2024 00:00:00", "31 Mar 2024 00:00:00", "mi_late"]])"}});
  EXPECT_FALSE(MonthlyUtils::GetMonthlyInfo());
  setRemote({{"mi_late", R"({"parts": 1})"}});
  // Asking for the name does the look-up itself, so no GetMonthlyInfo call is needed first.
  EXPECT_EQ(MonthlyUtils::getIslandName(), "mi_late");
}

TEST_F(EventCalendars, AnUnreadableStartTurnsTheEventOffWithOneLine) {
  setRemote({{"ramadanStart", R"("the 17th of February")"}});
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(RamadanUtils::ramadanDay());
    EXPECT_FALSE(RamadanUtils::ramadanDayToDate(1));
    // Without a readable start level 1 has no date, and so no stars.
    EXPECT_EQ(RamadanUtils::getStarsInDay(1), 0);
  }
  int lines = 0;
  for (const auto& line : platform::console::lines())
    if (line.rfind("RamadanUtils:", 0) == 0) ++lines;
  // Fifteen reads of the same bad text leave a single console line: it is reported once, not at
  // each read.
  EXPECT_EQ(lines, 1);
  // A new text is read again.
  setRemote({{"ramadanStart", R"("17 Feb 2026 20:00:00")"}});
  setNow("18 Feb 2026 08:00:00");
  EXPECT_NEAR(*RamadanUtils::ramadanDay(), 1.5, 1e-6);
}

TEST_F(EventCalendars, AnyCalendarLoadsTheStars) {
  std::optional<std::size_t> handed;
  EXPECT_FALSE(RamadanUtils::isStarsInfoReady([&](const auto& months) { handed = months.size(); }));
  // The callback has run before the call returned, though the call itself said false. It gets zero
  // months because nothing is saved yet.
  EXPECT_EQ(handed, 0u);
  EXPECT_TRUE(dailyProgress::isReady());
  // The stars are shared, so loading them through Ramadan makes them ready for the World Cup too.
  EXPECT_TRUE(WorldcupUtils::isStarsInfoReady());
  platform::test_resets::runAll();
  MonthlyUtils::GetMonthlyInfo();
  EXPECT_TRUE(MonthlyUtils::isStarsInfoReady());
}

}  // namespace
