// User-keyed objects against the real backend: the classification of each operation's
// answers, the persistent objectId cache (what each operation costs in requests), stale ids,
// ids that need encoding, concurrent update-or-create, time-outs, and what only a loopback
// stand-in can answer (a hang, an HTML page, a 500 to a query).
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "account/comm_parse.hpp"
#include "account/parse_mod.hpp"
#include "account/parse_mod_base.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "support/test_backend.hpp"

namespace {

using platform::Json;
namespace tb = testing_support::test_backend;
namespace H = ParseResponseHandler;

// In front of the test server: forwards every request and counts them; or, in a mode of its
// own, answers what the server cannot (a hang, an HTML page, a 500 to a query).
class CountingProxy {
 public:
  enum class Mode { Forward, Hang, Html, QueryFails };
  CountingProxy() {
    // One handler serves the three methods. It notes the request before looking at the mode, so
    // requests that hang or fail are counted too.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The handler runs on the server's threads while the test reads the list. The inner block
        // releases the lock before the answer is prepared, so a hanging request does not hold up
        // `take`.
        std::lock_guard<std::mutex> lock(m_);
        // The path is noted without its query string, so a query by user id shows up as a plain
        // GET on the class, while a read by object id has the id at the end.
        seen_.push_back(req.method + " " + req.path);
      }
      switch (mode.load()) {
        case Mode::Hang:
          // Longer than the 2000 ms that the hanging case allows, so that case can pass only if
          // the client gives up by itself.
          std::this_thread::sleep_for(std::chrono::milliseconds(2500));
          res.set_content("{}", "application/json");
          return;
        case Mode::Html:
          res.set_content("<html>maintenance</html>", "text/html");
          return;
        case Mode::QueryFails:
          res.status = 500;
          res.set_content(R"({"code": 1, "error": "database down"})", "application/json");
          return;
        case Mode::Forward:
          break;
      }
      // Read only when forwarding, so the other modes work without a test server.
      const std::string target = tb::env("PV_TEST_PARSE_URL");
      // The client wants just scheme, host and port. The part from `/parse` on is cut off because
      // the request's own target already begins with it.
      httplib::Client cli(target.substr(0, target.find("/parse")));
      httplib::Headers headers;
      // These headers carry the application, the player's session and the body's type; the others
      // are not passed on.
      for (const char* h : {"X-Parse-Application-Id", "X-Parse-Session-Token", "Content-Type"})
        if (req.has_header(h)) headers.emplace(h, req.get_header_value(h));
      // The target keeps the query string and its encoding as the game sent them, so an id holding
      // `&` or `=` reaches the server unaltered.
      const std::string path = req.target;
      httplib::Result r = req.method == "GET"    ? cli.Get(path, headers)
                          : req.method == "PUT"  ? cli.Put(path, headers, req.body, "application/json")
                          : req.method == "POST" ? cli.Post(path, headers, req.body, "application/json")
                                                 : cli.Delete(path, headers);
      // No answer from the server becomes a 502 with an empty body.
      if (!r) {
        res.status = 502;
        return;
      }
      res.status = r->status;
      res.set_content(r->body, "application/json");
    };
    server_.Get(".*", handler);
    server_.Put(".*", handler);
    server_.Post(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~CountingProxy() {
    // Stopping ends the listening loop so the thread can be joined; destroying a thread that is
    // still joinable would end the program.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/parse"; }
  // The requests since the last call ("GET /parse/classes/PV_User", …).
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(m_);
    auto s = std::move(seen_);
    // A vector that was moved from has no guaranteed content, so it is emptied explicitly before
    // the next count.
    seen_.clear();
    return s;
  }
  // Atomic because the test sets it while the server's threads read it.
  std::atomic<Mode> mode{Mode::Forward};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex m_;
  std::vector<std::string> seen_;
};

// Sends the game's requests through the proxy, so a case can check both the result of an operation
// and the exact requests it took. The proxy is a member and is already listening when `SetUp` asks
// for its address.
class ParseModTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-parse-mod");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    config_deployment::setForTests(backendDeployment(proxy.url()));
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  template <class F>
  Json await(F&& call) {
    // A missing answer stays null and is reported here, but the case goes on with that null value.
    Json got = testing_support::test_backend::await(*rt, std::forward<F>(call));
    EXPECT_FALSE(got.is_null()) << "no answer";
    return got;
  }
  Json upsert(const std::string& uid, const Json& data) {
    return await([&](auto cb) { ParseMod::updateObjectWithUserId("PV_User", uid, data, cb); });
  }
  Json read(const std::string& uid, const std::vector<std::string>& keys) {
    return await([&](auto cb) { ParseMod::getObjectWithUserId("PV_User", uid, keys, cb); });
  }
  // A new game run on the same device: memory gone, stores kept on disk.
  void restart() {
    // The data root is left alone, so ids written to the stores can be found again. The session
    // does not survive, and a caller that needs it has to save it first and set it afterwards.
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    comm_parse::resetForTests();
    config_deployment::setForTests(backendDeployment(proxy.url()));
  }
  // The server keeps its records after a run, so a fixed id could meet an object from an earlier
  // one.
  static std::string fresh(const std::string& tag) {
    return tag + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  }

