/*
 * Makes one draw per call and walks the pairs in list order, so a pair placed after another valid
 * one with an equal or higher threshold is never picked.
 */
#include "foundation/config/picker.hpp"

#include "platform/core/console.hpp"
#include "platform/services/random.hpp"

namespace comm::picker {

platform::Json pick(const platform::Json& value) {
  if (!value.is_array() || value.empty() || !value.front().is_array()) return value;
  const auto r = platform::random().uniformInt(1, 100);
  for (const auto& pair : value) {
    if (!pair.is_array() || pair.size() < 2 || !pair[0].is_number()) {
      platform::console::print("picker: skipped an entry that is not a [threshold, result] pair");
      continue;
    }
    // With thresholds 50 and 100, r = 50 still takes the first pair and r = 51 the second.
    if (pair[0].get<double>() >= static_cast<double>(r)) return pair[1];
  }
  return nullptr;
}

}  // namespace comm::picker
