// The event map's coins: a milestone's coins flying into the counter, the milestones kept per
// event island (and read from the older single value once), milestones reached off the map
// paid at the show, the rewarded interstitial's coins, and leaving while coins fly.
#include <gtest/gtest.h>

#include "economy/coins_manager.hpp"
#include "event_map_fixture.hpp"
#include "events/stars_filler.hpp"
#include "foundation/config/config_deployment.hpp"
#include "platform/native/ads.hpp"
#include "services/ads.hpp"
#include "support/ads_ready.hpp"
#include "support/stage_query.hpp"

namespace {

using event_map_tests::EventMapScene;
using platform::Json;
using platform::Ref;

class EventMapCoinsTest : public EventMapScene {
 protected:
  // 28 stars on the bar, and level 15 just solved with 3 more.
  void milestoneAhead() {
    ramadanDay(16.5, {{"ramadanToBeCont", "\"xxx\""}});
    solve(14);
    Daily::dailySolved(*RamadanUtils::ramadanDayToDate(15), 3);
    app_settings::set(app_settings::showMonthlyProg, 15);
  }
  int shownCount() {
    auto t = std::dynamic_pointer_cast<platform::Text>(find("coinCount"));
    return t ? std::stoi(t->text()) : -1;
  }
  // Runs `ms` in steps of 10 ms, noting every value the counter shows.
  std::vector<int> watchCounter(platform::Ms ms) {
    std::vector<int> seen;
    for (platform::Ms t = 0; t < ms; t += 10) {
      const int n = shownCount();
      if (n >= 0 && (seen.empty() || seen.back() != n)) seen.push_back(n);
      rt->advance(10);
    }
    return seen;
  }
};

// 28 stars and 3 more: milestone 1 (30 stars) pays its 30 coins at once; three coins of ten
// fly into a counter that runs from the balance less 30 to the balance, beside the reward
// popup that names 60 as the next goal (30 more stars).
TEST_F(EventMapCoinsTest, AMilestoneFliesItsCoinsIntoTheCounter) {
  milestoneAhead();
  const int balance = coinsManager::coins();
  auto* s = open();
  ASSERT_TRUE(s);
  rt->advance(400);
  EXPECT_EQ(coinsManager::coins(), balance + 30);
  EXPECT_FALSE(find("coinCounter")) << "the counter waits for the stars";
  // The last star lands 300 + 500 + 800 + 1950 ms after the show.
  rt->advance(3550 - 400 - 50 + 20);
  ASSERT_TRUE(find("coinCounter"));
  EXPECT_EQ(count("flyingCoin"), 3);
  EXPECT_TRUE(testing_support::stageHasText(*rt, "إجمع 30 نجمة أخرى"));
  const auto seen = watchCounter(3000);
  EXPECT_EQ(seen, (std::vector<int>{balance, balance + 10, balance + 20, balance + 30}));
  EXPECT_EQ(count("flyingCoin"), 0);
  rt->advance(500);
  EXPECT_FALSE(find("coinCounter")) << "it goes after the last coin";
  EXPECT_EQ(coinsManager::coins(), balance + 30);
}

// Leaving while the stars fly (1000 ms) or while the coins fly (3700 ms): the coins stay paid,
// the counter goes with the map, and no reward popup follows.
TEST_F(EventMapCoinsTest, LeavingMidFlightKeepsTheCoinsAndShowsNoPopup) {
  for (const platform::Ms leaveAt : {1000, 3700}) {
    milestoneAhead();
    const int balance = coinsManager::coins();
    open();
    rt->advance(leaveAt);
    EXPECT_EQ(bool(find("coinCounter")), leaveAt > 3550) << leaveAt;
    closeOverlay();
    rt->scenes().go(scene_reference::kName);
    rt->advance(5000);
    EXPECT_EQ(coinsManager::coins(), balance + 30) << leaveAt;
    EXPECT_EQ(app_settings::getInt(app_settings::RamadanGiven), 1) << leaveAt;
    EXPECT_TRUE(app_settings::get(app_settings::showMonthlyProg).is_null()) << leaveAt;
    EXPECT_EQ(count("coinCounter"), 0) << leaveAt;
    EXPECT_EQ(count("flyingCoin"), 0) << leaveAt;
    EXPECT_TRUE(dialogTitle().empty()) << leaveAt;
    app_settings::set(eventTiers::kPaidSetting, nullptr);
    app_settings::set(app_settings::RamadanGiven, nullptr);
  }
}

// A level handed back without stars flies nothing: the lock goes at once and the back key
// finds the world map again.
TEST_F(EventMapCoinsTest, ALevelWithoutStarsReleasesTheLockAtOnce) {
  ramadanDay(5.3);
  solve(3);
  app_settings::set(app_settings::showMonthlyProg, 4);  // day 4 has no stars
  auto* s = open();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->flightLock);
  rt->advance(300);
  EXPECT_FALSE(s->flightLock);
  EXPECT_EQ(rt->scenes().returnTo, "scene_map");
  EXPECT_FALSE(rt->scenes().onBack);
  EXPECT_EQ(count("flyingStar"), 0);
}

