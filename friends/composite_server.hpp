#pragma once
// The one server facade of the account and friends layers: player records, scores, friend
// lists and invite-link paths on the backend (ParseServer, FriendsServer), friend requests
// and their listener in the realtime database (FirebaseServer). Each operation that crosses
// both runs its steps in a fixed order; a failed backend step stops it before any database
// write and its reply is the answer.
//
// Operations for a player ("me") are made for the signed-in player only, and every id that
// becomes part of a database path must be a user key: anything else answers a CLIENT_ERROR
// and nothing is sent. Removing the player from another player's list is the backend's
// function PV_removeFriend (the client never writes another player's list).
#include <string>
#include <vector>

#include "account/firebase_server.hpp"
#include "account/parse_mod.hpp"
#include "foundation/helpers/promise.hpp"

namespace social::CompositeServer {

using Reply = ParseMod::Reply;

void getUserData(const std::string& userId, const std::vector<std::string>& fields, Reply cb);
void setUserData(const std::string& userId, const platform::Json& data, Reply cb);
// The reply's data.level.
void getUserScore(const std::string& userId, Reply cb);
void setUserScore(const std::string& userId, int level, Reply cb);
// The friends' records (a list), or the failure body {error, code}.
void getFriendsData(const std::string& userId, const std::vector<std::string>& fields,
                    std::function<void(const platform::Json&)> cb);
// The invite-link path PV_DLG.dl: the reply's data.dl.
void getDynamicLink(const std::string& userId, Reply cb);
void setDynamicLink(const std::string& userId, const std::string& path, Reply cb);

// `to` joins from's list, then an ordinary request from `from` is written under `to`; the
// add's reply once the entry is written (a failed write answers its failure).
void sendFriendRequest(const std::string& from, const std::string& to, Reply cb);
// The request entry requests/<to>/<from> (link-registered when byLink); cb gets the write's
// database answer.
void registerFriendRequest(const std::string& to, const std::string& from, bool byLink, DbCallback cb);
// `other` joins me's list; then, when byLink, an ordinary request from me goes under other,
// and requests/<me>/<other> is deleted. The add's reply once those writes ended; a write that
// failed answers {isError, status "SERVER_ERROR", msg}.
void acceptFriendRequest(const std::string& me, const std::string& other, bool byLink, Reply cb);
// With friendsDualRemove, me leaves other's list first (the backend's function); then
// requests/<me>/<other> is deleted. {status "SUCCESS"} or the failure.
void rejectFriendRequest(const std::string& me, const std::string& other, Reply cb);
// other leaves me's list (with friendsDualRemove me leaves other's too, by the backend's
// function); then requests/<other>/<me> is deleted. {status "SUCCESS"} or the failure.
void removeFriend(const std::string& me, const std::string& other, Reply cb);

Promise::Ptr getAllFriendRequests(const std::string& userId, const platform::Json& options = platform::Json::object());
void startInvitesListener(const std::string& userId);
void stopInvitesListener(const std::string& userId);

}  // namespace social::CompositeServer
