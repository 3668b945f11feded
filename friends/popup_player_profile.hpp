#pragma once
// The player's own profile, which is also the sign-in dialog: the big head with the level,
// the flag and the name, the user id, and under them the account buttons (the sign-in buttons
// while nobody is signed in, the sign-out button once someone is), the privacy and
// data-deletion row and the version. A sign-in or sign-out while it is open lays it out
// again. One profile at a time; closing it announces SignEvent "popupClosed".
//
// While renaming is allowed (enableNameEdit, the rename limiter "rename", no name waiting for
// moderation) a tap on the name opens the name field; a new name goes through name moderation
// before it is taken, and closing with an unsaved name asks first. A tap on the avatar opens
// the avatar chooser. The data-deletion mail carries a code the backend issues for the player.
//
// Signing out here resets everything the player kept on the device and returns to the home
// screen, which opens the profile again with its sign-in buttons.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display.hpp"

class popup2;

namespace popup_PlayerProfile {

struct Options {
  std::string title;         // the title while nobody is signed in ("قم بتسجيل الدخول" when empty)
  bool signOnly = false;     // the sign-in form alone: no privacy row, no version
  bool ignoreOverlay = true; // placed in the current scene, not in an overlay that shows
};

// Opens the profile, or returns the one already open (whose onClosed and options stay).
// onClosed runs once it has fully closed.
std::shared_ptr<popup2> show(std::function<void()> onClosed = {}, bool showAvatar = false, Options options = {});
bool isShown();
// Opens the avatar chooser (without its close icon) over the open profile, or opens the
// profile with it; after a save there the name is offered for editing.
void showAvatarSelector();
// Closes the open profile without asking about a name being edited (the name field closes);
// false when none is open.
bool close(bool force = false);
// The title for the present sign-in state.
std::string titleFor(const Options& options);

// Resets of the player's local state kept by layers above this one (the daily stars); a
// sign-out runs them after its own resets. The friends and the leaderboards are emptied on
// the "signedOut" event, which every sign-out sends.
void setSignOutResets(std::function<void()> resets);

// The form of the code a data-deletion request carries (16 lower-case hexadecimal digits), as
// the backend's PV_deletionCode answers it for the signed-in player.
bool isVerificationCode(const std::string& code);
// A typed name as it is taken: no blanks at either end, every run of blanks one space.
std::string cleanName(const std::string& text);
// The field's text after an edit: a lone blank goes, a blank that would start a fifth word
// goes, and the text is cut to 20 characters.
std::string typingRule(const std::string& text);

// The version text of the profile, from the platform and the app's version string.
std::string versionOf(bool simulator, bool iOS, const std::string& appVersion);

}  // namespace popup_PlayerProfile
