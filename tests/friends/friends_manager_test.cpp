// The friends manager: the world map's leaderboard filled from the stored friends and the
// players known, the store kept for one user id, fetches by the data's lifetimes, hasFriends.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "account/user_data_cache.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/network_clock.hpp"
#include "friends/friends_manager.hpp"
#include "friends/leaderboard.hpp"
#include "friends/player.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
using social::FriendsManager;

// Drives the friends manager with a stored friend list, players known in memory and a fetcher the
// test answers by hand. Creating a manager reads the store and fills the shared Leaderboard; later
// asks either answer from that or go to the fetcher, depending on the stored fetch times. The
// store, settings, players and board are shared between instances, so each test starts from a
// fresh data root and a reset. Stored friends and known players have to be in place before
// getInstance where a test checks that first fill.
class FriendsManagerTest : public testing_support::RuntimeTest {
 protected:
  // With 40 as the highest solved level the player stands on level 41, one above it; the board
  // tests rely on that and on the 7 stars.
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
  // The owner is stored beside the list because the manager keeps the list just for its own user
  // id; a different owner makes it drop the data.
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
  // Holds the answer callback of the latest fetch, so a test decides when and how that fetch ends.
  // It is empty until a fetch goes out, and calling it then would throw, hence the ASSERT on the
  // count before its first use.
  std::function<void(const Json&)> pending;
  void installFetcher() {
    // The lambda captures the fixture, so it must not be called once the fixture is gone.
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
  // Solved level 40 puts the player on 41, the level f2 was given too, so this also checks the
  // order within a shared level.
  EXPECT_EQ(board.getPlayers(41), (std::vector<std::string>{"me", "f2"})) << "the player first on its level";
  EXPECT_EQ(board.getStarsForUser("me"), 7);
  EXPECT_EQ(board.getPlayers(50), (std::vector<std::string>{"f1"}));
  EXPECT_FALSE(board.hasUser("ghost")) << "a friend without data stays off the board";
  // The friend list and the board differ on purpose: ghost remains a friend although there is no
  // level to place it by.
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
  // The stored owner is "someone", so f1 is not taken over even though its player data are known.
  EXPECT_TRUE(m.friends().empty());
  EXPECT_EQ(store()->get("userId"), "me");
  EXPECT_FALSE(store()->has("data"));
  EXPECT_FALSE(Leaderboard::getInstance().hasData()) << "no stored list: not filled until a fetch";

  auto& local = FriendsManager::getInstance(CurrentUserData::kLocalId);
  EXPECT_FALSE(local.signedIn());
  // A null callback is accepted, and the signed-out board is filled within the call, with no frame
  // in between.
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
  // No fetch time is stored yet, which counts as stale for all the data, not just the scores.
  m.getLeaderboard(false, [&](const Json& r) { reply = r; });
  ASSERT_EQ(fetches, 1);
  EXPECT_FALSE(lastScoresOnly);
  pending(Json{{"error", "offline"}});
  rt->advance(20);
  EXPECT_EQ(reply["error"], "offline");
  EXPECT_TRUE(Leaderboard::getInstance().hasUser("f1")) << "the cached heads stay";
  // A failed fetch leaves the time unset, so the next ask fetches again instead of treating the
  // cached data as fresh.
  EXPECT_TRUE(app_settings::get(app_settings::friendsDataFetchTime).is_null());

  m.getLeaderboard(false, [&](const Json& r) { reply = r; });
  ASSERT_EQ(fetches, 2);
  // f4 comes without a level to exercise the default; the reply's order is also the order stored
  // below.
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
  // The successful fetch stamped the times, so this ask is served without a third fetch.
  EXPECT_EQ(fetches, 2);
  EXPECT_DOUBLE_EQ(FriendsManager::scoreLifetime(), 299);
  EXPECT_DOUBLE_EQ(FriendsManager::dataLifetime(), 300);
  app_settings::set(app_settings::maxSolvedLevelKey, 8);
  EXPECT_DOUBLE_EQ(FriendsManager::scoreLifetime(), 179);
  // 179.5 s is just past the 179 s that hold at solved level 8, while the data, fetched moments
  // ago, are well within their 300 s. So the scores alone are stale and a scores-only fetch
  // follows.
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
  // Starts as true so that the false expected below can come only from the callback.
  bool has = true;
  m.hasFriends([&](bool yes) {
    ++answers;
    has = yes;
  });
  rt->advance(20);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(has) << "the player's own id is no friend";
  known("f1", 45, 2);
  // Adding places f1 on the board at once, on the level already known for it, and removing takes
  // it off again, both without a fetch.
  m.addFriend("f1");
  EXPECT_TRUE(m.hasFriendsNow());
  EXPECT_EQ(Leaderboard::getInstance().getPlayers(45), (std::vector<std::string>{"f1"}));
  m.removeFriend("f1");
  EXPECT_FALSE(m.hasFriendsNow());
  EXPECT_FALSE(Leaderboard::getInstance().hasUser("f1"));
}

TEST_F(FriendsManagerTest, AScoresAskSharesAFetchOfAllTheDataWhichFillsThePlayersCaches) {
  storeFriends("me", Json::array({"f1", "ghost"}));
  installFetcher();
  auto& m = FriendsManager::getInstance("me");
  std::vector<Json> answers;
  m.getLeaderboard(false, [&](const Json& r) { answers.push_back(r); });
  ASSERT_EQ(fetches, 1);
  EXPECT_FALSE(lastScoresOnly) << "nothing was fetched yet: all the data";
  // The data are fresh now but the scores are not: a scores ask, which the fetch under way serves.
  app_settings::set(app_settings::friendsDataFetchTime, NetworkClock::localTime().fmt("%F%T"));
  // The score time is still unset, so this ask needs a fetch, but the full one under way includes
  // the scores. The count stays at 1 and the single reply below answers both callbacks.
  m.getLeaderboard(false, [&](const Json& r) { answers.push_back(r); });
  EXPECT_EQ(fetches, 1);
  pending(Json{{"list", {{{"userId", "f1"}, {"name", "Sara"}, {"level", 12}, {"stars", 2}}}}});
  rt->advance(20);
  EXPECT_EQ(answers, (std::vector<Json>{Json::object(), Json::object()}));
  auto& cache = UserDataCache::getInstance();
  ASSERT_TRUE(cache.getData("f1"));
  EXPECT_EQ(cache.getData("f1")->value("name", ""), "Sara");
  // The cached score is the record's level, 12.
  EXPECT_EQ(cache.getScore("f1"), Json(12));

  // The stored list, the records cached for it and the ids without one.
  storeFriends("me", Json::array({"f1", "ghost"}));
  // The fetch had left f1 as the only friend. Finding ghost here shows that the list is read from
  // the store again, not from the manager's own set.
  const auto cached = m.getCachedData();
  ASSERT_TRUE(cached.friends);
  EXPECT_EQ(*cached.friends, (std::set<std::string>{"f1", "ghost"}));
  EXPECT_EQ(cached.records.count("f1"), 1u);
  EXPECT_EQ(cached.missing, (std::vector<std::string>{"ghost"}));
  EXPECT_EQ(m.getAllFriendsData().size(), 1u);
  EXPECT_TRUE(m.hasCachedFriends());

  // A friend added after an accepted request: at once among the friends, on the board with
  // its cached record's level.
  cache.addData("f3", Json{{"id", "f3"}, {"name", "Omar"}, {"level", 33}});
  Json added;
  m.addFriend("f3", [&](const Json& r) { added = r; });
  // The runtime is not advanced between the call and this check: the answer arrives within
  // addFriend, as does the refusal below.
  EXPECT_EQ(added.value("status", ""), "SUCCESS");
  EXPECT_TRUE(m.friends().count("f3"));
  EXPECT_EQ(Leaderboard::getInstance().getPlayers(33), (std::vector<std::string>{"f3"}));
  Json refused;
  FriendsManager::getInstance(CurrentUserData::kLocalId).addFriend("f4", [&](const Json& r) { refused = r; });
  EXPECT_EQ(refused, (Json{{"isError", true}, {"status", "not signed in"}}));
}

TEST_F(FriendsManagerTest, GetFriendsNeverRejectsAndIsFriendReadsIt) {
  storeFriends("me", Json::array({"f1"}));
  installFetcher();
  auto& m = FriendsManager::getInstance("me");
  Json friends, isF1, isF2;
  // The rejection handler writes a marker, so a rejected promise would fail the comparison below
  // instead of leaving the value null.
  m.getFriends()->onComplete([&](const Json& v) { friends = v; }, [&](const Json&) { friends = "rejected"; });
  m.isFriend("f1")->onComplete([&](const Json& v) { isF1 = v; });
  m.isFriend("f2")->onComplete([&](const Json& v) { isF2 = v; });
  // The first ask starts the fetch and the two isFriend asks wait on the same one, so one failure
  // settles all three.
  EXPECT_EQ(fetches, 1) << "one fetch for the three asks";
  pending(Json{{"error", "network error"}});
  rt->advance(20);
  // The failure is logged and the promise resolves with the stored list, which is why isFriend can
  // still tell f1 from f2.
  EXPECT_EQ(friends, Json::array({"f1"})) << "the fetch failed: the friends at hand";
  EXPECT_EQ(isF1, true);
  EXPECT_EQ(isF2, false);
  EXPECT_TRUE(platform::console::contains("Error in getFriends:"));
  Json none;
  FriendsManager::getInstance(CurrentUserData::kLocalId).getFriends()->onComplete([&](const Json& v) { none = v; });
  rt->advance(1);
  // Starting from null, an empty array proves that the signed-out promise did resolve, and with no
  // friends.
  EXPECT_EQ(none, Json::array());
}

}  // namespace
