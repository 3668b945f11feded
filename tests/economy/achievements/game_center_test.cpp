// The game-service wrapper: sign-in outcomes, the connection, scores and the player's id.
#include <gtest/gtest.h>

#include "economy/achievements/achievements_fixture.hpp"
#include "economy/aches.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"

namespace {

using platform::native::GamePlayer;
using platform::native::GamePlayerAnswer;
using platform::native::LeaderboardScore;
using platform::native::ScoresAnswer;

class GameCenterTest : public GameServiceTest {};

// Each attempt takes one outcome: a success connects, runs the login listener and then the
// attempt's callback, a later event of the same attempt changes nothing; a cancelled sheet is
// a refusal the start-up remembers; other failures are not.
TEST_F(GameCenterTest, SignInOutcomesPerPlatform) {
  struct Case {
    const char* name;
    const char* profile;
    std::vector<Event> events;
    bool connected;
    bool refused;
  };
  const Case cases[] = {
      {"android logged in, then logged in again", "android-phone",
       {event(Phase::Login), event(Phase::LoggedIn)}, true, false},
      {"android cancelled", "android-phone", {event(Phase::Login, true, "", true)}, false, true},
      {"android failed", "android-phone", {event(Phase::Login, true, "network")}, false, false},
      {"ios sheet shown, cancelled by the player", "iphone-x",
       {event(Phase::SignInShown), event(Phase::Login, true, "The user canceled the sign-in")}, false, true},
      {"ios cancelled without a sheet", "iphone-x", {event(Phase::Login, true, "The user canceled")}, false, false},
      {"ios signed in, a second success ignored", "iphone-x",
       {event(Phase::SignInShown), event(Phase::Login), event(Phase::Login)}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    useProfile(c.profile);
    comm_GGGameCenter::resetForTests();
    int listened = 0, calledBack = 0;
    gc().setLoginListener([&] {
      ++listened;
      EXPECT_EQ(calledBack, 0);  // the listener runs before the attempt's callback
    });
    gc().login(true, [&](comm_GGGameCenter&) { ++calledBack; });
    for (const auto& e : c.events) ASSERT_TRUE(games->answerLogin(e));
    rt->advance(1);
    EXPECT_EQ(gc().isConnected(), c.connected);
    EXPECT_EQ(listened, c.connected ? 1 : 0);
    EXPECT_EQ(calledBack, c.connected ? 1 : 0);
    EXPECT_EQ(comm_eventRecorder::timesOccured("gcWasRefused"), c.refused ? 1 : 0);
    EXPECT_EQ(platform::console::contains("comm_GGGameCenter: fail to login"), !c.connected);
    EXPECT_EQ(platform::console::contains("cancelled by user"), c.refused);
  }
}

// Android signs in through login, with the player's flag; Game Center as it is initialised,
// under the service's name.
TEST_F(GameCenterTest, EachPlatformSignsInItsWay) {
  gc().login(true);
  EXPECT_EQ(games->log.last("login")->args["userInitiated"], true);
  EXPECT_EQ(games->log.last("init")->args["provider"], "google");  // initialised when made
  TearDown();
  SetUp();
  useProfile("iphone-x");
  gc().login(true);
  EXPECT_EQ(games->log.count("login"), 0);
  EXPECT_EQ(games->log.last("init")->args["provider"], "gamecenter");
  EXPECT_EQ(gc().getServiceName(), "Game Center");
}

// After the service signs the player out, the wrapper no longer counts as connected: the
// next achievement waits in the queue instead of going nowhere, and the player's records go.
TEST_F(GameCenterTest, SignOutInTheServiceQueuesLaterAchievements) {
  connect();
  gc().localPlayer = Json{{"id", "g1"}, {"name", "Sara"}};
  Aches::unlock("morocco_comp");
  EXPECT_EQ(reports(), (decltype(reports()){{"A_morocco", -1}}));
  ASSERT_TRUE(games->answerLogin(event(Phase::Logout)));
  rt->advance(1);
  EXPECT_FALSE(gc().isConnected());
  EXPECT_TRUE(gc().localPlayer.is_null());
  Aches::unlock("canada_comp");
  EXPECT_EQ(reports().size(), 1u);
  EXPECT_EQ(queue(), (Json{{"A_canada", true}}));

  // Asking the service keeps its answer.
  bool answer = true;
  gc().isConnected([&](bool yes) { answer = yes; });
  ASSERT_TRUE(games->answerAuthenticated(false));
  rt->advance(1);
  EXPECT_FALSE(answer);
}

// Game Center too: a sign-out in the service ends the connection, so later achievements queue
// under their "pva_" ids.
TEST_F(GameCenterTest, SignOutInGameCenterQueuesLaterAchievements) {
  useProfile("iphone-x");
  connect();
  Aches::unlock("morocco_comp");
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].first, "pva_morocco_comp");
  ASSERT_TRUE(games->answerLogin(event(Phase::Logout)));
  rt->advance(1);
  EXPECT_FALSE(gc().isConnected());
  Aches::unlock("canada_comp");
  EXPECT_EQ(reports().size(), 1u);
  EXPECT_EQ(queue(), (Json{{"pva_canada_comp", true}}));
}

