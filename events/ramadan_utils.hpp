#pragma once
// The Ramadan calendar: the event's day number from the clock, the date under which each of
// its 31 levels (the 31st the feast's puzzle) keeps its daily stars, the stars so far, the
// levels solved in a row, and the packed event score friends are placed by:
//   event index x 1,000,000 + stars x 1,000 + levels solved in a row
// with the configured ramadanIndex (11 built in: 45 stars and 12 levels give 11,045,012).
// An unreadable ramadanStart turns the event off (one console line).
#include <cstdint>
#include <optional>
#include <string>

#include "events/event_calendar.hpp"
#include "foundation/time/date.hpp"

namespace RamadanUtils {

inline constexpr int kLevels = 31;

using Score = EventScore;

std::string getIslandName();  // "ramadan"
// Days since the configured start (ramadanStart, local time) with the fraction, plus 1;
// nothing while ramadanEnabled is off. Read on the network clock.
std::optional<double> ramadanDay(bool useDeviceClock = false);
// The day number is there and from <= d < to + 1.
bool ramadanDayInRange(double from, double to, bool useDeviceClock = false);
// ramadanStart plus n days: the calendar day keys the level's stars.
std::optional<::date> ramadanDayToDate(int n);
int getStarsInDay(int n);
// The stars of the levels whose day has begun, up to level 31.
int getMonthStars();
// The first level without stars, less one (31 when all have stars).
int maxSolvedLevel();
int getMonthIndex();
std::int64_t encodeRamadanScore(std::optional<int> level, std::optional<int> stars);
Score decodeRamadanScore(std::optional<std::int64_t> score);
// The player's own score: encodeRamadanScore(maxSolvedLevel(), getMonthStars()).
std::int64_t getRamadanEncodedData();
// See EventCalendar::isStarsInfoReady.
bool isStarsInfoReady(const StarsInfoCallback& cb = {});

}  // namespace RamadanUtils
