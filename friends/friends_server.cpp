#include "friends/friends_server.hpp"

#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "account/parse_server.hpp"
#include "foundation/config/app_configuration.hpp"
#include "friends/friends_manager.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/native/realtime_db.hpp"

namespace social {

using platform::Json;

namespace FriendsServer {
namespace {

void log(const std::string& s) { platform::console::print("FriendsServer: " + s); }

Json pointerTo(const std::string& objectId) {
  return Json{{"__type", "Pointer"}, {"className", ParseServer::kUserClass}, {"objectId", objectId}};
}

// The friend's PV_User objectId, then the list's change with it.
void changeList(const std::string& userId, const std::string& friendId, const char* op, ParseMod::Reply cb) {
  if (!cb) cb = [](const Json&) {};
  ParseMod::getObjId(ParseServer::kUserClass, friendId, [userId, op, cb](const Json& found) {
    const Json id = found.value("objectId", Json());
    if (found.contains("isError") || !id.is_string()) return cb(found);
    const Json change{{"friends", {{"__op", op}, {"objects", Json::array({pointerTo(id.get<std::string>())})}}}};
    ParseMod::updateObjectWithUserId(kFriendsClass, userId, change, cb);
  });
}

}  // namespace

const std::vector<std::string>& scoreFields() {
  static const std::vector<std::string> f{"userId", "level", "stars"};
  return f;
}
const std::vector<std::string>& allFields() {
  static const std::vector<std::string> f{"userId", "level", "country", "name", "img", "stars", "ram"};
  return f;
}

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

void addFriend(const std::string& userId, const std::string& friendId, ParseMod::Reply cb) {
  changeList(userId, friendId, "AddUnique", std::move(cb));
}

void removeFriend(const std::string& userId, const std::string& friendId, ParseMod::Reply cb) {
  changeList(userId, friendId, "Remove", std::move(cb));
}

void install() {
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

// A refusal, answered later like every answer.
void refuse(ParseMod::Reply cb, const std::string& why) {
  platform::Runtime::current().post([cb = std::move(cb), why] {
    cb(Json{{"isError", true}, {"status", "CLIENT_ERROR"}, {"message", why}});
  });
}

// An id that is one key of a realtime-database path (no "/" or other path character).
bool isKey(const std::string& id) {
  const auto keys = platform::native::RealtimeDb::keysOf(id);
  return !id.empty() && keys && keys->size() == 1;
}

}  // namespace

void removeFriend(const std::string& me, const std::string& other, ParseMod::Reply cb) {
  if (!cb) cb = [](const Json&) {};
  if (me == CurrentUserData::kLocalId || me != CurrentUserData::getId()) {
    platform::console::print("Invite: a friend is removed only from the signed-in player's own list");
    return refuse(std::move(cb), "User is not valid");
  }
  if (!isKey(me) || !isKey(other) || other == me) {
    platform::console::print("Invite: not a friend's user id: " + Json(other).dump());
    return refuse(std::move(cb), "Invalid user id");
  }
  auto afterRemoval = [me, other, cb](const Json& reply) {
    if (reply.contains("isError")) return cb(reply);
    platform::native::get<platform::native::RealtimeDb>().remove(
        "requests/" + other + "/" + me, [me, other, cb](const platform::native::DbEvent& e) {
          if (e.isError) {
            platform::console::print("Invite: the request under the friend was not deleted: " + e.error);
            return cb(Json{{"isError", true}, {"status", "SERVER_ERROR"}, {"msg", e.error}});
          }
          // The manager of the same player only (a sign-out meanwhile keeps its reset).
          if (CurrentUserData::getId() == me) FriendsManager::getInstance(me).removeFriend(other);
          cb(Json{{"status", "SUCCESS"}});
        });
  };
  if (app_configuration::get(app_configuration::friendsDualRemove) == false)
    return FriendsServer::removeFriend(me, other, afterRemoval);
  // Both sides at once: the backend checks that the session's player is one of the pair.
  ParseModBase::callCloud("PV_removeFriend", Json{{"friendId", other}}, [afterRemoval](const Json& answer) {
    if (answer.is_object() && answer.contains("removed")) return afterRemoval(Json{{"status", "SUCCESS"}});
    const Json e = answer.is_object() ? answer.value("error", Json()) : Json();
    afterRemoval(Json{{"isError", true},
                      {"status", answer.is_object() && answer.contains("code") ? "SERVER_ERROR" : "NETWORK_ERROR"},
                      {"msg", e.is_string() ? e.get<std::string>() : "Unexpected response format"}});
  });
}

}  // namespace Invite

}  // namespace social
