/*
 * Checks the platform services in two forms, the desktop implementations and the scripted doubles,
 * each test with its own runtime and data folder. The recurring path is to ask a service, see that
 * nothing has arrived, let the runtime go idle, then read what the callback stored; this shows
 * that answers are queued and not given inside the call that asked. Services are looked up in a
 * shared registry, so an installed double answers every later lookup until the registry is reset.
 * Effects without a callback are checked through console lines, launch arguments and files under
 * the data root.
 */
#include <gtest/gtest.h>

#include "support/runtime_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/alert.hpp"
#include "platform/native/analytics.hpp"
#include "platform/native/app_links.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/crash_log.hpp"
#include "platform/native/game_services.hpp"
#include "platform/native/mail.hpp"
#include "platform/native/notifications.hpp"
#include "platform/native/offer_wall.hpp"
#include "platform/native/realtime_db.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/review.hpp"
#include "platform/native/share.hpp"
#include "platform/native/sign_in.hpp"
#include "platform/native/system_ui.hpp"

namespace fs = std::filesystem;
namespace native = platform::native;
namespace files = platform::files;
using platform::Json;
using platform::Runtime;

namespace {

class NativeTest : public ::testing::Test {
 protected:
  // The data root is chosen before the runtime is created, so files belong to the new folder from
  // the start. The console is cleared last because tests search it by content, and one counts its
  // lines exactly; leftovers from an earlier test would mislead both.
  void SetUp() override {
    root_ = testing_support::useFreshDataRoot("pv-native");
    rt_ = Runtime::create();
    platform::console::clear();
  }
  // Services go back to their defaults while the runtime still exists, and the folder is deleted
  // last, once nothing of the test should need it. Without the reset, a double installed by one
  // test would answer in the next.
  void TearDown() override {
    native::resetAll();
    rt_.reset();
    fs::remove_all(root_);
  }
  // Delivers the queued answers. The assertion returns from this helper only, so a test goes on
  // after a runtime that failed to become idle, and its later checks may fail as a consequence.
  void settle() { ASSERT_TRUE(rt_->runUntilIdle()); }

  std::string root_;
  std::unique_ptr<Runtime> rt_;
};

// A dynamic_cast on the address yields null for a wrong type, so the check names the concrete
// class behind the interface. The registry owns the double, so the reference that install returns
// must not be used after resetAll.
TEST_F(NativeTest, DesktopByDefaultUntilADoubleIsInstalled) {
  EXPECT_NE(dynamic_cast<native::LocalRemoteConfig*>(&native::get<native::RemoteConfig>()), nullptr);
  auto& fake = native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
  EXPECT_EQ(&native::get<native::RemoteConfig>(), &fake);
  native::resetAll();
  EXPECT_NE(dynamic_cast<native::LocalRemoteConfig*>(&native::get<native::RemoteConfig>()), nullptr);
}

// Values come out as text: a JSON string gives its characters, and anything else gives its compact
// JSON. So 25 reads as "25", abc comes without quotes, and the string that itself contains quotes
// keeps them.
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
  // Two ways to fail: a bare word where a value belongs, and well-formed JSON nested 100000 arrays
  // deep. The second must be refused with an ordinary failed fetch, where a reader that recursed
  // without a limit could run out of stack.
  for (const std::string& text : {std::string(R"({"videoAward": s3cr3t})"), deep}) {
    ASSERT_TRUE(files::writeWhole("remote_config.json", text));
    // Cleared in each round, so that the count of one line below covers this fetch alone.
    platform::console::clear();
    rc.fetch(0, done);
    settle();
    EXPECT_EQ(results.back(), false);
    EXPECT_EQ(rc.getString("videoAward"), "25");  // a failed fetch keeps what was there
    ASSERT_EQ(platform::console::lines().size(), 1u);
    const std::string line = platform::console::lines()[0];
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this prefix. The byte offset after it is left open.
    EXPECT_EQ(line.rfind("remote-config: \"remote_config.json\" does not decode (byte ", 0), 0u) << line;
    EXPECT_NE(line.find("kept aside as \"remote_config.json.unreadable"), std::string::npos) << line;
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    EXPECT_FALSE(files::exists("remote_config.json", files::Dir::Documents));
  }
  // The second broken file gets a numbered name of its own, so it does not overwrite the first,
  // and its content is kept unchanged.
  EXPECT_EQ(files::readText("remote_config.json.unreadable2", files::Dir::Documents), deep);
}

