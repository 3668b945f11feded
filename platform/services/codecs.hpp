#pragma once
// Text and byte codecs: Base64, UTF-8 by code point, digests (SHA-256, HMAC-SHA-256, MD5)
// and 32-bit bit operations.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace base64 {
// Standard alphabet, "=" padding, no line breaks.
std::string encode(std::string_view bytes);
std::string encode(const std::vector<std::uint8_t>& bytes);
// Blanks (space, tab, CR, LF) are skipped; padding may be missing. Characters outside the
// alphabet, data after padding or a lone last character give nullopt (no console line).
std::optional<std::string> decode(std::string_view text);
// Decodes in chunks of `chunk` characters (a multiple of 4) and joins the results; for
// unbroken Base64 text this equals decode().
std::optional<std::string> decodeChunked(std::string_view text, std::size_t chunk = 384);
}  // namespace base64

namespace utf8 {
// Every function reads the text by code point. A byte that does not start a valid UTF-8
// sequence (stray continuation bytes, overlong forms, surrogates, truncated sequences) counts
// as one character of its own, so no input fails.
constexpr char32_t kReplacement = 0xFFFD;

std::size_t length(std::string_view text);
// Code points [start, start + count) by 0-based index; clamped to the text.
std::string substr(std::string_view text, std::size_t start, std::size_t count = std::string_view::npos);
// Code points from `first` to `last`, 1-based and inclusive; negative indices count from the
// end (-1 is the last character). Empty when the range is empty.
std::string sub(std::string_view text, long first, long last = -1);
// Each character as its own text (an invalid byte comes out as that byte alone).
std::vector<std::string> chars(std::string_view text);
// Each character's code point (kReplacement for an invalid byte).
std::vector<char32_t> codePoints(std::string_view text);

// Decodes one character at `pos`: its code point (kReplacement when invalid) and its size in
// bytes (at least 1 while pos < size). For iterating without allocating.
struct Step {
  char32_t codePoint;
  std::size_t size;
};
Step next(std::string_view text, std::size_t pos);

std::string encode(char32_t codePoint);  // a code point outside Unicode gives U+FFFD
bool isValid(std::string_view text);
}  // namespace utf8

namespace digest {
std::vector<std::uint8_t> sha256(std::string_view data);
std::string sha256Hex(std::string_view data);  // lower-case hex
std::vector<std::uint8_t> hmacSha256(std::string_view key, std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view data);
std::string md5Hex(std::string_view data);
std::string toHex(const std::vector<std::uint8_t>& bytes);
}  // namespace digest

// 32-bit bit operations on numbers: operands are taken modulo 2^32 (negative values and values
// above 2^31 alike), results are stored signed (-2^31 .. 2^31-1). unsignedValue reads a stored
// result back modulo 2^32.
namespace bits {
std::int32_t band(std::int64_t a, std::int64_t b);
std::int32_t bor(std::int64_t a, std::int64_t b);
std::int32_t bxor(std::int64_t a, std::int64_t b);
std::int32_t bnot(std::int64_t a);
std::int32_t lshift(std::int64_t a, int n);   // n taken modulo 32
std::int32_t rshift(std::int64_t a, int n);   // logical: zeros shift in
std::int32_t arshift(std::int64_t a, int n);  // arithmetic: the sign bit shifts in
std::int32_t tobit(std::int64_t a);           // the signed store of a value
std::uint32_t unsignedValue(std::int64_t a);  // a value read modulo 2^32
}  // namespace bits

}  // namespace platform
