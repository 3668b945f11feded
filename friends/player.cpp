/*
 * Keeps one shared Player per id in a static map and fills it from records that arrive at
 * different times. Cached objects are updated in place, so code that holds one sees later data
 * without asking again. getPlayer tries the local player, the cache and UserData in turn and falls
 * back to a placeholder; getPlayerWithData asks the source set by setDataSource and answers by
 * callback. update() passes only real changes on to the drawn circle.
 */
#include "friends/player.hpp"

#include <map>

#include "account/current_user.hpp"
#include "friends/player_view.hpp"
#include "friends/user_data.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "foundation/stores/stored_value.hpp"

namespace social {

using platform::Json;

namespace {
std::map<std::string, std::shared_ptr<Player>>& players() {
  static std::map<std::string, std::shared_ptr<Player>> p;
  return p;
}
Player::DataSource& source() {
  static Player::DataSource s;
  return s;
}
std::string text(const Json& d, const char* k) {
  return d.contains(k) && d[k].is_string() ? d[k].get<std::string>() : "";
}
int number(const Json& d, const char* k) {
  return int(storedValue::integer(storedValue::at(d, k), k, 0, -1000000000, 1000000000, {"Player", "a player record"}));
}
}  // namespace

std::shared_ptr<Player> Player::get(const std::string& id) {
  auto& p = players()[id];
  if (!p) {
    p = std::make_shared<Player>();
    p->id = id;
  }
  return p;
}

std::shared_ptr<Player> Player::create(const Json& record) {
  auto p = std::make_shared<Player>();
  const Json r = record.is_object() ? record : Json::object();
  p->id = text(r, "id");
  if (p->id.empty()) p->id = text(r, "userId");
  p->setData(r);
  // Must come after setData, which sets the flag whatever the record holds; a record without a
  // name does not count as loaded.
  p->hasData_ = r.contains("name");
  return p;
}

void Player::updateData(const std::string& userId, const Json& data, bool onlyIfCached) {
  auto& kept = players();
  if (auto it = kept.find(userId); it != kept.end() && it->second) {
    it->second->update(data);
    return;
  }
  if (onlyIfCached) return;
  Json record = data.is_object() ? data : Json::object();
  // The id passed in wins over one inside the data, so the map's key and the player's id agree.
  record["id"] = userId;
  kept[userId] = create(record);
}

bool Player::isLocalPlayerId(const std::string& userId) {
  return userId == CurrentUserData::kLocalId || userId == CurrentUserData::getId();
}

std::shared_ptr<Player> Player::getPlayer(const std::string& userId, bool allowExpired, const Json& seed) {
  if (isLocalPlayerId(userId)) {
    auto me = getCurrentPlayer();
    if (seed.is_object()) me->update(seed);
    return me;
  }
  auto& kept = players();
  if (auto it = kept.find(userId); it != kept.end() && it->second) {
    if (seed.is_object()) it->second->update(seed);
    return it->second;
  }
  // The callback goes through updateData, so a reply that comes later changes the same cached
  // object that is returned here.
  const auto atHand = UserData::getUserData(userId, allowExpired, [userId](const Json& reply) {
    if (reply.value("data", Json()).is_object()) updateData(userId, reply["data"]);
  });
  if (atHand && atHand->is_object()) {
    updateData(userId, *atHand);
  } else if (kept.find(userId) == kept.end()) {
    // Reached only if the callback has not already stored the player during getUserData; a
    // placeholder would overwrite that data.
    Json placeholder = seed.is_object() ? seed : Json::object();
    if (!placeholder.contains("name")) placeholder["name"] = "";
    placeholder["id"] = userId;
    kept[userId] = create(placeholder);
    // create() set the flag because the record now has a name, even if an empty one. Cleared, it
    // lets getPlayerWithData still fetch.
    kept[userId]->hasData_ = false;
  }
  return kept[userId];
}

std::shared_ptr<Player> Player::getCurrentPlayer() {
  const std::string id = CurrentUserData::getId();
  auto p = get(id);
  if (const auto mine = UserData::localUserData(); mine && mine->is_object()) p->update(*mine);
  return p;
}

std::string Player::getName() const { return name == CurrentUserData::kLocalId ? CurrentUserData::kGuestName : name; }

bool Player::isReady() const { return !name.empty() && name != CurrentUserData::kGuestName; }

std::string Player::getDefaultAvatar(bool isBig) const {
  if (isBig) return isMe() ? "res2/popup/profile/avatar_me_big.png" : "res2/popup/profile/avatar_other_big.png";
  return isMe() ? "res2/map/avatar_me.png" : "res2/map/avatar_other.png";
}

// Keys that are absent or of the wrong type leave their field alone, unlike in setData, where a
// missing text becomes empty. With level 4 and stars 10 stored, {level 5, stars 10} returns {level
// 5}.
Json Player::update(const Json& data) {
  if (!data.is_object()) return Json::object();
  Json changed = Json::object();
  auto takeText = [&](const char* key, std::string& field) {
    if (!data.contains(key) || !data[key].is_string() || data[key].get<std::string>() == field) return;
    field = data[key].get<std::string>();
    changed[key] = field;
  };
  auto takeNumber = [&](const char* key, int& field) {
    if (!data.contains(key) || !data[key].is_number()) return;
    const int v = number(data, key);
    if (v == field) return;
    field = v;
    changed[key] = v;
  };
  takeText("name", name);
  takeNumber("rank", rank);
  takeText("country", country);
  takeNumber("level", level);
  takeNumber("stars", stars);
  takeText("img", img);
  // Set even when nothing changes below: a record that repeats the known name still counts as data
  // received.
  if (data.contains("name") && data["name"].is_string()) hasData_ = true;
  if (changed.empty()) return changed;
  if (auto circle = std::dynamic_pointer_cast<PlayerCircle>(group.lock())) circle->update(changed);
  return changed;
}

bool Player::isMe() const { return id == CurrentUserData::kLocalId || id == CurrentUserData::getId(); }

void Player::setData(const Json& data) {
  if (!data.is_object()) return;
  name = text(data, "name");
  country = text(data, "country");
  img = text(data, "img");
  level = number(data, "level");
  stars = number(data, "stars");
  hasData_ = true;
}

// The callback runs before the return when the cached player is ready. It does not run at all with
// fetch false, without a source, or when the source gives no object, so a caller must not depend
// on it. get() leaves an empty entry in the cache for a new id even then.
void Player::getPlayerWithData(const std::string& id, bool fetch, Callback callback) {
  auto player = get(id);
  if (player->hasData() && player->isReady()) {
    if (callback) callback(player, "SUCCESS");
    return;
  }
  if (!fetch) return;
  if (!source()) {
    platform::console::print("social.Player: no user data source; " + id + " not fetched");
    return;
  }
  source()(id, [player, callback](const Json& data, const std::string& status) {
    if (!data.is_object()) return;  // no data: no call
    player->update(data);
    if (callback) callback(player, status);
  });
}

void Player::setDataSource(DataSource s) { source() = std::move(s); }

void Player::resetForTests() {
  players().clear();
  source() = nullptr;
}
PV_TEST_RESET(Player::resetForTests)

}  // namespace social
