/*
 * Runs the countdown, cooldown, expiring variable and event limiter on the runtime's virtual
 * clock, so long spans pass without real waiting. The first three move time with rt->advance,
 * mostly stopping 1 ms short of a deadline and then stepping onto it, which pins the exact
 * millisecond. The limiter tests set the wall clock instead, because its windows are counted in
 * unix seconds, and read the saved events back through the data store. Dropping the open stores
 * between two steps stands for an app restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/cooldown.hpp"
#include "foundation/time/count_down.hpp"
#include "foundation/time/event_limiter.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/timed_variable.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace fs = std::filesystem;
using platform::Json;

namespace {

using TimersTest = testing_support::RuntimeTest;

TEST_F(TimersTest, TimedVariableFallsBackAfterTheLastSet) {
  auto v = TimedVariable<std::string>::create(20000);
  EXPECT_FALSE(v->get());
  v->set("A");
  rt->advance(15000);
  EXPECT_EQ(v->get(), "A");
  // This set comes 15000 ms into the first span of 20000 and starts a new one: "B" is still there
  // 34999 ms after "A" was set.
  v->set("B");
  rt->advance(19999);
  EXPECT_EQ(v->get(), "B");
  rt->advance(1);
  EXPECT_FALSE(v->get());

  auto withInitial = TimedVariable<>::create(10000, Json("idle"));
  withInitial->set(Json{{"id", 7}});
  EXPECT_EQ(withInitial->get(), (Json{{"id", 7}}));
  rt->advance(10000);
  EXPECT_EQ(withInitial->get(), Json("idle"));
  withInitial->set(Json(1));  // falls back again after another set
  rt->advance(10000);
  EXPECT_EQ(withInitial->get(), Json("idle"));
}

// Times are the runtime's own milliseconds, so they compare directly with the tables in the tests.
struct Recorder {
  std::vector<std::pair<platform::Ms, int>> ticks;
  std::vector<platform::Ms> ends;
};

// Both callbacks hold references to rt and r, so these must outlive the countdown. The tests
// declare the Recorder before the countdown, which makes it the later of the two to be destroyed.
countDown::Options recordingOptions(platform::Runtime& rt, Recorder& r, double total, double tick) {
  countDown::Options o;
  o.totalTime = total;
  o.tickTime = tick;
  o.onTick = [&rt, &r](int n) { r.ticks.emplace_back(rt.now(), n); };
  o.elapsedListener = [&rt, &r] { r.ends.push_back(rt.now()); };
  return o;
}

TEST_F(TimersTest, CountDownTicksDownAndEnds) {
  struct Case {
    double total, tick;
    std::vector<std::pair<platform::Ms, int>> ticks;
    platform::Ms end;
  };
  // The number of ticks is rounded up and the end falls after the last whole tick: 5000 / 900 =
  // 5.6 gives 6 ticks, ending at 6 x 900 = 5400, past the total.
  const std::vector<Case> cases = {
      {5000, 1000, {{0, 5}, {1000, 4}, {2000, 3}, {3000, 2}, {4000, 1}}, 5000},
      {5000, 900, {{0, 6}, {900, 5}, {1800, 4}, {2700, 3}, {3600, 2}, {4500, 1}}, 5400},
      {500, 1000, {{0, 1}}, 1000},
  };
  for (const auto& c : cases) {
    // The old runtime goes before the next is created, and the new clock starts at 0, as the table
    // expects.
    rt.reset();
    rt = platform::Runtime::create();
    Recorder r;
    auto cd = countDown::create(recordingOptions(*rt, r, c.total, c.tick));
    ASSERT_EQ(r.ticks.size(), 1u) << "the full count comes before create returns";
    EXPECT_EQ(cd->remainTicks(), c.ticks.front().second);
    rt->advance(c.end - 1);
    EXPECT_TRUE(r.ends.empty());
    // Goes far beyond the end, so that a tick or second end arriving late would show up in the
    // lists.
    rt->advance(10000);
    EXPECT_EQ(r.ticks, c.ticks) << c.total << "/" << c.tick;
    EXPECT_EQ(r.ends, std::vector<platform::Ms>{c.end});
    EXPECT_EQ(cd->remainTicks(), 0);
  }
}

TEST_F(TimersTest, CountDownCancelledInsideItsOwnTick) {
  Recorder r;
  std::shared_ptr<countDown> cd;
  auto o = recordingOptions(*rt, r, 5000, 1000);
  auto record = o.onTick;
  o.onTick = [&](int n) {
    record(n);
    // The tick with 5 arrives while create is still running and cd is null. The pointer is used at
    // 3 only, after the assignment below.
    if (n == 3) cd->cancel();
  };
  cd = countDown::create(o);
  rt->advance(20000);
  ASSERT_EQ(r.ticks.size(), 3u);
  EXPECT_EQ(r.ticks.back().second, 3);
  EXPECT_TRUE(r.ends.empty());
  EXPECT_EQ(cd->remainTicks(), 3);
  // Drops what was logged so far, so the check below covers just the three calls after the cancel.
  platform::console::clear();
  cd->pause();
  cd->resume();
  cd->cancel();
  EXPECT_TRUE(platform::console::lines().empty()) << "nothing happens after cancel";
}

TEST_F(TimersTest, CountDownPauseKeepsTheCountedPartOfATick) {
  Recorder r;
  auto cd = countDown::create(recordingOptions(*rt, r, 3000, 1000));
  rt->advance(400);
  cd->pause();
  EXPECT_TRUE(platform::console::contains("timerPause"));
  rt->advance(10000);
  EXPECT_EQ(r.ticks.size(), 1u);
  EXPECT_EQ(cd->remainTicks(), 3);
  // 400 ms of the tick were counted before the pause, so 600 remain. Resumed at 10400, the next
  // tick comes at 11000 and the end two ticks later, at 13000.
  cd->resume();
  EXPECT_TRUE(platform::console::contains("timerResume"));
  rt->advance(599);
  EXPECT_EQ(r.ticks.size(), 1u);
  rt->advance(1);
  ASSERT_EQ(r.ticks.size(), 2u);
  EXPECT_EQ(r.ticks.back(), (std::pair<platform::Ms, int>{11000, 2}));
  rt->advance(2000);
  EXPECT_EQ(r.ends, std::vector<platform::Ms>{13000});
}

TEST_F(TimersTest, CountDownWithNothingToCountEnds) {
  // A zero total, a negative total and a zero tick length: none of them ticks, yet each still
  // reports its end exactly once.
  for (auto [total, tick] : {std::pair{0.0, 1000.0}, {-5.0, 1000.0}, {5000.0, 0.0}}) {
    Recorder r;
    auto cd = countDown::create(recordingOptions(*rt, r, total, tick));
    EXPECT_TRUE(r.ticks.empty());
    rt->advance(1);
    EXPECT_EQ(r.ends.size(), 1u) << total << "/" << tick;
    EXPECT_EQ(cd->remainTicks(), 0);
    rt->advance(10000);
    EXPECT_EQ(r.ends.size(), 1u);
  }
}

TEST_F(TimersTest, CooldownClearsItselfAndRestarts) {
  // The default time is 3000 ms, as the 2999 + 1 below shows.
  auto c = comm::Cooldown::create();
  EXPECT_FALSE(c->busy());
  c->start();
  EXPECT_TRUE(c->busy());
  rt->advance(2999);
  EXPECT_TRUE(c->busy());
  rt->advance(1);
  EXPECT_FALSE(c->busy());

  c->start();
  c->finish();
  EXPECT_FALSE(c->busy());
  rt->advance(1000);
  c->start();  // the dropped timer must not end this one early
  // The finished start would have run out 3000 ms after it began; this point is 3500 ms after it,
  // but only 2500 into the new one.
  rt->advance(2500);
  EXPECT_TRUE(c->busy());
  c->start();  // a start while busy restarts the full time
  rt->advance(2999);
  EXPECT_TRUE(c->busy());
  rt->advance(1);
  EXPECT_FALSE(c->busy());
}

class EventLimiterTest : public testing_support::RuntimeTest {
 protected:
  // The base class comes first because setNow needs its runtime. Forgetting the open stores and
  // resetting the network clock keeps an earlier test's events and time out of this one.
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-limiter");
    comm_datasaver::forgetAll();
    NetworkClock::reset();
    setNow(kStart);
  }
  // Stores are dropped before their directory is deleted, and the runtime goes last.
  void TearDown() override {
    comm_datasaver::forgetAll();
    fs::remove_all(root_);
    RuntimeTest::TearDown();
  }
  // The limiter runs on network time, the device clock while unsynced.
  void setNow(std::int64_t unixSeconds) { rt->clock().setWallUnixMs(unixSeconds * 1000); }
  // A restart: the next store opened reads its file again.
  void restart() { comm_datasaver::forgetAll(); }
  Json storedEvents(const std::string& name) {
    return comm_datasaver::create(name)->get("events");
  }

  static constexpr std::int64_t kStart = 1772742445;
  std::string root_;
};

TEST_F(EventLimiterTest, WindowsHoldAcrossARestart) {
  auto limiter = comm::EventLimiter::create("rename", 86400, 3);
  EXPECT_TRUE(limiter->hasSlot());
  EXPECT_EQ(limiter->timeUntilNextSlot(), 0);
  for (std::int64_t t : {0, 100, 200}) {
    setNow(kStart + t);
    EXPECT_TRUE(limiter->record());
  }
  const auto refused = limiter->record();
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Event limit reached");
  // The refused fourth event left no trace in the store.
  EXPECT_EQ(storedEvents("rename"), (Json{kStart, kStart + 100, kStart + 200}));

  restart();
  limiter = comm::EventLimiter::create("rename", 86400, 3);
  setNow(kStart + 86000);
  EXPECT_FALSE(limiter->hasSlot());
  // The first event was at kStart, so 86400 - 86000 = 400 s remain. The text rounds down to whole
  // minutes: 400 / 60 gives 6.
  EXPECT_EQ(limiter->timeUntilNextSlot(), 400);
  EXPECT_EQ(limiter->timeToNextSlotString("تغيير الاسم"), "يمكنك تغيير الاسم بعد 6 دقائق");
  setNow(kStart + 86400);  // exactly a window old: still counted
  EXPECT_FALSE(limiter->hasSlot());
  setNow(kStart + 86401);
  EXPECT_TRUE(limiter->hasSlot());
  // Asking for a slot also removed the expired first event from the store.
  EXPECT_EQ(storedEvents("rename"), (Json{kStart + 100, kStart + 200}));
  EXPECT_EQ(limiter->timeToNextSlotString("تغيير الاسم"), "يمكنك الآن تغيير الاسم");
  restart();
  EXPECT_EQ(storedEvents("rename"), (Json{kStart + 100, kStart + 200})) << "the drop was saved";
}

TEST_F(EventLimiterTest, WaitWording) {
  struct Case {
    std::int64_t wait;
    const char* words;
  };
  // Each wait is cut down to its largest whole unit: 13 days read as one week, 45 days as one
  // month. The noun follows Arabic counting: alone for 1, dual for 2, plural from 3 to 10,
  // singular again from 11.
  const std::vector<Case> cases = {
      {1, "ثانية"},          {2, "ثانيتين"},          {5, "5 ثواني"},
      {59, "59 ثانية"},      {60, "دقيقة"},           {120, "دقيقتين"},
      {400, "6 دقائق"},      {600, "10 دقائق"},       {3600, "ساعة"},
      {5 * 3600 + 1800, "5 ساعات"}, {10 * 3600, "10 ساعات"}, {11 * 3600, "11 ساعة"}, {86400, "يوم"},          {2 * 86400, "يومين"},
      {3 * 86400, "3 أيام"},  {7 * 86400, "أسبوع"},    {13 * 86400, "أسبوع"},
      {14 * 86400, "أسبوعين"}, {29 * 86400, "4 أسابيع"}, {45 * 86400, "شهر"},
      {90 * 86400, "3 أشهر"}, {400 * 86400, "13 شهر"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // With one event allowed and just recorded, the wait equals the whole window. A separate name
    // per case gives each an empty store.
    auto limiter = comm::EventLimiter::create("wait" + std::to_string(n++), c.wait, 1);
    ASSERT_TRUE(limiter->record());
    EXPECT_EQ(limiter->timeToNextSlotString("تغيير الاسم"),
              std::string("يمكنك تغيير الاسم بعد ") + c.words)
        << c.wait;
  }
}

TEST_F(EventLimiterTest, ABrokenStoreCountsNothingAndIsRepaired) {
  auto store = comm_datasaver::create("broken");
  // An object in place of the list counts as no events, and the next record writes a proper list
  // over it.
  store->set("events", Json{{"not", "a list"}});
  auto limiter = comm::EventLimiter::create("broken", 60, 1);
  EXPECT_TRUE(limiter->hasSlot());
  EXPECT_TRUE(platform::console::contains("EventLimiter: "));
  EXPECT_TRUE(limiter->record());
  EXPECT_EQ(storedEvents("broken"), (Json{kStart}));

  store = comm_datasaver::create("mixed");
  // Two numbers remain beside the text, which fills the limit of 2. Throwing away the whole list
  // would leave a slot free.
  store->set("events", Json{kStart, "noon", kStart + 1});
  limiter = comm::EventLimiter::create("mixed", 60, 2);
  setNow(kStart + 10);
  EXPECT_FALSE(limiter->hasSlot()) << "the readable times still count";
}

TEST_F(EventLimiterTest, RenameLimiterTakesItsLimitsFromTheConfiguration) {
  // The same name, window and count that WindowsHoldAcrossARestart passes by hand.
  auto limiter = comm::EventLimiter::createRenameLimiter();
  EXPECT_EQ(limiter->name(), "rename");
  EXPECT_EQ(limiter->timeWindow(), 86400);
  EXPECT_EQ(limiter->maxEvents(), 3);
}

}  // namespace
