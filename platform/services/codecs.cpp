/*
 * Turns bytes into text forms and back, and does 32-bit arithmetic on 64-bit operands, with no
 * state beyond constant tables. The Base64 encoders share one raw routine, and the chunked decoder
 * runs the plain one on each slice. The UTF-8 readers advance by the size that next() reports, so
 * they agree on where a character begins and ends. Digests come from OpenSSL as byte vectors and
 * pass through toHex for their text form. The bit operations reduce operands through unsignedValue
 * before working on them.
 */
#include "platform/services/codecs.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>

namespace platform {

// --- Base64 ------------------------------------------------------------------------------
namespace base64 {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet at compile time: the entry for a character is its 6-bit value, and -1 marks a
// character outside the alphabet. "=" is also -1, so decode() has to handle padding before it
// looks here.
constexpr std::array<std::int8_t, 256> makeTable() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto kTable = makeTable();

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Packs three bytes into 24 bits and emits them as four 6-bit indexes, highest first. A tail of
// one or two bytes is filled with zero bits and padded with "=": "Ma" gives "TWE=".
std::string encodeRaw(const unsigned char* p, std::size_t n) {
  std::string out;
  // Rounds up to whole groups of four, padding included: 4 bytes give (4 + 2) / 3 * 4 = 8
  // characters.
  out.reserve((n + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (n - i == 1) {
    std::uint32_t v = p[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (n - i == 2) {
    std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}
}  // namespace

std::string encode(std::string_view bytes) {
  return encodeRaw(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
std::string encode(const std::vector<std::uint8_t>& bytes) {
  return encodeRaw(bytes.data(), bytes.size());
}

// Gathers sextets in acc and writes three bytes for each full group of four; what remains is
// settled after the loop, where the padding count is known.
std::optional<std::string> decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  int have = 0;  // sextets in acc
  int padding = 0;
  for (char c : text) {
    if (isBlank(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    if (padding > 0) return std::nullopt;  // data after padding
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    int v = kTable[static_cast<unsigned char>(c)];
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    if (++have == 4) {
      out += static_cast<char>((acc >> 16) & 0xFF);
      out += static_cast<char>((acc >> 8) & 0xFF);
      out += static_cast<char>(acc & 0xFF);
      acc = 0;
      have = 0;
    }
  }
  // One sextet holds 6 bits, too few for a byte.
  if (have == 1) return std::nullopt;
  // Padding, when present, must complete the last group exactly, so "TWE==" and "TWFu=" are
  // refused. With no padding this test is skipped, which is how "TWE" passes.
  if (padding > 0 && (have == 0 || have + padding != 4)) return std::nullopt;
  // Two sextets hold 12 bits, of which the low 4 are filler; three hold 18, with 2 of filler. For
  // "TWE=" acc is 79236: shifted by 10 it gives 77 (M), shifted by 2 and masked it gives 97 (a).
  if (have == 2) {
    out += static_cast<char>((acc >> 4) & 0xFF);
  } else if (have == 3) {
    out += static_cast<char>((acc >> 10) & 0xFF);
    out += static_cast<char>((acc >> 2) & 0xFF);
  }
  return out;
}

std::optional<std::string> decodeChunked(std::string_view text, std::size_t chunk) {
  // A slice is decoded on its own, so its length must be a multiple of 4 to keep groups whole; any
  // other size falls back to 384.
  if (chunk == 0 || chunk % 4 != 0) chunk = 384;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += chunk) {
    auto part = decode(text.substr(i, chunk));
    if (!part) return std::nullopt;
    out += *part;
  }
  return out;
}
}  // namespace base64

// --- UTF-8 -------------------------------------------------------------------------------
namespace utf8 {

// The lead byte sets how many continuation bytes follow and the smallest code point that length
// may encode; each continuation byte then adds 6 bits. E2 82 AC goes 2, 130, 8364, which is U+20AC
// with size 3. A failure reports size 1, so the caller resumes at the very next byte and loses no
// valid character after it. Size 0 occurs only at or past the end, so loops must test the position
// first.
Step next(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return {kReplacement, 0};
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(pos);
  if (c < 0x80) return {c, 1};
  std::size_t need;
  char32_t cp;
  char32_t min;
  // C0 and C1 could only start overlong two-byte forms, and bytes above F4 only values beyond
  // Unicode, so neither is accepted as a lead byte.
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return {kReplacement, 1};
  }
  if (pos + need >= s.size()) return {kReplacement, 1};  // truncated
  for (std::size_t k = 1; k <= need; ++k) {
    unsigned char d = b(pos + k);
    if ((d & 0xC0) != 0x80) return {kReplacement, 1};
    cp = (cp << 6) | (d & 0x3F);
  }
  // Catches what the lead byte alone cannot: E0 80 80 yields 0, below min 0x800, and F4 90 80 80
  // yields 0x110000.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, 1};
  return {cp, need + 1};
}

std::size_t length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += next(s, i).size) ++n;
  return n;
}

// Walks from the beginning, since characters vary in size, so the cost grows with start + count. A
// start past the end gives an empty string.
std::string substr(std::string_view s, std::size_t start, std::size_t count) {
  std::size_t i = 0;
  std::size_t index = 0;
  while (i < s.size() && index < start) {
    i += next(s, i).size;
    ++index;
  }
  std::size_t begin = i;
  std::size_t taken = 0;
  while (i < s.size() && taken < count) {
    i += next(s, i).size;
    ++taken;
  }
  return std::string(s.substr(begin, i - begin));
}

// Resolves negative indexes against the length, clamps, then converts to a 0-based start and a
// count. For "hello", -3 to -1 becomes 3 to 5, then substr(2, 3), which is "llo".
std::string sub(std::string_view s, long first, long last) {
  long n = static_cast<long>(length(s));
  if (first < 0) first = n + first + 1;
  if (last < 0) last = n + last + 1;
  if (first < 1) first = 1;
  if (last > n) last = n;
  if (first > last) return {};
  return substr(s, static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

std::vector<std::string> chars(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = next(s, i).size;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::vector<char32_t> codePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    Step st = next(s, i);
    out.push_back(st.codePoint);
    i += st.size;
  }
  return out;
}

// Surrogates are replaced as well as values above 0x10FFFF, so the result is always something
// next() accepts.
std::string encode(char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

bool isValid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    Step st = next(s, i);
    // The size tells the cases apart: a genuine U+FFFD in the text takes three bytes, an invalid
    // byte reports one.
    if (st.codePoint == kReplacement && st.size == 1) return false;
    i += st.size;
  }
  return true;
}
}  // namespace utf8

// --- Digests -----------------------------------------------------------------------------
namespace digest {
namespace {
// The buffer starts at OpenSSL's largest digest size and is cut to the length written. A failed
// call leaves it empty, so the hex forms then return an empty string.
std::vector<std::uint8_t> evpDigest(const EVP_MD* md, std::string_view data) {
  std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) != 1) len = 0;
  out.resize(len);
  return out;
}
}  // namespace

std::string toHex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::vector<std::uint8_t> sha256(std::string_view data) { return evpDigest(EVP_sha256(), data); }
std::string sha256Hex(std::string_view data) { return toHex(sha256(data)); }

// Takes the raw key bytes and fails the same way as evpDigest, with an empty vector.
std::vector<std::uint8_t> hmacSha256(std::string_view key, std::string_view data) {
  std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &len)) {
    len = 0;
  }
  out.resize(len);
  return out;
}
std::string hmacSha256Hex(std::string_view key, std::string_view data) {
  return toHex(hmacSha256(key, data));
}

std::string md5Hex(std::string_view data) { return toHex(evpDigest(EVP_md5(), data)); }
}  // namespace digest

