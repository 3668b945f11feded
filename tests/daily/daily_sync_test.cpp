// The daily stars and the account layer's uploads: when the store asks for one, and that a
// sign-out never sends an empty copy over the next player's stars.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "account/sync_manager.hpp"
#include "daily/daily_progress.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "support/test_backend.hpp"

namespace {

using platform::Json;
using testing_support::test_backend::env;
namespace dpc = dailyProgressCompression;

// Wires the stars store to the account layer and notes when the sync manager asks whether stars
// are owed. Control runs both ways: the store requests a sync, and the account layer comes back
// through these callbacks to read the fields, mark them synced or merge the server's copy. The
// settings and the user must be in place before the store's first use, since that use loads and
// may migrate.
class DailySync : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    platform::console::setEcho(false);
    root_ = testing_support::useFreshDataRoot("pv-daily-sync");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    // Without a test backend the address is a closed port, so requests fail and the tests that
    // need no server can still run.
    config_deployment::setForTests(backendDeployment(testing_support::test_backend::urlOrClosedPort()));
    // The sources start-up installs, with the sync manager's questions recorded.
    CurrentUserData::ProgressSources s;
    s.totalStars = [] { return dailyProgress::getTotalStars(); };
    s.dailyNeedsSync = [this] {
      // Keeping the time of each question lets a test check the delay as well as the fact that it
      // was asked.
      asked.push_back(rt->clock().now());
      return dailyProgress::needsSync();
    };
    s.dailyFields = [] { return Json{{"daily", dailyProgress::getDataForSync()}, {"stars", dailyProgress::getTotalStars()}}; };
    s.dailySynced = [] { dailyProgress::markSynced(); };
    s.mergeDaily = [](const Json& daily) { dailyProgress::updateFromServer(daily); };
    CurrentUserData::setProgressSources(s);
  }
  void TearDown() override {
    CurrentUserData::setUser(std::nullopt);
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    platform::console::setEcho(true);
    ConfigTest::TearDown();
  }
  // Moves the runtime clock and real time together, because the server answers in real time: 2000
  // rounds are 10 s on the clock and at least 4 s in fact. It returns quietly when the rounds run
  // out, so callers must check the result themselves.
  template <class Done>
  void waitFor(Done done, int rounds = 2000) {
    for (int i = 0; i < rounds && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::vector<platform::Ms> asked;
  std::string root_;
};

TEST_F(DailySync, AnOlderInstallationMigratedWhileSignedInAsksForAnUpload10msLater) {
  // Set before anything touches the store, so that its first use finds only the older key and
  // migrates it.
  app_settings::set(app_settings::dailySolved, Json::array({1, 0}));
  CurrentUserData::setUser("player-migrating");
  const platform::Ms t0 = rt->clock().now();
  EXPECT_EQ(dailyProgress::getTotalStars(), 1);  // the first use loads and migrates
  EXPECT_TRUE(dailyProgress::needsSync());
  // The question is due at 10 ms: nothing may be asked after 9, and one more brings it.
  rt->advance(9);
  EXPECT_TRUE(asked.empty());
  rt->advance(1);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), t0 + 10);

  // Signed out, the same migration owes nothing and asks nothing.
  CurrentUserData::setUser(std::nullopt);
  comm_datasaver::forgetAll();
  platform::test_resets::runAll();
  asked.clear();
  // The first half left a packed value and an owed upload in the settings. Both are nulled so that
  // the store migrates again from the older key, which a migration leaves in place.
  app_settings::set(app_settings::dailySolved_v2, nullptr);
  app_settings::set(app_settings::dailyNeedsSync, nullptr);
  EXPECT_EQ(dailyProgress::getTotalStars(), 1);
  EXPECT_FALSE(dailyProgress::needsSync());
  rt->advance(50);
  EXPECT_TRUE(asked.empty());
}

// Covers the order that could do damage: one player's stars are emptied at sign-out, another signs
// in, and an upload runs before the server's stars are merged. If the emptied store still counted
// as owed, that upload would replace the next player's 3 stars with none.
TEST_F(DailySync, ASignOutNeverUploadsAnEmptyCopyOverTheNextPlayersStars) {
  if (!testing_support::test_backend::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  // The clock's count makes the id new for each run, so a record left by an earlier run is not
  // met.
  const std::string next = "player-next-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  // The next player's record holds 3 stars on 1 April 2018.
  const Json theirs = dpc::encode({3}, *::date::parse("16 April 2018"));
  const std::string session = testing_support::test_backend::sessionFor(next);
  {
    const auto [status, body] = testing_support::test_backend::asPlayer(
        session, "POST", "classes/PV_User", Json{{"userId", next}, {"level", 1}, {"daily", theirs}, {"stars", 3}});
    ASSERT_EQ(status, 201) << body.dump();
  }
  // The player who leaves had stars of their own, still owed.
  CurrentUserData::setUser("player-leaving");
  dailyProgress::dailySolved(*::date::parse("2018-04-02"), 2);
  CurrentUserData::setUser(std::nullopt);
  dailyProgress::reset();

  // The next player signs in; an upload asked before the merge (a coin change) sends no stars.
  ParseModBase::setSessionToken(session);
  CurrentUserData::setUser(next);
  std::optional<Json> reply;
  UserDataSyncManager::getInstance().syncProgress([&](const Json& r) { reply = r; });
  // Waiting here makes sure the early upload has been answered before the merge begins.
  waitFor([&] { return reply.has_value(); });
  bool done = false;
  CurrentUserData::fetchAndSyncUserData(next, {"n@example.invalid", "", ""},
                                        [&](const CurrentUserData::MergeOutcome&) { done = true; }, "login");
  waitFor([&] { return done; });
  ASSERT_TRUE(done);
  EXPECT_EQ(dailyProgress::getDateStars(*::date::parse("2018-04-01")), 3) << "the server's stars merged in";
  EXPECT_EQ(dailyProgress::getDateStars(*::date::parse("2018-04-02")), 0) << "the leaving player's are gone";
  const Json record = testing_support::test_backend::objectsOf("PV_User", next);
  ASSERT_TRUE(record.is_array() && record.size() == 1);
  // Read back from the server and not from the device: the packed words and the total must still
  // be those the record was created with.
  EXPECT_EQ(record[0].value("daily", Json()), theirs);
  EXPECT_EQ(record[0].value("stars", Json()), 3);
}

}  // namespace
