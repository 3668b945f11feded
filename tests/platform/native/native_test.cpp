#include <gtest/gtest.h>

#include "support/runtime_fixture.hpp"

#include <filesystem>
#include <fstream>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/native/analytics.hpp"
#include "platform/native/app_links.hpp"
#include "platform/native/crash_log.hpp"
#include "platform/native/notifications.hpp"
#include "platform/native/offer_wall.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/review.hpp"
#include "platform/native/share.hpp"
#include "platform/native/system_ui.hpp"

namespace fs = std::filesystem;
namespace native = platform::native;
namespace files = platform::files;
using platform::Json;
using platform::Runtime;

namespace {

class NativeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing_support::useFreshDataRoot("pv-native");
    rt_ = Runtime::create();
    platform::console::clear();
  }
  void TearDown() override {
    native::resetAll();
    rt_.reset();
    fs::remove_all(root_);
  }
  void settle() { ASSERT_TRUE(rt_->runUntilIdle()); }

  std::string root_;
  std::unique_ptr<Runtime> rt_;
};

TEST_F(NativeTest, DesktopByDefaultUntilADoubleIsInstalled) {
  EXPECT_NE(dynamic_cast<native::LocalRemoteConfig*>(&native::get<native::RemoteConfig>()), nullptr);
  auto& fake = native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
  EXPECT_EQ(&native::get<native::RemoteConfig>(), &fake);
  native::resetAll();
  EXPECT_NE(dynamic_cast<native::LocalRemoteConfig*>(&native::get<native::RemoteConfig>()), nullptr);
}

TEST_F(NativeTest, LocalRemoteConfigReadsTheOptionalFileAsTexts) {
  native::LocalRemoteConfig rc;
  rc.init();
  std::vector<bool> results;
  auto done = [&](bool ok) { results.push_back(ok); };
  rc.fetch(4 * 3600, done);  // no file yet: a failed fetch
  EXPECT_TRUE(results.empty());
  settle();
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(rc.getString("videoAward"), "");

  ASSERT_TRUE(files::writeWhole("remote_config.json",
                                R"({"videoAward":25,"label":"abc","quoted":"\"12\"","nets":[[50,"a"]],"off":false})"));
  rc.fetch(0, done);
  settle();
  EXPECT_EQ(results.back(), true);
  EXPECT_EQ(rc.getString("videoAward"), "25");
  EXPECT_EQ(rc.getString("label"), "abc");
  EXPECT_EQ(rc.getString("quoted"), "\"12\"");
  EXPECT_EQ(rc.getString("nets"), "[[50,\"a\"]]");
  EXPECT_EQ(rc.getString("off"), "false");
  EXPECT_EQ(rc.getString("unknown"), "");

  // A broken file is moved aside with one line that quotes nothing of it; values stay.
  const std::string deep = R"({"videoAward":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const std::string& text : {std::string(R"({"videoAward": s3cr3t})"), deep}) {
    ASSERT_TRUE(files::writeWhole("remote_config.json", text));
    platform::console::clear();
    rc.fetch(0, done);
    settle();
    EXPECT_EQ(results.back(), false);
    EXPECT_EQ(rc.getString("videoAward"), "25");  // a failed fetch keeps what was there
    ASSERT_EQ(platform::console::lines().size(), 1u);
    const std::string line = platform::console::lines()[0];
    EXPECT_EQ(line.rfind("remote-config: \"remote_config.json\" does not decode (byte ", 0), 0u) << line;
    EXPECT_NE(line.find("kept aside as \"remote_config.json.unreadable"), std::string::npos) << line;
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    EXPECT_FALSE(files::exists("remote_config.json", files::Dir::Documents));
  }
  EXPECT_EQ(files::readText("remote_config.json.unreadable2", files::Dir::Documents), deep);
}

