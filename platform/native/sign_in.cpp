/*
 * Answers Google and Apple sign-in for a desktop that has neither, and lets tests decide the
 * outcome. The desktop classes refuse a sign-in through later() with an error answer. The scripted
 * ones record each call and queue its callback per operation, so a test can answer a silent
 * sign-in while another kind still waits. signedIn() and failed() only build answers; they reach a
 * caller when passed to answer().
 */
#include "platform/native/sign_in.hpp"

namespace platform::native {

std::unique_ptr<GoogleSignIn> GoogleSignIn::makeDesktop() { return std::make_unique<DesktopGoogleSignIn>(); }

// op goes both into the console line and into the answer's name, so a shared callback can tell
// which request was refused.
void DesktopGoogleSignIn::answer(const std::string& op, GoogleReply reply) {
  notAvailable("google-sign-in", op);
  GoogleAnswer a;
  a.name = op;
  a.isError = true;
  a.status = "not available";
  a.error = "not available";
  if (reply) later([reply = std::move(reply), a = std::move(a)] { reply(a); });
}

// Not a refusal: nothing is printed, and the answer sets only its name and leaves the other fields
// at their defaults.
void DesktopGoogleSignIn::signOut(GoogleReply done) {
  if (done) {
    later([done = std::move(done)] {
      GoogleAnswer a;
      a.name = "signOut";
      done(a);
    });
  }
}

void ScriptedGoogleSignIn::init(const GoogleClientIds& ids, GoogleReply l) {
  log.record("init", Json{{"ios", ids.ios}, {"android", ids.android}});
  // Kept without being called; a second init() replaces it.
  listener = std::move(l);
}

// The caller picks the queue, and it must be the one answer() looks up for the same op, or the
// callback cannot be reached by that name.
void ScriptedGoogleSignIn::wait(const char* op, Waiting<GoogleAnswer>& queue, GoogleReply reply) {
  log.record(op);
  queue.add(std::move(reply));
}

void ScriptedGoogleSignIn::signOut(GoogleReply done) {
  log.record("signOut");
  signOut_.add(std::move(done));
}

// False means either that nothing waits for op or that op is unknown. "signOut" is unknown here,
// since its queue is served by answerSignOut().
bool ScriptedGoogleSignIn::answer(const std::string& op, GoogleAnswer answer) {
  if (op == "signIn") return signIn_.answer(std::move(answer));
  if (op == "silentSignIn") return silent_.answer(std::move(answer));
  if (op == "reauthorize") return reauthorize_.answer(std::move(answer));
  if (op == "currentUser") return current_.answer(std::move(answer));
  return false;
}

bool ScriptedGoogleSignIn::answerSignOut(GoogleAnswer answer) {
  // Fills in the name only when the test left it empty, so a chosen name is kept.
  if (answer.name.empty()) answer.name = "signOut";
  return signOut_.answer(std::move(answer));
}

GoogleAnswer ScriptedGoogleSignIn::signedIn(std::string idToken, std::string accessToken) {
  GoogleAnswer a;
  // The name is fixed, so a test answering "silentSignIn" or another operation with this must
  // change it if its callback reads the name.
  a.name = "signIn";
  a.status = "signed in";
  a.idToken = std::move(idToken);
  a.accessToken = std::move(accessToken);
  return a;
}

GoogleAnswer ScriptedGoogleSignIn::failed(std::string status, std::string error) {
  GoogleAnswer a;
  a.name = "signIn";
  a.isError = true;
  a.status = std::move(status);
  a.error = std::move(error);
  return a;
}

std::unique_ptr<AppleSignIn> AppleSignIn::makeDesktop() { return std::make_unique<DesktopAppleSignIn>(); }

void DesktopAppleSignIn::signIn(const std::string&, std::function<void(const AppleCredential&)> reply) {
  notAvailable("apple-sign-in", "signIn");
  AppleCredential refused;
  refused.isError = true;
  refused.error = "not available";
  if (reply) later([reply = std::move(reply), refused] { reply(refused); });
}

// The user is not looked at: any user gets NotFound, and no console line is printed.
void DesktopAppleSignIn::credentialState(const std::string&, std::function<void(AppleCredentialState)> reply) {
  if (reply) later([reply = std::move(reply)] { reply(AppleCredentialState::NotFound); });
}

void ScriptedAppleSignIn::signIn(const std::string& scope, std::function<void(const AppleCredential&)> reply) {
  log.record("signIn", Json{{"scope", scope}});
  // Sign-ins and state checks wait in separate queues, so answering one kind leaves the other
  // waiting.
  signIn_.add(std::move(reply));
}

void ScriptedAppleSignIn::credentialState(const std::string& user, std::function<void(AppleCredentialState)> reply) {
  log.record("credentialState", Json{{"user", user}});
  state_.add(std::move(reply));
}

}  // namespace platform::native
