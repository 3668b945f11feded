// Achievements and their tiers: ids per platform, the queue while the service is away, the
// kind achievements' counts, the rush-hour rule, treasures and the level and star tiers.
#include <gtest/gtest.h>

#include "economy/achievements/achievements_fixture.hpp"
#include "economy/aches.hpp"
#include "foundation/stores/app_settings.hpp"
#include "puzzle/model/puzzle.hpp"
#include "puzzle/model/records.hpp"

namespace {

using Reports = std::vector<std::pair<std::string, double>>;

class AchesTest : public GameServiceTest {
 protected:
  // The local time of the device clock (the network clock's until it syncs) moved to a date.
  void at(const char* when) {
    const auto d = date::parse(when);
    ASSERT_TRUE(d);
    rt->clock().setWallUnixMs(d->getUnixTimestamp() * 1000);
  }
};

TEST_F(AchesTest, IdsPerPlatform) {
  // Android: the configured table; a key without an id (or with "xxx") is dropped.
  EXPECT_EQ(Aches::idOf("morocco_comp"), "A_morocco");
  EXPECT_EQ(Aches::idOf("brazil_comp"), std::nullopt);
  EXPECT_EQ(Aches::idOf("addicted"), std::nullopt);
  Aches::unlock("brazil_comp");
  Aches::islandCompleted("brazil");
  EXPECT_EQ(queue(), Json::object());
  useProfile("iphone-x");
  EXPECT_EQ(Aches::idOf("first_touch"), "pva_first_touch");
  EXPECT_EQ(Aches::idOf("brazil_comp"), "pva_brazil_comp");
}

// The queue keeps unlocks and sums steps while nobody is signed in; submit sends it whole.
TEST_F(AchesTest, QueueWaitsForTheNextSignIn) {
  Aches::unlock("morocco_comp");
  Aches::unlock("morocco_comp");
  Aches::unlock("s_crossword", 1);
  Aches::unlock("s_crossword", 1);
  EXPECT_EQ(queue(), (Json{{"A_morocco", true}, {"A_cross", 2.0}}));
  reopen();  // the queue lives in its file
  connect();
  Aches::unlock("s_crossword", 1);  // connected: the waiting steps go with it
  EXPECT_EQ(reports(), (Reports{{"A_cross", 3}}));
  EXPECT_EQ(queue(), (Json{{"A_morocco", true}}));
  Aches::submit();
  EXPECT_EQ(reports(), (Reports{{"A_cross", 3}, {"A_morocco", -1}}));
  EXPECT_EQ(queue(), Json::object());
}

TEST_F(AchesTest, KindKeysOfSolvedPuzzles) {
  struct Case {
    Json record;
    const char* key;
  };
  Json proverb = puzzle_tests::fillRecord();
  proverb["id"] = "13";
  proverb["mthl"] = true;
  Json proverbPicture = puzzle_tests::fillRecord();
  proverbPicture["id"] = "14";
  proverbPicture["img"] = "amthal/p1.png";
  const Case cases[] = {
      {puzzle_tests::fillRecord(), "s_tangled"}, {proverb, "s_clue"},
      {proverbPicture, "s_clue"},                {puzzle_tests::syllRecord(), "s_broken"},
      {puzzle_tests::crossRecord(), "s_crossword"}, {puzzle_tests::hollinRecord(), "s_wordsearch"},
      {puzzle_tests::cookRecord(), "s_lettermix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto p = Puzzle::create(c.record);
    ASSERT_TRUE(p);
    EXPECT_EQ(Aches::kindKey(*p), c.key);
  }
}

// On iOS a kind achievement's percent is the whole count of that kind's solves (10 each),
// kept across runs, not the share of the last solve; Android's steps add up in the service.
TEST_F(AchesTest, KindAchievementsReportTheCountSoFar) {
  useProfile("iphone-x");
  auto cross = Puzzle::create(puzzle_tests::crossRecord());
  ASSERT_TRUE(cross);
  for (int level = 101; level <= 103; ++level) Aches::levelSolved(level, cross.get(), false);
  EXPECT_EQ(queue(), (Json{{"pva_s_crossword", 30.0}}));
  connect();
  Aches::submit();
  EXPECT_EQ(reports(), (Reports{{"pva_s_crossword", 30}}));
  reopen();
  Aches::levelSolved(104, cross.get(), false);
  EXPECT_EQ(reports().back(), (std::pair<std::string, double>{"pva_s_crossword", 40}));
  for (int level = 105; level <= 115; ++level) Aches::levelSolved(level, cross.get(), false);
  EXPECT_EQ(reports().back().second, 100);  // ten solves make it complete

  TearDown();
  SetUp();
  for (int level = 1; level <= 2; ++level) Aches::levelSolved(level, cross.get(), false);
  EXPECT_EQ(queue(), (Json{{"A_cross", 2.0}}));
  connect();
  Aches::levelSolved(3, cross.get(), false);
  EXPECT_EQ(reports().back(), (std::pair<std::string, double>{"A_cross", 3}));  // the waiting steps and this one
}

// A dated level reports the star tiers and solve_daily; a map level the level tiers and,
// with its puzzle, its kind.
TEST_F(AchesTest, LevelSolvedReportsTiersThenTheFeat) {
  connect();
  Aches::levelSolved(std::nullopt, nullptr, true, 12);
  EXPECT_EQ(reports(), (Reports{{"A_stars10", 10}, {"A_daily", -1}}));
  games->log.clear();
  Aches::levelSolved(12, nullptr, false);
  EXPECT_EQ(reports(), (Reports{{"A_lvl2000", 12}, {"A_lvl1000", 12}, {"A_lvl500", 12}, {"A_lvl200", 12},
                                {"A_lvl100", 12}, {"A_lvl50", 12}, {"A_lvl10", 10}}));
}

TEST_F(AchesTest, RushHourWithin24HoursOfThePreviousIsland) {
  at("2026-03-01-10:00:00");
  Aches::islandCompleted("morocco");
  EXPECT_EQ(comm_datasaver::create("aches")->get("newIslandStartTime"), "2026-03-01-10:00:00");
  at("2026-03-02-11:00:00");  // 25 hours: the new reference
  Aches::islandCompleted("canada");
  EXPECT_FALSE(queue().contains("A_rush"));
  EXPECT_EQ(comm_datasaver::create("aches")->get("newIslandStartTime"), "2026-03-02-11:00:00");
  at("2026-03-03-10:00:00");  // 23 hours
  Aches::islandCompleted("morocco");
  EXPECT_EQ(queue(), (Json{{"A_morocco", true}, {"A_canada", true}, {"A_rush", true}}));
  EXPECT_EQ(comm_datasaver::create("aches")->get("newIslandStartTime"), -1);
  at("2026-03-03-11:00:00");
  Aches::islandCompleted("canada");
  EXPECT_EQ(comm_datasaver::create("aches")->get("newIslandStartTime"), -1);  // no more time keeping
}

TEST_F(AchesTest, TreasuresUnlockTheFirstThenTheTiers) {
  connect();
  Aches::SecretRevealed(1);
  EXPECT_EQ(reports(), (Reports{{"A_secrets1", -1}}));
  Aches::SecretRevealed(3);
  EXPECT_EQ(reports(), (Reports{{"A_secrets1", -1}, {"A_secrets10", 3}, {"A_secrets5", 3}, {"A_secrets3", 3}}));

  TearDown();
  SetUp();
  useProfile("iphone-x");
  connect();
  Aches::SecretRevealed(2);
  const auto r = reports();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], (std::pair<std::string, double>{"pva_secrets_10", 20}));
  EXPECT_EQ(r[1], (std::pair<std::string, double>{"pva_secrets_5", 40}));
  EXPECT_DOUBLE_EQ(r[2].second, 200.0 / 3);
}

