/*
 * Checks the easing curves as plain functions, then the animation helpers by sampling an object's
 * scale, opacity, rotation or position at chosen moments of virtual time. The helpers start tweens
 * on the runtime, and these progress only as a test advances the clock. Where a helper chains
 * steps or repeats, the tests also count the active tweens or cancel them by target, to see that
 * nothing is left running or starts again.
 */
#include <cmath>
#include <set>

#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/tween.hpp"
#include "support/ui_fixture.hpp"

using namespace comm::utils;
using platform::Ref;

namespace {

// The boxes have no parent and sit at 100, 100. at() takes absolute times, so its calls within one
// test must go forward.
class AnimTest : public UiTest {
 protected:
  Ref<platform::Shape> box(double scale = 1) {
    auto r = platform::display::newRect(nullptr, 100, 100, 50, 50);
    r->xScale = r->yScale = scale;
    return r;
  }
  // Moves virtual time to `t` ms after the test's start.
  void at(platform::Ms t) { rt->advance(t - rt->now()); }
};

TEST(Easings, FixedPoints) {
  struct Case {
    platform::Easing ease;
    double p, expected;
  };
  const double b = 10, c = 2;
  // The curves take time, duration, start b and change c. With b = 10 and c = 2, the overshoot
  // dips to 9.775 at a quarter and reaches 12.225 at three quarters. easeSin swings around the end
  // value b + c: 12 + 5 = 17 at the wave's first quarter, which two waves reach at p = 0.125.
  const Case cases[] = {
      {inOutCubicOvershoot2, 0, b},          {inOutCubicOvershoot2, 0.25, b - 0.1125 * c},
      {inOutCubicOvershoot2, 0.5, b + 0.5 * c}, {inOutCubicOvershoot2, 0.75, b + 1.1125 * c},
      {inOutCubicOvershoot, 0.25, b - 0.1125 * c}, {inOutCubicOvershoot, 0.75, b + 1.1125 * c},
      {overShoot, 0, b},                      {easeSin(1, 5), 0.25, b + c + 5},
      {easeSin(2, 5), 0.125, b + c + 5},      {easeSin(1, 5), 0.75, b + c - 5},
  };
  for (const auto& k : cases) EXPECT_NEAR(k.ease(k.p * 400, 400, b, c), k.expected, 1e-9) << "p " << k.p;
  // The ends are exact, not merely close.
  EXPECT_EQ(inOutCubicOvershoot2(400, 400, b, c), b + c);
  EXPECT_EQ(overShoot(400, 400, b, c), b + c);
}

TEST(Easings, ShapesOfTheOvershoots) {
  // The extremes start out of reach, so the first sample replaces them.
  double lowest = 1e9, highest = -1e9, pLow = 0, pHigh = 0;
  double shootMax = -1e9, pShoot = 0, shootMin = 1e9;
  for (int i = 0; i <= 10000; ++i) {
    double p = i / 10000.0;
    double v = inOutCubicOvershoot2(p, 1, 0, 1);
    if (v < lowest) lowest = v, pLow = p;
    if (v > highest) highest = v, pHigh = p;
    double s = overShoot(p, 1, 0, 1);
    if (s > shootMax) shootMax = s, pShoot = p;
    shootMin = std::min(shootMin, s);
  }
  EXPECT_NEAR(lowest, -0.1126, 2e-4);
  // Positions get a wider tolerance than heights, because a curve is nearly flat around its
  // extreme. The two extremes mirror each other: 0.246 + 0.754 = 1.
  EXPECT_NEAR(pLow, 0.246, 2e-3);
  EXPECT_NEAR(highest, 1.1126, 2e-4);
  EXPECT_NEAR(pHigh, 0.754, 2e-3);
  EXPECT_NEAR(shootMax, 1.078, 1e-3);
  EXPECT_NEAR(pShoot, 0.812, 5e-3);
  EXPECT_NEAR(shootMin, -0.006, 1e-3);
}

TEST_F(AnimTest, ShowupPopsInToTheObjectsOwnScaleAndOpacity) {
  auto o = box(0.8);
  o->alpha = 0.9;
  bool done = false;
  // The target scale 0.8 and opacity 0.9 are taken from the object at the call, before the start
  // values overwrite them.
  addShowupTransition(o, {.delay = 100, .onComplete = [&] { done = true; }});
  EXPECT_DOUBLE_EQ(o->xScale, 0.2);  // put into its start values at once, during the delay too
  EXPECT_DOUBLE_EQ(o->alpha, 0);
  at(100 + platform::kDefaultTweenTime - 1);
  EXPECT_FALSE(done);
  at(100 + platform::kDefaultTweenTime);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(o->xScale, 0.8);
  EXPECT_DOUBLE_EQ(o->yScale, 0.8);
  EXPECT_DOUBLE_EQ(o->alpha, 0.9);

  // From what a pop-out left, back to scale 1 and opaque.
  auto d = box(0.3);
  d->alpha = 0.1;
  // Here the current values are the start, so they cannot be the target as well; it is fixed at 1.
  addShowupTransition(d, {.time = 200, .fromDismissed = true});
  EXPECT_DOUBLE_EQ(d->xScale, 0.3);
  rt->advance(200);
  EXPECT_DOUBLE_EQ(d->xScale, 1);
  EXPECT_DOUBLE_EQ(d->alpha, 1);
}

TEST_F(AnimTest, DismissRemovesOnlyWithoutOnComplete) {
  auto kept = box();
  auto removed = box();
  int completions = 0;
  // Given both, the callback wins over the remove flag, and the object stays for the caller to
  // deal with.
  addDismissTransition(kept, {.onComplete = [&] { ++completions; }, .remove = true});
  addDismissTransition(removed, {.remove = true});
  at(249);
  EXPECT_FALSE(removed->isRemoved());
  at(250);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(kept->isRemoved());
  EXPECT_TRUE(removed->isRemoved());
  EXPECT_NEAR(kept->xScale, 0.2, 1e-9);
  EXPECT_NEAR(kept->alpha, 0, 1e-9);
}

TEST_F(AnimTest, OneBeatReturnsToTheScaleOfTheCall) {
  auto o = box(0.5);
  oneBeatTransition(o, 100);
  at(300);
  // The peak is 1.1 outright, not 1.1 times the object's own 0.5.
  EXPECT_DOUBLE_EQ(o->xScale, 1.1);
  at(500);
  EXPECT_DOUBLE_EQ(o->xScale, 0.5);
  EXPECT_DOUBLE_EQ(o->yScale, 0.5);
  EXPECT_FALSE(rt->tweens().hasRunning());
}

TEST_F(AnimTest, SmoothBeatingPulsesUntilCancelled) {
  auto plain = box(0.8);
  auto relative = box(0.8);
  // The plain pulse takes 1.1 as the scale to reach; the relative one adds its 0.1 to the object's
  // own 0.8.
  smoothBeating(plain, 50, 1.1, 100);
  smoothBeating(relative, 50, 0.1, 100, true);
  at(150);  // grown
  EXPECT_DOUBLE_EQ(plain->xScale, 1.1);
  EXPECT_DOUBLE_EQ(relative->xScale, 0.9);
  at(260);  // shrunk: the plain pulse ends at 1, not at the 0.8 it started from
  EXPECT_DOUBLE_EQ(plain->xScale, 1);
  EXPECT_NEAR(relative->xScale, 0.8, 1e-12);
  at(370);  // grown again
  EXPECT_DOUBLE_EQ(plain->xScale, 1.1);
  EXPECT_NEAR(relative->xScale, 0.9, 1e-12);
  // Cancelling by target stops this object's pulse alone. It stays at the 1.1 it had reached, and
  // 5000 ms later no further step has moved it.
  rt->tweens().cancelTarget(plain.get());
  plain->removeSelf();
  rt->advance(5000);
  EXPECT_DOUBLE_EQ(plain->xScale, 1.1);
  EXPECT_TRUE(rt->tweens().hasRunning() || rt->tweens().activeCount() > 0);  // the other one beats on
}

TEST_F(AnimTest, DoubleBeatsTimetable) {
  // D 1500, two beats: q = 750, each step 187.5 ms (188 on the whole-ms clock). A step that
  // starts as the one before ends takes its start from the last frame, hence the tolerance.
  auto o = box();
  beatTransition(o, 1500, 0, 2);
  const double tol = 1e-3;
  at(187);
  EXPECT_NEAR(o->xScale, 1.07, tol);
  at(375);
  EXPECT_NEAR(o->xScale, 1.035, tol);
  at(750);
  EXPECT_NEAR(o->xScale, 1.07, tol);
  at(1100);  // held until 0.75 D
  EXPECT_NEAR(o->xScale, 1.07, tol);
  // The way back starts at 0.75 x 1500 = 1125 and takes 187.5, so 1313 is the first whole
  // millisecond after its end.
  at(1313);
  EXPECT_NEAR(o->xScale, 1, tol);
  at(1799);  // the next beat starts 1.2 D after the first
  EXPECT_NEAR(o->xScale, 1, tol);
  at(1987);
  EXPECT_NEAR(o->xScale, 1.07, tol);
  rt->runUntilIdle();
  EXPECT_NEAR(o->xScale, 1, 1e-9);
}

TEST_F(AnimTest, SingleBeatStartsItsLastTwoStepsTogether) {
  auto o = box();
  beatTransition(o, 1200, 0, 1);
  // The last two steps both start at 0.75 x 1200 = 900. Two active tweens on either side of that
  // moment show that neither replaces the other.
  at(899);
  EXPECT_EQ(rt->tweens().activeCount(), 2u);  // the third step and the return, still waiting
  at(901);
  EXPECT_EQ(rt->tweens().activeCount(), 2u);  // both running now
  at(1200);
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
  EXPECT_NEAR(o->xScale, 1, 1e-9);
}

TEST_F(AnimTest, ShakeSwingsWithSteps) {
  // Sampled a millisecond before each step ends (the next step starts on the same instant).
  auto o = box();
  // Each swing goes half the angle to either side and lasts four periods: 15 gives -7.5 at 50, 7.5
  // at 150 and 0 at 200. The steps -4 and -10 then make the second swing 11 wide with period 40,
  // ending at 200 + 4 x 40 = 360.
  shakeIt(o, 15, 2, 50, 0, -4, -10);
  const double tol = 0.05;
  at(49);
  EXPECT_NEAR(o->rotation, -7.5, tol);
  at(149);
  EXPECT_NEAR(o->rotation, 7.5, tol);
  at(199);
  EXPECT_NEAR(o->rotation, 0, tol);
  // Second swing: angle 11, period 40, from 200.
  at(239);
  EXPECT_NEAR(o->rotation, -5.5, tol);
  at(319);
  EXPECT_NEAR(o->rotation, 5.5, tol);
  at(360);
  // No step follows this one, so the rotation is checked at its very end and with a tight
  // tolerance.
  EXPECT_NEAR(o->rotation, 0, 1e-9);
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
}

TEST_F(AnimTest, JiggleSwingsEndlesslyUntilCancelled) {
  auto o = box();
  jiggle(o, {.angle = 3, .initialDelay = 100});
  at(100);
  EXPECT_DOUBLE_EQ(o->rotation, 0);
  // Unlike shakeIt, the full angle is used on both sides. The first move and each full swing after
  // it take 180 ms.
  at(280);
  EXPECT_DOUBLE_EQ(o->rotation, -3);
  at(460);
  EXPECT_DOUBLE_EQ(o->rotation, 3);
  at(640);
  EXPECT_DOUBLE_EQ(o->rotation, -3);
  rt->tweens().cancelTarget(o.get());
  rt->advance(1000);
  // Cancelling leaves the object tilted where it was; nothing turns it back to 0.
  EXPECT_DOUBLE_EQ(o->rotation, -3);
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
}

TEST_F(AnimTest, OscillateSwingsAroundTheStart) {
  auto o = box();
  // One swing of 1000 ms after a delay of 100: the far points come a quarter and three quarters
  // in, at 350 and 850.
  oscillate(o, 1, 10, 1000, 100);
  at(350);
  EXPECT_NEAR(o->x, 110, 1e-9);
  at(850);
  EXPECT_NEAR(o->x, 90, 1e-9);
  at(1100);
  EXPECT_NEAR(o->x, 100, 1e-9);
}

TEST_F(AnimTest, ShowScoreShowsWholeNumbersOnly) {
  platform::display::TextOptions t;
  t.text = "-";
  auto text = platform::display::newText(t);
  bool done = false;
  showScore(text, 0, 7, {}, 500, 0, [&] { done = true; });
  std::vector<std::string> seen;
  // 40 frames of 16 ms make 640 ms, enough for the 500 ms count, and the limit keeps a lost
  // callback from looping forever.
  for (int i = 0; i < 40 && !done; ++i) {
    rt->advance(16);
    if (seen.empty() || seen.back() != text->text()) seen.push_back(text->text());
  }
  ASSERT_TRUE(done);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "0");
  EXPECT_EQ(seen.back(), "7");
  // A single digit per text rules out fractions such as "3.5" and the initial "-".
  for (auto& s : seen) EXPECT_TRUE(s.size() == 1 && s[0] >= '0' && s[0] <= '7') << s;
}

TEST_F(AnimTest, ScreenshotFlashCoversEverythingThenGoes) {
  auto& top = rt->stage().topLayer();
  screenshotEffect();
  // Children are numbered from 1, so the last index is the topmost one. Holding the reference lets
  // the test ask about the sheet after it has left the stage.
  auto sheet = top->child(top->numChildren());
  ASSERT_TRUE(sheet);
  EXPECT_DOUBLE_EQ(sheet->width(), rt->stage().content().width);
  EXPECT_DOUBLE_EQ(sheet->height(), rt->stage().content().height);
  EXPECT_DOUBLE_EQ(sheet->alpha, 1);
  EXPECT_EQ(played(), std::vector<std::string>{"flash.mp3"});
  rt->advance(platform::kDefaultTweenTime);
  EXPECT_TRUE(sheet->isRemoved());

  // A screen that cancels every tween as it hides does not leave the white sheet behind.
  screenshotEffect();
  auto second = top->child(top->numChildren());
  rt->advance(100);
  // The sheet has to go on a cancel too, not just when its fade completes.
  rt->tweens().cancelAll();
  EXPECT_TRUE(second->isRemoved());
}

}  // namespace
