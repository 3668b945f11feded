// Name moderation: the local word lists and their three rules, then the backend's verdict
// through a loopback backend, with every failure giving no verdict.
#include <httplib.h>
#include <gtest/gtest.h>

#include <thread>

#include "account/comm_parse.hpp"
#include "account/moderation.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"

using platform::Json;

namespace {

// The flags choose which lists judge a name. A strict word is found anywhere, even with marks
// between its letters. A stand-alone word counts only when no letter of its own script touches it,
// so a Latin letter after an Arabic word does not protect it while another Arabic letter does.
TEST(LocalModeration, TheThreeRules) {
  using namespace LocalModeration;
  struct Case {
    const char* name;
    int flags;
    bool refused;
  } cases[] = {
      {"Nour", All, false},
      {"هالة", All, false},
      {"FUCK", All, true},                // lower-cased first
      {"f.u c-k", Strict, true},          // marks and spaces inside a strict word do not hide it
      {"ابن الكلب", Strict, true},
      {"xxfuckxx", Strict, true},         // anywhere inside
      {"fuck", StandAlone, false},        // only the selected lists judge
      {"كلب", StandAlone, true},          // alone in the name
      {"كلب 7", StandAlone, true},        // a digit, a space or a Latin letter is another script
      {"كلبx", StandAlone, true},
      {"كلبان", StandAlone, false},       // inside a longer Arabic word
      {"الكلب", StandAlone, false},
      {"كلبان كلب", StandAlone, false},  // the first place decides
      {"Hassan", StandAlone, false},
      {"ass", StandAlone, true},
      {"my ass", StandAlone, true},
      {"ass7", StandAlone, true},
      {"bass", All, false},
      {"نيكولا", All, false},             // a short word inside a name stays allowed
      {"أوزبكستان", All, false},
      {"", All, false},
  };
  for (const auto& c : cases) EXPECT_EQ(inappropriateText(c.name, c.flags), c.refused) << c.name;
  // The digit, the space and the dot go; the Arabic letter and the emoji stay.
  EXPECT_EQ(lettersOf("a1 b.ج😀"), "abج😀");
  // Lower-casing reaches beyond ASCII and leaves Arabic, which has no case, untouched.
  EXPECT_EQ(lower("ÀBC نور"), "àbc نور");
}

TEST(LocalModeration, LettersAndSpacesSentToTheBackend) {
  // The space after the name survives although the digits behind it are gone; the result is not
  // trimmed.
  EXPECT_EQ(Moderation::lettersAndSpaces("Nour 2024!"), "Nour ");
  EXPECT_EQ(Moderation::lettersAndSpaces("نور_😀"), "نور😀");
}

// A loopback server answers by the name it is asked about, so each name below selects one kind of
// backend answer.
class ModerationTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    comm_parse::resetForTests();
    server_.Post("/p/functions/PV_moderateName", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string name = Json::parse(req.body).value("name", "");
      // Notes the name as it was sent, after digits and marks were taken out.
      asked.push_back(name);
      if (name == "Down") {
        res.status = 500;
        res.set_content(R"({"code":141,"error":"down"})", "application/json");
      } else if (name == "Odd") {
        res.set_content(R"({"result":{"moderated":"maybe"}})", "application/json");
      } else if (name == "Html") {
        res.set_content("<html>", "text/html");
      } else {
        res.set_content(name == "Bad" ? R"({"result":{"moderated":false}})" : R"({"result":{"moderated":true}})",
                        "application/json");
      }
    });
    // Binding comes before the thread starts, so the port is known when the address is built
    // below.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    config_deployment::setForTests(Json{{"graphicsPoint", "http://127.0.0.1:" + std::to_string(port_) + "/p"}});
    // The draw is read from the fixture at each judgement, so a case can change it between two
    // names.
    Moderation::setDrawForTests([this] { return draw; });
  }
  void TearDown() override {
    // The server has to stop first, or the join would wait for a thread that is still listening.
    server_.stop();
    thread_.join();
    ConfigTest::TearDown();
  }
  Json judge(const std::string& name) {
    Json got;
    bool answered = false;
    Moderation::moderateContent(name, [&](const Json& a) {
      got = a;
      answered = true;
    });
    // Callers may rely on the answer arriving after `moderateContent` has returned, even when the
    // local lists decide.
    EXPECT_FALSE(answered) << "never inside the call";
    // Up to 100 steps of 50 ms, which is 5 s of virtual time.
    for (int i = 0; i < 100 && !answered; ++i) rt->advance(50);
    EXPECT_TRUE(answered) << name;
    return got;
  }
  void setProb(const char* value) {
    remote->stage("moderateProb", value);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->advance(1);
    // Values read earlier in the run are cached, so a second value set within one case would go
    // unnoticed without this.
    app_configuration::resetRunCacheForTests();
  }
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  int draw = 1;
  std::vector<std::string> asked;
};

TEST_F(ModerationTest, TheBackendJudgesWhatTheListsLetThrough) {
  EXPECT_EQ(judge("Nour 2024"), (Json{{"moderated", true}}));
  EXPECT_EQ(judge("Bad"), (Json{{"moderated", false}}));
  EXPECT_EQ(judge("shit head"), (Json{{"moderated", false}})) << "the lists refuse before asking";
  EXPECT_EQ(asked, (std::vector<std::string>{"Nour ", "Bad"})) << "digits are not sent";

  const Json down = judge("Down");
  EXPECT_EQ(down.value("code", ""), "server_error");
  // The message carries the status and the body exactly as received.
  EXPECT_EQ(down.value("msg", ""), R"(Error: 500 Response: {"code":141,"error":"down"})");
  EXPECT_TRUE(down.value("isError", false));
  // A verdict that is not a boolean and a body that is not JSON end alike, as an error without a
  // `moderated` field, so a caller cannot take them for a refusal.
  EXPECT_EQ(judge("Odd"), (Json{{"isError", true}, {"code", "unexpected_response"}}));
  EXPECT_EQ(judge("Html"), (Json{{"isError", true}, {"code", "unexpected_response"}}));

  // With the server gone the connection itself fails, which has a code different from a bad
  // answer.
  server_.stop();
  EXPECT_EQ(judge("Nour").value("code", ""), "network_error");
}

TEST_F(ModerationTest, TheShareAskedFollowsModerateProb) {
  setProb("0");
  draw = 1;
  EXPECT_EQ(judge("Bad"), (Json{{"moderated", true}})) << "not drawn: passes without a request";
  EXPECT_EQ(judge("fuck"), (Json{{"moderated", false}})) << "the lists still judge";
  // A name is sent when the draw is not above the value: with 40, a draw of 41 passes unasked and
  // a draw of 40 asks.
  setProb("40");
  draw = 41;
  judge("Bad");
  EXPECT_TRUE(asked.empty());
  draw = 40;
  EXPECT_EQ(judge("Bad"), (Json{{"moderated", false}}));
  EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
