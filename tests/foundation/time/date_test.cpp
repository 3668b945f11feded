/*
 * Checks the date value: building it from calendar fields, numbers, texts and stored records,
 * moving it in place, taking differences and writing it as text. A date is a day count (daynum)
 * plus a part of a day in ticks (dayfrc), a million ticks to the second, and many cases pin down
 * how overflow carries from one into the other. The stored pair holds no zone. tolocal and
 * getUnixTimestamp go by the zone in force when they are called, so the fixture starts each test
 * in UTC and cases that need another zone set it themselves.
 */
#include "foundation/time/date.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/services/zone.hpp"
#include "support/runtime_fixture.hpp"

namespace zone = platform::zone;
using platform::Json;

namespace {

class DateTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no case runs in an unexpected
    // zone.
    ASSERT_TRUE(zone::setZone("UTC"));
  }
  void TearDown() override {
    // The zone is shared state: without this, a case that switched to Berlin would hand that zone
    // to whatever runs next.
    zone::setZone("UTC");
    RuntimeTest::TearDown();
  }
};

struct Ymdhms {
  int y, mo, d, h, mi, s;
};

Ymdhms fieldsOf(const date& v) {
  return {v.getyear(), v.getmonth(), v.getday(), v.gethours(), v.getminutes(), v.getseconds()};
}

// Comparing these texts rather than the structs lets a failed case print both dates in readable
// form. Ticks are left out, so fractions need a check of their own.
std::string show(const Ymdhms& f) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.y, f.mo, f.d, f.h, f.mi, f.s);
  return buf;
}

// Day 0 is 1 January of year 1, and weekdays run from 1 for Sunday to 7 for Saturday. The values
// fit (daynum + 1) mod 7 + 1: 719162 leaves 3 when divided by 7, which gives 5, a Thursday, for 1
// January 1970.
TEST_F(DateTest, DayNumbersAndWeekdays) {
  EXPECT_EQ(date(1, 1, 1).daynum(), 0);
  EXPECT_EQ(date(1970, 1, 1).daynum(), 719162);
  const date thursday(2026, 3, 5);
  EXPECT_EQ(thursday.getweekday(), 5);
  EXPECT_EQ(date(2026, 3, 1).getweekday(), 1);  // a Sunday
  EXPECT_EQ(date(2026, 3, 7).getweekday(), 7);  // a Saturday
  EXPECT_EQ(date(1, 1, 1).getweekday(), 2);     // 1 January of year 1 was a Monday
  EXPECT_EQ(date(1969, 12, 31).getweekday(), 4);
}

// The constructor carries fields that are out of range instead of refusing them: month 0 is
// December of the year before, and day 0 is the last day of the month before.
TEST_F(DateTest, CalendarCarriesAndLeapYears) {
  EXPECT_EQ(date(2026, 13, 1), date(2027, 1, 1));
  EXPECT_EQ(date(2026, 0, 15), date(2025, 12, 15));
  EXPECT_EQ(date(2026, 3, 0), date(2026, 2, 28));
  EXPECT_EQ(date(2024, 3, 0), date(2024, 2, 29));
  EXPECT_EQ(date(2000, 3, 0), date(2000, 2, 29));
  EXPECT_EQ(date(1900, 3, 0), date(1900, 2, 28));
  EXPECT_EQ(date(2026, 3, 1).adddays(-1), date(2026, 2, 28));
  // The carry starts at the smallest unit: 61 s is 1 min 1 s, 61 + 1 min is 1 h 2 min, and 25 + 1
  // h is one day and 2 h.
  EXPECT_EQ(date(2026, 1, 1, 25, 61, 61), date(2026, 1, 2, 2, 2, 1));
  EXPECT_EQ(date(2024, 12, 31).getyearday(), 366);
  EXPECT_EQ(date(2026, 12, 31).getyearday(), 365);
  EXPECT_EQ(date(2026, 1, 1).getyearday(), 1);

  // The day of the month is not clamped. 31 January plus a month is "31 February", which runs 3
  // days past the 28th to 3 March, or 2 days past the 29th in a leap year.
  EXPECT_EQ(date(2026, 1, 31).addmonths(1), date(2026, 3, 3));
  EXPECT_EQ(date(2024, 1, 31).addmonths(1), date(2024, 3, 2));
  EXPECT_EQ(date(2026, 11, 15).addmonths(3), date(2027, 2, 15));
  EXPECT_EQ(date(2026, 1, 15).addmonths(-1), date(2025, 12, 15));
  EXPECT_EQ(date(2026, 1, 20).setday(32), date(2026, 2, 1));
  EXPECT_EQ(date(2026, 3, 5, 10, 30).setday(1), date(2026, 3, 1, 10, 30));
}

