#include "platform/native/auth.hpp"

namespace platform::native {

std::unique_ptr<Auth> Auth::makeDesktop() { return std::make_unique<DesktopAuth>(); }

void DesktopAuth::refuse(const std::string& provider, AuthReply reply) {
  notAvailable("auth", "the " + provider + " sign-in");
  if (reply) later([reply = std::move(reply)] { reply(AuthAnswer{true, "not available", ""}); });
}

void DesktopAuth::signOut(std::function<void()> done) {
  if (done) later(std::move(done));
}

void DesktopAuth::idToken(std::function<void(const TokenAnswer&)> reply) {
  if (reply) later([reply = std::move(reply)] { reply(TokenAnswer{std::nullopt, "nobody is signed in"}); });
}

void ScriptedAuth::signInWithGoogle(const std::string& idToken, const std::string& accessToken, AuthReply reply) {
  log.record("signInWithGoogle", Json{{"idToken", idToken}, {"accessToken", accessToken}});
  signIns_.add(std::move(reply));
}

void ScriptedAuth::signInWithApple(AuthReply reply) {
  log.record("signInWithApple");
  signIns_.add(std::move(reply));
}

void ScriptedAuth::signInWithToken(const std::string& provider, const std::string& token, AuthReply reply) {
  log.record("signInWithToken", Json{{"provider", provider}, {"token", token}});
  signIns_.add(std::move(reply));
}

void ScriptedAuth::signInAnonymously(AuthReply reply) {
  log.record("signInAnonymously");
  signIns_.add(std::move(reply));
}

void ScriptedAuth::signOut(std::function<void()> done) {
  log.record("signOut");
  user.reset();
  if (done) later(std::move(done));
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
  if (signIns_.empty()) return false;
  user = std::move(account);
  return signIns_.answer(AuthAnswer{false, "signed in", std::move(appleUser)});
}

bool ScriptedAuth::refuse(std::string status) { return signIns_.answer(AuthAnswer{true, std::move(status), ""}); }

bool ScriptedAuth::answerToken(std::optional<std::string> token, std::string error) {
  return tokens_.answer(TokenAnswer{std::move(token), std::move(error)});
}

}  // namespace platform::native
