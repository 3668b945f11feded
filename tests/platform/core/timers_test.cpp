/*
 * Checks timers, posted callbacks, clocks and error reports against virtual time. Time moves only
 * when a test advances the runtime, so callbacks can record the exact instant at which they run,
 * even when one advance spans many of them. The tests also fix the order of work due together and
 * what happens when a callback throws or keeps rescheduling itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"
#include "support/runtime_fixture.hpp"

using namespace platform;
using testing_support::RuntimeTest;

using TimersTest = RuntimeTest;

TEST_F(TimersTest, RepeatingTimerFiresAtExactMultiplesWithoutDrift) {
  // A 5000 ms countdown in 900 ms ticks takes six ticks and ends at 5.4 s.
  std::vector<Ms> at;
  // The last argument is the number of ticks. Each tick counts from the instant the previous one
  // was due, and the callback sees that instant as now, not the 10000 at which the advance ends.
  rt->after(900, [&] { at.push_back(rt->now()); }, 6);
  rt->advance(10000);
  EXPECT_EQ(at, (std::vector<Ms>{900, 1800, 2700, 3600, 4500, 5400}));
}

TEST_F(TimersTest, EndlessTimerAndCancelFromInsideItsCallback) {
  int ticks = 0;
  rt->timers().after(
      100,
      [&](const TimerEvent& e) {
        ++ticks;
        EXPECT_EQ(e.count, ticks);
        // A count of 0 makes the timer endless, so 1000 ms would give ten ticks. Cancelling from
        // inside the third must prevent the rest, and e.count starts at 1.
        if (e.count == 3) e.source.cancel();
      },
      0);
  rt->advance(1000);
  EXPECT_EQ(ticks, 3);
}

TEST_F(TimersTest, PauseKeepsTheElapsedPartOfTheTick) {
  std::vector<Ms> at;
  auto h = rt->after(1000, [&] { at.push_back(rt->now()); }, 2);
  rt->advance(300);
  EXPECT_TRUE(h.pause());
  // 300 of the 1000 ms have passed, which leaves 700. The pause freezes that figure however long
  // it lasts.
  EXPECT_EQ(h.remaining(), 700);
  rt->advance(5000);  // paused: nothing fires
  EXPECT_TRUE(at.empty());
  EXPECT_TRUE(h.resume());
  rt->advance(3000);
  // 700 ms after the resume at 5300, then one whole tick later.
  EXPECT_EQ(at, (std::vector<Ms>{6000, 7000}));
}

TEST_F(TimersTest, HandleOperationsOnFinishedTimersDoNothing) {
  auto h = rt->after(10, [] {});
  rt->advance(20);
  EXPECT_FALSE(h.isActive());
  EXPECT_FALSE(h.cancel());
  EXPECT_FALSE(h.pause());
  EXPECT_FALSE(h.resume());
  // A handle made this way refers to no timer; cancelling it answers false, just as for a finished
  // one.
  TimerHandle empty;
  EXPECT_FALSE(empty.cancel());
}

TEST_F(TimersTest, ZeroDelayTimerNeverRunsInsideTheCallThatMadeIt) {
  std::vector<std::string> order;
  rt->after(0, [&] {
    order.push_back("outer");
    rt->after(0, [&] { order.push_back("inner"); });
    order.push_back("outer done");
  });
  order.push_back("scheduled");
  EXPECT_EQ(order, (std::vector<std::string>{"scheduled"}));
  rt->advance(0);
  // The inner timer waits until the outer callback has returned, yet still runs within the same
  // advance by 0 ms.
  EXPECT_EQ(order, (std::vector<std::string>{"scheduled", "outer", "outer done", "inner"}));
  EXPECT_EQ(rt->now(), 0);
}

TEST_F(TimersTest, ItemsDueTogetherRunInTheOrderTheyWereScheduled) {
  std::string order;
  rt->after(50, [&] { order += "a"; });
  rt->after(20, [&] { order += "b"; });
  rt->after(50, [&] { order += "c"; });
  rt->after(20, [&] { order += "d"; });
  rt->advance(100);
  // Due time comes first, then the order of scheduling: b and d at 20 ms, a and c at 50 ms.
  EXPECT_EQ(order, "bdac");
}

TEST_F(TimersTest, RunawayZeroDelayChainIsStoppedLoudly) {
  // The function captures itself by reference, so it has to stay in scope while the chain runs.
  // Each run schedules the next at the same instant, and advance could not return unless the
  // runtime cut the chain.
  std::function<void()> again = [&] { rt->after(0, again); };
  rt->after(0, again);
  rt->advance(0);
  EXPECT_TRUE(console::contains("runaway chain"));
}

TEST_F(TimersTest, AThrowingCallbackIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> seen;
  setUnhandledErrorListener([&](const UnhandledError& e) { seen.push_back(e.message); });
  bool later = false;
  rt->after(10, [] { throw std::runtime_error("boom"); });
  rt->after(20, [&] { later = true; });
  rt->advance(50);
  // The listener refers to the local vector and is set through a free function, not through rt, so
  // it has to be taken off before the vector goes out of scope.
  setUnhandledErrorListener(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"boom"}));
  EXPECT_TRUE(later);
  EXPECT_TRUE(console::contains("boom"));
}

TEST_F(TimersTest, WallClockAndUptimeMoveWithVirtualTimeAndAreSetApart) {
  rt->clock().setWallUnixMs(1'700'000'000'000);
  rt->clock().setUptimeMs(5000);
  rt->advance(1500);
  EXPECT_EQ(rt->clock().wallUnixMs(), 1'700'000'001'500);
  // 1500 ms after the start the seconds have grown by 1: the half second is cut off, not rounded
  // up.
  EXPECT_EQ(rt->clock().wallUnixSeconds(), 1'700'000'001);
  EXPECT_EQ(rt->clock().uptimeMs(), 6500);
  // Moving the wall clock (a user changing the date) leaves the up-time alone.
  rt->clock().setWallUnixMs(0);
  EXPECT_EQ(rt->clock().uptimeMs(), 6500);
}

TEST_F(TimersTest, PostedAnswersArriveInOrderOnALaterStep) {
  std::vector<int> got;
  rt->post([&] { got.push_back(1); });
  rt->post([&] { got.push_back(2); });
  EXPECT_TRUE(got.empty());
  rt->advance(16);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST_F(TimersTest, RunUntilIdleDrainsEverythingAndFramesSeeTimePass) {
  int frames = 0;
  rt->onEnterFrame([&](const Json&) { ++frames; });
  bool fired = false;
  rt->after(1000, [&] { fired = true; });
  // The frame listener never ends by itself, so it must not count as outstanding work, or this
  // call could not come to rest.
  EXPECT_TRUE(rt->runUntilIdle());
  EXPECT_TRUE(fired);
  EXPECT_GE(rt->now(), 1000);
  // 59 frames in 1000 ms means one about every 17 ms on average, so time passes in frames and does
  // not jump straight to the timer.
  EXPECT_GE(frames, 59);
}
