/*
 * Drives the ItemsSlider carousel with simulated touches and a hand-moved clock, and checks where
 * it comes to rest and what it reports. Later items lie to the left, so a swipe to the right leads
 * to the next item and raises contentOffset. A swipe, an edge tap or a scroll call sets the
 * current index as its scroll starts, while the offset reaches positionOf(index) only when the
 * scroll ends. Item scales follow from the distance to the centre and are refreshed per frame,
 * which is why many tests advance 20 before reading them. The fixture's `changes` collects the
 * reported index pairs.
 */
#include "ui/panels/items_slider.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/input/input.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Ms;
using platform::Ref;

// Content 800 wide: items 520 apart, full size at the centre (400) falling to 0.7 at 608.
class ItemsSliderTest : public testing_support::RuntimeTest {
 protected:
  // Fills in n items and, where the test sets none, a height of 400. The paddings and
  // onItemChanged are overwritten whatever the test put in the options, so index changes are to be
  // read from `changes`.
  Ref<ItemsSlider> make(int n, ItemsSlider::Options o = {}) {
    for (int i = 0; i < n; ++i) o.items.push_back(platform::display::newRect(nullptr, 0, 0, 200, 300));
    if (o.height == 0) o.height = 400;
    o.leftPadding = o.rightPadding = 400;
    o.onItemChanged = [this](int a, int b) { changes.emplace_back(a, b); };
    return ItemsSlider::create(std::move(o));
  }
  // A finger across the row at mid height, over `ms` milliseconds.
  void swipe(double x1, double x2, Ms ms, int steps = 6) {
    auto& in = rt->input();
    in.touch(platform::TouchPhase::Began, x1, 200);
    for (int i = 1; i <= steps; ++i) {
      rt->advance(ms / steps);
      in.touch(platform::TouchPhase::Moved, x1 + (x2 - x1) * i / steps, 200);
    }
    in.touch(platform::TouchPhase::Ended, x2, 200);
  }
  // Where an item's centre is on the screen.
  double screenX(const Ref<ItemsSlider>& s, int i) { return s->getItems()[i - 1]->localToContent(0, 0).x; }

  // Pairs of old and new index in the order reported; they pile up over a test unless it clears
  // them.
  std::vector<std::pair<int, int>> changes;
};

TEST_F(ItemsSliderTest, FirstItemStartsCentredWithLaterOnesToTheLeft) {
  auto s = make(3);
  EXPECT_EQ(s->getCurrentItemIndex(), 1);
  EXPECT_DOUBLE_EQ(screenX(s, 1), 400);
  EXPECT_DOUBLE_EQ(screenX(s, 2), 400 - 520);
  EXPECT_DOUBLE_EQ(screenX(s, 3), 400 - 1040);
  // No frame has run yet, so item 2 still has the minimum scale although it is within 608 of the
  // centre.
  EXPECT_DOUBLE_EQ(s->getItems()[1]->xScale, 0.7);
  EXPECT_DOUBLE_EQ(s->getItems()[2]->xScale, 0.7);
  EXPECT_TRUE(changes.empty());
  rt->advance(20);  // the per-frame update scales by distance
  EXPECT_DOUBLE_EQ(s->getItems()[0]->xScale, 1);
  // Item 2 is 520 from the centre: 0.7 + 88 / 608 * 0.3, about 0.743. Item 3, at 1040, is past 608
  // and stays at the minimum.
  EXPECT_DOUBLE_EQ(s->getItems()[1]->xScale, 0.7 + (608.0 - 520) / 608 * 0.3);
  EXPECT_DOUBLE_EQ(s->getItems()[2]->xScale, 0.7);
}

TEST_F(ItemsSliderTest, ItemsScaleLinearlyWithDistanceFromTheCentre) {
  for (double base : {1.0, 2.0}) {
    ItemsSlider::Options o;
    o.itemPad = 100;
    o.minScale = 0.4;
    o.distStartScale = 400;
    o.baseScale = base;
    auto s = make(6, o);
    rt->advance(20);
    // At 100 units the scale is 0.4 + 300 / 400 * 0.6 = 0.85. From 400 on it stays at 0.4, and
    // baseScale multiplies the result.
    const std::vector<double> want = {1, 0.85, 0.7, 0.55, 0.4, 0.4};  // 0 to 500 units away
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(s->getItems()[i]->yScale, want[i] * base, 1e-12) << i << " " << base;
    s->removeSelf();
  }
}

