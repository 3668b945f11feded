/*
 * Answers questions about a user's level or record from the nearest source: the player's own data,
 * then the cache, then the server. Requests for the same user are merged: the first ask opens an
 * entry in a pending map and later ones join it until answerAll() serves them together. Getters
 * return what is known at once, while the callback gets the final reply, sometimes before the
 * getter returns. install() makes this the data source of Player.
 */
#include "friends/user_data.hpp"

#include <map>
#include <memory>
#include <vector>

#include "account/current_user.hpp"
#include "account/parse_server.hpp"
#include "account/user_data_cache.hpp"
#include "friends/player.hpp"
#include "platform/core/test_resets.hpp"

namespace social::UserData {

using platform::Json;

namespace {

using Waiting = std::vector<Reply>;

// An entry exists just as long as a request for that user is running. Levels have a map of their
// own because their waiters expect a number, not a record.
std::map<std::string, Waiting>& pendingUserDataRequests() {
  static std::map<std::string, Waiting> m;
  return m;
}
std::map<std::string, Waiting>& pendingScoreRequests() {
  static std::map<std::string, Waiting> m;
  return m;
}
PV_TEST_RESET([] {
  pendingUserDataRequests().clear();
  pendingScoreRequests().clear();
})

bool isOwnId(const std::string& userId) { return userId == CurrentUserData::getId(); }

// A level read from a record: a whole number of at least 1, else nothing.
std::optional<int> levelOf(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  // Written as a negated range so that NaN fails too; the upper limit keeps the conversion to int
  // in range. A fraction is cut: 7.9 gives 7.
  if (!(v >= 1 && v <= 1e9)) return std::nullopt;
  return int(v);
}

Json cachedReply(const Json& data) { return Json{{"data", data}, {"status", "SUCCESS"}, {"fromCache", true}}; }

// The reply of a finished request for every waiting ask, the pending entry gone first so that
// an ask made by a callback starts a new request.
void answerAll(std::map<std::string, Waiting>& pending, const std::string& userId, const Json& reply) {
  auto it = pending.find(userId);
  if (it == pending.end()) return;
  // Moved out before the erase, which would destroy the list.
  Waiting waiting = std::move(it->second);
  pending.erase(it);
  // Empty callbacks can be in the list, since getUserScore() may start a request without one.
  for (auto& cb : waiting)
    if (cb) cb(reply);
}

// isError appears in the reply only when it is true, and a missing status becomes UNKNOWN_ERROR.
Json requestReply(const Json& answer, const Json& data) {
  Json reply{{"data", data}, {"status", answer.value("status", Json("UNKNOWN_ERROR"))}, {"fromCache", false}};
  if (answer.value("isError", false)) reply["isError"] = true;
  return reply;
}

}  // namespace

std::string localUserId() { return CurrentUserData::getId(); }

std::optional<Json> localUserData() {
  Json d = CurrentUserData::getPublicData();
  if (!d.is_object()) return std::nullopt;
  return d;
}

std::optional<int> getUserScore(const std::string& userId, Reply callback) {
  if (isOwnId(userId)) {
    const int level = CurrentUserData::getScore();
    if (callback) callback(cachedReply(level));
    return level;
  }
  if (auto cached = UserDataCache::getInstance().getScore(userId)) {
    // A cached value that is no valid level is passed over and the server is asked.
    if (auto level = levelOf(*cached)) {
      if (callback) callback(cachedReply(*level));
      return level;
    }
  }
  auto& pending = pendingScoreRequests();
  if (auto it = pending.find(userId); it != pending.end()) {
    if (callback) it->second.push_back(std::move(callback));
    return std::nullopt;
  }
  // The entry is made before the server is called, so an answer that comes at once finds its
  // waiters.
  pending[userId].push_back(std::move(callback));
  ParseServer::getUserData(userId, ParseServer::USER_DATA::Score, [userId](const Json& answer) {
    const Json data = answer.is_object() ? answer.value("data", Json()) : Json();
    const auto level = data.is_object() ? levelOf(data.value("level", Json())) : std::nullopt;
    // Cached before the waiters are told, so a callback that asks again can find the level there.
    // An invalid level is not stored, and the waiters get null data.
    if (level) UserDataCache::getInstance().addScore(userId, *level);
    answerAll(pendingScoreRequests(), userId, requestReply(answer, level ? Json(*level) : Json()));
  });
  return std::nullopt;
}

std::optional<Json> getUserData(const std::string& userId, bool allowExpired, Reply callback) {
  if (isOwnId(userId)) {
    auto record = localUserData();
    if (callback) callback(cachedReply(record ? *record : Json()));
    return record;
  }
  if (auto cached = UserDataCache::getInstance().getData(userId, allowExpired)) {
    // The record answers with the freshest level: at once when its level is fresh, else once
    // the level was asked again.
    auto record = std::make_shared<Json>(std::move(*cached));
    // With a level at hand the callback runs inside this call; otherwise it runs after this method
    // has returned the record with its older level. The record is shared so that it lives until
    // then.
    const auto level = getUserScore(userId, [record, callback](const Json& reply) {
      // When the level cannot be had, the record keeps the one it was cached with.
      if (auto lv = levelOf(reply.value("data", Json()))) (*record)["level"] = *lv;
      if (callback) callback(cachedReply(*record));
    });
    if (level) (*record)["level"] = *level;
    return *record;
  }
  // Without a callback a miss starts no request, unlike in getUserScore().
  if (!callback) return std::nullopt;
  auto& pending = pendingUserDataRequests();
  if (auto it = pending.find(userId); it != pending.end()) {
    it->second.push_back(std::move(callback));
    return std::nullopt;
  }
  pending[userId].push_back(std::move(callback));
  ParseServer::getUserData(userId, ParseServer::USER_DATA::All, [userId](const Json& answer) {
    Json data = answer.is_object() ? answer.value("data", Json()) : Json();
    if (data.is_object() && !answer.value("isError", false)) {
      const Json uid = data.value("userId", Json());
      // The id is filled in before caching, from the server's userId or else from the id that was
      // asked for, so cached records carry it too.
      data["id"] = uid.is_string() ? uid : Json(userId);
      UserDataCache::getInstance().addData(userId, data);
    } else {
      data = Json();
    }
    answerAll(pendingUserDataRequests(), userId, requestReply(answer, data));
  });
  return std::nullopt;
}

void install() {
  Player::setDataSource([](const std::string& id, std::function<void(const Json&, const std::string&)> done) {
    // false refuses expired records, so an outdated one is asked for again.
    getUserData(id, false, [done = std::move(done)](const Json& reply) {
      const Json status = reply.value("status", Json());
      // Player gets an empty status text when the reply's status is no string.
      done(reply.value("data", Json()), status.is_string() ? status.get<std::string>() : std::string());
    });
  });
}

}  // namespace social::UserData
