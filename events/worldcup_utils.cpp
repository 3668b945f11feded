/*
 * Answers the World Cup's date and progress questions: the day and the dates are worked out from
 * the configured start, while stars, solved levels and day ranges are passed on to the World Cup
 * calendar. The unnamed bool parameters are ignored.
 */
#include "events/worldcup_utils.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/stored_value.hpp"

namespace WorldcupUtils {
namespace {

std::optional<::date> start() {
  return eventCalendar::configuredDate(app_configuration::get(app_configuration::worldcupStart),
                                       "WorldcupUtils: worldcupStart");
}

const EventCalendar& calendar() { return eventCalendars::worldcup(); }

}  // namespace

std::string getIslandName() { return "worldcup"; }

std::optional<double> worldcupDay(bool) {
  // Runs before the checks, so the stars are loaded even when the event is off or has no start
  // date.
  eventCalendar::loadStars();
  // Anything but a JSON true, a missing value included, means no day.
  if (app_configuration::get(app_configuration::worldcupEnabled) != true) return std::nullopt;
  const auto s = start();
  if (!s) return std::nullopt;
  return eventCalendar::dayNumber(*s);
}

bool worldcupDayInRange(double from, double to, bool) { return calendar().dayInRange(from, to); }

std::optional<::date> worldcupDayToDate(int n) {
  auto s = start();
  // Unlike worldcupDay this does not look at worldcupEnabled: a start date is enough, and n = 0
  // gives that date itself.
  if (!s) return std::nullopt;
  return s->adddays(n);
}

int getStarsInDay(int n) { return calendar().starsInDay(n); }

int getMonthStars() { return calendar().monthStars(); }

int maxSolvedLevel() { return calendar().maxSolvedLevel(); }

int getMonthIndex() {
  const platform::Json v = app_configuration::get(app_configuration::worldcupIndex);
  return int(storedValue::integer(&v, app_configuration::worldcupIndex, 6, 0, 1000, {"WorldcupUtils", "the configuration"}));
}

bool isStarsInfoReady(const StarsInfoCallback& cb) { return calendar().isStarsInfoReady(cb); }

}  // namespace WorldcupUtils
