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

#include "account/firebase_server.hpp"
#include "account/parse_mod.hpp"
#include "foundation/helpers/promise.hpp"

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

// The friends manager's fetcher: scores or all the data, answered {list} or {error}; and the
// current user's check for cached friends (which decides the friend-request listener).
void install();

}  // namespace FriendsServer

namespace Invite {

// The friend-request operations of the signed-in player `me` with another player, each
// through the composite server, keeping the friends manager in step. Operations for another
// `me`, or ids that are no user keys, answer a CLIENT_ERROR and send nothing.

// The requests to me, newest first: {result = [{id, timestamp, byLink}], isError false}.
Promise::Ptr getAllFriendRequests(const std::string& me, const platform::Json& options = platform::Json::object());
// other joins me's list (and, byLink, me's request goes under other); on success other joins
// the friends manager. cb gets the add's reply or the failure ("NOT_FOUND": no such player).
void acceptFriendRequest(const std::string& me, const std::string& other, bool byLink, ParseMod::Reply cb);
void rejectFriendRequest(const std::string& me, const std::string& other, ParseMod::Reply cb);
// The request of the inviter whose link me opened, registered under me as coming from a link.
void registerFriendRequest(const std::string& me, const std::string& other, DbCallback cb = {});
// Removes the friend from me's list and, with friendsDualRemove, me from the friend's list
// (the backend's PV_removeFriend, which checks the session's player is one of the pair); then
// me's request under the friend. On success the friends manager forgets the friend. cb gets
// the reply of the removal (or its failure).
void removeFriend(const std::string& me, const std::string& other, ParseMod::Reply cb);
void startInvitesListener(const std::string& me);
void stopInvitesListener(const std::string& me);

}  // namespace Invite

}  // namespace social
