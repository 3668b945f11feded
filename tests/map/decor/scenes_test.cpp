// The animated island scenes on the virtual clock: the Ferris wheel's speed steps, treasure and
// break-off; the crocodile's cycle and the snake's crossing; the bike rider's track, facing and
// lean; the cable car's spacing and layering; every destroy during motion.
#include <cmath>

#include "map/decor/cable_car.hpp"
#include "map/decor/decor_fixture.hpp"
#include "map/decor/ferris_wheel.hpp"
#include "map/decor/jungle.hpp"
#include "map/decor/mountain_bike.hpp"

using platform::Point;
using platform::Ref;

namespace {

class ScenesTest : public map_tests::DecorTest {};

// --- Ferris wheel -----------------------------------------------------------------------------

TEST_F(ScenesTest, FairgroundWheelSpeedsUpPaysAndBreaksOff) {
  openMap();
  auto w = Wheel::create({.parent = layer(), .x = 300, .y = 600});
  auto other = Wheel::create({.parent = layer(), .x = 600, .y = 600});
  ASSERT_EQ(w->carts.size(), 12u);
  EXPECT_DOUBLE_EQ(w->xScale, Wheel::kScale);
  rt->advance(2500);
  EXPECT_NEAR(w->rotating->rotation, 90, 1e-6);  // a turn in 10000 ms, clockwise
  for (auto& c : w->carts) EXPECT_NEAR(c->rotation + w->rotating->rotation, 0, 1e-6);  // cabins upright

  const platform::Ms times[] = {5000, 2000, 1000};
  for (int i = 0; i < 3; ++i) {  // no pause needed between taps
    const int before = toasts();
    tap(w->rotating);
    EXPECT_EQ(w->rotationTime, times[i]);
    EXPECT_EQ(toasts() > before, i == 1);
  }
  ASSERT_EQ(paid.size(), 1u);
  ASSERT_EQ(paid[0].size(), 10u);
  const auto hub = w->rotating->localToContent(0, 0);
  // Around the hub, half the wheel's unscaled width (its two copies 2 apart: 222) less 4.
  for (const auto& p : paid[0]) EXPECT_NEAR(std::hypot(p.x - hub.x, p.y - hub.y), 222 / 2.0 - 4, 1e-6);

  const double standX = w->stand->x, hubY = w->rotating->y;
  tap(w->rotating);  // the fourth tap breaks it off
  rt->advance(400);
  EXPECT_LT(w->rotating->y, hubY - 150);  // jumping off its stand
  rt->advance(1300);
  EXPECT_NEAR(w->rotating->y, hubY, 1e-6);  // and bounced back down
  rt->advance(4000);
  EXPECT_NEAR(w->rotating->x, 150 + 800, 1e-6);  // rolled out of sight
  EXPECT_DOUBLE_EQ(w->stand->x, standX);
  EXPECT_EQ(paid.size(), 1u);
  EXPECT_EQ(other->rotationTime, Wheel::kStartTime);  // the other wheel turns on as before
  EXPECT_DOUBLE_EQ(other->rotating->x, 0);
}

TEST_F(ScenesTest, LondonWheelOnlyTurnsAndAPaidWheelOnlySpeedsUp) {
  openMap();
  auto london = Wheel::create({.parent = layer(), .x = 300, .y = 600, .london = true});
  tap(london->rotating);
  EXPECT_EQ(london->rotationTime, Wheel::kStartTime);
  rt->advance(10000);
  EXPECT_NEAR(std::fmod(london->rotating->rotation, 360), 0, 1e-6);

  app_settings::setCoinsGiven("amusewheel");
  auto paidWheel = Wheel::create({.parent = layer(), .x = 500, .y = 600});
  for (int i = 0; i < 4; ++i) tap(paidWheel->rotating);
  EXPECT_EQ(paidWheel->tapCount(), 0);
  EXPECT_TRUE(paid.empty());
  EXPECT_FALSE(toastShown());
}

// --- Jungle -----------------------------------------------------------------------------------

TEST_F(ScenesTest, CrocodileSurfacesAtItsSpotEveryCycle) {
  auto c = crocodile::create({.parent = layer(), .positions = {{100, 200, -20, 0.8}}});
  ASSERT_TRUE(c);
  EXPECT_DOUBLE_EQ(c->inner->alpha, 0);
  rt->advance(3000);  // the first cycle has begun by now (1000 to 3000 ms)
  ASSERT_TRUE(c->spot());
  c->start();  // a new cycle at once, from its first step
  EXPECT_DOUBLE_EQ(c->inner->xScale, 0.8 * 0.9 * 0.8);
  EXPECT_DOUBLE_EQ(c->inner->rotation, -20);
  rt->advance(600);
  EXPECT_DOUBLE_EQ(c->inner->alpha, 0.6);
  rt->advance(1000 + 800);
  EXPECT_DOUBLE_EQ(c->inner->alpha, 0.9);
  EXPECT_DOUBLE_EQ(c->inner->xScale, 0.8);
  rt->advance(5000 + 700 + 2000 + 500);
  EXPECT_DOUBLE_EQ(c->inner->alpha, 0);
  rt->advance(3000);  // 13.6 s after the start the next cycle begins
  EXPECT_DOUBLE_EQ(c->inner->xScale, 0.8 * 0.9 * 0.8);
  rt->advance(1000);
  c->stop();
  EXPECT_DOUBLE_EQ(c->inner->alpha, 0);
  rt->advance(20000);
  EXPECT_DOUBLE_EQ(c->inner->alpha, 0);  // stays hidden

  c->start();
  rt->advance(300);
  c->destroy();
  c->destroy();
  EXPECT_TRUE(c->isRemoved());
  rt->advance(20000);

  EXPECT_FALSE(crocodile::create({}));
}

TEST_F(ScenesTest, SnakeCrossesItsMaskedPatchOnceMirroredWhenGoingRight) {
  Ref<platform::Group> arrived;
  auto left = snakes::create({.parent = layer(), .x = 500, .y = 450, .toX = 200, .toY = 300, .speed = 32,
                              .onComplete = [&arrived](const Ref<platform::Group>& g) { arrived = g; }});
  auto outer = left->parentRef();
  ASSERT_TRUE(outer && outer->mask);
  EXPECT_DOUBLE_EQ(outer->mask->x, 350);
  EXPECT_DOUBLE_EQ(outer->mask->scaleX, 300.0 / 125);
  EXPECT_DOUBLE_EQ(outer->mask->scaleY, 150.0 / 125);
  ASSERT_EQ(left->numChildren(), 1);
  EXPECT_GT(left->child(1)->xScale, 0);  // the art faces left
  const auto time = platform::Ms(std::llround(std::hypot(300, 150) / 32 * 1000));
  rt->advance(time - 1);
  EXPECT_FALSE(arrived);
  rt->advance(1);
  EXPECT_EQ(arrived, left);
  EXPECT_TRUE(left->isRemoved());
  EXPECT_TRUE(outer->isRemoved());

  auto right = snakes::create({.parent = layer(), .x = 100, .y = 300, .toX = 400});
  EXPECT_LT(right->child(1)->xScale, 0);
  EXPECT_DOUBLE_EQ(right->parentRef()->mask->scaleY, 0);  // a flat patch shows nothing
}

// --- Bike -------------------------------------------------------------------------------------

TEST_F(ScenesTest, RiderFacingAndLean) {
  struct Case {
    bool wasLeft;
    double a;
    bool left;
    double lean;
  };
  const Case cases[] = {
      {false, 85, false, 85 * 0.25 * 5 / 30},    // keeps facing right between 80 and 90
      {false, -100, true, -80 * 0.25 * -10 / 30},  // turns left; steep: the lean shrinks and flips
      {true, 85, true, 95 * 0.25 * 5 / 30},      // keeps facing left, about 3.96
      {false, -90, false, 0},                    // straight up: no lean
      {false, 30, false, 7.5},
      {true, 170, true, 2.5 * -80 / 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    const bool left = mountain_bike::facesLeft(c.wasLeft, c.a);
    EXPECT_EQ(left, c.left);
    EXPECT_NEAR(mountain_bike::lean(c.a, left), c.lean, 1e-9);
  }
  EXPECT_NEAR(mountain_bike::lean(85, true), 3.958, 1e-3);
  EXPECT_DOUBLE_EQ(mountain_bike::angleOf({5, 5}, {5, 5}), 0);
}

TEST_F(ScenesTest, RiderShuttlesOnATwoPointTrackAndDestroysCleanly) {
  EXPECT_FALSE(mountain_bike::create({.parent = layer()}));
  EXPECT_FALSE(mountain_bike::create({.parent = layer(), .path = {{0, 0}}}));

  auto r = mountain_bike::create({.parent = layer(), .path = {{100, 500}, {200, 500}}, .speedUp = 50,
                                  .speedDown = 100, .spriteFolder = "res/ui2/map/"});
  ASSERT_TRUE(r && r->body && r->wheelFront && r->wheelBack);
  EXPECT_NEAR(r->body->width() * std::abs(r->body->xScale), 48, 1e-6);
  rt->advance(2000);  // 100 units at 50 a second
  EXPECT_DOUBLE_EQ(r->bike->x, 200);
  EXPECT_EQ(r->currentIndex, 2);
  EXPECT_NEAR(r->wheelRotation, 100 / (2 * std::numbers::pi * 10.56) * 360, 1e-6);
  rt->advance(100 + 500);  // waits 100 ms, then rides back at 100 a second
  EXPECT_DOUBLE_EQ(r->bike->x, 150);
  EXPECT_TRUE(r->currentFlip);
  EXPECT_LT(r->body->xScale, 0);
  rt->advance(500 + 100 + 1000);
  EXPECT_DOUBLE_EQ(r->bike->x, 150);  // up again
  EXPECT_FALSE(r->currentFlip);

  r->stop();
  const double stoppedAt = r->bike->x;
  rt->advance(3000);
  EXPECT_DOUBLE_EQ(r->bike->x, stoppedAt);
  r->stop();  // not riding: nothing
  r->start();
  rt->advance(500);
  EXPECT_GT(r->bike->x, stoppedAt);  // rides on from its stretch
  r->destroy();
  r->destroy();
  EXPECT_TRUE(r->bike->isRemoved());
  EXPECT_TRUE(r->path().empty());
  rt->advance(5000);
}

TEST_F(ScenesTest, MountainTrackClimbsInAboutTwelveSeconds) {
  const auto track = mountain_bike::mountainTrack(800);
  ASSERT_EQ(track.size(), 32u);
  EXPECT_DOUBLE_EQ(track.front().y, 754);
  double length = 0;
  for (std::size_t i = 1; i < track.size(); ++i)
    length += std::hypot(track[i].x - track[i - 1].x, track[i].y - track[i - 1].y);
  EXPECT_NEAR(length / 120, 11.7, 0.1);
  EXPECT_NEAR(length / 100, 14.0, 0.1);
}

// --- Cable car --------------------------------------------------------------------------------

TEST_F(ScenesTest, CabinsStartEvenlySpacedAndLayerByDirection) {
  auto sys = cable_car_circular::create(cable_car_circular::mountainLine(layer()));
  ASSERT_EQ(sys->cars.size(), 4u);
  const int starts[][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sys->cars[i]->current, starts[i][0]);
    EXPECT_EQ(sys->cars[i]->next, starts[i][1]);
  }
  ASSERT_TRUE(sys->cables);
  // Cabin 1 goes down from point 1: in front of the cable; cabin 3 climbs from 5: behind it.
  rt->advance(1);
  EXPECT_GT(sys->indexOf(sys->cars[0].get()), sys->indexOf(sys->cables.get()));
  EXPECT_LT(sys->indexOf(sys->cars[2].get()), sys->indexOf(sys->cables.get()));

  // One lap of about 22.3 s brings every cabin back to its start.
  double lap = 0;
  for (std::size_t i = 0; i < sys->path.size(); ++i) {
    const auto a = sys->path[i], b = sys->path[(i + 1) % sys->path.size()];
    lap += std::hypot(b.x - a.x, b.y - a.y);
  }
  EXPECT_NEAR(lap / 60, 22.3, 0.1);
  const double rotation = sys->cars[0]->car->rotation;
  rt->advance(50);
  EXPECT_NE(sys->cars[0]->car->rotation, rotation);  // swinging
  EXPECT_LE(std::abs(sys->cars[0]->car->rotation), 4);

  sys->destroy();
  sys->destroy();
  EXPECT_TRUE(sys->isRemoved());
  rt->advance(30000);
}

TEST_F(ScenesTest, MoreCabinsThanPointsAllStartOnTheFirst) {
  cable_car_circular::Options o;
  o.parent = layer();
  o.rawPath = {{100, 100}, {200, 200}};
  o.carCount = 3;
  o.drawCable = false;
  o.leftCablePath = {{100, 100}, {200, 200}};
  auto sys = cable_car_circular::create(o);
  EXPECT_FALSE(sys->cables);
  for (auto& c : sys->cars) EXPECT_EQ(c->current, 1);
  rt->advance(std::llround(std::hypot(100, 100) / 100 * 1000));
  for (auto& c : sys->cars) {  // the stretch from the last point to the first runs like any other
    EXPECT_EQ(c->current, 2);
    EXPECT_EQ(c->next, 1);
  }
}

}  // namespace
