/*
 * Carries out friend operations that touch both the friendship and the database of friend
 * requests, and passes user data calls on to their servers. Each operation that changes a
 * friendship or a request first checks its two ids with refusal(), then chains its steps through
 * callbacks. A failed friendship step ends the chain before the request database is touched, and
 * its reply becomes the answer. Database failures are reshaped by writeFailure(), except in
 * registerFriendRequest, which hands on the database's own replies.
 */
#include "friends/composite_server.hpp"

#include <memory>

#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "account/parse_server.hpp"
#include "foundation/config/app_configuration.hpp"
#include "friends/friends_server.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

namespace social::CompositeServer {

using platform::Json;

namespace {

void log(const std::string& line) { platform::console::print("CompositeServer: " + line); }

// The text is under "message" here, while writeFailure() and removeBothSides() put theirs under
// "msg".
Json clientError(const std::string& why) { return Json{{"isError", true}, {"status", "CLIENT_ERROR"}, {"message", why}}; }

// A refusal, answered later like every answer.
template <class Cb>
void refuse(const Cb& cb, Json reply) {
  // The callback and reply are copied into the task because the caller's own are gone by the time
  // it runs. Posting also keeps cb from running inside the call that was refused.
  platform::Runtime::current().post([cb, reply = std::move(reply)] { cb(reply); });
}

// Why an operation of me with other may not run ("" when it may).
std::string refusal(const std::string& me, const std::string& other) {
  // The local id is refused even when it is the current id, so a player who has not signed in gets
  // no further.
  if (me == CurrentUserData::kLocalId || me != CurrentUserData::getId()) {
    log("friend requests are made for the signed-in player only");
    return "User is not valid";
  }
  // Both ids must have the form of a user key, and nobody can befriend themselves.
  if (!FirebaseServer::isUserKey(me) || !FirebaseServer::isUserKey(other) || other == me) {
    log("not a player's user id: " + Json(other).dump());
    return "Invalid user id";
  }
  return "";
}

// Anything that is not an object, or has no isError, counts as success. The is_object() test comes
// first because value() throws on other types.
bool failed(const Json& reply) { return reply.is_object() && reply.value("isError", false); }

// A database write's failure as a server reply.
Json writeFailure(const Json& dbReply) {
  // Prefers errorMessage, then error, then a fixed text. dbReply must be an object, which holds
  // because callers come here only after failed() returned true.
  const Json m = dbReply.value("errorMessage", dbReply.value("error", Json("database error")));
  return Json{{"isError", true}, {"status", "SERVER_ERROR"}, {"msg", m}};
}

bool dualRemove() { return app_configuration::get(app_configuration::friendsDualRemove) != false; }

// The backend's removal of the friendship on both sides (the caller is one of the pair).
void removeBothSides(const std::string& other, Reply cb) {
  ParseModBase::callCloud("PV_removeFriend", Json{{"friendId", other}}, [cb](const Json& answer) {
    // The presence of "removed" decides success, whatever its value.
    if (answer.is_object() && answer.contains("removed")) return cb(Json{{"status", "SUCCESS"}});
    const Json e = answer.is_object() ? answer.value("error", Json()) : Json();
    // A "code" in the answer shows that the backend replied, giving SERVER_ERROR; without one it
    // is NETWORK_ERROR. A non-object answer therefore gives NETWORK_ERROR with the fixed text, and
    // so does an object with neither a code nor a string error.
    cb(Json{{"isError", true},
            {"status", answer.is_object() && answer.contains("code") ? "SERVER_ERROR" : "NETWORK_ERROR"},
            {"msg", e.is_string() ? e.get<std::string>() : "Unexpected response format"}});
  });
}

FirebaseServer& requests() { return DBs::firebaseServer(); }

// Calling an empty std::function throws, so an absent callback is replaced by one that does
// nothing and later steps can call it unchecked.
Reply orNothing(Reply cb) { return cb ? cb : [](const Json&) {}; }

}  // namespace

void getUserData(const std::string& userId, const std::vector<std::string>& fields, Reply cb) {
  ParseServer::getUserData(userId, fields, orNothing(std::move(cb)));
}

void setUserData(const std::string& userId, const Json& data, Reply cb) {
  ParseServer::setUserData(userId, data, orNothing(std::move(cb)));
}

void getUserScore(const std::string& userId, Reply cb) { ParseServer::getUserScore(userId, orNothing(std::move(cb))); }

void setUserScore(const std::string& userId, int level, Reply cb) {
  ParseServer::setUserScore(userId, level, orNothing(std::move(cb)));
}

void getFriendsData(const std::string& userId, const std::vector<std::string>& fields,
                    std::function<void(const Json&)> cb) {
  FriendsServer::getFriendsData(userId, fields, std::move(cb));
}

void getDynamicLink(const std::string& userId, Reply cb) { ParseServer::getDynamicLink(userId, orNothing(std::move(cb))); }

void setDynamicLink(const std::string& userId, const std::string& path, Reply cb) {
  ParseServer::setDynamicLink(userId, path, orNothing(std::move(cb)));
}

void sendFriendRequest(const std::string& from, const std::string& to, Reply cb) {
  cb = orNothing(std::move(cb));
  if (const auto why = refusal(from, to); !why.empty()) return refuse(cb, clientError(why));
  // The friendship is added first, and only then is a request from the sender filed under the
  // recipient. Success answers with addFriend's reply, not the database's.
  FriendsServer::addFriend(from, to, [from, to, cb](const Json& added) {
    if (failed(added)) return cb(added);
    requests().addRequest(to, from, false, [added, cb](const Json& written) {
      cb(failed(written) ? writeFailure(written) : added);
    });
  });
}

// Here the signed-in player is the recipient: refusal() checks `to` as me.
void registerFriendRequest(const std::string& to, const std::string& from, bool byLink, DbCallback cb) {
  if (!cb) cb = [](const Json&) {};
  if (const auto why = refusal(to, from); !why.empty()) {
    // Uses errorMessage, the key writeFailure() looks for first in database replies, since this
    // callback receives those replies directly.
    return refuse(cb, Json{{"isError", true}, {"errorMessage", why}});
  }
  requests().addRequest(to, from, byLink, std::move(cb));
}

void acceptFriendRequest(const std::string& me, const std::string& other, bool byLink, Reply cb) {
  cb = orNothing(std::move(cb));
  if (const auto why = refusal(me, other); !why.empty()) return refuse(cb, clientError(why));
  FriendsServer::addFriend(me, other, [me, other, byLink, cb](const Json& added) {
    if (failed(added)) return cb(added);
    // Both writes go out together; the answer waits for the two.
    struct Pending {
      int left;
      Json failure;
    };
    // The count is fixed before either write starts, so a first write that finishes early cannot
    // answer for both. By link it is 2, otherwise 1.
    auto pending = std::make_shared<Pending>(Pending{byLink ? 2 : 1, Json()});
    auto done = [pending, added, cb](const Json& written) {
      // Only the first failure is kept; the other write is still waited for, so cb runs once.
      if (failed(written) && pending->failure.is_null()) pending->failure = writeFailure(written);
      if (--pending->left > 0) return;
      cb(pending->failure.is_null() ? added : pending->failure);
    };
    // By link, the other player also gets a request entry from me; in both cases my own entry for
    // them is deleted.
    if (byLink) requests().addRequest(other, me, false, done);
    requests().deleteRequest(me, other, done);
  });
}

void rejectFriendRequest(const std::string& me, const std::string& other, Reply cb) {
  cb = orNothing(std::move(cb));
  if (const auto why = refusal(me, other); !why.empty()) return refuse(cb, clientError(why));
  auto deleteEntry = [me, other, cb] {
    requests().deleteRequest(me, other, [cb](const Json& deleted) {
      cb(failed(deleted) ? writeFailure(deleted) : Json{{"status", "SUCCESS"}});
    });
  };
  // With dual removal off, rejecting only deletes the request entry. With it on, the friendship
  // goes first, and if that fails the entry stays, so the request can be rejected again.
  if (!dualRemove()) return deleteEntry();
  removeBothSides(other, [cb, deleteEntry](const Json& removed) {
    if (failed(removed)) return cb(removed);
    deleteEntry();
  });
}

void removeFriend(const std::string& me, const std::string& other, Reply cb) {
  cb = orNothing(std::move(cb));
  if (const auto why = refusal(me, other); !why.empty()) return refuse(cb, clientError(why));
  auto afterRemoval = [me, other, cb](const Json& removed) {
    if (failed(removed)) return cb(removed);
    // The ids are swapped compared with rejectFriendRequest: this deletes the entry from me held
    // under the other player, not theirs under me.
    requests().deleteRequest(other, me, [cb](const Json& deleted) {
      cb(failed(deleted) ? writeFailure(deleted) : Json{{"status", "SUCCESS"}});
    });
  };
  // Both routes end in afterRemoval, so the entry is deleted only once the friendship removal has
  // succeeded.
  if (dualRemove()) return removeBothSides(other, afterRemoval);
  FriendsServer::removeFriend(me, other, afterRemoval);
}

// This and the two listener calls pass the id straight on, without the refusal() check.
Promise::Ptr getAllFriendRequests(const std::string& userId, const Json& options) {
  return requests().getAllFriendRequests(userId, options);
}

void startInvitesListener(const std::string& userId) { requests().startInvitesListener(userId); }

void stopInvitesListener(const std::string& userId) { requests().stopInvitesListener(userId); }

}  // namespace social::CompositeServer
