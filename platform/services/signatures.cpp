/*
 * Signs and verifies with RSA through OpenSSL, and makes key pairs. A key text becomes an owned
 * key handle, keys of other kinds are turned away, and a digest context then hashes and signs or
 * checks the data in one call. Signatures cross the interface as Base64. The unique_ptr wrappers
 * free the OpenSSL objects on early returns, and failures come back as false or nothing.
 */
#include "platform/services/signatures.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

#include "platform/services/codecs.hpp"

namespace platform::signatures {

namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// The BIO reads the caller's bytes in place without copying them, so the text must outlive it.
Bio memBio(std::string_view text) {
  return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

Pkey readPublicKey(std::string_view key) {
  if (key.find("-----BEGIN") != std::string_view::npos) {
    Bio bio = memBio(key);
    return Pkey(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  }
  const auto der = base64::decode(key);
  if (!der || der->empty()) return nullptr;
  const auto* p = reinterpret_cast<const unsigned char*>(der->data());
  // d2i_PUBKEY moves p past the bytes it parsed, which is what lets the next check find leftovers.
  Pkey k(d2i_PUBKEY(nullptr, &p, static_cast<long>(der->size())));
  // Bytes after the key mean it was not a key at all.
  if (k && p != reinterpret_cast<const unsigned char*>(der->data()) + der->size()) return nullptr;
  return k;
}

Pkey readPrivateKey(std::string_view pem) {
  Bio bio = memBio(pem);
  return Pkey(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

bool isRsa(const Pkey& k) { return k && EVP_PKEY_base_id(k.get()) == EVP_PKEY_RSA; }

}  // namespace

bool verifyRsaSha1(std::string_view publicKey, std::string_view data, std::string_view signatureBase64) {
  Pkey key = readPublicKey(publicKey);
  if (!isRsa(key)) return false;
  const auto sig = base64::decode(signatureBase64);
  if (!sig || sig->empty()) return false;
  MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return false;
  // A mismatch returns 0 and other errors may be negative, so only exactly 1 counts as verified.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig->data()), sig->size(),
                          reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

namespace {
std::optional<std::string> signRsa(const EVP_MD* md, std::string_view privateKeyPem, std::string_view data) {
  Pkey key = readPrivateKey(privateKeyPem);
  if (!isRsa(key)) return std::nullopt;
  MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, key.get()) != 1) return std::nullopt;
  std::size_t len = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // The call with a null buffer only reports the largest size the signature can take. The second
  // call signs and sets len to the bytes written, which is why len and not sig.size() bounds the
  // result.
  if (EVP_DigestSign(ctx.get(), nullptr, &len, bytes, data.size()) != 1) return std::nullopt;
  std::vector<unsigned char> sig(len);
  if (EVP_DigestSign(ctx.get(), sig.data(), &len, bytes, data.size()) != 1) return std::nullopt;
  return base64::encode(std::string_view(reinterpret_cast<const char*>(sig.data()), len));
}
}  // namespace

std::optional<std::string> signRsaSha1(std::string_view privateKeyPem, std::string_view data) {
  return signRsa(EVP_sha1(), privateKeyPem, data);
}

std::optional<std::string> signRsaSha256(std::string_view privateKeyPem, std::string_view data) {
  return signRsa(EVP_sha256(), privateKeyPem, data);
}

std::optional<KeyPair> generateRsa(int bits) {
  Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)));
  if (!key) return std::nullopt;
  Bio bio(BIO_new(BIO_s_mem()));
  // With no cipher given the PEM is unencrypted, so readPrivateKey can load it without a
  // passphrase.
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return std::nullopt;
  char* pem = nullptr;
  // pem points into the BIO's own buffer, so the text is copied by length while bio is alive.
  const long pemLen = BIO_get_mem_data(bio.get(), &pem);
  KeyPair pair;
  pair.privateKeyPem.assign(pem, static_cast<std::size_t>(pemLen));
  // A null der makes i2d_PUBKEY allocate the buffer, which OPENSSL_free then has to release.
  unsigned char* der = nullptr;
  const int derLen = i2d_PUBKEY(key.get(), &der);
  if (derLen <= 0) return std::nullopt;
  pair.publicKeyBase64 = base64::encode(std::string_view(reinterpret_cast<const char*>(der), derLen));
  OPENSSL_free(der);
  return pair;
}

}  // namespace platform::signatures
