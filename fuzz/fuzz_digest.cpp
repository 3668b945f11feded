// Feeds arbitrary keys and data to the digests: fixed sizes and lower-case hex whatever the
// input, the same answer twice, and HMAC's rule that a key longer than the block is hashed
// first.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/services/codecs.hpp"
#include "fuzz_support.hpp"

namespace digest = platform::digest;

namespace {
bool lowerHex(const std::string& s, std::size_t size) {
  if (s.size() != size) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string key = in.ConsumeRandomLengthString(256);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const auto sha = digest::sha256(text);
  fuzz::check(sha.size() == 32);
  fuzz::check(lowerHex(digest::sha256Hex(text), 64) && digest::sha256Hex(text) == digest::toHex(sha));
  const auto mac = digest::hmacSha256(key, text);
  fuzz::check(mac.size() == 32 && mac == digest::hmacSha256(key, text));
  fuzz::check(lowerHex(digest::hmacSha256Hex(key, text), 64) && digest::hmacSha256Hex(key, text) == digest::toHex(mac));
  fuzz::check(lowerHex(digest::md5Hex(text), 32));
  if (key.size() > 64) {
    const auto hashed = digest::sha256(key);
    fuzz::check(mac == digest::hmacSha256(std::string(hashed.begin(), hashed.end()), text));
  }
  return 0;
}
