// The ambient decorations on the virtual clock: clouds, flocks, the balloon, the dinosaur,
// the drop tower, the lighthouse and the trees, on the generated art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "map/ambient_decor.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"

namespace {

using platform::Json;
using platform::Ref;

// Fixture for decorations driven by the virtual clock: a test makes a decoration on layer(), moves
// time with rt->advance() and reads positions, scales, alphas or recorded sounds. No real time
// passes, so a check can sit one millisecond before or after an event. Several kinds pick values
// at random, so those tests check ranges or read the chosen value back first.
class AmbientDecor : public map_tests::DrawingTest {
 protected:
  // Looks at direct children only, and skips a child of that name that is not a group.
  static std::vector<Ref<platform::Group>> children(const Ref<platform::Group>& g, const std::string& name) {
    std::vector<Ref<platform::Group>> out;
    for (const auto& c : g->children())
      if (c->name == name)
        if (auto cg = std::dynamic_pointer_cast<platform::Group>(c)) out.push_back(cg);
    return out;
  }
  // Counts plays since SetUp cleared the record, as the sound store is shared by the tests.
  static int plays(const std::string& file) {
    const auto& rec = platform::audio::Sounds::get().recorded();
    return static_cast<int>(std::count_if(rec.begin(), rec.end(), [&](const auto& r) { return r.file == file; }));
  }
  // Taps the content point where the object's own origin lies, after the transforms of its
  // parents. The tap goes through normal input handling, so the object must be on screen at that
  // moment.
  void tap(const platform::DisplayObject& o) {
    const auto at = o.localToContent(0, 0);
    rt->input().tapAt(at.x, at.y);
  }
  void SetUp() override {
    DrawingTest::SetUp();
    platform::audio::Sounds::get().clearRecord();
  }
};

TEST_F(AmbientDecor, CloudClustersTakeTheirCountPlaceAndSpeed) {
  Cloud::Options o;
  o.parent = layer();
  o.x = 300;
  o.y = 400;
  o.xSpeed = 6;
  o.ySpeed = -3;

  o.count = 5;
  auto five = Cloud::newCluster(o);
  auto clouds = children(five, "cloud");
  ASSERT_EQ(clouds.size(), 5u);
  // Each cloud stands within 100 of one of the five directions (100 units that way).
  const std::pair<int, int> dirs[] = {{1, 0}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}};
  // Lower than any real y, so the first cloud passes the order check.
  double lastY = -1e9;
  for (const auto& c : clouds) {
    EXPECT_TRUE(std::any_of(std::begin(dirs), std::end(dirs), [&](const auto& d) {
      return std::abs(c->x - 100 * d.first) <= 100 && std::abs(c->y - 100 * d.second) <= 100;
    })) << c->x << ", " << c->y;
    // y grows downwards, so the highest cloud has the smallest y and comes first.
    EXPECT_GE(c->y, lastY) << "made from the highest to the lowest";
    lastY = c->y;
    const double xs = c->userData["xSpeed"], ys = c->userData["ySpeed"];
    // The base speed is raised by one to four sixths: 6 gives 7 to 10, and -3 gives -3.5 or faster
    // upwards. The 1e-9 absorbs rounding.
    EXPECT_GE(xs, 6 * (1 + 1 / 6.0) - 1e-9);
    EXPECT_LE(xs, 6 * (1 + 4 / 6.0) + 1e-9);
    EXPECT_LE(ys, -3 * (1 + 1 / 6.0) + 1e-9);
  }

  o.count = 1;
  auto one = Cloud::newCluster(o);
  ASSERT_EQ(children(one, "cloud").size(), 1u);
  // A lone cloud sits at the origin of its cluster; the requested place is carried by the cluster
  // group.
  EXPECT_DOUBLE_EQ(children(one, "cloud")[0]->x, 0);
  EXPECT_DOUBLE_EQ(children(one, "cloud")[0]->y, 0);
  EXPECT_DOUBLE_EQ(one->x, 300);

  // On the band of the current level: one cloud at a fifth of the speed, whatever the count.
  o.count = 4;
  // The count of 4 is overridden. The base speed becomes 6 / 5 = 1.2, so the raised speed lies
  // between 1.4 and 2.
  o.hasCurrLevel = true;
  auto slow = Cloud::newCluster(o);
  auto c = children(slow, "cloud");
  ASSERT_EQ(c.size(), 1u);
  const double xs = c[0]->userData["xSpeed"];
  EXPECT_GE(xs, 1.2 * (1 + 1 / 6.0) - 1e-9);
  EXPECT_LE(xs, 1.2 * (1 + 4 / 6.0) + 1e-9);

