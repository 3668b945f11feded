// The table view: rows drawn on demand and released, scrolls to a row or an offset, the map's
// friction and speed limit, and the listener's phases, directions and rests.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/table_view.hpp"
#include "platform/input/input.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using namespace platform;

class TableViewTest : public testing_support::RuntimeTest {
 protected:
  // A 400 x 400 view at the origin over `rows` rows of 300 (so 6000 high for twenty).
  Ref<TableView> make(TableViewOptions o = {}, int rows = 20) {
    o.width = 400;
    o.height = 400;
    o.listener = [this](const ScrollEvent& e) {
      events.push_back(e);
      return true;
    };
    o.onRowRender = [this](const TableRowEvent& e) {
      ++renders[e.index];
      EXPECT_EQ(e.params.value("n", 0), e.index);
      const int index = e.index;
      e.row->addFinalizeListener([this, index] { ++releases[index]; });
      display::newRect(e.row, 200, 150, 400, 280);
    };
    auto v = display::newTableView(rt->stage().sceneLayer(), o);
    for (int i = 1; i <= rows; ++i) v->insertRow({300, {1, 1, 1, 0}, Json{{"n", i}}});
    return v;
  }
  // Fast upward flick of the finger over 64 ms.
  void flickUp(double from, double by) {
    auto& in = rt->input();
    in.touch(TouchPhase::Began, 200, from);
    for (int i = 1; i <= 4; ++i) {
      rt->advance(16);
      in.touch(TouchPhase::Moved, 200, from - by * i / 4);
    }
    in.touch(TouchPhase::Ended, 200, from - by);
  }
  std::vector<ScrollEvent> events;
  std::map<int, int> renders, releases;
};

TEST_F(TableViewTest, RowsAreDrawnNearTheViewAndReleasedFarFromIt) {
  auto v = make();
  // Drawn: rows reaching into the view or within half its height (200) below it.
  EXPECT_EQ(v->drawnRows(), (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(v->rowTop(5), 1200);
  EXPECT_DOUBLE_EQ(v->rowHeight(5), 300);
  EXPECT_DOUBLE_EQ(v->totalHeight(), 6000);
  ASSERT_TRUE(v->rowGroup(2));
  EXPECT_DOUBLE_EQ(v->rowGroup(2)->y, 300);

  // A timer bound to a row ends with the row.
  int fired = 0;
  after(v->rowGroup(1), 500, [&] { ++fired; });
  v->setContentPosition(0, -3000);  // the view shows 3000 .. 3400
  EXPECT_EQ(v->drawnRows(), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(releases, (std::map<int, int>{{1, 1}, {2, 1}}));
  rt->advance(600);
  EXPECT_EQ(fired, 0);

  // A small move back keeps what is drawn (released only twice the margin away) ...
  v->setContentPosition(0, -2850);
  EXPECT_EQ(v->drawnRows(), (std::vector<int>{9, 10, 11, 12}));
  EXPECT_EQ(releases.count(12), 0u);
  // ... and later rows stay drawn above earlier ones, however they were made.
  auto& kids = v->content()->children();
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids.front(), v->rowGroup(9));
  EXPECT_EQ(kids.back(), v->rowGroup(12));

  // Reloading draws the same rows anew, each released once more.
  v->reloadData();
  EXPECT_EQ(v->drawnRows(), (std::vector<int>{9, 10, 11, 12}));
  EXPECT_EQ(renders[10], 2);
  EXPECT_EQ(releases[10], 1);
  // Removing the view releases what it drew.
  v->removeSelf();
  for (int i : {9, 10, 11, 12}) EXPECT_EQ(releases[i], renders[i]) << i;
}

TEST_F(TableViewTest, ScrollToYWithOutSineLandsExactlyOnTime) {
  auto v = make();
  Ms completedAt = -1;
  std::vector<double> samples;
  auto h = v->scrollToY({-2000, 1000, easing::outSine, [&] { completedAt = rt->now(); }});
  EXPECT_TRUE(h.isActive());
  rt->advance(500);
  const double mid = v->getContentPosition().y;
  // On the curve: within one frame of out-sine at 500 ms.
  EXPECT_LT(mid, easing::outSine(480, 1000, 0, -2000) + 1e-9);
  EXPECT_GT(mid, easing::outSine(520, 1000, 0, -2000) - 1e-9);
  rt->advance(499);
  EXPECT_EQ(completedAt, -1);
  EXPECT_GT(v->getContentPosition().y, -2000);
  rt->advance(1);
  EXPECT_EQ(completedAt, 1000);
  EXPECT_DOUBLE_EQ(v->getContentPosition().y, -2000);
  // The end of the motion is reported once.
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(events.back().motionEnded);
  EXPECT_EQ(events.back().direction, ScrollDirection::Up);
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.motionEnded; }), 1);
}

TEST_F(TableViewTest, ScrollToIndexPutsTheRowsTopAtTheTop) {
  auto v = make();
  bool done = false;
  v->scrollToIndex(7, 0, [&] { done = true; });
  rt->advance(20);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(v->getContentPosition().y, -1800);
  EXPECT_EQ(v->drawnRows(), (std::vector<int>{6, 7, 8}));
  // A row that does not exist: nothing moves.
  console::clear();
  EXPECT_FALSE(v->scrollToIndex(21, 100).isActive());
  EXPECT_FALSE(v->scrollToIndex(0, 100).isActive());
  rt->advance(200);
  EXPECT_DOUBLE_EQ(v->getContentPosition().y, -1800);
  EXPECT_EQ(console::lines().size(), 2u);
}