TEST_F(NativeTest, ScriptedRemoteConfigAnswersWhenTheTestSays) {
  native::ScriptedRemoteConfig rc;
  rc.stage("ParseTTL", "1");
  int calls = 0;
  rc.fetch(3600, [&](bool ok) {
    ++calls;
    EXPECT_TRUE(ok);
  });
  EXPECT_EQ(rc.log.last("fetch")->args["cacheSeconds"], 3600);
  settle();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rc.getString("ParseTTL"), "");
  rc.completeFetches(true);
  EXPECT_EQ(calls, 0);  // later, not inside the call
  settle();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rc.getString("ParseTTL"), "1");
}

TEST_F(NativeTest, ReviewIsReadyOnTheDesktopAndScriptable) {
  native::DesktopReview review;
  Json got;
  review.init([&](const Json& e) { got = e; }, false);
  EXPECT_TRUE(got.is_null());
  settle();
  EXPECT_EQ(got["status"], "ready");
  review.show();
  EXPECT_TRUE(platform::console::contains("review: "));

  native::ScriptedReview fake;
  Json seen;
  fake.init([&](const Json& e) { seen = e; }, false);
  fake.answer(Json{{"status", "ready"}});
  settle();
  EXPECT_EQ(seen["status"], "ready");
  EXPECT_EQ(fake.log.ops(), (std::vector<std::string>{"init"}));
}

TEST_F(NativeTest, OnlyHttpsLinksReachTheLauncherAsOneArgument) {
  std::vector<std::vector<std::string>> launched;
  native::DesktopSystemUi ui([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  const std::pair<std::string, bool> cases[] = {
      {"https://play.example/store/apps/details?id=x&a=b;rm%20-rf%20~|$(id)", true},
      {"http://example.com", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"https://", false},
      {"https:///path", false},
      {"https://a b", false},
      {"https://a\nb", false},
      {"HTTPS://upper.example", false},
  };
  for (const auto& [url, opens] : cases) {
    launched.clear();
    EXPECT_EQ(ui.openURL(url), opens) << url;
    if (opens) {
      ASSERT_EQ(launched.size(), 1u);
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
    } else {
      EXPECT_TRUE(launched.empty()) << url;
    }
  }
  EXPECT_TRUE(platform::console::contains("system: not opening"));
  ui.exitNow();
  EXPECT_TRUE(rt_->exitRequested());
}

TEST_F(NativeTest, DesktopShareWritesTextAndPictureToTheSharedFolder) {
  native::DesktopShare share;
  for (const char* n : {"facebook", "whatsapp", "instagram", "twitter"}) EXPECT_TRUE(share.isInstalled(n));
  EXPECT_FALSE(share.isInstalled("other"));
  ASSERT_TRUE(files::writeWhole("card.png", "PNG"));
  Json result;
  share.shareToApp("whatsapp", "\xd8\xb4\xd8\xa7\xd8\xb1\xd9\x83", native::FileRef{"card.png"},
                   [&](const Json& r) { result = r; });
  EXPECT_TRUE(result.is_null());
  settle();
  EXPECT_EQ(result["completed"], true);
  EXPECT_EQ(result["network"], "whatsapp");
  std::ifstream text(root_ + "/shared/share1.txt");
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, "\xd8\xb4\xd8\xa7\xd8\xb1\xd9\x83");
  EXPECT_TRUE(fs::exists(root_ + "/shared/share1-card.png"));
  EXPECT_TRUE(platform::console::contains("share: whatsapp"));

  share.shareSheet(std::nullopt, native::FileRef{"missing.png"}, [&](const Json& r) { result = r; });
  settle();
  EXPECT_EQ(result["completed"], false);
}

TEST_F(NativeTest, AppLinkFromTheCommandLineArrivesAfterStart) {
  const char* argv[] = {"pelorvansk", "--app-link", "https://links.example/friendrequest?senderId=7"};
  auto link = native::DesktopAppLinks::linkFromArgs(3, argv);
  ASSERT_TRUE(link);
  native::DesktopAppLinks links(link);
  std::vector<Json> events;
  links.start([&](const Json& e) { events.push_back(e); });
  EXPECT_TRUE(events.empty());
  settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "dynamicLinks");
  EXPECT_EQ(events[0]["url"], *link);

  Json referrer;
  links.installReferrer([&](const Json& r) { referrer = r; });
  settle();
  EXPECT_EQ(referrer["isError"], true);

  native::ScriptedAppLinks fake;
  fake.start([&](const Json& e) { events.push_back(e); });
  fake.open("https://x.example/a");
  settle();
  EXPECT_EQ(events.back()["url"], "https://x.example/a");
}

