/*
 * Signs a sample with a fresh RSA key, checks that the signature verifies with the public key
 * given as bare Base64 or as PEM, then checks that altered or malformed input is refused with
 * false.
 */
#include "platform/services/signatures.hpp"

#include <gtest/gtest.h>

#include "platform/services/codecs.hpp"

using namespace platform;

namespace {

TEST(Signatures, RsaSha1SignsAndVerifiesInBothKeyForms) {
  const auto pair = signatures::generateRsa(1024);
  ASSERT_TRUE(pair);
  const std::string data = R"({"orderId":"GPA.0001","productId":"p"})";
  const auto sig = signatures::signRsaSha1(pair->privateKeyPem, data);
  ASSERT_TRUE(sig);
  const std::string pem = "-----BEGIN PUBLIC KEY-----\n" + pair->publicKeyBase64 + "\n-----END PUBLIC KEY-----\n";
  EXPECT_TRUE(signatures::verifyRsaSha1(pair->publicKeyBase64, data, *sig));
  EXPECT_TRUE(signatures::verifyRsaSha1(pem, data, *sig));

  const auto other = signatures::generateRsa(1024);
  // Swapping the first character for another Base64 letter keeps the text decodable, so the
  // signature check itself must refuse it. The empty case is split off because substr(1) would
  // throw.
  const std::string flipped = *sig == "" ? "" : std::string(1, (*sig)[0] == 'A' ? 'B' : 'A') + sig->substr(1);
  struct Case {
    const char* what;
    std::string key, data, sig;
  };
  // Each row spoils one argument and leaves the other two good.
  const Case refused[] = {
      {"changed data", pair->publicKeyBase64, data + " ", *sig},
      {"another key", other->publicKeyBase64, data, *sig},
      {"changed signature", pair->publicKeyBase64, data, flipped},
      {"empty signature", pair->publicKeyBase64, data, ""},
      {"signature not Base64", pair->publicKeyBase64, data, "!!"},
      {"key not Base64", "not a key", data, *sig},
      {"key with bytes after it", base64::encode(*base64::decode(pair->publicKeyBase64) + "x"), data, *sig},
      {"empty key", "", data, *sig},
  };
  for (const Case& c : refused) EXPECT_FALSE(signatures::verifyRsaSha1(c.key, c.data, c.sig)) << c.what;
  EXPECT_FALSE(signatures::signRsaSha1("not a key", data));
}

}  // namespace