TEST_F(DateTest, TimeOfDaySettersAndAdders) {
  date v(2026, 3, 5, 20, 27, 25, 123456);
  EXPECT_EQ(v.gethours(), 20);
  EXPECT_EQ(v.getminutes(), 27);
  EXPECT_EQ(v.getseconds(), 25);
  EXPECT_EQ(v.getticks(), 123456);

  date kept = v.copy();
  kept.sethours(8);  // minutes, seconds and ticks stay
  EXPECT_EQ(kept, date(2026, 3, 5, 8, 27, 25, 123456));
  EXPECT_EQ(v.gethours(), 20) << "copy() is independent";

  EXPECT_EQ(v.copy().sethours(24, 0, 0, 0), date(2026, 3, 6));
  EXPECT_EQ(v.copy().sethours(23, 59, 59, 0).addseconds(1), date(2026, 3, 6));
  // nullopt keeps the hour while the minutes are set; the seconds and ticks not passed stay as
  // well.
  EXPECT_EQ(v.copy().sethours(std::nullopt, 0), date(2026, 3, 5, 20, 0, 25, 123456));
  EXPECT_EQ(v.copy().sethours(-1, 0, 0, 0), date(2026, 3, 4, 23));

  EXPECT_EQ(date(2026, 3, 5).adddays(1.5), date(2026, 3, 6, 12));
  EXPECT_EQ(date(2026, 3, 5).addhours(-0.5), date(2026, 3, 4, 23, 30));
  EXPECT_EQ(date(2026, 3, 5).addseconds(0.25).getticks(), 250000);
  // Chained calls act on the same value.
  date chained(2026, 3, 5);
  chained.adddays(1).addhours(2).addseconds(3);
  EXPECT_EQ(chained, date(2026, 3, 6, 2, 0, 3));
}

// diff(a, b) is a minus b, and the result is itself a date whose day count may be negative.
TEST_F(DateTest, SpansAndDifferences) {
  const date a(2026, 3, 2, 10);
  const date b(2026, 3, 1, 12);
  const date ab = date::diff(a, b);
  EXPECT_NEAR(ab.spandays(), 22.0 / 24.0, 1e-12);
  EXPECT_DOUBLE_EQ(ab.spanhours(), 22);
  EXPECT_DOUBLE_EQ(ab.spanseconds(), 22 * 3600);
  EXPECT_DOUBLE_EQ(ab.spanticks(), 22 * 3600e6);
  const date ba = date::diff(b, a);
  EXPECT_DOUBLE_EQ(ba.spanhours(), -22);
  // dayfrc counts forward from daynum even in a negative span: -22 h is stored as day -1 plus 2 h.
  // Code that wants the signed length must use the span methods, not gethours.
  EXPECT_EQ(ba.gethours(), 2);
  EXPECT_EQ(ba.daynum(), -1);

  const date minusOne = date::diff(date(2026, 1, 1), date(2026, 1, 1, 0, 0, 1));
  EXPECT_EQ(minusOne.daynum(), -1);
  EXPECT_EQ(minusOne.dayfrc(), 86399 * date::kTicksPerSecond);
  EXPECT_DOUBLE_EQ(minusOne.spanseconds(), -1);

  // A span read with fmt is a date of year 1; spanfmt gives the span's own parts.
  const date span = date::diff(date(2026, 1, 3, 5), date(2026, 1, 1));
  // A span of 2 days 5 h is day number 2, and day 0 is the 1st, so fmt prints "03" where spanfmt
  // prints 2.
  EXPECT_EQ(span.fmt("%d"), "03");
  EXPECT_EQ(span.fmt("%H"), "05");
  EXPECT_EQ(span.spanfmt("%d days %H:%M:%S"), "2 days 05:00:00");
  // In spanfmt %h is the hours, while in fmt it is the short month name.
  EXPECT_EQ(span.spanfmt("%d days %h %m:m"), "2 days 05 00:m");
  EXPECT_EQ(date::diff(date(2026, 1, 1, 0, 1, 5), date(2026, 1, 1)).spanfmt("%T"), "00:01:05");
  // The sign is written once, before the days, even when they are 0; the other parts show the size
  // of the span, not the stored day -1 and 23:59:59.
  EXPECT_EQ(minusOne.spanfmt("%d %T"), "-0 00:00:01");
  EXPECT_EQ(date::diff(date(2026, 1, 1), date(2026, 1, 12, 1)).spanfmt("%dd %Hh %%"),
            "-11d 01h %");

  EXPECT_TRUE(date::issameday(date(2026, 3, 5, 1), date(2026, 3, 5, 23, 59)));
  EXPECT_FALSE(date::issameday(date(2025, 3, 5), date(2026, 3, 5)));
  // Only the calendar months count, not the days between: 31 December to 1 January is one day
  // apart but a full month.
  EXPECT_EQ(date::diffMonths(date(2026, 1, 1), date(2025, 12, 31)), 1);
  EXPECT_EQ(date::diffMonths(date(2025, 12, 31), date(2026, 3, 1)), -3);
}

