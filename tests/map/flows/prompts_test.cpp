// The between-level prompts over several visits: the sign-in prompt's forms and pacing, its
// warning once, the update announcement holding the slot, the wheel introduction's window,
// the rating prompt's rule, and the rewarded-interstitial offer at its moments.
#include "economy/coins_manager.hpp"
#include "economy/scene_wheel.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/display/on_screen.hpp"
#include "flows_fixture.hpp"
#include "foundation/config/config_deployment.hpp"
#include "platform/native/ads.hpp"
#include "services/ads.hpp"
#include "map/map_prompts.hpp"
#include "map/treasures.hpp"
#include "support/ads_ready.hpp"

namespace flows_tests {
namespace {

class Prompts : public FlowsTest {
 protected:
  void SetUp() override {
    FlowsTest::SetUp();
    app_settings::set(app_settings::fbLoginDialogShown, nullptr);
  }
};

TEST_F(Prompts, SignInPromptAlternatesItsFormsAndWarnsOnce) {
  scene_map* m = openMap(6);
  ASSERT_TRUE(m);
  EXPECT_EQ(dialogTitle(), map_prompts::kFriendsTitle);  // count 0: the friends form
  EXPECT_EQ(m->showingDialog, "login");
  EXPECT_EQ(app_settings::get(app_settings::fbLoginDialogShown), 6);
  // The glow under the text turns once in 6 s.
  auto glow = find("signGlow");
  ASSERT_TRUE(glow);
  const double turned = glow->rotation;
  rt->advance(1500);
  EXPECT_NEAR(glow->rotation - turned, 90, 5);
  answer("negative");
  EXPECT_TRUE(dialogTitle().empty()) << "declining the friends form warns of nothing";

  openMap(7);
  EXPECT_TRUE(dialogTitle().empty()) << "no threshold passed";

  openMap(12);
  EXPECT_EQ(dialogTitle(), map_prompts::kSaveTitle);
  answer("negative");
  EXPECT_EQ(dialogTitle(), map_prompts::kWarnTitle);
  closeOverlay();

  openMap(21);
  EXPECT_EQ(dialogTitle(), map_prompts::kFriendsTitle);
  closeOverlay();
  openMap(50);
  EXPECT_EQ(dialogTitle(), map_prompts::kSaveTitle);
  answer("negative");
  EXPECT_TRUE(dialogTitle().empty()) << "the warning shows once";
}

// A jump over several thresholds prompts once, and not again until the next one.
TEST_F(Prompts, AJumpOverThresholdsPromptsOnce) {
  app_settings::set(app_settings::fbLoginDialogShown, 6);
  const std::vector<std::pair<int, bool>> visits{{25, true}, {25, false}, {26, false}, {49, false}, {50, true}};
  for (auto [level, prompts] : visits) {
    scene_map* m = openMap(level);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->showingDialog == "login", prompts) << level;
  }
}

// At level 30 and above the update announcement opens once and holds the slot for the visit.
TEST_F(Prompts, UpdateAnnouncementHoldsTheSlot) {
  app_settings::set(app_settings::updatePopupShown, nullptr);
  app_settings::set(app_settings::wheelStartShown, nullptr);
  app_settings::set(app_settings::dailyExp, nullptr);
  app_settings::set(app_settings::lastRateAt, 0);
  useRemote({{"showWheelAt", "30"}, {"askRateAt", "[30]"}, {"facebookLoginSuggest", "[30]"}});
  scene_map* m = openMap(30);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->showingDialog, "newLevelMode");
  EXPECT_TRUE(shows(map_prompts::kUpdateTitle));
  EXPECT_TRUE(dialogTitle().empty()) << "no sign-in, wheel, rating or daily dialog";
  EXPECT_FALSE(wasOpened("scene_wheel"));
  EXPECT_EQ(app_settings::get(app_settings::lastRateAt), 0);
  EXPECT_TRUE(app_settings::get(app_settings::dailyExp).is_null());

