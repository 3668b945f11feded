// The friends' leaderboard in the older score form: names from the own record or the players'
// caches, scores one below the levels, the stars of the map or of an event, and the order.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "account/user_data_cache.hpp"
#include "foundation/stores/app_settings.hpp"
#include "friends/friends_adapter.hpp"
#include "friends/leaderboard.hpp"
#include "platform/core/test_resets.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;

class FriendsAdapterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    CurrentUserData::setUser(std::string("me"));
    CurrentUserData::setName("ليلى");
    CurrentUserData::ProgressSources sources;
    sources.totalStars = [] { return 21; };
    CurrentUserData::setProgressSources(sources);
  }
  void TearDown() override {
    CurrentUserData::setProgressSources({});
    platform::test_resets::runAll();
    UiTest::TearDown();
  }
};

TEST_F(FriendsAdapterTest, TheBoardInTheOlderFormHighestFirst) {
  app_settings::set(app_settings::maxSolvedLevelKey, 11);
  UserDataCache::getInstance().addData("f1", Json{{"id", "f1"}, {"name", "Sara"}, {"level", 30}, {"stars", 4},
                                                  {"ram", 7005003}});
  Leaderboard board;
  board.addUserScore("me", 12);
  board.addUserScore("f1", 30);
  board.addUserScore("f2", 5);  // nothing cached of this one

  const Json old = FriendsAdapter::transformToOldFormat(board);
  ASSERT_EQ(old["data"].size(), 3u);
  EXPECT_EQ(old["data"][0], (Json{{"user", {{"id", "f1"}, {"name", "Sara"}}}, {"score", 29}}));
  EXPECT_EQ(old["data"][1], (Json{{"user", {{"id", "me"}, {"name", "ليلى"}}}, {"score", 11}}));
  EXPECT_EQ(old["data"][2], (Json{{"user", {{"id", "f2"}, {"name", "ضيف"}}}, {"score", 4}}));
  EXPECT_EQ(old["stars"], (Json{{"f1", 4}, {"me", 21}, {"f2", 0}})) << "the own daily-stars total; 0 without data";

  // An event's stars are the thousands of the packed event score.
  const Json event = FriendsAdapter::transformToOldFormat(board, true, true);
  EXPECT_EQ(event["stars"]["f1"], 5);
  EXPECT_EQ(event["stars"]["me"], 0) << "no event score";
  EXPECT_EQ(event["data"].size(), 3u);
}

TEST_F(FriendsAdapterTest, OnlyThePlayerAndTheUploadThatSendsNothing) {
  app_settings::set(app_settings::maxSolvedLevelKey, 6);
  Leaderboard board;
  board.addUserScore("me", 7);
  const Json old = FriendsAdapter::transformToOldFormat(board);
  ASSERT_EQ(old["data"].size(), 1u);
  EXPECT_EQ(old["data"][0]["score"], 6) << "level - 1";

  int count = -1;
  FriendsAdapter::uploadFriends(Json::array({1, 2, 3}), [&](int n) { count = n; });
  EXPECT_EQ(count, 3);
  FriendsAdapter::uploadFriends(Json(), [&](int n) { count = n; });
  EXPECT_EQ(count, 0);

  // Signed out, the board is the local player's alone.
  CurrentUserData::setUser(std::nullopt);
  Json reply;
  FriendsAdapter::getScoresRequest([&](const Json& r) { reply = r; }, true);
  rt->advance(20);
  ASSERT_TRUE(reply.contains("data")) << reply.dump();
  ASSERT_EQ(reply["data"].size(), 1u);
  EXPECT_EQ(reply["data"][0]["user"]["id"], "local");
  EXPECT_EQ(reply["data"][0]["score"], 6);
}

}  // namespace