// ${Aarb} and ${Barb} give the Arabic weekday and month names. Unknown directives, unknown ${...}
// names and a lone % at the end come out as they were written; only %% shrinks to one %.
TEST_F(DateTest, Formats) {
  const date v(2026, 3, 5, 20, 7, 5);
  struct Case {
    const char* format;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"${Aarb} - %d ${Barb}", "الخميس - 05 مارس"},
      {"${Aarb}: ", "الخميس: "},
      {"${Aarb} %d-${Barb}", "الخميس 05-مارس"},
      {"${Barb}", "مارس"},
      {"%Y-%m-%d", "2026-03-05"},
      {"%y-%m-%d", "26-03-05"},
      {"%F", "2026-03-05"},
      {"%F-%T", "2026-03-05-20:07:05"},
      {"%F%T", "2026-03-0520:07:05"},
      {"%h %H:%M:%S", "Mar 20:07:05"},
      {"100%% %Q ${Foo} ${} %", "100% %Q ${Foo} ${} %"},
  };
  for (const auto& c : cases) EXPECT_EQ(v.fmt(c.format), c.text) << c.format;
  EXPECT_EQ(date(2026, 1, 4).fmt("${Aarb} ${Barb}"), "الأحد يناير");
  EXPECT_EQ(date(2026, 12, 5).fmt("${Aarb} ${Barb}"), "السبت ديسمبر");
  EXPECT_EQ(date(987, 6, 1).fmt("%Y %y"), "0987 87");
}