// Apple platforms get each tier not yet passed as a percent of the tier, from the highest down.
TEST_F(AchesTest, LevelTierPercentsOnApplePlatforms) {
  useProfile("iphone-x");
  connect();
  EXPECT_EQ(LevelsAch::solvedLevels(35, false), true);
  EXPECT_EQ(reports(), (Reports{{"pva_lvl2000", 1.75}, {"pva_lvl1000", 3.5}, {"pva_lvl500", 7}, {"pva_lvl200", 17.5},
                                {"pva_lvl100", 35}, {"pva_lvl50", 70}, {"pva_lvl10", 100}}));
  games->log.clear();
  EXPECT_EQ(LevelsAch::solvedLevels(35, false), false);  // the same count sends nothing
  EXPECT_EQ(LevelsAch::solvedLevels(60, true), true);     // the star tiers count apart
  EXPECT_EQ(reports().back(), (std::pair<std::string, double>{"pva_stars10", 100}));
  EXPECT_EQ(reports().size(), 6u);
}

// Android's tiers get the steps gained since the last report, never more than a tier needs,
// and a count already reported (also before a reset of the settings) gives nothing again.
TEST_F(AchesTest, LevelTierStepsOnAndroidSurviveASettingsReset) {
  EXPECT_EQ(LevelsAch::solvedLevels(35, false), std::nullopt);  // not connected: nothing kept
  connect();
  EXPECT_EQ(LevelsAch::solvedLevels(35, false), true);
  EXPECT_EQ(reports(), (Reports{{"A_lvl2000", 35}, {"A_lvl1000", 35}, {"A_lvl500", 35}, {"A_lvl200", 35},
                                {"A_lvl100", 35}, {"A_lvl50", 35}, {"A_lvl10", 10}}));
  games->log.clear();
  EXPECT_EQ(LevelsAch::solvedLevels(36, false), true);
  EXPECT_EQ(reports(), (Reports{{"A_lvl2000", 1}, {"A_lvl1000", 1}, {"A_lvl500", 1}, {"A_lvl200", 1},
                                {"A_lvl100", 1}, {"A_lvl50", 1}}));
  games->log.clear();
  EXPECT_EQ(LevelsAch::solvedLevels(36, false), false);

  app_settings::resetToDefaults();  // a sign-out
  EXPECT_EQ(app_settings::get(app_settings::Ach_submitedIncremental), Json::array({0, 0, 0}));
  EXPECT_EQ(LevelsAch::solvedLevels(36, false), false);
  EXPECT_EQ(LevelsAch::solvedLevels(40, false), true);
  EXPECT_EQ(reports().front(), (std::pair<std::string, double>{"A_lvl2000", 4}));
  EXPECT_EQ(app_settings::get(app_settings::Ach_submitedIncremental)[0], 40);
}

}  // namespace
