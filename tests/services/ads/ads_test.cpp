// The game's ad layers on the ads SDK: which placement an SDK event belongs to, ads shown
// once they have loaded, the rewarded video's close answer, the rewarded interstitial, the
// banner, the consent form and the offer wall's coins.
#include <gtest/gtest.h>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/offer_wall.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/device.hpp"
#include "services/ads.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
namespace native = platform::native;
using native::AdKind;
using native::AdPhase;

class AdsTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-ads");
    comm_datasaver::forgetAll();
    native::resetAll();
    ads = &native::install<native::Ads>(std::make_unique<native::ScriptedAds>());
    config_deployment::setForTests(Json{{"admob_entrance_unit", "unit/entrance"},
                                        {"admob_unit_p1", "unit/p1"},
                                        {"admobVideo_unitId", "unit/video"},
                                        {"admobRewardInter_p1_unitId", "unit/ri-p1"},
                                        {"admob_ingame_banner", "unit/banner"}});
  }
  void TearDown() override {
    platform::test_resets::runAll();
    native::resetAll();
    config_deployment::setForTests(Json::object());
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }
  // The units of the calls of op for kind, in order.
  std::vector<std::string> units(const std::string& op, AdKind kind) const {
    std::vector<std::string> out;
    for (const auto& c : ads->log.calls())
      if (c.op == op && c.args.value("kind", "") == native::nameOf(kind)) out.push_back(c.args.value("unit", ""));
    return out;
  }
  void send(AdPhase phase, AdKind kind, const std::string& unit, bool isError = false) {
    ASSERT_TRUE(ads->send(phase, kind, unit, isError));
    rt->advance(1);
  }
  std::string root_;
  native::ScriptedAds* ads = nullptr;
};

TEST_F(AdsTest, FullscreenEventsReachThePlacementOfTheirUnit) {
  std::vector<std::string> shown;
  comm_fullscreenAds::init([&](const std::string& name) { shown.push_back(name); });
  comm_fullscreenAds::load("P1");
  comm_fullscreenAds::load("enterance");
  EXPECT_EQ(units("load", AdKind::Interstitial), (std::vector<std::string>{"unit/p1", "unit/entrance"}));
  comm_fullscreenAds::load("P1");  // already loading: no second request
  EXPECT_EQ(units("load", AdKind::Interstitial).size(), 2u);

  send(AdPhase::Loaded, AdKind::Interstitial, "unit/p1");
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "loaded");
  EXPECT_EQ(comm_fullscreenAds::status("enterance"), "loading");
  send(AdPhase::Failed, AdKind::Interstitial, "unit/entrance", true);
  EXPECT_EQ(comm_fullscreenAds::status("enterance"), "");
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "loaded");
  // Events of other kinds and unknown units change no placement.
  send(AdPhase::Displayed, AdKind::RewardedVideo, "unit/p1");
  send(AdPhase::Displayed, AdKind::Interstitial, "unit/other");
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "loaded");

  comm_fullscreenAds::show("P1");
  EXPECT_EQ(units("show", AdKind::Interstitial), std::vector<std::string>{"unit/p1"});
  send(AdPhase::Displayed, AdKind::Interstitial, "unit/p1");
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "");
  EXPECT_TRUE(comm_eventRecorder::hasOccurredRecently("fullscreenAdShown", 10));
  EXPECT_EQ(shown, (std::vector<std::string>{"", "P1"}));  // a unit of no placement shows with no name
}

