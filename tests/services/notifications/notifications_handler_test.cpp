// The update alert of a "new release" message, the permission asking limit and its answers per
// platform, the device token's cache.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/native/alert.hpp"
#include "platform/native/analytics.hpp"
#include "platform/native/notifications.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "services/analytics.hpp"
#include "services/notifications_handler.hpp"
#include "ui/dialogs/toast.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

// Runs the notification handler against scripted alert, system, notification and remote
// configuration services, with a clock the tests advance by hand. SetUp installs the services and
// delivers an app page address through remote configuration, which the update alert's accept
// button later opens. Tests choose a device profile first where the platform or app version
// matters, then call the handler and read the service logs. The handler, toasts, device profile
// and saved data keep state between calls, so TearDown resets them all.
class NotificationsTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-noti");
    comm_datasaver::forgetAll();
    native::resetAll();
    alert = &native::install<native::Alert>(std::make_unique<native::ScriptedAlert>());
    ui = &native::install<native::SystemUi>(std::make_unique<native::ScriptedSystemUi>());
    noti = &native::install<native::Notifications>(std::make_unique<native::ScriptedNotifications>());
    auto& rc = native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    // The address passes through stage, fetch, completeFetches and one tick; the allow-list test
    // repeats the same sequence to replace it.
    rc.stage("appPageLink", "https://store.example/app");
    rc.fetch(0, {});
    rc.completeFetches(true);
    rt->advance(1);
  }
  void TearDown() override {
    notifications_handler::resetForTests();
    comm::firebase_analytics::resetForTests();
    Toast::resetForTests();
    native::resetAll();
    platform::device::reset();
    // Reloaded after the profile reset, so that comm_device does not go on reporting this test's
    // device.
    comm_device::reload();
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }
  // Edits a copy of the iPhone profile, so calling it also makes the test run as iOS. The reload
  // makes comm_device take up the new version.
  void appVersion(const std::string& v) {
    auto p = *platform::device::profileNamed("iphone-x");
    p.appVersion = v;
    platform::device::setProfile(p);
    comm_device::reload();
  }
  std::string root_;
  native::ScriptedAlert* alert = nullptr;
  native::ScriptedSystemUi* ui = nullptr;
  native::ScriptedNotifications* noti = nullptr;
};

// Only the leading whole number counts, and it must be greater: "1.2.3" against "2.0" is 1 against
// 2 and alerts, against 1.1 it is 1 against 1 and does not. "4 (beta)" reads as 4. Text without a
// number, or null, on either side gives no alert.
TEST_F(NotificationsTest, ReleaseNumbersCompareByTheirLeadingNumber) {
  struct Case {
    const char* mine;
    Json theirs;
    bool alerts;
  };
  const Case cases[] = {
      {"1.2.3", "2.0", true}, {"1.2.3", 1.1, false}, {"1.2.3", "1.2", false}, {"3", 3, false},
      {"3", "4 (beta)", true}, {"beta", 9, false},  {"2", "soon", false},   {"2", Json(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mine) + " vs " + c.theirs.dump());
    appVersion(c.mine);
    alert->log.clear();
    // The answer is true even when no alert appears: it tells that the message type was
    // recognised. Another type gives nullopt, however high its number.
    EXPECT_EQ(notifications_handler::handleMsg(Json{{"type", "new release"}, {"releaseNumber", c.theirs}}), true);
    EXPECT_EQ(alert->log.count("show"), c.alerts ? 1 : 0);
  }
  EXPECT_EQ(notifications_handler::handleMsg(Json{{"type", "promo"}, {"releaseNumber", 99}}), std::nullopt);
}

TEST_F(NotificationsTest, PayloadTextIsPlainAndCappedAndItsLinksAreNotOpened) {
  appVersion("1.0");
  std::string longBody = "<b>جديد</b>\x1b[31m\n";
  for (int i = 0; i < 400; ++i) longBody += "ت";
  notifications_handler::handleMsg(Json{{"type", "new release"}, {"releaseNumber", 2}, {"dialogBody", longBody},
                                        {"url", "https://evil.example/"}});
  const auto* shown = alert->log.last("show");
  ASSERT_TRUE(shown);
  const std::string message = shown->args["message"];
  EXPECT_EQ(message.find('\x1b'), std::string::npos);
  // The escape character is removed, but the rest of its sequence and the tags stay as literal
  // text.
  EXPECT_EQ(message.rfind("<b>جديد</b>[31m\n", 0), 0u);
  // The cap is 300 characters, not bytes. The cleaned prefix takes 16, leaving room for 284 of the
  // 400 repeated letters, each two bytes long in UTF-8. Cutting by bytes could split a letter.
  EXPECT_EQ(message.size(), std::string("<b>جديد</b>[31m\n").size() + (300 - 16) * std::string("ت").size());
  // The payload has no title, so the built-in one is shown.
  EXPECT_EQ(shown->args["title"], "يتوفر تحديث للتطبيق");
  EXPECT_EQ(shown->args["buttons"], (Json::array({"لاحقا", "نعم"})));

  // Buttons are counted from 1, so 2 is the accepting one. The page opened is the configured one,
  // not the url in the payload.
  ASSERT_TRUE(alert->press(2));
  rt->advance(1);
  ASSERT_TRUE(ui->log.last("openURL"));
  EXPECT_EQ(ui->log.last("openURL")->args["url"], "https://store.example/app");
  EXPECT_EQ(ui->log.count("openURL"), 1);
}

