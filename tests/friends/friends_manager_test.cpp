// The friends manager: the world map's leaderboard filled from the stored friends and the
// players known, the store kept for one user id, fetches by the data's lifetimes, hasFriends.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/network_clock.hpp"
#include "friends/friends_manager.hpp"
#include "friends/leaderboard.hpp"
#include "friends/player.hpp"
#include "platform/core/test_resets.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
using social::FriendsManager;

class FriendsManagerTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("friends");
    platform::test_resets::runAll();
    app_settings::set(app_settings::maxSolvedLevelKey, 40);
    FriendsManager::setOwnStars([] { return 7; });
  }
  void TearDown() override {
    platform::test_resets::runAll();
    RuntimeTest::TearDown();
    testing_support::removeDataRoot(root_);
  }
  static std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create(FriendsManager::kStore); }
  static void storeFriends(const std::string& owner, const Json& ids) {
    store()->set("userId", owner);
    store()->set("data", ids);
  }
  static void known(const std::string& id, int level, int stars) {
    social::Player::get(id)->setData(Json{{"name", id}, {"level", level}, {"stars", stars}});
  }
  // Fetches answered by the test; the number asked.
  int fetches = 0;
  bool lastScoresOnly = false;
  std::function<void(const Json&)> pending;
  void installFetcher() {
    FriendsManager::setFetcher([this](const std::string&, bool scoresOnly, std::function<void(const Json&)> done) {
      ++fetches;
      lastScoresOnly = scoresOnly;
      pending = std::move(done);
    });
  }
  std::string root_;
};

TEST_F(FriendsManagerTest, FillsTheMapLeaderboardFromTheStoreAndTheKnownPlayers) {
  storeFriends("me", Json::array({"f1", "f2", "ghost"}));
  known("f1", 50, 3);
  known("f2", 41, 0);
  auto& m = FriendsManager::getInstance("me");
  Leaderboard& board = Leaderboard::getInstance();
  EXPECT_TRUE(board.hasData()) << "filled at once from the cache";
  EXPECT_EQ(board.getPlayers(41), (std::vector<std::string>{"me", "f2"})) << "the player first on its level";
  EXPECT_EQ(board.getStarsForUser("me"), 7);
  EXPECT_EQ(board.getPlayers(50), (std::vector<std::string>{"f1"}));
  EXPECT_FALSE(board.hasUser("ghost")) << "a friend without data stays off the board";
  EXPECT_TRUE(m.friends().count("ghost"));

  bool answered = false;
  m.getLeaderboard(false, [&](const Json& reply) {
    answered = true;
    EXPECT_FALSE(reply.contains("error"));
  });
  EXPECT_FALSE(answered) << "answered a frame later";
  rt->advance(20);
  EXPECT_TRUE(answered);
}

TEST_F(FriendsManagerTest, AnotherUserEmptiesTheStoreAndSignedOutHoldsThePlayerAlone) {
  storeFriends("someone", Json::array({"f1"}));
  known("f1", 50, 3);
  auto& m = FriendsManager::getInstance("me");
  EXPECT_TRUE(m.friends().empty());
  EXPECT_EQ(store()->get("userId"), "me");
  EXPECT_FALSE(store()->has("data"));
  EXPECT_FALSE(Leaderboard::getInstance().hasData()) << "no stored list: not filled until a fetch";

  auto& local = FriendsManager::getInstance(CurrentUserData::kLocalId);
  EXPECT_FALSE(local.signedIn());
  local.getLeaderboard(false, nullptr);
  const auto table = Leaderboard::getInstance().getLevelTable();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].userId, CurrentUserData::kLocalId);
  EXPECT_TRUE(Leaderboard::getInstance().hasData());
  local.addFriend("f1");
  EXPECT_TRUE(local.friends().empty()) << "no friends while signed out";
}

TEST_F(FriendsManagerTest, FetchesByLifetimeAndKeepsTheBoardOnAFailure) {
  installFetcher();
  storeFriends("me", Json::array({"f1"}));
  known("f1", 50, 3);
  auto& m = FriendsManager::getInstance("me");
  EXPECT_EQ(fetches, 0) << "the first fill asks nothing";

  // Never fetched: the data are stale, a full fetch goes out.
  Json reply;
  m.getLeaderboard(false, [&](const Json& r) { reply = r; });
  ASSERT_EQ(fetches, 1);
  EXPECT_FALSE(lastScoresOnly);
  pending(Json{{"error", "offline"}});
  rt->advance(20);
  EXPECT_EQ(reply["error"], "offline");
  EXPECT_TRUE(Leaderboard::getInstance().hasUser("f1")) << "the cached heads stay";
  EXPECT_TRUE(app_settings::get(app_settings::friendsDataFetchTime).is_null());

  m.getLeaderboard(false, [&](const Json& r) { reply = r; });
  ASSERT_EQ(fetches, 2);
  pending(Json{{"list", Json::array({Json{{"userId", "f3"}, {"level", 60}, {"name", "Sara"}}, Json{{"userId", "f4"}}})}});
  rt->advance(20);
  EXPECT_FALSE(reply.contains("error"));
  Leaderboard& board = Leaderboard::getInstance();
  EXPECT_FALSE(board.hasUser("f1")) << "the fetch replaces the friends";
  EXPECT_EQ(board.getPlayers(60), (std::vector<std::string>{"f3"}));
  EXPECT_EQ(board.getPlayers(1), (std::vector<std::string>{"f4"})) << "a missing level counts as 1";
  EXPECT_EQ(social::Player::get("f3")->getName(), "Sara");
  EXPECT_EQ(store()->get("data"), Json::array({"f3", "f4"}));

  // Fresh now; the scores go stale first (179 s below level 10, 299 s from it).
  m.getLeaderboard(false, nullptr);
  EXPECT_EQ(fetches, 2);
  EXPECT_DOUBLE_EQ(FriendsManager::scoreLifetime(), 299);
  EXPECT_DOUBLE_EQ(FriendsManager::dataLifetime(), 300);
  app_settings::set(app_settings::maxSolvedLevelKey, 8);
  EXPECT_DOUBLE_EQ(FriendsManager::scoreLifetime(), 179);
  const std::string old = NetworkClock::localTime().addseconds(-179.5).fmt("%F%T");
  app_settings::set(app_settings::friendsScoreFetchTime, old);
  m.getLeaderboard(false, nullptr);
  EXPECT_EQ(fetches, 3);
  EXPECT_TRUE(lastScoresOnly);
  m.getLeaderboard(true, nullptr);
  EXPECT_EQ(fetches, 3) << "immediate: the cache as it is";
}

TEST_F(FriendsManagerTest, HasFriendsIsAboutOthersThanThePlayer) {
  storeFriends("me", Json::array({"me"}));
  auto& m = FriendsManager::getInstance("me");
  int answers = 0;
  bool has = true;
  m.hasFriends([&](bool yes) {
    ++answers;
    has = yes;
  });
  rt->advance(20);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(has) << "the player's own id is no friend";
  known("f1", 45, 2);
  m.addFriend("f1");
  EXPECT_TRUE(m.hasFriendsNow());
  EXPECT_EQ(Leaderboard::getInstance().getPlayers(45), (std::vector<std::string>{"f1"}));
  m.removeFriend("f1");
  EXPECT_FALSE(m.hasFriendsNow());
  EXPECT_FALSE(Leaderboard::getInstance().hasUser("f1"));
}

}  // namespace
