/*
 * Decides when something is due and words counts: threshold crossings, a race between an action
 * and a timer, a date window read from the configuration, and Arabic count phrases. The functions
 * do not call one another. Only the review check keeps something between calls, a static record of
 * date texts that failed to parse; shouldAct relies on the caller to store the last value.
 */
#include "foundation/helpers/comm_utils.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "foundation/config/app_configuration.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

namespace comm::utils {

// With thresholds [10, 20, 30] and value 25, k is 2: a last value of 12 gives true (12 < 20), 22
// gives false. A value that fell from 25 to 15 gives false, since 25 is not below 10.
bool shouldAct(double value, const Json& thresholds, std::optional<double> lastValue) {
  if (lastValue && *lastValue == value) return false;
  if (!thresholds.is_array() || thresholds.empty()) return false;
  std::size_t k = 0;
  for (const Json& t : thresholds) {
    if (!t.is_number() || t.get<double>() > value) break;
    ++k;
  }
  // Also protects the index below, where k - 1 would wrap.
  if (k == 0) return false;
  return !lastValue || *lastValue < thresholds[k - 1].get<double>();
}

void callWithTimeout(CallWithTimeoutOptions options) {
  // Shared by the completion function and the timer closure, so it outlives this call; done
  // decides which of them reports.
  struct State {
    bool done = false;
    platform::TimerHandle timer;
    std::function<void(Json)> onComplete;
  };
  auto state = std::make_shared<State>();
  state->onComplete = std::move(options.onComplete);
  // Whichever comes first settles: a completion cancels the timer, the timer never runs after.
  auto finish = [state](Json result) {
    if (state->done) return;
    state->done = true;
    state->timer.cancel();
    // The callback is moved out after done is set, so a repeated completion from inside it returns
    // early.
    auto cb = std::move(state->onComplete);
    if (cb) cb(std::move(result));
  };
  const auto delay = static_cast<platform::Ms>(std::max(0.0, options.timeout));
  // The timer's own callback must not cancel itself (that would free this closure mid-call).
  state->timer = platform::Runtime::current().after(delay, [s = state] {
    if (s->done) return;
    s->done = true;
    platform::console::print("Operation timed out");
    auto cb = std::move(s->onComplete);
    if (cb) cb(Json{{"isError", true}, {"reason", "timeout"}});
  });
  // The timer is already armed here, so an action that completes at once can cancel it. Without an
  // action the timeout alone reports.
  if (options.action) {
    options.action(finish);
  }
}

bool withReviewGuy(int variant) {
  const std::string_view member = variant == 1 ? app_configuration::adsFsReviewDate3 : app_configuration::adsFsReviewDate4;
  const Json v = app_configuration::get(member);
  if (v.is_null()) return false;
  std::string text;
  if (v.is_string()) {
    text = v.get<std::string>();
  } else {
    text = v.dump();
  }
  if (text.empty() || text == "xxx") return false;
  // A date that does not read closes the window; it is reported once per value (date's own
  // line), not on every check.
  static std::map<std::string, std::string> unreadable;  // member -> the text that failed
  // A changed text no longer matches the record and is parsed again.
  if (auto it = unreadable.find(std::string(member)); it != unreadable.end() && it->second == text) return false;
  std::optional<date> review = v.is_string() ? date::parse(text) : std::nullopt;
  if (!review) {
    if (!v.is_string()) platform::console::print("comm.utils: the review date " + std::string(member) + " is not a text; the review window is closed");
    unreadable[std::string(member)] = text;
    return false;
  }
  // The span is positive while the review date lies ahead; at the exact moment it is 0 and the
  // window is closed.
  return date::diff(*review, date()).spanseconds() > 0;
}

std::string countToArabicString(double count, std::string_view singular, std::string_view dual,
                                std::string_view plural) {
  if (count == 1) return std::string(singular);
  if (count == 2) return std::string(dual);
  char digits[32];
  if (std::isfinite(count) && count == std::floor(count) && std::fabs(count) < 1e15) {
    std::snprintf(digits, sizeof digits, "%.0f", count);
  } else {
    std::snprintf(digits, sizeof digits, "%.14g", count);
  }
  // 5 takes the plural, while 3.5 and 11 take the singular after their digits.
  const bool few = count >= 3 && count <= 10 && count == std::floor(count);
  return std::string(digits) + " " + std::string(few ? plural : singular);
}

}  // namespace comm::utils
