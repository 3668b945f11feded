// The sync manager against the tests' Parse server: the policy class, the weighing of a change
// against what the backend acknowledged, the daily stars that always go, and the refusals and
// failures that send nothing or keep the difference for the next upload.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "account/sync_manager.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"
#include "support/test_backend.hpp"

using platform::Json;

namespace {

// Each test sets the player's progress in plain fields, asks the sync manager to upload it and
// compares the server's record with what the client believes was uploaded. The progress sources
// read those fields at the moment they are called, so changing a field is enough to create a
// difference. Uploads travel over real HTTP, so the helpers advance the game loop and also let
// real time pass. Tests that need a stored record skip without a backend; the others run either
// way.
class SyncTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-sync");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    config_deployment::setForTests(backendDeployment(testing_support::test_backend::urlOrClosedPort()));
    // The lambdas capture the fixture, so TearDown resets the program's shared state while the
    // fixture still exists.
    CurrentUserData::ProgressSources s;
    s.coins = [this] { return coins; };
    s.spins = [this] { return spins; };
    s.totalStars = [this] { return stars; };
    s.dailyNeedsSync = [this] { return dailyWaiting; };
    s.dailyFields = [this] { return Json{{"daily", Json::array({-234881021, 3})}, {"stars", stars}, {"ram", 77}}; };
    // Clears the waiting flag when the daily data is reported as synced, so the flag shows whether
    // that report came.
    s.dailySynced = [this] { dailyWaiting = false; };
    CurrentUserData::setProgressSources(s);
    // A player of its own for each test: the server's records outlive the test.
    userId = "sync-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  void TearDown() override {
    // The stores are forgotten before their directory is removed, the reverse of the order in
    // SetUp.
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  bool backend() const { return testing_support::test_backend::available(); }

