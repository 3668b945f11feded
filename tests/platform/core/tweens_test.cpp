/*
 * Checks how tweens move the properties of shapes and value objects over virtual time. Each test
 * issues a tween through the runtime, advances to a chosen instant and compares the property with
 * a value worked out by hand. Start values, delays, repeats and the three ways of cancelling are
 * covered, along with the order in which callbacks and writes happen. The last test calls the
 * easing functions directly and needs no runtime.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"
#include "support/runtime_fixture.hpp"

using namespace platform;
using testing_support::RuntimeTest;

class TweensTest : public RuntimeTest {
 protected:
  Ref<Shape> box() { return display::newRect(nullptr, 0, 0, 10, 10); }
  // Easing is linear unless stated, so expected values are plain proportions: towards 100 in 200
  // ms, x is 50 after 100 ms.
  TweenParams p(TweenProp prop, double v, Ms time, Easing e = easing::linear) {
    TweenParams t;
    t.set(prop, v);
    t.time = time;
    t.transition = std::move(e);
    return t;
  }
};

TEST_F(TweensTest, CompletionChainsComputeFromExactInstants) {
  auto o = box();
  Ms firstEnd = -1, secondEnd = -1;
  auto first = p(prop::x, 100, 250);
  first.onComplete = [&] {
    firstEnd = rt->now();
    EXPECT_DOUBLE_EQ(o->x, 100);  // final values are written before onComplete
    // The second tween is issued inside the first one's completion and starts at that exact
    // instant, 250. It ends at 250 + 205 = 455, with no rounding to a frame, although a single
    // advance covers both.
    auto second = p(prop::y, 50, 205);
    second.onComplete = [&] { secondEnd = rt->now(); };
    rt->tweens().to(o, second);
  };
  rt->tweens().to(o, first);
  rt->advance(1000);
  EXPECT_EQ(firstEnd, 250);
  EXPECT_EQ(secondEnd, 455);
  EXPECT_DOUBLE_EQ(o->y, 50);
}

TEST_F(TweensTest, FramesSampleValuesBetweenStartAndEnd) {
  auto o = box();
  rt->tweens().to(o, p(prop::x, 100, 200));
  rt->advance(100);
  EXPECT_DOUBLE_EQ(o->x, 50);
  rt->advance(50);
  EXPECT_DOUBLE_EQ(o->x, 75);
}

TEST_F(TweensTest, FromTweenWritesStartValuesAtOnceEvenDuringItsDelay) {
  auto o = box();
  o->alpha = 0.8;
  // For a from-tween the given 0 is the start and the 0.8 the object has now becomes the end.
  auto t = p(prop::alpha, 0, 100);
  t.delay = 300;
  rt->tweens().from(o, t);
  EXPECT_DOUBLE_EQ(o->alpha, 0);
  // One millisecond before the 300 ms delay ends, the start value must still be in place.
  rt->advance(299);
  EXPECT_DOUBLE_EQ(o->alpha, 0);
  rt->advance(500);
  EXPECT_DOUBLE_EQ(o->alpha, 0.8);  // back to what it had at issue
}

TEST_F(TweensTest, ToTweenReadsItsStartWhenTheDelayEnds) {
  auto o = box();
  auto t = p(prop::x, 100, 100);
  t.delay = 200;
  rt->tweens().to(o, t);
  rt->advance(100);
  o->x = 60;  // changed during the delay: the tween starts from here
  rt->advance(150);
  // At 250 ms the tween is 50 ms into its 100: 60 + (100 - 60) / 2 = 80. Had the start been read
  // when the tween was issued, x would be 50.
  EXPECT_DOUBLE_EQ(o->x, 80);
}

TEST_F(TweensTest, DeltaValuesAreOffsetsFromTheStart) {
  auto o = box();
  o->x = 10;
  o->rotation = 5;
  TweenParams t;
  t.set(platform::prop::x, 30).set(platform::prop::rotation, -150);
  // The values are now added to what the object has: x ends at 10 + 30 = 40 and rotation at 5 -
  // 150 = -145.
  t.delta = true;
  t.time = 100;
  rt->tweens().to(o, t);
  rt->advance(200);
  EXPECT_DOUBLE_EQ(o->x, 40);
  EXPECT_DOUBLE_EQ(o->rotation, -145);
}

TEST_F(TweensTest, IterationsRestartFromTheStartAndCompleteOnce) {
  auto o = box();
  int completes = 0;
  auto t = p(prop::x, 100, 100);
  t.iterations = 3;
  t.onComplete = [&] { ++completes; };
  rt->tweens().to(o, t);
  rt->advance(150);
  EXPECT_DOUBLE_EQ(o->x, 50);  // halfway through the second pass
  rt->advance(200);
  // Three passes of 100 ms are over by 350 ms. Completion is reported once for the whole run, not
  // once per pass, and x stays at the end value.
  EXPECT_EQ(completes, 1);
  EXPECT_DOUBLE_EQ(o->x, 100);
}

TEST_F(TweensTest, ContinuousLoopFromTweenEndsAtItsFromValues) {
  auto o = box();
  o->x = 0;
  // This easing goes to the end value and back within one run. The tween starts at -100, reaches
  // the object's own 0 at half time and returns to -100.
  rt->tweens().from(o, p(prop::x, -100, 2200, easing::continuousLoop));
  EXPECT_DOUBLE_EQ(o->x, -100);
  rt->advance(1100);
  EXPECT_DOUBLE_EQ(o->x, 0);
  rt->advance(1100);
  // The last write has to follow the easing. Writing the nominal end value instead would leave x
  // at 0.
  EXPECT_DOUBLE_EQ(o->x, -100);
}

TEST_F(TweensTest, CancelAllReachesTweensInTheirDelayAndKeepsLastValues) {
  auto a = box(), b = box();
  bool completed = false;
  int cancels = 0;
  auto ta = p(prop::x, 100, 200);
  ta.onComplete = [&] { completed = true; };
  ta.onCancel = [&] { ++cancels; };
  auto tb = p(prop::alpha, 0, 100);
  tb.delay = 1000;
  tb.onCancel = [&] {
    ++cancels;
    // This tween is made while cancelAll is still running. It is neither cancelled nor counted, so
    // the result is 2 and y reaches 5 later.
    rt->tweens().to(b, p(prop::y, 5, 10));  // made after the call: survives
  };
  rt->tweens().to(a, ta);
  rt->tweens().from(b, tb);
  rt->advance(100);
  EXPECT_EQ(rt->tweens().cancelAll(), 2);
  EXPECT_EQ(cancels, 2);
  EXPECT_DOUBLE_EQ(a->x, 50);
  EXPECT_DOUBLE_EQ(b->alpha, 0);  // a from-tween cancelled in its delay leaves its start values
  // Runs well past the time at which the first tween would have ended, to show that it neither
  // moves x on nor completes.
  rt->advance(1000);
  EXPECT_FALSE(completed);
  EXPECT_DOUBLE_EQ(a->x, 50);
  EXPECT_DOUBLE_EQ(b->y, 5);
}

TEST_F(TweensTest, CancelByHandleTargetAndTag) {
  auto a = box(), b = box();
  auto h = rt->tweens().to(a, p(prop::x, 100, 100));
  auto tagged = p(prop::y, 100, 100);
  tagged.tag = "util_beating";
  rt->tweens().to(b, tagged);
  rt->tweens().to(b, p(prop::x, 100, 100));
  EXPECT_TRUE(h.cancel());
  EXPECT_FALSE(h.isActive());
  EXPECT_FALSE(h.cancel());
  EXPECT_EQ(rt->tweens().cancelTag("util_beating"), 1);
  // The tagged tween on b is already gone, so only the one on x is left for this target. A result
  // of 2 would mean that the tag had not ended its tween.
  EXPECT_EQ(rt->tweens().cancelTarget(b.get()), 1);
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
}

TEST_F(TweensTest, ARemovedObjectGetsNoStepAndNoCallback) {
  auto o = box();
  bool called = false;
  auto t = p(prop::x, 100, 100);
  t.onComplete = [&] { called = true; };
  // Both callbacks set the same flag: removing the object ends the tween silently, which counts
  // neither as completion nor as cancellation.
  t.onCancel = [&] { called = true; };
  rt->tweens().to(o, t);
  rt->advance(50);
  o->removeSelf();
  double frozen = o->x;
  rt->advance(200);
  EXPECT_DOUBLE_EQ(o->x, frozen);
  EXPECT_FALSE(called);
  // Tweening an object that is already gone does nothing and raises nothing.
  EXPECT_FALSE(rt->tweens().to(o, p(prop::x, 0, 10)).isActive());
}

TEST_F(TweensTest, LaterStartedTweenOnTheSamePropertyWritesLast) {
  auto o = box();
  rt->tweens().to(o, p(prop::x, 100, 200));
  auto later = p(prop::x, -100, 200);
  later.delay = 50;
  double startX = 0;
  // Runs before the later tween has written anything, so it records where the first one had taken
  // x by the end of the delay.
  later.onStart = [&] { startX = o->x; };
  rt->tweens().to(o, later);
  rt->advance(150);
  // The later one is halfway from where it found x, whatever the first one writes.
  EXPECT_GT(startX, 0);
  // The first tween alone would have x at 75 here. If the later one found 25, for instance, its
  // midpoint is 25 + (-100 - 25) / 2 = -37.5, and that is the value that must stand.
  EXPECT_DOUBLE_EQ(o->x, startX + (-100 - startX) / 2);
}

TEST_F(TweensTest, DefaultDurationAndEasing) {
  auto o = box();
  TweenParams t;
  t.set(platform::prop::x, 100);
  Ms end = -1;
  t.onComplete = [&] { end = rt->now(); };
  rt->tweens().to(o, t);
  rt->advance(kDefaultTweenTime / 2);
  // The same halved time is used for advancing and for the expected value, so the two agree even
  // if the division drops a remainder.
  EXPECT_DOUBLE_EQ(o->x, defaultEasing()(kDefaultTweenTime / 2, kDefaultTweenTime, 0, 100));
  rt->advance(kDefaultTweenTime);
  // The advances add up to about one and a half durations, but completion still reports the exact
  // end.
  EXPECT_EQ(end, kDefaultTweenTime);
}

TEST_F(TweensTest, CustomEasingValuesAreWrittenAsReturned) {
  auto o = box();
  // An easing that ignores c and overshoots.
  rt->tweens().to(o, p(prop::x, 100, 100, [](double t, double d, double b, double) { return b + 500 * t / d; }));
  rt->advance(50);
  // Half way the easing returns 0 + 500 * 50 / 100 = 250. That is past the target of 100 and is
  // written without being clamped.
  EXPECT_DOUBLE_EQ(o->x, 250);
}

TEST_F(TweensTest, ValueObjectsCallTheirUpdateHook) {
  std::vector<double> seen;
  constexpr TweenProp kN{"n"};
  // A value object has no display properties; the hook is called as its values change, and its
  // last call must see the final 10.
  auto v = TweenValues::of({kN(0)}, [&](TweenValues& tv) { seen.push_back(tv.get(kN)); });
  rt->tweens().to(v, p(kN, 10, 100));
  rt->advance(200);
  ASSERT_FALSE(seen.empty());
  EXPECT_DOUBLE_EQ(seen.back(), 10);
}

TEST_F(TweensTest, MaskAndEffectParametersAreTweenable) {
  auto o = box();
  // maskX and effectProgress write into the mask and the effect of the shape, so both are set up
  // before the tween is issued.
  o->mask = std::make_shared<Mask>();
  o->setEffect("filter.linearWipe");
  TweenParams t;
  t.set(platform::prop::maskX, 40).set(platform::prop::effectProgress, 1);
  t.time = 100;
  t.transition = easing::linear;
  rt->tweens().to(o, t);
  rt->advance(50);
  EXPECT_DOUBLE_EQ(o->mask->x, 20);
  // The value is stored under "progress" in the effect's parameters. Half way to 1 it reads 0.5,
  // so it started from 0.
  EXPECT_DOUBLE_EQ(o->effect->params["progress"], 0.5);
}

TEST(Easings, EndpointsAndNames) {
  for (auto name : {"linear", "inQuad", "outQuad", "inOutQuad", "outInQuad", "inCubic", "outCubic", "inOutCubic",
                    "inQuart", "outQuart", "inSine", "outSine", "inOutSine", "outInSine", "inCirc", "outCirc",
                    "inOutCirc", "inExpo", "outExpo", "inOutExpo", "inBack", "outBack", "inOutBack", "inBounce",
                    "outBounce", "inOutBounce"}) {
    auto e = easing::byName(name);
    ASSERT_TRUE(e) << name;
    // The arguments are elapsed time, duration, start and change, so a curve has to give 10 at the
    // beginning and 10 + 5 = 15 at the end. The tolerance allows for floating-point error.
    EXPECT_NEAR(e(0, 300, 10, 5), 10, 1e-9) << name;
    EXPECT_NEAR(e(300, 300, 10, 5), 15, 1e-9) << name;
  }
  // An unknown name gives an empty function, which callers can test for before they call it.
  EXPECT_FALSE(easing::byName("shakeEasingX"));
  EXPECT_NEAR(easing::continuousLoop(150, 300, 10, 5), 15, 1e-9);
  EXPECT_NEAR(easing::continuousLoop(300, 300, 10, 5), 10, 1e-9);
  EXPECT_GT(easing::outBack(200, 300, 0, 1), 1);  // overshoots
}
