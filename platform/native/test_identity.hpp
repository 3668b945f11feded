#pragma once
// A desktop account for trying the signed-in game against a locally started backend: the
// authentication service's stand-in signs in one fixed identity, whichever provider is asked,
// and gives identity tokens signed with the local test key (RS256, one hour), which that
// backend's session exchange accepts; the Google stand-in answers every interactive sign-in
// with that account. Nothing here is used unless the deployment names a test identity.
#include <string>

#include "platform/native/auth.hpp"
#include "platform/native/sign_in.hpp"

namespace platform::native {

struct TestIdentity {
  std::string uid;
  std::string displayName;
  std::string email;
  std::string keyPem;  // the private key the local backend's key set holds
  std::string kid, issuer, audience;
};

class TestIdentityAuth : public Auth {
 public:
  explicit TestIdentityAuth(TestIdentity identity) : identity_(std::move(identity)) {}
  void init() override {}
  void signInWithGoogle(const std::string&, const std::string&, AuthReply reply) override { signIn("google", std::move(reply)); }
  void signInWithApple(AuthReply reply) override { signIn("apple", std::move(reply)); }
  void signInWithToken(const std::string& provider, const std::string&, AuthReply reply) override {
    signIn(provider, std::move(reply));
  }
  void signInAnonymously(AuthReply reply) override { signIn("anonymous", std::move(reply)); }
  void signOut(AuthReply done) override;
  bool isSignedIn() const override { return signedIn_; }
  std::optional<AuthUser> currentUser() const override;
  std::string currentProvider() const override { return signedIn_ ? provider_ : ""; }
  void setDisplayName(const std::string& name, AuthReply reply) override;
  void idToken(std::function<void(const TokenAnswer&)> reply) override;

  // The signed token of the identity at unix time `now`, or nothing when the key does not read.
  static std::optional<std::string> makeToken(const TestIdentity& identity, std::int64_t now);

 private:
  void signIn(const std::string& provider, AuthReply reply);
  TestIdentity identity_;
  bool signedIn_ = false;
  std::string provider_;
};

class TestIdentityGoogleSignIn : public DesktopGoogleSignIn {
 public:
  void signIn(GoogleReply reply) override;
};

}  // namespace platform::native
