// The realtime database's clients: the REST client against the loopback database (its
// address form, token cache and reply mapping) and the native client's reply mapping and
// listener over the device's plugin.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "account/realtime_db.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/realtime_db.hpp"
#include "support/realtime_db_server.hpp"

using platform::Json;
namespace native = platform::native;
using social::DbQuery;

namespace {

class RealtimeDbTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    comm_device::reload();  // the desktop's flags, whatever an earlier test set
    auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
  }
  void TearDown() override {
    platform::test_resets::runAll();
    ConfigTest::TearDown();
    comm_device::reload();
  }

  template <class Done>
  void pump(Done&& done) {
    rtdbtest::pump(*rt, std::forward<Done>(done));
  }
  // One operation of the client: its answer, the token fetch answered with `token`.
  template <class Call>
  Json run(Call&& call, const std::string& token = "") {
    const Json got = rtdbtest::answerOf(*rt, std::forward<Call>(call), [&] {
      if (!token.empty()) auth->answerToken(token);
    });
    EXPECT_FALSE(got.is_null()) << "no answer";
    return got;
  }
  int tokenFetches() const { return auth->log.count("idToken"); }

  native::ScriptedAuth* auth = nullptr;
  rtdbtest::RealtimeDbServer server;
};

TEST_F(RealtimeDbTest, RequestsCarryTheTokenFormEncodedAndTheQueryInItsOrder) {
  social::FirebaseDbRest db(server.baseUrl() + "/");
  const std::string token = server.tokenFor("ann");
  DbQuery q;
  q.sort = native::DbSort::ByChild;
  q.sortChild = "t";
  q.limitedToLast = 20;
  q.endingAtValue = 5000;  // not sent
  const Json r = run([&](auto done) { db.query("requests/ann", q, done); }, token);
  EXPECT_EQ(r, (Json{{"result", Json::object()}, {"empty", true}})) << "a path without data";
  ASSERT_EQ(server.log().size(), 1u);
  // The token's letters and digits stay, its space is "+", everything else %XX.
  std::string expected = token.substr(0, token.find(' '));
  for (std::size_t p = 0; (p = expected.find('-')) != std::string::npos;) expected.replace(p, 1, "%2D");
  EXPECT_EQ(server.log()[0], "GET /requests/ann.json?auth=" + expected + "+%2F%2B%3D&limitToLast=20&orderBy=%22t%22");
  EXPECT_EQ(social::FirebaseDbRest::formEncode("a b\nc"), "a+b%0D%0Ac");
}

TEST_F(RealtimeDbTest, TheTokenIsHeldForFiftySecondsAfterItsFetch) {
  social::FirebaseDbRest db(server.baseUrl());
  const std::string token = server.tokenFor("ann");
  run([&](auto done) { db.get("requests/ann", done); }, token);
  EXPECT_EQ(tokenFetches(), 1);
  rt->advance(10000);
  const Json again = run([&](auto done) { db.get("requests/ann", done); });
  EXPECT_FALSE(again.contains("isError")) << again.dump();
  EXPECT_EQ(tokenFetches(), 1) << "10 s later the held token serves";
  rt->advance(41000);  // 51 s after the fetch
  run([&](auto done) { db.get("requests/ann", done); }, token);
  EXPECT_EQ(tokenFetches(), 2) << "51 s later a new token is asked for";
  EXPECT_EQ(server.log().size(), 3u);
}

TEST_F(RealtimeDbTest, WithoutATokenNothingIsSent) {
  social::FirebaseDbRest db(server.baseUrl());
  Json got;
  db.set("requests/ann/bob", Json{{"t", 1}}, [&](const Json& r) { got = r; });
  rt->advance(1);
  auth->answerToken(std::nullopt, "nobody signed in");
  pump([&] { return !got.is_null(); });
  EXPECT_EQ(got, (Json{{"isError", true}, {"error", "no Token"}}));
  EXPECT_TRUE(server.log().empty());
}

