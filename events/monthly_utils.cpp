/*
 * Looks up the configured island entry whose span holds the present time and answers questions
 * about its length, day number, dates and key. GetMonthlyInfo does the look-up and fills one
 * static Cache. The length, end, date and index functions reach the entry through activeEntry,
 * which runs that look-up first, while ramadanDay only reads what an earlier call left there. Star
 * and score questions go to the shared monthly EventCalendar instead.
 */
#include "events/monthly_utils.hpp"

#include <cmath>
#include <cstdio>

#include "foundation/config/app_configuration.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

using platform::Json;

namespace MonthlyUtils {
namespace {

struct Entry {
  ::date start, end;
  std::string key;
};

// The run's look-up: the active entry and its info, or "no entry covers now".
struct Cache {
  // Set together with info, so a filled info means entry can be read without a check, as
  // getIslandName does.
  std::optional<Entry> entry;
  std::optional<Json> info;
  bool noEntry = false;
};

Cache& cache() {
  static Cache c;
  return c;
}
PV_TEST_RESET([] { cache() = Cache(); })

std::optional<Entry> entryOf(const Json& e) {
  if (!e.is_array() || e.size() < 3 || !e[2].is_string()) return std::nullopt;
  const auto start = eventCalendar::configuredDate(e[0], "MonthlyUtils: an island's start");
  const auto end = eventCalendar::configuredDate(e[1], "MonthlyUtils: an island's end");
  if (!start || !end) return std::nullopt;
  return Entry{*start, *end, e[2].get<std::string>()};
}

// The info under an entry's key: the record, or the record a text holds; nothing otherwise.
std::optional<Json> infoOf(const std::string& key) {
  Json v = app_configuration::get(key);
  if (v.is_string()) v = Json::parse(v.get<std::string>(), nullptr, false);
  if (v.is_discarded() || v.is_null()) {
    platform::console::print("MonthlyUtils: the island " + key + " has no readable info");
    return std::nullopt;
  }
  return v;
}

// Returns what the cache holds, not what the look-up answered: an entry found earlier stays
// available here even when monthlyEnabled has since turned false and GetMonthlyInfo gives nothing.
const std::optional<Entry>& activeEntry() {
  GetMonthlyInfo();
  return cache().entry;
}

// Seconds since midnight of a time of day "HH:MM:SS(.fraction)".
std::optional<double> timeOfDay(const Json& text) {
  if (!text.is_string()) return std::nullopt;
  int h = 0, m = 0;
  double s = 0;
  // All three numbers must be read, so "05:30" gives nothing; "05:30:15.5" gives 18000 + 1800 +
  // 15.5 = 19815.5.
  if (std::sscanf(text.get<std::string>().c_str(), "%d:%d:%lf", &h, &m, &s) != 3) return std::nullopt;
  return h * 3600.0 + m * 60.0 + s;
}

double secondsOfDay(const ::date& d) {
  return d.gethours() * 3600.0 + d.getminutes() * 60.0 + d.getseconds() + d.getticks() / double(::date::kTicksPerSecond);
}

const EventCalendar& calendar() { return eventCalendars::monthly(); }

}  // namespace

std::optional<Json> GetMonthlyInfo() {
  eventCalendar::loadStars();
  if (app_configuration::get(app_configuration::monthlyEnabled) != true) return std::nullopt;
  Cache& c = cache();
  if (c.info) return c.info;
  if (c.noEntry) return std::nullopt;
  const ::date now = eventCalendar::now();
  const Json list = app_configuration::get(app_configuration::monthlyIslands);
  if (list.is_array()) {
    for (const auto& e : list) {
      const auto entry = entryOf(e);
      if (!entry || ::date::diff(now, entry->start).spanticks() < 0 || ::date::diff(entry->end, now).spanticks() < 0)
        continue;
      // The first entry that covers now decides; without readable info nothing is kept, and
      // the next call looks again.
      auto info = infoOf(entry->key);
      if (!info) return std::nullopt;
      c.entry = entry;
      c.info = std::move(info);
      return c.info;
    }
  }
  // Reached also when the list is not an array, so a list that arrives later is not looked at in
  // this run.
  c.noEntry = true;
  return std::nullopt;
}

int monthLength() {
  const auto& e = activeEntry();
  if (!e) return 30;
  // The small subtraction absorbs floating-point excess: a span computed as 29.0000000001 days
  // gives 29 levels, while 29.5 gives 30.
  return int(std::ceil(::date::diff(e->end, e->start).spandays() - 1e-9));
}

std::optional<::date> monthTimeToEnd(bool) {
  const auto& e = activeEntry();
  if (!e) return std::nullopt;
  // Goes negative after the end, because the cached entry is kept for the run.
  return ::date::diff(e->end, eventCalendar::now());
}

std::optional<double> ramadanDay(bool) {
  eventCalendar::loadStars();
  const auto& e = cache().entry;  // never looks for an entry itself
  if (!e) return std::nullopt;
  const ::date now = eventCalendar::now();
  const double days = ::date::diff(now, e->start).spandays();
  const auto turn = timeOfDay(app_configuration::get(app_configuration::dailyStartTime));
  const bool pastTurn = turn && secondsOfDay(now) > *turn;
  // With a start at midnight and a turn at 03:00:00, 02:24 on the first day gives 0.1 + 1 = 1.1
  // and 06:00 gives 0.25 + 2 = 2.25. Without a readable turn, 1 is added all day.
  return days + (pastTurn ? 2 : 1);
}

bool ramadanDayInRange(double from, double to, bool) { return calendar().dayInRange(from, to); }

std::optional<::date> ramadanDayToDate(int n) {
  const auto& e = activeEntry();
  if (!e) return std::nullopt;
  ::date d = e->start;
  return d.adddays(n - 1);
}

std::optional<int> getMonthIndex() {
  const auto& e = activeEntry();
  if (!e) return std::nullopt;
  // Year 2019 with month 12 gives 1, and 2025 with month 3 gives 72 - 9 + 1 = 64. Earlier starts
  // go below zero (2019 with month 1: -10), which the next line wraps to 990.
  const int months = (e->start.getyear() - 2019) * 12 + (e->start.getmonth() - 12) + 1;
  return ((months % 1000) + 1000) % 1000;
}

EventScore decodeRamadanScore(std::optional<std::int64_t> score) { return calendar().decodeScore(score); }

int getStarsInDay(int n) { return calendar().starsInDay(n); }

int getMonthStars() { return calendar().monthStars(); }

int maxSolvedLevel() { return calendar().maxSolvedLevel(); }

std::optional<std::string> getIslandName() {
  if (!GetMonthlyInfo()) return std::nullopt;
  return cache().entry->key;
}

bool isStarsInfoReady(const StarsInfoCallback& cb) { return calendar().isStarsInfoReady(cb); }

}  // namespace MonthlyUtils
