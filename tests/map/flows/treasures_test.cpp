// The coin treasures' payout: the flight and the crediting, leaving the map mid-flight, the
// rewarded payout and the explanation popup with its chest.
#include "economy/coins_manager.hpp"
#include "flows_fixture.hpp"
#include "map/treasures.hpp"

namespace flows_tests {
namespace {

std::vector<platform::Point> pointsAt(int n, double x = 300, double y = 700) {
  return std::vector<platform::Point>(std::size_t(n), platform::Point{x, y});
}

class Treasures : public FlowsTest {
 protected:
  void SetUp() override {
    FlowsTest::SetUp();
    changes = 0;
    rt->bus().addListener(coinsManager::kChangedEvent, [this](const Json&) { ++changes; });
  }
  // The coins now flying (popped in or not yet).
  int flying() { return count("flyingCoin"); }
  // When each flying coin in the layer first showed, in ms from now, stepping 10 ms at a time
  // for `span` ms (-1: never showed).
  std::vector<platform::Ms> popTimes(const Ref<platform::Group>& layer, platform::Ms span) {
    std::vector<Ref<platform::DisplayObject>> coins;
    for (int i = 1; i <= layer->numChildren(); ++i)
      if (layer->child(i)->name == "flyingCoin") coins.push_back(layer->child(i));
    std::vector<platform::Ms> at(coins.size(), -1);
    for (platform::Ms t = 0; t <= span; t += 10) {
      for (std::size_t i = 0; i < coins.size(); ++i)
        if (at[i] < 0 && coins[i]->alpha > 0) at[i] = t;
      rt->advance(10);
    }
    return at;
  }
  int shownBalance() {
    auto t = std::dynamic_pointer_cast<platform::Text>(find("coinCount"));
    return t ? std::stoi(t->text()) : -1;
  }
  int changes = 0;
};

// Ten coins: credited whole at once, shown landing one by one, the ninth popping in after
// 9 x 250 ms and the tenth after 13.5 x 250 ms; the balance is announced once at the end.
TEST_F(Treasures, PayoutCreditsAtOnceAndShowsTheCoinsLanding) {
  scene_map* m = openMap(20);
  ASSERT_TRUE(m);
  const int before = coinsManager::coins();
  changes = 0;
  m->giveCoins(pointsAt(10), false);
  EXPECT_EQ(coinsManager::coins(), before + 10);
  EXPECT_EQ(changes, 0) << "credited silently";
  ASSERT_TRUE(m->coinsGroup);
  EXPECT_EQ(shownBalance(), before);
  EXPECT_EQ(flying(), 10);

  const auto at = popTimes(m->view(), 1000 + 3375);
  ASSERT_EQ(at.size(), 10u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(double(at[i]), 250.0 * double(i + 1), 20) << "coin " << i + 1;
  EXPECT_NEAR(double(at[9]), 3375, 20) << "the last coin lands last";
  rt->advance(3000);
  EXPECT_EQ(flying(), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(m->coinsGroup);
  EXPECT_EQ(coinsManager::coins(), before + 10);
}

TEST_F(Treasures, LeavingTheMapMidFlightLosesNothing) {
  scene_map* m = openMap(20);
  ASSERT_TRUE(m);
  const int before = coinsManager::coins();
  app_settings::setCoinsGiven("ship");  // as a decoration records its key before paying
  m->giveCoins(pointsAt(10), false);
  rt->advance(1600);  // a coin or two has landed
  changes = 0;
  rt->scenes().go("scene_board");
  rt->advance(3000);
  EXPECT_EQ(coinsManager::coins(), before + 10);
  EXPECT_EQ(changes, 1) << "the balance is announced when the flight is cut short";
  EXPECT_TRUE(app_settings::getCoinsGiven("ship"));
  EXPECT_EQ(count("coinCounter"), 0);
  EXPECT_FALSE(map());
}

// The first payout ever is followed by the explanation; its chest pays three coins more once.
TEST_F(Treasures, ExplanationOnceWithItsChest) {
  app_settings::set(app_settings::treasureExp, nullptr);
  scene_map* m = openMap(20);
  ASSERT_TRUE(m);
  const int before = coinsManager::coins();
  m->giveCoins(pointsAt(2), false);
  rt->advance(4000);
  EXPECT_EQ(dialogTitle(), treasures::kExplainTitle);
  EXPECT_EQ(app_settings::get(app_settings::treasureExp), Json(true));

  std::size_t reported = 0;
  app_settings::setSecretRevealedListener([&](std::size_t n) { reported = n; });
  auto chest = find("treasureChest");
  ASSERT_TRUE(chest);
  rt->advance(800);
  const auto at = chest->localToContent(0, 0);
  rt->input().tapAt(at.x, at.y);
  rt->advance(300);
  rt->input().tapAt(at.x, at.y);  // a second tap while it beats pays nothing more
  rt->advance(5000);
  EXPECT_TRUE(app_settings::getCoinsGiven(treasures::kChestKey));
  EXPECT_EQ(reported, 1u);
  EXPECT_EQ(coinsManager::coins(), before + 2 + treasures::kChestCoins);
  EXPECT_NE(dialogTitle(), treasures::kExplainTitle) << "no second explanation";
}

// The rewarded interstitial's coins: 80 ms apart above every overlay, the last after
// 15.5 x 80 ms; no explanation follows.
TEST_F(Treasures, RewardedPayoutIsQuickerAndExplainsNothing) {
  app_settings::set(app_settings::treasureExp, nullptr);
  scene_map* m = openMap(20);
  ASSERT_TRUE(m);
  const int before = coinsManager::coins();
  m->giveCoins(pointsAt(12), true);
  EXPECT_EQ(countIn(rt->stage().topLayer(), "flyingCoin"), 12);
  EXPECT_TRUE(findIn(rt->stage().topLayer(), "coinCounter"));
  const auto at = popTimes(rt->stage().topLayer(), 1400);
  ASSERT_EQ(at.size(), 12u);
  EXPECT_NEAR(double(at[0]), 80, 20);
  EXPECT_NEAR(double(at[10]), 880, 20);
  EXPECT_NEAR(double(at[11]), 1240, 20);
  rt->advance(3000);
  EXPECT_EQ(coinsManager::coins(), before + 12);
  EXPECT_TRUE(dialogTitle().empty());
  EXPECT_TRUE(app_settings::get(app_settings::treasureExp).is_null());
}

}  // namespace
}  // namespace flows_tests
