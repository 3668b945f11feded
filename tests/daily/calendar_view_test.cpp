// The month calendar: nothing before the clock has synced; the month's grid of whole weeks with
// each day's state; the stars of the day last played drawn as new and the setting cleared; the
// flip limits and lock; the dim and the back key close it.
#include <gtest/gtest.h>

#include "daily/calendar_view.hpp"
#include "daily/daily_progress.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
using platform::Ref;

class CalendarTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    parent = platform::display::newGroup(rt->stage().root());
  }
  void TearDown() override {
    NetworkClock::reset();
    platform::test_resets::runAll();
    UiTest::TearDown();
  }
  void sync(const std::string& httpDate) {
    peer.answer(200, httpDate);
    NetworkClock::setTimeSourceUrl(peer.url());
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    ASSERT_TRUE(NetworkClock::isSynced());
  }
  static Ref<platform::DisplayObject> named(const Ref<platform::DisplayObject>& o, const std::string& name) {
    if (!o) return nullptr;
    if (o->name == name) return o;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (const auto& c : g->children())
        if (auto f = named(c, name)) return f;
    return nullptr;
  }
  static date dayOf(const date& d, int back) {
    date m(d.getyear(), d.getmonth(), d.getday());
    return m.adddays(-back);
  }
  timetest::TimePeer peer;
  Ref<platform::Group> parent;
};

TEST_F(CalendarTest, NothingBeforeTheClockHasSynced) {
  EXPECT_FALSE(CalendarView::create({parent}));
  EXPECT_EQ(parent->numChildren(), 0);
  EXPECT_FALSE(rt->scenes().onBack);
}

TEST_F(CalendarTest, TheMonthShowsEachDaysStateAndTheNewStars) {
  sync("Tue, 14 May 2024 12:00:00 GMT");
  const date today = CalendarView::calendarTodayNow();
  ASSERT_GE(today.getday(), 10);  // mid-month whatever the zone
  dailyProgress::dailySolved(dayOf(today, 2), 2);
  dailyProgress::dailySolved(dayOf(today, 1), 3);
  app_settings::set(app_settings::lastStars, dayOf(today, 1).fmt("%Y-%m-%d"));

  auto c = CalendarView::create({parent});
  ASSERT_TRUE(c);
  EXPECT_EQ(CalendarView::current(), c.get());
  EXPECT_EQ(c->month, today.getmonth());
  // Whole weeks: from the Sunday on or before the 1st to the Saturday on or after the last.
  date first(today.getyear(), today.getmonth(), 1), last = first;
  last.addmonths(1).adddays(-1);
  const int lead = first.getweekday() - 1, trail = 7 - last.getweekday();
  EXPECT_EQ(c->grid->numChildren(), lead + last.getday() + trail);
  EXPECT_EQ(c->grid->numChildren() % 7, 0);

  auto cell = [&](const date& d) { return std::dynamic_pointer_cast<platform::Group>(named(c->grid, "day" + std::to_string(d.getday()))); };
  EXPECT_TRUE(named(cell(today), "circle_blue")) << "the calendar today";
  EXPECT_TRUE(named(cell(dayOf(today, 2)), "circle_green"));
  EXPECT_TRUE(named(cell(dayOf(today, 2)), "stars"));
  EXPECT_TRUE(named(cell(dayOf(today, 3)), "circle_gray"));
  EXPECT_FALSE(named(cell(dayOf(today, -1)), "circle_blue") || named(cell(dayOf(today, -1)), "circle_gray"))
      << "tomorrow is bare";
  // The weekday names stand apart, each inside its column.
  int weekdays = 0;
  for (const auto& o : c->monthView->children())
    if (o->name == "weekday") {
      ++weekdays;
      EXPECT_LT(o->localBounds().width() * o->xScale, 82) << std::dynamic_pointer_cast<platform::Text>(o)->text();
    }
  EXPECT_EQ(weekdays, 7);
  // Sunday is the rightmost column.
  EXPECT_GT(cell(first)->x - cell(dayOf(first, -1))->x, 0) << "the next day stands to the left";

  // The day last played: its stars come in one picture after another; the setting goes.
  EXPECT_TRUE(app_settings::get(app_settings::lastStars).is_null());
  rt->advance(1500);
  EXPECT_TRUE(named(cell(dayOf(today, 1)), "stars"));
  EXPECT_FALSE(named(cell(dayOf(today, 1)), "starsStep")) << "the earlier pictures are gone";
}

TEST_F(CalendarTest, FlipsKeepToTheLimitsAndTheLock) {
  sync("Tue, 14 May 2024 12:00:00 GMT");
  auto c = CalendarView::create({parent});
  ASSERT_TRUE(c);
  const int m = c->month;
  EXPECT_TRUE(c->noNext) << "today's month, the start far back";
  EXPECT_FALSE(c->nextArrow->isVisible);
  c->showNextMonth();
  EXPECT_EQ(c->month, m);
  rt->advance(700);
  c->showPrevMonth();
  EXPECT_EQ(c->month, m == 1 ? 12 : m - 1);
  EXPECT_EQ(c->pageIndex, -1);
  c->showPrevMonth();
  EXPECT_EQ(c->pageIndex, -1) << "a second flip within 650 ms";
  rt->advance(700);
  c->showNextMonth();
  EXPECT_EQ(c->month, m);
  EXPECT_EQ(c->pageIndex, 0);
}

