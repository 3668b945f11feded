#pragma once
// The game's start-up. prepare() sets up the platform from the launch arguments (data folder,
// device profile, launch notification, app link) and gives the runtime options of the
// content area; start() then brings the game up on the current runtime in its fixed order and
// registers the handlers that live as long as the process: system events, the back key,
// notifications, app links, install referrers and friend requests. The platform delivers the
// system event "start" after start() has returned.
//
// The back key (and the escape key) goes through one chain, held in the scene manager's
// fields: a showing full-screen ad, the newest handler of popupBack, overlayOnBack, the
// current scene's onBack (cleared when it declines), then the scene returnTo with
// returnParams and a 150 ms slide to the right, or, with no returnTo, the exit of the app.
// A back or escape key going down is always consumed.
#include <memory>
#include <string>

#include "platform/core/runtime.hpp"

namespace app_main {

// Before the runtime exists: the data folder (--data-dir) and the device profile (--device)
// are set, the launch notification (--notification) and the app link (--app-link) are handed
// to the platform's services, and the content area of the device is fixed. The clock mode is
// the caller's.
platform::RuntimeOptions prepare(int argc, const char* const* argv);

// The start-up sequence on the current runtime, ending with the home scene open.
void start();

// Opens the board straight on a map level, or on a day of a built-in event list ("ramadan"
// or "worldcup"), as the map and the event maps would. False (one line) when there is no
// such level or day.
bool openLevel(int level);
bool openEventDay(const std::string& event, int day);
// The friends popup ("popup") or the older friends list ("list") over the home screen, once
// it has settled (1000 ms on).
void openFriends(const std::string& what);

}  // namespace app_main
