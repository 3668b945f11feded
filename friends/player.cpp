#include "friends/player.hpp"

#include <map>

#include "account/current_user.hpp"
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

std::shared_ptr<Player> Player::getCurrentPlayer() { return get(CurrentUserData::getId()); }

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

void Player::getPlayerWithData(const std::string& id, bool fetch, Callback callback) {
  auto player = get(id);
  if (player->hasData()) {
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
    player->setData(data);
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