  // It drifts 100 times its speed over a minute, once.
  rt->advance(Cloud::kDriftTime + 100);
  EXPECT_NEAR(c[0]->x, 100 * xs, 1e-6);
  rt->advance(Cloud::kDriftTime);
  // A second full drift time changes nothing, so the drift is a single run and not a loop.
  EXPECT_NEAR(c[0]->x, 100 * xs, 1e-6);
}

TEST_F(AmbientDecor, DefaultCloudSpeedsFollowTheRunsDriftSigns) {
  Cloud::Options o;
  o.parent = layer();
  o.y = 100;
  // Without given speeds and count the cluster picks its own, so twenty clusters are made to cover
  // the spread.
  for (int i = 0; i < 20; ++i) {
    auto g = Cloud::newCluster(o);
    auto clouds = children(g, "cloud");
    ASSERT_GE(clouds.size(), 1u);
    ASSERT_LE(clouds.size(), 2u);
    const double xs = clouds[0]->userData["xSpeed"], ys = clouds[0]->userData["ySpeed"];
    // The direction is shared by the clusters of a run; only the size varies, from 2 * 7/6 = 2.33
    // to 6 * 10/6 = 10.
    EXPECT_EQ(xs > 0 ? 1 : -1, Cloud::horizontalSign());
    EXPECT_GE(std::abs(xs), 2 * (1 + 1 / 6.0) - 1e-9);
    EXPECT_LE(std::abs(xs), 6 * (1 + 4 / 6.0) + 1e-9);
    // A vertical speed of zero is allowed and has no sign to compare.
    EXPECT_TRUE(ys == 0 || (ys > 0 ? 1 : -1) == Cloud::verticalSign());
    EXPECT_LE(std::abs(ys), 4 * (1 + 4 / 6.0) + 1e-9);
  }
}

TEST_F(AmbientDecor, ATappedCloudIsPushedAlongAndPassesTheTapOn) {
  int beneath = 0;
  // Made before the cloud, so it lies beneath it in the layer and receives the tap only if the
  // cloud lets it through.
  auto under = platform::display::newRect(layer(), 400, 400, 800, 800);
  under->addTapListener([&](const platform::TapEvent&) {
    ++beneath;
    return true;
  });
  Cloud::Options o;
  o.parent = layer();
  o.x = 400;
  o.y = 400;
  o.count = 1;
  o.xSpeed = 5;
  o.ySpeed = 0;
  auto cloud = children(Cloud::newCluster(o), "cloud")[0];
  const double xs = cloud->userData["xSpeed"];
  rt->advance(6000);  // a tenth of the drift
  const double before = cloud->x;
  // The whole drift is 100 * xs in 60000 ms, so 6000 ms give 10 * xs. With a base of 5 that is
  // between 58 and 83.
  EXPECT_NEAR(before, 10 * xs, 0.5);
  tap(*cloud->child(2));
  EXPECT_EQ(beneath, 1);
  rt->advance(Cloud::kPushTime);
  // The push covers 20 * xs, as much as 12 seconds of drifting, in the cloud's own direction.
  EXPECT_NEAR(cloud->x, before + 20 * xs, 0.5);
  // It rests 600 ms, then drifts on.
  rt->advance(Cloud::kPushTime);
  EXPECT_NEAR(cloud->x, before + 20 * xs, 0.5);
  rt->advance(6000);
  // The drift resumes at its old rate: another 10 * xs in 6000 ms.
  EXPECT_NEAR(cloud->x, before + 30 * xs, 0.5);
}