  // Two pages: the first tap turns it, the second closes it.
  rt->advance(3000);
  auto more = find(map_prompts::kUpdateMore);
  ASSERT_TRUE(more);
  auto tapOn = [&](const Ref<platform::DisplayObject>& o) {
    const auto at = o->localToContent(0, 0);
    rt->input().tapAt(at.x, at.y);
    rt->advance(1500);
  };
  // The buttons made after it lie under its dim, so the wheel cannot open over it.
  auto popup = find("popup");
  ASSERT_TRUE(popup);
  for (const char* button : {"wheel", "settings", "friends", "daily"}) {
    auto b = find(button);
    ASSERT_TRUE(b) << button;
    EXPECT_LT(m->view()->indexOf(b.get()), m->view()->indexOf(popup.get())) << button;
  }
  const auto wheel = m->wheelGroup->contentBounds();
  rt->input().tapAt((wheel.xMin + wheel.xMax) / 2, (wheel.yMin + wheel.yMax) / 2);
  rt->advance(500);
  EXPECT_FALSE(wasOpened("scene_wheel"));
  tapOn(more);
  EXPECT_TRUE(shows(map_prompts::kUpdateLine));
  EXPECT_TRUE(shows(map_prompts::kUpdateStart));
  tapOn(more);
  EXPECT_FALSE(shows(map_prompts::kUpdateTitle));

  m = openMap(31);
  EXPECT_FALSE(shows(map_prompts::kUpdateTitle)) << "once";
}

// The wheel overlay's coin counter stands 20 units in from the right edge and 20 below the
// safe top, where the map's daily button is: the map's corner buttons go while it shows.
TEST_F(Prompts, TheWheelsCoinCounterHasItsCornerToItself) {
  rt->scenes().registerScene(scene_wheel::kName, [] { return std::make_unique<scene_wheel>(); });
  scene_map* m = openMap(30);
  ASSERT_TRUE(m && m->dailyView && m->settingsIcon);
  const auto W = rt->stage().content().width;
  ASSERT_TRUE(scene_wheel::open());
  rt->advance(1000);
  auto counter = find("coins");
  ASSERT_TRUE(counter);
  const auto box = counter->contentBounds();
  EXPECT_NEAR(box.xMax, W - 20, 1);
  EXPECT_NEAR(box.yMin, comm_device::safeAreaTop() + 20, 1);
  for (const auto& shown : platform::onscreen::shownObjects(rt->stage())) {
    const std::string& name = shown.object->name;
    if (name != "daily" && name != "settings" && name != "friends") continue;
    ADD_FAILURE() << name << " shows under the wheel overlay at [" << shown.box.xMin << " " << shown.box.yMin << " "
                  << shown.box.xMax << " " << shown.box.yMax << "]";
  }
  closeOverlay();
  for (const char* name : {"daily", "settings", "friends"}) {
    auto b = find(name);
    ASSERT_TRUE(b) << name;
    EXPECT_TRUE(b->isVisible) << name << " is back once the overlay has gone";
  }
}

TEST_F(Prompts, WheelIntroductionOnceInItsWindow) {
  app_settings::set(app_settings::fbLoginDialogShown, 100000);
  app_settings::set(app_settings::wheelStartShown, nullptr);
  openMap(4);
  EXPECT_FALSE(wasOpened("scene_wheel"));
  scene_map* m = openMap(9);
  EXPECT_FALSE(wasOpened("scene_wheel")) << "past showWheelAt + 3";
  m = openMap(8);
  ASSERT_TRUE(m);
  EXPECT_TRUE(wasOpened("scene_wheel"));
  EXPECT_EQ(m->showingDialog, "wheel");
  opened().clear();
  openMap(8);
  EXPECT_FALSE(wasOpened("scene_wheel"));
}

