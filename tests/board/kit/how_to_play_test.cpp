// The tutorial hand's timetables on the virtual clock: the traced path and its cycles, the
// dimming, tap series, long presses, replayed taps and stop.
#include <gtest/gtest.h>

#include <vector>

#include "board/kit/grid.hpp"
#include "board/kit/how_to_play.hpp"
#include "board_fixture.hpp"
#include "platform/core/test_resets.hpp"

namespace {

using grid::Cells;
using platform::Ref;

class HowToPlayTest : public BoardDrawnTest {
 protected:
  void SetUp() override {
    BoardDrawnTest::SetUp();
    platform::test_resets::runAll();
    grid::AreaOptions o;
    o.rows = o.cols = 4;
    o.width = o.height = 400;
    o.centerX = 400;
    o.centerY = 800;
    o.parent = layer;
    g = grid::newInArea(o);
    for (int i = 0; i < 16; ++i) g->addTile(platform::display::newRect(nullptr, 0, 0, 10, 10));
    g->layoutCells();
  }
  void TearDown() override {
    HowToPlay::stop();
    BoardDrawnTest::TearDown();
  }
  // The hand's sequence and whether it is playing.
  static std::string seq() {
    auto h = HowToPlay::finger();
    return h && h->isPlaying() ? h->sequence() : "";
  }
  Ref<grid::Grid> g;
};

TEST_F(HowToPlayTest, TracesThePathFiveTimesAndHidesTheHand) {
  const Cells word{{1, 1}, {1, 2}, {2, 3}};
  HowToPlay::showHelpForLevel(word, g, 1000);
  auto hand = HowToPlay::finger();
  ASSERT_TRUE(hand);
  EXPECT_FALSE(hand->isVisible);
  auto dim = HowToPlay::backgroundOverlay();
  ASSERT_TRUE(dim);
  EXPECT_DOUBLE_EQ(dim->alpha, 0);
  // The word's tiles stand above the dimming, the hand above them.
  EXPECT_GT(g->indexOf(g->getTileAt({2, 3}).get()), g->indexOf(dim.get()));
  EXPECT_EQ(g->indexOf(hand.get()), g->numChildren());

  rt_->advance(1000);
  EXPECT_TRUE(hand->isVisible);
  EXPECT_EQ(seq(), "down");
  auto first = g->getTileAt({1, 1});
  EXPECT_DOUBLE_EQ(hand->x, first->x + 0.35 * first->width());
  EXPECT_DOUBLE_EQ(hand->y, first->y + 0.65 * first->height());
  rt_->advance(250);
  EXPECT_GT(dim->alpha, 0);  // the dimming from 1200 ms, for 200 ms
  rt_->advance(150);
  EXPECT_DOUBLE_EQ(dim->alpha, 0.3);
  // Two moves of 300 + 800 ms: the lift at the last cell 2200 ms after the press.
  rt_->advance(2200 - 400 - 1);
  EXPECT_NE(seq(), "up");
  rt_->advance(1);
  EXPECT_EQ(seq(), "up");
  auto last = g->getTileAt({2, 3});
  EXPECT_DOUBLE_EQ(hand->x, last->x + 0.35 * last->width());
  rt_->advance(480);
  EXPECT_DOUBLE_EQ(hand->alpha, 0);
  // The next cycles 3300 ms apart.
  rt_->advance(1000 + 3300 - rt_->now());
  EXPECT_EQ(seq(), "down");
  EXPECT_DOUBLE_EQ(hand->alpha, 1);
  rt_->advance(1000 + 5 * 3300 - rt_->now() - 1);
  EXPECT_TRUE(hand->isVisible);
  rt_->advance(1);
  EXPECT_FALSE(hand->isVisible);
}

TEST_F(HowToPlayTest, CyclesKeepTheirPaceOnALongPath) {
  const Cells path{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}};  // 4 x 1100 ms: longer than a cycle
  HowToPlay::showHelpForLevel(path, g, 0, true);
  EXPECT_FALSE(HowToPlay::backgroundOverlay());
  rt_->advance(3300);
  EXPECT_EQ(seq(), "down");  // the second cycle starts over from the first cell
  auto first = g->getTileAt({1, 1});
  EXPECT_DOUBLE_EQ(HowToPlay::finger()->x, first->x + 0.35 * first->width());
}