TEST_F(AmbientDecor, FlocksFlyInLinesAcrossTheScreen) {
  birds::Options o;
  o.parent = layer();
  o.y = 500;
  o.lines = 6;
  o.fromLeft = true;
  auto flock = birds::newCluster(o);
  int n = 0;
  for (const auto& b : flock->children()) {
    ++n;
    // Dividing by 0.75, the scale of a six-line flock, leaves the bird's own size factor, one of
    // three.
    const double s = b->yScale / 0.75;
    EXPECT_TRUE(std::abs(s - 0.8) < 1e-9 || std::abs(s - 0.9) < 1e-9 || std::abs(s - 1.0) < 1e-9) << s;
  }
  EXPECT_EQ(n, 21);  // 1 + 2 + ... + 6
  EXPECT_EQ(flock->xScale, -1);  // from the left: mirrored
  // 720 is 6 * 120, as the 360 in the next test is 3 * 120. The flock starts at -360 and travels
  // 800 + 2 * 720 = 2240, so halfway it stands at 760, having risen 60.
  const double w = 720, x0 = flock->x;
  EXPECT_DOUBLE_EQ(x0, -w / 2);
  rt->advance(birds::crossTime(800) / 2);
  EXPECT_NEAR(flock->x, x0 + (800 + 2 * w) / 2, 1);
  EXPECT_NEAR(flock->y, 500 - 60, 1);

  // Up to four lines keep full size, five shrink to 0.85, and from six on the scale stays at 0.75.
  const struct {
    int lines;
    double scale;
  } scales[] = {{3, 1}, {4, 1}, {5, 0.85}, {6, 0.75}, {9, 0.75}};
  for (const auto& c : scales) EXPECT_DOUBLE_EQ(birds::birdScale(c.lines), c.scale) << c.lines;
  // The time is inversely proportional to the width: 800 * 20000 and 640 * 25000 are the same
  // product, so a narrower screen takes longer.
  EXPECT_EQ(birds::crossTime(800), 20000);
  EXPECT_EQ(birds::crossTime(640), 25000);
}

TEST_F(AmbientDecor, OneBirdOfAFlockTurnsBackPerCoolDown) {
  birds::Options o;
  o.parent = layer();
  o.y = 600;
  o.lines = 3;
  o.fromLeft = false;
  auto flock = birds::newCluster(o);
  flock->x = 100;  // in view, standing still for the test
  // Stops the crossing of the flock, so that the taps find the birds in view.
  platform::Runtime::current().tweens().cancelTarget(flock.get());
  auto first = flock->child(1), second = flock->child(2);
  const double s1 = first->xScale, s2 = second->xScale;
  tap(*first);
  // Falls within the cool-down begun by the first tap. The cool-down belongs to the flock and not
  // to the bird, so the second bird neither turns nor cries.
  tap(*second);
  EXPECT_EQ(first->xScale, -s1);
  EXPECT_EQ(second->xScale, s2);
  EXPECT_EQ(plays("seagull.mp3"), 1);
  const double x1 = first->x;
  rt->advance(birds::kCoolDown);
  tap(*second);
  EXPECT_EQ(second->xScale, -s2);
  EXPECT_EQ(plays("seagull.mp3"), 2);
  rt->advance(birds::kFlyBackTime);
  // The first bird flies back 800 + 720 = 1520 within the flock's coordinates. It started a
  // cool-down earlier than the second, so its flight is over by now.
  EXPECT_NEAR(first->x, x1 + 800 + 2 * 360, 1);
}

TEST_F(AmbientDecor, TheBalloonFloatsInThenBobs) {
  auto b = Balloon::create({layer(), 300, 500, 2});
  ASSERT_EQ(b->numChildren(), 2);  // its shade and itself
  // It starts 500 to the right of its place and 200 below it, then floats in.
  EXPECT_DOUBLE_EQ(b->x, 800);
  EXPECT_DOUBLE_EQ(b->y, 700);
  rt->advance(8100);
  EXPECT_NEAR(b->x, 300, 1e-6);
  EXPECT_NEAR(b->y, 500, 1e-6);
  // The 100 ms are a pause before the bobbing; one way of a bob takes 1500 ms.
  rt->advance(100 + 1500);  // half a bob: 20 lower
  EXPECT_NEAR(b->y, 520, 0.5);
  rt->advance(1500);
  EXPECT_NEAR(b->y, 500, 0.5);
}

TEST_F(AmbientDecor, TheDinosaurCrossesOnceOrShrinksAwayWhenTapped) {
  auto across = Dino::create({layer(), 300, 40});
  // The flight direction is not fixed, so it is read from the sign of the scale.
  const bool mirrored = across->xScale < 0;
  rt->advance(Dino::kFlightTime / 2);
  // The third option is the change of y over the flight: halfway, 300 + 40 / 2 = 320.
  EXPECT_NEAR(across->y, 320, 0.5);
  // The midpoint depends on the direction: 477 when mirrored, else 323.
  EXPECT_NEAR(across->x, mirrored ? (800 + 154) / 2.0 : (800 - 154) / 2.0, 1);
  rt->advance(Dino::kFlightTime / 2);
  EXPECT_TRUE(across->isRemoved());

  auto tapped = Dino::create({layer(), 300, 0});
  // Gives it time to fly into view, where a tap can reach it.
  rt->advance(4000);
  tap(*tapped->child(1));
  rt->advance(300);
  // At 300 ms the shrinking is done, but the object is removed only in the following 100 ms.
  EXPECT_NEAR(std::abs(tapped->xScale), 0.3, 1e-6);
  EXPECT_FALSE(tapped->isRemoved());
  rt->advance(100);
  EXPECT_TRUE(tapped->isRemoved());
}

