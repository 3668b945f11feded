#pragma once
// A reversible byte scrambler with a repeating key, stored as upper-case hexadecimal text.
// Byte i (from 1) with key byte k (the key repeats) is stored as ((s_i XOR k) + (i mod k))
// mod 256. The keys and the stored texts belong to the deployment.
#include <optional>
#include <string>
#include <string_view>

namespace obfuscator {

// The unscrambled text of a hex-scrambled text (upper- or lower-case digits). Nothing (and
// one console line) for an empty key, a key holding a zero byte, or text that is not pairs
// of hex digits.
std::optional<std::string> deobfuscate(std::string_view hex, std::string_view key);

// The same with the deployment's key ("obfuscatorKey"); nothing without one.
std::optional<std::string> deobfuscate(std::string_view hex);

}  // namespace obfuscator
