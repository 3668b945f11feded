// Other players' data by user id against the tests' Parse server: the own record without a
// request, one request per id shared by every ask made while it is out, the players' caches
// filled by the answers, and a cached record whose level had expired answered with the new one.
#include <gtest/gtest.h>

#include <chrono>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "account/parse_server.hpp"
#include "account/user_data_cache.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "friends/player.hpp"
#include "friends/user_data.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"
#include "support/test_backend.hpp"

using platform::Json;
namespace tb = testing_support::test_backend;

namespace {

// Works with two players, `me` who asks and `other` who is asked about. Their ids carry the
// clock's value, so records a former run left on the server cannot answer for them.
class UserDataTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-user-data");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    // Without a test backend the address is a closed port. The tests that need no server still
    // run, and a request made by mistake fails quickly.
    config_deployment::setForTests(backendDeployment(tb::urlOrClosedPort()));
    const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    me = "ud-me-" + run;
    other = "ud-other-" + run;
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  // Waits (real time) until the predicate holds.
  bool waitFor(const std::function<bool()>& done) {
    // Gives up after 4000 rounds, 20 s of virtual and at least 8 s of real time. The predicate's
    // last value is returned, so callers can assert on it and a timeout shows where it happened.
    for (int i = 0; i < 4000 && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Switches the session alone; the current user of the app stays as set by
  // CurrentUserData::setUser().
  void as(const std::string& id) { ParseModBase::setSessionToken(tb::sessionFor(id)); }
  // The other player's record as its own game writes it; then the asks go as `me`.
  void seedOther(const Json& record) {
    as(other);
    bool written = false;
    // An error reply leaves `written` false, so a refused write ends as a failed wait and not as a
    // test running on missing data.
    ParseServer::setUserData(other, record, [&](const Json& r) { written = !r.contains("isError"); });
    ASSERT_TRUE(waitFor([&] { return written; }));
    CurrentUserData::setUser(me);
    as(me);
  }

  std::string root_, me, other;
};

TEST_F(UserDataTest, TheOwnRecordAndLevelNeverReachTheBackend) {
  CurrentUserData::setUser(me);
  app_settings::set(app_settings::maxSolvedLevelKey, 11);
  std::vector<Json> replies;
  const auto record = social::UserData::getUserData(me, false, [&](const Json& r) { replies.push_back(r); });
  const auto level = social::UserData::getUserScore(me, [&](const Json& r) { replies.push_back(r); });
  // Checked before anything advances the clock: a request started by either call would still be
  // counted as active here.
  EXPECT_EQ(platform::http::activeCount(), 0u);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->value("userId", ""), me);
  EXPECT_EQ(level, 12) << "the highest solved level + 1";
  // Both callbacks ran inside the calls, in call order, so replies[0] belongs to the record and
  // replies[1] to the level.
  ASSERT_EQ(replies.size(), 2u) << "answered at once";
  EXPECT_EQ(replies[0].value("fromCache", false), true);
  EXPECT_EQ(replies[1]["data"], 12);
  EXPECT_FALSE(UserDataCache::getInstance().getData(me, true)) << "the own record is not cached";
}

TEST_F(UserDataTest, AsksForOneIdShareOneRequestAndTheAnswerFillsTheCaches) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  ASSERT_NO_FATAL_FAILURE(seedOther(Json{{"name", "Sara"}, {"level", 30}, {"stars", 2}, {"country", "eg"}}));

  // No callback, nothing cached: no request for the record; a bare level ask still asks.
  EXPECT_FALSE(social::UserData::getUserData(other));
  // Without a callback there is nobody to answer, so the call just looks at what is cached and
  // returns empty.
  EXPECT_EQ(platform::http::activeCount(), 0u);

  std::vector<Json> a, b;
  EXPECT_FALSE(social::UserData::getUserData(other, false, [&](const Json& r) { a.push_back(r); }));
  EXPECT_FALSE(social::UserData::getUserData(other, false, [&](const Json& r) { b.push_back(r); }));
  EXPECT_EQ(platform::http::activeCount(), 1u) << "one request for both";
  // Waiting for `a` is enough: the shared answer serves both asks together, and the comparison
  // below would fail if `b` came later.
  ASSERT_TRUE(waitFor([&] { return !a.empty(); }));
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a, b) << "both asks get the same reply";
  const Json data = a[0]["data"];
  // The seeded record has no "id" field; the answer carries the id that was asked for.
  EXPECT_EQ(data.value("id", ""), other);
  EXPECT_EQ(data.value("name", ""), "Sara");
  EXPECT_EQ(a[0].value("fromCache", true), false);

  auto& cache = UserDataCache::getInstance();
  const auto cached = cache.getData(other);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->value("name", ""), "Sara");
  EXPECT_EQ(cached->value("id", ""), other);
  // The level is kept apart from the record with a lifetime of its own, and one answer fills both.
  EXPECT_EQ(cache.getScore(other), Json(30)) << "the record's level is cached as its level";
  // Now at hand, without a request.
  const auto again = social::UserData::getUserData(other);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->value("level", 0), 30);
  EXPECT_EQ(platform::http::activeCount(), 0u);

  // An unknown player: the failure reaches the ask and nothing is cached.
  const std::string nobody = "ud-nobody-" + me;
  std::vector<Json> none;
  social::UserData::getUserData(nobody, false, [&](const Json& r) { none.push_back(r); });
  ASSERT_TRUE(waitFor([&] { return !none.empty(); }));
  EXPECT_TRUE(none[0]["data"].is_null()) << none[0].dump();
  EXPECT_FALSE(cache.getData(nobody, true));
}