TEST_F(AmbientDecor, TheDropTowerScreamsOnceAtTheNextDrop) {
  auto tower = Coloumn::create({layer(), 400, 500});
  Ref<platform::DisplayObject> car;
  for (const auto& c : tower->children())
    if (c->name == "car") car = c;
  ASSERT_TRUE(car);
  const double rest = car->y;
  // Two taps during the first climb: one scream as the car drops.
  rt->advance(2000);
  tap(*tower->child(1));
  tap(*tower->child(1));
  // The first drop comes at 1500 + 2400 + 1000 = 4900 ms. 2000 + 1900 + 999 stops one millisecond
  // short, and the next step of 2 goes just past it.
  rt->advance(1900 + 999);
  EXPECT_EQ(plays("scream.mp3"), 0);
  rt->advance(2);
  EXPECT_EQ(plays("scream.mp3"), 1);
  rt->advance(300);
  // The drop takes 300 ms and ends where the car stood when the tower was made.
  EXPECT_NEAR(car->y, rest, 1e-6);
  // The next round, untapped, is silent.
  rt->advance(1500 + 2400 + 1000 + 300);
  EXPECT_EQ(plays("scream.mp3"), 1);
}

TEST_F(AmbientDecor, ATapOnTheLighthouseQuickensEveryBeamForAWhile) {
  auto house = Lighthouse::create({layer(), 400, 600});
  Ref<platform::DisplayObject> left, right;
  for (const auto& c : house->children()) {
    if (c->name == "coneLeft") left = c;
    if (c->name == "coneRight") right = c;
  }
  ASSERT_TRUE(left && right);
  // The left cone sweeps first, in 2 x 1300 + 250 ms; then the right one.
  rt->advance(1300);
  EXPECT_NEAR(left->xScale, 1, 1e-6);
  EXPECT_DOUBLE_EQ(right->alpha, 0);
  rt->advance(1550);
  // 1300 + 1550 = 2850 ms, the end of the first sweep: the cones change over and are not lit
  // together.
  EXPECT_DOUBLE_EQ(left->alpha, 0);
  EXPECT_NEAR(right->alpha, 0.7, 1e-6);
  // A tap in the middle of the right cone's widening: that tween ends at its old speed, the
  // next ones take 100 ms each.
  rt->advance(650);
  auto* building = house->child(2).get();
  tap(*building);
  // The beam time is static, so a tap on one lighthouse changes the pace of them all.
  EXPECT_EQ(Lighthouse::beamTime(), Lighthouse::kFastBeamTime);
  // The running tween keeps the length it began with: 650 + 649 is one short of 1300.
  rt->advance(649);
  EXPECT_LT(std::abs(right->xScale), 1);
  rt->advance(1);
  EXPECT_NEAR(right->xScale, -1, 1e-6);
  rt->advance(250 + 100);  // narrowed at the fast speed: 450 ms a cone
  EXPECT_DOUBLE_EQ(right->alpha, 0);
  EXPECT_NEAR(left->alpha, 0.7, 1e-6);
  // 4200 ms after the tap the normal beam time is back.
  rt->advance(3200);
  EXPECT_EQ(Lighthouse::beamTime(), Lighthouse::kBeamTime);
}

TEST_F(AmbientDecor, TreesStandWhereTheirListSays) {
  Trees::Options o;
  o.parent = layer();
  o.trees = Json::parse(R"([[1, 100, 200], [3, 400, 50], ["9", 10, 10], [2]])");
  o.locFix = 0.8;
  o.yFix = 0.5;
  Trees::create(o);
  // Children count from 1, so the index numChildren() is the last one, the group just made.
  auto g = std::dynamic_pointer_cast<platform::Group>(layer()->child(layer()->numChildren()));
  ASSERT_TRUE(g);
  ASSERT_EQ(g->numChildren(), 2);  // no picture t9, and an entry without a place
  // x is multiplied by locFix and y by yFix: 100 * 0.8 = 80 and 200 * 0.5 = 100.
  EXPECT_DOUBLE_EQ(g->child(1)->x, 80);
  EXPECT_DOUBLE_EQ(g->child(1)->y, 100);
  EXPECT_DOUBLE_EQ(g->child(2)->x, 320);
  EXPECT_DOUBLE_EQ(g->child(2)->y, 25);
}

}  // namespace