// --- Bits --------------------------------------------------------------------------------
namespace bits {
// Conversion to unsigned wraps modulo 2^32, so -1 becomes 4294967295 and 2^32 + 5 becomes 5.
std::uint32_t unsignedValue(std::int64_t a) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(a)); }
std::int32_t tobit(std::int64_t a) { return static_cast<std::int32_t>(unsignedValue(a)); }
std::int32_t band(std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>(unsignedValue(a) & unsignedValue(b)); }
std::int32_t bor(std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>(unsignedValue(a) | unsignedValue(b)); }
std::int32_t bxor(std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>(unsignedValue(a) ^ unsignedValue(b)); }
std::int32_t bnot(std::int64_t a) { return static_cast<std::int32_t>(~unsignedValue(a)); }
// Masking keeps the shift within 0 to 31, as shifting by 32 or more is undefined in C++: n = 32
// leaves the value unchanged and n = -1 shifts by 31.
std::int32_t lshift(std::int64_t a, int n) {
  return static_cast<std::int32_t>(unsignedValue(a) << (static_cast<unsigned>(n) & 31u));
}
// Shifts the unsigned value, so rshift(-1, 28) is 15, whereas arshift(-1, 28) stays -1.
std::int32_t rshift(std::int64_t a, int n) {
  return static_cast<std::int32_t>(unsignedValue(a) >> (static_cast<unsigned>(n) & 31u));
}
std::int32_t arshift(std::int64_t a, int n) {
  return tobit(a) >> (static_cast<unsigned>(n) & 31u);  // arithmetic on signed in C++20
}
}  // namespace bits

}  // namespace platform