  CountingProxy proxy;
  std::string root_;
};

// Replies are built by hand and need no server. A body that is not JSON counts as no answer,
// whatever its status. A missing object is a 404 for a get or an update but an empty list for a
// query. A successful status without the expected field is an unknown error.
TEST(ParseResponseHandlerTest, EachOperationClassifiesItsAnswers) {
  using R = ParseModBase::RawReply;
  // With exceptions turned off the parser returns a discarded value instead of throwing, which is
  // what an HTML page becomes.
  const Json notJson = Json::parse("<html>", nullptr, false);
  const Json err{{"code", 101}, {"error", "Object not found."}};
  struct Case {
    const char* what;
    H::Classified (*op)(const R&);
    R reply;
    std::string status;
    Json payload;
  } cases[] = {
      {"get: no answer", H::handleGetObject, R{false, -1, Json(), {}}, "NETWORK_ERROR", "Network error or server unreachable"},
      {"get: HTML", H::handleGetObject, R{true, 502, notJson, {}}, "NETWORK_ERROR", "Network error or server unreachable"},
      {"get: 404 with an error", H::handleGetObject, R{true, 404, err, {}}, "NOT_FOUND", "Object not found"},
      {"get: another error", H::handleGetObject, R{true, 400, Json{{"error", "bad"}}, {}}, "SERVER_ERROR", "bad"},
      {"get: the object", H::handleGetObject, R{true, 200, Json{{"objectId", "a1"}}, {}}, "SUCCESS", Json{{"objectId", "a1"}}},
      {"get: no objectId", H::handleGetObject, R{true, 200, Json{{"x", 1}}, {}}, "UNKNOWN_ERROR", "Unexpected response format"},
      {"query: 500 with an error", H::handleQueryKeys, R{true, 500, Json{{"error", "db"}}, {}}, "SERVER_ERROR", "db"},
      {"query: 503 without one", H::handleQueryKeys, R{true, 503, Json::object(), {}}, "SERVER_ERROR", "Server error"},
      {"query: no results", H::handleQueryKeys, R{true, 200, Json{{"results", Json::array()}}, {}}, "NOT_FOUND",
       "No matching objects found"},
      {"query: results", H::handleQueryKeys, R{true, 200, Json{{"results", {{{"objectId", "a"}}}}}, {}}, "SUCCESS",
       Json{{{"objectId", "a"}}}},
      {"update: 404", H::handleUpdateObject, R{true, 404, err, {}}, "NOT_FOUND", "Object not found"},
      {"update: done", H::handleUpdateObject, R{true, 200, Json{{"updatedAt", "T"}}, {}}, "SUCCESS", "T"},
      {"update: refused", H::handleUpdateObject, R{true, 400, Json{{"error", "no"}}, {}}, "SERVER_ERROR", "no"},
      {"update: 200 without a time", H::handleUpdateObject, R{true, 200, Json::object(), {}}, "UNKNOWN_ERROR",
       "Unexpected response format"},
      {"create: 201", H::handleCreateObject, R{true, 201, Json{{"objectId", "n1"}}, {}}, "SUCCESS", Json{{"objectId", "n1"}}},
      {"create: refused", H::handleCreateObject, R{true, 400, Json{{"error", "dup"}}, {}}, "SERVER_ERROR", "dup"},
      {"create: 201 without an id", H::handleCreateObject, R{true, 201, Json::object(), {}}, "UNKNOWN_ERROR",
       "Unexpected response format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [status, payload] = c.op(c.reply);
    EXPECT_EQ(status, c.status);
    // The payload is a message for the failures and the useful part of the body for a success.
    EXPECT_EQ(payload, c.payload);
  }
}

TEST(ParseModIds, OnlyIdsTheBackendCouldHaveMadeEnterAPath) {
  // The shortest and the longest accepted forms: one character and 32, ASCII letters and digits
  // alone.
  for (const char* good : {"a", "AbC123xyz0", "0123456789abcdefABCDEF0123456789"}) EXPECT_TRUE(ParseMod::isObjectId(good)) << good;
  // The long one has 33 characters. The others hold characters that could change which address is
  // requested once the id is part of a path.
  for (const char* bad : {"", "../x", "a/b", "a b", "a?b", "ab%2F", "0123456789abcdefABCDEF01234567890", "ع"})
    EXPECT_FALSE(ParseMod::isObjectId(bad)) << bad;
}

TEST_F(ParseModTest, TheCachedIdMakesAWriteOneRequestAcrossRuns) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  const std::string uid = fresh("pm-cache");
  ParseModBase::setSessionToken(tb::sessionFor(uid));
  // A new player costs two requests: the query finds no object, then the create makes one.
  const Json made = upsert(uid, {{"level", 2}});
  EXPECT_EQ(made.value("created", false), true) << made.dump();
  EXPECT_EQ(proxy.take(), (std::vector<std::string>{"GET /parse/classes/PV_User", "POST /parse/classes/PV_User"}));
  const std::string id = made.value("objectId", "");

  // Saved before the restart, which drops it.
  const std::string session = ParseModBase::sessionToken();
  restart();
  ParseModBase::setSessionToken(session);
  EXPECT_EQ(ParseMod::cachedObjId("PV_User", uid), id) << "kept in the store across runs";
  const Json again = upsert(uid, {{"level", 3}});
  // The whole reply is compared, so this also shows that an update carries no `created` field.
  EXPECT_EQ(again, (Json{{"objectId", id}, {"status", "SUCCESS"}}));
  EXPECT_EQ(proxy.take(), (std::vector<std::string>{"PUT /parse/classes/PV_User/" + id}));

  // A read by user id is one request, by the cached id or by one keyed query.
  const Json cached = read(uid, {"level"});
  EXPECT_EQ(cached["data"], (Json{{"level", 3}}));
  EXPECT_EQ(cached.value("fromCache", false), true);
  EXPECT_EQ(proxy.take(), (std::vector<std::string>{"GET /parse/classes/PV_User/" + id}));
  // Dropping the cached id forces the read to find the object by user id.
  ParseMod::removeObjId("PV_User", uid);
  const Json queried = read(uid, {"level"});
  EXPECT_EQ(queried["data"], (Json{{"level", 3}}));
  EXPECT_EQ(proxy.take(), (std::vector<std::string>{"GET /parse/classes/PV_User"}));
  EXPECT_EQ(ParseMod::cachedObjId("PV_User", uid), id) << "the query's answer is cached";

  // A stale id: dropped and tried once more; an update makes the object anew.
  const auto del = platform::http::requestBlocking(tb::env("PV_TEST_PARSE_URL") + "/classes/PV_User/" + id, "DELETE",
                                                   tb::masterOptions());
  // The deletion went straight to the server and past the proxy, so it is not counted below and
  // the device still holds the old id.
  ASSERT_EQ(del.status, 200);
  // The read by the cached id finds nothing, the id is dropped, and one query by user id confirms
  // that there is no object.
  const Json gone = read(uid, {"level"});
  EXPECT_EQ(gone.value("status", ""), "NOT_FOUND");
  EXPECT_EQ(proxy.take(), (std::vector<std::string>{"GET /parse/classes/PV_User/" + id, "GET /parse/classes/PV_User"}));
  // The failed read removed the dead id, so it is put back to take the update along the same path.
  ParseMod::setObjId("PV_User", uid, id);
  const Json remade = upsert(uid, {{"level", 4}});
  EXPECT_EQ(remade.value("created", false), true) << remade.dump();
  EXPECT_NE(remade.value("objectId", ""), id);
  // The update meets the missing object, the query finds none, and the create makes a new one
  // under another id.
  EXPECT_EQ(proxy.take(), (std::vector<std::string>{"PUT /parse/classes/PV_User/" + id, "GET /parse/classes/PV_User",
                                                    "POST /parse/classes/PV_User"}));
  // An id of another form never enters the cache, nor a path.
  ParseMod::setObjId("PV_User", uid, "../x");
  // The malformed id was ignored and did not clear or replace the good one.
  EXPECT_EQ(ParseMod::cachedObjId("PV_User", uid), remade.value("objectId", ""));
}

