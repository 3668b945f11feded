#include "foundation/helpers/string_utils.hpp"

#include "platform/services/codecs.hpp"

namespace stringUtils {

bool isJoiningMark(char32_t cp) { return cp >= 0x064B && cp <= 0x0652; }

std::vector<std::string> strToArr(std::string_view text) {
  std::vector<std::string> units;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto step = platform::utf8::next(text, pos);
    if (step.size == 0) step.size = 1;  // never stall
    std::string_view bytes = text.substr(pos, step.size);
    // A mark joins the unit before it (a space's unit too); a mark with nothing before it
    // starts a unit of its own.
    if (isJoiningMark(step.codePoint) && !units.empty()) {
      units.back().append(bytes);
    } else {
      units.emplace_back(bytes);
    }
    pos += step.size;
  }
  return units;
}

std::size_t strLen(std::string_view text) { return strToArr(text).size(); }

std::optional<std::string> charAt(std::string_view text, long i) {
  if (i < 1) return std::nullopt;
  auto units = strToArr(text);
  if (static_cast<std::size_t>(i) > units.size()) return std::nullopt;
  return units[static_cast<std::size_t>(i) - 1];
}

}  // namespace stringUtils
