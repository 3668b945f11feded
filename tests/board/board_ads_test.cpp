// The board's ads on the scripted ads SDK: whether the banner shows (from level 3; not on the
// 960 x 640 iPhones when the configuration says so, nor on Android screens shorter than
// configured), the ad on leaving (the rewarded interstitial that the map offers next, else
// the full-screen one at most every 45 s) and the in-game interstitial that coin tiles bring
// from level 700, also at most every 45 s.
#include "board/board_scene_fixture.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/native/ads.hpp"
#include "platform/services/device.hpp"
#include "services/ads.hpp"
#include "support/ads_ready.hpp"

namespace boardtest {
namespace {

namespace native = platform::native;
using native::AdKind;
using native::AdPhase;

class BoardAdsTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    ads = &native::install<native::Ads>(std::make_unique<native::ScriptedAds>());
    config_deployment::setForTests(Json{{"admob_entrance_unit", "unit/entrance"},
                                        {"admob_unit_p1", "unit/p1"},
                                        {"admobVideo_unitId", "unit/video"},
                                        {"admobRewardInter_p1_unitId", "unit/ri-p1"},
                                        {"admob_ingame_banner", "unit/banner"}});
    app_configuration::resetRunCacheForTests();
    testing_support::adsReady(*ads);
    comm_fullscreenAds::init(nullptr);
    comm_rewardedInterstitial::init(nullptr);
  }
  void TearDown() override {
    platform::device::reset();
    comm_device::reload();
    config_deployment::setForTests(Json::object());
    BoardTest::TearDown();
  }
  // Opens map level `level` as the player's current one.
  scene_board* openCurrent(int level) {
    app_settings::set(app_settings::maxSolvedLevelKey, level - 1);
    return open({{"puzzleIndex", level}}, 50);
  }
  void leave(scene_board* b) {
    b->moveBack();
    rt->advance(400);
  }
  int shows(const std::string& unit) const {
    int n = 0;
    for (const auto& c : ads->log.calls()) n += c.op == "show" && c.args.value("unit", "") == unit;
    return n;
  }
  void send(AdPhase phase, AdKind kind, const std::string& unit) {
    ASSERT_TRUE(ads->send(phase, kind, unit, false));
    rt->advance(1);
  }
  // A full-screen ad of the unit shows and closes.
  void watched(const std::string& unit) {
    send(AdPhase::Displayed, AdKind::Interstitial, unit);
    send(AdPhase::Closed, AdKind::Interstitial, unit);
  }
  native::ScriptedAds* ads = nullptr;
};

TEST_F(BoardAdsTest, TheBannerShowsFromLevelThreeExceptOnExcludedScreens) {
  struct Case {
    const char* profile;
    int level;
    std::map<std::string, std::string> remote;
    bool banner;
  };
  const Case cases[] = {
      {"desktop", 2, {}, false},
      {"desktop", 3, {}, true},
      {"iphone-4", 3, {}, true},
      {"iphone-4", 3, {{"noBannerInShort", "true"}}, false},
      {"iphone-x", 3, {{"noBannerInShort", "true"}}, true},
      {"android-phone", 3, {}, true},  // 4.6 inches high, the limit 3.6
      {"android-phone", 3, {{"bannerLimitH", "4.7"}}, false},
      {"android-phone", 3, {{"bannerLimitH", "4.6"}}, true},
      {"android-phone-no-inches", 3, {{"bannerLimitH", "50"}}, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.profile) + " at level " + std::to_string(c.level) +
                             (c.remote.empty() ? "" : " with " + c.remote.begin()->first);
    platform::device::setProfile(*platform::device::profileNamed(c.profile));
    comm_device::reload();
    remote(c.remote);
    app_configuration::resetRunCacheForTests();
    auto* b = openCurrent(c.level);
    ASSERT_TRUE(b) << what;
    EXPECT_EQ(b->toShowBanner(), c.banner) << what;
    if (!c.banner) {
      EXPECT_EQ(b->bannerAdHeight(), 0) << what << ": no room kept for a banner";
    }
    leave(b);
  }
}

TEST_F(BoardAdsTest, LeavingLeavesTheRewardedOfferToTheMapElseShowsTheFullScreenAdAtMostEvery45Seconds) {
  // From level 400 a loaded rewarded interstitial, with no full-screen ad loaded, is the map's
  // to offer: the board shows nothing itself.
  auto* b = openCurrent(450);
  ASSERT_TRUE(b);
  send(AdPhase::Loaded, AdKind::RewardedInterstitial, "unit/ri-p1");
  leave(b);
  EXPECT_TRUE(rt->scenes().showRewardedInter);
  EXPECT_EQ(shows("unit/p1") + shows("unit/ri-p1"), 0);

  // Below level 400 the full-screen ad shows at once, then not again within 45 s.
  rt->scenes().showRewardedInter = false;
  b = openCurrent(20);
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/p1");
  leave(b);
  EXPECT_FALSE(rt->scenes().showRewardedInter);
  ASSERT_EQ(shows("unit/p1"), 1);
  watched("unit/p1");
  const platform::Ms shownAt = rt->now();
  b = openCurrent(20);
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/p1");
  rt->advance(44000 - (rt->now() - shownAt));
  leave(b);  // 44 s after the ad showed
  EXPECT_EQ(shows("unit/p1"), 1);
  b = openCurrent(20);
  rt->advance(2000);
  leave(b);  // 46 s after it
  EXPECT_EQ(shows("unit/p1"), 2);
}

TEST_F(BoardAdsTest, CoinTilesBringTheInGameInterstitialFromLevel700AtMostEvery45Seconds) {
  comm_fullscreenAds::load("enterance");
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  auto* b = openCurrent(699);
  ASSERT_TRUE(b);
  b->AddCoins({}, false);
  EXPECT_EQ(shows("unit/entrance"), 0) << "below level 700";
  leave(b);

  b = openCurrent(700);
  ASSERT_TRUE(b);
  b->AddCoins({}, true);
  EXPECT_EQ(shows("unit/entrance"), 0) << "the coins that finish the level";
  b->AddCoins({}, false);
  ASSERT_EQ(shows("unit/entrance"), 1);
  watched("unit/entrance");
  comm_fullscreenAds::load("enterance");
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  rt->advance(44000);
  b->AddCoins({}, false);
  EXPECT_EQ(shows("unit/entrance"), 1) << "44 s after the last one";
  rt->advance(2000);
  b->AddCoins({}, false);
  EXPECT_EQ(shows("unit/entrance"), 2) << "46 s after it";
}

}  // namespace
}  // namespace boardtest
