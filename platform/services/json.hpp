#pragma once
// JSON text in and out, on nlohmann::json (platform::Json). Absent (no member), null,
// false, {} and [] stay distinct values; numbers keep nlohmann's split of integer, unsigned
// and floating values, so values such as 0xF2000000 stay exact.
//
// Decoding is for text from outside (stored files, downloads, remote values): it refuses
// lists and objects nested deeper than kMaxDepth and anything but blanks after the value
// (a NUL byte included), and its failure reasons never repeat bytes of the text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace platform::json {

// Deepest nesting of lists and objects that decodes; no record of the game comes near it,
// and values this shallow are safe for every recursive walk of nlohmann::json.
constexpr std::size_t kMaxDepth = 512;

struct Decoded {
  std::optional<Json> value;  // set when the text decoded
  // Where decoding stopped (byte offset into the text) when it failed.
  std::size_t errorPos = 0;
  // Why, in words that never quote the text ("syntax error while parsing object - ...").
  std::string error;
  // True when no JSON value even began: the first non-blank character cannot start one, or
  // the text begins with a word that is not true, false or null ("xxx", Arabic text,
  // "Date: ..."). False when the text began like JSON and broke further on.
  bool failedAtStart = false;

  bool ok() const { return value.has_value(); }
  // "byte 17: <error>", for console lines about a file or a body that does not decode.
  std::string where() const;
};

// Decodes a whole text (top-level scalars allowed; nothing but blanks may follow the value).
// Never throws; a failure is reported in the result only (no console line).
Decoded decode(std::string_view text);
// The value, or nullopt when the text does not decode.
std::optional<Json> parse(std::string_view text);

// Compact JSON text. Whole numbers held as floating values up to 2^53 are written without a
// fraction (5.0 -> 5); NaN and infinities become null; invalid UTF-8 in strings is replaced
// by U+FFFD. Walks the value without recursion, so no depth can exhaust the stack. Never
// throws.
std::string encode(const Json& value);

// Integer map keys are written in decimal.
std::string key(std::int64_t k);

// The member of an object, or nullptr when `object` is not an object or has no such member
// (a member holding null is returned: absent and null are different).
const Json* member(const Json& object, std::string_view name);

}  // namespace platform::json
