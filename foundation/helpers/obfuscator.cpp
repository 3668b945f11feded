/*
 * Turns scrambled hex text back into bytes, two digits per byte, undoing the shift first and the
 * XOR second. The one-argument form fetches the deployment's key and hands over to the other;
 * every failure prints one console line and gives nothing, never a partial text.
 */
#include "foundation/helpers/obfuscator.hpp"

#include "foundation/config/config_deployment.hpp"
#include "platform/core/console.hpp"

namespace obfuscator {

namespace {

constexpr const char* kKeyName = "obfuscatorKey";

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> deobfuscate(std::string_view hex, std::string_view key) {
  // Each key byte is also a divisor in i % k below, so a zero byte would divide by zero, and an
  // empty key would do so in j % key.size().
  if (key.empty() || key.find('\0') != std::string_view::npos) {
    platform::console::print("obfuscator: the key is empty or holds a zero byte");
    return std::nullopt;
  }
  if (hex.size() % 2 != 0) {
    platform::console::print("obfuscator: text is not pairs of hex digits");
    return std::nullopt;
  }
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t j = 0; j < hex.size() / 2; ++j) {
    const int hi = hexDigit(hex[2 * j]);
    const int lo = hexDigit(hex[2 * j + 1]);
    if (hi < 0 || lo < 0) {
      platform::console::print("obfuscator: text is not pairs of hex digits");
      return std::nullopt;
    }
    const unsigned c = static_cast<unsigned>(hi * 16 + lo);
    const std::size_t i = j + 1;  // byte number, from 1
    const unsigned k = static_cast<unsigned char>(key[j % key.size()]);
    // i % k is at most 254, so adding 256 keeps the difference positive. With key "A" (65), the
    // text "04" gives c = 4 and i = 1: (4 + 256 - 1) % 256 = 3, and 3 ^ 65 = 66, "B".
    const unsigned s = ((c + 256 - static_cast<unsigned>(i % k)) % 256) ^ k;
    out.push_back(static_cast<char>(s));
  }
  return out;
}

std::optional<std::string> deobfuscate(std::string_view hex) {
  const auto key = config_deployment::value(kKeyName);
  if (!key.is_string()) {
    platform::console::print(std::string("obfuscator: the deployment gives no ") + kKeyName);
    return std::nullopt;
  }
  return deobfuscate(hex, key.get<std::string>());
}

}  // namespace obfuscator
