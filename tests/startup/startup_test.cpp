// Start-up: the fixed order, the home scene, the rewarded-video reward, the automatic
// game-service sign-in, the entrance ad preload, the push-permission prompt and the backend
// client's constants from the deployment file, what start-up lends the account layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>

#include "account/current_user.hpp"
#include "account/sync_manager.hpp"
#include "board/scene_board.hpp"
#include "daily/daily_progress.hpp"
#include "foundation/time/date.hpp"
#include "friends/friends_manager.hpp"
#include "economy/coins_manager.hpp"
#include "economy/game_center.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/config_deployment.hpp"
#include "platform/core/console.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "main_fixture.hpp"
#include "support/stage_query.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

namespace maintest {
namespace {

TEST_F(MainTest, StartsInItsFixedOrderAndOpensHome) {
  useProfile("iphone-x");
  set(app_settings::maxSolvedLevelKey, 5);
  notifications->launch = Json{{"type", "local"}, {"custom", Json{{"type", "other"}}}};
  app_main::start();

  const std::vector<std::string> expected{
      "remote.init",         "remote.fetch",      "statusBar",       "crash.start",
      "analytics.start",     "iap.init:apple",    "iap.loadProducts",
      "ads.init",
      "noti.launch@scene_main_menu", "noti.listener", "noti.registerForPush",
      "links.referrer",      "links.start"};
  EXPECT_EQ(*order, expected);

  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_main_menu");
  EXPECT_TRUE(rt->scenes().popupBack.empty());
  auto backdrop = rt->stage().behindLayer()->child(1);
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(backdrop->name, "oceanBackdrop");
  EXPECT_NEAR(backdrop->fill.r, 0x31 / 255.0, 1e-9);
  EXPECT_NEAR(backdrop->fill.g, 0x9f / 255.0, 1e-9);
  EXPECT_NEAR(backdrop->fill.b, 0xb8 / 255.0, 1e-9);
  rt->advance(100);
  // The consent form's options reach the SDK once it has started.
  EXPECT_EQ(std::count(order->begin(), order->end(), "ads.updateConsent"), 1);
  auto* home = rt->scenes().currentScene();
  ASSERT_TRUE(home);
  EXPECT_TRUE(testing_support::findNamed(home->view(), "logo"));
}

TEST_F(MainTest, WatchedVideoPaysSpinsOrCoins) {
  struct Case {
    const char* watchedFor;
    const char* award;  // remote videoAward, nullptr: the default
    int coins, spins;
  };
  // A past calendar day's video pays with the day itself (the calendar opens it), no coins.
  for (const Case& c : {Case{"spins", nullptr, 0, 1}, Case{"hint", nullptr, 10, 0}, Case{"dailyLevel", "25", 0, 0}}) {
    SCOPED_TRACE(c.watchedFor);
    TearDown();
    SetUp();
    if (c.award) remoteValue("videoAward", c.award);
    set(app_settings::VidwatchedFor, c.watchedFor);
    std::vector<Json> events;
    rt->bus().addListener(coinsManager::kChangedEvent, [&](const Json& e) { events.push_back(e); });
    launch();
    const int coins0 = coinsManager::coins(), spins0 = coinsManager::spins();
    ads->send(native::AdPhase::Reward, native::AdKind::RewardedVideo, kVideoUnit);
    rt->advance(1);
    EXPECT_EQ(coinsManager::coins() - coins0, c.coins);
    EXPECT_EQ(coinsManager::spins() - spins0, c.spins);
    if (c.coins == 0 && c.spins == 0) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["src"], "video");
  }
}

TEST_F(MainTest, GameServiceSignsInWhenDue) {
  struct Case {
    const char* name;
    int maxSolved;
    int refusals;
    int refusedAgoSec;
    bool reviewWindow;
    bool due;
  };
  const Case cases[] = {
      {"level 19", 19, 0, 0, false, false},
      {"level 20", 20, 0, 0, false, true},
      {"refused 100 s ago", 40, 1, 100, false, false},
      {"refused 400 s ago", 40, 1, 400, false, true},
      {"refused three times", 40, 3, 4000, false, false},
      {"review window after three refusals", 0, 3, 10, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.reviewWindow) remoteValue("ReviewDate68", "\"1 Jan 2030 10:00:00\"");
    set(app_settings::maxSolvedLevelKey, c.maxSolved);
    setNow(2026, 3, 5, 11);
    rt->clock().setWallUnixMs(rt->clock().wallUnixMs() + (3600 - c.refusedAgoSec) * 1000LL);
    for (int i = 0; i < c.refusals; ++i) comm_eventRecorder::record("gcWasRefused");
    setNow(2026, 3, 5, 12);
    launch();
    rt->advance(2499);  // gcWaitTime off Apple platforms
    EXPECT_EQ(games->log.count("login"), 0);
    rt->advance(1);
    EXPECT_EQ(games->log.count("login"), c.due ? 1 : 0);
    if (c.due) {
      EXPECT_EQ(games->log.last("login")->args["userInitiated"], false);
    }
  }
}

// On iOS the wrapper is told to refresh on resume before it is asked to log in; Android
// logs in straight away.
TEST_F(MainTest, AppleRefreshesOnResumeBeforeTheAutomaticSignIn) {
  struct Login : native::ScriptedGameServices {
    void login(bool userInitiated, native::GameServiceListener listener) override {
      refreshingAtLogin.push_back(comm_GGGameCenter::getInstance().isRefreshingOnResume());
      native::ScriptedGameServices::login(userInitiated, std::move(listener));
    }
    // Game Center signs in as it is initialised.
    void init(const std::string& provider, native::GameServiceListener listener) override {
      if (provider == "gamecenter") refreshingAtLogin.push_back(comm_GGGameCenter::getInstance().isRefreshingOnResume());
      native::ScriptedGameServices::init(provider, std::move(listener));
    }
    std::vector<bool> refreshingAtLogin;
  };
  struct Case {
    const char* profile;  // nullptr: the desktop, which counts as Android
    platform::Ms wait;
    bool refreshing;
  };
  for (const Case& c : {Case{"iphone-x", 1000, true}, Case{nullptr, 2500, false}}) {
    SCOPED_TRACE(c.profile ? c.profile : "desktop");
    TearDown();
    SetUp();
    auto* login = &native::install<native::GameServices>(std::make_unique<Login>());
    if (c.profile) useProfile(c.profile);
    set(app_settings::maxSolvedLevelKey, 20);
    launch();
    rt->advance(c.wait);
    EXPECT_EQ(login->refreshingAtLogin, std::vector<bool>{c.refreshing});
  }
}

TEST_F(MainTest, SignInSendsTiersAndTheQueue) {
  set(app_settings::maxSolvedLevelKey, 20);
  // 12 daily stars in the packed daily record (header 0xF2 with the total; days 1 to 4 of the
  // first month with 3 stars each, as one raw word).
  set(app_settings::dailySolved_v2,
      Json::array({static_cast<std::int32_t>(0xF200000Cu), static_cast<std::int32_t>(0x80000001u), 0xFF}));
  comm_datasaver::create("aches")->set("achIdToInc", Json{{"queued_one", true}, {"queued_two", 30}});
  launch();
  rt->advance(2500);
  native::GameServiceEvent loggedIn;
  loggedIn.phase = native::GameServicePhase::LoggedIn;
  ASSERT_TRUE(games->answerLogin(loggedIn));
  rt->advance(1);
  EXPECT_EQ(setting(app_settings::Ach_submitedIncremental)[0], 20);  // the level tier
  EXPECT_EQ(setting(app_settings::Ach_submitedIncremental)[1], 12);  // the daily-stars tier
  EXPECT_EQ(games->log.count("unlock"), 1);
  EXPECT_EQ(games->log.last("unlock")->args["id"], "queued_one");
  EXPECT_EQ(games->log.last("increment")->args, (Json{{"id", "queued_two"}, {"steps", 30.0}}));
  EXPECT_EQ(comm_datasaver::create("aches")->get("achIdToInc"), Json::object());
}

TEST_F(MainTest, EntranceAdPreloadRules) {
  struct Case {
    const char* name;
    const char* spanSec;  // remote adsFsSpanSec2
    int maxSolved;
    int suspendedAgoSec;  // 0: never
    bool loads;
  };
  const Case cases[] = {
      {"defaults at level 5", nullptr, 4, 0, true},
      {"below level 5", nullptr, 3, 0, false},
      {"switched off", "-1", 40, 0, false},
      {"suspended 100 s ago", nullptr, 40, 100, false},
      {"suspended 400 s ago", nullptr, 40, 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.spanSec) remoteValue("adsFsSpanSec2", c.spanSec);
    set(app_settings::maxSolvedLevelKey, c.maxSolved);
    if (c.suspendedAgoSec) {
      rt->clock().setWallUnixMs(rt->clock().wallUnixMs() - c.suspendedAgoSec * 1000LL);
      comm_eventRecorder::record("appSuspended");
      setNow(2026, 3, 5, 12);
    }
    launch();
    rt->advance(0);  // the SDK reports its start
    int loads = 0;
    for (const auto& call : ads->log.calls()) loads += call.op == "load" && call.args["unit"] == kEntranceUnit;
    EXPECT_EQ(loads, c.loads ? 1 : 0);
  }
}

// Asked once per configured level reached (shouldAct), remembering the level it was asked at;
// the last configured level tells the prompt that no other follows.
TEST_F(MainTest, PushPermissionPromptAtConfiguredLevels) {
  struct Case {
    const char* name;
    const char* levels;  // remote notiAskOpenLevels; nullptr: not configured
    int level;           // the current level
    Json lastLevel;      // notiAskOpenLastLevel before the start
    const char* asked;   // the prompt's console line, nullptr: not asked
  };
  const Case cases[] = {
      {"nothing configured", nullptr, 5, nullptr, nullptr},
      {"below the first level", "[3, 10]", 2, nullptr, nullptr},
      {"first level reached", "[3, 10]", 3, nullptr, "asking for notifications (open)"},
      {"asked at that level already", "[3, 10]", 5, 3, nullptr},
      {"the last level passed", "[3, 10]", 12, 3, "asking for notifications (open, last)"},
      {"same level as the last ask", "[3, 10]", 12, 12, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.levels) remoteValue("notiAskOpenLevels", c.levels);
    set(app_settings::maxSolvedLevelKey, c.level - 1);
    if (!c.lastLevel.is_null()) set(app_settings::notiAskOpenLastLevel, c.lastLevel);
    platform::console::clear();
    launch();
    if (c.asked) {
      EXPECT_TRUE(platform::console::contains(std::string("NotificationManager: ") + c.asked));
      EXPECT_EQ(setting(app_settings::notiAskOpenLastLevel), c.level);
    } else {
      EXPECT_FALSE(platform::console::contains("NotificationManager: asking"));
      EXPECT_EQ(setting(app_settings::notiAskOpenLastLevel), c.lastLevel);
    }
  }
}

// The backend client's constants come from the deployment file; the example file holds them
// in their own forms, and values of another form stay unset.
TEST_F(MainTest, BackendConstantsFromTheDeploymentFile) {
  ::setenv("PELORVANSK_DEPLOYMENT", PV_SOURCE_DIR "/assets/deployment.example.json", 1);
  config_deployment::reload();
  app_main::start();
  EXPECT_EQ(app_consts::get(app_consts::shadCount), 7);
  EXPECT_EQ(app_consts::get(app_consts::handshake), 123456);
  ::unsetenv("PELORVANSK_DEPLOYMENT");

  TearDown();
  SetUp();
  config_deployment::setForTests(Json{{"shadCount", "7"}, {"handshake", 12345}});
  platform::console::clear();
  app_main::start();
  EXPECT_TRUE(app_consts::get(app_consts::shadCount).is_null());
  EXPECT_TRUE(app_consts::get(app_consts::handshake).is_null());
  EXPECT_TRUE(platform::console::contains("the deployment value handshake is not a six-digit whole number"));
  config_deployment::setForTests(Json::object());
}

// The login merge reaches the coin store, the daily stars and the friends through start-up.
TEST_F(MainTest, TheAccountLayerReachesCoinsDailyStarsAndFriends) {
  launch();
  const auto& sources = CurrentUserData::progressSources();
  ASSERT_TRUE(sources.setCounters && sources.mergeDaily);
  int coinEvents = 0;
  rt->bus().addListener("OnCoinsChanged", [&](const Json&) { ++coinEvents; });
  sources.setCounters(Json{{"coins", 777}});
  EXPECT_EQ(coinsManager::coins(), 777);
  EXPECT_EQ(coinEvents, 0) << "a server record put in place is no change to upload";

  // Day 2 of the first month has 3 stars here; the server's copy has 1 on days 1 and 2.
  const ::date day1 = *::date::parse("2018-04-01"), day2 = *::date::parse("2018-04-02");
  dailyProgress::dailySolved(day2, 3);
  sources.mergeDaily(Json::array({0x00000005}));
  EXPECT_EQ(dailyProgress::getDateStars(day2), 3) << "a merge never lowers a day";
  EXPECT_EQ(dailyProgress::getDateStars(day1), 1);

  CurrentUserData::setUser(std::string("u-1"));
  set(app_settings::maxSolvedLevelKey, 20);
  EXPECT_EQ(UserDataSyncManager::getInstance().policyClass(), 2) << "no friends";
  social::FriendsManager::getInstance("u-1").addFriend("f-1");
  EXPECT_EQ(UserDataSyncManager::getInstance().policyClass(), 1);
}

// An event day opens on the board under the date whose stars the calendar reads for it.
TEST_F(MainTest, AnEventDayOpensUnderItsCalendarDate) {
  launch();
  ASSERT_TRUE(app_main::openEventDay("ramadan", 5));
  rt->advance(1000);
  auto* board = dynamic_cast<scene_board*>(rt->scenes().currentScene());
  ASSERT_TRUE(board && board->puzzle() && board->puzzle()->date);
  EXPECT_EQ(board->puzzle()->date->fmt("%Y-%m-%d"), "2026-02-22") << "17 Feb 2026 plus 5 days";
  EXPECT_FALSE(app_main::openEventDay("olympics", 1));
}

}  // namespace
}  // namespace maintest
