// Feeds arbitrary text to the Base64 decoder: it must never crash, chunked decoding must agree
// with whole decoding on unbroken text, and what decodes must encode back to a text that
// decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/services/codecs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto whole = platform::base64::decode(text);
  if (whole) {
    auto again = platform::base64::decode(platform::base64::encode(*whole));
    if (!again || *again != *whole) std::abort();
  }
  // Any bytes, encoded, decode back the same way whole and in chunks.
  std::string coded = platform::base64::encode(text);
  auto a = platform::base64::decode(coded);
  auto b = platform::base64::decodeChunked(coded, 384);
  if (!a || !b || *a != text || *b != text) std::abort();
  return 0;
}
