#pragma once
// The controls through which the player signs in and out: the Google, Apple, guest and
// social-network sign-in buttons (each starts that sign-in; the result arrives as SignEvent),
// the social network's connect toggle, and the sign-out and sync buttons of the profile.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/sign_in.hpp"
#include "platform/display/display.hpp"
#include "ui/buttons/popup_button.hpp"

namespace SignInUtils {

struct ButtonOptions {
  double x = 0, y = 0;
  double width = 360;
  double heightScale = 1;
  bool dark = false;         // the Google button's dark look
  bool connect = false;      // the social-network button as a connect toggle
  bool isConnected = false;  // the toggle's first look
  // Told the outcome of the sign-in the button started, or true after a completed sign-out.
  std::function<void(const platform::Ref<platform::Group>& button, bool ok)> signListener;
};

// A sign-in button: a three-part strip of the provider's art ("res/ui2/home/"), `width` wide,
// its art at heightScale, with its label (and for Google the account mark on its left). A tap
// starts that sign-in, with the strip under the spinner, and signListener hears how it ended.
class SignInButton : public platform::Group {
 public:
  platform::Ref<platform::Group> strip;
  platform::Ref<platform::Text> label;
  platform::Ref<platform::Image> mark;
  double stripWidth = 0, stripHeight = 0;
  double getWidth() const { return stripWidth; }
  double getHeight() const { return stripHeight; }
};

// The Google button: dark (white label) or light ("#1F1F1F" label), "تسجيل الدخول".
platform::Ref<SignInButton> createGoogleButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);
// "تسجيل الدخول Apple" on the black strip.
platform::Ref<SignInButton> createAppleButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);
// The guest sign-in, "ضيف" on the white strip.
platform::Ref<SignInButton> createGuestButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);

// The social-network button. Without connect the sign-in strip ("تسجيل الدخول" on blue); with
// connect the connect toggle: the network's icon and "متصل" / "غير متصل" (by the setting
// fbUserLoggedIn) on a cut-edged button, blue while connected and gray otherwise. A tap on the
// toggle asks the network's wrapper to log out or in (only while useFbSDK is on).
class FacebookToggle : public platform::Group {
 public:
  bool connect = true;
  bool isConnected = false;
  platform::Ref<PopupButton> button;
  platform::Ref<platform::Text> label;
  // Stores the state and shows its look and label.
  void setConnected(bool connected);
};
platform::Ref<platform::Group> createFacebookButton(const platform::Ref<platform::Group>& parent, ButtonOptions options);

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

// The social-network account button of a signed-in profile: the sign-in strip while nobody is
// signed in, else a toggle "متصل" / "غير متصل" by whether the social network is connected.
// It follows OnFbEvent {action = "login" / "logout"} and SignEvent, rebuilding its inner
// button on every one of them.
class FacebookButton : public platform::Group {
 public:
  enum class Status { CONNECTED, DISCONNECTED, SIGN_IN };
  static const char* nameOf(Status status);  // "connected", "disconnected", "sign_in"

  struct Options {
    platform::Ref<platform::Group> parent;
    std::optional<double> width;  // 481 for the sign-in strip, 300 for the toggle when absent
    double heightScale = 1;
    std::function<void(const platform::Ref<platform::Group>& button, bool ok)> signListener;
    // Every state change, also the first (without an old state) and one to the same state.
    std::function<void(std::optional<Status> old, Status now)> onStatusChanged;
  };
  static platform::Ref<FacebookButton> create(Options options);

  bool isConnected() const { return fbButtonState == Status::CONNECTED; }
  void updateFbButtonState(Status state);
  platform::Ref<platform::Group> createFbButton();
  platform::Ref<platform::Group> createSignInButton();
  platform::Ref<platform::Group> createConnectDisconnectButton();
  bool handleFbButtonTap();
  // The shown inner button leaves (dismissed, then removed) and a new one shows up.
  void updateFbButton();
  void handleFbEvent(const platform::Json& event);
  void handleSignEvent(const platform::Json& event);
  // Stops listening, lets the inner button leave (dismissed when animated) and removes the
  // control.
  void despose(bool animated);

  Options options;
  Status fbButtonState = Status::SIGN_IN;
  bool hasState = false;
  bool signedIn = false;
  bool fbConnected = false;
  platform::Ref<platform::Group> fbConnectButton;

 private:
  std::vector<std::uint64_t> listeners_;
  platform::Ref<FacebookButton> self() { return std::static_pointer_cast<FacebookButton>(shared_from_this()); }
};
