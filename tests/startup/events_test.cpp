// System events, the back-key chain, friend-request banners and notifications.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "account/current_user_store.hpp"
#include "board/recording_screen.hpp"
#include "board/scene_board.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "friends/friends_manager.hpp"
#include "friends/leaderboard.hpp"
#include "friends/notification_center.hpp"
#include "friends/popup_player_profile.hpp"
#include "friends/player.hpp"
#include "main_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/render/image_provider.hpp"
#include "services/ads.hpp"
#include "support/stage_query.hpp"

namespace maintest {
namespace {

using boardtest::RecordingScreen;

class EventsTest : public MainTest {
 protected:
  // The board showing a level whose screen records what reaches it.
  std::shared_ptr<RecordingScreen> openBoard() {
    std::shared_ptr<RecordingScreen> screen;
    boardtest::registerRecordingScreens(&screen);
    platform::SceneOptions o;
    o.params = Json{{"puzzleIndex", 3}};
    rt->scenes().go("scene_board", o);
    rt->advance(10);
    EXPECT_TRUE(screen);
    screen->calls.clear();
    return screen;
  }
};

TEST_F(EventsTest, SystemEventTable) {
  launch();
  // start (the video's load reaches the SDK once it has reported its start)
  EXPECT_EQ(ads->count("load", native::AdKind::RewardedVideo), 0);
  rt->advance(0);
  EXPECT_EQ(ads->count("load", native::AdKind::RewardedVideo), 1);
  EXPECT_EQ(setting(app_settings::appLaunchCount), 1);
  EXPECT_EQ(systemUi->log.count("setImmersiveSticky"), 1);  // the desktop counts as Android
  rt->advance(99);
  EXPECT_EQ(google->log.count("init"), 0);
  rt->advance(1);
  EXPECT_EQ(google->log.count("init"), 1);

  auto screen = openBoard();
  rt->dispatchSystemEvent("suspend");
  EXPECT_TRUE(comm_eventRecorder::hasOccured("appSuspended"));
  EXPECT_TRUE(comm_bannerNetworks::isPaused());
  EXPECT_TRUE(comm_fullscreenAds::isPaused());
  EXPECT_TRUE(comm_videoNetworks::isPaused());

  const int fetches = remote->log.count("fetch");
  rt->dispatchSystemEvent("resume");
  EXPECT_EQ(remote->log.count("fetch"), fetches + 1);
  EXPECT_FALSE(comm_bannerNetworks::isPaused() || comm_fullscreenAds::isPaused() || comm_videoNetworks::isPaused());
  EXPECT_EQ(systemUi->log.count("setImmersiveSticky"), 2);

  const Json settingsBefore = comm_datasaver::create("settings1")->document();
  rt->dispatchSystemEvent("lowMemory");
  EXPECT_EQ(comm_datasaver::create("settings1")->document(), settingsBefore);

  rt->dispatchSystemEvent("exit");
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"pause", "resume", "stop"}));
  EXPECT_NE(crash->calls.last("log"), nullptr);
  EXPECT_EQ(crash->calls.last("log")->args["message"], "app event exit");
  EXPECT_EQ(setting(app_settings::fbSessionValid), false);
}

TEST_F(EventsTest, BoardHearsEventsOnlyWhileCurrent) {
  launch();
  auto screen = openBoard();
  rt->scenes().go("scene_main_menu");
  rt->advance(10);
  for (const char* e : {"suspend", "resume", "exit"}) rt->dispatchSystemEvent(e);
  EXPECT_TRUE(screen->calls.empty());
}

// A sign-out empties the friends' store and both leaderboards; holders keep an empty board.
TEST_F(EventsTest, SignOutForgetsTheFriends) {
  launch();
  CurrentUserData::setUser("me");
  auto& manager = social::FriendsManager::getInstance("me");
  manager.addFriend("f1");
  Leaderboard& board = Leaderboard::getInstance();
  board.addUserScore("f1", 30);
  Leaderboard::getInstance(true).addUserScore("f2", 3);
  ASSERT_TRUE(comm_datasaver::create(social::FriendsManager::kStore)->has("data"));

  rt->bus().dispatch("SignEvent", Json{{"phase", "signedIn"}});
  EXPECT_TRUE(board.hasUser("f1")) << "another phase changes nothing";

  rt->bus().dispatch("SignEvent", Json{{"phase", "signedOut"}});
  EXPECT_FALSE(board.hasUser("f1"));
  EXPECT_FALSE(board.hasData());
  EXPECT_EQ(Leaderboard::getInstance(true).maxLevel(), -1);
  EXPECT_FALSE(comm_datasaver::create(social::FriendsManager::kStore)->has("data"));
}