TEST_F(GameCenterTest, AchievementsScoresAndScreensPerPlatform) {
  gc().unlockAchievement("a");
  gc().unlockAchievement("b", 3);
  gc().setHighScore("levels", 42, "user7");
  gc().showLeaderboards("levels");
  EXPECT_EQ(games->log.last("unlock")->args, (Json{{"id", "a"}, {"showsCompletionBanner", true}}));
  EXPECT_EQ(games->log.last("increment")->args, (Json{{"id", "b"}, {"steps", 3.0}}));
  EXPECT_EQ(games->log.last("submitScore")->args, (Json{{"leaderboard", "levels"}, {"value", 42}, {"tag", "user7"}}));
  EXPECT_EQ(games->log.last("showLeaderboards")->args["leaderboard"], "");  // all of the game's
  TearDown();
  SetUp();
  useProfile("iphone-x");
  gc().unlockAchievement("a");  // no value: complete
  gc().unlockAchievement("b", 35, false);
  gc().showLeaderboards("levels");
  EXPECT_EQ(reports(), (decltype(reports()){{"a", 100}, {"b", 35}}));
  EXPECT_EQ(games->log.last("unlock")->args["showsCompletionBanner"], false);
  EXPECT_EQ(games->log.last("showLeaderboards")->args["leaderboard"], "levels");
}

TEST_F(GameCenterTest, OwnLeaderboardEntry) {
  LeaderboardScore own;
  own.value = 57;
  own.rank = 12;
  own.player = GamePlayer{"g9", "Sara"};
  own.tag = "user7";
  std::vector<Json> got;
  auto keep = [&](const Json& r) { got.push_back(r); };
  // Android: every load answers, with the last entry known.
  gc().loadLocalPlayerScore("levels", keep);
  ASSERT_TRUE(games->answerScores(ScoresAnswer{{}, own, false, std::nullopt, ""}));
  gc().loadLocalPlayerScore("levels", keep);
  ASSERT_TRUE(games->answerScores(ScoresAnswer{{}, std::nullopt, true, std::nullopt, "offline"}));
  rt->advance(1);
  const Json entry{{"score", 57.0}, {"rank", 12}, {"name", "Sara"}, {"id", "g9"}, {"tag", "user7"}};
  EXPECT_EQ(got, (std::vector<Json>{entry, entry}));
  EXPECT_EQ(gc().localPlayer, (Json{{"id", "g9"}, {"name", "Sara"}}));
  EXPECT_EQ(games->log.last("loadScores")->args["playerCentered"], true);

  TearDown();
  SetUp();
  useProfile("iphone-x");
  got.clear();
  auto failure = [](int code) { return ScoresAnswer{{}, std::nullopt, true, code, "x"}; };
  for (const auto& a : {ScoresAnswer{{}, own, false, std::nullopt, ""}, failure(6), failure(17), failure(3)}) {
    gc().loadLocalPlayerScore("daily", keep);
    ASSERT_TRUE(games->answerScores(a));
  }
  rt->advance(1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], (Json{{"leaderBoardId", "daily"}, {"score", 57.0}, {"rank", 12}, {"id", "g9"}, {"name", "Sara"}}));
  EXPECT_EQ(got[1], (Json{{"errorType", "فشل في تسجيل الدخول للGame Center\nحاول لاحقاً"}}));
  EXPECT_EQ(got[2], (Json{{"leaderBoardId", "daily"}, {"score", 0}}));
  EXPECT_EQ(got[3], Json::object());  // any other failure still answers, with nothing to show
  EXPECT_EQ(games->log.last("loadScores")->args["from"], 1);
  EXPECT_EQ(games->log.last("loadScores")->args["to"], 1);
}

