// The backend's rules met by the game's own client: a player under its session reads and
// changes only its own records; what crosses players goes through cloud functions that take
// the caller from the session. The sign-in exchange opens the session, sign-out ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/parse_mod.hpp"
#include "account/parse_mod_base.hpp"
#include "account/parse_server.hpp"
#include "account/sign_in.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/sign_in.hpp"
#include "support/test_backend.hpp"

namespace {

using platform::Json;
namespace native = platform::native;
namespace tb = testing_support::test_backend;

class BackendRulesTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-rules");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    config_deployment::setForTests(backendDeployment(tb::urlOrClosedPort()));
    const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    me = "rules-me-" + run;
    other = "rules-other-" + run;
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  template <class F>
  Json await(F&& call) {
    Json got = testing_support::test_backend::await(*rt, std::forward<F>(call));
    EXPECT_FALSE(got.is_null()) << "no answer";
    return got;
  }
  void as(const std::string& id) { ParseModBase::setSessionToken(tb::sessionFor(id)); }
  // The other player with a record, a friend list and a link of its own, written by its game.
  void seedOther() {
    as(other);
    ASSERT_FALSE(await([&](auto cb) {
      ParseServer::setUserData(other, {{"name", "Sara"}, {"level", 9}, {"c", 500}, {"s", 3}, {"daily", {1, 2}}}, cb);
    }).contains("isError"));
    ASSERT_FALSE(await([&](auto cb) { ParseMod::updateObjectWithUserId("PV_Friends", other, {{"friends", Json::array()}}, cb); })
                     .contains("isError"));
    ASSERT_FALSE(await([&](auto cb) { ParseServer::saveEmail(other, {{"e", "sara@example.invalid"}}, cb); }).contains("isError"));
    ParseMod::removeObjId("PV_User", other);
  }
  std::string root_, me, other;
};

TEST_F(BackendRulesTest, APlayerReadsAndWritesOnlyItsOwnRecords) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  seedOther();
  platform::test_resets::runAll();  // a fresh game: no cached ids
  config_deployment::setForTests(backendDeployment(tb::urlOrClosedPort()));
  as(me);
  ASSERT_FALSE(await([&](auto cb) { ParseServer::setUserData(me, {{"name", "Lina"}, {"level", 3}}, cb); }).contains("isError"));

  struct Refusal {
    const char* what;
    std::function<void(ParseMod::Reply)> op;
  };
  const Refusal refusals[] = {
      {"another player's record changed",
       [&](auto cb) { ParseServer::setUserData(other, {{"level", 999}}, cb); }},
      {"another player's ids read", [&](auto cb) { ParseMod::getObjectWithUserId("PV_IDs", other, {"e"}, cb); }},
      {"another player's friend list read",
       [&](auto cb) { ParseMod::getObjectWithUserId("PV_Friends", other, {"friends"}, cb); }},
      {"a class the client made up", [&](auto cb) { ParseMod::updateObjectWithUserId("PV_Made", me, {{"x", 1}}, cb); }},
      {"a name of 21 letters",
       [&](auto cb) { ParseServer::setUserData(me, {{"name", "ااااااااااااااااااااا"}}, cb); }},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    const Json reply = await(r.op);
    EXPECT_TRUE(reply.value("isError", false)) << reply.dump();
  }
  // A name of 20 letters is taken.
  EXPECT_FALSE(await([&](auto cb) { ParseServer::setUserData(me, {{"name", "اااااااااااااااااااا"}}, cb); }).contains("isError"));

  // A second object for the same player: refused, the first stays the only one.
  ParseMod::removeObjId("PV_User", me);
  const Json again = await([&](auto cb) {
    ParseModBase::request("POST", "classes/PV_User", Json{{"userId", me}, {"level", 5}}, [cb](const ParseModBase::RawReply& r) {
      cb(Json{{"status", r.status}, {"body", r.body}});
    });
  });
  EXPECT_NE(again["status"], 201) << again.dump();
  EXPECT_EQ(tb::objectsOf("PV_User", me).size(), 1u);

  // The other player's record: its public fields only; its own game reads them all.
  const Json seen = await([&](auto cb) { ParseServer::getUserData(other, {"name", "level", "c", "s", "daily", "pushToken"}, cb); });
  ASSERT_EQ(seen.value("status", ""), "SUCCESS") << seen.dump();
  EXPECT_EQ(seen["data"], (Json{{"name", "Sara"}, {"level", 9}}));
  const Json server = tb::objectsOf("PV_User", other)[0];
  EXPECT_EQ(server["level"], 9) << "the refused change left it as it was";
  as(other);
  ParseMod::removeObjId("PV_User", other);
  const Json own = await([&](auto cb) { ParseServer::getUserData(other, {"name", "c", "s", "daily"}, cb); });
  EXPECT_EQ(own["data"], (Json{{"name", "Sara"}, {"c", 500}, {"s", 3}, {"daily", {1, 2}}}));
}

