#pragma once
// The authentication service: turns a provider's credential (Google's ID and access tokens,
// Sign in with Apple, which it asks for itself, a social network's access token) or nothing
// (anonymous) into an account with a user id; keeps that account signed in across runs; sets
// its display name; and gives the account's ID token, which the realtime database's REST
// interface takes as `auth`.
//
// The desktop has no such service: nobody is signed in and every sign-in answers an error.
// Tests install ScriptedAuth, which signs in whom the test says.
#include <optional>
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

struct AuthUser {
  std::string uid;
  std::string email;
  std::string displayName;
  std::string photoUrl;
};

struct AuthAnswer {
  bool isError = false;
  std::string status;  // the error's code or text
  std::string user;    // Sign in with Apple: the Apple user id
};

struct TokenAnswer {
  std::optional<std::string> token;  // none when nobody is signed in or the fetch failed
  std::string error;
};

using AuthReply = std::function<void(const AuthAnswer&)>;

class Auth {
 public:
  virtual ~Auth() = default;
  virtual void init() = 0;
  virtual void signInWithGoogle(const std::string& idToken, const std::string& accessToken, AuthReply reply) = 0;
  virtual void signInWithApple(AuthReply reply) = 0;
  // provider "facebook": a social network's access token.
  virtual void signInWithToken(const std::string& provider, const std::string& token, AuthReply reply) = 0;
  virtual void signInAnonymously(AuthReply reply) = 0;
  virtual void signOut(std::function<void()> done) = 0;
  virtual bool isSignedIn() const = 0;
  // The signed-in account, or none.
  virtual std::optional<AuthUser> currentUser() const = 0;
  // Gives the signed-in account that display name; an error when nobody is signed in.
  virtual void setDisplayName(const std::string& name, AuthReply reply) = 0;
  // A current ID token of the signed-in account (refreshed by the service when it expired).
  virtual void idToken(std::function<void(const TokenAnswer&)> reply) = 0;
  static std::unique_ptr<Auth> makeDesktop();
};

class DesktopAuth : public Auth {
 public:
  void init() override {}
  void signInWithGoogle(const std::string&, const std::string&, AuthReply reply) override { refuse("google", std::move(reply)); }
  void signInWithApple(AuthReply reply) override { refuse("apple", std::move(reply)); }
  void signInWithToken(const std::string& provider, const std::string&, AuthReply reply) override {
    refuse(provider, std::move(reply));
  }
  void signInAnonymously(AuthReply reply) override { refuse("anonymous", std::move(reply)); }
  void signOut(std::function<void()> done) override;
  bool isSignedIn() const override { return false; }
  std::optional<AuthUser> currentUser() const override { return std::nullopt; }
  void setDisplayName(const std::string&, AuthReply reply) override { refuse("display name", std::move(reply)); }
  void idToken(std::function<void(const TokenAnswer&)> reply) override;

 private:
  static void refuse(const std::string& provider, AuthReply reply);
};

// Records "init", "signInWithGoogle" {idToken, accessToken}, "signInWithApple",
// "signInWithToken" {provider, token}, "signInAnonymously", "signOut", "setDisplayName" {name}
// and "idToken".
// accept(user) answers the oldest waiting sign-in with that account signed in; refuse()
// answers it with an error. Sign-out answers at once (later) and signs the account out.
class ScriptedAuth : public Auth {
 public:
  void init() override { log.record("init"); }
  void signInWithGoogle(const std::string& idToken, const std::string& accessToken, AuthReply reply) override;
  void signInWithApple(AuthReply reply) override;
  void signInWithToken(const std::string& provider, const std::string& token, AuthReply reply) override;
  void signInAnonymously(AuthReply reply) override;
  void signOut(std::function<void()> done) override;
  bool isSignedIn() const override { return user.has_value(); }
  std::optional<AuthUser> currentUser() const override { return user; }
  // Renames the signed-in `user` and answers at once (later).
  void setDisplayName(const std::string& name, AuthReply reply) override;
  void idToken(std::function<void(const TokenAnswer&)> reply) override;

  bool accept(AuthUser account, std::string appleUser = "");
  bool refuse(std::string status);
  // Answers the oldest idToken call: the token when given, else the failure.
  bool answerToken(std::optional<std::string> token, std::string error = "");

  CallLog log;
  std::optional<AuthUser> user;

 private:
  Waiting<AuthAnswer> signIns_;
  Waiting<TokenAnswer> tokens_;
};

}  // namespace platform::native
