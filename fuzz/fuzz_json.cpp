// Feeds arbitrary text to the JSON decoder; whatever decodes must encode and decode again to
// the same value (so nothing deeper than the nesting limit gets through), a NUL byte after it
// must be refused, and a failure must point inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/services/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto d = platform::json::decode(text);
  if (!d.ok()) {
    if (d.errorPos > size) std::abort();
    return 0;
  }
  std::string trailing(text);
  trailing += '\0';
  if (platform::json::decode(trailing).ok()) std::abort();
  std::string again = platform::json::encode(*d.value);
  auto back = platform::json::decode(again);
  if (!back.ok()) std::abort();
  if (platform::json::encode(*back.value) != again) std::abort();
  return 0;
}