TEST_F(ParseModTest, IdsThatNeedEncodingAndTwoWritesAtOnce) {
  if (!tb::available()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  // Quotes and braces matter inside JSON, plus, ampersand and equals sign inside a query string,
  // and the Arabic letters need encoding as well.
  for (const std::string& uid : {fresh("pm-\"q\"{x}"), fresh("pm+plus&and=") , fresh("pm-لاعب")}) {
    SCOPED_TRACE(uid);
    ParseModBase::setSessionToken(tb::sessionFor(uid));
    ASSERT_FALSE(ParseModBase::sessionToken().empty());
    // Two update-or-creates of a new player at once: one chain, one object.
    Json first, second;
    // Neither call waits for the other. If both looked the player up at the same time, both would
    // find nothing and create an object, so the second has to wait for the first one's id.
    ParseMod::updateObjectWithUserId("PV_User", uid, {{"level", 5}}, [&](const Json& r) { first = r; });
    ParseMod::updateObjectWithUserId("PV_User", uid, {{"c", 9}}, [&](const Json& r) { second = r; });
    for (int i = 0; i < 2000 && (first.is_null() || second.is_null()); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(first.value("created", false), true) << first.dump();
    // The second write is a plain update of the object made by the first, hence no `created`
    // field.
    EXPECT_EQ(second, (Json{{"objectId", first["objectId"]}, {"status", "SUCCESS"}}));
    const Json onServer = tb::objectsOf("PV_User", uid);
    ASSERT_EQ(onServer.size(), 1u);
    EXPECT_EQ(onServer[0]["userId"], uid);
    // Found next to the level written by the first call, so the two writes added up and neither
    // replaced the other.
    EXPECT_EQ(onServer[0]["c"], 9);
    // Without the cached id the read must search by user id, which sends the special characters
    // through the query once more.
    ParseMod::removeObjId("PV_User", uid);
    EXPECT_EQ(read(uid, {"level", "c"})["data"], (Json{{"level", 5}, {"c", 9}}));
  }
}

// The proxy answers by itself in these modes, so this case does not skip when there is no test
// server.
TEST_F(ParseModTest, WhatOnlyALoopbackStandInAnswers) {
  // The value is in seconds, so a read gives up after 500 ms.
  setRemote({{"parseGetTimeout", "0.5"}});
  proxy.mode = CountingProxy::Mode::Hang;
  const auto started = std::chrono::steady_clock::now();
  const Json hung = read("pm-hang", {"level"});
  EXPECT_EQ(hung, (Json{{"isError", true}, {"status", "NETWORK_ERROR"}, {"msg", "Network error or server unreachable"}}));
  // Measured in real time, since the proxy really sleeps: the limit of 2000 ms lies between the
  // time-out and the end of the hang.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000)) << "parseGetTimeout, not 15 s";

  proxy.mode = CountingProxy::Mode::Html;
  // The page arrives with a successful status, yet it is treated like an unreachable server
  // because it is not JSON.
  EXPECT_EQ(read("pm-html", {"level"}).value("status", ""), "NETWORK_ERROR");
  proxy.mode = CountingProxy::Mode::QueryFails;
  EXPECT_EQ(read("pm-500", {"level"}), (Json{{"isError", true}, {"status", "SERVER_ERROR"}, {"msg", "database down"}}));
  // A lookup that failed: update-or-create goes on to create.
  proxy.take();
  // The proxy still fails everything, the create included, so the result is not looked at; the
  // case checks that the create was attempted after the failed lookup.
  upsert("pm-500", {{"level", 1}});
  EXPECT_EQ(proxy.take(), (std::vector<std::string>{"GET /parse/classes/PV_User", "POST /parse/classes/PV_User"}));
}

}  // namespace
