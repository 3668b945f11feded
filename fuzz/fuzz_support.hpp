#pragma once
// What the fuzz targets share: a broken property aborts (libFuzzer then keeps the input as a
// crash), and the console stays quiet, its buffer emptied before each input.
#include <cstdlib>

#include "platform/core/console.hpp"

namespace fuzz {

inline void check(bool ok) {
  if (!ok) std::abort();
}

inline void quietConsole() {
  static const bool quiet = (platform::console::setEcho(false), true);
  (void)quiet;
  platform::console::clear();
}

}  // namespace fuzz
