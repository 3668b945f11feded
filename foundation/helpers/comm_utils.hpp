#pragma once
// Small shared services: the once-per-threshold test, actions with a time limit, the
// store-review windows and the Arabic count wording.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace comm::utils {

using platform::Json;

// True when `value` has reached a threshold that the last value acted on had not: false when
// the value equals the last value or there are no thresholds; otherwise k is the number of
// leading thresholds not greater than the value, and the answer is k > 0 and (no last value
// or last < the k-th threshold). The caller acts and stores the value as the new last value.
// `thresholds` is an ascending JSON list of numbers (a configuration member); anything else
// counts as no thresholds.
bool shouldAct(double value, const Json& thresholds, std::optional<double> lastValue = std::nullopt);

struct CallWithTimeoutOptions {
  // Started at once with a completion function; whatever it passes reaches onComplete.
  std::function<void(std::function<void(Json)> done)> action;
  double timeout = 8000;  // ms
  std::function<void(Json)> onComplete;
};

// Calls onComplete exactly once: with the action's result, or after `timeout` ms with
// {isError: true, reason: "timeout"} (and the console line "Operation timed out"). Whatever
// comes second is dropped.
void callWithTimeout(CallWithTimeoutOptions options);

// True while the store-review window of that variant is open: variant 1 reads the member
// adsFsReviewDate3, any other variant adsFsReviewDate4; the window is open while the
// device's local date-time is before the configured date. Unset (empty or "xxx") or a date
// that does not read: closed.
bool withReviewGuy(int variant);

// 1: the singular word; 2: the dual word; 3 to 10: "<count> <plural>"; any other count (0,
// 11 and more, fractions, negatives): "<count> <singular>". Western digits.
std::string countToArabicString(double count, std::string_view singular, std::string_view dual,
                                std::string_view plural);

}  // namespace comm::utils
