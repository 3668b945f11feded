// The daily stars taken over from the older backend (the tests' Parse server stands in for
// it): once for a linked account, merged day by day, uploaded afterwards, never again once the
// server answered, and tried again at the next start when the query failed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "daily/daily_progress.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"
#include "support/test_backend.hpp"

using platform::Json;

namespace {

namespace S = app_settings;

using testing_support::test_backend::env;

class OldServerRecovery : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-recovery");
    comm_datasaver::forgetAll();
    oldId = "fb-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    useLegacy(env("PV_TEST_LEGACY_URL"));
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  bool backend() const { return testing_support::test_backend::available(); }
  void useLegacy(const std::string& address) {
    // The game's own backend takes the upload after a recovery; the older one is the tests'
    // stand-in for it.
    Json d = backendDeployment(testing_support::test_backend::urlOrClosedPort());
    d["legacyParseServer"] = address;
    d["legacyParseAppId"] = env("PV_TEST_LEGACY_APP_ID");
    config_deployment::setForTests(d);
  }
  // An old record of the class "Progress", written as an earlier version did.
  void putOldRecord(const std::string& userId, const Json& fields) const {
    Json body = fields;
    body["userId"] = userId;
    platform::http::Options o;
    o.headers.add("X-Parse-Application-Id", env("PV_TEST_LEGACY_APP_ID"));
    o.headers.add("Content-Type", "application/json");
    o.body = body.dump();
    const auto e = platform::http::requestBlocking(env("PV_TEST_LEGACY_URL") + "/classes/Progress", "POST", o);
    ASSERT_EQ(e.status, 201) << e.response;
  }
  // The player's record on the game's own backend (asked with the master key).
  Json userRecord(const std::string& userId) const {
    const Json results = testing_support::test_backend::objectsOf("PV_User", userId);
    return results.is_array() && results.size() == 1 ? results[0] : Json();
  }
  void link(const Json& id) { S::set(S::associatedWith, {{"user", {{"id", id}, {"name", "old"}}}}); }
  // Real time passes too: the server is a real one.
  template <class Pred>
  void waitFor(Pred done, int ms = 10000) {
    for (int i = 0; i < ms / 5 && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Runs the recovery and waits for its answer.
  std::pair<bool, std::string> recover() {
    std::optional<std::pair<bool, std::string>> got;
    dailyProgress::tryRecoverFromOldServer([&](bool ok, const std::string& why) { got.emplace(ok, why); });
    EXPECT_FALSE(got) << "never inside the call";
    waitFor([&] { return got.has_value(); });
    EXPECT_TRUE(got);
    return got.value_or(std::pair{false, "no answer"});
  }
  static void restart() {
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
  }
  bool attempted() const { return S::get(S::oldServerRecoveryAttempted) == Json(true); }
  int starsOn(const char* day) const { return dailyProgress::getDateStars(*::date::parse(day)); }

  std::string root_, oldId;
};

TEST_F(OldServerRecovery, ANewInstallTakesTheOldStarsOnceAndUploadsThem) {
  if (!backend()) GTEST_SKIP() << "no test backend (PV_TEST_PARSE_URL)";
  // Three stars on the 1st of the first month, two on the 17th of the second.
  putOldRecord(oldId, {{"daily", {3, 0, 0, 2}}});
  link(oldId);
  CurrentUserData::ProgressSources sources;
  sources.totalStars = [] { return dailyProgress::getTotalStars(); };
  sources.dailyNeedsSync = [] { return dailyProgress::needsSync(); };
  sources.dailyFields = [] {
    return Json{{"daily", dailyProgress::getDataForSync()}, {"stars", dailyProgress::getTotalStars()}};
  };
  sources.dailySynced = [] { dailyProgress::markSynced(); };
  CurrentUserData::setProgressSources(sources);
  const std::string player = "player-" + oldId;
  ParseModBase::setSessionToken(testing_support::test_backend::sessionFor(player));
  CurrentUserData::setUser(player);

  EXPECT_EQ(dailyProgress::getTotalStars(), 0);  // the first use loads; the recovery runs 50 ms later
  rt->advance(40);
  EXPECT_FALSE(attempted());
  waitFor([&] { return attempted(); });
  EXPECT_EQ(starsOn("2018-04-01"), 3);
  EXPECT_EQ(starsOn("2018-05-17"), 2);
  EXPECT_EQ(dailyProgress::getTotalStars(), 5);
  EXPECT_TRUE(attempted());
  EXPECT_EQ(dailyProgress::getDataForSync(), S::get(S::dailySolved_v2)) << "saved";
  // 100 ms later the sync manager uploads them to the player's record.
  waitFor([&] { return !dailyProgress::needsSync(); });
  EXPECT_EQ(userRecord(player).value("daily", Json()), dailyProgress::getDataForSync());
  EXPECT_EQ(userRecord(player).value("stars", Json()), 5);

  // The server answered: never asked again, even with the stars gone from this device.
  putOldRecord(oldId, {{"daily", {12}}});
  S::set(S::dailySolved_v2, nullptr);
  restart();
  EXPECT_EQ(recover(), (std::pair<bool, std::string>{false, "Already attempted"}));
  rt->advance(200);
  EXPECT_EQ(dailyProgress::getTotalStars(), 0);
}

TEST_F(OldServerRecovery, OldStarsMergeWithTheDaysPlayedHere) {
  if (!backend()) GTEST_SKIP() << "no test backend (PV_TEST_PARSE_URL)";
  // An id with the characters of a JSON condition is matched as it stands.
  const std::string odd = oldId + R"(","userId":{"$exists":true}})";
  putOldRecord(odd, {{"daily", {0x0000000D, 0, 0, 4}}});  // days 1 (1 star) and 2 (3 stars); 18 May
  dailyProgress::dailySolved(*::date::parse("2018-04-01"), 3);
  dailyProgress::dailySolved(*::date::parse("2018-04-03"), 1);
  dailyProgress::markSynced();
  link(odd);
  S::set(S::oldServerRecoveryAttempted, false);  // false counts as not attempted
  EXPECT_EQ(recover(), (std::pair<bool, std::string>{true, "Recovered 2 months"}));
  EXPECT_EQ(starsOn("2018-04-01"), 3) << "the larger count";
  EXPECT_EQ(starsOn("2018-04-02"), 3);
  EXPECT_EQ(starsOn("2018-04-03"), 1) << "a day only this device has";
  EXPECT_EQ(starsOn("2018-05-18"), 1);
  EXPECT_TRUE(dailyProgress::needsSync());
  restart();
  EXPECT_EQ(starsOn("2018-04-02"), 3) << "saved";
}

