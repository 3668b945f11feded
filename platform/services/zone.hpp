#pragma once
// The device's time zone and the conversions between calendar fields and instants. The zone
// is an IANA name from the system's zone database ("Asia/Riyadh", "Europe/Berlin", "UTC") or
// a POSIX rule ("<+03>-3", "CET-1CEST,M3.5.0,M10.5.0/3"). Until one is set the process's own
// zone applies.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::zone {

struct Fields {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 = Sunday (filled by the conversions)
  int yearday = 0;  // 0-based day of the year (filled by the conversions)
  int isDst = -1;   // >0 daylight saving, 0 standard time, <0 unknown
};

enum class Dst { Auto, On, Off };

struct Instant {
  std::int64_t unixSeconds = 0;
  Fields fields;  // the fields of that instant in the zone (normalised)
};

// False (one "zone: ..." line, zone unchanged) for a name the system does not know.
bool setZone(std::string_view nameOrRule);
// The zone last set ("" when none was).
std::string name();

// Local fields to an instant. Fields outside their range carry (month 13 is January of the
// next year). Dst::Auto lets the zone rules decide; On/Off tell whether the fields are read
// as daylight-saving time. Nullopt when the fields cannot be converted.
std::optional<Instant> localToInstant(const Fields& local, Dst dst = Dst::Auto);
// An instant to local fields, and to UTC fields.
Fields localFields(std::int64_t unixSeconds);
Fields utcFields(std::int64_t unixSeconds);
// UTC fields to an instant (no zone involved).
std::int64_t utcToInstant(const Fields& utc);
// Seconds east of UTC at that instant (UTC+3 gives 10800).
long offsetAt(std::int64_t unixSeconds);

}  // namespace platform::zone
