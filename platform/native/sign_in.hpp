#pragma once
// The sign-in SDKs of the two providers the account signs in with.
//
// Google Sign-In: initialised with the client ids of the two apps; interactive and silent
// sign-in, re-authorisation and the current user each answer with a GoogleAnswer, whose ID
// token and access token make the credential the authentication service takes.
//
// Sign in with Apple: asks the player for an Apple credential (with the scope "name", or
// none) and tells the state of an Apple user's credential.
//
// The desktop has neither: every sign-in answers an error ("not available"). Tests install
// the scripted doubles and answer for the SDK.
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

struct GoogleClientIds {
  std::string ios;
  std::string android;
};

struct GoogleAnswer {
  std::string name;  // the SDK event's name: "init", "signIn", ...
  bool isError = false;
  std::string status;  // "signed in" or "account data found" on success, else an error code
  std::string error;   // e.g. "Activity not ready"
  bool needsReauthorization = false;
  std::string idToken;
  std::string accessToken;
  std::string displayName;
};

using GoogleReply = std::function<void(const GoogleAnswer&)>;

class GoogleSignIn {
 public:
  virtual ~GoogleSignIn() = default;
  // listener hears the SDK's own events ("init", "signIn").
  virtual void init(const GoogleClientIds& ids, GoogleReply listener) = 0;
  virtual void signIn(GoogleReply reply) = 0;
  virtual void silentSignIn(GoogleReply reply) = 0;
  virtual void reauthorize(GoogleReply reply) = 0;
  virtual void currentUser(GoogleReply reply) = 0;
  // Answers an error when the SDK could not sign out.
  virtual void signOut(GoogleReply done) = 0;
  static std::unique_ptr<GoogleSignIn> makeDesktop();
};

class DesktopGoogleSignIn : public GoogleSignIn {
 public:
  void init(const GoogleClientIds&, GoogleReply) override {}
  void signIn(GoogleReply reply) override { answer("signIn", std::move(reply)); }
  void silentSignIn(GoogleReply reply) override { answer("silentSignIn", std::move(reply)); }
  void reauthorize(GoogleReply reply) override { answer("reauthorize", std::move(reply)); }
  void currentUser(GoogleReply reply) override { answer("currentUser", std::move(reply)); }
  void signOut(GoogleReply done) override;

 private:
  static void answer(const std::string& op, GoogleReply reply);
};

// Records "init" {ios, android}, "signIn", "silentSignIn", "reauthorize", "currentUser" and
// "signOut"; answer(op, …) answers the oldest waiting call of that operation.
class ScriptedGoogleSignIn : public GoogleSignIn {
 public:
  void init(const GoogleClientIds& ids, GoogleReply listener) override;
  void signIn(GoogleReply reply) override { wait("signIn", signIn_, std::move(reply)); }
  void silentSignIn(GoogleReply reply) override { wait("silentSignIn", silent_, std::move(reply)); }
  void reauthorize(GoogleReply reply) override { wait("reauthorize", reauthorize_, std::move(reply)); }
  void currentUser(GoogleReply reply) override { wait("currentUser", current_, std::move(reply)); }
  void signOut(GoogleReply done) override;

  // op: "signIn", "silentSignIn", "reauthorize" or "currentUser". False when none waits.
  bool answer(const std::string& op, GoogleAnswer answer);
  // Answers the oldest waiting sign-out (a success by default).
  bool answerSignOut(GoogleAnswer answer = {});
  // A successful answer with tokens, as the SDK gives it.
  static GoogleAnswer signedIn(std::string idToken = "google-id-token", std::string accessToken = "google-access");
  static GoogleAnswer failed(std::string status, std::string error = "");

  CallLog log;
  GoogleReply listener;  // the init listener

 private:
  void wait(const char* op, Waiting<GoogleAnswer>& queue, GoogleReply reply);
  Waiting<GoogleAnswer> signIn_, silent_, reauthorize_, current_;
  Waiting<GoogleAnswer> signOut_;
};

// Apple's credential state of a user id.
enum class AppleCredentialState { Authorized, Revoked, NotFound, Transferred };

struct AppleCredential {
  bool isError = false;
  std::string error;
  std::string user;  // the Apple user id
  std::string identityToken;
  std::string authorizationCode;
  std::string fullName;
  std::string email;
};

class AppleSignIn {
 public:
  virtual ~AppleSignIn() = default;
  // scope "name", or empty for none.
  virtual void signIn(const std::string& scope, std::function<void(const AppleCredential&)> reply) = 0;
  virtual void credentialState(const std::string& user, std::function<void(AppleCredentialState)> reply) = 0;
  static std::unique_ptr<AppleSignIn> makeDesktop();
};

class DesktopAppleSignIn : public AppleSignIn {
 public:
  void signIn(const std::string& scope, std::function<void(const AppleCredential&)> reply) override;
  void credentialState(const std::string& user, std::function<void(AppleCredentialState)> reply) override;
};

// Records "signIn" {scope} and "credentialState" {user}.
class ScriptedAppleSignIn : public AppleSignIn {
 public:
  void signIn(const std::string& scope, std::function<void(const AppleCredential&)> reply) override;
  void credentialState(const std::string& user, std::function<void(AppleCredentialState)> reply) override;
  bool answerSignIn(AppleCredential credential) { return signIn_.answer(std::move(credential)); }
  bool answerState(AppleCredentialState state) { return state_.answer(state); }

  CallLog log;

 private:
  Waiting<AppleCredential> signIn_;
  Waiting<AppleCredentialState> state_;
};

}  // namespace platform::native
