/*
 * Turns colour texts into fractions, checking the whole text first so that the conversion never
 * meets hexDigit's -1.
 */
#include "foundation/config/colors.hpp"

#include <string>

#include "platform/core/console.hpp"

namespace colors {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<RGBA> toRGB(std::string_view hex, double opacity) {
  bool ok = hex.size() == 7 && hex[0] == '#';
  for (std::size_t i = 1; ok && i < hex.size(); ++i) ok = hexDigit(hex[i]) >= 0;
  if (!ok) {
    platform::console::print("colors: The hex value must be passed in the form of #XXXXXX");
    return std::nullopt;
  }
  // Two digits make one byte: in "#319fb8" the red pair 31 is 3 * 16 + 1 = 49, and 49 / 255 is
  // about 0.19.
  auto channel = [&](std::size_t at) { return (hexDigit(hex[at]) * 16 + hexDigit(hex[at + 1])) / 255.0; };
  return RGBA{channel(1), channel(3), channel(5), opacity};
}

RGBA headerTextColor() { return {1, 1, 1, 1}; }

}  // namespace colors