TEST_F(Prompts, RatingAtItsLevelsAndTheCardLevelForEveryone) {
  app_settings::set(app_settings::fbLoginDialogShown, 100000);
  app_settings::set(app_settings::lastRateAt, 0);
  openMap(15);  // the card level, never rated: the platform's review request
  EXPECT_EQ(app_settings::get(app_settings::lastRateAt), 15);
  app_settings::set(app_settings::rateTimes, 1);
  openMap(28);
  EXPECT_EQ(app_settings::get(app_settings::lastRateAt), 15) << "rated once: nothing at 28";
  app_settings::set(app_settings::rateTimes, 0);
  openMap(20);
  EXPECT_EQ(app_settings::get(app_settings::lastRateAt), 15) << "not a rating level";
  openMap(28);
  EXPECT_EQ(app_settings::get(app_settings::lastRateAt), 28);
  EXPECT_FALSE(dialogTitle().empty()) << "the rating popup";
}

// The pending rewarded interstitial: offered at the show unless a friend was passed, then when
// the passed-friend overlay hides.
TEST_F(Prompts, RewardedOfferWaitsForThePassedFriendOverlay) {
  app_settings::set(app_settings::fbLoginDialogShown, 100000);
  auto& scenes = rt->scenes();
  scenes.showRewardedInter = true;
  scene_map* m = openMap(40);
  ASSERT_TRUE(m);
  EXPECT_FALSE(scenes.showRewardedInter) << "offered at the show";

  scenes.showRewardedInter = true;
  m = openMap(41);
  ASSERT_TRUE(m);
  scenes.showRewardedInter = true;  // set while the friend check said "defeat"
  m->showingDialog = "defeat";
  map_prompts::offerRewardedInterstitial(*m);
  EXPECT_TRUE(scenes.showRewardedInter) << "not at the show";
  m->awardingCard = true;
  m->onDefeatHide();
  EXPECT_TRUE(scenes.showRewardedInter) << "not while an island award runs";
  m->awardingCard = false;
  m->onDefeatHide();
  EXPECT_FALSE(scenes.showRewardedInter);
}

// A reward taken in the interstitial's reward popup flies into the map's counter and closes
// the popup when the coins have landed; once the map has hidden, the interstitial pays itself.
TEST_F(Prompts, RewardGoesThroughTheMapWhileItShows) {
  namespace native = platform::native;
  auto& ads = native::install<native::Ads>(std::make_unique<native::ScriptedAds>());
  config_deployment::setForTests(Json{{"admobRewardInter_p1_unitId", "unit/ri"}});
  testing_support::adsReady(ads);
  app_settings::set(app_settings::fbLoginDialogShown, 100000);
  int credited = 0;
  comm_rewardedInterstitial::setCoinsCreditor([&](int c) { credited += c; });
  auto watch = [&] {
    comm_rewardedInterstitial::load("P1");
    ASSERT_TRUE(ads.send(native::AdPhase::Loaded, native::AdKind::RewardedInterstitial, "unit/ri"));
    rt->advance(1);
  };
  auto finish = [&] {
    for (auto phase : {native::AdPhase::Displayed, native::AdPhase::Reward, native::AdPhase::Closed})
      ASSERT_TRUE(ads.send(phase, native::AdKind::RewardedInterstitial, "unit/ri"));
    rt->advance(100);
    EXPECT_EQ(dialogTitle(), comm_rewardedInterstitial::kRewardTitle);
  };

  watch();
  rt->scenes().showRewardedInter = true;
  scene_map* m = openMap(40);
  ASSERT_TRUE(m);
  EXPECT_EQ(dialogTitle(), comm_rewardedInterstitial::kOfferTitle);
  answer("positive");  // the offer's accepting button plays at once
  EXPECT_EQ(ads.count("show", native::AdKind::RewardedInterstitial), 1);
  const int before = coinsManager::coins();
  finish();
  answer("positive");
  EXPECT_EQ(countIn(rt->stage().topLayer(), "flyingCoin"), 12);
  rt->advance(4000);
  EXPECT_EQ(coinsManager::coins(), before + 12);
  EXPECT_EQ(credited, 0);
  EXPECT_TRUE(dialogTitle().empty());

  // The map hides before the reward is taken: the listener is gone.
  watch();
  rt->scenes().showRewardedInter = true;
  m = openMap(40);
  rt->scenes().go("scene_board");
  rt->advance(6000);  // the offer's countdown plays the video
  EXPECT_EQ(ads.count("show", native::AdKind::RewardedInterstitial), 2);
  finish();
  answer("positive");
  EXPECT_EQ(credited, 12);
}