  // Runs an upload request and waits for its reply (real time: the server is a real one).
  Json sync(bool force = false) {
    Json got;
    bool answered = false;
    UserDataSyncManager::getInstance().syncProgress([&](const Json& r) {
      got = r;
      answered = true;
    }, force);
    // Gives up after 2000 rounds of at least 5 ms, about 10 seconds. The check below then fails
    // and the caller gets a null value.
    for (int i = 0; i < 2000 && !answered; ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(answered);
    return got;
  }
  // The player's record as the server holds it (asked with the master key).
  Json serverRecord() const {
    const Json results = testing_support::test_backend::objectsOf("PV_User", userId);
    if (results.is_null()) return Json();
    // One match returns the record itself, any other number returns that number. A test for
    // is_object therefore catches both a missing and a duplicated record.
    return results.size() == 1 ? results[0] : Json(results.size());
  }
  void signIn() {
    // The session is in place before the user is set; without a backend the user is set alone,
    // enough for the tests of refusals and failures.
    if (backend()) ParseModBase::setSessionToken(testing_support::test_backend::sessionFor(userId));
    CurrentUserData::setUser(userId);
  }

  std::string root_, userId;
  int coins = 0, spins = 0, stars = 0;
  bool dailyWaiting = false;
};

TEST_F(SyncTest, ThePolicyClassFollowsFriendsLevelAndCountry) {
  struct Case {
    const char* what;
    bool friends;
    int solved;
    const char* country;
    Json forced;
    int policy;
  };
  // Without friends the class is 3 at a low level and 2 at 11 solved; with friends it is 1. A rich
  // country adds 1, so 2 becomes 3 and 1 becomes 2, and the code matches in either case. A forced
  // policy above 0 replaces the result, even outside the table.
  const Case cases[] = {
      {"no friends, low level", false, 3, "", nullptr, 3},
      {"no friends", false, 11, "", nullptr, 2},
      {"no friends in a rich country", false, 11, "SA", nullptr, 3},
      {"friends", true, 3, "", nullptr, 1},
      {"friends in a rich country", true, 3, "sa", nullptr, 2},
      {"a poor country's decrement", false, 11, "dz", 0, 2},
      {"forced beyond the table", false, 3, "", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UserDataSyncManager::getInstance().setHasFriends([f = c.friends] { return f; });
    app_settings::set(app_settings::maxSolvedLevelKey, c.solved);
    app_settings::set(app_settings::userCountryCode, c.country);
    // A row without a forced policy sends "0", which means not forced, and so also clears what the
    // row before it set.
    setRemote({{"forcedPolicy", c.forced.is_null() ? "0" : c.forced.dump()}});
    EXPECT_EQ(UserDataSyncManager::getInstance().policyClass(), c.policy);
  }
  // The same player as in the "dz" row, but with a decrement of 1: 2 - 1 = 1.
  setRemote({{"poorCountryDec", "1"}, {"forcedPolicy", "0"}});
  app_settings::set(app_settings::userCountryCode, "dz");
  app_settings::set(app_settings::maxSolvedLevelKey, 11);
  UserDataSyncManager::getInstance().setHasFriends([] { return false; });
  EXPECT_EQ(UserDataSyncManager::getInstance().policyClass(), 1);
  // A class beyond the weight table takes its last entry.
  setRemote({{"forcedPolicy", "5"}});
  EXPECT_NEAR(UserDataSyncManager::getInstance().changeWeight(5), 12 * 0.1, 1e-9)
      << "level 12 against nothing uploaded, at the third entry's level gain";
}

TEST_F(SyncTest, RefusalsSendNothing) {
  // No user is set yet, and the refusal still comes through the callback, so a caller always has a
  // reply to wait for in this case.
  EXPECT_EQ(sync()["message"], "User is not valid");
  signIn();
  UserDataSyncManager::getInstance().hold();
  EXPECT_EQ(sync()["message"], "Data synchronization is on hold");
  // A refused request must not count as acknowledged, or the difference would be lost to later
  // uploads.
  EXPECT_TRUE(CurrentUserData::uploadedRecord().empty());
}

TEST_F(SyncTest, OnlyAChangeThatWeighsOneIsUploaded) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  UserDataSyncManager::getInstance().setHasFriends([] { return true; });  // class 1
  signIn();
  coins = 100;
  // Sets the baseline that later changes are weighed against: 100 coins and level 1.
  ASSERT_EQ(sync(true)["status"], "SUCCESS") << "a forced sync sends everything";
  Json rec = serverRecord();
  ASSERT_TRUE(rec.is_object()) << rec;
  EXPECT_EQ(rec["c"], 100);
  EXPECT_EQ(rec["level"], 1);

  // 0.68 is below 1, so nothing is sent. The reply is SUCCESS all the same, which is why the
  // server's record is checked.
  coins = 102;  // 2 x 0.34: kept for later
  EXPECT_EQ(sync()["status"], "SUCCESS");
  EXPECT_EQ(serverRecord()["c"], 100);
  // Weighed against the acknowledged 100 and not the 102 last tried: 1.02 reaches the threshold.
  // Small changes add up this way until they are sent.
  coins = 103;  // 3 x 0.34
  EXPECT_EQ(sync()["status"], "SUCCESS");
  EXPECT_EQ(serverRecord()["c"], 103);
  // The uploaded level is the highest solved one plus 1, so it goes from 1 to 2.
  app_settings::set(app_settings::maxSolvedLevelKey, 1);  // one level weighs 1
  EXPECT_EQ(sync()["status"], "SUCCESS");
  EXPECT_EQ(serverRecord()["level"], 2);
  EXPECT_EQ(CurrentUserData::uploadedRecord()["level"], 2);
  EXPECT_TRUE(serverRecord().is_object()) << "one record per player, updated in place";

  // A coin change asks by itself.
  coins = 200;
  rt->bus().dispatch("OnCoinsChanged");
  // This upload has no callback to wait for, so the server is polled until the new value appears
  // or the rounds run out.
  for (int i = 0; i < 400 && serverRecord()["c"] != 200; ++i) {
    rt->advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(serverRecord()["c"], 200);
}

TEST_F(SyncTest, WaitingDailyStarsGoAloneAndCountAsUploadedOnSuccess) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  signIn();
  // Creates the record with 0 coins, the value the coins must still have at the end.
  ASSERT_EQ(sync(true)["status"], "SUCCESS");
  coins = 1;  // far below an upload under class 3
  stars = 5;
  dailyWaiting = true;
  EXPECT_EQ(sync()["status"], "SUCCESS");
  const Json rec = serverRecord();
  EXPECT_EQ(rec["stars"], 5);
  EXPECT_EQ(rec["ram"], 77);
  EXPECT_EQ(rec["daily"], Json::array({-234881021, 3}));
  // The daily fields go up without the pending coin, so a partial upload must not carry or
  // acknowledge the other differences.
  EXPECT_EQ(rec["c"], 0) << "the coins did not weigh enough";
  EXPECT_FALSE(dailyWaiting);
}

TEST_F(SyncTest, AFailedUploadKeepsTheDifferenceForTheNextOne) {
  // Points at a local port where no server is expected, so the upload fails at the connection and
  // needs no test backend.
  config_deployment::setForTests(Json{{"graphicsPoint", "http://127.0.0.1:9/parse"}, {"renderToken", "x"}});
  signIn();
  coins = 40;
  dailyWaiting = true;
  const Json reply = sync(true);
  EXPECT_EQ(reply["isError"], true);
  EXPECT_EQ(reply["status"], "NETWORK_ERROR");
  EXPECT_TRUE(CurrentUserData::uploadedRecord().empty());
  EXPECT_TRUE(dailyWaiting);
  // Nothing was acknowledged, so the 40 coins still count as changed and the daily flag stays up
  // for the next upload.
  EXPECT_EQ(UserDataSyncManager::getInstance().changedFields()["c"], 40);
}

}  // namespace