TEST_F(AdsTest, AnAdAskedForBeforeItLoadedShowsWhenItLoads) {
  comm_fullscreenAds::init(nullptr);
  comm_fullscreenAds::show("enterance", /*immediate=*/true);  // nothing loaded: nothing at all
  EXPECT_TRUE(units("load", AdKind::Interstitial).empty());
  comm_fullscreenAds::show("enterance");
  EXPECT_EQ(units("load", AdKind::Interstitial), std::vector<std::string>{"unit/entrance"});
  EXPECT_TRUE(units("show", AdKind::Interstitial).empty());
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  EXPECT_EQ(units("show", AdKind::Interstitial), std::vector<std::string>{"unit/entrance"});
  // Shown once: the next load of the placement does not show by itself.
  send(AdPhase::Displayed, AdKind::Interstitial, "unit/entrance");
  comm_fullscreenAds::load("enterance");
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 1u);
  // Within the span after a shown ad, showImmediateWithSpan shows nothing.
  EXPECT_FALSE(comm_fullscreenAds::showImmediateWithSpan("enterance", 60));
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 1u);

  // A loaded ad older than adsFreshSec (3500 s) is loaded again before it shows.
  rt->advance(3501 * 1000);
  EXPECT_TRUE(comm_fullscreenAds::showImmediateWithSpan("enterance", 60, /*checkFresh=*/true));
  EXPECT_EQ(units("load", AdKind::Interstitial).size(), 3u);
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 1u);
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 2u);
}

TEST_F(AdsTest, TheVideoTellsItsCloseListenerWhetherItPaid) {
  int rewards = 0;
  comm_videoNetworks::init([&] { ++rewards; });
  comm_videoNetworks::show();  // none loaded: nothing shows
  comm_videoNetworks::load();
  send(AdPhase::Loaded, AdKind::RewardedVideo, "unit/video");
  ASSERT_TRUE(comm_videoNetworks::isAvailable());
  for (bool paid : {true, false}) {
    SCOPED_TRACE(paid);
    std::vector<bool> closed;
    comm_videoNetworks::setCloseListener([&](bool rewarded) { closed.push_back(rewarded); });
    comm_videoNetworks::show();
    EXPECT_EQ(units("show", AdKind::RewardedVideo).back(), "unit/video");
    const auto loads = units("load", AdKind::RewardedVideo).size();
    send(AdPhase::Displayed, AdKind::RewardedVideo, "unit/video");
    EXPECT_EQ(units("load", AdKind::RewardedVideo).size(), loads + 1);  // the next one loads meanwhile
    if (paid) send(AdPhase::Reward, AdKind::RewardedVideo, "unit/video");
    send(AdPhase::Closed, AdKind::RewardedVideo, "unit/video");
    send(AdPhase::Closed, AdKind::RewardedVideo, "unit/video");  // the listener hears one close
    EXPECT_EQ(closed, std::vector<bool>{paid});
    send(AdPhase::Loaded, AdKind::RewardedVideo, "unit/video");
  }
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(units("show", AdKind::RewardedVideo).size(), 2u);
}

TEST_F(AdsTest, TheRewardedInterstitialLoadsItsOwnUnit) {
  comm_rewardedInterstitial::load("P2");  // not a placement
  comm_rewardedInterstitial::load("P1");
  comm_rewardedInterstitial::load("P1");
  EXPECT_EQ(units("load", AdKind::RewardedInterstitial), std::vector<std::string>{"unit/ri-p1"});
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/p1");
  EXPECT_FALSE(comm_rewardedInterstitial::isLoaded("P1"));
  send(AdPhase::Loaded, AdKind::RewardedInterstitial, "unit/ri-p1", /*isError=*/true);
  EXPECT_FALSE(comm_rewardedInterstitial::isLoaded("P1"));
  comm_rewardedInterstitial::load("P1");  // a failed load may be tried again
  send(AdPhase::Loaded, AdKind::RewardedInterstitial, "unit/ri-p1");
  EXPECT_TRUE(comm_rewardedInterstitial::isLoaded("P1"));
  EXPECT_TRUE(comm_eventRecorder::hasOccurredRecently("rewardedInterstitialLoadedP1", 10));
  EXPECT_EQ(units("load", AdKind::RewardedInterstitial).size(), 2u);
}

