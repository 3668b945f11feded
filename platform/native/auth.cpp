/*
 * Answers sign-in calls in two ways: the desktop class turns each down through later(), while the
 * scripted one logs the call and parks its reply until a test settles it. Sign-ins wait in
 * signIns_ with their provider names in providers_, and accept() or refuse() settles the oldest.
 * ID token replies wait in a separate queue, so they can be answered independently of sign-ins.
 */
#include "platform/native/auth.hpp"

namespace platform::native {

std::unique_ptr<Auth> Auth::makeDesktop() { return std::make_unique<DesktopAuth>(); }

void DesktopAuth::refuse(const std::string& provider, AuthReply reply) {
  notAvailable("auth", "the " + provider + " sign-in");
  if (reply) later([reply = std::move(reply)] { reply(AuthAnswer{true, "not available", ""}); });
}

void DesktopAuth::signOut(AuthReply done) {
  if (done) later([done = std::move(done)] { done(AuthAnswer{}); });
}

void DesktopAuth::idToken(std::function<void(const TokenAnswer&)> reply) {
  if (reply) later([reply = std::move(reply)] { reply(TokenAnswer{std::nullopt, "nobody is signed in"}); });
}

void ScriptedAuth::signInWithGoogle(const std::string& idToken, const std::string& accessToken, AuthReply reply) {
  log.record("signInWithGoogle", Json{{"idToken", idToken}, {"accessToken", accessToken}});
  waitSignIn("google", std::move(reply));
}

void ScriptedAuth::signInWithApple(AuthReply reply) {
  log.record("signInWithApple");
  waitSignIn("apple", std::move(reply));
}

void ScriptedAuth::signInWithToken(const std::string& provider, const std::string& token, AuthReply reply) {
  log.record("signInWithToken", Json{{"provider", provider}, {"token", token}});
  waitSignIn(provider.c_str(), std::move(reply));
}

void ScriptedAuth::signInAnonymously(AuthReply reply) {
  log.record("signInAnonymously");
  waitSignIn("anonymous", std::move(reply));
}

// Adds to both queues in one step: the front of providers_ must name the sign-in that signIns_
// answers next, so a path that takes from one must take from the other.
void ScriptedAuth::waitSignIn(const char* provider, AuthReply reply) {
  providers_.emplace_back(provider);
  signIns_.add(std::move(reply));
}

void ScriptedAuth::signOut(AuthReply done) {
  log.record("signOut");
  AuthAnswer answer;
  if (signOutError) {
    answer = AuthAnswer{true, *signOutError, ""};
  } else {
    user.reset();
  }
  // The outcome is fixed during the call, so changing signOutError before the reply runs does not
  // alter it.
  if (done) later([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void ScriptedAuth::setDisplayName(const std::string& name, AuthReply reply) {
  log.record("setDisplayName", Json{{"name", name}});
  AuthAnswer answer{!user, user ? "" : "nobody is signed in", ""};
  if (user) user->displayName = name;
  if (reply) later([reply = std::move(reply), answer = std::move(answer)] { reply(answer); });
}

void ScriptedAuth::idToken(std::function<void(const TokenAnswer&)> reply) {
  log.record("idToken");
  tokens_.add(std::move(reply));
}

bool ScriptedAuth::accept(AuthUser account, std::string appleUser) {
  // With nothing waiting, returns before touching user, and providers_.front() is not called on an
  // empty queue.
  if (signIns_.empty()) return false;
  user = std::move(account);
  provider = providers_.front();
  providers_.pop_front();
  // user and provider are already set here, so the reply can read the new account.
  return signIns_.answer(AuthAnswer{false, "signed in", std::move(appleUser)});
}

bool ScriptedAuth::refuse(std::string status) {
  if (signIns_.empty()) return false;
  providers_.pop_front();
  return signIns_.answer(AuthAnswer{true, std::move(status), ""});
}

bool ScriptedAuth::answerToken(std::optional<std::string> token, std::string error) {
  return tokens_.answer(TokenAnswer{std::move(token), std::move(error)});
}

}  // namespace platform::native
