// The reveal scripts on the virtual clock: when every sprite's call ends (its onDone) and the
// values its tweens hold at the moments that pin the pattern down.
#include <cmath>
#include <map>

#include "foundation/device/comm_device.hpp"
#include "puzzle/draw/reveal_scripts.hpp"
#include "scripts_fixture.hpp"

namespace {

using platform::Ms;

// One sampled tween value: sprite counts from 1, t is in ms after the case's start, and prop is
// the name handed to tweenGet. Rows may stand in any order, since the test sorts them by t.
struct Check {
  int sprite;
  Ms t;
  const char* prop;
  double value;  // absolute, or relative to the placed value when `fromPlaced`
  bool fromPlaced = false;
};

// The size of ends is also the number of sprites put in the row and passed to the script as n, so
// a case needs one end time per sprite even when it has no checks.
struct Case {
  const char* script;
  Ms base;
  std::vector<Ms> ends;  // onDone time of sprite i's call
  std::vector<Check> checks;
};

// Sprite i stands at (60 i, 10) with scale 1 before the script runs.
constexpr double kY = 10;
// Also the offset for fromPlaced checks on x: {2, 1899, "x", 150, true} expects 120 + 150 = 270.
double placedX(int i) { return 60.0 * i; }

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class RevealScriptsTest : public ScriptsTest {};

TEST_F(RevealScriptsTest, EverySchedule) {
  // swingCross2 moves its sprites relative to the content width, so its expected x values are
  // computed from the device instead of being written as numbers.
  const double half = comm_device::contentArea().width / 2;
  // Many checks sit 1 ms before a step to pin the value held until then, and others sit on the
  // moment a movement ends. Running a script with a second base shows whether the delay counts:
  // for evenSlides4, going from 1000 to 300 moves each end by 700, as in 1950 to 1250.
  const std::vector<Case> cases = {
      {"boardTimetable3", 1000, {1500, 1950, 2980},
       {{3, 1899, "xScale", 0.1}, {3, 1899, "alpha", 0}, {3, 2480, "rotation", 0}, {3, 2980, "rotation", 90},
        {1, 1500, "xScale", 1}}},
      // The timetable ignores the base delay.
      {"boardTimetable3", 300, {1500, 1950, 2980}, {}},
      {"boardTimetable7", 1000, {1500, 1950, 2400, 2850, 3300, 3750, 4200}, {{7, 3699, "alpha", 0}}},
      {"evenSlides4", 1000, {1950, 2400, 2850, 3300},
       {{2, 1899, "x", 150, true}, {4, 2799, "x", -150, true}, {2, 2400, "x", 0, true}, {1, 1449, "alpha", 0}}},
      {"evenSlides4", 300, {1250, 1700, 2150, 2600}, {}},
      {"evenSlides5", 1000, {2000, 2500, 4000, 4000, 4000},
       {{3, 2499, "x", 150, true}, {4, 2999, "x", -150, true}, {3, 4000, "xScale", 1.1}, {4, 4000, "yScale", 0.8},
        {5, 4000, "xScale", 1}}},
      {"twoGroups10", 1000, {1620, 1740, 1860, 1980, 2100, 2600, 2850, 3100, 3350, 3600},
       {{6, 2099, "alpha", 0}, {5, 1599, "alpha", 0}}},
      {"twoGroups5", 1000, {1500, 1650, 1800, 2000, 2450},
       {{1, 999, "rotation", 10}, {1, 1500, "rotation", 0}, {4, 1499, "y", -50}, {4, 2000, "y", 0, true}}},
      {"lateMover5", 1000, {2000, 2500, 3000, 4400, 3000},
       {{4, 2999, "alpha", 0}, {4, 3199, "x", 200, true}, {4, 3199, "y", -80, true}, {4, 3200, "alpha", 1},
        {4, 4400, "x", 0, true}, {4, 4400, "y", 0, true}, {5, 2499, "alpha", 0}}},
      {"riseFall4", 1000, {2600, 3200, 3450, 4100},
       {{1, 1999, "y", 30}, {1, 1999, "alpha", 0}, {3, 2949, "y", -200}, {3, 3450, "y", 0, true}}},
      {"mirrorFlip7", 1000, {1700, 5500, 2100, 2300, 2500, 2700, 5000},
       {{1, 1700, "xScale", -1}, {2, 0, "x", 140}, {2, 3900, "x", -150}, {2, 3900, "xScale", 1},
        {2, 5500, "yScale", -0.7}, {2, 5500, "alpha", 0.5}, {2, 5500, "y", 20}, {7, 4499, "x", -800},
        {7, 5000, "x", 0, true}}},
      {"wiggleLateGroup7", 1000, {4250, 2400, 3560, 3680, 3800, 3920, 4040},
       {{1, 2500, "x", 30, true}, {1, 4250, "x", 0, true}, {3, 2759, "alpha", 0}, {3, 2759, "y", -50},
        {3, 2749, "xScale", 0.1}}},
      {"zoomSteps4", 1000, {1700, 2200, 2700, 3200}, {{2, 1999, "xScale", 0.2}, {2, 1999, "y", 0}}},
      {"zoomSteps5", 1000, {1700, 2700, 2700, 4500, 3700},
       {{2, 2299, "y", 50}, {2, 2700, "y", 0, true}, {4, 2999, "y", 0, true}, {4, 4250, "xScale", 0.2},
        {4, 4500, "xScale", 1}, {3, 2499, "y", 0}}},
      {"zoomSteps8", 1000, {1950, 2600, 3250, 3900, 4550, 4810, 5460, 6110},
       {{6, 4509, "xScale", 3}, {5, 4249, "xScale", 3}}},
      {"swingCross2", 1000, {3350, 3250},
       {{1, 1049, "y", -200}, {1, 3350, "x", half - 80}, {2, 2749, "x", -half - 100}, {2, 3250, "x", 0, true}}},
      {"wipe5", 1000, {0, 4200, 2350, 3100, 3850},
       {{2, 999, "effect.progress", 0}, {2, 4200, "effect.progress", 1}, {3, 1449, "yScale", 0.5},
        {3, 1849, "alpha", 0}, {1, 2000, "alpha", 1}}},
      {"blinkStory6", 1000, {2900, 7175, 6000, 7275, 7475, 7450},
       {{1, 2900, "yScale", 0.1}, {2, 4399, "alpha", 1}, {2, 4401, "alpha", 0}, {2, 4401, "y", -200, true},
        {2, 6700, "alpha", 1}, {2, 7175, "alpha", 0}, {4, 6899, "alpha", 0}, {6, 7450, "alpha", 1}}},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " B=" + std::to_string(c.base));
    // A new runtime per case keeps tweens and timers of the previous script out of this one. t0_
    // has to be read again right after, because at() and elapsed() both measure from it.
    rt = platform::Runtime::create();
    t0_ = rt->now();
    const auto* script = revealScripts::find(c.script);
    // The pointer is dereferenced below, so an unknown name must stop the test here.
    ASSERT_TRUE(script);
    const int n = int(c.ends.size());
    auto group = platform::display::newGroup();
    std::vector<platform::Ref<platform::DisplayObject>> sprites;
    // Keeps a list of times per sprite, not just the last one, so that a second onDone call shows
    // up as a wrong size.
    std::map<int, std::vector<Ms>> done;
    for (int i = 1; i <= n; ++i) {
      auto s = platform::display::newRect(group, placedX(i), kY, 100, 100);
      sprites.push_back(s);
    }
    // The script is called once per sprite, with the clock still at the start. An onDone that
    // fires inside the call is recorded as 0, which is what wipe5 expects of its first sprite.
    for (int i = 1; i <= n; ++i)
      (*script)(sprites[i - 1], c.base, i, n, [this, &done, i] { done[i].push_back(elapsed()); });

    auto checks = c.checks;
    // at() can only move the clock forward; for an earlier t it would sample the present moment
    // instead. In boardTimetable3 the check at 1500 is written last but has to run before the one
    // at 1899.
    std::stable_sort(checks.begin(), checks.end(), [](auto& a, auto& b) { return a.t < b.t; });
    for (const auto& k : checks) {
      at(k.t);
      double v = 0;
      // tweenGet reports through its result whether it knows the property, and v is only
      // meaningful when it does.
      ASSERT_TRUE(sprites[k.sprite - 1]->tweenGet(k.prop, v));
      double want = k.value;
      // Only x and y have a placed value to add; for other properties fromPlaced adds 0.
      if (k.fromPlaced) want += std::string(k.prop) == "x" ? placedX(k.sprite) : std::string(k.prop) == "y" ? kY : 0;
      EXPECT_NEAR(v, want, 1e-6) << "sprite " << k.sprite << " " << k.prop << " at " << k.t;
    }
    // The last check can lie before the last end (3699 against 4200 in boardTimetable7), so the
    // remaining steps have to be played out before the end times are compared.
    rt->runUntilIdle();
    for (int i = 1; i <= n; ++i) {
      // A sprite whose onDone never came gets an empty list from the map here, so the size is
      // asserted before the first element is read.
      ASSERT_EQ(done[i].size(), 1u) << "sprite " << i;
      EXPECT_EQ(done[i][0], c.ends[i - 1]) << "sprite " << i;
    }
  }
  // Every registered script has a case above.
  std::set<std::string> covered;
  // The set holds names, so two cases of one script with different bases count once. A newly
  // registered script fails the test until it gets a case.
  for (const auto& c : cases) covered.insert(c.script);
  for (const auto& name : revealScripts::names()) EXPECT_TRUE(covered.count(name)) << name;
}

