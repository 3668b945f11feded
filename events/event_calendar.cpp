/*
 * Works out an event's stars, solved run and packed score from what each calendar supplies: its
 * day number, the date behind level n, its level count and its index. The EventCalendar methods
 * hold the shared arithmetic, while the three final classes only forward to their plain functions.
 * Configured dates go through one map kept for the whole process, failed readings included.
 */
#include "events/event_calendar.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "events/monthly_utils.hpp"
#include "events/ramadan_utils.hpp"
#include "events/worldcup_utils.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace eventCalendar {
namespace {

// Each configured date text read once: a remote value changes rarely, a calendar is asked
// every frame.
std::map<std::string, std::optional<::date>>& parsed() {
  static std::map<std::string, std::optional<::date>> m;
  return m;
}
PV_TEST_RESET([] { parsed().clear(); })

}  // namespace

// The text alone is the key: two callers with the same unreadable text share one console line,
// which names the first of them.
std::optional<::date> configuredDate(const platform::Json& text, const std::string& what) {
  if (!text.is_string()) return std::nullopt;
  const std::string t = text.get<std::string>();
  auto& m = parsed();
  if (auto it = m.find(t); it != m.end()) return it->second;
  auto d = ::date::parse(t);
  if (!d) platform::console::print(what + " \"" + t + "\" cannot be read as a date; the event is off");
  if (m.size() > 64) m.clear();  // only a handful of texts are ever configured
  m.emplace(t, d);
  return d;
}

::date now() { return NetworkClock::localTime(); }

// A start 36 hours ago gives 1.5 + 1 = 2.5, and one 12 hours ahead gives 0.5, so a value below 1
// means the event has not begun.
double dayNumber(const ::date& start) { return ::date::diff(now(), start).spandays() + 1; }

void loadStars() {
  if (!dailyProgress::isReady()) dailyProgress::getMonthsStarsArray();
}

// Index 7, level 12 and 30 stars pack to 7,030,012. Within one index a larger number means more
// stars, then a higher level. Level and stars must each stay below 1000, or they spill into the
// field above. The index is widened before it is multiplied, so the product is formed in 64 bits.
std::int64_t packScore(int index, std::optional<int> level, std::optional<int> stars) {
  return std::int64_t(index) * 1000000 + std::int64_t(stars.value_or(0)) * 1000 + level.value_or(0);
}

// 7,030,012 with index 7 leaves 30,012, read as 30 stars and level 12. A score of 0 is invalid
// even for index 0, whose empty score would otherwise pass the index check.
EventScore unpackScore(std::optional<int> index, std::optional<std::int64_t> score) {
  if (!index || !score || *score == 0 || *score / 1000000 != *index) return EventScore{};
  const std::int64_t r = *score % 1000000;
  return EventScore{int(r % 1000), int(r / 1000), true};
}

}  // namespace eventCalendar

// The whole of the last day counts: 1 to 3 accepts day 3.9 and refuses 4.0.
bool EventCalendar::dayInRange(double from, double to) const {
  const auto d = day();
  return d && from <= *d && *d < to + 1;
}

int EventCalendar::starsInDay(int n) const {
  const auto d = dayToDate(n);
  return d ? dailyProgress::getDateStars(*d) : 0;
}

int EventCalendar::monthStars() const {
  const int cap = levels();  // the monthly cap looks the island up, which its day number needs
  const auto d = day();
  if (!d || *d < 1) return 0;
  // Day 5.7 under a cap of 30 sums levels 1 to 5; day 31.2 stops at 30.
  const int last = int(std::floor(std::min(*d, double(cap))));
  int sum = 0;
  for (int n = 1; n <= last; ++n) sum += starsInDay(n);
  return sum;
}

// Stars on levels 1, 2 and 4 give 2, as the first gap ends the run. A level without a date has 0
// stars and so is a gap too.
int EventCalendar::maxSolvedLevel() const {
  const int cap = levels();
  for (int n = 1; n <= cap; ++n)
    if (starsInDay(n) == 0) return n - 1;
  return cap;
}

EventScore EventCalendar::decodeScore(std::optional<std::int64_t> score) const {
  return eventCalendar::unpackScore(monthIndex(), score);
}

// The callback runs before this returns, and only when the result is false; a caller that gets
// true must carry on by itself.
bool EventCalendar::isStarsInfoReady(const StarsInfoCallback& cb) const {
  if (dailyProgress::isReady()) return true;
  const auto& months = dailyProgress::getMonthsStarsArray();
  if (cb) cb(months);
  return false;
}

namespace eventCalendars {
namespace {

class Ramadan final : public EventCalendar {
 public:
  std::optional<std::string> islandName() const override { return RamadanUtils::getIslandName(); }
  std::optional<double> day() const override { return RamadanUtils::ramadanDay(); }
  std::optional<::date> dayToDate(int n) const override { return RamadanUtils::ramadanDayToDate(n); }
  int levels() const override { return RamadanUtils::kLevels; }
  std::optional<int> monthIndex() const override { return RamadanUtils::getMonthIndex(); }
};

class Worldcup final : public EventCalendar {
 public:
  std::optional<std::string> islandName() const override { return WorldcupUtils::getIslandName(); }
  std::optional<double> day() const override { return WorldcupUtils::worldcupDay(); }
  std::optional<::date> dayToDate(int n) const override { return WorldcupUtils::worldcupDayToDate(n); }
  int levels() const override { return WorldcupUtils::kLevels; }
  std::optional<int> monthIndex() const override { return WorldcupUtils::getMonthIndex(); }
};

class Monthly final : public EventCalendar {
 public:
  std::optional<std::string> islandName() const override { return MonthlyUtils::getIslandName(); }
  std::optional<double> day() const override { return MonthlyUtils::ramadanDay(); }
  std::optional<::date> dayToDate(int n) const override { return MonthlyUtils::ramadanDayToDate(n); }
  // Asked anew on each call, where the other two calendars have a constant.
  int levels() const override { return MonthlyUtils::monthLength(); }
  std::optional<int> monthIndex() const override { return MonthlyUtils::getMonthIndex(); }
};

}  // namespace

// One object without state for each calendar, made on first use and kept until exit, so a caller
// may hold the reference.
const EventCalendar& ramadan() {
  static const Ramadan c;
  return c;
}
const EventCalendar& worldcup() {
  static const Worldcup c;
  return c;
}
const EventCalendar& monthly() {
  static const Monthly c;
  return c;
}

}  // namespace eventCalendars
