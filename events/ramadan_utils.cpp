#include "events/ramadan_utils.hpp"

#include <algorithm>
#include <cmath>

#include "daily/daily_progress.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/stores/stored_value.hpp"

namespace RamadanUtils {
namespace {

std::optional<::date> start() {
  const platform::Json v = app_configuration::get(app_configuration::ramadanStart);
  if (!v.is_string()) return std::nullopt;
  return ::date::parse(v.get<std::string>());
}

}  // namespace

std::string getIslandName() { return "ramadan"; }

std::optional<double> ramadanDay(bool) {
  if (app_configuration::get(app_configuration::ramadanEnabled) != true) return std::nullopt;
  const auto s = start();
  if (!s) return std::nullopt;
  return ::date::diff(NetworkClock::localTime(), *s).spandays() + 1;
}

bool ramadanDayInRange(double from, double to, bool useDeviceClock) {
  const auto d = ramadanDay(useDeviceClock);
  return d && from <= *d && *d < to + 1;
}

std::optional<::date> ramadanDayToDate(int n) {
  auto s = start();
  if (!s) return std::nullopt;
  return s->adddays(n);
}

int getStarsInDay(int n) {
  const auto day = ramadanDayToDate(n);
  return day ? dailyProgress::getDateStars(*day) : 0;
}

int getMonthStars() {
  const auto d = ramadanDay();
  if (!d || *d < 1) return 0;
  const int last = int(std::floor(std::min(*d, double(kLevels))));
  int sum = 0;
  for (int n = 1; n <= last; ++n) sum += getStarsInDay(n);
  return sum;
}

int maxSolvedLevel() {
  for (int n = 1; n <= kLevels; ++n)
    if (getStarsInDay(n) == 0) return n - 1;
  return kLevels;
}

int getMonthIndex() {
  const platform::Json v = app_configuration::get(app_configuration::ramadanIndex);
  return int(storedValue::integer(&v, app_configuration::ramadanIndex, 11, 0, 1000, {"ramadanUtils", "the configuration"}));
}

std::int64_t encodeRamadanScore(std::optional<int> level, std::optional<int> stars) {
  return std::int64_t(getMonthIndex()) * 1000000 + std::int64_t(stars.value_or(0)) * 1000 + level.value_or(0);
}

Score decodeRamadanScore(std::optional<std::int64_t> score) {
  if (!score || *score == 0 || *score / 1000000 != getMonthIndex()) return Score{};
  const std::int64_t r = *score % 1000000;
  return Score{int(r % 1000), int(r / 1000), true};
}

std::int64_t getRamadanEncodedData() { return encodeRamadanScore(maxSolvedLevel(), getMonthStars()); }

}  // namespace RamadanUtils
