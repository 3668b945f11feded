/*
 * Converts between calendar fields and Unix seconds through the C library. setZone selects the
 * zone by changing TZ for the whole process, so the local conversions depend on its last
 * successful call, while the UTC ones do not.
 */
#include "platform/services/zone.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "platform/core/console.hpp"

namespace platform::zone {
namespace {

std::string gName;

Fields fromTm(const std::tm& t) {
  Fields f;
  f.year = t.tm_year + 1900;
  f.month = t.tm_mon + 1;
  f.day = t.tm_mday;
  f.hour = t.tm_hour;
  f.minute = t.tm_min;
  f.second = t.tm_sec;
  f.weekday = t.tm_wday;
  f.yearday = t.tm_yday;
  f.isDst = t.tm_isdst;
  return f;
}

// The weekday and day of the year are left out: mktime and timegm ignore them on input and work
// them out.
std::tm toTm(const Fields& f) {
  std::tm t{};
  t.tm_year = f.year - 1900;
  t.tm_mon = f.month - 1;
  t.tm_mday = f.day;
  t.tm_hour = f.hour;
  t.tm_min = f.minute;
  t.tm_sec = f.second;
  t.tm_isdst = f.isDst;
  return t;
}

bool zoneFileExists(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  const char* dir = std::getenv("TZDIR");
  std::string base = dir && *dir ? dir : "/usr/share/zoneinfo";
  struct stat st {};
  // Groups of zones are directories, so "Europe" alone is refused by the regular-file test.
  return ::stat((base + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool looksLikePosixRule(const std::string& rule) {
  static const std::regex re(R"(^(<[A-Za-z0-9+-]{1,10}>|[A-Za-z]{3,10})[+-]?[0-9]{1,2}(:[0-9]{2}){0,2}(.*)$)");
  return std::regex_match(rule, re);
}

}  // namespace

bool setZone(std::string_view nameOrRule) {
  std::string n(nameOrRule);
  std::string tz;
  if (zoneFileExists(n)) {
    // The colon makes the C library read a zone file; a name such as "EST5EDT" that also fits the
    // rule pattern is taken as a file when one exists.
    tz = ":" + n;
  } else if (looksLikePosixRule(n)) {
    tz = n;
  } else {
    console::print("zone: unknown time zone \"" + n + "\"");
    return false;
  }
  ::setenv("TZ", tz.c_str(), 1);
  ::tzset();
  gName = n;
  return true;
}

std::string name() { return gName; }

std::optional<Instant> localToInstant(const Fields& local, Dst dst) {
  Fields f = local;
  f.isDst = dst == Dst::Auto ? -1 : dst == Dst::On ? 1 : 0;
  std::tm t = toTm(f);
  // -1 is also a real result, one second before 1970, so errno tells failure apart and must be
  // cleared first.
  errno = 0;
  std::time_t s = std::mktime(&t);
  if (s == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
  // mktime has normalised t in place, so the fields come back carried.
  return Instant{static_cast<std::int64_t>(s), fromTm(t)};
}

Fields localFields(std::int64_t unixSeconds) {
  std::time_t s = static_cast<std::time_t>(unixSeconds);
  std::tm t{};
  ::localtime_r(&s, &t);
  return fromTm(t);
}

Fields utcFields(std::int64_t unixSeconds) {
  std::time_t s = static_cast<std::time_t>(unixSeconds);
  std::tm t{};
  ::gmtime_r(&s, &t);
  return fromTm(t);
}

std::int64_t utcToInstant(const Fields& utc) {
  std::tm t = toTm(utc);
  t.tm_isdst = 0;
  return static_cast<std::int64_t>(::timegm(&t));
}

long offsetAt(std::int64_t unixSeconds) {
  std::time_t s = static_cast<std::time_t>(unixSeconds);
  std::tm t{};
  ::localtime_r(&s, &t);
  return t.tm_gmtoff;
}

}  // namespace platform::zone
