/*
 * Keeps a date as a day number, with 1 January of year 1 as day 0, plus microsecond ticks within
 * that day. Calendar fields are worked out from the day number by civilFromDays, and changes go
 * back through makeDay or addTicks and end in normalise. parse tries the strict readIso first and
 * the looser readFree second, then checks the ranges. No zone is stored: the default constructor
 * takes local time, a date built from Unix seconds is in UTC, and tolocal and getUnixTimestamp
 * cross between the two. The same type also serves as a span, the result of diff.
 */
#include "foundation/time/date.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/zone.hpp"

namespace {

// Added to a count of days since 1970 it gives a day number, and subtracted it gives the count
// that civilFromDays expects.
constexpr std::int64_t kUnixEpochDay = 719162;  // 1 January 1970
constexpr std::int64_t kSecondsPerDay = 86400;

// Sunday comes first, to match getweekday() - 1 as the index.
const std::array<const char*, 7> kArabicWeekdays = {
    "الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت"};
const std::array<const char*, 12> kArabicMonths = {
    "يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو",
    "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
const std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
const std::array<const char*, 12> kMonthAbbrevs = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<const char*, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division rounds towards zero, which would put negative values in the wrong day. Here -1
  // divided by 7 gives -1, and floorMod gives 6, so remainders for a positive divisor are never
  // negative.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Days since 1 January 1970 of a proleptic Gregorian date (month 1..12).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // January and February are counted with the year before, so the counted year starts in March and
  // a leap day falls at its very end, where it shifts no other month.
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0 for
  // March, 31 for April, 61 for May.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 is the distance from 1 March of year 0 to 1 January
  // 1970. For that January day the era is 4, yoe 369 and doy 306, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  int month;
  int day;
};

Civil civilFromDays(std::int64_t z) {
  // The inverse of daysFromCivil: move the origin back to 1 March of year 0, then peel off the
  // era, the year and the month.
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // The leap days are taken out before dividing by 365. On the last day of an era, doe 146096,
  // this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400, a year
  // too many.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Month 0 is March here, so 0 to 9 become March to December, and 10 and 11 become January and
  // February, for which the return adds back the year.
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// Day number of a date whose month and day may lie outside their ranges (they carry).
std::int64_t makeDay(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Month 14 of 2023 becomes February 2024, and month 0 becomes December of the year before. Days
  // carry because they are added to the first of the month: day 0 is the last day of the previous
  // month, and 31 February 2023 is 3 March.
  y += floorDiv(m - 1, 12);
  m = floorMod(m - 1, 12) + 1;
  return daysFromCivil(y, m, 1) + (d - 1) + kUnixEpochDay;
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(std::int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table directly, so it must be 1 to 12; parse tests the month before it
  // calls this.
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

std::string pad(std::int64_t v, int width) {
  char buf[32];
  // The width is a minimum: 7 at width 2 gives "07", while a longer number is written in full.
  std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
  return buf;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `word` is the beginning of `name`, ignoring case.
bool beginsName(std::string_view word, std::string_view name) {
  // An empty word would match any name; readFree passes words of two letters or more.
  if (word.size() > name.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(word[i]) != lower(name[i])) return false;
  return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && beginsName(a, b);
}

// --- Parsing ---------------------------------------------------------------------------

enum class Fault { None, Syntax, Invalid, Duplicate };

// What a reader found, not yet checked for range. An unset field means the text did not mention
// it, which parse relies on to choose defaults.
struct Fields {
  std::optional<std::int64_t> year, month, day, hour, minute, second;
  std::int64_t fraction = 0;  // ticks
  std::optional<std::int64_t> offset;  // seconds east of UTC
  bool monthFromNumber = false;
};

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  bool atEnd() const { return i_ >= s_.size(); }
  // Past the end this gives a zero byte, which is no digit, letter or separator, so the readers
  // can look ahead without testing the length.
  char peek(std::size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  std::size_t pos() const { return i_; }
  void seek(std::size_t p) { i_ = p; }
  void skip(std::size_t n = 1) { i_ = std::min(s_.size(), i_ + n); }
  void skipSpaces() {
    while (!atEnd() && isSpace(s_[i_])) ++i_;
  }
  bool take(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  // Exactly n digits.
  std::optional<std::int64_t> digits(int n) {
    std::int64_t v = 0;
    for (int k = 0; k < n; ++k) {
      if (!isDigit(peek(k))) return std::nullopt;
      v = v * 10 + (peek(k) - '0');
    }
    // The position moves only after all n digits were found, so a failed read consumes nothing.
    i_ += n;
    return v;
  }
  // Between lo and hi digits; sets the count read.
  std::optional<std::int64_t> digitsUpTo(int lo, int hi, int* count = nullptr) {
    int k = 0;
    std::int64_t v = 0;
    while (k < hi && isDigit(peek(k))) {
      // Eighteen digits fit in 64 bits; further ones are counted in k but leave the value alone,
      // so it cannot overflow.
      if (k < 18) v = v * 10 + (peek(k) - '0');  // long runs are refused by the caller
      ++k;
    }
    if (k < lo) return std::nullopt;
    i_ += k;
    if (count) *count = k;
    return v;
  }
  // "." and digits: the fraction in ticks (digits past the sixth are dropped).
  std::optional<std::int64_t> fraction() {
    if (peek() != '.' || !isDigit(peek(1))) return std::nullopt;
    ++i_;
    std::int64_t v = 0;
    int k = 0;
    while (isDigit(peek())) {
      if (k < 6) v = v * 10 + (peek() - '0');
      ++k;
      ++i_;
    }
    // Short fractions are filled up to six places: ".5" gives 500000, and ".1234567" gives 123456.
    for (; k < 6; ++k) v *= 10;
    return v;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

bool readIso(std::string_view text, Fields& f) {
  // Takes "2024-03-05", "2024-03" or "20240305", with an optional time and zone. Fields are stored
  // as they are read, so after a false result f may be partly filled.
  Reader r(text);
  auto year = r.digits(4);
  if (!year) return false;
  f.year = *year;
  if (r.take('-')) {
    auto month = r.digits(2);
    if (!month) return false;
    f.month = *month;
    if (r.take('-')) {
      auto day = r.digits(2);
      if (!day) return false;
      f.day = *day;
    } else {
      // A year and month alone mean the first of that month.
      f.day = 1;
    }
  } else {
    auto month = r.digits(2);
    auto day = month ? r.digits(2) : std::nullopt;
    if (!month || !day) return false;
    f.month = *month;
    f.day = *day;
  }
  // Optional time of day.
  const std::size_t beforeTime = r.pos();
  r.skipSpaces();
  const bool hadT = r.take('T') || r.take('t');
  if (isDigit(r.peek())) {
    auto h = r.digits(2);
    if (!h) return false;
    // The colons are optional, so "12:30:00" and "123000" read the same. The seconds are not:
    // "2024-03-05 12:30" fails here and is left to readFree.
    r.take(':');
    auto mi = r.digits(2);
    if (!mi) return false;
    r.take(':');
    auto s = r.digits(2);
    if (!s) return false;
    f.hour = *h;
    f.minute = *mi;
    f.second = *s;
    if (auto frac = r.fraction()) f.fraction = *frac;
  } else if (hadT) {
    // A "T" promises a time, so without digits after it the text is refused.
    return false;
  } else {
    r.seek(beforeTime);
  }
  // The end, or a zone.
  r.skipSpaces();
  if (r.take('Z') || r.take('z')) {
    f.offset = 0;
  } else if (r.peek() == '+' || r.peek() == '-') {
    const int sign = r.peek() == '-' ? -1 : 1;
    r.skip();
    auto h = r.digits(2);
    if (!h) return false;
    std::int64_t m = 0;
    const std::size_t p = r.pos();
    r.take(':');
    if (auto mm = r.digits(2)) {
      m = *mm;
    } else {
      // Minutes are optional in a zone. Going back over the colon makes "+05:" fail at the final
      // end test, while "+05", "+0530" and "+05:30" are accepted; the last gives 19800 seconds.
      r.seek(p);
    }
    f.offset = sign * (*h * 3600 + m * 60);
  }
  r.skipSpaces();
  return r.atEnd();
}

Fault readFree(std::string_view text, Fields& f, std::size_t& at) {
  Reader r(text);
  // Skips at most one separator after a number or word. A "-" directly after a number is therefore
  // a date separator and not the sign of a zone.
  auto separator = [&r] {
    const char c = r.peek();
    if (c == '/' || c == '\\' || c == ' ' || c == ',' || c == '-') r.skip();
  };
  while (!r.atEnd()) {
    // Kept for the error line: on a fault, this is where the piece that could not be read begins.
    at = r.pos();
    const char c = r.peek();
    // A time of day.
    {
      // A time is tried first, since its hour looks like any other number until the colon. If no
      // colon and minute follow, the position goes back and the same characters are read again
      // below.
      const std::size_t start = r.pos();
      if (c == 'T' || c == ':') r.skip();
      int hk = 0;
      auto h = r.digitsUpTo(1, 2, &hk);
      if (h && r.take(':')) {
        if (auto mi = r.digitsUpTo(1, 2)) {
          if (f.hour) return Fault::Duplicate;
          f.hour = *h;
          f.minute = *mi;
          f.second = 0;
          const std::size_t p = r.pos();
          if (r.take(':')) {
            if (auto s = r.digitsUpTo(1, 2)) {
              f.second = *s;
            } else {
              // A colon without digits after it is given back, and the next pass of the loop deals
              // with it.
              r.seek(p);
            }
          }
          if (auto frac = r.fraction()) f.fraction = *frac;
          r.skipSpaces();
          continue;
        }
      }
      r.seek(start);
    }
    if (isDigit(c)) {
      int k = 0;
      auto n = r.digitsUpTo(1, 64, &k);
      if (k > 9) return Fault::Invalid;
      separator();
      // A number is a year if it is 70 or more, has over three digits, or comes when month and day
      // are known; otherwise it is the month and then the day. In "3/5/24", 3 is the month, 5 the
      // day and 24 the year.
      if (*n >= 70 || (f.month && f.day && !f.year) || k > 3) {
        if (f.year) return Fault::Duplicate;
        // Short years count from 1900, so "24" is 1924, while "0024", with four digits, stays 24.
        f.year = (*n < 100 && k <= 3) ? *n + 1900 : *n;
      } else if (f.month) {
        if (f.day) return Fault::Duplicate;
        f.day = *n;
      } else {
        f.month = *n;
        // Remembered because a month name may still follow and show that this number was the day.
        f.monthFromNumber = true;
      }
    } else if (isAlpha(c)) {
      std::size_t len = 0;
      while (isAlpha(r.peek(len))) ++len;
      const std::string_view word = text.substr(r.pos(), len);
      if (len == 1 && (c == 'Z' || c == 'z')) {
        r.skip();
        r.skipSpaces();
        if (!r.atEnd()) return Fault::Syntax;
        if (f.offset) return Fault::Duplicate;
        f.offset = 0;
        // A lone "Z" has to be the last thing in the text, which was tested just above, so reading
        // ends here.
        break;
      }
      if (len < 2) return Fault::Syntax;
      r.skip(len);
      separator();
      int month = 0;
      // The first match wins, so a short form goes to the earlier month: "ma" is March and "ju" is
      // June.
      for (int m = 0; m < 12 && !month; ++m)
        if (beginsName(word, kMonthNames[m])) month = m + 1;
      if (month) {
        // In "5 March", 5 was first stored as the month; the name now takes that place and 5
        // becomes the day.
        if (f.monthFromNumber && !f.day && !f.year) {
          f.day = f.month;
          f.month = month;
          f.monthFromNumber = false;
        } else if (f.month) {
          return Fault::Duplicate;
        } else {
          f.month = month;
        }
      } else if (equalsNoCase(word, "GMT") || equalsNoCase(word, "UTC")) {
        if (f.offset) return Fault::Duplicate;
        f.offset = 0;
      } else {
        // Weekday names are accepted and dropped; they are not compared with the date. A word that
        // is none of the known names is a syntax error.
        bool weekday = false;
        for (const char* w : kWeekdayNames) weekday = weekday || beginsName(word, w);
        if (!weekday) return Fault::Syntax;
      }
    } else if (c == '+' || c == '-') {
      const int sign = c == '-' ? -1 : 1;
      r.skip();
      std::int64_t hours = 0, minutes = 0;
      const std::size_t p = r.pos();
      auto h = r.digitsUpTo(1, 2);
      if (h && r.take(':')) {
        auto m = r.digits(2);
        if (!m) return Fault::Syntax;
        hours = *h;
        minutes = *m;
      } else {
        r.seek(p);
        int k = 0;
        auto v = r.digitsUpTo(1, 4, &k);
        if (!v) return Fault::Syntax;
        // Without a colon, a value below 24 is whole hours, and a larger one is hours and minutes
        // run together: "+5" is 5 hours, "+0530" is 530 and so 5 hours 30 minutes.
        if (*v < 24) {
          hours = *v;
        } else {
          hours = *v / 100;
          minutes = *v % 100;
        }
      }
      if (f.offset) return Fault::Duplicate;
      f.offset = sign * (hours * 3600 + minutes * 60);
    } else {
      return Fault::Syntax;
    }
    r.skipSpaces();
  }
  return Fault::None;
}

std::string withoutParentheses(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '(') {
      // The depth count finds the bracket that closes the outermost one, so nested comments are
      // removed together.
      int depth = 0;
      std::size_t j = i;
      for (; j < text.size(); ++j) {
        if (text[j] == '(') ++depth;
        if (text[j] == ')' && --depth == 0) break;
      }
      // An opening bracket that is not closed is copied like any other character, and the readers
      // then refuse the text.
      if (j < text.size()) {
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
  std::size_t start = 0;
  while (start < out.size() && isSpace(out[start])) ++start;
  return out.substr(start);
}

}  // namespace

// --- Construction ------------------------------------------------------------------------

date::date(Raw, std::int64_t daynum, std::int64_t dayfrc) : daynum_(daynum), dayfrc_(dayfrc) {
  // The parts may arrive out of range: diff passes a negative dayfrc when the first time of day is
  // the earlier one.
  normalise();
}

date::date() {
  std::int64_t ms;
  if (auto* rt = platform::Runtime::currentOrNull()) {
    ms = rt->clock().wallUnixMs();
  } else {
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
             .count();
  }
  // Rounding down keeps the milliseconds added below between 0 and 999 for times before 1970 as
  // well.
  const std::int64_t secs = floorDiv(ms, 1000);
  const platform::zone::Fields lf = platform::zone::localFields(secs);
  daynum_ = makeDay(lf.year, lf.month, lf.day);
  dayfrc_ = (lf.hour * 3600LL + lf.minute * 60LL + lf.second) * kTicksPerSecond +
            floorMod(ms, 1000) * 1000;
  normalise();
}

date::date(double unixSeconds) : daynum_(kUnixEpochDay) {
  // The seconds are counted from 1970 in UTC and keep their fraction. A NaN or infinite value adds
  // nothing and leaves 1 January 1970.
  addTicks(static_cast<long double>(unixSeconds) * kTicksPerSecond);
}

date::date(int year, int month, int day, double hour, double minute, double second,
           double ticks)
    : daynum_(makeDay(year, month, day)) {
  // Each part may exceed its usual range and carries over: hour 25 is 1 o'clock on the next day.
  addTicks(static_cast<long double>(hour) * kTicksPerHour +
           static_cast<long double>(minute) * kTicksPerMinute +
           static_cast<long double>(second) * kTicksPerSecond + ticks);
}

std::optional<date> date::parse(std::string_view input) {
  const std::string text = withoutParentheses(input);
  Fields f;
  Fault fault = Fault::None;
  std::size_t at = 0;
  if (!readIso(text, f)) {
    // Clears what the failed strict attempt left behind; otherwise readFree would report those
    // fields as duplicates.
    f = Fields{};
    fault = readFree(text, f, at);
  }
  if (fault == Fault::None) {
    at = text.size();
    // A year or a time of day is required. A year alone means 1 January, and a time alone falls on
    // day 0, but a month without a day, as in "March 2024", is refused.
    if (!f.year && !f.hour) {
      fault = Fault::Syntax;
    } else if (f.month.has_value() != f.day.has_value()) {
      fault = Fault::Invalid;
    } else if (f.month && (*f.month < 1 || *f.month > 12 || *f.day < 1 ||
                           *f.day > daysInMonth(f.year.value_or(1), static_cast<int>(*f.month)))) {
      // With no year given, the days are checked against year 1, which is not a leap year, so 29
      // February then needs its year.
      fault = Fault::Invalid;
    } else if (f.hour && (*f.hour > 23 || *f.minute > 59 || *f.second > 59)) {
      // Hour 24 and second 60 are refused rather than carried, unlike in the constructor that
      // takes numbers.
      fault = Fault::Invalid;
    }
  }
  if (fault != Fault::None) {
    const char* what = fault == Fault::Syntax    ? "syntax error"
                       : fault == Fault::Invalid ? "invalid date"
                                                 : "duplicate value";
    platform::console::print("date: " + std::string(what) + " at " + std::to_string(at) +
                             ": \"" + std::string(input) + "\"");
    return std::nullopt;
  }
  std::int64_t day = 0;
  if (f.year) {
    day = makeDay(*f.year, f.month.value_or(1), f.day.value_or(1));
  } else if (f.month) {
    day = makeDay(1, *f.month, *f.day);
  }
  std::int64_t frc = f.fraction;
  if (f.hour) frc += *f.hour * kTicksPerHour + *f.minute * kTicksPerMinute + *f.second * kTicksPerSecond;
  date d(Raw{}, day, frc);
  // The offset is east of UTC and is taken away to reach UTC: 12:00 at "+02:00" becomes 10:00.
  // Without an offset the fields stay as written.
  if (f.offset && *f.offset != 0) d.addseconds(static_cast<double>(-*f.offset));
  return d;
}

std::optional<date> date::create(const platform::Json& record) {
  if (!record.is_object()) return std::nullopt;
  auto dn = record.find("daynum");
  auto df = record.find("dayfrc");
  if (dn == record.end() || df == record.end() || !dn->is_number() || !df->is_number())
    return std::nullopt;
  const double n = dn->get<double>();
  const double f = df->get<double>();
  if (!std::isfinite(n) || !std::isfinite(f)) return std::nullopt;
  date d(Raw{}, 0, 0);
  // Clamped while still a double, because casting one beyond the integer's range is undefined. A
  // fraction of a day in daynum is cut off, not turned into ticks.
  d.daynum_ = static_cast<std::int64_t>(
      std::clamp(std::trunc(n), static_cast<double>(kMinDaynum), static_cast<double>(kMaxDaynum)));
  // Goes through addTicks so that a dayfrc below 0 or above a day carries into the day number.
  d.addTicks(f);
  return d;
}

date date::diff(const date& a, const date& b) {
  // The result is a span, meant for the span methods and spanfmt, not for the calendar getters.
  // One hour less than zero is held as day -1 with 23 hours of ticks.
  return date(Raw{}, a.daynum_ - b.daynum_, a.dayfrc_ - b.dayfrc_);
}

bool date::issameday(const date& a, const date& b) {
  return a.getyear() == b.getyear() && a.getyearday() == b.getyearday();
}

int date::diffMonths(const date& a, const date& b) {
  // Days are ignored: from 31 January to 1 February counts as one month.
  return (a.getyear() - b.getyear()) * 12 + (a.getmonth() - b.getmonth());
}

// --- Normalisation ---------------------------------------------------------------------

void date::normalise() {
  // The day must take its carry before dayfrc_ is reduced. Afterwards dayfrc_ is at least 0 and
  // below one day, which the time getters depend on: -1 tick becomes the last tick of the day
  // before.
  daynum_ += floorDiv(dayfrc_, kTicksPerDay);
  dayfrc_ = floorMod(dayfrc_, kTicksPerDay);
  if (daynum_ > kMaxDaynum) {
    daynum_ = kMaxDaynum;
  } else if (daynum_ < kMinDaynum) {
    daynum_ = kMinDaynum;
  }
}

void date::addTicks(long double ticks) {
  if (!std::isfinite(ticks)) return;
  // Rounding down leaves a remainder that is not negative: minus half a day is split into -1 day
  // and half a day of ticks.
  long double days = std::floor(ticks / kTicksPerDay);
  const long double rest = ticks - days * kTicksPerDay;
  // Keeps a huge amount within what the cast can hold; normalise then applies the real limits to
  // the sum.
  days = std::clamp(days, -4.0L * kMaxDaynum, 4.0L * kMaxDaynum);
  daynum_ += static_cast<std::int64_t>(days);
  // Rounding can bring the remainder up to a full day, which normalise carries over.
  dayfrc_ += static_cast<std::int64_t>(std::llround(rest));
  normalise();
}

// --- Getters ---------------------------------------------------------------------------

int date::getyear() const { return static_cast<int>(civilFromDays(daynum_ - kUnixEpochDay).year); }
int date::getmonth() const { return civilFromDays(daynum_ - kUnixEpochDay).month; }
int date::getday() const { return civilFromDays(daynum_ - kUnixEpochDay).day; }
// Sunday is 1 and Saturday 7. Day 0 is a Monday and gives 2; 1 January 1970 gives 719163 mod 7 + 1
// = 5, a Thursday.
int date::getweekday() const { return static_cast<int>(floorMod(daynum_ + 1, 7)) + 1; }
int date::getyearday() const {
  return static_cast<int>(daynum_ - makeDay(getyear(), 1, 1)) + 1;
}
int date::gethours() const { return static_cast<int>(dayfrc_ / kTicksPerHour); }
int date::getminutes() const { return static_cast<int>(dayfrc_ / kTicksPerMinute % 60); }
int date::getseconds() const { return static_cast<int>(dayfrc_ / kTicksPerSecond % 60); }
int date::getticks() const { return static_cast<int>(dayfrc_ % kTicksPerSecond); }

// --- Setters and adders ----------------------------------------------------------------

date& date::setday(int d) {
  const Civil c = civilFromDays(daynum_ - kUnixEpochDay);
  // A day outside the month carries: 0 is the last day of the previous month, and 32 in January is
  // 1 February.
  daynum_ = makeDay(c.year, c.month, d);
  normalise();
  return *this;
}

date& date::sethours(std::optional<double> hours, std::optional<double> minutes,
                     std::optional<double> seconds, std::optional<double> ticks) {
  // Parts not given keep their present value. All four are read before dayfrc_ is cleared, which
  // is needed because addTicks adds to what is there.
  const long double h = hours ? *hours : gethours();
  const long double m = minutes ? *minutes : getminutes();
  const long double s = seconds ? *seconds : getseconds();
  const long double t = ticks ? *ticks : getticks();
  dayfrc_ = 0;
  addTicks(h * kTicksPerHour + m * kTicksPerMinute + s * kTicksPerSecond + t);
  return *this;
}

date& date::adddays(double n) {
  // Fractions count, so 0.5 moves the time by 12 hours; a negative number goes back.
  addTicks(static_cast<long double>(n) * kTicksPerDay);
  return *this;
}
date& date::addhours(double n) {
  addTicks(static_cast<long double>(n) * kTicksPerHour);
  return *this;
}
date& date::addseconds(double n) {
  addTicks(static_cast<long double>(n) * kTicksPerSecond);
  return *this;
}

date& date::addmonths(int n) {
  const Civil c = civilFromDays(daynum_ - kUnixEpochDay);
  // The day is kept and may spill over: 31 January 2023 plus one month is 3 March. A negative n
  // works too, since makeDay carries months both ways.
  daynum_ = makeDay(c.year, static_cast<std::int64_t>(c.month) + n, c.day);
  normalise();
  return *this;
}

// --- Spans -----------------------------------------------------------------------------

double date::spanticks() const {
  return static_cast<double>(static_cast<long double>(daynum_) * kTicksPerDay + dayfrc_);
}
double date::spanseconds() const {
  // The spans measure the whole length, not one field: 1 day and 6 hours gives 30 in spanhours and
  // 1.25 in spandays.
  return static_cast<double>((static_cast<long double>(daynum_) * kTicksPerDay + dayfrc_) /
                             kTicksPerSecond);
}
double date::spanhours() const {
  return static_cast<double>((static_cast<long double>(daynum_) * kTicksPerDay + dayfrc_) /
                             kTicksPerHour);
}
double date::spandays() const {
  return static_cast<double>((static_cast<long double>(daynum_) * kTicksPerDay + dayfrc_) /
                             kTicksPerDay);
}

// --- Formatting ------------------------------------------------------------------------

std::string date::fmt(std::string_view format) const {
  const Civil c = civilFromDays(daynum_ - kUnixEpochDay);
  // Pass 1: ${name} tokens.
  std::string named;
  // Names are replaced before the % codes, so a token is matched on the format as the caller wrote
  // it.
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] == '$' && i + 1 < format.size() && format[i + 1] == '{') {
      std::size_t j = i + 2;
      while (j < format.size() && (isAlpha(format[j]) || isDigit(format[j]))) ++j;
      if (j < format.size() && format[j] == '}') {
        const std::string_view name = format.substr(i + 2, j - i - 2);
        if (name == "Aarb") {
          named += kArabicWeekdays[getweekday() - 1];
          i = j + 1;
          continue;
        }
        if (name == "Barb") {
          named += kArabicMonths[c.month - 1];
          i = j + 1;
          continue;
        }
        // An unknown name is copied with its braces, so it shows up in the result instead of
        // vanishing.
        named.append(format.substr(i, j + 1 - i));
        i = j + 1;
        continue;
      }
    }
    named += format[i++];
  }
  // Pass 2: % codes.
  std::string out;
  // A % with an unknown code, or at the very end, is printed as it stands. "%%Y" gives "%Y",
  // because the second % is used up with the first.
  for (std::size_t i = 0; i < named.size(); ++i) {
    const char ch = named[i];
    if (ch != '%' || i + 1 >= named.size()) {
      out += ch;
      continue;
    }
    const char code = named[i + 1];
    std::string rep;
    bool known = true;
    switch (code) {
      case 'Y': rep = pad(c.year, 4); break;
      // floorMod keeps the two digits positive for years below zero.
      case 'y': rep = pad(floorMod(c.year, 100), 2); break;
      case 'm': rep = pad(c.month, 2); break;
      case 'd': rep = pad(c.day, 2); break;
      case 'H': rep = pad(gethours(), 2); break;
      case 'M': rep = pad(getminutes(), 2); break;
      case 'S': rep = pad(getseconds(), 2); break;
      case 'F': rep = pad(c.year, 4) + "-" + pad(c.month, 2) + "-" + pad(c.day, 2); break;
      case 'T': rep = pad(gethours(), 2) + ":" + pad(getminutes(), 2) + ":" + pad(getseconds(), 2); break;
      case 'h': rep = kMonthAbbrevs[c.month - 1]; break;
      case '%': rep = "%"; break;
      default: known = false;
    }
    if (known) {
      out += rep;
      ++i;
    } else {
      out += ch;
    }
  }
  return out;
}

std::string date::spanfmt(std::string_view format) const {
  // Held in 128 bits so that days times ticks cannot overflow.
  __int128 total = static_cast<__int128>(daynum_) * kTicksPerDay + dayfrc_;
  const bool negative = total < 0;
  // The sign is taken off before splitting. Minus 90 minutes is stored as day -1 plus 22.5 hours;
  // negated as a whole it is 5400 seconds, so "%T" gives "-01:30:00".
  if (negative) total = -total;
  const auto days = static_cast<std::int64_t>(total / kTicksPerDay);
  const auto rest = static_cast<std::int64_t>(total % kTicksPerDay);
  // Hours are those left after whole days: for 26 hours "%H" gives "02", and the day shows only
  // where the format has "%d".
  const std::int64_t h = rest / kTicksPerHour;
  const std::int64_t m = rest / kTicksPerMinute % 60;
  const std::int64_t s = rest / kTicksPerSecond % 60;
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char ch = format[i];
    if (ch != '%' || i + 1 >= format.size()) {
      out += ch;
      continue;
    }
    std::string rep;
    bool known = true;
    switch (format[i + 1]) {
      case 'd': rep = std::to_string(days); break;
      // Either case of these letters means the same here, whereas in fmt "%m" is the month and
      // "%h" the month's short name.
      case 'H':
      case 'h': rep = pad(h, 2); break;
      case 'M':
      case 'm': rep = pad(m, 2); break;
      case 'S':
      case 's': rep = pad(s, 2); break;
      case 'T': rep = pad(h, 2) + ":" + pad(m, 2) + ":" + pad(s, 2); break;
      case '%': rep = "%"; break;
      default: known = false;
    }
    if (known) {
      out += rep;
      ++i;
    } else {
      out += ch;
    }
  }
  return out;
}

// --- Zones -----------------------------------------------------------------------------

date& date::tolocal() {
  // The present value is read as UTC, so a second call would shift it again.
  const std::int64_t utc = (daynum_ - kUnixEpochDay) * kSecondsPerDay + dayfrc_ / kTicksPerSecond;
  const platform::zone::Fields lf = platform::zone::localFields(utc);
  // The local fields are counted as if they were UTC; the difference is the zone's offset at that
  // instant. Adding it leaves the ticks below a second as they were.
  const std::int64_t local = (makeDay(lf.year, lf.month, lf.day) - kUnixEpochDay) * kSecondsPerDay +
                             lf.hour * 3600LL + lf.minute * 60LL + lf.second;
  addseconds(static_cast<double>(local - utc));
  return *this;
}

std::int64_t date::getUnixTimestamp() const {
  // Here the value is read as local time, so a date in UTC needs tolocal first. Ticks below a
  // second are dropped.
  const Civil c = civilFromDays(daynum_ - kUnixEpochDay);
  platform::zone::Fields f;
  f.year = static_cast<int>(c.year);
  f.month = c.month;
  f.day = c.day;
  f.hour = gethours();
  f.minute = getminutes();
  f.second = getseconds();
  auto same = [&f](const platform::zone::Fields& g) {
    return g.year == f.year && g.month == f.month && g.day == f.day && g.hour == f.hour &&
           g.minute == f.minute && g.second == f.second;
  };
  auto inst = platform::zone::localToInstant(f, platform::zone::Dst::Auto);
  // If the instant found shows other fields than those asked for, the conversion is tried once
  // more with daylight time on. The first answer stands if that yields nothing.
  if (inst && !same(inst->fields)) {
    if (auto dst = platform::zone::localToInstant(f, platform::zone::Dst::On)) inst = dst;
  }
  if (!inst) {
    // The platform could not convert: read the value as UTC.
    return (daynum_ - kUnixEpochDay) * kSecondsPerDay + dayfrc_ / kTicksPerSecond;
  }
  return inst->unixSeconds;
}

void to_json(platform::Json& j, const date& d) {
  // Writes the pair of numbers under the names that create looks for, so a stored date can be read
  // back.
  j = platform::Json{{"daynum", d.daynum()}, {"dayfrc", d.dayfrc()}};
}
