// What the board unlocks and reports on its own, on an iPhone (achievements queue under their
// "pva_" ids until a sign-in): "hints_panic" from the third hint of a visit of a map level 3 or
// above, "share_level" 10000 ms after asking a friend on such a level (never on dated puzzles),
// the analytics event "reached_level_5" once per installation, from level 5 on, and the score
// of a first solve on the levels leaderboard while the game service is connected.
#include "board_scene_fixture.hpp"
#include "economy/game_center.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/native/game_services.hpp"
#include "platform/native/share.hpp"
#include "platform/services/device.hpp"

namespace boardtest {
namespace {

class UnlocksTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
    comm_device::reload();
    platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
    app_settings::set(app_settings::shareExplained, true);
    setCoins(500);
  }
  void TearDown() override {
    config_deployment::setForTests(Json::object());
    platform::device::reset();
    comm_device::reload();
    BoardTest::TearDown();
  }
  static bool queued(const std::string& key) {
    return comm_datasaver::create("aches")->get("achIdToInc", Json::object()).contains("pva_" + key);
  }
  void leave(scene_board* b) {
    b->moveBack();
    rt->advance(400);
  }
  static int reports(const std::string& action) {
    int n = 0;
    for (const auto& l : platform::console::lines()) n += l.find("\"action\":\"" + action + "\"") != std::string::npos;
    return n;
  }
};

TEST_F(UnlocksTest, TheThirdHintOfAVisitFromLevelThreeUnlocksHintsPanic) {
  auto* b = open({{"puzzleIndex", 2}});
  ASSERT_TRUE(b && screen);
  screen->exposes = true;
  for (int i = 0; i < 4; ++i) b->hintClicked();
  EXPECT_FALSE(queued("hints_panic")) << "level 2";
  leave(b);
  b = open({{"puzzleIndex", 3}});
  screen->exposes = true;
  b->hintClicked();
  b->hintClicked();
  EXPECT_FALSE(queued("hints_panic")) << "two hints";
  b->hintClicked();
  EXPECT_TRUE(queued("hints_panic")) << "the third";
}

TEST_F(UnlocksTest, AskingAFriendOnAMapLevelUnlocksShareLevelTenSecondsLater) {
  auto* b = open({{"daily", true}, {"puzzData", dayRecord(5, "2024-03-10")}});
  ASSERT_TRUE(b);
  b->shareLevel();
  rt->advance(11000);
  EXPECT_FALSE(queued("share_level")) << "a dated puzzle";
  leave(b);
  b = open({{"puzzleIndex", 3}});
  b->shareLevel();
  rt->advance(9999);
  EXPECT_FALSE(queued("share_level"));
  rt->advance(1);
  EXPECT_TRUE(queued("share_level"));
}

TEST_F(UnlocksTest, ReachedLevel5IsReportedOnceFromLevel5On) {
  leave(open({{"puzzleIndex", 4}}));
  EXPECT_EQ(reports("reached_level_5"), 0);
  leave(open({{"puzzleIndex", 5}}));
  EXPECT_EQ(reports("reached_level_5"), 1);
  leave(open({{"puzzleIndex", 6}}));
  EXPECT_EQ(reports("reached_level_5"), 1);
}

TEST_F(UnlocksTest, AFirstSolveSubmitsItsLevelToTheLevelsLeaderboardOnlyWhileTheServiceIsConnected) {
  namespace native = platform::native;
  config_deployment::setForTests(Json{{"levelsLBId", "board/levels"}});
  app_configuration::resetRunCacheForTests();
  app_settings::set(app_settings::dailyExplained, true);
  comm_GGGameCenter::resetForTests();
  auto* games = &native::install<native::GameServices>(std::make_unique<native::ScriptedGameServices>());
  auto solve = [&](int level) {
    auto* b = open({{"puzzleIndex", level}}, 1600);
    ASSERT_TRUE(b);
    b->puzzleFinished(300);
    leave(b);
  };
  app_settings::set(app_settings::maxSolvedLevelKey, 5);
  solve(6);
  EXPECT_EQ(games->log.count("submitScore"), 0) << "not connected: nothing is queued";
  comm_GGGameCenter::getInstance().login(false);
  native::GameServiceEvent in;
  in.phase = native::GameServicePhase::Login;  // as iOS reports it
  ASSERT_TRUE(games->answerLogin(in));
  rt->advance(1);
  games->log.clear();
  solve(7);
  ASSERT_EQ(games->log.count("submitScore"), 1);
  const Json args = games->log.last("submitScore")->args;
  EXPECT_EQ(args.value("leaderboard", ""), "board/levels");
  EXPECT_EQ(args.value("value", 0), 7);
  solve(7);
  EXPECT_EQ(games->log.count("submitScore"), 1) << "a replay";
}

}  // namespace
}  // namespace boardtest