TEST_F(TableViewTest, AFlingIsCappedAndSlowsWithFriction) {
  // A flick of 2.5 units per ms: the map's limit 1.4 and friction 0.9 (kept per 1/60 s) let
  // it coast about 1.4 x 16.7 / 0.1 = 233 units; the default friction carries it far further.
  struct Case {
    double friction, maxVelocity, coastMin, coastMax;
  };
  for (const Case& c : {Case{0.9, 1.4, 180, 240}, Case{0.972, 0, 1200, 2000}}) {
    SCOPED_TRACE(c.friction);
    rt = Runtime::create();
    events.clear();
    TableViewOptions o;
    o.friction = c.friction;
    o.maxVelocity = c.maxVelocity;
    auto v = make(o);
    v->setContentPosition(0, -2000);
    flickUp(350, 160);
    const double released = v->getContentPosition().y;
    EXPECT_DOUBLE_EQ(released, -2160);
    EXPECT_TRUE(v->isMoving());
    rt->advance(5000);
    EXPECT_FALSE(v->isMoving());
    const double coast = released - v->getContentPosition().y;
    EXPECT_GT(coast, c.coastMin);
    EXPECT_LT(coast, c.coastMax);
    ASSERT_TRUE(events.back().motionEnded);
    EXPECT_EQ(events.back().direction, ScrollDirection::Up);
  }
}

TEST_F(TableViewTest, PullingPastTheTopReportsTheLimitAndComesBackDownward) {
  auto v = make();
  auto& in = rt->input();
  in.touch(TouchPhase::Began, 200, 100);
  rt->advance(16);
  in.touch(TouchPhase::Moved, 200, 300);  // pulled 200 down: the rubber band gives half
  EXPECT_DOUBLE_EQ(v->getContentPosition().y, 100);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].phase, TouchPhase::Moved);
  EXPECT_TRUE(events[1].limitReached);
  EXPECT_EQ(events[1].direction, ScrollDirection::Down);
  rt->advance(300);
  in.touch(TouchPhase::Moved, 200, 300);
  in.touch(TouchPhase::Ended, 200, 300);
  EXPECT_FALSE(events.back().motionEnded);  // still on its way back
  rt->advance(500);
  EXPECT_DOUBLE_EQ(v->getContentPosition().y, 0);
  // Back at the top limit: the rest counts as a motion towards the top.
  ASSERT_TRUE(events.back().motionEnded);
  EXPECT_EQ(events.back().direction, ScrollDirection::Down);
}

TEST_F(TableViewTest, DeletingAllRowsReleasesThemAndEmptiesTheList) {
  auto v = make();
  v->setContentPosition(0, -900);
  v->deleteAllRows();
  EXPECT_EQ(v->numRows(), 0);
  EXPECT_TRUE(v->drawnRows().empty());
  EXPECT_EQ(releases, renders);
  EXPECT_DOUBLE_EQ(v->getContentPosition().y, 0);
  // A row whose drawing adds rows leaves the list sound.
  TableViewOptions o;
  o.width = o.height = 400;
  int made = 0;
  TableView* self = nullptr;
  o.onRowRender = [&](const TableRowEvent& e) {
    ++made;
    if (e.index == 1) self->insertRow({100, {0, 0, 1, 1}, Json::object()});
  };
  auto w = display::newTableView(rt->stage().sceneLayer(), o);
  self = w.get();
  w->insertRow({100, {1, 0, 0, 1}, Json::object()});
  EXPECT_EQ(w->numRows(), 2);
  EXPECT_EQ(w->drawnRows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(made, 2);
}

}  // namespace

namespace {

TEST_F(TableViewTest, AResizedViewKeepsItsCornerAndContentAndDrawsTheRowsNowInView) {
  auto v = make();
  v->setContentPosition(0, -600);  // row 3 at the top
  const auto before = v->drawnRows();
  // Taller (through a tween of its height, as screens resize it): the rows now in view or
  // within half the new height of it are drawn; the corner and the content stay.
  tweenTo(v, {prop::height(1000)}, 200);
  rt->advance(300);
  EXPECT_DOUBLE_EQ(v->height(), 1000);
  EXPECT_DOUBLE_EQ(v->x, 0);
  EXPECT_DOUBLE_EQ(v->y, 0);
  EXPECT_DOUBLE_EQ(v->getContentPosition().y, -600);
  EXPECT_EQ(before, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(v->drawnRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_DOUBLE_EQ(v->limits().yMin, 1000 - 6000) << "the limits follow the height";
  // Shorter: the far rows go.
  v->setHeight(200);
  EXPECT_EQ(v->drawnRows(), (std::vector<int>{2, 3, 4}));
  EXPECT_DOUBLE_EQ(v->limits().yMin, 200 - 6000);
  // New paddings widen the range the finger may drag over.
  v->setPaddings(300, 50, 0, 0);
  EXPECT_DOUBLE_EQ(v->limits().yMax, 300);
  EXPECT_DOUBLE_EQ(v->limits().yMin, 200 - 50 - 6000);
}

}  // namespace