// The profile's sign-out empties each board once, on the event every sign-out sends: what is
// put on a board after that (here: a listener placing the guest) is not wiped by a second pass.
TEST_F(EventsTest, ProfileSignOutEmptiesTheFriendsAndEachBoardOnce) {
  // Pictures with their sizes, so the popups' buttons take taps.
  rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
  set(app_settings::maxSolvedLevelKey, 29);  // no restore question on the home screen
  launch();
  rt->advance(5000);
  auto& auth = dynamic_cast<native::ScriptedAuth&>(native::get<native::Auth>());
  auth.user = native::AuthUser{"u-42", "", "Lina", ""};
  CurrentUserData::setUser("u-42");
  auto& manager = social::FriendsManager::getInstance("u-42");
  manager.addFriend("f1");
  Leaderboard::getInstance().addUserScore("f1", 30);
  Leaderboard::getInstance(true).addUserScore("f2", 3);
  rt->bus().addListener("SignEvent", [](const Json& e) {
    if (e.value("phase", "") == "signedOut") Leaderboard::getInstance().addUserScore("guest", 1);
  });

  // Without a backend there is nothing to pull first: the sign-out keeps to the upload.
  remoteValue("syncPullBeforePush", "false");
  comm_datasaver::create(CurrentUserData::detail::storeNameOf("u-42"))->set("uploadedUserData", CurrentUserData::getProgress());
  popup_PlayerProfile::show();
  rt->advance(600);
  ASSERT_TRUE(testing_support::tapNamed(*rt, "signout"));
  ASSERT_TRUE(testing_support::tapNamed(*rt, "قم بحذف جميع البيانات"));
  ASSERT_TRUE(google->answerSignOut());
  rt->advance(1000);

  ASSERT_FALSE(CurrentUserData::isValid());
  EXPECT_FALSE(Leaderboard::getInstance().hasUser("f1"));
  EXPECT_TRUE(Leaderboard::getInstance().hasUser("guest")) << "the board was emptied a second time";
  EXPECT_EQ(Leaderboard::getInstance(true).maxLevel(), -1);
  EXPECT_FALSE(comm_datasaver::create(social::FriendsManager::kStore)->has("data"));
}

class BackAd : public comm_fullscreenAds::Network {
 public:
  std::string name() const override { return "test"; }
  bool onBackPressed() override { return showing; }
  bool showing = false;
};

class ParamsScene : public platform::Scene {
 public:
  void show(platform::ScenePhase phase, const Json& params) override {
    if (phase == platform::ScenePhase::Will) (*seen) = params;
  }
  std::shared_ptr<Json> seen = std::make_shared<Json>();
};

TEST_F(EventsTest, BackChainOrder) {
  launch();
  auto& sm = rt->scenes();
  std::vector<std::string> tried;
  auto handler = [&](std::string name, bool consume) {
    return [&tried, name, consume] {
      tried.push_back(name);
      return consume;
    };
  };
  auto ad = std::make_shared<BackAd>();
  comm_fullscreenAds::addNetwork(ad);

  // A showing ad takes it before anything else.
  ad->showing = true;
  sm.popupBack = {handler("popup1", true)};
  EXPECT_TRUE(rt->input().pressBack());
  EXPECT_TRUE(tried.empty());
  ad->showing = false;

  // Two popups: only the newest is asked; when it declines the overlay, then onBack.
  sm.popupBack = {handler("popup1", true), handler("popup2", false)};
  sm.overlayOnBack = handler("overlay", false);
  sm.onBack = handler("scene", true);
  EXPECT_TRUE(rt->input().pressBack());
  EXPECT_EQ(tried, (std::vector<std::string>{"popup2", "overlay", "scene"}));
  EXPECT_TRUE(sm.onBack);  // kept: it took the key
  EXPECT_EQ(sm.popupBack.size(), 2u);  // popups remove their own handlers
  EXPECT_FALSE(rt->exitRequested());

  // A declining onBack is cleared, so the next press skips it; with no returnTo the app exits.
  tried.clear();
  sm.popupBack.clear();
  sm.overlayOnBack = nullptr;
  sm.onBack = handler("scene", false);
  EXPECT_TRUE(rt->input().key("escape", platform::KeyPhase::Down));
  EXPECT_EQ(tried, (std::vector<std::string>{"scene"}));
  EXPECT_FALSE(sm.onBack);
  EXPECT_TRUE(rt->exitRequested());
}

