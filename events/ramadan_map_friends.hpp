#pragma once
// The friends of the event map on the Ramadan and the monthly island (the World Cup map's come
// from the social network, in its own steps): the event leaderboard rebuilt from the friends'
// packed event scores, their heads redrawn, the passed-friend overlay, the friends-notification
// offer, the progress push at the scheduled solved counts, and the answers to sign-ins and
// accepted friend requests. The world map's friends module (map/overtaken) does the parts both
// maps share.
#include <cstdint>
#include <optional>

#include "platform/core/event_bus.hpp"

class EventCalendar;
class scene_ramadan_map;

namespace ramadan_map_friends {

// The scene's friends state of one visit.
struct State {
  bool defeatChecked = false;  // the passed-friend check has run since the show
  bool askForNoti = false;     // the friends-notification offer waits for that check
  bool newSignIn = false;      // a sign-in or avatar change since the profile popup opened
  platform::EventBus::ListenerId signListener = 0, notiListener = 0;
};

// The scene's show "will": the state cleared, the leaderboard load, the sign-in listener.
void showWill(scene_ramadan_map& scene);
// The scene's show "did": the offer decided, the accepted-request listener.
void showDid(scene_ramadan_map& scene);
// The scene's hide "will": the listeners removed.
void hideWill(scene_ramadan_map& scene);

// Asks the friends manager for the leaderboard (from what it holds when immediate) and, with a
// reply that is no error, pushes the progress, rebuilds the event leaderboard, redraws the
// heads and runs the passed-friend check. Nothing while the scene hides.
void updateRamadanLeaderboard(scene_ramadan_map& scene, bool immediate);
// The event leaderboard anew: the player at the calendar's solved levels + 1 with its stars,
// each friend at its decoded score's level + 1 (another event's score: level 1, no stars).
void rebuildLeaderboard(const EventCalendar& calendar, const platform::Json& friendsData);
// Redraws the heads of every drawn part.
void refreshHeads(scene_ramadan_map& scene);
// The friends-notification offer decision of the show.
void decideOffer(scene_ramadan_map& scene);

// The calendar whose packed score the player keeps and uploads: Ramadan while its days 1 to
// 30 run, else the monthly island while one runs, else Ramadan.
const EventCalendar& scoredCalendar();
// Its packed score (levels solved in a row, stars so far); nothing without an event index.
std::optional<std::int64_t> eventScore();

}  // namespace ramadan_map_friends