TEST_F(ItemsSliderTest, FlicksStepOneItemAndEverythingElseSnaps) {
  struct Case {
    const char* what;
    int from;
    double x1, x2;
    Ms ms;
    int to;
    double pad = 520;
  };
  // A flick must be quick, longer than 30 units and shorter than half the content width (400). Any
  // other drag goes to the nearest item: with items 520 apart the border is 260, so 200 returns
  // and 300 moves on. At that spacing a drag of 400 would snap to the next item anyway; 1000
  // apart, its border is 500 and it returns.
  const std::vector<Case> cases = {
      {"quick flick right: next", 1, 300, 500, 300, 2},
      {"quick flick left: previous", 2, 500, 300, 300, 1},
      {"slow drag of 200: back to the nearest", 1, 300, 500, 600, 1},
      {"slow drag of 300: nearest is the next", 1, 250, 550, 600, 2},
      {"flick right on the last item: snaps back", 3, 300, 500, 300, 3},
      {"flick left on the first item: snaps back", 1, 500, 300, 300, 1},
      {"exactly 30 units is no flick", 1, 400, 430, 100, 1},
      {"31 units is", 1, 400, 431, 100, 2},
      // Items far apart, so that a snap and a flick part ways.
      {"half the content width is no flick", 2, 200, 600, 300, 2, 1000},
      {"just under half is", 2, 200, 599, 300, 3, 1000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ItemsSlider::Options o;
    o.itemPad = k.pad;
    auto s = make(3, o);
    // Jumps without a scroll, so each case starts at rest on its item.
    s->moveToItemIndex(k.from);
    rt->advance(20);
    swipe(k.x1, k.x2, k.ms);
    EXPECT_EQ(s->getCurrentItemIndex(), k.to);  // set when the scroll starts
    rt->advance(300);
    EXPECT_DOUBLE_EQ(s->contentOffset(), s->positionOf(k.to));
    EXPECT_DOUBLE_EQ(screenX(s, k.to), 400);
    rt->advance(20);
    EXPECT_DOUBLE_EQ(s->getCurrentItem()->xScale, 1);
    // Takes this slider off the screen before the next case makes another, so that only one is
    // there to get the touches.
    s->removeSelf();
  }
}

TEST_F(ItemsSliderTest, ReportsIndexChangesStartMovesAndTheLargestItem) {
  std::vector<int> focus;
  int starts = 0;
  ItemsSlider::Options o;
  o.onItemOnFocusChange = [&](int i) { focus.push_back(i); };
  o.onStartMove = [&] { ++starts; };
  auto s = make(3, o);
  rt->advance(20);
  // The first frame already reports item 1 as the largest, before any touch.
  EXPECT_EQ(focus, std::vector<int>({1}));

  swipe(300, 500, 300);
  rt->runUntilIdle();
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 2}}));
  // The swipe sends six moves, yet the start is reported once.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(focus, std::vector<int>({1, 2}));

  swipe(300, 500, 300);
  rt->runUntilIdle();
  EXPECT_EQ(starts, 2);  // once per touch
  EXPECT_EQ(focus, std::vector<int>({1, 2, 3}));
  EXPECT_EQ(changes.back(), std::make_pair(2, 3));

  // A slow drag back to the same item only reports with reportAllChanges.
  const auto before = changes.size();
  // 50 units in 800 is too slow for a flick and far below the 260 border, so the slider returns to
  // item 3.
  swipe(400, 450, 800);
  rt->runUntilIdle();
  EXPECT_EQ(changes.size(), before);
}

