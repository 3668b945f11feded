#pragma once
// Sign-in with the player's account: a provider step (Google Sign-In for Google, a timed
// answer for Apple and the guest) and an account step with the authentication service, which
// turns the provider's credential into an account. The account is then handed to
// CurrentUserData::onLogin, which merges the server copy and announces SignEvent.
#include <functional>
#include <string>

#include "platform/display/display.hpp"
#include "platform/native/sign_in.hpp"

namespace social::SignIn {

enum class Method { Google = 1, Apple = 2, Facebook = 3, Guest = 4, GPGS = 5 };
// "google", "apple", "facebook", "guest"; "" for GPGS.
std::string methodName(Method method);

// What an attempt ended with: the provider's or the account step's answer.
struct Result {
  bool isError = false;
  std::string status;
  std::string error;
  std::string method;  // the method name, on success
};

struct Options {
  bool silent = false;                          // no error alert
  platform::Ref<platform::DisplayObject> button;  // the spinner stands on it (none: on the stage)
  std::function<void(bool ok, const Result& result)> listener;
};

// Once per run: initialises the Google sign-in SDK and the authentication service, then tries
// the silent Google sign-in, waiting googleSilentSignDelayMs between at most
// maxSilentAttempts tries (on Android only when the SDK has no current user), unless the
// authentication service holds an account of another kind than Google.
void init();
bool isInitialised();
// True once a silent sign-in answered with an account.
bool silentSignInSucceeded();

// Runs one sign-in. On success the listener hears true first, then the account is handed on.
void signIn(Method method, Options options = {});
// Signs out of the authentication service (and of Google Sign-In with alsoGoogle), then ends
// the current user and calls done. When a sign-out answers an error, nothing local is reset
// and failed hears the error instead.
void signout(std::function<void()> done = {}, bool alsoGoogle = false,
             std::function<void(const std::string& error)> failed = {});
// The authentication service has an account and the current user is a real id.
bool isSignedIn();
// After a reinstall that found an account still signed in: when no level was played on this
// installation, a toast and the hand-off with the method "reinstall".
void signInFreshInstall();

// The alert text of a failed sign-in's status.
std::string errorText(const std::string& status);

// What higher layers do after a hand-off: afterHandOff runs right after the account was handed
// on (not waiting for the merge); avatarChooser opens the avatar chooser once the merge says
// so (selectAvatarOnLogin).
struct Hooks {
  std::function<void(const std::string& method)> afterHandOff;
  std::function<void()> avatarChooser;
};
void setHooks(Hooks hooks);

void resetForTests();

}  // namespace social::SignIn

namespace AppleSignin {
// On iOS with appleSignin on and iOS 13 or later (or the simulator); never elsewhere.
bool isEnabled();
// Asks the Sign in with Apple service itself, with the scope of appleSigninType ("name"; the
// empty text asks for none), and passes its answer on.
void signIn(std::function<void(const platform::native::AppleCredential&)> listener);
// Answers true when the service holds the user's credential as authorised, false otherwise.
void isSignedIn(const std::string& userId, std::function<void(bool)> callback);
}  // namespace AppleSignin
