#pragma once
// RSA signatures with SHA-1, as the Android store signs its purchase data: a Base64 signature
// over the exact bytes of the signed text, checked with the store's public key.
//
// Public keys are read in either of their two usual forms: PEM ("-----BEGIN PUBLIC KEY-----")
// or the bare Base64 of the DER SubjectPublicKeyInfo, as store consoles hand it out. Private
// keys (the store stand-in's and the tests') are PEM.
#include <optional>
#include <string>
#include <string_view>

namespace platform::signatures {

// True only when the signature is well-formed Base64 and verifies over `data` with the key.
// A key or signature that does not read gives false (no console line: callers report).
bool verifyRsaSha1(std::string_view publicKey, std::string_view data, std::string_view signatureBase64);

// The Base64 RSA-SHA1 signature of `data`, or nothing when the key does not read.
std::optional<std::string> signRsaSha1(std::string_view privateKeyPem, std::string_view data);
// The same with SHA-256 (the signature of an RS256 token, before its Base64 becomes base64url).
std::optional<std::string> signRsaSha256(std::string_view privateKeyPem, std::string_view data);

struct KeyPair {
  std::string privateKeyPem;
  std::string publicKeyBase64;  // DER SubjectPublicKeyInfo, Base64
};
// A fresh RSA key pair (2048 bits unless asked otherwise), or nothing when OpenSSL fails.
std::optional<KeyPair> generateRsa(int bits = 2048);

}  // namespace platform::signatures