TEST_F(BackendRulesTest, WithoutASessionNothingIsWritten) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  const Json reply = await([&](auto cb) { ParseServer::setUserData(me, {{"level", 4}}, cb); });
  EXPECT_TRUE(reply.value("isError", false)) << reply.dump();
  EXPECT_TRUE(tb::objectsOf("PV_User", me).empty());
}

// The sign-in hands the identity token to the backend; the session travels with every request
// until sign-out ends it on the backend too.
TEST_F(BackendRulesTest, TheSignInOpensTheSessionAndTheSignOutEndsIt) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  auto* auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
  auto* google = &native::install<native::GoogleSignIn>(std::make_unique<native::ScriptedGoogleSignIn>());
  CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&, std::function<void(bool)> done) {
    done(true);
  });
  auto whoCalls = [&] { return await([&](auto cb) { ParseModBase::callCloud("whoCalls", Json::object(), cb); }); };
  EXPECT_EQ(whoCalls()["user"], nullptr);

  social::SignIn::signIn(social::SignIn::Method::Google);
  rt->advance(1);
  ASSERT_TRUE(google->answer("signIn", native::ScriptedGoogleSignIn::signedIn("idt", "acc")));
  rt->advance(1);
  ASSERT_TRUE(auth->accept({me, "", "Lina", ""}));
  rt->advance(1);
  // A request made before the exchange answered waits for the session.
  Json early;
  ParseModBase::callCloud("whoCalls", Json::object(), [&](const Json& r) { early = r; });
  ASSERT_TRUE(auth->answerToken(tb::identityToken(me)));
  for (int i = 0; i < 2000 && early.is_null(); ++i) {
    rt->advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(early["user"], me);
  const std::string session = ParseModBase::sessionToken();
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(whoCalls()["user"], me);

  bool out = false;
  social::SignIn::signout([&] { out = true; });
  for (int i = 0; i < 400 && !out; ++i) rt->advance(5);
  ASSERT_TRUE(out);
  EXPECT_TRUE(ParseModBase::sessionToken().empty());
  EXPECT_EQ(whoCalls()["user"], nullptr);
  // The backend ended it too: the old token no longer admits anyone.
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    status = tb::asPlayer(session, "POST", "functions/whoCalls", Json::object()).first;
    if (status != 200) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(status, 200);

  // A refused identity token opens nothing.
  social::SignIn::signIn(social::SignIn::Method::Google);
  rt->advance(1);
  ASSERT_TRUE(google->answer("signIn", native::ScriptedGoogleSignIn::signedIn("idt", "acc")));
  rt->advance(1);
  ASSERT_TRUE(auth->accept({me, "", "Lina", ""}));
  rt->advance(1);
  ASSERT_TRUE(auth->answerToken(tb::identityToken(me) + "x"));
  EXPECT_EQ(whoCalls()["user"], nullptr);
  EXPECT_TRUE(ParseModBase::sessionToken().empty());
}

// An account still signed in from an earlier run (any method) gets its session at start.
TEST_F(BackendRulesTest, AnAccountSignedInAtStartGetsItsSession) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  auto* auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
  native::install<native::GoogleSignIn>(std::make_unique<native::ScriptedGoogleSignIn>());
  auth->user = native::AuthUser{me, "", "Lina", ""};
  social::SignIn::init();
  ASSERT_TRUE(auth->answerToken(tb::identityToken(me)));
  for (int i = 0; i < 2000 && ParseModBase::sessionToken().empty(); ++i) {
    rt->advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(await([&](auto cb) { ParseModBase::callCloud("whoCalls", Json::object(), cb); })["user"], me);
}

}  // namespace
