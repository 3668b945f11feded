/*
 * Reads one app setting as a switch: null and false are off, everything else on.
 */
#include "puzzle/model/puzzle_config.hpp"

#include "foundation/config/app_configuration.hpp"

namespace puzzleConfig {

bool sylResetHint() {
  auto v = app_configuration::get(app_configuration::sylResetHint);
  return !v.is_null() && !(v.is_boolean() && !v.get<bool>());
}

}  // namespace puzzleConfig