// The offer counts down in ticks of 900 ms and plays the video over itself when it runs out; a
// video that pays nothing takes the offer with it. Declining records the refusal; an ad asked
// for before it loaded plays without the offer once it loads.
TEST_F(Prompts, OfferCountsDownToTheVideo) {
  namespace native = platform::native;
  auto& ads = native::install<native::Ads>(std::make_unique<native::ScriptedAds>());
  config_deployment::setForTests(Json{{"admobRewardInter_p1_unitId", "unit/ri"}});
  testing_support::adsReady(ads);
  auto offer = [&] {
    comm_rewardedInterstitial::load("P1");
    ASSERT_TRUE(ads.send(native::AdPhase::Loaded, native::AdKind::RewardedInterstitial, "unit/ri"));
    rt->advance(1);
    comm_rewardedInterstitial::show("P1");
    rt->advance(200);
  };
  auto label = [&]() -> std::string {
    std::string out;
    for (const auto& t : texts())
      if (t.find("الفيديو سيبدأ بعد") != std::string::npos) out = t;
    return out;
  };
  const auto played = [&] { return ads.count("show", native::AdKind::RewardedInterstitial); };

  offer();
  EXPECT_EQ(dialogTitle(), comm_rewardedInterstitial::kOfferTitle);
  EXPECT_EQ(count("offerCountdown"), 1);
  EXPECT_TRUE(shows("تريد نقاط مجانيّة!\n\nشاهد هذا الفيديو وأحصل على 12 قطعة ذهبية"));
  EXPECT_EQ(label(), "الفيديو سيبدأ بعد 6...");
  rt->advance(900);
  EXPECT_EQ(label(), "الفيديو سيبدأ بعد 5...");
  rt->advance(4300);  // 5400 ms in all
  EXPECT_EQ(played(), 1) << "played by the countdown";
  EXPECT_EQ(dialogTitle(), comm_rewardedInterstitial::kOfferTitle) << "left open under the video";
  for (auto phase : {native::AdPhase::Displayed, native::AdPhase::Closed})
    ASSERT_TRUE(ads.send(phase, native::AdKind::RewardedInterstitial, "unit/ri"));
  rt->advance(600);
  EXPECT_TRUE(dialogTitle().empty()) << "no reward: the offer goes with the video";

  offer();
  answer("negative");
  rt->advance(6000);
  EXPECT_EQ(played(), 1) << "declined: no video, and the countdown stopped";
  EXPECT_EQ(app_settings::get(app_settings::rewardedInterP1Answer), "10");

  // The declined ad stays loaded; once it is gone, a show loads it first.
  ASSERT_TRUE(ads.send(native::AdPhase::Failed, native::AdKind::RewardedInterstitial, "unit/ri"));
  rt->advance(1);
  ASSERT_FALSE(comm_rewardedInterstitial::isLoaded("P1"));
  comm_rewardedInterstitial::show("P1");
  rt->advance(10);
  EXPECT_TRUE(dialogTitle().empty());
  ASSERT_TRUE(ads.send(native::AdPhase::Loaded, native::AdKind::RewardedInterstitial, "unit/ri"));
  rt->advance(1);
  EXPECT_EQ(played(), 2) << "played once loaded, without the offer";
  EXPECT_TRUE(dialogTitle().empty());
}

}  // namespace
}  // namespace flows_tests
