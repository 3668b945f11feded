/*
 * Connects the friends' manager to the backend. install gives the manager a fetcher that asks the
 * getFriends cloud function and turns its answer into the {list} or {error} the manager expects.
 * Changes to the friends list go in two steps, looking up the friend's object id and then updating
 * the player's record with it. The Invite functions hand requests to CompositeServer and, for an
 * accepted or removed friend, repeat the change in the local manager once the reply carries no
 * error.
 */
#include "friends/friends_server.hpp"

#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "account/parse_server.hpp"
#include "foundation/config/app_configuration.hpp"
#include "friends/composite_server.hpp"
#include "friends/friends_manager.hpp"
#include "platform/core/console.hpp"

namespace social {

using platform::Json;

namespace FriendsServer {
namespace {

void log(const std::string& s) { platform::console::print("FriendsServer: " + s); }

// The Parse form of a reference to another object, needed because the friends list holds user
// objects and not plain user ids.
Json pointerTo(const std::string& objectId) {
  return Json{{"__type", "Pointer"}, {"className", ParseServer::kUserClass}, {"objectId", objectId}};
}

// The friend's PV_User objectId, then the list's change with it.
void changeList(const std::string& userId, const std::string& friendId, const char* op, ParseMod::Reply cb) {
  if (!cb) cb = [](const Json&) {};
  ParseMod::getObjId(ParseServer::kUserClass, friendId, [userId, op, cb](const Json& found) {
    const Json id = found.value("objectId", Json());
    // A failed lookup ends here and goes to cb as it came; without an object id there is nothing
    // to point to, so no update is sent.
    if (found.contains("isError") || !id.is_string()) return cb(found);
    const Json change{{"friends", {{"__op", op}, {"objects", Json::array({pointerTo(id.get<std::string>())})}}}};
    ParseMod::updateObjectWithUserId(kFriendsClass, userId, change, cb);
  });
}

}  // namespace

// userId must stay in both lists, because updateStoredData skips a record without it.
const std::vector<std::string>& scoreFields() {
  static const std::vector<std::string> f{"userId", "level", "stars"};
  return f;
}
// A full fetch puts these into the user data cache, from which FriendsAdapter reads the name,
// stars and ram.
const std::vector<std::string>& allFields() {
  static const std::vector<std::string> f{"userId", "level", "country", "name", "img", "stars", "ram"};
  return f;
}

// On success cb gets an array of trimmed records, otherwise an object, so callers tell the two
// apart by type. An answer without a friends list is passed on as it is, and the fetcher set in
// install then reports it as an unknown error.
void getFriendsData(const std::string& userId, const std::vector<std::string>& returnFields,
                    std::function<void(const Json&)> cb) {
  if (!cb) cb = [](const Json&) {};
  // The backend knows the player from the session and answers the friends' public fields;
  // only the asked ones are kept.
  ParseModBase::callCloud("getFriends", Json::object(), [userId, returnFields, cb](const Json& answer) {
    if (!answer.is_object() || answer.contains("error")) {
      log("getFriends failed: " + (answer.is_object() ? answer.value("error", Json("")).dump() : std::string("no answer")));
      return cb(answer.is_object() ? answer : Json{{"error", "Unknown error"}});
    }
    if (const Json id = answer.value("objectId", Json()); id.is_string())
      ParseMod::setObjId(kFriendsClass, userId, id.get<std::string>());
    if (!answer.contains("friends") || !answer["friends"].is_array()) return cb(answer);
    Json friends = Json::array();
    for (const auto& f : answer["friends"]) {
      if (!f.is_object()) continue;
      Json r = Json::object();
      for (const auto& k : returnFields)
        if (f.contains(k)) r[k] = f[k];
      friends.push_back(std::move(r));
    }
    cb(friends);
  });
}

// AddUnique leaves the list unchanged when the friend is already in it.
void addFriend(const std::string& userId, const std::string& friendId, ParseMod::Reply cb) {
  changeList(userId, friendId, "AddUnique", std::move(cb));
}

void removeFriend(const std::string& userId, const std::string& friendId, ParseMod::Reply cb) {
  changeList(userId, friendId, "Remove", std::move(cb));
}

// Until this runs the manager has no fetcher and fills the board from the cache alone. The
// cached-friends check goes through getInstance, so asking it about another user id replaces the
// current manager.
void install() {
  CurrentUserData::setCachedFriendsCheck(
      [](const std::string& userId) { return FriendsManager::getInstance(userId).hasCachedFriends(); });
  FriendsManager::setFetcher([](const std::string& userId, bool scoresOnly, std::function<void(const Json&)> done) {
    getFriendsData(userId, scoresOnly ? scoreFields() : allFields(), [done](const Json& answer) {
      if (answer.is_array()) return done(Json{{"list", answer}});
      const Json error = answer.is_object() ? answer.value("error", Json("Unknown error")) : Json("Unknown error");
      done(Json{{"error", error}});
    });
  });
}

}  // namespace FriendsServer

namespace Invite {
namespace {

// The manager of the same player only (a sign-out meanwhile keeps its reset).
FriendsManager* managerOf(const std::string& me) {
  return CurrentUserData::getId() == me ? &FriendsManager::getInstance(me) : nullptr;
}

}  // namespace

Promise::Ptr getAllFriendRequests(const std::string& me, const Json& options) {
  return CompositeServer::getAllFriendRequests(me, options);
}

void acceptFriendRequest(const std::string& me, const std::string& other, bool byLink, ParseMod::Reply cb) {
  if (!cb) cb = [](const Json&) {};
  CompositeServer::acceptFriendRequest(me, other, byLink, [me, other, cb](const Json& reply) {
    if (reply.value("isError", false)) return cb(reply);
    // On this path cb gets the reply of the friend's user data, not that of the acceptance, since
    // addFriend answers it.
    if (auto* m = managerOf(me)) return m->addFriend(other, cb);
    cb(reply);
  });
}

void rejectFriendRequest(const std::string& me, const std::string& other, ParseMod::Reply cb) {
  CompositeServer::rejectFriendRequest(me, other, std::move(cb));
}

void registerFriendRequest(const std::string& me, const std::string& other, DbCallback cb) {
  CompositeServer::registerFriendRequest(me, other, true, std::move(cb));
}

void removeFriend(const std::string& me, const std::string& other, ParseMod::Reply cb) {
  if (!cb) cb = [](const Json&) {};
  CompositeServer::removeFriend(me, other, [me, other, cb](const Json& reply) {
    if (reply.value("isError", false)) return cb(reply);
    // Removed locally before cb runs, so the caller already sees the shorter list.
    if (auto* m = managerOf(me)) m->removeFriend(other);
    cb(reply);
  });
}

void startInvitesListener(const std::string& me) { CompositeServer::startInvitesListener(me); }

void stopInvitesListener(const std::string& me) { CompositeServer::stopInvitesListener(me); }

}  // namespace Invite

}  // namespace social