TEST_F(AdsTest, TheBannerHasTheSdksHeightAndShowsOnItsUnit) {
  ads->banner = {50, 0};
  EXPECT_EQ(comm_bannerNetworks::Height(), 50);
  comm_bannerNetworks::show();
  EXPECT_TRUE(comm_bannerNetworks::isShowing());
  EXPECT_EQ(units("show", AdKind::Banner), std::vector<std::string>{"unit/banner"});
  comm_bannerNetworks::hide();
  EXPECT_FALSE(comm_bannerNetworks::isShowing());
  EXPECT_EQ(ads->log.count("hideBanner"), 1);
}

TEST_F(AdsTest, TheConsentFormLoadsAndShowsOnlyWhenRequired) {
  for (auto status : {native::ConsentStatus::NotRequired, native::ConsentStatus::Required}) {
    SCOPED_TRACE(native::nameOf(status));
    Consent::resetForTests();
    ads->log.clear();
    ads->status = status;
    Consent::init();
    Consent::init();  // once per run
    EXPECT_EQ(ads->log.count("updateConsent"), 1);
    ASSERT_TRUE(ads->sendConsent(AdPhase::Refreshed));
    rt->advance(1);
    const bool required = status == native::ConsentStatus::Required;
    EXPECT_EQ(ads->log.count("loadConsentForm"), required ? 1 : 0);
    ASSERT_TRUE(ads->sendConsent(AdPhase::Loaded));
    rt->advance(1);
    EXPECT_EQ(ads->log.count("showConsentForm"), 1);  // a loaded form always shows
  }
  ads->log.clear();
  ASSERT_TRUE(ads->sendConsent(AdPhase::Loaded, /*isError=*/true));
  rt->advance(1);
  EXPECT_EQ(ads->log.count("showConsentForm"), 0);
}

TEST_F(AdsTest, OfferWallCoinsArePaidOnlyWhenSomeWereEarned) {
  auto& remote = native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
  remote.stage("offerwalls", R"(["fyber"])");
  remote.fetch(0, {});
  remote.completeFetches(true);
  rt->advance(1);
  auto& wall = native::install<native::OfferWall>(std::make_unique<native::ScriptedOfferWall>());
  std::vector<int> paid;
  for (int earned : {0, 25}) {
    comm_offerwalls::refreshCoins([&](int coins) { paid.push_back(coins); });
    ASSERT_TRUE(wall.answerCoins(earned));
    rt->advance(1);
  }
  EXPECT_EQ(paid, std::vector<int>{25});
}

}  // namespace

// The tracking request before a placement: iOS only, from idfaLevel, for the listed
// placements; the game's own explanation first when asked for, whose decline stops the
// requests for the run.
TEST_F(AdsTest, TrackingRequestOnIosForListedPlacements) {
  EXPECT_FALSE(comm_fullscreenAds::showIDFA("P1")) << "not on this platform";
  platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
  comm_device::reload();
  app_configuration::resetRunCacheForTests();
  EXPECT_TRUE(comm_fullscreenAds::showIDFA("P1"));
  EXPECT_FALSE(comm_fullscreenAds::showIDFA("BACK")) << "not a listed placement";
  EXPECT_EQ(ads->log.count("requestTracking"), 1);

  auto& remote = native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
  remote.stage("idfaLevel3", "5");
  remote.stage("showMyIfdaPopup3", "true");
  remote.fetch(0, {});
  remote.completeFetches(true);
  rt->runUntilIdle();
  app_configuration::resetRunCacheForTests();
  EXPECT_FALSE(comm_fullscreenAds::showIDFA("P1")) << "below idfaLevel";
  app_settings::set(app_settings::maxSolvedLevelKey, 4);
  EXPECT_TRUE(comm_fullscreenAds::showIDFA("P1"));
  EXPECT_EQ(ads->log.count("requestTracking"), 1) << "the explanation comes first";
  EXPECT_EQ(comm_eventRecorder::timesOccured("idfaMyPopupShown"), 1);
  platform::device::reset();
  comm_device::reload();
}
