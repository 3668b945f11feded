// Ships and jumping fish on the virtual clock: the shuttle legs, waits and turns, the tap
// sounds and cool-down, the hidden treasures and their payouts, the fish's runs of leaps.
#include <cmath>

#include "foundation/config/colors.hpp"
#include "map/decor/decor_fixture.hpp"
#include "map/decor/fish.hpp"
#include "map/decor/ship.hpp"

using platform::Ref;

namespace {

class ShipTest : public map_tests::DecorTest {
 protected:
  Ref<Ship> ship(Ship::Options o) {
    o.parent = layer();
    return Ship::create(o);
  }
};

TEST_F(ShipTest, ShuttlesBetweenItsStartAndTarget) {
  auto s = ship({.x = 500, .toX = 200, .y = 400});
  ASSERT_TRUE(s->ship);
  EXPECT_EQ(s->direction, -1);  // x above toX: sails left, not mirrored
  EXPECT_GT(s->xScale, 0);
  const double start = s->x;
  EXPECT_DOUBLE_EQ(start, 500 - s->ship->width() / 2);
  const auto leg = platform::Ms(std::llround((start - 200) / Ship::kSpeed));

  rt->advance(leg);
  EXPECT_DOUBLE_EQ(s->x, 200);
  const double facing = s->xScale;
  rt->advance(699);  // waits 700 ms between the edges
  EXPECT_DOUBLE_EQ(s->xScale, facing);
  rt->advance(401);  // then turns in 400 ms
  EXPECT_DOUBLE_EQ(s->xScale, -facing);
  rt->advance(150);  // and sets out 150 ms later
  EXPECT_DOUBLE_EQ(s->x, 200);
  rt->advance(leg);
  EXPECT_DOUBLE_EQ(s->x, start);
  rt->advance(700 + 400);
  EXPECT_DOUBLE_EQ(s->xScale, facing);  // turned again at its start
}

TEST_F(ShipTest, SailsOffTheScreenAndTurnsAtOnceBeyondTheEdge) {
  auto s = ship({.y = 400, .direction = 1, .n = "2"});
  EXPECT_LT(s->xScale, 0);  // mirrored for direction 1
  EXPECT_DOUBLE_EQ(s->x, -150 + s->ship->width() / 2);
  const auto leg = platform::Ms(std::llround((1000 - s->x) / Ship::kSpeed));
  rt->advance(leg);
  EXPECT_DOUBLE_EQ(s->x, 1000);  // content width + 200
  rt->advance(400);              // no wait beyond the edge
  EXPECT_GT(s->xScale, 0);

  auto once = ship({.x = 100, .toX = 300, .y = 400, .oneMove = true});
  rt->advance(10000 + 2000);
  EXPECT_DOUBLE_EQ(once->x, 300);
  EXPECT_LT(once->xScale, 0);  // never turned
}

TEST_F(ShipTest, ThirdCountedTapPaysItsCoinsOnceAlongItsCourse) {
  openMap();
  auto s = ship({.x = 400, .toX = 400, .y = 600, .direction = 1, .n = "1", .showCoin = true});
  ASSERT_TRUE(s->hintCoin);
  tap(s->ship, 0, -10);
  EXPECT_EQ(s->bonus.tapCount, 1);
  EXPECT_EQ(played("ship1.mp3"), 1);
  rt->advance(500);
  tap(s->ship, 0, -10);  // inside the cool-down: no sound, no count
  EXPECT_EQ(s->bonus.tapCount, 1);
  EXPECT_EQ(played("ship1.mp3"), 1);
  rt->advance(800);
  tap(s->ship, 0, -10);
  EXPECT_EQ(s->bonus.tapCount, 2);
  EXPECT_TRUE(toastShown());
  EXPECT_TRUE(paid.empty());
  rt->advance(1300);
  const auto origin = s->localToContent(0, 0);
  tap(s->ship, 0, -10);
  ASSERT_EQ(paid.size(), 1u);
  ASSERT_EQ(paid[0].size(), 10u);  // secretCoins "ship"
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(paid[0][i].x, origin.x + 12.0 * i, 1e-9);
    EXPECT_NEAR(paid[0][i].y, origin.y, 1e-9);
  }
  EXPECT_TRUE(app_settings::getCoinsGiven("ship"));
  EXPECT_FALSE(s->hintCoin);  // flown off

  // Found once, for every ship: no hint coin, no counting.
  auto next = ship({.x = 300, .toX = 300, .y = 700, .n = "1", .showCoin = true});
  EXPECT_FALSE(next->hintCoin);
  for (int i = 0; i < 3; ++i, rt->advance(1300)) tap(next->ship, 0, -10);
  EXPECT_EQ(next->bonus.tapCount, 0);
  EXPECT_EQ(paid.size(), 1u);
}

TEST_F(ShipTest, TreasureRulesWithoutTheMapRestoredOrWithoutDirection) {
  // Without the map scene taps sound and count nothing.
  auto away = ship({.x = 400, .toX = 400, .y = 600, .n = "pirate"});
  tap(away->ship, 0, -10);
  EXPECT_EQ(away->bonus.tapCount, 0);
  EXPECT_EQ(played("p_laugh.mp3"), 1);

  openMap();
  // Direction 0 sails left and heaps its coins on one spot.
  auto still = ship({.x = 200, .toX = 200, .y = 600, .direction = 0, .n = "italy"});
  EXPECT_GT(still->xScale, 0);
  for (int i = 0; i < 3; ++i, rt->advance(1300)) tap(still->ship, 0, -10);
  ASSERT_EQ(paid.size(), 1u);
  for (const auto& p : paid[0]) EXPECT_DOUBLE_EQ(p.x, paid[0][0].x);

  // Restored from level 80 on: found and recorded, but not paid.
  restart(800);
  openMap();
  paid.clear();
  app_settings::set(app_settings::fbRestored, 80);
  auto restored = ship({.x = 400, .toX = 400, .y = 600, .n = "3"});
  for (int i = 0; i < 3; ++i, rt->advance(1300)) tap(restored->ship, 0, -10);
  EXPECT_TRUE(app_settings::getCoinsGiven("ship"));
  EXPECT_TRUE(paid.empty());
}