// The paid milestones of each event island. With no record yet, the older single value
// speaks for the first island seen: RamadanGiven 1 blocks milestone 1 without
// monthlyUniqueGifts, and with it only for the island prizeGrantedFor names.
TEST_F(EventMapCoinsTest, PaidMilestonesAreKeptPerEventIsland) {
  struct Case {
    const char* unique;
    Json grantedFor;
    int paid;
  } cases[] = {{"false", nullptr, 1}, {"true", "mi_old", 0}, {"true", "mi_new", 1}};
  for (const auto& c : cases) {
    useRemote({{"monthlyUniqueGifts", c.unique}});
    app_settings::set(eventTiers::kPaidSetting, nullptr);
    app_settings::set(app_settings::RamadanGiven, 1);
    app_settings::set(app_settings::prizeGrantedFor, c.grantedFor);
    const std::string key = eventTiers::key("mi_new", 7);
    EXPECT_EQ(eventTiers::paid(key, "mi_new"), c.paid) << c.unique << " " << c.grantedFor;
    eventTiers::setPaid(key, "mi_new", 2);
    EXPECT_EQ(app_settings::getInt(app_settings::RamadanGiven), 2);
    EXPECT_EQ(app_settings::get(app_settings::prizeGrantedFor), std::string(c.unique) == "true" ? Json("mi_new") : c.grantedFor);
    // Once kept per island, another island or another year of the same one starts from none.
    EXPECT_EQ(eventTiers::paid(key, "mi_new"), 2);
    EXPECT_EQ(eventTiers::paid(eventTiers::key("mi_next", 8), "mi_next"), 0);
    EXPECT_EQ(eventTiers::paid(eventTiers::key("mi_new", 19), "mi_new"), 0);
  }
}

// Stars that came without a flight (the calendar, a server copy) reach milestones 1 and 2:
// both are paid at the show, their coins flying from the bar, and only once.
TEST_F(EventMapCoinsTest, MilestonesReachedOffTheMapArePaidAtTheShow) {
  ramadanDay(31.5, {{"ramadanToBeCont", "\"xxx\""}});
  solve(29);  // 58 stars
  Daily::dailySolved(*RamadanUtils::ramadanDayToDate(30), 3);  // 61
  app_settings::set(eventTiers::kPaidSetting, Json::object());
  const int balance = coinsManager::coins();
  auto* s = open();
  ASSERT_TRUE(s && s->starsFiller);
  const auto first = s->starsFiller->getAwardInfo(1), second = s->starsFiller->getAwardInfo(2);
  ASSERT_TRUE(first && second);
  ASSERT_LE(second->required, 61);
  EXPECT_EQ(coinsManager::coins(), balance + first->award + second->award);
  EXPECT_EQ(eventTiers::paid(s->tiersKey(), "ramadan"), 2);
  ASSERT_TRUE(find("coinCounter"));
  EXPECT_EQ(shownCount(), balance);
  rt->advance(6000);
  EXPECT_EQ(count("flyingCoin"), 0);
  EXPECT_EQ(coinsManager::coins(), balance + first->award + second->award);
  open();
  rt->advance(500);
  EXPECT_EQ(coinsManager::coins(), balance + first->award + second->award);
  EXPECT_FALSE(find("coinCounter"));
}

