#pragma once
// Other players' public records and levels kept on the device, so that friends' heads and
// leaderboards need not ask the backend each time: "userDataCache" holds a record for 48 hours,
// "scoreCache" a level for 1 hour. A record read back carries the cached level when one is
// cached, which is fresher than the level the record was stored with.
#include <memory>
#include <optional>
#include <string>

#include "foundation/stores/data_cache.hpp"

class UserDataCache {
 public:
  using Json = platform::Json;

  // The one cache object, made on first use.
  static UserDataCache& getInstance();
  // Forgets the object; the next getInstance makes a new one over the same two stores, whose
  // entries stay.
  static void clear();

  // The cached record, or nothing; a cached score (read with the same allowExpired) replaces
  // its level, also in the entry held here.
  std::optional<Json> getData(const std::string& userId, bool allowExpired = false);
  // Caches the record for 48 hours and, when it has a level, that level as the score.
  void addData(const std::string& userId, Json record);
  // Removes the record and the score.
  void removeData(const std::string& userId);
  std::optional<Json> getScore(const std::string& userId, bool allowExpired = false);
  // Caches the level for 1 hour; a cached record (expired or not) with another level gets this
  // one and is cached again, for a fresh 48 hours.
  void addScore(const std::string& userId, const Json& level);
  void removeScore(const std::string& userId);
  // Both caches to the console.
  void print() const;

 private:
  UserDataCache();
  std::shared_ptr<DataCache> data_, scores_;
};
