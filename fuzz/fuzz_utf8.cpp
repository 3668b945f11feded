// Feeds arbitrary bytes to the UTF-8 readers and the Arabic letter splitting: no input fails,
// the pieces always join back to the text, and the counts, indices and substrings agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/helpers/string_utils.hpp"
#include "platform/services/codecs.hpp"
#include "fuzz_support.hpp"

namespace utf8 = platform::utf8;

// Cuts the input in several independent ways and holds the results against each other, so no
// expected output is needed. The platform readers run first, and their character count n then
// bounds the number of units stringUtils may find. No state is kept from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto chars = utf8::chars(text);
  std::string joined;
  for (const auto& c : chars) joined += c;
  fuzz::check(joined == text);
  const std::size_t n = utf8::length(text);
  fuzz::check(n == chars.size() && utf8::codePoints(text).size() == n);
  std::size_t steps = 0;
  for (std::size_t pos = 0; pos < size; ++steps) {
    const auto step = utf8::next(text, pos);
    fuzz::check(step.size >= 1 && pos + step.size <= size);
    pos += step.size;
  }
  fuzz::check(steps == n);
  fuzz::check(utf8::substr(text, 0, n / 2) + utf8::substr(text, n / 2) == text);
  // Indices count from 1 and -1 is the last character, so sub(text, 1, -1) is the whole text.
  // Empty text is left out because chars.back() needs an element.
  if (n > 0) fuzz::check(utf8::sub(text, 1, -1) == text && utf8::sub(text, -1) == chars.back());
  if (utf8::isValid(text)) {
    std::string again;
    for (char32_t cp : utf8::codePoints(text)) again += utf8::encode(cp);
    fuzz::check(again == text);
  }

  const auto units = stringUtils::strToArr(text);
  std::string unitsJoined;
  for (const auto& u : units) {
    fuzz::check(!u.empty());
    unitsJoined += u;
  }
  fuzz::check(unitsJoined == text);
  // A unit may join several characters but never splits one, hence at most n units.
  fuzz::check(stringUtils::strLen(text) == units.size() && units.size() <= n);
  fuzz::check(!stringUtils::charAt(text, 0) && !stringUtils::charAt(text, static_cast<long>(units.size()) + 1));
  if (!units.empty()) {
    fuzz::check(stringUtils::charAt(text, 1) == units.front());
    fuzz::check(stringUtils::charAt(text, static_cast<long>(units.size())) == units.back());
  }
  return 0;
}