TEST_F(EventsTest, BackGoesToReturnToWithItsParams) {
  launch();
  auto& sm = rt->scenes();
  auto seen = std::make_shared<Json>();
  sm.registerScene("scene_map", [seen] {
    auto s = std::make_unique<ParamsScene>();
    s->seen = seen;
    return s;
  });
  sm.returnTo = "scene_map";
  sm.returnParams = Json{{"isRamadan", true}};
  EXPECT_TRUE(rt->input().pressBack());
  EXPECT_EQ(*seen, (Json{{"isRamadan", true}}));
  EXPECT_TRUE(sm.returnParams.is_null());
  EXPECT_EQ(sm.returnTo, "scene_map");
  rt->advance(140);
  EXPECT_TRUE(sm.isChanging());
  rt->advance(20);
  EXPECT_FALSE(sm.isChanging());
  EXPECT_EQ(sm.currentSceneName(), "scene_map");
  EXPECT_FALSE(rt->exitRequested());

  // Home clears returnTo, so its first back press leaves the game.
  sm.go("scene_main_menu");
  rt->advance(10);
  EXPECT_TRUE(sm.returnTo.empty());
  EXPECT_TRUE(rt->input().pressBack());
  EXPECT_TRUE(rt->exitRequested());
}

TEST_F(EventsTest, OnlyBackGoingDownIsTaken) {
  launch();
  EXPECT_FALSE(rt->input().key("back", platform::KeyPhase::Up));
  EXPECT_FALSE(rt->input().key("a", platform::KeyPhase::Down));
  EXPECT_FALSE(rt->exitRequested());
}

class InviteTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    for (const char* id : {"me", "viaLink", "older", "newer"}) known(id);
    launch();
    // After the home scene: on the fixture's date (a Ramadan day) it shows its buttons at once,
    // which makes the guest the current user while nobody is signed in.
    CurrentUserData::setUser("me");
  }
  static void known(const std::string& id) { social::Player::get(id)->setData(Json{{"name", "player " + id}}); }
  void invite(Json data) { rt->bus().dispatch("invite", Json{{"data", std::move(data)}}); }
  std::string bannerFor() {
    auto b = NotificationCenter::current();
    return b ? b->options().player->getId() : "";
  }
};

TEST_F(InviteTest, NewestPendingRequestThatIsNotMineNorByLink) {
  invite(Json{{"me", {{"t", 90}}}, {"viaLink", {{"s", "1"}, {"t", 80}}}, {"older", {{"t", 10}}}, {"newer", {{"t", 50}}}});
  EXPECT_EQ(bannerFor(), "newer");

  NotificationCenter::current()->close();
  rt->advance(700);  // its slide-out
  invite(Json{{"me", {{"t", 90}}}, {"viaLink", {{"s", "1"}}}});
  EXPECT_EQ(bannerFor(), "");

  for (const Json& bad : {Json("text"), Json::array({1, 2}), Json()}) invite(bad);
  rt->bus().dispatch("invite", Json::object());
  EXPECT_EQ(bannerFor(), "");
}

TEST_F(InviteTest, SameSenderShowsOneBannerIn20Seconds) {
  invite(Json{{"newer", {{"t", 50}}}});
  auto first = NotificationCenter::current();
  ASSERT_TRUE(first);
  rt->advance(5000);
  invite(Json{{"newer", {{"t", 50}}}});
  EXPECT_EQ(NotificationCenter::current(), first);
  rt->advance(10000);  // the banner has closed itself
  EXPECT_EQ(bannerFor(), "");
  invite(Json{{"newer", {{"t", 50}}}});
  EXPECT_EQ(bannerFor(), "");  // 15 s after it showed
  rt->advance(5000);
  invite(Json{{"newer", {{"t", 50}}}});
  EXPECT_EQ(bannerFor(), "newer");
  EXPECT_NE(NotificationCenter::current(), first);
}

TEST_F(InviteTest, SenderWithoutDataLeavesTheGuardEmpty) {
  invite(Json{{"stranger", {{"t", 50}}}});
  EXPECT_EQ(bannerFor(), "");
  known("stranger");
  invite(Json{{"stranger", {{"t", 50}}}});
  EXPECT_EQ(bannerFor(), "stranger");
}

TEST_F(EventsTest, NotificationsReachTheHandler) {
  const Json release{{"type", "new release"}, {"releaseNumber", 99}};
  notifications->launch = Json{{"type", "remote"}, {"custom", release}};
  launch();
  EXPECT_EQ(alert->log.count("show"), 1);

  notifications->arrive(Json{{"type", "local"}, {"custom", release}});
  notifications->arrive(Json{{"type", "other"}, {"custom", release}});
  notifications->arrive(Json{{"type", "local"}});
  rt->advance(1);
  EXPECT_EQ(alert->log.count("show"), 2);
}

}  // namespace
}  // namespace maintest