// A staged value stays hidden until a fetch is completed with success. Becoming idle is not
// enough: after the first settle the callback has not run and the value still reads as empty.
TEST_F(NativeTest, ScriptedRemoteConfigAnswersWhenTheTestSays) {
  native::ScriptedRemoteConfig rc;
  rc.stage("ParseTTL", "1");
  int calls = 0;
  rc.fetch(3600, [&](bool ok) {
    ++calls;
    EXPECT_TRUE(ok);
  });
  // The request is logged as soon as it is made, so a test can check its arguments before deciding
  // on an answer.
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

// A default Json is null, which serves here as the mark for "no callback yet". The desktop reports
// ready by itself once the runtime runs, while the double waits for answer, a call that its log of
// operations leaves out.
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

// The link must reach the launcher as one element of the argument list. No shell splits it, so the
// semicolon, the bar and the $(id) in the first case stay ordinary characters of the URL.
TEST_F(NativeTest, OnlyHttpsLinksReachTheLauncherAsOneArgument) {
  std::vector<std::vector<std::string>> launched;
  // Stands in for starting a process: it records the arguments and reports success, so no browser
  // opens during the test.
  native::DesktopSystemUi ui([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  // Each refused entry breaks one rule: the scheme must be exactly lower-case https, a host must
  // follow it, and blanks or line breaks may not appear. "--help" has no scheme at all, and a
  // launcher could take it for an option.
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
  std::vector<std::string> told;
  native::setUnavailableNotice([&](const std::string& what) { told.push_back(what); });
  for (const auto& [url, opens] : cases) {
    launched.clear();
    told.clear();
    EXPECT_EQ(ui.openURL(url), opens) << url;
    // A tap on a link that does not open is answered on the screen.
    EXPECT_EQ(told.size(), opens ? 0u : 1u) << url;
    if (opens) {
      ASSERT_EQ(launched.size(), 1u);
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
    } else {
      EXPECT_TRUE(launched.empty()) << url;
    }
  }
  EXPECT_TRUE(platform::console::contains("system: not opening"));
  // No browser starts: the player is told too.
  told.clear();
  // Here the link is acceptable but the launch fails. That is a different path from a refused
  // link, and the notice names the missing browser.
  native::DesktopSystemUi noBrowser([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(noBrowser.openURL("https://news.example/today"));
  EXPECT_EQ(told, (std::vector<std::string>{"a browser"}));
  // The notice holds a reference to the local vector, so it is taken off before that vector goes
  // out of scope.
  native::setUnavailableNotice(nullptr);
  // Exit is only a request recorded on the runtime; the process goes on, which is why the test can
  // check it afterwards.
  ui.exitNow();
  EXPECT_TRUE(rt_->exitRequested());
}

TEST_F(NativeTest, DesktopShareWritesTextAndPictureToTheSharedFolder) {
  native::DesktopShare share;
  for (const char* n : {"facebook", "whatsapp", "instagram", "twitter"}) EXPECT_TRUE(share.isInstalled(n));
  EXPECT_FALSE(share.isInstalled("other"));
  ASSERT_TRUE(files::writeWhole("card.png", "PNG"));
  Json result;
  // The text is non-ASCII UTF-8 written as byte escapes. Reading the same bytes back from the file
  // shows that the share does not re-encode them.
  share.shareToApp("whatsapp", "\xd8\xb4\xd8\xa7\xd8\xb1\xd9\x83", native::FileRef{"card.png"},
                   [&](const Json& r) { result = r; });
  EXPECT_TRUE(result.is_null());
  settle();
  EXPECT_EQ(result["completed"], true);
  EXPECT_EQ(result["network"], "whatsapp");
  // The first share gets number 1, and its text and picture carry the same number; the picture
  // keeps its own name after the dash.
  std::ifstream text(root_ + "/shared/share1.txt");
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, "\xd8\xb4\xd8\xa7\xd8\xb1\xd9\x83");
  EXPECT_TRUE(fs::exists(root_ + "/shared/share1-card.png"));
  EXPECT_TRUE(platform::console::contains("share: whatsapp"));

  // A missing picture still brings an answer. The result holds true from the first share, so
  // reading false proves that this callback ran.
  share.shareSheet(std::nullopt, native::FileRef{"missing.png"}, [&](const Json& r) { result = r; });
  settle();
  EXPECT_EQ(result["completed"], false);
}

TEST_F(NativeTest, AppLinkFromTheCommandLineArrivesAfterStart) {
  const char* argv[] = {"pelorvansk", "--app-link", "https://links.example/friendrequest?senderId=7"};
  // The link is the argument that follows the flag. It is held until a listener is given to start,
  // and even then it arrives through the queue, once.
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
  // The desktop has no referrer to give, so it answers with an error and the caller is not left
  // waiting.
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
  // The delay is in seconds while the runtime's clock counts milliseconds: 1.5 becomes 1500, so
  // nothing may arrive at 1499 and the next millisecond delivers it.
  n.schedule(1.5, Json{{"alert", "a"}, {"badge", 1}, {"sound", "noti.mp3"}});
  rt_->advance(1499);
  EXPECT_TRUE(got.empty());
  rt_->advance(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, 1500);
  EXPECT_EQ(got[0].second["type"], "local");
  EXPECT_EQ(got[0].second["sound"], "noti.mp3");
  n.schedule(10, Json{{"alert", "b"}});
  // The count of received events must stay at 1 after the runtime settles, so a cancelled
  // notification leaves nothing that could still fire.
  n.cancelAll();
  settle();
  EXPECT_EQ(got.size(), 1u);
  // The console rounds the delay to whole seconds, 1.5 to 2; the arrival checked above shows that
  // the real timing is not rounded.
  EXPECT_TRUE(platform::console::contains("notifications: scheduled in 2 s: a"));
}

TEST_F(NativeTest, CrashLogAndAnalyticsGoToTheConsole) {
  native::ConsoleCrashLog crash;
  bool ready = false;
  // Readiness is reported through the queue. Analytics below differs: its start takes effect at
  // once, and an event logged before it prints nothing.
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

TEST_F(NativeTest, OfferWallIsAbsentOnTheDesktopAndScriptedAnswersInOrder) {
  auto& walls = native::get<native::OfferWall>();
  walls.configure("123456", "0123456789abcdef0123456789abcdef");
  // The optional tells "no answer yet" from "answered false". EXPECT_FALSE on it passes only while
  // it is empty, whereas the later comparison with false needs a value to be there.
  std::optional<bool> opened;
  walls.show([&](bool ok) { opened = ok; });
  EXPECT_FALSE(opened);
  settle();
  EXPECT_EQ(opened, false);
  EXPECT_TRUE(platform::console::contains("offer-wall: show is not available"));
  // The token given to configure must not show up in the console, even though the wall reports
  // there that it is unavailable.
  EXPECT_FALSE(platform::console::contains("0123456789abcdef"));

  auto& fake = native::install<native::OfferWall>(std::make_unique<native::ScriptedOfferWall>());
  native::get<native::OfferWall>().configure("123456", "secret-token");
  EXPECT_EQ(fake.log.last("configure")->args, (Json{{"appId", "123456"}}));  // never the token
  std::vector<int> order;
  // Two requests wait at once and are answered oldest first, 5 and then 0. Zero coins is a real
  // answer and uses up a request, so the third answerCoins finds none waiting and returns false.
  for (int i = 0; i < 2; ++i) native::get<native::OfferWall>().earnedCoins([&](int coins) { order.push_back(coins); });
  EXPECT_EQ(fake.log.count("earnedCoins"), 2);
  EXPECT_TRUE(fake.answerCoins(5));
  EXPECT_TRUE(fake.answerCoins(0));
  EXPECT_FALSE(fake.answerCoins(1));
  EXPECT_TRUE(order.empty());
  settle();
  EXPECT_EQ(order, (std::vector<int>{5, 0}));
}

// A screen that asked and went away before the answer: its bound callback never runs.
TEST_F(NativeTest, AnAnswerBoundToAnOwnerThatEndedIsDropped) {
  auto& alert = native::install<native::Alert>(std::make_unique<native::ScriptedAlert>());
  std::vector<int> pressed;
  // The owner is tied to this lifetime, and bind wraps a callback so that it runs only while the
  // lifetime exists. The second alert is shown without bind and serves as the comparison.
  auto screen = std::make_unique<platform::Lifetime>();
  platform::Owner owner(*screen);
  native::get<native::Alert>().show({"t", "m", {"a", "b"}},
                                    owner.bind([&](const native::AlertAnswer& a) { pressed.push_back(a.index); }));
  native::get<native::Alert>().show({"t", "m", {"a"}}, [&](const native::AlertAnswer& a) { pressed.push_back(10 + a.index); });
  EXPECT_EQ(alert.log.last("show")->args["buttons"], Json::array({"a"}));
  // Alerts are answered oldest first, with buttons counted from 1. This press would store 2 for
  // the bound callback, which is dropped; the next one answers the unbound alert and stores 10 + 1
  // = 11.
  EXPECT_TRUE(alert.press(2));
  screen.reset();  // ended after the answer was given, before it arrived
  EXPECT_TRUE(alert.press(1));
  settle();
  EXPECT_EQ(pressed, (std::vector<int>{11}));
}

// The game service's screens and sign-in, asked for by the player, are answered by the notice
// the UI kit installs; a sign-in in the background is not.
TEST_F(NativeTest, TheDesktopTellsThePlayerItHasNoGameServiceScreens) {
  std::vector<std::string> told;
  native::setUnavailableNotice([&](const std::string& what) { told.push_back(what); });
  auto& games = native::get<native::GameServices>();
  // Of the two logins only the one passing true may produce a notice, so "sign-in" appears once in
  // the list.
  games.login(false, [](const native::GameServiceEvent&) {});
  games.login(true, [](const native::GameServiceEvent&) {});
  games.showAchievements();
  games.showLeaderboards("board");
  settle();
  EXPECT_EQ(told, (std::vector<std::string>{"sign-in", "the achievements", "the leaderboards"}));
  EXPECT_TRUE(platform::console::contains("the achievements is not available on this device"));
  // With no notice installed the call must still work, and the list stays at three entries.
  native::setUnavailableNotice(nullptr);
  games.showAchievements();
  EXPECT_EQ(told.size(), 3u);
}

// Requests go to many services before the runtime runs even once. The answers must then arrive in
// the order of asking, which shows that the services share one queue, and each of them answers
// where the real service is absent.
TEST_F(NativeTest, DesktopServicesAnswerAsADeviceWithoutThem) {
  std::vector<std::string> got;
  auto& ads = native::get<native::Ads>();
  ads.init({}, [&](const native::AdEvent& e) {
    // The kind is optional: the init event carries none and gives "ad init", while the failed load
    // gives "ad failed rewardedVideo".
    got.push_back(std::string("ad ") + native::nameOf(e.phase) + (e.kind ? std::string(" ") + native::nameOf(*e.kind) : ""));
  });
  ads.load(native::AdKind::RewardedVideo, "unit");
  EXPECT_FALSE(ads.isLoaded(native::AdKind::RewardedVideo, "unit"));
  ads.updateConsent(Json::object(), [&](const native::ConsentEvent& e) {
    got.push_back(std::string("consent ") + native::nameOf(e.phase) + " " + native::nameOf(e.status));
  });
  native::get<native::GameServices>().login(true, [&](const native::GameServiceEvent& e) {
    got.push_back(std::string("games ") + (e.failed() ? "failed" : "signed in"));
  });
  native::get<native::GoogleSignIn>().silentSignIn([&](const native::GoogleAnswer& a) {
    got.push_back("google " + std::string(a.isError ? "error " : "") + a.status);
  });
  native::get<native::Auth>().idToken([&](const native::TokenAnswer& t) { got.push_back(t.token ? "token" : "no token"); });
  native::get<native::Auth>().setDisplayName("Ann", [&](const native::AuthAnswer& a) {
    got.push_back(a.isError ? "rename refused" : "renamed");
  });
  // The desktop prints the alert and answers 0, which is outside the numbering of buttons from 1
  // that the scripted alert uses.
  native::get<native::Alert>().show({"title", "text", {"ok"}},
                                    [&](const native::AlertAnswer& a) { got.push_back("alert " + std::to_string(a.index)); });
  // The line break in the subject must become a space, or the rest of it would start a new header
  // line in the saved mail. The body keeps its line breaks.
  native::get<native::Mail>().show({{"help@example.com"}, "Data\nDeletion", "Body\nline"}, [&](native::MailResult r) {
    got.push_back(std::string("mail ") + native::nameOf(r));
  });
  EXPECT_TRUE(got.empty());
  settle();
  EXPECT_EQ(got, (std::vector<std::string>{"ad init", "ad failed rewardedVideo", "consent refreshed notRequired",
                                           "games failed", "google error not available", "no token", "rename refused", "alert 0",
                                           "mail saved"}));
  EXPECT_FALSE(native::get<native::Auth>().isSignedIn());
  EXPECT_TRUE(platform::console::contains("alert: title: text [ok]"));
  std::ifstream mail(root_ + "/shared/mail1.txt");
  std::stringstream text;
  text << mail.rdbuf();
  EXPECT_EQ(text.str(), "To: help@example.com\nSubject: Data Deletion\n\nBody\nline\n");
}

TEST_F(NativeTest, MemoryDatabaseWritesReadsQueriesAndListens) {
  native::MemoryRealtimeDb db;
  std::vector<Json> heard;
  db.listen("requests/me", {}, [&](const native::DbEvent& e) { heard.push_back(e.data); });
  // Settles after each write, so that every change delivers its event to the listener before the
  // next one is made.
  auto write = [&](auto op) {
    op();
    settle();
  };
  write([&] { db.set("requests/me/ann", Json{{"s", 1}, {"t", 30}}, nullptr); });
  // An update merges into the path and leaves ann alone. A key with a slash is itself a path, so
  // "cid/t" creates cid with a child t of 20.
  write([&] { db.update("requests/me", Json{{"bob", {{"s", 1}, {"t", 10}}}, {"cid/t", 20}}, nullptr); });
  write([&] { db.set("users/ann/score", 7, nullptr); });  // not under the listened path
  write([&] { db.remove("requests/me/bob", nullptr); });
  ASSERT_EQ(heard.size(), 4u);  // at once, then after each of the three changes there
  // An empty place is heard as an empty object, whereas a get of one answers "no data".
  EXPECT_EQ(heard[0], Json::object());
  EXPECT_EQ(heard[2], (Json{{"ann", {{"s", 1}, {"t", 30}}}, {"bob", {{"s", 1}, {"t", 10}}}, {"cid", {{"t", 20}}}}));
  EXPECT_EQ(heard[3].size(), 2u);

  std::vector<native::DbEvent> reads;
  auto keep = [&](const native::DbEvent& e) { reads.push_back(e); };
  // Ordered by t the entries are cid 20, ann 30 and dan 40. The last two are ann and dan; with an
  // upper bound of 25 only cid remains, although the limit would allow five.
  const native::DbQuery lastTwoByT{native::DbSort::ByChild, "t", 2, nullptr};
  const native::DbQuery upTo25{native::DbSort::ByChild, "t", 5, 25};
  db.set("requests/me/dan", Json{{"t", 40}}, nullptr);
  db.query("requests/me", lastTwoByT, keep);
  db.query("requests/me", upTo25, keep);
  db.get("users/ann/score", keep);
  db.get("users/nobody", keep);
  // Called before the runtime settles, yet the get queued earlier still answers 7: requests take
  // effect in the order they were made.
  db.remove("users/ann/score", nullptr);  // an emptied record goes with its last child
  db.get("users", keep);
  // Each path breaks one rule: a dot, a dollar sign, an empty segment, brackets, a hash and a
  // control character. These six join the five reads before them to make the 11 expected.
  for (const std::string bad : {"users/a.b", "users/$x", "users//x", "users/a[0]", "users/a#", "users/\x01"}) {
    db.set(bad, 1, keep);
  }
  settle();
  ASSERT_EQ(reads.size(), 11u);
  EXPECT_EQ(reads[0].data, (Json{{"ann", {{"s", 1}, {"t", 30}}}, {"dan", {{"t", 40}}}}));
  EXPECT_EQ(reads[1].data, (Json{{"cid", {{"t", 20}}}}));
  EXPECT_EQ(reads[2].data, 7);
  EXPECT_EQ(reads[3].error, "no data");
  EXPECT_FALSE(reads[3].isError);
  EXPECT_EQ(reads[4].error, "no data");
  for (std::size_t i = 5; i < reads.size(); ++i) {
    EXPECT_TRUE(reads[i].isError) << i;
    EXPECT_EQ(reads[i].error, "invalid path") << i;
  }
  // The score was the only thing under users, so removing it removed its parents too, and the
  // refused writes must not have brought them back.
  EXPECT_FALSE(db.tree().contains("users"));

  db.stopListening();
  const auto before = heard.size();
  db.set("requests/me/eve", Json{{"t", 1}}, nullptr);
  settle();
  EXPECT_EQ(heard.size(), before);
  // The optional carries an error: empty means that persistence was turned on.
  EXPECT_FALSE(db.enablePersistence().has_value());
  EXPECT_TRUE(db.enablePersistence().has_value());  // a second time: already active
}

}  // namespace