TEST_F(HowToPlayTest, TapSeriesAndItsEnd) {
  std::vector<std::pair<platform::Ms, int>> taps;
  platform::Ms done = -1;
  HowToPlay::TapOptions o;
  o.taps = 2;
  o.firstDelay = 1500;
  o.interval = 500;
  o.onTap = [&](int k) { taps.push_back({rt_->now(), k}); };
  o.onDone = [&] { done = rt_->now(); };
  HowToPlay::tapPlace(layer, 100, 200, o);
  auto hand = HowToPlay::finger();
  ASSERT_TRUE(hand);
  EXPECT_DOUBLE_EQ(hand->x, 100);  // stands there before the first tap
  EXPECT_TRUE(HowToPlay::isMoving());
  rt_->advance(3000);
  EXPECT_EQ(taps, (std::vector<std::pair<platform::Ms, int>>{{1500, 1}, {2000, 2}}));
  EXPECT_EQ(done, 2500 + 80);  // the fade, then onDone
  EXPECT_FALSE(HowToPlay::isMoving());

  // One tap at once with 600 ms to fade.
  taps.clear();
  done = -1;
  const platform::Ms start = rt_->now();
  o.taps = 1;
  o.firstDelay = 0;
  o.interval = 600;
  HowToPlay::tapPlace(layer, 300, 300, o);
  rt_->advance(1);
  EXPECT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].first, start);
  EXPECT_EQ(seq(), "allWay");
  rt_->advance(700);
  EXPECT_EQ(done, start + 600 + 80);
  EXPECT_EQ(HowToPlay::finger(), hand);  // the one hand of the game, moved

  // keepVisible: onDone at once at the end, no fade.
  o.keepVisible = true;
  HowToPlay::tapPlace(layer, 300, 300, o);
  rt_->advance(601);
  EXPECT_EQ(done, rt_->now() - 1);
  EXPECT_DOUBLE_EQ(hand->alpha, 1);
}

TEST_F(HowToPlayTest, TapPlaceTakesOverAndLongTapAndRetap) {
  std::vector<int> taps;
  HowToPlay::TapOptions o;
  o.taps = 5;
  o.interval = 2000;
  o.onTap = [&](int k) { taps.push_back(k); };
  HowToPlay::tapPlace(layer, 100, 100, o);
  rt_->advance(2500);
  HowToPlay::TapOptions next;
  HowToPlay::tapPlace(layer, 200, 200, next);  // cancels the rest of the series
  rt_->advance(20000);
  EXPECT_EQ(taps, (std::vector<int>{1, 2}));

  auto press = HowToPlay::longTap(layer, 100, 900);
  ASSERT_TRUE(press);
  HowToPlay::setFinger(press);
  rt_->advance(100);
  EXPECT_EQ(press->sequence(), "down");
  rt_->advance(800);
  EXPECT_EQ(press->sequence(), "up");

  HowToPlay::retap();
  EXPECT_TRUE(HowToPlay::isMoving());
  EXPECT_EQ(seq(), "allWay");
  rt_->advance(1500);
  EXPECT_FALSE(HowToPlay::isMoving());
}

TEST_F(HowToPlayTest, StopEndsEverythingAndTwiceIsHarmless) {
  int taps = 0;
  HowToPlay::TapOptions o;
  o.taps = 3;
  o.interval = 1000;
  o.onTap = [&](int) { ++taps; };
  HowToPlay::showHelpForLevel({{1, 1}, {2, 2}}, g, 0);
  rt_->advance(1500);
  auto dim = HowToPlay::backgroundOverlay();
  auto hand = HowToPlay::finger();
  HowToPlay::stop();
  EXPECT_FALSE(HowToPlay::finger());
  EXPECT_TRUE(hand->isRemoved());
  EXPECT_FALSE(HowToPlay::backgroundOverlay());
  EXPECT_FALSE(dim->isRemoved());  // fading out
  rt_->advance(300);
  EXPECT_TRUE(dim->isRemoved());
  HowToPlay::stop();  // nothing to do
  rt_->advance(20000);
  EXPECT_FALSE(HowToPlay::finger());

  // A new operation after stop makes a new hand; removing its screen ends its steps.
  auto screen = platform::display::newGroup(layer);
  HowToPlay::tapPlace(screen, 10, 10, o);
  auto second = HowToPlay::finger();
  ASSERT_TRUE(second);
  EXPECT_NE(second, hand);
  rt_->advance(500);
  screen->removeSelf();
  rt_->advance(5000);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(HowToPlay::finger());
  HowToPlay::stop();
  HowToPlay::stop();
}

}  // namespace
