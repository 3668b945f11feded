// The map's flows as the player sees them, drawn from the generated art: the update
// announcement's two pages, the sign-in prompt, coins flying into the counter, the treasure
// explanation, the daily button with its star badge and the rewarded interstitial's reward.
// The pictures go to $PV_SHOT_DIR, else "flows_shots" in this run's shot folder.
#include "economy/coins_manager.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "daily/daily_progress.hpp"
#include "friends/scene_defeat_friend.hpp"
#include "map/map_daily.hpp"
#include "map/map_flows.hpp"
#include "map/map_prompts.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "map/treasures.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/service.hpp"
#include "services/ads.hpp"
#include "support/shot_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "support/ads_ready.hpp"

namespace {

using platform::Json;
using platform::Ref;

// Every test brings the map into a state, runs virtual time to a chosen moment and shoots the
// picture. The waits are therefore part of the result: changing one changes what the picture
// catches. The assertions guard the setup, so that a missing object stops the test before its
// picture.
class FlowShots : public ShotTest {
 protected:
  FlowShots() : ShotTest("flows_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    platform::test_resets::runAll();
    config_deployment::setForTests(Json::object());
    startRuntime(800, 1422, 0.5);
    rt_->setFrameHook({});
    scene_map::registerScene();
    scene_reference::registerScene();
    // Empty scenes under the names the flows may go to, so that leaving the map finds a registered
    // target.
    for (const char* s : {"scene_board", "scene_main_menu", "scene_wheel", "scene_defeatFriend"})
      rt_->scenes().registerScene(s, [] { return std::make_unique<platform::Scene>(); });
    map_flows::install();
    // Prompts are marked as already shown, so they do not cover the pictures. A test that wants
    // one takes its mark back before it opens the map.
    for (const char* k : {app_settings::wheelStartShown, app_settings::dailyExp, app_settings::treasureExp})
      app_settings::set(k, true);
    app_settings::set(app_settings::updatePopupShown, true);
    app_settings::set(app_settings::lastRateAt, 100000);
    app_settings::set(app_settings::fbLoginDialogShown, 100000);
  }
  void TearDown() override {
    // The flows put in by map_flows::install are held statically and would stay for later tests.
    scene_map::flows() = {};
    NetworkClock::reset();
    platform::test_resets::runAll();
    platform::native::resetAll();
    ShotTest::TearDown();
  }
  // Passes through scene_reference so that the map is entered anew even if it is showing already.
  // The level is stored as the last solved one, so open(30) writes 29. The result is null if no
  // scene_map is there afterwards.
  scene_map* open(int level) {
    if (rt_->scenes().overlay()) rt_->scenes().hideOverlay();
    rt_->scenes().go(scene_reference::kName);
    rt_->advance(50);
    app_settings::set(app_settings::maxSolvedLevelKey, level - 1);
    rt_->scenes().go(scene_map::kName);
    rt_->advance(50);
    return dynamic_cast<scene_map*>(rt_->scenes().getScene(scene_map::kName));
  }
  // Searches depth first and returns the first match in child order, or null; children are
  // numbered from 1.
  static Ref<platform::DisplayObject> named(const Ref<platform::DisplayObject>& o, const std::string& name) {
    if (!o) return nullptr;
    if (o->name == name) return o;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (int i = 1; i <= g->numChildren(); ++i)
        if (auto f = named(g->child(i), name)) return f;
    return nullptr;
  }
};

TEST_F(FlowShots, UpdateAnnouncementAndSignInPrompt) {
  // Takes back the mark from SetUp, so the announcement comes up on this visit.
  app_settings::set(app_settings::updatePopupShown, nullptr);
  open(30);
  rt_->advance(3500);
  shoot("update_page1.png");
  auto more = named(rt_->stage().root(), map_prompts::kUpdateMore);
  ASSERT_TRUE(more);
  // The second page is reached by a real tap on the button, at its origin in content coordinates.
  const auto at = more->localToContent(0, 0);
  rt_->input().tapAt(at.x, at.y);
  rt_->advance(3500);
  shoot("update_page2.png");

  // Replaces the 100000 from SetUp with a level below the 12 opened next, which lets the sign-in
  // prompt appear.
  app_settings::set(app_settings::fbLoginDialogShown, 6);
  app_settings::set(app_settings::fbLoginDialogCount, 1);
  open(12);
  rt_->advance(800);
  shoot("signin_save.png");
}

TEST_F(FlowShots, CoinsFlyIntoTheCounterThenTheChest) {
  app_settings::set(app_settings::treasureExp, nullptr);
  scene_map* m = open(20);
  ASSERT_TRUE(m);
  // Six coins, one for each point, all starting from the same spot.
  m->giveCoins(std::vector<platform::Point>(6, platform::Point{420, 900}), false);
  rt_->advance(1200);
  shoot("coins_flying.png");
  // The coins must have finished before the explanation can be seen; with the next wait the second
  // picture is taken 4600 ms after they set off.
  rt_->advance(2500);
  rt_->advance(900);
  shoot("treasure_explanation.png");
}

TEST_F(FlowShots, DailyButtonWithItsStarBadge) {
  timetest::TimePeer peer;
  NetworkClock::setTimeSourceUrl(peer.url());
  // The badge needs a synced clock, so this has to be done before the map opens.
  NetworkClock::sync();
  rt_->runUntilIdle(20000);
  // Three stars in the peer's current month, March 2026, give the badge a total of 3.
  dailyProgress::dailySolved(date(2026, 3, 3), 3);
  open(40);
  rt_->advance(1800);
  shoot("daily_badge.png");
}

// The rewarded interstitial's offer with its countdown, then the passed-friend overlay over the
// map once its pictures have come in.
TEST_F(FlowShots, RewardedOfferAndPassedFriend) {
  namespace native = platform::native;
  auto& ads = native::install<native::Ads>(std::make_unique<native::ScriptedAds>());
  config_deployment::setForTests(Json{{"admobRewardInter_p1_unitId", "unit/ri"}});
  testing_support::adsReady(ads);
  // The load comes before the Loaded event below, which answers it; both go by the unit id set in
  // the config above.
  comm_rewardedInterstitial::load("P1");
  ASSERT_TRUE(ads.send(native::AdPhase::Loaded, native::AdKind::RewardedInterstitial, "unit/ri"));
  rt_->advance(1);
  // Set before the map opens, as the offer is made on the visit.
  rt_->scenes().showRewardedInter = true;
  open(40);
  rt_->advance(1000);
  shoot("rewarded_offer.png");

  rt_->scenes().hideOverlay();
  rt_->advance(50);
  // Takes the place of the empty scene registered under this name in SetUp, since here the real
  // overlay is to be drawn.
  rt_->scenes().registerScene(scene_defeatFriend::kName, [] { return std::make_unique<scene_defeatFriend>(); });
  platform::SceneOptions o;
  o.isModal = true;
  o.params = Json{{"me", {{"id", "me"}, {"name", "أحمد"}}},
                  {"loser", {{"id", "f1"}, {"name", "سارة"}}},
                  {"levelNum", 51},
                  {"myRank", 2},
                  {"loserRank", 3}};
  rt_->scenes().showOverlay(scene_defeatFriend::kName, o);
  rt_->advance(3500);
  shoot("passed_friend.png");
}

}  // namespace