TEST_F(CalendarTest, TheBackKeyAndTheDimClose) {
  sync("Tue, 14 May 2024 12:00:00 GMT");
  auto c = CalendarView::create({parent});
  ASSERT_TRUE(c);
  EXPECT_EQ(rt->scenes().onBackId, "calendar");
  ASSERT_TRUE(rt->scenes().onBack);
  EXPECT_TRUE(rt->scenes().onBack());
  EXPECT_FALSE(rt->scenes().onBack) << "cleared as it closes";
  rt->advance(600);
  EXPECT_FALSE(CalendarView::current());
  EXPECT_EQ(parent->numChildren(), 0) << "the calendar and its dim are gone";

  c = CalendarView::create({parent});
  ASSERT_TRUE(c);
  rt->advance(800);
  rt->input().tapAt(10, 10);  // on the dim
  rt->advance(600);
  EXPECT_FALSE(CalendarView::current());
}

int curls(const Ref<platform::Group>& g) {
  int n = 0;
  for (const auto& c : g->children()) n += c->name == "pageCurl";
  return n;
}

TEST_F(CalendarTest, FlipsCurlThePage) {
  sync("Tue, 14 May 2024 12:00:00 GMT");
  auto c = CalendarView::create({parent});
  ASSERT_TRUE(c);
  rt->advance(700);
  const int m = c->month;

  // Back: the new page curls in over the old one 1 ms later; no page meanwhile, so a swipe
  // does nothing; when the curl lies flat the new page is built for good.
  c->showPrevMonth();
  EXPECT_EQ(curls(parent), 0);
  rt->advance(1);
  EXPECT_EQ(curls(parent), 1);
  EXPECT_FALSE(c->monthView);
  rt->advance(300);
  c->swiped(-200);
  c->swiped(200);
  EXPECT_EQ(c->pageIndex, -1);
  EXPECT_FALSE(c->monthView);
  rt->advance(310);
  EXPECT_EQ(curls(parent), 0);
  ASSERT_TRUE(c->monthView);
  EXPECT_EQ(c->month, m == 1 ? 12 : m - 1);

  // Forward: the current page curls away at once over the new one and is gone after 1200 ms.
  rt->advance(700);
  c->showNextMonth();
  EXPECT_EQ(curls(parent), 1);
  EXPECT_EQ(c->month, m);
  ASSERT_TRUE(c->monthView);
  rt->advance(1150);
  EXPECT_EQ(curls(parent), 1);
  rt->advance(100);
  EXPECT_EQ(curls(parent), 0);
}

TEST_F(CalendarTest, TheFastControlsJumpWithThreeCurls) {
  sync("Tue, 14 May 2024 12:00:00 GMT");
  const date today = CalendarView::calendarTodayNow();
  // Every day of this month and the last one solved: the newest unsolved past day lies two
  // months back.
  date d(today.getyear(), today.getmonth(), 1);
  d.addmonths(-1);
  for (; date::diff(today, d).spandays() >= 1; d.adddays(1)) dailyProgress::dailySolved(d, 1);
  date target(today.getyear(), today.getmonth(), 1);
  target.adddays(-1).addmonths(-1);
  auto c = CalendarView::create({parent});
  ASSERT_TRUE(c);
  rt->advance(3500);
  EXPECT_TRUE(c->navToOld.showing);
  EXPECT_FALSE(c->navToNew.showing) << "on today's month";

  ASSERT_TRUE(testing_support::tapNamed(*rt, "navToOldArea", 1));
  EXPECT_EQ(c->pageIndex, -1) << "one flip";
  EXPECT_EQ(curls(parent), 3);
  rt->advance(1000);
  EXPECT_EQ(c->month, target.getmonth());
  EXPECT_FALSE(c->navToOld.showing) << "its day's month is shown";
  EXPECT_TRUE(c->navToNew.showing);

  ASSERT_TRUE(testing_support::tapNamed(*rt, "navToNewArea", 1));
  EXPECT_EQ(curls(parent), 3);
  EXPECT_EQ(c->month, today.getmonth());
  EXPECT_EQ(c->pageIndex, 0);
  rt->advance(1600);
  EXPECT_EQ(curls(parent), 0);
}

TEST_F(CalendarTest, ASwipeOfMoreThan60UnitsFlips) {
  sync("Tue, 14 May 2024 12:00:00 GMT");
  const date today = CalendarView::calendarTodayNow();
  date april(today.getyear(), today.getmonth(), 1);
  april.addmonths(-1);
  CalendarView::Options o{parent};
  o.month = april.getmonth();
  o.year = april.getyear();
  auto c = CalendarView::create(o);
  ASSERT_TRUE(c);
  rt->advance(2000);
  const auto& ca = rt->stage().content();
  struct Case {
    double fromX, y, dx;
    int pageIndex;
  };
  // Over the grid, and over the dim.
  for (const Case& k : {Case{ca.centerX(), ca.centerY(), -60, 0}, Case{ca.centerX(), ca.centerY(), 60, 0},
                        Case{ca.centerX() + 40, ca.centerY(), -61, 1}, Case{20, 20, 61, 0}}) {
    SCOPED_TRACE(k.dx);
    rt->input().drag(k.fromX, k.y, k.fromX + k.dx, k.y, 6);
    EXPECT_EQ(c->pageIndex, k.pageIndex);
    rt->advance(1400);
  }
  EXPECT_TRUE(CalendarView::current() && CalendarView::current()->isOpen) << "a swipe over the dim is no tap";
}

}  // namespace
