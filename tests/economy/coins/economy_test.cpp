// The coin store's changes and the achievement queue.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "economy/aches.hpp"
#include "economy/coins_manager.hpp"
#include "economy/game_center.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/native/game_services.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

// Runs the coin counters, the achievement queue and the Game Center sign-in against a scripted
// game service on an iPhone profile. Achievements unlocked while signed out collect in the "aches"
// store until connect() and Aches::submit() send them; once connected they go straight to the
// service, whose log the tests read. SetUp() and TearDown() both forget the cached stores and
// native services, so that no state passes between tests.
class EconomyTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-eco");
    comm_datasaver::forgetAll();
    native::resetAll();
    comm_GGGameCenter::resetForTests();
    // The native layer takes ownership and games merely points at the service, so the pointer is
    // good only until native::resetAll().
    games = &native::install<native::GameServices>(std::make_unique<native::ScriptedGameServices>());
    platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
    comm_device::reload();
  }
  void TearDown() override {
    comm_GGGameCenter::resetForTests();
    native::resetAll();
    platform::device::reset();
    comm_device::reload();
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }
  void connect() {
    comm_GGGameCenter::getInstance().login(false);
    // login() only asks. The empty event is the successful answer, and advancing the runtime lets
    // it arrive before the test goes on.
    games->answerLogin({});
    rt->advance(1);
  }
  std::string root_;
  native::ScriptedGameServices* games = nullptr;
};

TEST_F(EconomyTest, UpdateChangesCountersAndAnnounces) {
  std::vector<Json> events;
  rt->bus().addListener("OnCoinsChanged", [&](const Json& e) { events.push_back(e); });
  // A new player: 50 coins and the free spin.
  coinsManager::update(Json{{"coins", 12}, {"prize", "big"}}, "video");
  coinsManager::update(Json{{"dailySpins", 1}}, "daily");
  // The steps are 50 + 12 = 62 coins, then 2 spins with the daily one, then 60 coins and 1 spin.
  coinsManager::update(Json{{"dailySpins", -1}, {"coins", -2}}, std::nullopt, true);
  EXPECT_EQ(coinsManager::coins(), 60);
  EXPECT_EQ(coinsManager::spins(), 1);
  EXPECT_EQ(coinsManager::dailySpins(), 0);
  ASSERT_EQ(events.size(), 2u);  // the quiet change announces nothing
  EXPECT_EQ(events[0], (Json{{"name", "OnCoinsChanged"}, {"change", {{"coins", 12}, {"prize", "big"}}}, {"coins", 62}, {"spins", 1}, {"src", "video"}}));
  EXPECT_EQ(events[1]["spins"], 2);
  EXPECT_FALSE(events[1].contains("change") && events[1]["change"].contains("coins"));
  comm_datasaver::forgetAll();  // the next run reads the file
  EXPECT_EQ(coinsManager::coins(), 60);
}

TEST_F(EconomyTest, AchievementsQueueWhileNotConnectedAndGoOnSubmit) {
  Aches::unlock("s_crossword", 10);
  Aches::unlock("s_crossword", 10);
  Aches::aggregateOpens(4);
  Aches::aggregateOpens(5);
  // The two steps of 10 are added into one entry of 20, so four calls leave two entries and
  // submit() sends two unlocks.
  EXPECT_EQ(comm_datasaver::create("aches")->get("achIdToInc"),
            (Json{{"pva_s_crossword", 20.0}, {"pva_addicted", true}}));
  connect();
  Aches::submit();
  EXPECT_EQ(games->log.count("unlock"), 2);
  EXPECT_EQ(comm_datasaver::create("aches")->get("achIdToInc"), Json::object());
  Aches::unlock("vansked");  // connected: at once, nothing queued
  EXPECT_EQ(games->log.last("unlock")->args["id"], "pva_vansked");
  EXPECT_EQ(comm_datasaver::create("aches")->get("achIdToInc"), Json::object());
}

TEST_F(EconomyTest, LevelTiersReportPercentsOnApplePlatforms) {
  EXPECT_EQ(LevelsAch::solvedLevels(35, false), std::nullopt);  // not connected
  connect();
  // Three results are possible: no value while not connected, true when something was sent, and
  // false when the same level count brings nothing new.
  EXPECT_EQ(LevelsAch::solvedLevels(35, false), true);
  std::vector<std::pair<std::string, double>> sent;
  for (const auto& c : games->log.calls()) {
    if (c.op == "unlock") sent.emplace_back(c.args["id"], c.args["percentComplete"]);
  }
  // The percentage is solved levels over the tier's size: 35 of 2000 is 1.75 and 35 of 50 is 70.
  // The tier of 10 would come to 350 and is capped at 100.
  const std::vector<std::pair<std::string, double>> expected{
      {"pva_lvl2000", 1.75}, {"pva_lvl1000", 3.5}, {"pva_lvl500", 7}, {"pva_lvl200", 17.5},
      {"pva_lvl100", 35},    {"pva_lvl50", 70},    {"pva_lvl10", 100}};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(LevelsAch::solvedLevels(35, false), false);
}

TEST_F(EconomyTest, CancelledSignInIsRemembered) {
  int told = 0;
  comm_GGGameCenter::getInstance().setRefuseListener([&](const Json& r) { told = r["times"]; });
  comm_GGGameCenter::getInstance().login(true);
  // Game Center: the sheet was shown, then the player closed it.
  native::GameServiceEvent sheet, cancelled;
  sheet.phase = native::GameServicePhase::SignInShown;
  cancelled.isError = true;
  cancelled.errorMessage = "The user canceled the sign-in";
  // The order matters: the sheet being shown is no refusal yet, and only the error that follows it
  // is counted and passed to the listener.
  games->answerLogin(sheet);
  games->answerLogin(cancelled);
  rt->advance(1);
  EXPECT_FALSE(comm_GGGameCenter::getInstance().isConnected());
  EXPECT_EQ(comm_eventRecorder::timesOccured("gcWasRefused"), 1);
  EXPECT_EQ(told, 1);
}

}  // namespace
