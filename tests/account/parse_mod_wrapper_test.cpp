// The older backend's access: objects written, read, changed and queried on the tests' Parse
// server standing in for the older one, the credentials it sees, and the raw replies of
// failed transfers and bodies that are not JSON (from a loopback server).
#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "account/parse_mod_wrapper.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "platform/core/console.hpp"

using platform::Json;

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

struct Reply {
  bool answered = false, ok = false;
  Json body, meta;
};

class LegacyBackendTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    unique = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  bool backend() const { return !env("PV_TEST_LEGACY_URL").empty(); }
  // The tests' stand-in for the older backend, with the given REST key.
  void useLegacy(const std::string& restKey) {
    Json d = dummyDeployment();
    d["legacyParseServer"] = env("PV_TEST_LEGACY_URL");
    d["legacyParseAppId"] = env("PV_TEST_LEGACY_APP_ID");
    if (!restKey.empty()) d["legacyParseRestKey"] = restKey;
    config_deployment::setForTests(d);
  }
  // Runs one operation and waits for its reply (real time: the server is a real one).
  Reply run(const std::function<void(parse_mod_wrapper::Callback)>& op) {
    Reply r;
    op([&r](bool ok, const Json& body, const Json& meta) {
      r = {true, ok, body, meta};
    });
    EXPECT_FALSE(r.answered) << "never inside the call";
    for (int i = 0; i < 2000 && !r.answered; ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(r.answered);
    return r;
  }
  std::string unique;
};

TEST_F(LegacyBackendTest, ObjectsAreWrittenChangedAndQueriedByField) {
  if (!backend()) GTEST_SKIP() << "no test backend (PV_TEST_LEGACY_URL)";
  useLegacy("");
  const std::string user = "old-" + unique;
  Reply made = run([&](auto cb) { parse_mod_wrapper::sendObject("Progress", {{"userId", user}, {"daily", {5, 0}}}, cb); });
  ASSERT_TRUE(made.ok);
  EXPECT_EQ(made.meta["status"], 201);
  EXPECT_TRUE(made.meta["headers"].is_object());
  const std::string id = made.body.value("objectId", "");
  ASSERT_FALSE(id.empty());

  EXPECT_TRUE(run([&](auto cb) { parse_mod_wrapper::updateObject("Progress", id, {{"daily", {7, 1}}}, cb); }).ok);
  EXPECT_EQ(run([&](auto cb) { parse_mod_wrapper::getObject("Progress", id, cb); }).body["daily"], Json({7, 1}));

  // Only the asked keys come back; a record condition and its text form ask the same.
  Reply found = run([&](auto cb) { parse_mod_wrapper::queryKeys("Progress", Json{{"userId", user}}, {"daily"}, cb); });
  ASSERT_TRUE(found.ok);
  ASSERT_EQ(found.body["results"].size(), 1u);
  EXPECT_EQ(found.body["results"][0]["daily"], Json({7, 1}));
  EXPECT_FALSE(found.body["results"][0].contains("userId"));
  Reply whole = run([&](auto cb) { parse_mod_wrapper::queryKeys("Progress", Json{{"userId", user}}.dump(), {}, cb); });
  ASSERT_EQ(whole.body["results"].size(), 1u);
  EXPECT_EQ(whole.body["results"][0]["userId"], user) << "no keys: whole objects";

  // A backend error is a raw reply like any other: ok, with its code and status.
  Reply gone = run([&](auto cb) { parse_mod_wrapper::updateObject("Progress", "noSuchObject", {{"daily", {1}}}, cb); });
  EXPECT_TRUE(gone.ok);
  EXPECT_EQ(gone.body["code"], 101);
  EXPECT_EQ(gone.meta["status"], 404);
}

TEST_F(LegacyBackendTest, TheServerSeesTheCredentialsAsConfigured) {
  if (!backend()) GTEST_SKIP() << "no test backend (PV_TEST_LEGACY_URL)";
  auto whoCalls = [&] { return run([&](auto cb) { parse_mod_wrapper::callCloud("whoCalls", Json::object(), cb); }); };
  // A master key in the deployment file is not read: none is ever sent.
  Json withKey = dummyDeployment();
  withKey["legacyParseServer"] = env("PV_TEST_LEGACY_URL");
  withKey["legacyParseAppId"] = env("PV_TEST_LEGACY_APP_ID");
  withKey["legacyParseRestKey"] = "legacy-rest-" + unique;
  withKey["legacyParseMasterKey"] = env("PV_TEST_LEGACY_MASTER_KEY");
  config_deployment::setForTests(withKey);
  Reply with = whoCalls();
  ASSERT_TRUE(with.ok) << with.body.dump();
  EXPECT_EQ(with.body["result"],
            (Json{{"master", false}, {"restKey", "legacy-rest-" + unique}, {"masterHeader", false}, {"user", nullptr}}))
      << "the raw body: result is not unwrapped";

  useLegacy("");
  EXPECT_EQ(whoCalls().body["result"], (Json{{"master", false}, {"restKey", nullptr}, {"masterHeader", false}, {"user", nullptr}}));

  Json d = dummyDeployment();
  d["legacyParseServer"] = env("PV_TEST_LEGACY_URL");
  d["legacyParseAppId"] = "another-app";
  config_deployment::setForTests(d);
  Reply refused = whoCalls();
  EXPECT_TRUE(refused.ok);
  EXPECT_EQ(refused.meta["status"], 403);
  EXPECT_EQ(refused.body["error"], "unauthorized");

  // Without a callback the outcome goes to the console, never the reply.
  useLegacy("");
  platform::console::clear();
  parse_mod_wrapper::callCloud("echo", {{"atLevel", "3"}});
  for (int i = 0; i < 2000 && !platform::console::contains("callCloud true"); ++i) {
    rt->advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(platform::console::contains("callCloud true echo 200"));
  EXPECT_FALSE(platform::console::contains("atLevel"));
}

TEST_F(LegacyBackendTest, FailedTransfersAndBodiesThatAreNotJson) {
  httplib::Server server;
  server.Get("/old/classes/Progress", [](const httplib::Request&, httplib::Response& res) {
    res.status = 502;
    res.set_content("<html>bad gateway</html>", "text/html");
  });
  server.set_keep_alive_max_count(1);
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto query = [&] { return run([&](auto cb) { parse_mod_wrapper::queryKeys("Progress", Json{{"userId", "u"}}, {"daily"}, cb); }); };
  auto serverAt = [&](const std::string& address) {
    Json d = dummyDeployment();
    if (!address.empty()) d["legacyParseServer"] = address;
    d["legacyParseAppId"] = "app";
    config_deployment::setForTests(d);
  };

  serverAt("http://127.0.0.1:" + std::to_string(port) + "/old");
  Reply html = query();
  EXPECT_FALSE(html.ok);
  EXPECT_TRUE(html.body.is_null());
  EXPECT_EQ(html.meta["status"], 502);

  server.stop();
  thread.join();
  for (const std::string& address : {"http://127.0.0.1:" + std::to_string(port) + "/old", std::string()}) {
    SCOPED_TRACE(address.empty() ? "no legacy server configured" : "nobody listening");
    serverAt(address);
    Reply failed = query();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.body, (Json{{"error", "network error"}}));
    EXPECT_TRUE(failed.meta.is_null());
  }
  EXPECT_TRUE(platform::console::contains("parse_mod_wrapper: no legacy server is configured"));
}

}  // namespace
