/*
 * Keeps one manager for the current player, with the set of friend ids and its stored copy, and
 * fills the shared leaderboard from them. getInstance builds the manager from the store and the
 * known players; getLeaderboard decides by the fetch times whether a request is due, and fetch
 * joins callers who ask while one runs. A successful reply goes through updateStoredData, which
 * rebuilds friends, board and store before the callers are answered. Late replies compare their
 * user id with the current manager's, since another sign-in replaces it.
 */
#include "friends/friends_manager.hpp"

#include <algorithm>

#include "account/current_user.hpp"
#include "account/user_data_cache.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/date.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/stores/stored_value.hpp"
#include "friends/leaderboard.hpp"
#include "friends/player.hpp"
#include "friends/user_data.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

namespace social {

using platform::Json;

namespace {

std::unique_ptr<FriendsManager>& current() {
  static std::unique_ptr<FriendsManager> m;
  return m;
}
std::function<int()>& ownStars() {
  static std::function<int()> f;
  return f;
}
FriendsManager::Fetcher& fetcher() {
  static FriendsManager::Fetcher f;
  return f;
}

int number(const Json& record, const char* key, int fallback) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return fallback;
  return int(storedValue::integer(&*it, key, fallback, -1000000000, 1000000000, {"FriendsManager", "a friend record"}));
}

// The level being played is one past the highest solved: 7 solved gives 8, nothing stored gives 1.
int playerLevel() {
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  return (solved.is_number() ? int(solved.get<double>()) : 0) + 1;
}

// A lifetime: a plain number at every level, else rows {from level, seconds} read in order up to
// the first row above the player's level.
double lifetimeOf(const Json& rows) {
  if (rows.is_number()) return rows.get<double>();
  if (!rows.is_array() || rows.empty()) return 0;
  // Rows must come in ascending order of level. With {5, 60} and {20, 300}, level 12 stops at the
  // second row and gets 60, level 25 passes both and gets 300, and level 3, below the first row,
  // still gets that row's 60.
  const int level = playerLevel();
  double seconds = 0;
  bool first = true;
  for (const Json& row : rows) {
    if (!row.is_array() || row.size() < 2 || !row[0].is_number() || !row[1].is_number()) continue;
    if (row[0].get<double>() > level) return first ? row[1].get<double>() : seconds;
    seconds = row[1].get<double>();
    first = false;
  }
  return seconds;
}

// Fetch times are written "%F%T": the date and the time with nothing between.
constexpr const char* kTimeFormat = "%F%T";
bool expired(const char* key, double lifetime) {
  const Json stored = app_settings::get(key);
  // Ten characters are the date, so 11 is the least that also holds some time. A missing or
  // unreadable time counts as expired.
  if (!stored.is_string() || stored.get_ref<const std::string&>().size() < 11) return true;
  const std::string& t = stored.get_ref<const std::string&>();
  const auto when = date::parse(t.substr(0, 10) + " " + t.substr(10));
  if (!when) return true;
  // Strictly greater, so an age equal to the lifetime still counts as fresh.
  return date::diff(NetworkClock::localTime(), *when).spanseconds() > lifetime;
}

}  // namespace

// A different id destroys the previous manager, so a reference must not be kept across a change of
// player or carried into a callback; look the manager up again there.
FriendsManager& FriendsManager::getInstance(const std::string& userId) {
  auto& m = current();
  if (!m || m->localUserId_ != userId) {
    m.reset(new FriendsManager(userId));
    // Filled from the cache at once, with no request.
    m->getLeaderboard(true, nullptr);
  }
  return *m;
}

void FriendsManager::clear() {
  if (auto& m = current()) {
    m->store_->clear();
    m.reset();
  }
}

void FriendsManager::setOwnStars(std::function<int()> stars) { ownStars() = std::move(stars); }
void FriendsManager::setFetcher(Fetcher f) { fetcher() = std::move(f); }

FriendsManager::FriendsManager(const std::string& userId)
    : localUserId_(userId), signedIn_(userId != CurrentUserData::kLocalId), store_(comm_datasaver::create(kStore)) {
  // The store serves one user at a time. A list left by another id is cleared before it is read,
  // so friends do not pass from one account to the next.
  const Json owner = store_->get("userId");
  if (!owner.is_string() || owner.get<std::string>() != userId) {
    store_->clear(true);
    store_->set("userId", userId);
  }
  reset();
}

Leaderboard& FriendsManager::leaderboard() const { return Leaderboard::getInstance(); }

// The rebuilds start here, so a friend who is not added again afterwards is gone. The stored list
// stays as it was until save runs.
void FriendsManager::reset() {
  Leaderboard& board = leaderboard();
  board.reset();
  board.addUserScore(localUserId_, playerLevel(), ownStars() ? ownStars()() : 0);
  friends_.clear();
}