TEST_F(ShipTest, DarkWavesTweenOncePerChange) {
  auto dark = ship({.x = 400, .toX = 400, .y = 600, .onDark = true});
  auto plain = ship({.x = 400, .toX = 400, .y = 800});
  const auto ocean = *colors::toRGB(colors::oceanColor), deep = *colors::toRGB(colors::darkOcean);
  Ship::colorShipWaves(true, false);
  rt->advance(500);
  const double midway = dark->waves->fill.r;
  EXPECT_GT(std::abs(midway - ocean.r), 1e-3);
  Ship::colorShipWaves(true, false);  // already going dark: left alone
  EXPECT_DOUBLE_EQ(dark->waves->fill.r, midway);
  rt->advance(500);
  EXPECT_NEAR(dark->waves->fill.r, deep.r, 1e-9);
  EXPECT_NEAR(plain->waves->fill.r, ocean.r, 1e-9);  // not registered
  Ship::colorShipWaves(false, true);
  EXPECT_NEAR(dark->waves->fill.r, ocean.r, 1e-9);
}

// --- Fish ---------------------------------------------------------------------------------

class FishTest : public map_tests::DecorTest {
 protected:
  Ref<Fish> fish(Fish::Options o) {
    o.parent = layer();
    return Fish::create(o);
  }
};

TEST_F(FishTest, RunsOfLeapsEachFortyBeyondTheLastThenFromTheStart) {
  auto f = fish({.x = 100, .y = 500, .jump = 70, .steps = 5, .startDelay = 700, .n = 3});
  ASSERT_TRUE(f->picture);
  EXPECT_DOUBLE_EQ(f->xScale, 1.5);
  // A leap is asked 700 ms after the previous one's second ring (0.65 t + 1000 ms) ended.
  const platform::Ms period = 700 + 650 + 1000;
  const double starts[] = {0, 110, 220, 330, 440, 0, 110};
  rt->advance(1);
  for (double start : starts) {
    EXPECT_DOUBLE_EQ(f->fish->x, start);
    EXPECT_DOUBLE_EQ(f->fish->rotation, -Fish::kTilt);  // waiting under the water line
    rt->advance(period);
  }
  rt->advance(700 + 500 - 1);  // mid-leap: at the top of the arc
  EXPECT_NEAR(f->fish->y, -Fish::kHeight, 1e-9);
  EXPECT_NEAR(f->fish->rotation, 0, 1e-9);
}

TEST_F(FishTest, JumpSignGivesTheDirectionAndNoFishDrawsNothing) {
  auto left = fish({.y = 500, .jump = -30, .n = 1});
  EXPECT_EQ(left->direction, -1);
  EXPECT_DOUBLE_EQ(left->x, 800);  // starts at the right edge
  EXPECT_DOUBLE_EQ(left->xScale, -1.5);
  rt->advance(700 + 1000);
  EXPECT_DOUBLE_EQ(left->fish->x, 30);

  auto still = fish({.y = 500, .jump = 0, .n = 1});
  EXPECT_EQ(still->direction, -1);
  rt->advance(700 + 1000);
  EXPECT_DOUBLE_EQ(still->fish->x, 0);

  useRemote({{"noFish", "true"}});
  auto none = fish({.y = 500, .coins = 5});
  EXPECT_EQ(none->numChildren(), 0);
  EXPECT_FALSE(none->hitArea);
}

TEST_F(FishTest, TwoTapsPayItsCoinsOnceEvenWithoutACoolDown) {
  EXPECT_FALSE(fish({.y = 500, .n = 1})->hitArea);  // no coins: no treasure
  openMap();
  auto f = fish({.x = 300, .y = 600, .jump = 80, .n = 2, .coins = 4});
  ASSERT_TRUE(f->hitArea);
  rt->advance(1200);
  tap(f->hitArea);
  EXPECT_TRUE(toastShown());
  EXPECT_TRUE(paid.empty());
  const auto at = f->fish->localToContent(0, 0);
  tap(f->hitArea);
  ASSERT_EQ(paid.size(), 1u);
  ASSERT_EQ(paid[0].size(), 4u);
  EXPECT_NEAR(paid[0][0].x, at.x, 1e-6);
  EXPECT_NEAR(paid[0][3].x, at.x + 3 * 14, 1e-6);
  tap(f->hitArea);
  EXPECT_EQ(paid.size(), 1u);
  EXPECT_FALSE(fish({.y = 500, .n = 1, .coins = 4})->hitArea);  // found: no treasure any more
}

TEST_F(FishTest, TapsCountWithoutTheMapButPayNothing) {
  auto f = fish({.x = 300, .y = 600, .n = 2, .coins = 4});
  rt->advance(1200);
  tap(f->hitArea);
  tap(f->hitArea);
  EXPECT_EQ(f->bonus.tapCount, 2);
  EXPECT_TRUE(app_settings::getCoinsGiven("fish"));
  EXPECT_TRUE(paid.empty());
}

}  // namespace
