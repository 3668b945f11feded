#pragma once
// JSON text in and out, on nlohmann::json (platform::Json). Absent (no member), null,
// false, {} and [] stay distinct values; numbers keep nlohmann's split of integer, unsigned
// and floating values, so values such as 0xF2000000 stay exact.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace platform::json {

struct Decoded {
  std::optional<Json> value;  // set when the text decoded
  // Where decoding stopped (byte offset into the text) when it failed.
  std::size_t errorPos = 0;
  std::string error;
  // True when no JSON value even began: the first non-blank character cannot start one, or
  // the text begins with a word that is not true, false or null ("xxx", Arabic text,
  // "Date: ..."). False when the text began like JSON and broke further on.
  bool failedAtStart = false;

  bool ok() const { return value.has_value(); }
};

// Decodes a whole text (top-level scalars allowed; nothing but blanks may follow the value).
// Never throws; a failure is reported in the result only (no console line).
Decoded decode(std::string_view text);
// The value, or nullopt when the text does not decode.
std::optional<Json> parse(std::string_view text);

// Compact JSON text. Whole numbers held as floating values up to 2^53 are written without a
// fraction (5.0 -> 5); NaN and infinities become null; invalid UTF-8 in strings is replaced
// by U+FFFD. Never throws.
std::string encode(const Json& value);

// Integer map keys are written in decimal.
std::string key(std::int64_t k);

// The member of an object, or nullptr when `object` is not an object or has no such member
// (a member holding null is returned: absent and null are different).
const Json* member(const Json& object, std::string_view name);

}  // namespace platform::json
