#pragma once
// The authentication service: turns a provider's credential (Google's ID and access tokens,
// Sign in with Apple, which it asks for itself, a social network's access token) or nothing
// (anonymous) into an account with a user id; keeps that account signed in across runs; sets
// its display name; and gives the account's ID token, which the realtime database's REST
// interface takes as `auth`.
//
// The desktop has no such service: nobody is signed in and every sign-in answers an error.
// Tests install ScriptedAuth, which signs in whom the test says.
#include <deque>
#include <optional>
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

struct AuthUser {
  std::string uid{};
  std::string email{};
  std::string displayName{};
  std::string photoUrl{};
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
  // Answers an error when the account could not be signed out (it stays signed in).
  virtual void signOut(AuthReply done) = 0;
  virtual bool isSignedIn() const = 0;
  // The signed-in account, or none.
  virtual std::optional<AuthUser> currentUser() const = 0;
  // How the signed-in account signed in: "google", "apple", "facebook" or "anonymous"; empty
  // when nobody is signed in or the service does not say.
  virtual std::string currentProvider() const { return ""; }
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
  void signOut(AuthReply done) override;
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
// answers it with an error; the accepted account's provider is that of its sign-in call. Sign-out answers at once (later) and signs the account out, or, while signOutError is
// set, answers that error and keeps the account.
class ScriptedAuth : public Auth {
 public:
  void init() override { log.record("init"); }
  void signInWithGoogle(const std::string& idToken, const std::string& accessToken, AuthReply reply) override;
  void signInWithApple(AuthReply reply) override;
  void signInWithToken(const std::string& provider, const std::string& token, AuthReply reply) override;
  void signInAnonymously(AuthReply reply) override;
  void signOut(AuthReply done) override;
  bool isSignedIn() const override { return user.has_value(); }
  std::optional<AuthUser> currentUser() const override { return user; }
  std::string currentProvider() const override { return user ? provider : ""; }
  // Renames the signed-in `user` and answers at once (later).
  void setDisplayName(const std::string& name, AuthReply reply) override;
  void idToken(std::function<void(const TokenAnswer&)> reply) override;

  bool accept(AuthUser account, std::string appleUser = "");
  bool refuse(std::string status);
  // Answers the oldest idToken call: the token when given, else the failure.
  bool answerToken(std::optional<std::string> token, std::string error = "");

  CallLog log;
  std::optional<AuthUser> user;
  std::string provider;  // of `user`; accept() sets that of the sign-in call it answers
  std::optional<std::string> signOutError;

 private:
  void waitSignIn(const char* provider, AuthReply reply);
  Waiting<AuthAnswer> signIns_;
  std::deque<std::string> providers_;  // of the waiting sign-ins, oldest first
  Waiting<TokenAnswer> tokens_;
};

}  // namespace platform::native