// Sprites beyond the six of the blink story are hidden; a timer of a sprite that was removed,
// or whose row started a new entrance, issues nothing.
TEST_F(RevealScriptsTest, BlinkStoryTimerRespectsRemovalAndNewRuns) {
  const auto* script = revealScripts::find("blinkStory6");
  auto group = platform::display::newGroup();
  auto s2 = platform::display::newRect(group, 0, kY, 100, 100);
  auto s7 = platform::display::newRect(group, 0, kY, 100, 100);
  int doneCount = 0;
  (*script)(s7, 1000, 7, 7, [&] { ++doneCount; });
  // The clock has not moved yet: the seventh sprite is hidden and its onDone called inside the
  // script call itself.
  EXPECT_EQ(s7->alpha, 0);
  EXPECT_EQ(doneCount, 1);

  (*script)(s2, 1000, 2, 6, [&] { ++doneCount; });
  at(3000);
  // The waiting timer finds another run number than the one it started under. With the same
  // arguments and no such change, EverySchedule has this sprite at alpha 0 by 4401; here it must
  // still be at 1 at 4500, with no tween active.
  s2->userData["revealRun"] = 99;  // a replay started meanwhile
  at(4500);
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
  EXPECT_EQ(s2->alpha, 1);

  auto s = platform::display::newRect(group, 0, kY, 100, 100);
  (*script)(s, 4500, 2, 6, [&] { ++doneCount; });
  // This is 1500 ms after the third sprite's call, while its story is still waiting.
  at(6000);
  group->removeSelf();
  rt->runUntilIdle();
  // The single call counted is the one from the seventh sprite; neither the replaced run nor the
  // removed sprite reports an end.
  EXPECT_EQ(doneCount, 1);
}

}  // namespace
