#pragma once
// The monthly island's calendar. Configuration monthlyIslands lists entries
// [start text, end text, info key]; the first entry whose span holds now (both ends included)
// is the active island, and the configuration value under its key (a record, or a text that
// holds one) its info. What the first look-up of the run finds, info or "no entry", stays for
// the rest of the run (nothing is kept while monthlyEnabled is false, nor while an entry's
// info is missing or unreadable). An entry whose dates cannot be read is passed over with one
// console line.
//
// Level N keeps its stars under the entry's start plus N - 1 days; the month has as many
// levels as whole days (rounded up) between start and end. The day number turns at the time
// of day of dailyStartTime, and is known only once the active entry was looked up.
#include <cstdint>
#include <optional>
#include <string>

#include "events/event_calendar.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

namespace MonthlyUtils {

// The info of the entry that covers now, or nothing.
std::optional<platform::Json> GetMonthlyInfo();
// The number of monthly levels: ceil((end - start) in days); 30 without an entry.
int monthLength();
// The span from now to the entry's end; nothing without an entry.
std::optional<::date> monthTimeToEnd(bool useDeviceClock = false);
// The monthly day number (see above); nothing before an entry was found.
std::optional<double> ramadanDay(bool useDeviceClock = false);
bool ramadanDayInRange(double from, double to, bool useDeviceClock = false);
// The entry's start plus n - 1 days; nothing without an entry.
std::optional<::date> ramadanDayToDate(int n);
// (year - 2019) x 12 + (month - 12) + 1 of the entry's start, modulo 1000; nothing without one.
std::optional<int> getMonthIndex();
EventScore decodeRamadanScore(std::optional<std::int64_t> score);
int getStarsInDay(int n);
int getMonthStars();
int maxSolvedLevel();
// The info key of the active entry; nothing without active info.
std::optional<std::string> getIslandName();
bool isStarsInfoReady(const StarsInfoCallback& cb = {});

}  // namespace MonthlyUtils
