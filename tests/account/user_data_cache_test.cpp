// Other players' cached records and levels on the device clock: their lives, the level a
// record is read back with, and a record refreshed by a new level.
#include <gtest/gtest.h>

#include "account/user_data_cache.hpp"
#include "platform/core/test_resets.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;

class UserDataCacheTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    at(t0);
  }
  void at(std::int64_t seconds) { rt->clock().setWallUnixMs(seconds * 1000); }
  static constexpr std::int64_t t0 = 1'700'000'000;
  static constexpr std::int64_t hour = 3600;
  const Json lina = Json{{"id", "u1"}, {"name", "لينا"}, {"level", 30}};
};

TEST_F(UserDataCacheTest, RecordsLastTwoDaysAndLevelsOneHour) {
  auto& cache = UserDataCache::getInstance();
  cache.addData("u1", lina);
  EXPECT_EQ(cache.getScore("u1"), Json(30)) << "the record's level is cached as its score";

  at(t0 + hour + 1);
  EXPECT_FALSE(cache.getScore("u1").has_value());
  EXPECT_EQ(cache.getData("u1"), lina);

  at(t0 + 48 * hour - 1);
  EXPECT_EQ(cache.getData("u1"), lina);
  at(t0 + 48 * hour + 1);
  EXPECT_FALSE(cache.getData("u1").has_value());
  EXPECT_EQ(cache.getData("u1", true), std::nullopt) << "a plain read dropped the expired record";

  // The stores outlive the object.
  cache.addData("u2", Json{{"name", "سامي"}});
  UserDataCache::clear();
  EXPECT_EQ(UserDataCache::getInstance().getData("u2"), (Json{{"name", "سامي"}}));
  UserDataCache::getInstance().removeData("u2");
  EXPECT_FALSE(UserDataCache::getInstance().getData("u2", true).has_value());
}

TEST_F(UserDataCacheTest, ALaterLevelRefreshesTheRecordAndAnExpiredOneIsDropped) {
  auto& cache = UserDataCache::getInstance();
  cache.addData("u1", lina);

  // 47 hours on, a new level renews the record for another 48 hours.
  at(t0 + 47 * hour);
  cache.addScore("u1", 31);
  at(t0 + 60 * hour);
  EXPECT_EQ(cache.getData("u1", true).value_or(Json())["level"], 31);
  at(t0 + 47 * hour + 48 * hour - 10);
  auto fresh = cache.getData("u1");
  ASSERT_TRUE(fresh);
  EXPECT_EQ((*fresh)["level"], 31);
  EXPECT_EQ((*fresh)["name"], "لينا");

  // A record cached 47 hours ago whose score was cached 2 hours ago: its own level, and the
  // expired score leaves its store.
  UserDataCache::clear();
  at(t0);
  auto& again = UserDataCache::getInstance();
  again.addData("u3", Json{{"level", 5}});
  at(t0 + 45 * hour);
  again.addScore("u3", 5);  // the same level leaves the record's time alone
  at(t0 + 47 * hour);
  EXPECT_EQ(again.getData("u3"), (Json{{"level", 5}}));
  EXPECT_FALSE(again.getScore("u3", true).has_value()) << "the expired score was dropped";
  again.addScore("u3", 9);
  EXPECT_EQ(again.getData("u3").value_or(Json())["level"], 9) << "the score replaces the record's level";
  at(t0 + 48 * hour + 10);
  EXPECT_EQ(again.getData("u3").value_or(Json())["level"], 9) << "the new level renewed the record";
}

}  // namespace