// The app page comes from remote configuration: an address outside the allow-list opens nothing.
TEST_F(NotificationsTest, AConfiguredAppPageOutsideTheAllowListIsNotOpened) {
  appVersion("1.0");
  // The last address differs from the accepted one only in using http, so the scheme matters as
  // well as the host.
  for (const char* page : {"javascript:alert(1)", "file:///etc/passwd", "http://store.example/app"}) {
    SCOPED_TRACE(page);
    // The cast holds because SetUp installed the scripted type.
    auto& rc = static_cast<native::ScriptedRemoteConfig&>(native::get<native::RemoteConfig>());
    rc.stage("appPageLink", page);
    rc.fetch(0, {});
    rc.completeFetches(true);
    rt->advance(1);
    ui->log.clear();
    notifications_handler::handleMsg(Json{{"type", "new release"}, {"releaseNumber", 2}});
    ASSERT_TRUE(alert->press(2));
    rt->advance(1);
    EXPECT_EQ(ui->log.count("openURL"), 0);
  }
}

TEST_F(NotificationsTest, PermissionIsAskedTwiceAtMost) {
  appVersion("1.0");  // iOS: no system request, the callback gets the real state 13 s later
  std::vector<bool> answers;
  for (int i = 0; i < 3; ++i) {
    auto r = notifications_handler::setupNotifications("open", [&](bool g) { answers.push_back(g); });
    // The first two calls return a value and the third returns nullopt, having passed the limit.
    // Registration for push still happens on all three, as the count of 3 shows.
    EXPECT_EQ(r.has_value(), i < 2);
  }
  EXPECT_EQ(noti->log.count("registerForPush"), 3);
  EXPECT_EQ(noti->log.count("requestPermission"), 0);
  EXPECT_EQ(app_settings::get(app_settings::notiAsked), 2);
  rt->advance(1);
  EXPECT_EQ(answers, std::vector<bool>{true}) << "past the limit: the current state, at once";
  noti->enabled = false;  // the player turned them off meanwhile
  // Together with the earlier tick this makes 12999 ms, one short of the 13 s wait, so the two
  // delayed answers are still pending.
  rt->advance(12998);
  EXPECT_EQ(answers.size(), 1u);
  rt->advance(1);
  // The delayed callbacks read the state when they fire, not when asked, so both report the later
  // false.
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false})) << "never a blind yes";
}

// Android 13 and later ask the system; a refusal shows the toast and is reported.
TEST_F(NotificationsTest, TheSystemRequestOnNewAndroid) {
  auto p = *platform::device::profileNamed("android-phone");
  // 33 is the API level of Android 13, the first version with a runtime permission for
  // notifications.
  p.platformVersion = "33";
  platform::device::setProfile(p);
  comm_device::reload();
  auto& analytics = native::install<native::Analytics>(std::make_unique<native::ScriptedAnalytics>());
  std::vector<bool> answers;
  // The first pass grants the permission asked for, the second only an unrelated one. A non-empty
  // grant list is therefore not enough: the requested name must be in it.
  for (const char* grant : {"android.permission.POST_NOTIFICATIONS", "android.permission.CAMERA"}) {
    notifications_handler::setupNotifications("friends", [&](bool g) { answers.push_back(g); });
    const auto* asked = noti->log.last("requestPermission");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->args["permission"], "android.permission.POST_NOTIFICATIONS");
    EXPECT_EQ(asked->args["urgency"], "Critical");
    EXPECT_EQ(asked->args["rationaleTitle"], "من بعد إذنك");
    ASSERT_TRUE(noti->permissions.answer(Json{{"granted", Json::array({grant})}}));
    rt->advance(1);
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  // Two requests were answered but just one toast is up, as the granted pass shows none.
  EXPECT_EQ(Toast::stackCount(), 1);
  const auto* event = analytics.calls.last("logEvent");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->args["name"], "custom_event");
  EXPECT_EQ(event->args["params"]["category"], "noti_native");
  EXPECT_EQ(event->args["params"]["action"], "negative");
}

TEST_F(NotificationsTest, TheDeviceTokenIsKeptForAMinute) {
  // The missing token is not cached: tok-1 is returned right after, without advancing the clock.
  EXPECT_EQ(notifications_handler::getDeviceToken(), std::nullopt) << "\"unknown\" is no token";
  noti->token = "tok-1";
  EXPECT_EQ(notifications_handler::getDeviceToken(), "tok-1");
  noti->token = "tok-2";
  // Cleared so the next count covers only calls made while tok-1 is cached. At 30 s the service is
  // not asked again; at 61 s the entry has expired, and a single new call fetches tok-2.
  noti->log.clear();
  rt->advance(30000);
  EXPECT_EQ(notifications_handler::getDeviceToken(), "tok-1");
  EXPECT_EQ(noti->log.count("deviceToken"), 0);
  rt->advance(31000);
  EXPECT_EQ(notifications_handler::getDeviceToken(), "tok-2");
  EXPECT_EQ(noti->log.count("deviceToken"), 1);

  noti->enabled = false;
  // The enabled state is read afresh, with no time needing to pass, unlike the token.
  EXPECT_FALSE(notifications_handler::areNotificationsEnabled());
  notifications_handler::scheduleNotification(3600, Json{{"alert", "تعال"}, {"badge", 1}});
  notifications_handler::cancelNotification();
  // The delay reaches the service unchanged, in seconds.
  EXPECT_EQ(noti->log.last("schedule")->args["seconds"], 3600);
  EXPECT_EQ(noti->log.count("cancelAll"), 1);
}

}  // namespace
