#pragma once
// The friends' leaderboard refresh of the world map: at every show, after a sign-in refresh
// and on an accepted friend request. With its reply the map tells the player's friends about
// the player's progress at set solved-level counts, redraws the friends' heads, and checks
// whether the player has just passed a friend; when so, the passed-friend overlay opens.
//
// The pieces that do not depend on the world map (the push, the check, the friends-notification
// offer, the sign-in events) serve the event maps too, through a Visit.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/stores/app_settings.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

class Leaderboard;
class scene_map;

namespace overtaken {

inline constexpr const char* kDefeatScene = "scene_defeatFriend";
inline constexpr const char* kPushFunction = "PV_sendPushToFriends";
inline constexpr platform::Ms kOverlayDelay = 800;

// Where the friends come from: by default the friends manager of the current user, which fills
// the world map's leaderboard.
struct Sources {
  // Fills the world map's leaderboard (from the cache, or from the server when the cache has
  // expired and immediate is false) and answers with {} or {error}.
  std::function<void(bool immediate, std::function<void(const platform::Json& reply)>)> getLeaderboard;
  // Answers, later, whether the player has a friend other than themself.
  std::function<void(std::function<void(bool)>)> hasFriends;
  // The friends' cached user-data records (with userId and ram), as the last fill left them.
  std::function<platform::Json()> allFriendsData;
};
void setSources(Sources sources);
// The leaderboard fill and the friends' records through the sources.
void getLeaderboard(bool immediate, std::function<void(const platform::Json& reply)> done);
platform::Json allFriendsData();

// The solved-level counts at which the progress push goes out: progNotifyFirst, then every
// progNotifyFreq more (0 turns it off).
bool pushDue(int solved);
// The progress push at solved count s: when the count is due, the player is signed in and has
// friends, PV_sendPushToFriends with the level alone (the backend takes the sender from the
// session). Sent once per count: `mark` is written to the settings key `sentKey` when it goes
// out, and a key that holds it already sends nothing.
void pushProgress(int solved, const char* sentKey, std::int64_t mark);

// What the check and the offer read and change of the map they run on.
struct Visit {
  int level = 1;  // the map's current level L
  const Leaderboard* board = nullptr;
  std::string* showingDialog = nullptr;  // the dialog the map opened itself
  bool* defeatChecked = nullptr;         // the check has run since the show
  bool* askForNoti = nullptr;            // the offer waits for the check
  const char* checkedKey = app_settings::defeatedCheckMaxLevel;  // the highest level a passed friend was shown at
  const char* offerKey = app_settings::fbLoginDialogShown;       // the level of the last offer
  platform::Json overlayExtra = platform::Json::object();        // more parameters of the overlay
  std::function<bool()> showing;  // false once the map has begun to hide
};

// The passed-friend check at L: when the settings key is below L and the player is signed in,
// the first other player on level L - 1 is the passed friend; unless the map's postcard shows,
// the key becomes L and the overlay opens 800 ms later over a map that still shows. The check is
// then marked done, and the waiting offer is made when no overlay opened.
void checkDefeated(const Visit& visit);
// The friends-notification offer: made now when the check has run, else left for the check.
void offerOrWait(const Visit& visit);

// What a map does on a SignEvent: "signedIn" and "imageChanged" mark a new sign-in, "signedOut"
// clears it; "popupClosed" asks for the sign-in refresh after one, else for the heads to be
// redrawn when the name changed.
enum class SignStep { None, SignInRefresh, RedrawHeads };
SignStep signStep(const platform::Json& event, bool& newSignIn);

// The refresh: asks for the leaderboard and, with the reply, records "FetchedFriends" (when it
// holds data), pushes the progress, redraws the heads and runs the check.
void updateLeaderboard(scene_map& map, bool immediate = false);
// The passed-friend check at the map's current level.
void checkDefeated(scene_map& map);
// The world map's part of a check.
Visit visitOf(scene_map& map);

// Puts the refresh into the map's hooks.
void install();

}  // namespace overtaken
