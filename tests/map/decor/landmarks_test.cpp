// The windmill, the volcano and the leaning tower: their reactions to taps on the virtual
// clock and their treasures (toast, payout, thresholds, the world map's presence).
#include <cmath>
#include <numbers>

#include "map/decor/decor_fixture.hpp"
#include "map/decor/landmarks.hpp"

using platform::Ref;

namespace {

// Each landmark stands at (400, 500), so the coin points expected below are offsets from that
// centre.
class LandmarkTest : public map_tests::DecorTest {
 protected:
  Ref<Windmill> windmill() { return Windmill::create({.parent = layer(), .x = 400, .y = 500}); }
  Ref<Volcano> volcano() { return Volcano::create({.parent = layer(), .x = 400, .y = 500}); }
  Ref<pisa> tower() { return pisa::create({.parent = layer(), .x = 400, .y = 500}); }
  void tapVolcano(const Ref<Volcano>& v) { tap(v->hitArea); }
};

TEST_F(LandmarkTest, WindmillSpeedsUpPaysOnACircleThenStartsOver) {
  openMap();
  auto w = windmill();
  ASSERT_TRUE(w->blades);
  rt->advance(1500);
  EXPECT_NEAR(w->blades->rotation, -180, 1e-6);  // one turn counter-clockwise in 3000 ms

  // Three taps each halve the turn time (3000 to 1500, 750, 375) and the fourth puts it back to
  // 3000. The toast belongs to the second tap alone.
  const platform::Ms times[] = {1500, 750, 375, 3000};
  for (int i = 0; i < 4; ++i) {
    const int before = toasts();
    tap(w->tower);
    EXPECT_EQ(w->rotationTime, times[i]) << "tap " << i + 1;
    EXPECT_EQ(toasts() > before, i == 1) << "tap " << i + 1;
    // 1100 ms outlasts the windmill's cool-down, so each tap of the loop counts; the 300 ms pause
    // further down does not.
    rt->advance(1100);
  }
  ASSERT_EQ(paid.size(), 1u);
  ASSERT_EQ(paid[0].size(), 10u);
  for (int i = 1; i <= 10; ++i) {
    // Coins sit 36 degrees apart at radius 80: coin 1 at about (464.7, 547.0), coin 10 at 360
    // degrees, (480, 500).
    const double a = i * 36 * std::numbers::pi / 180;
    EXPECT_NEAR(paid[0][i - 1].x, 400 + 80 * std::cos(a), 1e-9);
    EXPECT_NEAR(paid[0][i - 1].y, 500 + 80 * std::sin(a), 1e-9);
  }
  tap(w->tower);
  rt->advance(300);
  tap(w->tower);  // inside the cool-down: nothing at all
  // 1500 is the first of these two taps at work; had the second counted too, the time would be
  // 750.
  EXPECT_EQ(w->rotationTime, 1500);
}

TEST_F(LandmarkTest, VolcanoFireGrowsToItsLimitAndRoarsOnEveryTap) {
  openMap();
  auto v = volcano();
  ASSERT_TRUE(v->hitArea);
  ASSERT_EQ(v->fires.size(), 1u);
  // Each tap multiplies the scale by 1.5 up to 2.5: the third would give 3.375 and is held at the
  // limit.
  const double scales[] = {1.5, 2.25, 2.5, 2.5};
  for (double s : scales) {
    tapVolcano(v);
    EXPECT_DOUBLE_EQ(v->fireScale, s);
    EXPECT_DOUBLE_EQ(v->fires.back()->yScale, s);
    rt->advance(1600);
  }
  // The fire present at creation plus one for each of the four taps; the newest is at the back.
  EXPECT_EQ(v->fires.size(), 5u);
  EXPECT_EQ(played("volcano1.mp3"), 4);  // also after the treasure was paid
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_DOUBLE_EQ(paid[0][0].y, 495);
  EXPECT_DOUBLE_EQ(paid[0][9].y, 450);
  tapVolcano(v);
  rt->advance(500);
  tapVolcano(v);  // inside the 1500 ms cool-down
  EXPECT_EQ(played("volcano1.mp3"), 5);
}

TEST_F(LandmarkTest, TowerIsPushedOverInThreeTapsAndPaysTheThird) {
  openMap();
  auto t = tower();
  ASSERT_TRUE(t->tower);
  EXPECT_DOUBLE_EQ(t->tower->rotation, pisa::kRest);
  // The sway begins after 100 ms, and 10000 ms is half its period, so the tower is at its far end.
  rt->advance(100 + 10000);
  EXPECT_NEAR(t->tower->rotation, 7, 1e-6);  // swaying: to 7 degrees and back in 20000 ms
  // From the first tap on, the sway gives way to fixed leans 4 degrees apart.
  const double leans[] = {0, -4, -8};
  for (double lean : leans) {
    tap(t->tower);
    rt->advance(1100);
    EXPECT_NEAR(t->tower->rotation, lean, 1e-9);
  }
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_DOUBLE_EQ(paid[0][0].y, 500 + 65);
  EXPECT_DOUBLE_EQ(paid[0][9].y, 500 - 70);  // above the centre from coin 6 on

  auto after = tower();  // made after the key was paid: still, and deaf to taps
  rt->advance(3000);
  tap(after->tower);
  rt->advance(1100);
  EXPECT_DOUBLE_EQ(after->tower->rotation, pisa::kRest);
}

TEST_F(LandmarkTest, TowerWithoutCoinsStopsAtItsLastLean) {
  openMap();
  // An amount of 0 for the tower's key turns its treasure off: taps still tilt it, but none are
  // counted or paid.
  useRemote({{"secretCoins", R"({"pisa": 0})"}});
  auto t = tower();
  for (int i = 0; i < 5; ++i, rt->advance(1100)) tap(t->tower);
  EXPECT_NEAR(t->tower->rotation, pisa::kLast, 1e-9);
  EXPECT_EQ(t->tapCount(), 0);
  EXPECT_TRUE(paid.empty());
}

TEST_F(LandmarkTest, RestoredLevelThresholdsAndAbsentMap) {
  {  // no world map scene: nothing counts
    auto w = windmill();
    for (int i = 0; i < 3; ++i, rt->advance(1100)) tap(w->tower);
    EXPECT_EQ(w->tapCount(), 0);
    EXPECT_FALSE(app_settings::getCoinsGiven("windmill"));
  }
  struct Case {
    const char* landmark;
    int restored;
    bool pays;
  };
  const Case cases[] = {{"windmill", 79, true}, {"windmill", 80, false}, {"volcano", 1000, false},
                        {"pisa", 1000, true},   {"pisa", 1025, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.landmark) + " restored " + std::to_string(c.restored));
    restart(800);
    openMap();
    // The fixture's list outlives the restart, so payouts of the previous case would otherwise be
    // counted here.
    paid.clear();
    app_settings::set(app_settings::fbRestored, c.restored);
    const std::string key = c.landmark;
    std::function<void()> tapIt;
    Ref<Landmark> l;
    if (key == "windmill") {
      auto w = windmill();
      tapIt = [this, w] { tap(w->tower); };
      l = w;
    } else if (key == "volcano") {
      auto v = volcano();
      tapIt = [this, v] { tapVolcano(v); };
      l = v;
    } else {
      auto t = tower();
      tapIt = [this, t] { tap(t->tower); };
      l = t;
    }
    // One wait for all three kinds: 1600 ms is longer than the volcano's cool-down of 1500.
    for (int i = 0; i < 3; ++i, rt->advance(1600)) tapIt();
    // The key is marked as given after three taps even where the restored level is too high for a
    // payout.
    EXPECT_TRUE(app_settings::getCoinsGiven(key));
    EXPECT_EQ(paid.size(), c.pays ? 1u : 0u);
  }

}

}  // namespace