// A zone offset is taken off, so the result is in UTC: 20:27:25+03:00 becomes 17:27:25, and
// 01:00:00-0230 becomes 03:30:00. Text in parentheses is skipped, a numeric date with slashes puts
// the month first, and the year 99 is read as 1999.
TEST_F(DateTest, ParsesEveryFormTheGameMeets) {
  struct Case {
    const char* text;
    Ymdhms expect;
  };
  const std::vector<Case> cases = {
      {"Thu, 05 Mar 2026 20:27:25 GMT", {2026, 3, 5, 20, 27, 25}},
      {"Thu Mar  5 20:27:25 2026", {2026, 3, 5, 20, 27, 25}},
      {"16 April 2018", {2018, 4, 16, 0, 0, 0}},
      {"17 Feb 2026 20:00:00", {2026, 2, 17, 20, 0, 0}},
      {"19 Dec 2025 9:30:00", {2025, 12, 19, 9, 30, 0}},
      {"19 Dec 2025 10:09:00", {2025, 12, 19, 10, 9, 0}},
      {"2019-12-1", {2019, 12, 1, 0, 0, 0}},
      {"2026-03-05", {2026, 3, 5, 0, 0, 0}},
      {"2026-03-0520:27:25", {2026, 3, 5, 20, 27, 25}},
      {"2026-03-05-20:27:25", {2026, 3, 5, 20, 27, 25}},
      {"2026-03-05T20:27:25", {2026, 3, 5, 20, 27, 25}},
      {"2026-03-05 20:27:25Z", {2026, 3, 5, 20, 27, 25}},
      {"20260305T202725", {2026, 3, 5, 20, 27, 25}},
      {"2026-03", {2026, 3, 1, 0, 0, 0}},
      {"2026-03-05T20:27:25+03:00", {2026, 3, 5, 17, 27, 25}},
      {"2026-03-05T01:00:00-0230", {2026, 3, 5, 3, 30, 0}},
      {"5 March 2026 20:27 +0300", {2026, 3, 5, 17, 27, 0}},
      {"5 March 2026 20:27 +3", {2026, 3, 5, 17, 27, 0}},
      {"  (the server's answer) 5/3/2026", {2026, 5, 3, 0, 0, 0}},  // month first
      {"march 5 99", {1999, 3, 5, 0, 0, 0}},
      {"Saturday, 29-Feb-2020 23:59:59 utc", {2020, 2, 29, 23, 59, 59}},
      // Month and day without a year: a time of day makes it readable (in year 1).
      {"16 April 10:30", {1, 4, 16, 10, 30, 0}},
      {"April 16 10:30", {1, 4, 16, 10, 30, 0}},
  };
  for (const auto& c : cases) {
    auto v = date::parse(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(show(fieldsOf(*v)), show(c.expect)) << c.text;
  }

  // A time alone falls on day 0, so it can be read as a plain time of day.
  auto timeOnly = date::parse("23:59:59");
  ASSERT_TRUE(timeOnly);
  EXPECT_EQ(timeOnly->daynum(), 0);
  EXPECT_EQ(timeOnly->dayfrc(), (23 * 3600 + 59 * 60 + 59) * date::kTicksPerSecond);
  auto midnight = date::parse("00:00:00");
  ASSERT_TRUE(midnight);
  EXPECT_EQ(*midnight, date(1, 1, 1));

  auto frac = date::parse("2026-03-05T20:27:25.75");
  ASSERT_TRUE(frac);
  EXPECT_EQ(frac->getticks(), 750000);
}

// The format "%F%T" puts no separator between day and hour ("2026-03-0520:27:25"), so the parser
// has to split them after two day digits.
TEST_F(DateTest, WrittenTextsParseBack) {
  const date v(2026, 3, 5, 20, 27, 25);
  for (const char* format : {"%F-%T", "%F%T"}) {
    auto back = date::parse(v.fmt(format));
    ASSERT_TRUE(back) << format;
    EXPECT_EQ(*back, v) << format;
  }
  for (const char* format : {"%F", "%Y-%m-%d"}) {
    auto back = date::parse(v.fmt(format));
    ASSERT_TRUE(back) << format;
    EXPECT_EQ(*back, date(2026, 3, 5)) << format;
  }
}

// Unlike the constructor, parse refuses fields out of range, so "2026-02-30" does not become 2
// March. A day and month without a year are refused too unless a time of day comes with them.
TEST_F(DateTest, UnreadableTextsGiveNothing) {
  for (const char* text :
       {"", "   ", "xxx", "hello 2026", "2026-13-01", "31 Feb 2026", "2026-02-30", "29 Feb 2025",
        "2026 2027", "12:00 13:00", "April", "16 April", "April 16", "16 2018", "25:00:00", "2026-03-05 20:61:00",
        "5 March 2026 PM", "5 March 2026 +", "1234567890123", "99999999999999999999999",
        "2026-03-05T"}) {
    // Cleared for each text, so that a line left by the previous one cannot satisfy the check
    // below.
    platform::console::clear();
    EXPECT_FALSE(date::parse(text).has_value()) << '"' << text << '"';
    EXPECT_TRUE(platform::console::contains("date: ")) << text;
  }
}

TEST_F(DateTest, StoredRecords) {
  const date v(2026, 3, 5, 20, 27, 25, 5);
  const Json record = v;
  EXPECT_EQ(record, (Json{{"daynum", v.daynum()}, {"dayfrc", v.dayfrc()}}));
  auto back = date::create(record);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, v);
  // 739679 is 5 March 2026. Both numbers must come back unchanged, without a detour through
  // calendar fields.
  auto exact = date::create(Json{{"daynum", 739679}, {"dayfrc", 12}});
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->daynum(), 739679);
  EXPECT_EQ(exact->dayfrc(), 12);
  // Both keys must be there and daynum must be a number; a missing key or a number held as text
  // gives no date, not a default.
  for (const Json& bad : {Json("2026-03-05"), Json(5), Json{{"daynum", 5}}, Json::object(),
                          Json{{"daynum", "5"}, {"dayfrc", 0}}, Json()}) {
    EXPECT_FALSE(date::create(bad).has_value()) << bad.dump();
  }
}

