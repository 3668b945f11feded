#pragma once
// The controls through which the player signs in and out: the Google, Apple and social-network
// sign-in buttons (each starts that sign-in; the result arrives as SignEvent) and the sign-out
// button of the profile, which asks first and uploads the progress before it signs out. Each
// button ignores taps for 3 seconds after one it took.
#include <functional>
#include <string>

#include "account/sign_in.hpp"
#include "platform/display/display.hpp"
#include "ui/buttons/popup_button.hpp"

namespace SignInUtils {

struct ButtonOptions {
  double x = 0, y = 0;
  double width = 360;
  double heightScale = 1;
  bool dark = false;
  // Told the outcome of the sign-in the button started, or true after a completed sign-out.
  std::function<void(const platform::Ref<platform::Group>& button, bool ok)> signListener;
};

platform::Ref<PopupButton> createGoogleButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);
platform::Ref<PopupButton> createAppleButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);
platform::Ref<PopupButton> createFacebookButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);
// A sign-in button of that provider ("google", "apple", "facebook") labelled `label`.
platform::Ref<PopupButton> createSignInButton(const platform::Ref<platform::Group>& parent, const std::string& provider,
                                              const std::string& label, ButtonOptions options);

// The red "تسجيل الخروج" button. A tap asks for confirmation; on yes the backend's record is
// merged in (a forced pull-and-merge, with syncPullBeforePush), the progress is uploaded
// (forced) and, when both succeeded, the player is signed out (Google included) and
// signListener hears true. A failed step (a sign-out the service refused included) keeps the
// player signed in and says so.
platform::Ref<PopupButton> createSignoutButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);
// The sign-out flow the button runs after its confirmation.
void signOutFlow(std::function<void()> onSignedOut);

// The blue "تزامن البيانات" button: a tap pulls the backend's record and merges it (at most
// once per minTimeBetweenSyncs) and tells the player how that went.
platform::Ref<PopupButton> createSyncDataButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);
void syncFlow();

}  // namespace SignInUtils
