#include "platform/native/test_identity.hpp"

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/codecs.hpp"
#include "platform/services/signatures.hpp"

namespace platform::native {
namespace {

std::string base64url(std::string_view bytes) {
  std::string s = base64::encode(bytes);
  for (char& c : s) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!s.empty() && s.back() == '=') s.pop_back();
  return s;
}

std::int64_t unixNow() {
  if (Runtime* rt = Runtime::currentOrNull()) return rt->clock().wallUnixSeconds();
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

std::optional<std::string> TestIdentityAuth::makeToken(const TestIdentity& id, std::int64_t now) {
  const std::string head = base64url(Json{{"alg", "RS256"}, {"kid", id.kid}, {"typ", "JWT"}}.dump());
  const std::string body = base64url(
      Json{{"iss", id.issuer}, {"aud", id.audience}, {"sub", id.uid}, {"iat", now}, {"exp", now + 3600}}.dump());
  const auto sig = signatures::signRsaSha256(id.keyPem, head + "." + body);
  if (!sig) return std::nullopt;
  const auto raw = base64::decode(*sig);
  if (!raw) return std::nullopt;
  return head + "." + body + "." + base64url(*raw);
}

void TestIdentityAuth::signIn(const std::string& provider, AuthReply reply) {
  signedIn_ = true;
  provider_ = provider;
  console::print("auth: the test identity is signed in");
  if (reply) later([reply = std::move(reply)] { reply(AuthAnswer{false, "signed in", ""}); });
}

void TestIdentityAuth::signOut(AuthReply done) {
  signedIn_ = false;
  provider_.clear();
  if (done) later([done = std::move(done)] { done(AuthAnswer{}); });
}

std::optional<AuthUser> TestIdentityAuth::currentUser() const {
  if (!signedIn_) return std::nullopt;
  return AuthUser{identity_.uid, identity_.email, identity_.displayName, ""};
}

void TestIdentityAuth::setDisplayName(const std::string& name, AuthReply reply) {
  if (signedIn_) identity_.displayName = name;
  AuthAnswer a{!signedIn_, signedIn_ ? "" : "nobody is signed in", ""};
  if (reply) later([reply = std::move(reply), a] { reply(a); });
}

void TestIdentityAuth::idToken(std::function<void(const TokenAnswer&)> reply) {
  TokenAnswer a;
  if (!signedIn_) {
    a.error = "nobody is signed in";
  } else if (auto token = makeToken(identity_, unixNow())) {
    a.token = std::move(*token);
  } else {
    a.error = "the test identity's key does not read";
  }
  if (reply) later([reply = std::move(reply), a = std::move(a)] { reply(a); });
}

void TestIdentityGoogleSignIn::signIn(GoogleReply reply) {
  GoogleAnswer a;
  a.name = "signIn";
  a.status = "signed in";
  a.idToken = "test-identity";
  a.accessToken = "test-identity";
  if (reply) later([reply = std::move(reply), a = std::move(a)] { reply(a); });
}

}  // namespace platform::native