TEST_F(NativeTest, ScheduledNotificationsArriveAtTheirTimeUnlessCancelled) {
  const char* argv[] = {"pelorvansk", "--notification", R"({"custom":{"action":"open"}})"};
  native::DesktopNotifications n(native::DesktopNotifications::launchFromArgs(3, argv));
  EXPECT_EQ(n.launchData()["custom"]["action"], "open");
  EXPECT_EQ(n.deviceToken(), "unknown");
  std::vector<std::pair<platform::Ms, Json>> got;
  n.setListener([&](const Json& e) { got.emplace_back(rt_->now(), e); });
  n.schedule(1.5, Json{{"alert", "a"}, {"badge", 1}, {"sound", "noti.mp3"}});
  rt_->advance(1499);
  EXPECT_TRUE(got.empty());
  rt_->advance(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, 1500);
  EXPECT_EQ(got[0].second["type"], "local");
  EXPECT_EQ(got[0].second["sound"], "noti.mp3");
  n.schedule(10, Json{{"alert", "b"}});
  n.cancelAll();
  settle();
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(platform::console::contains("notifications: scheduled in 2 s: a"));
}

TEST_F(NativeTest, CrashLogAndAnalyticsGoToTheConsole) {
  native::ConsoleCrashLog crash;
  bool ready = false;
  crash.start([&] { ready = true; });
  EXPECT_FALSE(ready);
  settle();
  EXPECT_TRUE(ready);
  crash.setValue("level", 12);
  crash.recordError("boom", 3, Json::array({{{"methodName", "f"}, {"lineNumber", 7}}}));
  EXPECT_TRUE(platform::console::contains("crash: level = 12"));
  EXPECT_TRUE(platform::console::contains("crash: error 3: boom"));

  native::ConsoleAnalytics analytics;
  analytics.logEvent("level_up", Json{{"level", 2}});
  EXPECT_FALSE(platform::console::contains("analytics: level_up"));  // not started
  analytics.start();
  analytics.logEvent("level_up", Json{{"level", 2}});
  EXPECT_TRUE(platform::console::contains("analytics: level_up {\"level\":2}"));
}

TEST_F(NativeTest, LaterServicesAnswerNotAvailableOrAsScripted) {
  auto& walls = native::get<native::OfferWall>();
  EXPECT_FALSE(walls.isAvailable());
  Json answer;
  walls.call("init", Json{{"network", "any"}}, [&](const Json& r) { answer = r; });
  EXPECT_TRUE(answer.is_null());
  settle();
  EXPECT_EQ(answer["isError"], true);
  EXPECT_EQ(answer["errorMessage"], "not available");
  EXPECT_TRUE(platform::console::contains("offer-wall: init is not available"));

  auto& fake = native::install<native::OfferWall>(std::make_unique<native::ScriptedOfferWall>());
  std::vector<int> order;
  native::get<native::OfferWall>().call("getCoins", Json{{"network", "a"}},
                                        [&](const Json& r) { order.push_back(r["coins"]); });
  native::get<native::OfferWall>().call("getCoins", Json{{"network", "b"}},
                                        [&](const Json& r) { order.push_back(r["coins"]); });
  EXPECT_EQ(fake.log.count("getCoins"), 2);
  EXPECT_EQ(fake.log.last("getCoins")->args["network"], "b");
  EXPECT_TRUE(fake.answer("getCoins", Json{{"coins", 5}}));
  EXPECT_TRUE(fake.answer("getCoins", Json{{"coins", 0}}));
  EXPECT_FALSE(fake.answer("getCoins", Json::object()));
  settle();
  EXPECT_EQ(order, (std::vector<int>{5, 0}));
}

}  // namespace