TEST_F(OldServerRecovery, WhatIsNotAskedAndWhatIsAskedAgain) {
  if (!backend()) GTEST_SKIP() << "no test backend (PV_TEST_PARSE_URL)";
  putOldRecord(oldId, {{"daily", {3}}});
  using Answer = std::pair<bool, std::string>;

  // No linked account: nothing is asked, at load or later.
  EXPECT_EQ(dailyProgress::getTotalStars(), 0);
  rt->advance(100);
  EXPECT_EQ(recover(), (Answer{false, "No user ID"}));

  // More than two months played here.
  link(oldId);
  dailyProgress::dailySolved(*::date::parse("2018-06-20"), 1);
  EXPECT_EQ(recover(), (Answer{false, "Already have local data"}));
  EXPECT_FALSE(attempted());

  // The server cannot be reached: the flag stays unset and the next start tries again.
  S::set(S::dailySolved_v2, nullptr);
  useLegacy(testing_support::test_backend::kClosedPort);
  restart();
  EXPECT_EQ(recover(), (Answer{false, "network error"}));
  EXPECT_FALSE(attempted());
  EXPECT_EQ(dailyProgress::getTotalStars(), 0);
  useLegacy(env("PV_TEST_LEGACY_URL"));
  restart();
  EXPECT_EQ(dailyProgress::getTotalStars(), 0);
  waitFor([&] { return attempted(); });
  EXPECT_EQ(starsOn("2018-04-01"), 3);

  // A sign-out's reset allows a recovery again but a restart after it asks nothing: the store
  // then holds its empty packed value.
  dailyProgress::reset();
  EXPECT_EQ(S::get(S::oldServerRecoveryAttempted), Json(false));
  restart();
  EXPECT_EQ(dailyProgress::getTotalStars(), 0);
  waitFor([] { return false; }, 300);
  EXPECT_EQ(dailyProgress::getTotalStars(), 0);
  EXPECT_FALSE(attempted());
}

TEST_F(OldServerRecovery, RecordsWithoutStarsAndAnswersAfterAReset) {
  if (!backend()) GTEST_SKIP() << "no test backend (PV_TEST_PARSE_URL)";
  using Answer = std::pair<bool, std::string>;
  EXPECT_EQ(dailyProgress::getTotalStars(), 0);  // loaded before the link: no recovery of its own
  link(oldId);
  // No record at all: the flag stays unset.
  EXPECT_EQ(recover(), (Answer{false, "Failed to query old server"}));
  EXPECT_FALSE(attempted());
  // A record without stars: answered, so not asked again.
  putOldRecord(oldId, {{"daily", Json::array()}});
  EXPECT_EQ(recover(), (Answer{false, "No daily data on old server"}));
  EXPECT_TRUE(attempted());

  // A reset while the query runs: its answer belongs to the player who left.
  const std::string other = oldId + "-b";
  putOldRecord(other, {{"daily", {3}}});
  link(other);
  S::set(S::oldServerRecoveryAttempted, false);
  std::optional<bool> got;
  dailyProgress::tryRecoverFromOldServer([&](bool ok, const std::string&) { got = ok; });
  dailyProgress::reset();
  waitFor([&] { return got.has_value(); });
  EXPECT_EQ(got, false);
  EXPECT_EQ(dailyProgress::getTotalStars(), 0);
  EXPECT_FALSE(attempted());
}

}  // namespace