TEST_F(ItemsSliderTest, EdgeTapsStepOrNudgeAtTheEnds) {
  ItemsSlider::Options o;
  o.reportAllChanges = true;
  auto s = make(3, o);
  rt->advance(20);
  const double p1 = s->positionOf(1);

  // The right edge on the first item: a nudge of 35 past it and back; the index stays.
  rt->input().tapAt(790, 200);
  rt->advance(150);
  // The nudge is at its furthest after 150; the offset falls because the content moves left, away
  // from the later items.
  EXPECT_DOUBLE_EQ(s->contentOffset(), p1 - 35);
  rt->advance(300);
  EXPECT_DOUBLE_EQ(s->contentOffset(), p1);
  EXPECT_EQ(s->getCurrentItemIndex(), 1);
  ASSERT_FALSE(changes.empty());
  // With reportAllChanges a return to the same item is reported too, as a pair of equal indices.
  for (auto& c : changes) EXPECT_EQ(c, std::make_pair(1, 1));

  // The left edge steps to the item on the left, the right edge back.
  changes.clear();
  rt->input().tapAt(10, 200);
  rt->runUntilIdle();
  EXPECT_EQ(s->getCurrentItemIndex(), 2);
  EXPECT_EQ(changes.back(), std::make_pair(1, 2));
  rt->input().tapAt(790, 200);
  rt->runUntilIdle();
  EXPECT_EQ(s->getCurrentItemIndex(), 1);

  // The left edge on the last item nudges the other way.
  s->moveToItemIndex(3);
  rt->input().tapAt(10, 200);
  rt->advance(150);
  // On the last item the content moves right instead, so the offset rises by 35 before it comes
  // back.
  EXPECT_DOUBLE_EQ(s->contentOffset(), s->positionOf(3) + 35);
  rt->runUntilIdle();
  EXPECT_EQ(s->getCurrentItemIndex(), 3);
  EXPECT_DOUBLE_EQ(s->contentOffset(), s->positionOf(3));

  // Outside the zones' height a tap is not an edge tap.
  rt->input().tapAt(790, 20);
  rt->runUntilIdle();
  // A tap that counted as the right edge would have stepped back to item 2.
  EXPECT_EQ(s->getCurrentItemIndex(), 3);
}

TEST_F(ItemsSliderTest, MoveJumpsSilentlyAndScrollsReportAtTheirStart) {
  auto s = make(3);
  s->moveToItemIndex(2, 400);
  // The second argument is added to the item's resting offset, so the slider stands 400 past item
  // 2.
  EXPECT_DOUBLE_EQ(s->contentOffset(), s->positionOf(2) + 400);
  EXPECT_EQ(s->getCurrentItemIndex(), 2);
  EXPECT_TRUE(changes.empty());

  bool done = false;
  s->scrollToItemIndex(3, [&] { done = true; }, 100);
  // Reported in the call itself, although the scroll waits 100 first; the callback comes at 400,
  // after the wait and a scroll of 300.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 3}}));
  rt->advance(399);
  EXPECT_FALSE(done);
  rt->advance(1);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(s->contentOffset(), s->positionOf(3));

  ItemsSlider::ScrollOptions quiet;
  quiet.skipCallback = true;
  s->scrollToItemIndexOptions(1, quiet);
  // skipCallback silences only the report: the index still moves to 1.
  EXPECT_EQ(s->getCurrentItemIndex(), 1);
  EXPECT_EQ(changes.size(), 1u);

  // An index outside the list leaves the slider as it was, with a line in the console.
  s->scrollToItemIndex(7);
  EXPECT_TRUE(platform::console::contains("ItemsSlider: no item at index 7"));
  EXPECT_EQ(s->getCurrentItemIndex(), 1);
}

TEST_F(ItemsSliderTest, RemovingTheOnlyItemEmptiesTheList) {
  auto s = make(1);
  auto item = s->getCurrentItem();
  s->removeCurrent();
  // The list is empty at once, while the item itself is only sure to be gone once the animations
  // have run; hence the reference taken before the removal.
  EXPECT_TRUE(s->getItems().empty());
  EXPECT_EQ(s->getCurrentItem(), nullptr);
  rt->runUntilIdle();
  EXPECT_TRUE(item->isRemoved());
  s->removeCurrent();  // nothing left: nothing happens
  swipe(300, 500, 300);
  rt->runUntilIdle();
  EXPECT_TRUE(changes.empty());
}

