/*
 * Pins the base64, UTF-8, digest and 32-bit integer helpers to exact expected results. The tests
 * keep no state between them, so they can run in any order. Text goes in both directions where
 * that is possible: encoded and decoded again, or split into characters and joined. Malformed
 * input has its own tables, because base64 refuses it as a whole while the UTF-8 functions carry
 * on byte by byte.
 */
#include "platform/services/codecs.hpp"

#include <gtest/gtest.h>

#include "platform/services/random.hpp"

using namespace platform;

namespace {

TEST(Base64, KnownVectorsWithPadding) {
  // Both columns are C strings measured up to their first zero byte, so a vector containing a NUL
  // would be cut short here. The last two rows reach the digits 62 and 63: FB EF splits into 62,
  // 62, 60, which gives "++8" and one pad.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"}, {"\xfb\xef", "++8="},
  };
  for (auto [plain, coded] : cases) {
    EXPECT_EQ(base64::encode(std::string_view(plain)), coded);
    EXPECT_EQ(base64::decode(coded), plain) << coded;
  }
}

TEST(Base64, LenientOnBlanksAndMissingPaddingStrictOnGarbage) {
  EXPECT_EQ(base64::decode("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(base64::decode("Zm8"), "fo");
  EXPECT_EQ(base64::decode("Zg"), "f");
  EXPECT_EQ(base64::decode("Zm9v!"), std::nullopt);
  EXPECT_EQ(base64::decode("Zg==Zg=="), std::nullopt);  // data after padding
  // Five characters are one full group plus 6 bits, too few for another byte, so the whole input
  // is refused instead of returning "foo".
  EXPECT_EQ(base64::decode("Zm9vY"), std::nullopt);     // a lone last character
  EXPECT_EQ(base64::decode("Zg="), std::nullopt);       // short padding
  EXPECT_EQ(base64::decode("Zm9v-_"), std::nullopt);    // the URL alphabet is not ours
}

TEST(Base64, ChunkedDecodingEqualsWholeDecoding) {
  Random rng(7);
  // 288 bytes encode to exactly 384 characters, the chunk size passed below, and 576 bytes to two
  // such chunks. The neighbouring lengths put padding or a short group just before or after a
  // chunk's edge.
  for (std::size_t len : {0u, 1u, 287u, 288u, 289u, 290u, 576u, 1000u}) {
    std::string data;
    for (std::size_t i = 0; i < len; ++i) data += static_cast<char>(rng.uniformInt(0, 255));
    std::string coded = base64::encode(data);
    EXPECT_EQ(base64::decodeChunked(coded), data) << len;
    EXPECT_EQ(base64::decodeChunked(coded, 384), base64::decode(coded)) << len;
  }
}

TEST(Utf8, CountsAndCutsByCodePoint) {
  const std::string word = "\xd9\x83\xd9\x8e\xd8\xaa\xd9\x8e\xd8\xa8\xd9\x8e";  // كَتَبَ
  EXPECT_EQ(utf8::length(word), 6u);  // three letters, three marks
  EXPECT_EQ(utf8::substr(word, 0, 2), "\xd9\x83\xd9\x8e");
  // A negative start counts code points from the end; a range that ends before it starts is empty,
  // and an end beyond the text is cut to its length.
  EXPECT_EQ(utf8::sub(word, -2), "\xd8\xa8\xd9\x8e");
  EXPECT_EQ(utf8::sub(word, 2, 1), "");
  EXPECT_EQ(utf8::sub(word, 0, 100), word);
  EXPECT_EQ(utf8::substr(word, 10), "");
  const std::string mixed = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";  // a é € 😀
  EXPECT_EQ(utf8::codePoints(mixed), (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(utf8::chars(mixed).size(), 4u);
  std::string rebuilt;
  for (char32_t cp : utf8::codePoints(mixed)) rebuilt += utf8::encode(cp);
  EXPECT_EQ(rebuilt, mixed);
  EXPECT_TRUE(utf8::isValid(mixed));
}

TEST(Utf8, InvalidBytesCountAsOneCharacterEach) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"\x80", 1},                 // stray continuation byte
      {"a\xd9", 2},                // truncated two-byte sequence
      {"\xe2\x82", 2},             // truncated three-byte sequence: each byte alone
      {"\xc0\xaf", 2},             // overlong form
      {"\xed\xa0\x80", 3},         // surrogate
      {"\xf4\x90\x80\x80", 4},     // above U+10FFFF
      {"\xff\xfe", 2},
  };
  for (const auto& [text, n] : cases) {
    EXPECT_EQ(utf8::length(text), n);
    EXPECT_FALSE(utf8::isValid(text));
    std::string joined;
    for (const auto& c : utf8::chars(text)) joined += c;
    // chars() keeps the original bytes, so joining restores the input. codePoints() does not: it
    // puts the replacement character in place of a bad byte.
    EXPECT_EQ(joined, text);  // no byte is lost or added
  }
  EXPECT_EQ(utf8::codePoints("\x80")[0], utf8::kReplacement);
  EXPECT_EQ(utf8::encode(0xD800), "\xEF\xBF\xBD");
}

TEST(Digest, KnownVectors) {
  EXPECT_EQ(digest::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(digest::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(digest::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // RFC 4231 test case 2.
  EXPECT_EQ(digest::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // A signing key chain feeds raw bytes, not hex, into the next step.
  auto k1 = digest::hmacSha256("key", "a");
  // The view borrows k1's bytes, so k1 has to outlive the call.
  auto k2 = digest::hmacSha256(std::string_view(reinterpret_cast<const char*>(k1.data()), k1.size()), "b");
  EXPECT_EQ(k2.size(), 32u);
}

TEST(Bits, SignedStoreAndModuloReads) {
  // Results are signed 32-bit: 0xF2000000 is 4060086272, and less 2^32 that is -234881024.
  // unsignedValue reverses the step.
  EXPECT_EQ(bits::tobit(0xF2000000LL), -234881024);
  EXPECT_EQ(bits::unsignedValue(bits::tobit(0xF2000000LL)), 0xF2000000u);
  EXPECT_EQ(bits::tobit(-1), -1);
  EXPECT_EQ(bits::unsignedValue(-1), 0xFFFFFFFFu);
  EXPECT_EQ(bits::tobit(0x1'0000'0005LL), 5);
  EXPECT_EQ(bits::bor(0x80000000LL, 1), static_cast<std::int32_t>(0x80000001u));
  EXPECT_EQ(bits::band(-1, 0xFF), 0xFF);
  EXPECT_EQ(bits::bxor(0xFFFFFFFFLL, 1), -2);
  EXPECT_EQ(bits::bnot(0), -1);
  EXPECT_EQ(bits::lshift(3, 30), static_cast<std::int32_t>(0xC0000000u));
  EXPECT_EQ(bits::lshift(1, 32), 1);  // shift counts are taken modulo 32
  // rshift fills with zeros and arshift with the sign bit, which is why -1 becomes 15 while -16
  // stays negative.
  EXPECT_EQ(bits::rshift(-1, 28), 0xF);
  EXPECT_EQ(bits::arshift(-16, 2), -4);
  EXPECT_EQ(bits::rshift(0xF2000000LL, 30), 3);
}

}  // namespace
