// Short links against the tests' backend and a loopback short-link service: a link is made
// through the backend's function under the player's session (the service's key never
// reaches the device), a taken path is reported and a card's link is tried again with a new
// tail; resolving asks the service directly and counts every error answer as a failure.
#include "platform/services/loopback.hpp"  // first: it sets httplib up
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "friends/dynalinks.hpp"
#include "friends/share_links.hpp"
#include "platform/core/test_resets.hpp"
#include "services/share_utils.hpp"
#include "support/test_backend.hpp"

namespace {

using platform::Json;
namespace tb = testing_support::test_backend;

// The short-link service: answers by the path's last word, keeps what it was sent.
class LinkService {
 public:
  // Port 0 lets the system pick a free one, enough when the test itself hands out the address. The
  // backend test passes a fixed port, because there the backend is the caller and must know the
  // address beforehand.
  explicit LinkService(int port = 0) {
    loop_.server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu_);
      // Parsing without exceptions: a malformed body becomes a discarded value, which is not an
      // object, and the path is then read as empty.
      const Json body = Json::parse(req.body, nullptr, false);
      seen.push_back({req.path, req.get_header_value("Authorization"), body});
      const std::string path = body.is_object() ? body.value("path", body.value("url", "")) : "";
      if (req.path == "/short_links/resolve") {
        if (path.ends_with("/gone")) {
          res.status = 404;
          res.set_content(R"({"message":"not found"})", "application/json");
        } else if (path.ends_with("/odd")) {
          // The status stays 200 here; the error is in the body alone. The 404 above and this
          // answer are the two forms of failure the resolver has to recognise.
          res.set_content(R"({"error":"blocked"})", "application/json");
        } else if (path.ends_with("/bare")) {
          res.set_content(R"({"path":""})", "application/json");
        } else {
          res.set_content(R"({"path":"vansk/friendrequest?senderId=abc","social_title":"T"})", "application/json");
        }
        return;
      }
      // The left side is checked first, so `taken` is counted down only by paths containing the
      // word. With taken = 1 the first such request sees 1 and gets a 409, the next sees 0 and
      // gets its link.
      if (path.find("taken") != std::string::npos && taken-- > 0) {
        res.status = 409;
        res.set_content(R"({"error":"exists"})", "application/json");
        return;
      }
      res.status = 201;
      // The short path is numbered by the requests received so far, refused ones included. A 409
      // as the second request therefore makes the retry "s3", not "s2".
      res.set_content(Json{{"url", "x"}, {"path", path}, {"shortened_path", "s" + std::to_string(seen.size())}}.dump(),
                      "application/json");
    });
    port_ = loop_.startOn(port);
  }
  // Stopping first ends the handlers before `seen` and the mutex they use are destroyed.
  ~LinkService() { loop_.stop(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  struct Seen {
    std::string path, auth;
    Json body;
  };
  std::vector<Seen> seen;
  int taken = 0;

 private:
  pvtest::Loopback loop_;
  std::mutex mu_;
  int port_ = 0;
};

class ShareLinksTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-links");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    // The backend remembers which paths were made, so each run needs a player of its own; with a
    // fixed id the first link of a second run would be refused as taken.
    uid = "linker-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  void TearDown() override {
    ParseModBase::setSessionToken("");
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  // Turns a dynalinks call with a callback into a plain return value, with the test backend's
  // await driving the runtime until the reply is in.
  Json await(const std::function<void(comm::dynalinks::Callback)>& call) {
    return tb::await(*rt, [&](auto done) { call([done](const Json& r) { done(r); }); });
  }
  std::string root_, uid;
};

using ShareLinksOnBackendPortsTest = ShareLinksTest;

