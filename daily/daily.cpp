#include "daily/daily.hpp"

#include <cmath>
#include <cstdint>

#include "foundation/stores/app_settings.hpp"

namespace Daily {

int getTotalStars() {
  const platform::Json packed = app_settings::get(app_settings::dailySolved_v2);
  if (!packed.is_array() || packed.empty() || !packed[0].is_number()) return 0;
  // Words are stored as signed 32-bit numbers; readers take them modulo 2^32.
  const double d = packed[0].get<double>();
  if (!std::isfinite(d)) return 0;
  const auto word = static_cast<std::uint32_t>(static_cast<std::int64_t>(d));
  if ((word >> 24) != 0xF2) return 0;  // not the packed form's header
  return static_cast<int>(word & 0xFFFFFF);
}

}  // namespace Daily