// The id comes in one answer, unless the time-out comes first: then the late answer has its
// own callback, so a caller never takes both for the first one.
TEST_F(GameCenterTest, PlayerIdWithTimeoutAnswersInTwoExplicitPhases) {
  using A = comm_GGGameCenter::PlayerIdAnswer;
  std::vector<std::pair<platform::Ms, std::string>> first, late;
  auto note = [&](auto& into) {
    return [&into, this](const A& a) { into.emplace_back(rt->clock().now(), a.id ? *a.id : a.error); };
  };
  gc().getPlayerIDWithTimeout(6000, note(first), note(late));
  rt->advance(7000);
  ASSERT_TRUE(games->answerPlayer(GamePlayerAnswer{GamePlayer{"g1", "Sara"}, ""}));
  rt->advance(1);
  EXPECT_EQ(first, (decltype(first){{6000, "Timeout"}}));
  EXPECT_EQ(late, (decltype(late){{7000, "g1"}}));

  // Known now: answered from the record, without asking the service.
  first.clear();
  late.clear();
  gc().getPlayerIDWithTimeout(6000, note(first), note(late));
  rt->advance(10000);
  EXPECT_EQ(games->log.count("loadLocalPlayer"), 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].second, "g1");
  EXPECT_TRUE(late.empty());

  // A failed load in time: its message, or the wrapper's own.
  gc().localPlayer = nullptr;
  first.clear();
  gc().getPlayerIDWithTimeout(6000, note(first), note(late));
  gc().getPlayerIDWithTimeout(0, note(first), note(late));
  ASSERT_TRUE(games->answerPlayer(GamePlayerAnswer{std::nullopt, "not signed in"}));
  ASSERT_TRUE(games->answerPlayer(GamePlayerAnswer{std::nullopt, ""}));
  rt->advance(7000);
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].second, "not signed in");
  EXPECT_EQ(first[1].second, "Failed to get player ID");
  EXPECT_TRUE(late.empty());
}

// The screens that open the service's own screens: Android signs in first and shows only on
// success; iOS waits for the network time, then signs in and shows 2000 ms later whatever
// the outcome, once per wait.
TEST_F(GameCenterTest, ServiceScreensSignInFirst) {
  GameServiceScreens screens;
  screens.showAchievements();
  EXPECT_EQ(games->log.last("login")->args["userInitiated"], true);
  ASSERT_TRUE(games->answerLogin(event(Phase::Login, true, "failed")));
  rt->advance(1);
  EXPECT_EQ(games->log.count("showAchievements"), 0);
  screens.showAchievements();
  ASSERT_TRUE(games->answerLogin(event(Phase::LoggedIn)));
  rt->advance(1);
  EXPECT_EQ(games->log.count("showAchievements"), 1);
  screens.showLeaderboards();  // connected: at once
  EXPECT_EQ(games->log.count("showLeaderboards"), 1);

  TearDown();
  SetUp();
  useProfile("iphone-x");
  timetest::TimePeer peer;
  NetworkClock::reset();
  NetworkClock::setTimeSourceUrl(peer.url());
  {
    GameServiceScreens apple;
    apple.showAchievements();  // no network time yet: nothing
    EXPECT_EQ(games->log.count("init"), 0);
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    ASSERT_TRUE(NetworkClock::isSynced());
    apple.showAchievements();
    apple.showAchievements();  // a wait is running
    EXPECT_EQ(games->log.count("init"), 1);
    ASSERT_TRUE(games->answerLogin(event(Phase::Login, true, "no")));
    rt->advance(1999);
    EXPECT_EQ(games->log.count("showAchievements"), 0);
    rt->advance(1);
    EXPECT_EQ(games->log.count("showAchievements"), 1);
    apple.showAchievements();  // still not connected: another attempt
    EXPECT_EQ(games->log.count("init"), 2);
  }
  rt->advance(3000);  // the screen is gone: its wait ends with it
  EXPECT_EQ(games->log.count("showAchievements"), 1);
  NetworkClock::reset();
}

}  // namespace