// A rewarded interstitial left waiting by the board shows at the map's show; its reward of 5
// coins is the player's as it is taken, and five coins fly from the centre, 80 ms apart (the
// last one after 8.5 x 80 ms), closing the reward popup when they are in.
TEST_F(EventMapCoinsTest, TheRewardedInterstitialsCoinsFlyFromTheCentre) {
  namespace native = platform::native;
  auto& ads = native::install<native::Ads>(std::make_unique<native::ScriptedAds>());
  config_deployment::setForTests(Json{{"admobRewardInter_p1_unitId", "unit/ri"}});
  testing_support::adsReady(ads);
  ramadanDay(5.3, {{"rewardedInterVal", "5"}});
  int selfCredited = 0;
  comm_rewardedInterstitial::setCoinsCreditor([&](int c) { selfCredited += c; });
  comm_rewardedInterstitial::load("P1");
  ASSERT_TRUE(ads.send(native::AdPhase::Loaded, native::AdKind::RewardedInterstitial, "unit/ri"));
  rt->advance(1);
  rt->scenes().showRewardedInter = true;
  auto* s = open();
  ASSERT_TRUE(s);
  EXPECT_FALSE(rt->scenes().showRewardedInter);
  EXPECT_EQ(dialogTitle(), comm_rewardedInterstitial::kOfferTitle);
  answer("positive");  // the offer's accepting button plays at once
  for (auto phase : {native::AdPhase::Displayed, native::AdPhase::Reward, native::AdPhase::Closed})
    ASSERT_TRUE(ads.send(phase, native::AdKind::RewardedInterstitial, "unit/ri"));
  rt->advance(100);
  ASSERT_EQ(dialogTitle(), comm_rewardedInterstitial::kRewardTitle);
  const int balance = coinsManager::coins();
  auto* popup = dynamic_cast<popup_scene*>(rt->scenes().overlay());
  ASSERT_TRUE(popup && popup->popupView()->positiveButton);
  rt->advance(400);  // the buttons pop in
  const auto tap = popup->popupView()->positiveButton->localToContent(0, 0);
  rt->input().tapAt(tap.x, tap.y);
  rt->advance(1);
  EXPECT_EQ(coinsManager::coins(), balance + 5) << "credited in full when taken";
  const auto top = rt->stage().topLayer();
  std::vector<Ref<platform::DisplayObject>> coins;
  for (int i = 1; i <= top->numChildren(); ++i)
    if (top->child(i)->name == "flyingCoin") coins.push_back(top->child(i));
  ASSERT_EQ(coins.size(), 5u);
  const auto& ca = rt->stage().content();
  for (const auto& c : coins) {
    EXPECT_NEAR(c->x, ca.centerX(), 1e-6);
    EXPECT_NEAR(c->y, ca.centerY(), 1e-6);
  }
  std::vector<platform::Ms> at(coins.size(), -1);
  for (platform::Ms t = 0; t <= 800; t += 10) {
    for (std::size_t i = 0; i < coins.size(); ++i)
      if (at[i] < 0 && coins[i]->alpha > 0) at[i] = t;
    rt->advance(10);
  }
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(double(at[i]), 80.0 * double(i + 1), 20) << "coin " << i + 1;
  EXPECT_NEAR(double(at[4]), 8.5 * 80, 20);
  rt->advance(3000);
  EXPECT_EQ(coinsManager::coins(), balance + 5);
  EXPECT_EQ(selfCredited, 0);
  EXPECT_TRUE(dialogTitle().empty()) << "the reward popup closed";
  config_deployment::setForTests(Json::object());
}

}  // namespace
