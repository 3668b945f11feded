// The map leaderboard: where the players stand, level by level.
#include <gtest/gtest.h>

#include "friends/leaderboard.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace {

using platform::Json;

// Runs the registered resets on both sides of a test. The tests work on shared Leaderboard objects
// from getInstance and count ranks and rows from an empty board, so a player left over from
// another test would shift the numbers.
class LeaderboardTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::test_resets::runAll(); }
  void TearDown() override { platform::test_resets::runAll(); }
};

TEST_F(LeaderboardTest, PlayersMoveBetweenLevelsKeepingOrderAndStars) {
  auto& b = Leaderboard::getInstance();
  b.addUserScore("a", 11, 40);
  b.addUserScore("b", 11);
  b.addUserScore("a", 12, 7);  // moves: the old level loses it, the new one gains it at its end
  EXPECT_EQ(b.getPlayers(11), std::vector<std::string>{"b"});
  EXPECT_EQ(b.getPlayers(12), std::vector<std::string>{"a"});
  EXPECT_EQ(b.getStarsForUser("a"), 7);
  b.updateUserScore("a", 13);  // no stars given: they stay
  EXPECT_EQ(b.getStarsForUser("a"), 7);
  // An update for an unknown player adds that player, with 0 stars because there is no earlier
  // count to keep.
  b.updateUserScore("new", 13);
  EXPECT_EQ(b.getStarsForUser("new"), 0);
  EXPECT_EQ(b.getPlayers(13), (std::vector<std::string>{"a", "new"}));
  EXPECT_TRUE(b.getPlayers(99).empty());
}

TEST_F(LeaderboardTest, RanksAndPlayersAboveALevel) {
  auto& b = Leaderboard::getInstance();
  b.addUserScore("p15", 15);
  b.addUserScore("x11", 11);
  b.addUserScore("y11", 11);
  b.addUserScore("me", 10);
  // The rank is one more than the number of players on higher levels: p15, x11 and y11 stand above
  // 10, so 1 + 3 = 4.
  EXPECT_EQ(b.getRank(10), 4);
  // The nearest level comes first and the highest last; within level 11 the order of arrival
  // holds.
  EXPECT_EQ(b.getPlayersAbove(10), (std::vector<std::string>{"x11", "y11", "p15"}));
  EXPECT_EQ(b.getRank(15), 1);
  b.removeUserScore("p15");  // the top level empties; maxLevel stays
  EXPECT_EQ(b.maxLevel(), 15);
  EXPECT_EQ(b.getRank(10), 3);
  EXPECT_EQ(b.getPlayersAbove(10), (std::vector<std::string>{"x11", "y11"}));
  const auto table = b.getLevelTable();
  ASSERT_EQ(table.size(), 3u);
  // The table runs the other way, highest level first, so "me" on level 10 is the last row.
  EXPECT_EQ(table[0].level, 11);
  EXPECT_EQ(table[2].userId, "me");
}

TEST_F(LeaderboardTest, RefillSkipsBrokenEntriesAndIgnoresAnEmptyList) {
  auto& b = Leaderboard::getInstance(true);
  b.addUserScore("old", 3);
  // An empty list neither wipes the players already there nor counts as data.
  b.refill(Json::array());
  EXPECT_EQ(b.getPlayers(3), std::vector<std::string>{"old"});
  EXPECT_FALSE(b.hasData());
  // The second argument gives stars by user id and fills in for b, whose entry has none. The entry
  // without a score and the one without a user id are dropped.
  b.refill(Json::array({{{"score", 4}, {"user", {{"id", "a"}}}, {"stars", 2}},
                        {{"score", 6}, {"user", {{"id", "b"}}}},
                        {{"user", {{"id", "noScore"}}}},
                        {{"score", 2}, {"user", Json::object()}}}),
           Json{{"b", 9}});
  EXPECT_TRUE(b.hasData());
  EXPECT_TRUE(b.getPlayers(3).empty());
  EXPECT_EQ(b.getStarsForUser("a"), 2);
  // A score is one below the level: b's 6 puts it on level 7.
  EXPECT_EQ(b.getPlayers(7), std::vector<std::string>{"b"});
  EXPECT_EQ(b.getStarsForUser("b"), 9);
  EXPECT_EQ(b.getLevelTable().size(), 2u);
}

TEST_F(LeaderboardTest, TwoInstancesAndClear) {
  auto& normal = Leaderboard::getInstance();
  auto& event = Leaderboard::getInstance(true);
  EXPECT_EQ(&event, &Leaderboard::getInstance(true));
  EXPECT_NE(&normal, &event);
  normal.addUserScore("a", 2);
  normal.setFilled();
  // The call names no instance, yet it empties the normal one and takes back its filled state.
  Leaderboard::clear();
  EXPECT_FALSE(normal.hasData());
  EXPECT_TRUE(normal.getPlayers(2).empty());
}

TEST_F(LeaderboardTest, TheTableRanksByLevelThenStarsAndPrintsInThatOrder) {
  auto& b = Leaderboard::getInstance();
  b.addUserScore("few", 9, 2);
  b.addUserScore("top", 12, 0);
  // "many" arrives after "few" on the same level, so only its 30 stars against 2 can put it ahead.
  b.addUserScore("many", 9, 30);
  const auto table = b.getLevelTable();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].userId, "top");
  EXPECT_EQ(table[1].userId, "many");
  EXPECT_EQ(table[2].userId, "few");
  EXPECT_EQ(b.getLevelTable(true).size(), 3u);
  EXPECT_TRUE(b.hasUser("few"));
  EXPECT_FALSE(b.hasUser("nobody"));

  // The comparison below takes in all the console's lines, so earlier output has to go first.
  platform::console::clear();
  b.print();
  EXPECT_EQ(platform::console::lines(),
            (std::vector<std::string>{"+************ Leaderboard ************+ ", "User: top, Level: 12, Stars: 0",
                                      "User: many, Level: 9, Stars: 30", "User: few, Level: 9, Stars: 2",
                                      "************ END (LB) ************ "}));
}

}  // namespace