TEST_F(DateTest, NumbersCountSecondsFrom1970) {
  EXPECT_EQ(date(0.0), date(1970, 1, 1));
  EXPECT_EQ(date(86400.5), date(1970, 1, 2, 0, 0, 0, 500000));
  // Counting back from 1970 borrows a day: -1 s is the last second of 31 December 1969.
  EXPECT_EQ(date(-1.0), date(1969, 12, 31, 23, 59, 59));
  EXPECT_EQ(date(1772742445.0), date(2026, 3, 5, 20, 27, 25));
}

// tolocal reads the fields as UTC and shifts them to the zone; getUnixTimestamp reads them as
// local time. Calling tolocal twice would therefore shift twice.
TEST_F(DateTest, ZoneConversions) {
  EXPECT_EQ(date(1970, 1, 1).getUnixTimestamp(), 0);
  EXPECT_EQ(date(1970, 1, 1, 0, 0, 0, 999999).getUnixTimestamp(), 0);
  EXPECT_EQ(date(2026, 3, 5, 20, 27, 25).copy().tolocal(), date(2026, 3, 5, 20, 27, 25));

  // In this POSIX notation the sign is reversed: -3 means three hours ahead of UTC. Local midnight
  // is then 10800 s before midnight UTC.
  ASSERT_TRUE(zone::setZone("<+03>-3"));
  EXPECT_EQ(date(1970, 1, 1).getUnixTimestamp(), -10800);
  date base = *date::parse("Thu, 05 Mar 2026 20:27:25 GMT");
  base.tolocal();
  EXPECT_EQ(base, date(2026, 3, 5, 23, 27, 25));
  EXPECT_EQ(base.getUnixTimestamp(), 1772742445);
  // Late evening UTC is the next day here.
  EXPECT_EQ(date(2026, 12, 31, 22, 30).tolocal(), date(2027, 1, 1, 1, 30));

  ASSERT_TRUE(zone::setZone("Europe/Berlin"));
  EXPECT_EQ(date(2026, 1, 15, 12).tolocal(), date(2026, 1, 15, 13));
  EXPECT_EQ(date(2026, 7, 15, 12).tolocal(), date(2026, 7, 15, 14));
  EXPECT_EQ(date(2026, 1, 15, 13).getUnixTimestamp(), 1768478400);  // 12:00 UTC
  EXPECT_EQ(date(2026, 7, 15, 14).getUnixTimestamp(), 1784116800);  // 12:00 UTC
  // A local time that exists twice (the autumn change) still gives one of its two instants.
  const std::int64_t ambiguous = date(2026, 10, 25, 2, 30).getUnixTimestamp();
  // The two candidates are 00:30 UTC (02:30 summer time) and 01:30 UTC (02:30 winter time), 3600 s
  // apart.
  EXPECT_TRUE(ambiguous == 1792888200 || ambiguous == 1792891800) << ambiguous;
  // A local time that does not exist (the spring change skips 02:00 to 03:00) is read as
  // daylight-saving time once the platform's own reading lands on other fields: 02:30 CEST.
  EXPECT_EQ(date(2026, 3, 29, 2, 30).getUnixTimestamp(), 1774744200);  // 00:30 UTC
  // Fractions of a second are kept through tolocal.
  EXPECT_EQ(date(2026, 7, 15, 12, 0, 0, 250000).tolocal().getticks(), 250000);
}

TEST_F(DateTest, NowIsTheDeviceLocalTime) {
  rt->clock().setWallUnixMs(1772742445250LL);  // 2026-03-05 20:27:25.250 UTC
  // A date built without arguments reads the wall clock and converts it to the zone; 250 ms become
  // 250000 ticks.
  EXPECT_EQ(date(), date(2026, 3, 5, 20, 27, 25, 250000));
  ASSERT_TRUE(zone::setZone("<+03>-3"));
  EXPECT_EQ(date(), date(2026, 3, 5, 23, 27, 25, 250000));
  EXPECT_EQ(date().getUnixTimestamp(), 1772742445);
  rt->advance(1000);
  EXPECT_EQ(date().getseconds(), 26);
}

}  // namespace
