// The scrambled Base64 of the content servers and the hex byte scrambler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/config_deployment.hpp"
#include "foundation/helpers/base64_crypt.hpp"
#include "foundation/helpers/obfuscator.hpp"
#include "platform/core/console.hpp"
#include "platform/services/codecs.hpp"

namespace {

// What the content servers do: Base64, then one capital letter after each listed position
// that the Base64 text reaches. `letters` stands for the servers' random choice.
std::string scramble(const std::string& plain, const std::vector<int>& positions, const std::string& letters = "QZKXJW") {
  const std::string b = platform::base64::encode(plain);
  std::string out;
  std::size_t copied = 0;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const auto p = static_cast<std::size_t>(positions[k]);
    if (b.size() < p) break;
    out += b.substr(copied, p - copied);
    out += letters[k % letters.size()];
    copied = p;
  }
  return out + b.substr(copied);
}

// The stored form of the hex scrambler.
std::string obfuscate(const std::string& s, const std::string& key) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 1; i <= s.size(); ++i) {
    const unsigned k = static_cast<unsigned char>(key[(i - 1) % key.size()]);
    const unsigned c = ((static_cast<unsigned char>(s[i - 1]) ^ k) + (i % k)) % 256;
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

class CryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::console::clear();
    platform::console::setEcho(false);
  }
  void TearDown() override {
    config_deployment::setForTests(platform::Json::object());
    platform::console::setEcho(true);
  }
};

}  // namespace

TEST_F(CryptTest, DecodeEncryptRemovesTheInsertedLettersAtEveryLength) {
  const std::vector<int> positions{4, 9, 16};
  struct Case {
    const char* what;
    std::string plain;
  };
  // Base64 lengths: 4 per 3 bytes. 2 bytes -> 4 chars (equals the first position), 1 byte ->
  // 4 chars with padding, 5 bytes -> 8 (between positions), 6 -> 8, 7 -> 12, 12 -> 16 (equals
  // the last), 13 -> 20 (past the last).
  const std::vector<Case> cases{
      {"empty", ""},
      {"shorter than the first position", "a"},
      {"length equals the first position", "ab"},
      {"between two positions", "abcde"},
      {"one character past the second position", "abcdefg"},
      {"length equals the last position", "abcdefghijkl"},
      {"longer than the last position", "abcdefghijklm"},
      {"Arabic UTF-8", "{\"w\":\"قطة\"}"},
  };
  for (const auto& c : cases) {
    const std::string scrambled = scramble(c.plain, positions);
    EXPECT_EQ(base64::decodeEncrypt(scrambled, positions), c.plain) << c.what << ": " << scrambled;
  }
  // Below the first position nothing was inserted: plain Base64 decodes as it stands.
  EXPECT_EQ(base64::decodeEncrypt("YQ==", positions), "a");
  // Exactly the letter after the last position reached ends the text and is dropped.
  EXPECT_EQ(scramble("ab", positions, "M"), "YWI=M");
  EXPECT_EQ(base64::decodeEncrypt("YWI=M", positions), "ab");
  // A Base64 text (unpadded here) one character longer than the last position it reaches
  // keeps that character after the letter is removed.
  EXPECT_EQ(base64::decodeEncrypt("YWJjMZGVmZMw", positions), "abcdefg");
}

TEST_F(CryptTest, DecodeEncryptUsesTheDeploymentListForLongBodies) {
  const std::vector<int> positions{5, 17, 30, 44, 61, 90};
  config_deployment::setForTests({{"base64Positions", positions}});
  std::string body = "{\"id\":\"1701\",\"words\":[";
  for (int i = 0; i < 120; ++i) body += "\"كلمة" + std::to_string(i) + "\",";
  body += "\"نهاية\"]}";
  ASSERT_GT(platform::base64::encode(body).size(), 384u * 2);  // crosses the decoder's chunks
  EXPECT_EQ(base64::decodeEncrypt(scramble(body, positions)), body);
  // The text itself is not plain Base64 of the body.
  EXPECT_NE(platform::base64::decode(scramble(body, positions)), body);
}

TEST_F(CryptTest, DecodeEncryptFailsClosed) {
  // No list in the deployment: nothing is decoded, rather than a guess.
  config_deployment::setForTests(platform::Json::object());
  EXPECT_FALSE(base64::decodeEncrypt(scramble("abc", {2})));
  EXPECT_TRUE(platform::console::contains("base64: the deployment gives no valid base64Positions"));
  for (const auto& bad : {platform::Json{3, 3}, platform::Json{0, 4}, platform::Json{"4"}, platform::Json("4")}) {
    config_deployment::setForTests({{"base64Positions", bad}});
    EXPECT_FALSE(base64::defaultPositions()) << bad.dump();
  }
  EXPECT_FALSE(base64::decodeEncrypt("YWJj", {4, 2}));
  EXPECT_FALSE(base64::decodeEncrypt("not base64 at all!", {4}));
}

TEST_F(CryptTest, DeobfuscateReversesTheStoredForm) {
  struct Case {
    std::string text, key;
  };
  const std::vector<Case> cases{
      {"", "k"},
      {"secret-part-1", "pv"},
      {"اسم المستخدم", "مفتاح"},        // multi-byte text and key
      {std::string(300, 'a'), "\xff"},  // key byte 255: i mod 255 wraps
      {std::string("\x00\x01\xfe", 3), "Key!"},
  };
  for (const auto& c : cases) {
    const std::string hex = obfuscate(c.text, c.key);
    EXPECT_EQ(obfuscator::deobfuscate(hex, c.key), c.text) << hex;
    std::string lower = hex;
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(obfuscator::deobfuscate(lower, c.key), c.text);
  }
  // A one-byte key uses the same key byte everywhere, while the added i mod k still moves:
  // equal plain bytes give different stored bytes.
  const std::string hex = obfuscate("aaaa", "\x07");
  EXPECT_EQ(hex, "6768696A");  // 'a' ^ 7 = 0x66, + 1, 2, 3, 4 mod 7
  EXPECT_EQ(obfuscator::deobfuscate(hex, "\x07"), "aaaa");
}

TEST_F(CryptTest, DeobfuscateRefusesBadInput) {
  EXPECT_FALSE(obfuscator::deobfuscate("6A", ""));
  EXPECT_FALSE(obfuscator::deobfuscate("6A", std::string("a\0b", 3)));  // i mod 0
  EXPECT_FALSE(obfuscator::deobfuscate("6A7", "k"));
  EXPECT_FALSE(obfuscator::deobfuscate("6G", "k"));
  config_deployment::setForTests({{"obfuscatorKey", "pv"}});
  EXPECT_EQ(obfuscator::deobfuscate(obfuscate("part", "pv")), "part");
  config_deployment::setForTests(platform::Json::object());
  EXPECT_FALSE(obfuscator::deobfuscate(obfuscate("part", "pv")));
}