TEST_F(ItemsSliderTest, RemovingTheLastItemScrollsToTheNewLast) {
  auto s = make(3);
  s->moveToItemIndex(3);
  auto gone = s->getCurrentItem();
  s->removeCurrent();
  EXPECT_EQ(s->itemsCount(), 2);
  // The report comes with the removal, before the scroll to item 2 has run.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{3, 2}}));
  rt->runUntilIdle();
  EXPECT_DOUBLE_EQ(screenX(s, 2), 400);
  EXPECT_TRUE(gone->isRemoved());
}

TEST_F(ItemsSliderTest, RemovingAMiddleItemSlidesTheLaterOnesRight) {
  ItemsSlider::Options o;
  o.reportAllChanges = true;
  auto s = make(4, o);
  s->moveToItemIndex(2);
  rt->advance(20);
  // Taken before the removal, which shifts the later items down by one index.
  auto third = s->getItems()[2], fourth = s->getItems()[3];
  const double x3 = third->x, x4 = fourth->x;
  bool animated = false;
  ItemsSlider::RemoveOptions ro;
  // A custom animation has to remove the item itself, as this one does.
  ro.removeAnim = [&](const ItemsSlider::DisplayRef& item) {
    animated = true;
    item->removeSelf();
  };
  s->removeCurrent(ro);
  EXPECT_TRUE(animated);
  // The index stays 2, but the former third item now holds that place, before it has moved.
  EXPECT_EQ(s->getCurrentItem(), third);
  rt->advance(200);
  EXPECT_DOUBLE_EQ(third->x, x3);  // waits itemsMoveDelay
  EXPECT_TRUE(changes.empty());
  rt->advance(150);
  EXPECT_GT(third->x, x3);
  // The right-hand side is the scale at 520 from the centre, where the third item started.
  EXPECT_GT(third->xScale, 0.7 + (608.0 - 520) / 608 * 0.3);  // grows while it moves in
  rt->advance(150);
  EXPECT_DOUBLE_EQ(third->x, x3 + 520);
  EXPECT_DOUBLE_EQ(fourth->x, x4 + 520);
  EXPECT_EQ(s->getCurrentItemIndex(), 2);
  // The index is the same before and after, so this pair arrives only because reportAllChanges is
  // set.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_DOUBLE_EQ(third->xScale, 1);
}

TEST_F(ItemsSliderTest, DestroyStopsEverything) {
  auto s = make(3);
  bool done = false;
  // Sets the index to 2 at once; destroy() then cuts the scroll short, so its callback must not
  // run.
  s->scrollToItemIndex(2, [&] { done = true; });
  auto view = s->scrollView();
  s->destroy();
  rt->runUntilIdle();
  EXPECT_FALSE(done);
  EXPECT_TRUE(view->isRemoved());
  EXPECT_TRUE(s->nextTapZone()->isRemoved());
  // On a live slider this right edge tap would step back to item 1.
  rt->input().tapAt(790, 200);
  rt->runUntilIdle();
  EXPECT_EQ(s->getCurrentItemIndex(), 2);
  s->destroy();  // twice is fine
}

TEST_F(ItemsSliderTest, RemovingTheGroupEndsThePerFrameUpdate) {
  auto s = make(2);
  s->removeSelf();
  rt->advance(50);
  EXPECT_TRUE(s->scrollView()->isRemoved());
  // Looks at the whole bus, so it holds only while nothing else in the fixture listens for frames.
  EXPECT_FALSE(rt->bus().hasListeners("enterFrame"));
}

TEST_F(ItemsSliderTest, AHeightIsRequired) {
  ItemsSlider::Options o;
  o.items.push_back(platform::display::newRect(nullptr, 0, 0, 10, 10));
  // Calls create() directly, since make() would fill in a height.
  EXPECT_EQ(ItemsSlider::create(o), nullptr);
  EXPECT_TRUE(platform::console::contains("ItemsSlider: a carousel needs a height"));
}

}  // namespace
