// The war island's car, tank and plane on the virtual clock: their trips, pauses and turns,
// the tank's explosion and its treasure taps, the war plane's shoot-down.
#include <cmath>

#include "map/decor/decor_fixture.hpp"
#include "map/decor/war_vehicles.hpp"

using platform::Ref;

namespace {

class WarTest : public map_tests::DecorTest {
 protected:
  Ref<Car> car(Car::Options o) {
    o.parent = layer();
    return Car::create(o);
  }
  Ref<Plane> plane(Plane::Options o) {
    o.parent = layer();
    return Plane::create(o);
  }
};

TEST_F(WarTest, TankBlowsUpAndItsWreckPaysAtTheThirdTap) {
  openMap();
  auto t = car({.x = 400, .toX = 400, .y = 600, .direction = -1, .n = "tank", .showCoin = true});
  ASSERT_TRUE(t->body && t->hintCoin);
  EXPECT_TRUE(t->wheels.empty());
  tap(t->body);
  EXPECT_EQ(played("explosion.mp3"), 1);
  EXPECT_FALSE(toastShown());
  EXPECT_EQ(t->bonus.tapCount, 1);
  rt->advance(250);
  ASSERT_TRUE(t->wreck);
  EXPECT_FALSE(t->body);
  EXPECT_TRUE(t->smoke);
  const double x = t->x;
  rt->advance(500);
  tap(t->wreck);  // still hot
  EXPECT_EQ(t->bonus.tapCount, 1);
  rt->advance(800);
  tap(t->wreck);
  EXPECT_TRUE(toastShown());
  rt->advance(1300);
  const auto at = t->localToContent(0, 0);
  tap(t->wreck);
  ASSERT_EQ(paid.size(), 1u);
  ASSERT_EQ(paid[0].size(), 10u);
  for (const auto& p : paid[0]) {
    EXPECT_DOUBLE_EQ(p.x, at.x);
    EXPECT_DOUBLE_EQ(p.y, at.y - 20);
  }
  EXPECT_TRUE(app_settings::getCoinsGiven("car"));
  rt->advance(10000);
  EXPECT_DOUBLE_EQ(t->x, x);  // the wreck stays where the tank stopped
  EXPECT_EQ(played("explosion.mp3"), 1);

  auto again = car({.x = 300, .toX = 300, .y = 800, .n = "tank", .showCoin = true});
  EXPECT_FALSE(again->hintCoin);  // found: no coin, but it still blows up
  tap(again->body);
  EXPECT_EQ(played("explosion.mp3"), 2);
  EXPECT_EQ(again->bonus.tapCount, 0);
}

TEST_F(WarTest, RestoredPlayersFindTheTankTreasureUnpaid) {
  openMap();
  app_settings::set(app_settings::fbRestored, 1550);
  auto t = car({.x = 400, .toX = 400, .y = 600, .n = "6"});
  tap(t->body);
  for (int i = 0; i < 2; ++i) {
    rt->advance(1300);
    tap(t->wreck);
  }
  EXPECT_TRUE(app_settings::getCoinsGiven("car"));
  EXPECT_TRUE(paid.empty());
}

TEST_F(WarTest, CarsShuttleWithPausesBetweenTheEdgesOnly) {
  // From 100 to 400 at 2000 / 30000 units a ms, then 500 ms before the 300 ms turn.
  auto c = car({.x = 100, .toX = 400, .y = 600, .n = "2"});
  ASSERT_EQ(c->wheels.size(), 2u);  // a kind of its own body, with the car's wheels
  EXPECT_EQ(c->body->file, "res/ui2/map/car_2.png");
  EXPECT_LT(c->xScale, 0);          // direction 1: mirrored
  const double start = c->x;
  const auto trip = platform::Ms(std::llround((400 - start) / 2000 * 30000));
  rt->advance(trip);
  EXPECT_DOUBLE_EQ(c->x, 400);
  rt->advance(499);
  EXPECT_LT(c->xScale, 0);
  rt->advance(301);
  EXPECT_GT(c->xScale, 0);
  rt->advance(150 + trip);
  EXPECT_DOUBLE_EQ(c->x, start);

  // Beyond the edge: no pause. Told to move once: it stays at its target.
  auto off = car({.y = 600, .direction = -1, .n = "1"});
  const auto out = platform::Ms(std::llround((off->x + 200) / 2000 * 30000));
  rt->advance(out + 300);
  EXPECT_DOUBLE_EQ(off->x, -200);
  EXPECT_LT(off->xScale, 0);  // turned without a pause
  auto once = car({.x = 100, .toX = 200, .y = 600, .n = "1", .oneMove = true});
  rt->advance(5000);
  EXPECT_DOUBLE_EQ(once->x, 200);
  EXPECT_LT(once->xScale, 0);
  tap(once->body);  // a car only cools down
  EXPECT_TRUE(once->stillHot);
}

TEST_F(WarTest, WarPlaneIsShotDownOnceAndPeacefulPlanesIgnoreTaps) {
  auto p = plane({.x = 1300, .toX = -400, .y = 300, .n = "1"});
  ASSERT_TRUE(p->isWar && p->plane && p->shadow);
  rt->advance(1000);
  const double x = p->x, y = p->plane->y;
  tap(p->plane);
  EXPECT_TRUE(p->shotDown);
  EXPECT_EQ(played("explosion.mp3"), 1);
  rt->advance(400);
  EXPECT_DOUBLE_EQ(p->x, x);  // stopped where it was hit
  EXPECT_DOUBLE_EQ(p->plane->rotation, -60);
  EXPECT_NEAR(p->plane->y, y + 150, 1e-9);
  EXPECT_FALSE(p->shadow);
  EXPECT_TRUE(p->smoke);
  tap(p->plane);
  EXPECT_EQ(played("explosion.mp3"), 1);
  rt->advance(20000);
  EXPECT_FALSE(p->isRemoved());  // the wreck stays for the life of its band

  auto peace = plane({.x = 600, .toX = 100, .y = 300, .n = "2"});
  EXPECT_FALSE(peace->plane->hasTapListeners());
}

TEST_F(WarTest, PlaneFliesPassesWithPausesAndTurns) {
  auto p = plane({.x = 700, .toX = 300, .y = 300, .n = "3", .fly = false});
  EXPECT_EQ(p->direction, -1);
  const double start = p->x;
  const auto pass = platform::Ms(std::llround((start - 300) / 800 * 5000));
  rt->advance(pass);
  EXPECT_DOUBLE_EQ(p->x, 300);
  EXPECT_DOUBLE_EQ(p->plane->y, 0);          // no dip without flying
  EXPECT_DOUBLE_EQ(p->shadow->alpha, 0.25);  // nor a pulse
  rt->advance(1499);
  EXPECT_GT(p->xScale, 0);
  rt->advance(601);
  EXPECT_LT(p->xScale, 0);
  EXPECT_EQ(p->direction, 1);
  EXPECT_DOUBLE_EQ(p->shadow->x, 15);
  rt->advance(150 + pass);
  EXPECT_DOUBLE_EQ(p->x, start);

  auto once = plane({.x = 100, .toX = 260, .y = 300, .n = "2", .oneMove = true});
  rt->advance(1000 + 5000);
  EXPECT_DOUBLE_EQ(once->x, 260);
  rt->advance(2500);  // dips on its pass, then levels out
  EXPECT_NEAR(once->plane->y, 0, 1e-9);
}

}  // namespace
