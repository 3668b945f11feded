#pragma once
// The game's calendar values. A `date` is a local wall-clock date-time without a time zone,
// held as two whole numbers: `daynum`, days since 1 January of year 1 in the proleptic
// Gregorian calendar (1 January 1970 is day 719162), and `dayfrc`, the time of day in ticks
// (1,000,000 per second). The same type serves as a signed span: the difference of two
// values, read with the span* getters (a span of minus one second is day -1 plus 86,399 s).
//
// Making a value:
//   date()                       the device's current local date-time
//   date(other)                  a copy
//   date::parse(text)            the date-time a text names; nothing when it cannot be read
//   date(unixSeconds)            1 January 1970 00:00:00 plus that many seconds (wall clock)
//   date(y, m, d [, h, mi, s, t])  month 13 is January of the next year, day 0 the last day
//                                of the month before; time parts carry the same way
//   date::create(record)         the stored form {daynum, dayfrc}; nothing for anything else
//
// Setters and adders change the value itself and return it, so calls chain; take copy()
// first where the original must stay as it is. A value converts to JSON as its stored form.
//
// Texts the game writes and reads back: "%F-%T" (2026-03-05-20:27:25), "%F%T"
// (2026-03-0520:27:25) and "%F" / "%Y-%m-%d" (2026-03-05). The parser also reads HTTP "Date"
// headers, the device's date text ("Thu Mar  5 20:27:25 2026"), "16 April 2018",
// "17 Feb 2026 20:00:00", "2019-12-1" and times of day alone ("23:59:59", day number 0).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

class date {
 public:
  static constexpr std::int64_t kTicksPerSecond = 1000000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
  // Day numbers are kept within this range (values beyond are clamped to it).
  static constexpr std::int64_t kMaxDaynum = 365242500;
  static constexpr std::int64_t kMinDaynum = -365242500;

  // The device's current local date-time.
  date();
  // 1 January 1970 00:00:00 plus that many seconds, as a wall-clock value (no zone).
  explicit date(double unixSeconds);
  date(int year, int month, int day, double hour = 0, double minute = 0, double second = 0,
       double ticks = 0);

  // The date-time a text names, or nothing when the text cannot be read (one "date: ..."
  // console line says why). A zone offset in the text ("+03:00", "GMT", "Z") turns the value
  // into UTC wall time.
  static std::optional<date> parse(std::string_view text);
  // The stored form back: a record with numeric `daynum` and `dayfrc`; nothing otherwise.
  static std::optional<date> create(const platform::Json& record);
  // The span a - b.
  static date diff(const date& a, const date& b);
  // Same year and same day of the year.
  static bool issameday(const date& a, const date& b);
  // (year of a - year of b) * 12 + (month of a - month of b); days are ignored.
  static int diffMonths(const date& a, const date& b);

  std::int64_t daynum() const { return daynum_; }
  std::int64_t dayfrc() const { return dayfrc_; }

  date copy() const { return *this; }

  int getyear() const;
  int getmonth() const;    // 1..12
  int getday() const;      // 1..31
  int getweekday() const;  // 1 = Sunday .. 7 = Saturday
  int getyearday() const;  // 1 for 1 January
  int gethours() const;
  int getminutes() const;
  int getseconds() const;  // whole seconds
  int getticks() const;    // ticks within the second

  // Day d of the same year and month; a day past the month's end runs on into the next.
  date& setday(int d);
  // Sets the time of day; an omitted part keeps its current value; parts past their range
  // carry (sethours(24, 0, 0, 0) is midnight of the next day).
  date& sethours(std::optional<double> hours = std::nullopt,
                 std::optional<double> minutes = std::nullopt,
                 std::optional<double> seconds = std::nullopt,
                 std::optional<double> ticks = std::nullopt);
  // Negative and fractional amounts allowed (1.5 days is 1 day and 12 hours).
  date& adddays(double n);
  date& addhours(double n);
  date& addseconds(double n);
  // The day of the month stays and runs on past the new month's end (31 January + 1 month
  // is 3 March, 2 March in a leap year).
  date& addmonths(int n);

  // The value read as a signed duration from day 0 at midnight, fractions kept.
  double spanticks() const;
  double spanseconds() const;
  double spanhours() const;
  double spandays() const;

  // Text of the value. "${Aarb}" (Arabic weekday name) and "${Barb}" (Arabic month name) are
  // replaced first, then "%Y" "%y" "%m" "%d" "%H" "%M" "%S" "%F" "%T" "%h" (English month
  // abbreviation) and "%%". Other tokens stay as written.
  std::string fmt(std::string_view format) const;
  // Text of the value read as a span, for countdowns: "%d" whole days (no padding), "%H" or
  // "%h" hours of the last day, "%M" or "%m" minutes, "%S" or "%s" seconds (two digits
  // each), "%T" the same as "%H:%M:%S", "%%" a "%". A negative span is written with a
  // leading "-" and its size. (fmt would read a span as a date of year 1: a span of 2 days
  // gives "%d" 03 and "%m" 01.)
  std::string spanfmt(std::string_view format) const;

  // Reads the value as UTC and turns it into the device's local wall-clock time of that
  // instant.
  date& tolocal();
  // Reads the value as local wall-clock time: whole seconds (floored) since 1 January 1970
  // 00:00:00 UTC.
  std::int64_t getUnixTimestamp() const;

  friend bool operator==(const date&, const date&) = default;
  friend std::strong_ordering operator<=>(const date&, const date&) = default;

 private:
  struct Raw {};
  date(Raw, std::int64_t daynum, std::int64_t dayfrc);
  void normalise();
  void addTicks(long double ticks);

  std::int64_t daynum_ = 0;
  std::int64_t dayfrc_ = 0;
};

// The stored form {daynum, dayfrc}.
void to_json(platform::Json& j, const date& d);
