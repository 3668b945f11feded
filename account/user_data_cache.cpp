/*
 * Joins two timed caches, one for records and one for levels, and keeps a player's level in step
 * between them. addData feeds a record's level through to the score cache, addScore writes a
 * different level back into a cached record, and getData lays a cached score over the record it
 * returns. getInstance makes the single object that holds both.
 */
#include "account/user_data_cache.hpp"

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace {

constexpr double kDataHours = 48;
constexpr double kScoreHours = 1;

std::unique_ptr<UserDataCache>& instance() {
  static std::unique_ptr<UserDataCache> cache;
  return cache;
}
PV_TEST_RESET([] { instance().reset(); })

}  // namespace

UserDataCache::UserDataCache()
    : data_(DataCache::create({"userDataCache", kDataHours, true})),
      scores_(DataCache::create({"scoreCache", kScoreHours, true})) {}

UserDataCache& UserDataCache::getInstance() {
  auto& c = instance();
  if (!c) c.reset(new UserDataCache());
  return *c;
}

void UserDataCache::clear() { instance().reset(); }

std::optional<platform::Json> UserDataCache::getData(const std::string& userId, bool allowExpired) {
  auto record = data_->get(userId, allowExpired);
  if (!record || !record->is_object()) return std::nullopt;
  if (auto score = getScore(userId, allowExpired)) (*record)["level"] = *score;
  return record;
}

void UserDataCache::addData(const std::string& userId, Json record) {
  if (!record.is_object()) {
    platform::console::print("UserDataCache: not caching a record of " + userId + " that is no object");
    return;
  }
  const auto level = record.find("level");
  const bool hasLevel = level != record.end() && !level->is_null();
  // Copied now, because the move in the next statement leaves the level iterator unusable.
  const Json levelValue = hasLevel ? *level : Json();
  data_->add(userId, std::move(record));
  // Comes after the record is stored: addScore then finds the same level in it and does not write
  // it twice.
  if (hasLevel) addScore(userId, levelValue);
}

void UserDataCache::removeData(const std::string& userId) {
  data_->remove(userId);
  removeScore(userId);
}

std::optional<platform::Json> UserDataCache::getScore(const std::string& userId, bool allowExpired) {
  auto score = scores_->get(userId, allowExpired);
  if (!score || score->is_null()) return std::nullopt;
  return score;
}

void UserDataCache::addScore(const std::string& userId, const Json& level) {
  scores_->add(userId, level);
  auto record = data_->get(userId, true);
  // An equal level is skipped, as adding the record again would restart its 48 hours for nothing.
  if (record && record->is_object() && record->value("level", Json()) != level) {
    (*record)["level"] = level;
    data_->add(userId, std::move(*record));
  }
}

void UserDataCache::removeScore(const std::string& userId) { scores_->remove(userId); }

void UserDataCache::print() const {
  // Opens the stores by name, so these names must match the ones the constructor gives to
  // DataCache.
  const auto dump = [](const char* name) {
    auto store = comm_datasaver::create(name);
    const Json* info = store->peek("info");
    platform::console::print(std::string("UserDataCache: ") + name + " " + (info ? info->dump() : "{}"));
  };
  dump("userDataCache");
  dump("scoreCache");
}