void FriendsManager::getLeaderboard(bool immediate, std::function<void(const Json&)> done) {
  // done is posted instead of called, so no caller is answered inside its own call, even from the
  // cache. The wrapper itself is never empty, so a null done is accepted too.
  auto answer = [done = std::move(done)](const Json& reply) {
    if (done) platform::Runtime::current().post([done, reply] { done(reply); });
  };
  Leaderboard& board = leaderboard();
  if (!signedIn_) {
    reset();
    board.setFilled();
    answer(Json::object());
    return;
  }
  if (!board.hasData()) {
    reset();
    for (const Json& id : store_->get("data", Json::array())) {
      if (!id.is_string()) continue;
      auto p = Player::get(id.get<std::string>());
      // Every stored id joins friends_ below, but only a player with data gets a place on the
      // board; an unset level counts as 1.
      if (p->hasData()) board.addUserScore(p->id, p->level > 0 ? p->level : 1, p->stars);
    }
    if (const Json* list = store_->peek("data"); list && list->is_array()) {
      for (const Json& id : *list)
        if (id.is_string()) friends_.insert(id.get<std::string>());
      // Marked filled even when the stored list is empty, so having no friends differs from having
      // no list yet.
      board.setFilled();
    }
  }
  const bool dataDue = !board.hasData() || isDataExpired();
  // Scores are fetched alone only while the full data are still fresh, since a full fetch brings
  // the scores as well.
  const bool scoresDue = !dataDue && isScoreExpired();
  if (immediate || !fetcher() || (!dataDue && !scoresDue)) {
    answer(Json::object());
    return;
  }
  fetch(scoresDue, std::move(answer));
}

// A non-empty waiting list is the mark that a fetch of that kind is under way, so the caller must
// be added before the fetcher runs. A scores ask joins either kind; a full ask does not join a
// scores fetch and starts its own.
void FriendsManager::fetch(bool scoresOnly, std::function<void(const Json&)> done) {
  // A fetch of all the data under way serves a scores ask too.
  if (!pendingAll_.empty() || (scoresOnly && !pendingScores_.empty())) {
    (pendingAll_.empty() ? pendingScores_ : pendingAll_).push_back(std::move(done));
    return;
  }
  (scoresOnly ? pendingScores_ : pendingAll_).push_back(std::move(done));
  const std::string id = localUserId_;
  fetcher()(id, scoresOnly, [id, scoresOnly](const Json& reply) {
    auto& m = current();
    if (!m || m->localUserId_ != id) return;  // another player since
    // Taken out of the manager first, so an ask made after this point starts a new fetch instead
    // of waiting on the finished one.
    auto waiting = std::move(scoresOnly ? m->pendingScores_ : m->pendingAll_);
    (scoresOnly ? m->pendingScores_ : m->pendingAll_).clear();
    auto answerAll = [&waiting](const Json& r) {
      for (auto& w : waiting)
        if (w) w(r);
    };
    if (!reply.is_object() || reply.contains("error") || !reply.contains("list")) {
      const Json error = reply.is_object() && reply.contains("error") ? reply["error"] : Json("Unknown error");
      platform::console::print("FriendsManager: fetch failed " + error.dump());
      return answerAll(Json{{"error", error}});
    }
    m->updateStoredData(reply["list"], scoresOnly);
    const std::string now = NetworkClock::localTime().fmt(kTimeFormat);
    // Full data include the scores, so both times move on; a scores fetch leaves the data's age as
    // it was. A failed fetch has returned above and changes neither, so the next ask can try
    // again.
    app_settings::set(app_settings::friendsScoreFetchTime, now);
    if (!scoresOnly) app_settings::set(app_settings::friendsDataFetchTime, now);
    answerAll(Json::object());
  });
}

Promise::Ptr FriendsManager::getFriends() {
  auto promise = Promise::create();
  auto asList = [](const std::set<std::string>& ids) {
    Json list = Json::array();
    for (const auto& id : ids) list.push_back(id);
    return list;
  };
  if (!signedIn_) {
    promise->resolveWith(Json::array());
    return promise;
  }
  const std::string id = localUserId_;
  // A failure is only logged: the promise resolves with the friends at hand, or with an empty list
  // if another player has taken over meanwhile.
  getLeaderboard(false, [promise, id, asList](const Json& reply) {
    if (reply.contains("error")) platform::console::print("Error in getFriends: " + reply["error"].dump());
    auto& m = current();
    promise->resolveWith(m && m->localUserId_ == id ? asList(m->friends_) : Json::array());
  });
  return promise;
}

Promise::Ptr FriendsManager::isFriend(const std::string& userId) {
  return getFriends()->onComplete([userId](const Json& list) {
    return std::find(list.begin(), list.end(), Json(userId)) != list.end();
  });
}

std::optional<std::set<std::string>> FriendsManager::getCachedFriends() const {
  const Json* list = store_->peek("data");
  if (!list || !list->is_array()) return std::nullopt;
  std::set<std::string> ids;
  for (const Json& id : *list)
    if (id.is_string()) ids.insert(id.get<std::string>());
  return ids;
}

