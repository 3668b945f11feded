/*
 * Converts the friends' leaderboard into the older score form by walking the board's players and
 * joining each with a record that gives the name and stars. getScoresRequest has the friends'
 * manager fill the board first and converts it only when the manager answers, so its callback runs
 * after the call has returned. uploadFriends stands apart and only counts a list.
 */
#include "friends/friends_adapter.hpp"

#include <algorithm>

#include "account/current_user.hpp"
#include "account/user_data_cache.hpp"
#include "foundation/config/app_configuration.hpp"
#include "friends/friends_manager.hpp"
#include "friends/leaderboard.hpp"

namespace FriendsAdapter {

using platform::Json;

namespace {

constexpr const char* kGuestName = "ضيف";

// Only the last nine digits are kept, so the result fits an int. The event count uses digits four
// to six from the right, which this leaves intact: 5001234567890 becomes 234567890, from which the
// caller takes 567.
int wholeNumber(const Json& v) {
  if (!v.is_number()) return 0;
  const double d = v.get<double>();
  return d >= 0 && d < 1e15 ? static_cast<int>(static_cast<long long>(d) % 1000000000) : 0;
}

}  // namespace

Json transformToOldFormat(const Leaderboard& board, bool event, bool unsorted) {
  const std::string me = CurrentUserData::getId();
  const bool showStars =
      app_configuration::get(event ? app_configuration::RamadanShowStars : app_configuration::mapShowStars) == true;
  Json data = Json::array();
  Json stars = Json::object();
  board.iteratePlayers([&](const std::string& id, int level, int) {
    Json record;
    if (id == me) {
      record = CurrentUserData::getPublicData();
    } else if (auto cached = UserDataCache::getInstance().getData(id)) {
      record = *cached;
    }
    // A player with no cached record leaves record null, which is why the reads test for an object
    // first.
    const Json name = record.is_object() ? record.value("name", Json()) : Json();
    const bool named = name.is_string() && !name.get<std::string>().empty();
    data.push_back(Json{{"user", {{"id", id}, {"name", named ? name : Json(kGuestName)}}}, {"score", level - 1}});
    if (!showStars) return;
    int count = 0;
    if (record.is_object()) {
      // An event's stars are the thousands of its packed score.
      count = event ? (wholeNumber(record.value("ram", Json())) / 1000) % 1000 : wholeNumber(record.value("stars", Json()));
    }
    stars[id] = count;
  });
  if (!unsorted) {
    // Stable, so players on the same level keep the board's order.
    std::stable_sort(data.begin(), data.end(),
                     [](const Json& a, const Json& b) { return a["score"].get<int>() > b["score"].get<int>(); });
  }
  return Json{{"data", data}, {"stars", stars}};
}

void getScoresRequest(Callback callback, bool immediate, bool event) {
  if (!callback) return;
  auto& manager = social::FriendsManager::getInstance(CurrentUserData::getId());
  manager.getLeaderboard(immediate, [callback, event](const Json& reply) {
    if (reply.is_object() && reply.contains("error")) return callback(Json{{"isError", true}});
    // The manager is looked up again because the player may have changed since the request, which
    // destroys the earlier manager.
    callback(transformToOldFormat(social::FriendsManager::getInstance(CurrentUserData::getId()).leaderboard(), event));
  });
}

void uploadFriends(const Json& list, std::function<void(int count)> callback) {
  if (callback) callback(list.is_array() ? static_cast<int>(list.size()) : 0);
}

}  // namespace FriendsAdapter
