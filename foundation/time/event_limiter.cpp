/*
 * Keeps the event times of each limiter name in a persistent store and answers from them whether
 * another event fits the sliding window. Recording, asking for a slot and asking for the wait all
 * begin with flush(), which reads the stored list, drops expired times and hands back the rest, so
 * even a plain question can write to the store. The object caches no times itself. The wording
 * functions turn the remaining seconds into Arabic text.
 */
#include "foundation/time/event_limiter.hpp"

#include <cmath>

#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/comm_underscore.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/stores/stored_value.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"

namespace comm {
namespace {

constexpr const char* kEventsKey = "events";
// Up to this size a double holds whole numbers exactly, so rounding an accepted time to an integer
// loses nothing but a stored fraction.
constexpr double kMaxTime = 4503599627370496.0;  // 2^52

std::string countWording(std::int64_t n, const char* singular, const char* dual, const char* plural) {
  return utils::countToArabicString(static_cast<double>(n), singular, dual, plural);
}

}  // namespace

// Each division drops its remainder, so only the largest unit is named: 200,000 seconds give 3333
// minutes, 55 hours and 2 days, and the 7 hours left over are not mentioned. A month counts as 30
// days. Zero and negative spans fall through to the seconds line.
std::string durationWording(std::int64_t s) {
  const std::int64_t m = s / 60;
  const std::int64_t h = m / 60;
  const std::int64_t d = h / 24;
  if (d >= 30) return countWording(d / 30, "شهر", "شهرين", "أشهر");
  if (d >= 7) return countWording(d / 7, "أسبوع", "أسبوعين", "أسابيع");
  if (d > 0) return countWording(d, "يوم", "يومين", "أيام");
  if (h > 0) return countWording(h, "ساعة", "ساعتين", "ساعات");
  if (m > 0) return countWording(m, "دقيقة", "دقيقتين", "دقائق");
  return countWording(s, "ثانية", "ثانيتين", "ثواني");
}

namespace {

std::int64_t configNumber(std::string_view member) { return std::llround(app_configuration::number(member)); }

}  // namespace

// Members are initialised in declaration order, so name_ is already filled when store_ is opened
// with it; the parameter has been moved from by then.
EventLimiter::EventLimiter(std::string name, std::int64_t timeWindow, int maxEvents)
    : name_(std::move(name)),
      timeWindow_(timeWindow),
      maxEvents_(maxEvents),
      store_(comm_datasaver::create(name_)) {}

std::shared_ptr<EventLimiter> EventLimiter::create(std::string name, std::int64_t timeWindow,
                                                   int maxEvents) {
  // std::make_shared could not reach the private constructor, hence the plain new.
  return std::shared_ptr<EventLimiter>(new EventLimiter(std::move(name), timeWindow, maxEvents));
}

std::shared_ptr<EventLimiter> EventLimiter::createRenameLimiter() {
  return create("rename", configNumber(app_configuration::renameLimitTime),
                static_cast<int>(configNumber(app_configuration::renameLimitCount)));
}

// The events are read from the store each time, so that limiters of one name share them.
std::vector<std::int64_t> EventLimiter::events() const {
  std::vector<std::int64_t> out;
  const platform::Json* stored = store_->peek(kEventsKey);
  if (!stored) return out;
  if (!stored->is_array()) {
    platform::console::print("EventLimiter: \"" + name_ + "\" holds no list of events; none counted");
    return out;
  }
  for (const auto& item : *stored) {
    // Times far out of any clock's range would overflow the window's arithmetic.
    if (item.is_number() && storedValue::fits(item, storedValue::Kind::number(-kMaxTime, kMaxTime))) {
      out.push_back(std::llround(item.get<double>()));
    } else {
      platform::console::print("EventLimiter: \"" + name_ + "\" skips an event that is not a time");
    }
  }
  return out;
}

void EventLimiter::store(const std::vector<std::int64_t>& events) {
  store_->set(kEventsKey, platform::Json(events));
}

std::vector<std::int64_t> EventLimiter::flush() {
  const std::int64_t now = NetworkClock::timestamp();
  const std::vector<std::int64_t> all = events();
  // The comparison is strict: with a window of 60, an event at 100 still counts at 160 and is
  // dropped at 161. A time later than now has a negative age and is kept.
  std::vector<std::int64_t> kept =
      comm_underscore::reject(all, [&](std::int64_t t) { return now - t > timeWindow_; });
  // Entries that events() skipped are in neither list, so they cause no write by themselves and
  // leave the store with the next one.
  if (kept.size() != all.size()) store(kept);
  return kept;
}

EventLimiter::Recorded EventLimiter::record() {
  std::vector<std::int64_t> list = flush();
  // The size is cast to a signed type so that a limit of zero or below refuses every event; an
  // unsigned comparison would turn a negative limit into a huge one.
  if (static_cast<std::int64_t>(list.size()) >= maxEvents_) return {false, "Event limit reached"};
  // Appending at the end keeps the oldest time at the front, which timeUntilNextSlot() relies on.
  list.push_back(NetworkClock::timestamp());
  store(list);
  return {true, ""};
}

bool EventLimiter::hasSlot() {
  return static_cast<std::int64_t>(flush().size()) < maxEvents_;
}

std::int64_t EventLimiter::timeUntilNextSlot() {
  const std::vector<std::int64_t> list = flush();
  if (static_cast<std::int64_t>(list.size()) < maxEvents_) return 0;
  if (list.empty()) return timeWindow_;  // a limit of no events never frees
  // With a window of 3600 and a front event 1000 seconds old, the wait is 2600 seconds.
  return timeWindow_ - (NetworkClock::timestamp() - list.front());
}

std::string EventLimiter::timeToNextSlotString(std::string_view action) {
  const std::int64_t wait = timeUntilNextSlot();
  if (wait == 0) return "يمكنك الآن " + std::string(action);
  return "يمكنك " + std::string(action) + " بعد " + durationWording(wait);
}

}  // namespace comm
