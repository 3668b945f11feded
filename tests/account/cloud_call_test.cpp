// Cloud-function calls against a loopback backend: the reply's result, and every failure
// answered as {error} on the loop thread.
#include <httplib.h>
#include <gtest/gtest.h>

#include <thread>

#include "account/comm_parse.hpp"
#include "account/parse_mod_base.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "platform/core/console.hpp"
#include "platform/services/http.hpp"

using platform::Json;

namespace {

// The server answers on its own thread, while replies reach the test only as it advances the
// runtime's clock, which call() does in steps.
class CloudCallTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    comm_parse::resetForTests();
    server_.Post("/p/functions/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"result": {"sent": 3}})", "application/json");
    });
    server_.Post("/p/functions/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    server_.Post("/p/functions/garbled", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>", "text/html");
    });
    // Brackets that all match: the body is well-formed JSON, so only its depth can make it fail.
    server_.Post("/p/functions/deep", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"result\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "application/json");
    });
    // The provider never ends the body; it stops only when a write fails because the client has
    // gone. At 65,536 bytes a chunk, 64 chunks fill the 4,194,304 bytes the client accepts and the
    // next one exceeds them.
    server_.Post("/p/functions/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, ' ');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/p/classes/Deep", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"error\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "application/json");
    });
    // One request per connection, so no idle kept-alive connection holds up the stop in TearDown.
    server_.set_keep_alive_max_count(1);
    // Bound before the thread starts, so port_ is known to the tests and connections can already
    // queue.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // stop() makes listen_after_bind() return; without it the join would wait forever.
    server_.stop();
    thread_.join();
    ConfigTest::TearDown();
  }
  Json call(const std::string& fn) {
    Json got;
    bool answered = false;
    ParseModBase::callCloud(fn, Json{{"atLevel", 1}}, [&](const Json& r) {
      got = r;
      answered = true;
    });
    // Checked before the clock moves, so a callback run inside callCloud would be caught here.
    EXPECT_FALSE(answered) << "never inside the call";
    // At most 100 steps of 50 ms, that is 5 seconds of the runtime's clock; the loop ends at the
    // first answer.
    for (int i = 0; i < 100 && !answered; ++i) rt->advance(50);
    EXPECT_TRUE(answered) << fn;
    return got;
  }
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(CloudCallTest, ResultsAndFailures) {
  config_deployment::setForTests(Json::object());
  EXPECT_TRUE(call("ok").contains("error")) << "no backend configured";

  // The client's setup runs once, so without this reset the new address would not be read.
  comm_parse::resetForTests();
  config_deployment::setForTests(Json{{"graphicsPoint", "http://127.0.0.1:" + std::to_string(port_) + "/p"}});
  EXPECT_EQ(call("ok"), (Json{{"sent", 3}}));
  // Three ways to fail: status 500, status 200 with a body that is not JSON, and a path with no
  // handler, which the server answers with 404.
  for (const char* fn : {"broken", "garbled", "missing"}) EXPECT_TRUE(call(fn).contains("error")) << fn;
}

// A reply 100,000 levels deep, or one that never ends, fails the call with a line; the REST
// interface reads a deep body as no body at all.
TEST_F(CloudCallTest, DeepAndEndlessRepliesFailTheCall) {
  comm_parse::resetForTests();
  config_deployment::setForTests(Json{{"graphicsPoint", "http://127.0.0.1:" + std::to_string(port_) + "/p"}});
  platform::console::clear();
  EXPECT_EQ(call("deep"), (Json{{"error", "bad reply"}}));
  EXPECT_TRUE(platform::console::contains("ParseModBase: a reply does not decode"));
  EXPECT_EQ(call("endless"), (Json{{"error", "the answer is larger than 4194304 bytes"}}));

  bool answered = false;
  ParseModBase::request("GET", "classes/Deep", std::nullopt, [&](const ParseModBase::RawReply& r) {
    answered = true;
    // The status was fine, so ok stays true; a caller of request() has to check the body
    // separately.
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.body.is_discarded());
  });
  for (int i = 0; i < 100 && !answered; ++i) rt->advance(50);
  EXPECT_TRUE(answered);
}

}  // namespace