TEST_F(UserDataTest, ACachedRecordWithAnExpiredLevelAnswersWithTheNewLevel) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  ASSERT_NO_FATAL_FAILURE(seedOther(Json{{"name", "Omar"}, {"level", 44}}));
  auto& cache = UserDataCache::getInstance();
  // The cache holds level 40 while the server has 44. Dropping the score imitates its expiry, and
  // the record itself stays cached.
  cache.addData(other, {{"id", other}, {"name", "Omar"}, {"level", 40}});
  cache.removeScore(other);  // its hour is over

  std::vector<Json> replies;
  // The two results differ on purpose: the return value is the cached record with 40, at hand for
  // drawing, while the callback is held back until the fresh level is in and then reports 44.
  const auto record = social::UserData::getUserData(other, false, [&](const Json& r) { replies.push_back(r); });
  ASSERT_TRUE(record);
  EXPECT_EQ(record->value("level", 0), 40) << "at hand: the cached record";
  EXPECT_TRUE(replies.empty()) << "the answer waits for the level";
  ASSERT_TRUE(waitFor([&] { return !replies.empty(); }));
  EXPECT_EQ(replies[0]["data"].value("level", 0), 44);
  // The reply still counts as coming from the cache, since the record did and just its level was
  // fetched.
  EXPECT_EQ(replies[0].value("fromCache", false), true);
  EXPECT_EQ(cache.getScore(other), Json(44));
  EXPECT_EQ(cache.getData(other, true).value_or(Json()).value("level", 0), 44) << "the record took the new level";
}

TEST_F(UserDataTest, ThePlayersDataSourceIsTheUserData) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  ASSERT_NO_FATAL_FAILURE(seedOther(Json{{"name", "Hala"}, {"level", 7}}));
  // install() makes UserData the source from which Player gets its data. The cached record at the
  // end shows that the ask really went through it.
  social::UserData::install();
  std::shared_ptr<social::Player> got;
  social::Player::getPlayerWithData(other, true, [&](const std::shared_ptr<social::Player>& p, const std::string&) { got = p; });
  ASSERT_TRUE(waitFor([&] { return got != nullptr; }));
  EXPECT_EQ(got->getName(), "Hala");
  EXPECT_EQ(got->level, 7);
  EXPECT_TRUE(UserDataCache::getInstance().getData(other)) << "the sender's record is cached for the next ask";
}

TEST_F(UserDataTest, APlayerNotKnownYetIsAPlaceholderThatFillsInWithTheChangedFields) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  ASSERT_NO_FATAL_FAILURE(seedOther(Json{{"name", "Rami"}, {"level", 19}, {"country", "jo"}}));
  // The seed supplies a name to draw but does not count as data, so hasData() stays false until
  // the server's record arrives and overwrites name and level.
  auto p = social::Player::getPlayer(other, false, Json{{"name", "رامي"}, {"level", 3}});
  EXPECT_EQ(p->getName(), "رامي") << "drawn at once from the seed";
  EXPECT_FALSE(p->hasData());
  // Everyone asking for this id holds the same object, so the later fill-in reaches them all
  // without a new lookup.
  EXPECT_EQ(social::Player::getPlayer(other), p) << "one object per id";
  ASSERT_TRUE(waitFor([&] { return p->getName() == "Rami"; }));
  EXPECT_EQ(p->level, 19);
  EXPECT_EQ(p->country, "jo");
  // Only what differs is handed on; equal values hand on nothing.
  EXPECT_EQ(p->update(Json{{"name", "Rami"}, {"level", 20}, {"country", "jo"}}), (Json{{"level", 20}}));
  EXPECT_EQ(p->update(Json{{"name", "Rami"}, {"level", 20}}), Json::object());
}

TEST_F(UserDataTest, NamesReadinessAndDefaultAvatarsOfPlayers) {
  CurrentUserData::setUser(me);
  struct Case {
    Json record;
    std::string name;
    bool ready;
  };
  // The stored name "local" is shown as the guest name "ضيف" and counts as ready, whereas "ضيف"
  // itself or an empty name does not. The last row shows that "userId" serves as the id when "id"
  // is absent.
  const Case cases[] = {
      {{{"id", "a"}, {"name", "Sara"}}, "Sara", true},
      {{{"id", "a"}, {"name", "local"}}, "ضيف", true},
      {{{"id", "a"}, {"name", "ضيف"}}, "ضيف", false},
      {{{"id", "a"}, {"name", ""}}, "", false},
      {{{"userId", "a"}}, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record.dump());
    auto p = social::Player::create(c.record);
    EXPECT_EQ(p->getId(), "a");
    EXPECT_EQ(p->getName(), c.name);
    EXPECT_EQ(p->isReady(), c.ready);
  }
  // Which default picture is used depends on whether the id is the current user's, so setUser(me)
  // at the top has to come first.
  auto mine = social::Player::create(Json{{"id", me}});
  auto theirs = social::Player::create(Json{{"id", other}});
  EXPECT_EQ(mine->getDefaultAvatar(), "res2/map/avatar_me.png");
  EXPECT_EQ(mine->getDefaultAvatar(true), "res2/popup/profile/avatar_me_big.png");
  EXPECT_EQ(theirs->getDefaultAvatar(), "res2/map/avatar_other.png");
  EXPECT_EQ(theirs->getDefaultAvatar(true), "res2/popup/profile/avatar_other_big.png");
  // "local" still counts as the local player while somebody is signed in, alongside the signed-in
  // id.
  EXPECT_TRUE(social::Player::isLocalPlayerId("local"));
  EXPECT_TRUE(social::Player::isLocalPlayerId(me));
  EXPECT_FALSE(social::Player::isLocalPlayerId(other));
}

}  // namespace
