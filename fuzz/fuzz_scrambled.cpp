// Feeds arbitrary position lists and texts to the decoder of scrambled Base64 bodies: it never
// fails hard, and any bytes scrambled the way the content servers do decode back whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/helpers/base64_crypt.hpp"
#include "platform/services/codecs.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietConsole();
  FuzzedDataProvider in(data, size);
  std::vector<int> positions;
  int at = 0;
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 8);
  for (std::size_t i = 0; i < count; ++i) positions.push_back(at += in.ConsumeIntegralInRange(1, 64));
  const char letter = static_cast<char>('A' + in.ConsumeIntegralInRange(0, 25));
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  // Outside text as it comes: whatever it is, no crash.
  base64::decodeEncrypt(bytes, positions);

  // The servers' form: a capital letter after the p-th character of the Base64 text, for
  // each position p the text reaches.
  const std::string plain = platform::base64::encode(bytes);
  std::string scrambled;
  std::size_t next = 0;
  for (std::size_t i = 1; i <= plain.size(); ++i) {
    scrambled += plain[i - 1];
    if (next < positions.size() && static_cast<std::size_t>(positions[next]) == i) {
      scrambled += letter;
      ++next;
    }
  }
  const auto back = base64::decodeEncrypt(scrambled, positions);
  fuzz::check(back && *back == bytes);
  return 0;
}
