// The passed-friend overlay's push against the tests' backend: the overlay sends only the
// friend and the level, and the push that reaches the friend names the sender the backend
// takes from the session (the name in the overlay's parameters never travels).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/parse_mod_base.hpp"
#include "foundation/config/config_deployment.hpp"
#include "friends/scene_defeat_friend.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/share.hpp"
#include "support/test_backend.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
namespace tb = testing_support::test_backend;

// Points the client at a running backend and follows one push from the overlay to the friend's
// device entry. The fixture resets shared state and registers the overlay scene. The test creates
// two befriended players, signs the client in through the session token, shows the overlay and
// polls the backend's push list. Deployment and session are static state, so teardown clears them
// even when an assertion leaves the test early.
class DefeatPushTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    comm_parse::resetForTests();
    platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
    scene_defeatFriend::registerScene(rt->scenes());
    rt->scenes().registerScene("plain", [] { return std::make_unique<platform::Scene>(); });
  }
  void TearDown() override {
    ParseModBase::setSessionToken("");
    config_deployment::setForTests(Json::object());
    platform::test_resets::runAll();
    platform::native::resetAll();
    UiTest::TearDown();
  }
};

TEST_F(DefeatPushTest, ThePushNamesTheSenderOfTheSession) {
  if (!tb::available()) GTEST_SKIP() << "the test backend is not running";
  // The clock count goes into both ids and the push token, so players left on the backend by
  // earlier runs do not collide with these.
  const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const Json lina = tb::newPlayer("pusher" + run, {{"name", "Lina"}, {"level", 13}});
  const Json sara = tb::newPlayer("passed" + run, {{"name", "Sara"}, {"level", 12}, {"pushToken", "tok-" + run}});
  ASSERT_NE(lina["objectId"], "");
  ASSERT_NE(sara["objectId"], "");
  ASSERT_TRUE(tb::befriend(lina, sara));
  ASSERT_TRUE(tb::befriend(sara, lina));
  // The backend's list may already hold pushes. Taken before the overlay opens, this count lets
  // the loop look at new entries alone.
  const std::size_t before = tb::pushes().size();

  Json d = Json::object();
  d["graphicsPoint"] = tb::env("PV_TEST_PARSE_URL");
  d["renderToken"] = tb::env("PV_TEST_PARSE_APP_ID");
  config_deployment::setForTests(d);
  ParseModBase::setSessionToken(lina["session"]);
  rt->scenes().go("plain");
  rt->advance(10);
  platform::SceneOptions o;
  o.isModal = true;
  // The id is Lina's but the name is not: the alert's wording then shows which of the two sources
  // named the sender.
  o.params = Json{{"me", {{"id", lina["uid"]}, {"name", "Admin"}}},
                  {"loser", {{"id", sara["uid"]}, {"name", "Sara"}}},
                  {"levelNum", 13},
                  {"myRank", 1},
                  {"loserRank", 2}};
  rt->scenes().showOverlay(scene_defeatFriend::kName, o);

  Json mine;
  // The requests need real time as well as runtime time: up to 400 rounds of 10 ms on the runtime
  // and a 5 ms sleep, so at least 2 s pass before giving up.
  for (int i = 0; i < 400 && mine.is_null(); ++i) {
    rt->advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const Json all = tb::pushes();
    for (std::size_t k = before; k < all.size(); ++k)
      for (const auto& u : all[k].value("userIds", Json::array()))
        if (u == sara["uid"]) mine = all[k];
  }
  ASSERT_FALSE(mine.is_null()) << "no push reached the friend";
  const std::string alert = mine["data"].value("alert", "");
  // rfind from position 0 returns 0 just when the alert begins with this text; whatever follows it
  // is left open.
  EXPECT_EQ(alert.rfind("Lina تجاوزك في المستوى 13", 0), 0u) << alert;
  EXPECT_EQ(alert.find("Admin"), std::string::npos) << "the overlay's name never travels";
}

}  // namespace
