#pragma once
// The World Cup map's friends come from the social network (facebookUtils), not from the
// game's backend: the friends' scores fill the event leaderboard, the player's friends are
// kept in a "Friends" record {me, friends} on the older backend, and a push goes to them when
// the player has progressed. These are the parts of it that need no scene (they also finish
// after the map has gone); the steps that prompt the player are scene_worldcup_map's
// (events/worldcup_friends.cpp).
//
// Safety: the record is only written for a plain social-network id (letters, digits, "_",
// "-" and "." only, at most 64 of them, never "local"), and the backend's condition is built
// as a JSON record from it, so no id can change the query.
#include <functional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace worldcupFriends {

using platform::Json;

inline constexpr const char* kFetched = "FetchedFriends";  // the event recorder's name
inline constexpr const char* kClass = "Friends";
inline constexpr const char* kPush = "sendPushToFriends";

bool plainId(const std::string& id);

// A friend's packed score read against the World Cup index, in place: of another event it
// counts as 0 levels and 0 stars (its stars in starsById too); the entry's score becomes its
// solved World Cup levels and its own stars field, when it has one, the stars packed in it.
// An entry without a score is left as it is.
void decodeEntry(Json& entry, Json& starsById, int index);

// Whether the friends' scores are fetched again: the event leaderboard is still empty,
// PP_FetchFriendsRate is 1 or less, or the last fetch is older than that many seconds.
bool fetchDue();

// A friends' scores reply taken in: the player's own entry (the packed World Cup score of the
// linked account) in front, every entry decoded, "FetchedFriends" recorded and the event
// leaderboard refilled. Gives the entries (null without a reply).
Json takeScores(const Json& reply);

// The "Friends" record of the player meId made to hold the other entries' ids: written unless
// the stored record already holds exactly these friends; then done gets the number of friends
// written (at once 0 without entries or without friends; nothing on a failure).
void writeRecord(const std::string& meId, const Json& entries, std::function<void(int)> done);

// The push telling the friends of the player's progress (solved World Cup levels), once the
// count of friends is above 0 and the solved levels have reached the next threshold
// (progNotifyFirst, then progNotifyCount x progNotifyFreq).
void progressPush(int friends, int solved);

}  // namespace worldcupFriends
