#pragma once
// Picks one value of a list by percentage, for settings such as the ad network lists.
#include "platform/core/event_bus.hpp"  // platform::Json

namespace comm::picker {

// A value whose first element is not itself a list is returned unchanged (["admob"] is its
// own result). Otherwise the value is a list of [threshold, result] pairs with cumulative
// percentage thresholds: a whole number r from 1 to 100 is drawn and the first pair whose
// threshold is at least r gives its result; when none does, the result is nothing (null).
// [[50, A], [100, B]] gives A for half of the runs and B for the others.
platform::Json pick(const platform::Json& value);

}  // namespace comm::picker