// The alias names the same fixture, but GoogleTest lists these tests under a suite name of their
// own, so they can be picked or left out by filter.
TEST_F(ShareLinksOnBackendPortsTest, LinksAreMadeThroughTheBackendForThePlayersOwnPaths) {
  if (!tb::available()) GTEST_SKIP() << "the test backend is not running";
  LinkService service(std::stoi(tb::env("PV_TEST_LINK_PORT")));
  config_deployment::setForTests(backendDeployment(tb::env("PV_TEST_PARSE_URL")));
  CurrentUserData::setUser(uid);
  ParseModBase::setSessionToken(tb::sessionFor(uid));

  auto b = comm::dynalinks::create();
  b->setPath(uid + "/card1").setTitle("سارة تجاوز علي").setImageUrl("https://store.test/x.jpg").setName("n");
  // setPath() puts "vansk/" in front, so the caller passes the part from the player's id on.
  EXPECT_EQ(b->path(), "vansk/" + uid + "/card1");
  const Json made = await([&](auto cb) { b->buildUrl(cb); });
  ASSERT_EQ(made.value("success", false), true) << made.dump();
  EXPECT_EQ(made["url"], "https://links.test.invalid/s1");
  EXPECT_EQ(made["fullUrl"], "https://links.test.invalid/vansk/" + uid + "/card1");
  ASSERT_EQ(service.seen.size(), 1u);
  EXPECT_EQ(service.seen[0].auth, "Bearer test-link-key") << "the key is the backend's";
  EXPECT_EQ(service.seen[0].body["social_title"], "سارة تجاوز علي");

  // The same path again: taken, never overwritten. Another player's path: refused.
  const Json again = await([&](auto cb) { b->buildUrl(cb); });
  EXPECT_EQ(again, (Json{{"success", false}, {"exists", true}, {"error", "path already taken"}}));
  auto other = comm::dynalinks::create();
  other->setPath("someone-else/card");
  EXPECT_EQ(await([&](auto cb) { other->buildUrl(cb); }).value("success", true), false);
  // Still one request at the service: both the repeated path and the other player's path were
  // turned down before reaching it.
  EXPECT_EQ(service.seen.size(), 1u);

  // A card's link: a taken path is tried again with a new tail; a guest gets none.
  service.taken = 1;
  const ShareUtils::LinkRequest req{"taken_card", "t", "d", "https://store.test/x.jpg", "", "U_defeat_friend"};
  const Json link = tb::await(*rt, [&](auto done) {
    ShareLinks::buildCardLink(req, [done](std::optional<std::string> l) { done(l ? Json(*l) : Json("none")); });
  });
  EXPECT_EQ(link, "https://links.test.invalid/s3");
  ASSERT_EQ(service.seen.size(), 3u);
  EXPECT_EQ(service.seen[1].body["path"], "vansk/" + uid + "/taken_card");
  EXPECT_TRUE(service.seen[2].body["path"].get<std::string>().starts_with("vansk/" + uid + "/taken_card_"));
  CurrentUserData::setUser(std::nullopt);
  const Json guest = tb::await(*rt, [&](auto done) {
    ShareLinks::buildCardLink(req, [done](std::optional<std::string> l) { done(l ? Json(*l) : Json("none")); });
  });
  EXPECT_EQ(guest, "none");
  // The count stays at 3, so the guest's "none" came without asking the service at all.
  EXPECT_EQ(service.seen.size(), 3u);
}

TEST_F(ShareLinksTest, ResolvingCountsEveryErrorAnswerAsAFailure) {
  LinkService service;
  Json d = dummyDeployment();
  // Resolving goes from the device straight to this endpoint, so the loopback service can stand in
  // without the test backend running.
  d["DlgApiEndpoint"] = service.url();
  config_deployment::setForTests(d);
  const Json ok = await([](auto cb) { comm::dynalinks::resolveShortLink("https://links.test.invalid/abc", cb); });
  EXPECT_EQ(ok.value("success", false), true);
  EXPECT_EQ(ok["path"], "vansk/friendrequest?senderId=abc");
  EXPECT_EQ(ok["fullUrl"], "https://links.test.invalid/vansk/friendrequest?senderId=abc");
  EXPECT_EQ(ok["social_title"], "T");
  EXPECT_EQ(service.seen.at(0).auth, "") << "resolving needs no key";
  const Json bare = await([](auto cb) { comm::dynalinks::resolveShortLink("https://links.test.invalid/bare", cb); });
  // An empty path gives the bare host, without the slash that would otherwise join the two.
  EXPECT_EQ(bare["fullUrl"], "https://links.test.invalid");
  // "gone" is a 404 with its text under "message", "odd" a 200 with its text under "error".
  // Callers get the same shape for both and need not know the difference.
  for (const auto& [code, error] : std::vector<std::pair<std::string, std::string>>{{"gone", "not found"}, {"odd", "blocked"}}) {
    const Json r = await([&](auto cb) { comm::dynalinks::resolveShortLink("https://links.test.invalid/" + code, cb); });
    EXPECT_EQ(r, (Json{{"success", false}, {"error", error}})) << code;
  }
  // A space becomes "+", a line feed is sent as CR LF (%0D%0A), the slash is escaped, the Arabic
  // letter goes out as its two UTF-8 bytes D8 B6, and "~" stays as it is.
  EXPECT_EQ(comm::dynalinks::urlEncode("a b\nc/ض~"), "a+b%0D%0Ac%2F%D8%B6~");
}

}  // namespace
