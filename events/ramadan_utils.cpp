/*
 * Answers for the Ramadan event from two sources: the configuration gives the start, the switch
 * and the index, and the shared calendar object gives stars and solved levels. Scores are packed
 * here but decoded by that calendar.
 */
#include "events/ramadan_utils.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/stored_value.hpp"

namespace RamadanUtils {
namespace {

std::optional<::date> start() {
  return eventCalendar::configuredDate(app_configuration::get(app_configuration::ramadanStart),
                                       "RamadanUtils: ramadanStart");
}

const EventCalendar& calendar() { return eventCalendars::ramadan(); }

}  // namespace

std::string getIslandName() { return "ramadan"; }

std::optional<double> ramadanDay(bool) {
  // Comes before the checks, so the call is made even when the event is off or its start is
  // unreadable.
  eventCalendar::loadStars();
  if (app_configuration::get(app_configuration::ramadanEnabled) != true) return std::nullopt;
  const auto s = start();
  if (!s) return std::nullopt;
  return eventCalendar::dayNumber(*s);
}

bool ramadanDayInRange(double from, double to, bool) { return calendar().dayInRange(from, to); }

std::optional<::date> ramadanDayToDate(int n) {
  auto s = start();
  if (!s) return std::nullopt;
  // From a start on the 1st, 3 gives the 4th. ramadanEnabled is not asked here.
  return s->adddays(n);
}

int getStarsInDay(int n) { return calendar().starsInDay(n); }

int getMonthStars() { return calendar().monthStars(); }

int maxSolvedLevel() { return calendar().maxSolvedLevel(); }

int getMonthIndex() {
  const platform::Json v = app_configuration::get(app_configuration::ramadanIndex);
  return int(storedValue::integer(&v, app_configuration::ramadanIndex, 11, 0, 1000, {"ramadanUtils", "the configuration"}));
}

std::int64_t encodeRamadanScore(std::optional<int> level, std::optional<int> stars) {
  return eventCalendar::packScore(getMonthIndex(), level, stars);
}

Score decodeRamadanScore(std::optional<std::int64_t> score) { return calendar().decodeScore(score); }

// Level first, then stars: swapped arguments would still compile, and 12 levels with 45 stars
// would pack as 11,012,045.
std::int64_t getRamadanEncodedData() { return encodeRamadanScore(maxSolvedLevel(), getMonthStars()); }

bool isStarsInfoReady(const StarsInfoCallback& cb) { return calendar().isStarsInfoReady(cb); }

}  // namespace RamadanUtils