TEST_F(RealtimeDbTest, QueryAndReadAnswersAreMappedByStatusAndBody) {
  social::FirebaseDbRest db(server.baseUrl());
  const std::string token = server.tokenFor("ann");
  struct Case {
    const char* what;
    int status;
    const char* body;
    Json query, read;
  };
  const Json notJson{{"isError", true}, {"errorMessage", "Failed to parse response"}};
  const Case cases[] = {
      {"permission denied", 401, R"({"error":"Permission denied"})",
       {{"isError", true}, {"errorMessage", "HTTP error: 401 (Permission denied)"}},
       {{"isError", true}, {"errorMessage", "HTTP error: 401 (Permission denied)"}}},
      {"not found", 404, "{}",
       {{"isError", true}, {"errorMessage", "HTTP error: 404 (Not found)"}},
       {{"isError", true}, {"errorMessage", "HTTP error: 404 (Not found)"}}},
      {"a server failure", 500, "oops",
       {{"isError", true}, {"errorMessage", "HTTP error: 500"}},
       {{"isError", true}, {"errorMessage", "HTTP error: 500"}}},
      {"200 without a body", 200, "",
       {{"isError", true}, {"errorMessage", "HTTP error: 200"}}, notJson},
      {"not JSON", 200, "<html>", notJson, notJson},
      {"an error record", 200, R"({"error":"Index not defined"})",
       {{"isError", true}, {"errorMessage", "Firebase error: Index not defined"}},
       {{"result", {{"error", "Index not defined"}}}}},
      {"not a record", 200, "[1,2]",
       {{"isError", true}, {"errorMessage", "Unexpected data format"}}, {{"result", {1, 2}}}},
      {"no data", 200, "null",
       {{"result", Json::object()}, {"empty", true}}, {{"result", Json::object()}, {"empty", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.fail({c.status, c.body});
    EXPECT_EQ(run([&](auto done) { db.query("requests/ann", DbQuery{}, done); }, token), c.query);
    server.fail({c.status, c.body});
    EXPECT_EQ(run([&](auto done) { db.get("requests/ann", done); }, token), c.read);
  }
  // A record's children, each with its key as id (in no defined order).
  server.setTree(Json{{"requests", {{"ann", {{"bob", {{"t", 5}}}, {"cid", {{"t", 7}, {"s", "1"}}}}}}}});
  const Json r = run([&](auto done) { db.query("requests/ann", DbQuery{}, done); }, token);
  ASSERT_TRUE(r["result"].is_array()) << r.dump();
  Json byId = Json::object();
  for (const auto& child : r["result"]) byId[child["id"].get<std::string>()] = child;
  EXPECT_EQ(byId, (Json{{"bob", {{"t", 5}, {"id", "bob"}}}, {"cid", {{"t", 7}, {"s", "1"}, {"id", "cid"}}}}));
}

TEST_F(RealtimeDbTest, WritesMergeReplaceAndDeleteAndReportRefusals) {
  social::FirebaseDbRest db(server.baseUrl());
  const std::string token = server.tokenFor("bob");
  server.setNowMs(1'700'000'000'000);
  EXPECT_FALSE(run([&](auto done) { db.set("requests/ann/bob", Json{{"s", "1"}, {"t", 5}}, done); }, token)
                   .contains("isError"));
  // update merges: the stored s stays; the placeholder becomes the server's time.
  EXPECT_FALSE(run([&](auto done) { db.update("requests/ann/bob", Json{{"t", {{".sv", "timestamp"}}}}, done); })
                   .contains("isError"));
  EXPECT_EQ(server.tree()["requests"]["ann"]["bob"], (Json{{"s", "1"}, {"t", 1'700'000'000'000}}));
  // Another sender's entry and a time in the future are refused by the rules.
  const Json denied{{"isError", true}, {"status", 401}, {"errorMessage", "HTTP error: 401 (Permission denied)"}};
  EXPECT_EQ(run([&](auto done) { db.update("requests/ann/cid", Json{{"t", 5}}, done); }), denied);
  EXPECT_EQ(run([&](auto done) { db.update("requests/ann/bob", Json{{"t", 1'800'000'000'000}}, done); }), denied);
  EXPECT_EQ(run([&](auto done) { db.get("requests/ann", done); }), (Json{{"isError", true}, {"errorMessage", "HTTP error: 401 (Permission denied)"}}))
      << "only ann reads her requests";
  EXPECT_FALSE(run([&](auto done) { db.remove("requests/ann/bob", done); }).contains("isError"));
  EXPECT_TRUE(server.tree().is_null());
  // A key that is no key is refused before anything is sent.
  const std::size_t sent = server.log().size();
  EXPECT_TRUE(run([&](auto done) { db.remove("requests/ann/b.b", done); }).value("isError", false));
  EXPECT_EQ(server.log().size(), sent);
  // A transfer that fails.
  social::FirebaseDbRest closed("http://127.0.0.1:9");
  EXPECT_EQ(run([&](auto done) { closed.set("requests/ann/bob", Json{{"t", 1}}, done); }, token),
            (Json{{"isError", true}, {"errorMessage", "Network error occurred"}}));
}

TEST_F(RealtimeDbTest, ThePluginsReadEventsBecomeDatabaseReplies) {
  struct Case {
    native::DbEvent event;
    Json reply;
  };
  const Case cases[] = {
      {{false, "no data", nullptr}, {{"result", Json::object()}, {"empty", true}}},
      {{true, "permission denied", nullptr}, {{"isError", true}}},
      {{false, "", nullptr}, {{"result", Json::object()}, {"empty", true}}},
      {{false, "", Json{{"bob", {{"t", 1}}}}}, {{"result", {{"bob", {{"t", 1}}}}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(social::FirebaseDbPlugin::handleDatabaseResponse(c.event), c.reply);
}

TEST_F(RealtimeDbTest, ThePluginIsInitialisedOnceAndItsListenerFeedsInvite) {
  auto& plugin = native::install<native::RealtimeDb>(std::make_unique<native::ScriptedRealtimeDb>());
  plugin.persistenceError = "already active";
  std::vector<Json> invites;
  rt->bus().addListener("invite", [&](const Json& e) { invites.push_back(e["data"]); });
  social::FirebaseDbPlugin db;
  db.get("requests/ann", nullptr);
  EXPECT_EQ(plugin.log.ops(), (std::vector<std::string>{"init", "enablePersistence", "get"}));
  EXPECT_TRUE(platform::console::contains("Note: Persistence set too late or already active: already active"));

  db.setListener(std::nullopt);
  EXPECT_FALSE(db.listenedPath()) << "stopping when nothing listens";
  EXPECT_EQ(plugin.log.ops().back(), "stopListening");
  db.setListener("requests/ann");
  db.setListener("requests/bob");
  EXPECT_TRUE(platform::console::contains("Warning already listening on another path"));
  plugin.emit({false, "", Json{{"cid", {{"t", 3}}}}});
  plugin.emit({true, "permission denied", nullptr});
  rt->advance(5);
  EXPECT_EQ(invites, (std::vector<Json>{Json{{"cid", {{"t", 3}}}}})) << "error events are dropped";

  // In the simulator the path is kept and nothing listens.
  platform::device::setProfile(*platform::device::profileNamed("simulator"));
  comm_device::reload();
  db.setListener(std::nullopt);
  const std::size_t calls = plugin.log.calls().size();
  db.setListener("requests/ann");
  EXPECT_EQ(db.listenedPath(), "requests/ann");
  EXPECT_EQ(plugin.log.calls().size(), calls);
  EXPECT_FALSE(plugin.isListening());
}

}  // namespace
