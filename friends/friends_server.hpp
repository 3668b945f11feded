#pragma once
// The friends' side of the backend: the friend list of a player is the PV_Friends object
// keyed by its userId, whose field friends holds pointers to the friends' PV_User objects;
// the cloud function getFriends answers the records those pointers lead to, with the fields
// asked for. A removal also clears the request the player left with the friend in the
// realtime database (requests/<friend>/<player>).
//
// install() makes these calls the friends manager's fetcher, so the map's leaderboard fills
// from the server.
#include <functional>
#include <string>
#include <vector>

#include "account/parse_mod.hpp"

namespace social {

namespace FriendsServer {

inline constexpr const char* kFriendsClass = "PV_Friends";

// The PV_User fields of a friends' scores fetch and of a full fetch.
const std::vector<std::string>& scoreFields();
const std::vector<std::string>& allFields();

// The signed-in player's friends' records with the fields asked: cb(list), or cb(the failure
// body, {error, …}). The backend takes the player from the session; the PV_Friends objectId
// its answer brings is cached.
void getFriendsData(const std::string& userId, const std::vector<std::string>& returnFields,
                    std::function<void(const platform::Json& answer)> cb);

// The friend's pointer added to (or taken from) the player's list; a player without a list
// gets one with the change. cb gets the server reply, "NOT_FOUND" when the friend has no
// PV_User record.
void addFriend(const std::string& userId, const std::string& friendId, ParseMod::Reply cb);
void removeFriend(const std::string& userId, const std::string& friendId, ParseMod::Reply cb);

// The friends manager's fetcher: scores or all the data, answered {list} or {error}.
void install();

}  // namespace FriendsServer

namespace Invite {

// Removes the friend from the signed-in player's list and, with friendsDualRemove, the player
// from the friend's list (both by the backend's PV_removeFriend, which checks the session's
// player is one of the pair); then the player's request under the friend. On
// success the friends manager forgets the friend. cb gets the reply of the removal (or its
// failure). Only the signed-in player's own list is ever changed: for another `me`, or ids
// that cannot name a realtime-database key, the answer is a CLIENT_ERROR and nothing is sent.
void removeFriend(const std::string& me, const std::string& other, ParseMod::Reply cb);

}  // namespace Invite

}  // namespace social