FriendsManager::CachedData FriendsManager::getCachedData() const {
  CachedData out;
  out.friends = getCachedFriends();
  if (!out.friends) return out;
  for (const auto& id : *out.friends) {
    if (auto record = UserDataCache::getInstance().getData(id, true)) {
      out.records[id] = *record;
    } else {
      out.missing.push_back(id);
    }
  }
  return out;
}

Json FriendsManager::getAllFriendsData() const {
  Json list = Json::array();
  for (const auto& id : friends_)
    if (auto record = UserDataCache::getInstance().getData(id, false)) list.push_back(*record);
  return list;
}

// The list replaces the friends and is not merged: anyone absent from it is dropped, from the
// store too. With scoresOnly just the level goes to the cache and the player, while the stars
// reach only the board; a full record is cached whole, with its level and stars brought to numbers
// first.
void FriendsManager::updateStoredData(const Json& list, bool scoresOnly) {
  reset();
  Leaderboard& board = leaderboard();
  if (list.is_array()) {
    for (const Json& r : list) {
      if (!r.is_object() || !r.contains("userId") || !r["userId"].is_string()) continue;
      const std::string id = r["userId"].get<std::string>();
      friends_.insert(id);
      const int level = number(r, "level", 1), stars = number(r, "stars", 0);
      auto p = Player::get(id);
      if (scoresOnly) {
        UserDataCache::getInstance().addScore(id, level);
        p->update(Json{{"level", level}});
      } else {
        Json data = r;
        data["level"] = level;
        data["stars"] = stars;
        data["id"] = id;
        UserDataCache::getInstance().addData(id, data);
        p->update(data);
      }
      board.addUserScore(id, level, stars);
    }
  }
  board.setFilled();
  save();
}

// The own id is passed over because updateStoredData inserts every id it is given, which may
// include the player's.
bool FriendsManager::hasFriendsNow() const {
  for (const auto& id : friends_)
    if (id != localUserId_) return true;
  return false;
}

bool FriendsManager::hasCachedFriends() const {
  if (!signedIn_) return false;
  const Json* list = store_->peek("data");
  if (!list || !list->is_array()) return false;
  for (const Json& id : *list)
    if (id.is_string() && id.get<std::string>() != localUserId_) return true;
  return false;
}

void FriendsManager::hasFriends(std::function<void(bool)> answer) {
  if (!signedIn_) {
    platform::Runtime::current().post([answer = std::move(answer)] { answer(false); });
    return;
  }
  const std::string id = localUserId_;
  // The reply's error is not looked at: after a failed fetch the answer comes from the friends
  // already known.
  getLeaderboard(false, [id, answer = std::move(answer)](const Json&) {
    auto& m = current();
    answer(m && m->localUserId_ == id && m->hasFriendsNow());
  });
}

void FriendsManager::addFriend(const std::string& userId, std::function<void(const Json&)> callback) {
  if (!signedIn_) {
    if (callback) callback(Json{{"isError", true}, {"status", "not signed in"}});
    return;
  }
  // The friend counts at once; its place on the board waits for its data.
  friends_.insert(userId);
  save();
  auto p = Player::get(userId);
  if (p->hasData()) leaderboard().addUserScore(userId, p->level > 0 ? p->level : 1, p->stars);
  const std::string me = localUserId_;
  UserData::getUserData(userId, true, [me, userId, callback](const Json& reply) {
    const Json data = reply.value("data", Json());
    auto& m = current();
    // The friend may have been removed, or the player changed, while the data were on their way;
    // adding the score then would put someone on the board who is no friend. The callback gets the
    // reply in either case.
    if (data.is_object() && m && m->localUserId_ == me && m->friends_.count(userId)) {
      Player::updateData(userId, data);
      m->leaderboard().addUserScore(userId, number(data, "level", 1), number(data, "stars", 0));
    }
    if (callback) callback(reply);
  });
}

// Changes the local lists alone; Invite::removeFriend calls it after the backend's reply.
void FriendsManager::removeFriend(const std::string& userId) {
  if (!signedIn_) return;
  friends_.erase(userId);
  leaderboard().removeUserScore(userId);
  save();
}

// Writes the whole set, so code that changes friends_ must call it or the readers of the stored
// list keep seeing the old one.
void FriendsManager::save() {
  Json list = Json::array();
  for (const auto& id : friends_) list.push_back(id);
  store_->set("data", list);
}

double FriendsManager::scoreLifetime() {
  return lifetimeOf(app_configuration::get(app_configuration::friendsScoreCache));
}
double FriendsManager::dataLifetime() { return lifetimeOf(app_configuration::get(app_configuration::friendsDataCache)); }
bool FriendsManager::isScoreExpired() { return expired(app_settings::friendsScoreFetchTime, scoreLifetime()); }
bool FriendsManager::isDataExpired() { return expired(app_settings::friendsDataFetchTime, dataLifetime()); }

// Unlike clear, this drops the manager without emptying its store.
void FriendsManager::resetForTests() {
  current().reset();
  ownStars() = nullptr;
  fetcher() = nullptr;
}
PV_TEST_RESET(FriendsManager::resetForTests)

}  // namespace social
