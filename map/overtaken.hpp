#pragma once
// The friends' leaderboard refresh of the world map: at every show, after a sign-in refresh
// and on an accepted friend request. With its reply the map tells the player's friends about
// the player's progress at set solved-level counts, redraws the friends' heads, and checks
// whether the player has just passed a friend; when so, the passed-friend overlay opens.
#include <functional>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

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
};
void setSources(Sources sources);

// The solved-level counts at which the progress push goes out: progNotifyFirst, then every
// progNotifyFreq more (0 turns it off).
bool pushDue(int solved);

// The refresh: asks for the leaderboard and, with the reply, records "FetchedFriends" (when it
// holds data), pushes the progress, redraws the heads and runs the check.
void updateLeaderboard(scene_map& map, bool immediate = false);
// The passed-friend check at the map's current level.
void checkDefeated(scene_map& map);

// Puts the refresh into the map's hooks.
void install();

}  // namespace overtaken
