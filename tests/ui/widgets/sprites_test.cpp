// Sprite animations and the Bezier polyline.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "ui/widgets/bezier_curve.hpp"
#include "ui/widgets/sprite_anims.hpp"
#include "widgets_fixture.hpp"

namespace {

using platform::Json;
using platform::Ms;
using platform::Point;
using platform::Ref;
using platform::Sprite;

// Checks the sprite modules against their JSON tables and their timing, and the Bezier polyline
// against hand-worked points. Tests start a sprite or a named sequence, move the runtime's clock
// by hand, and read the current sheet frame through framesAt, picking times well inside a frame
// rather than on its edge. The clock runs on through a test, so each framesAt call counts from the
// moment it is made. The curve tests look first at the bare vertices, then at the line object
// built from them and how it is let go.
class Sprites : public WidgetsTest {
 protected:
  // The sheet frame shown at each of the given times after now.
  std::vector<int> framesAt(const Ref<Sprite>& s, const std::vector<Ms>& times) {
    std::vector<int> out;
    const Ms start = rt->now();
    for (Ms t : times) {
      // Times are offsets from one fixed start, so the list must ascend: {20, 60} advances by 20
      // and then by 40.
      rt->advance(start + t - rt->now());
      out.push_back(s->currentFrame());
    }
    return out;
  }
};

TEST_F(Sprites, TablesMatchTheGeneratedSheets) {
  struct Case {
    const sprite_anims::SheetData& data;
    const char* table;
  } cases[] = {{coins_flip::data(), "res/ui2/coins_flip.json"},
               {glow::data(), "res/ui2/map/glow.json"},
               {hand_tap::data(), "res/ui2/hand_tap.json"},
               {loading::data(), "loading.json"}};
  for (auto& c : cases) {
    auto text = platform::files::readText(c.table, platform::files::Dir::Resource);
    ASSERT_TRUE(text) << c.table;
    // Compares parsed JSON, so spacing and layout in the table file do not matter, only its
    // values.
    EXPECT_EQ(c.data.frames, Json::parse(*text)) << c.table;
  }
  // The football's frames come from the art: 48 trimmed frames in one 88 x 95 box.
  const Json& ball = ballAnim::data().frames;
  // Stops the test on a wrong count; with an empty list the loop below would check nothing and
  // pass.
  ASSERT_EQ(ball["frames"].size(), 48u);
  for (auto& f : ball["frames"]) {
    EXPECT_EQ(f["sourceWidth"], 88);
    EXPECT_EQ(f["sourceHeight"], 95);
  }
}

TEST_F(Sprites, WhatPlaysOnReturn) {
  auto ball = ballAnim::showSprite(layer, 10, 20);
  auto coin = coins_flip::showSprite(layer, 0, 0);
  auto hand = hand_tap::showSprite(layer, 0, 0);
  auto shine = glow::showSprite(layer, 0, 0);
  for (auto& s : {ball, coin, hand, shine}) ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(ball->x, 10);
  EXPECT_DOUBLE_EQ(ball->y, 20);
  // The sprite measures as the untrimmed box, the sourceWidth of 88 in its table.
  EXPECT_DOUBLE_EQ(ball->width(), 88);
  EXPECT_DOUBLE_EQ(hand->height(), 236);
  EXPECT_TRUE(shine->isPlaying());
  EXPECT_EQ(shine->sequence(), "allWay");
  // glow: 5 frames in 200 ms, forever.
  EXPECT_EQ(framesAt(shine, {20, 60, 100, 140, 180, 220}), (std::vector<int>{1, 2, 3, 4, 5, 1}));
  // With the 220 ms already spent on the glow, the other three have had 720 ms in which to start
  // by themselves, and must still stand on frame 1.
  rt->advance(500);
  for (auto& s : {ball, coin, hand}) {
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->currentFrame(), 1);
  }
  // The coin's one sequence has no name; the caller starts it: 8 frames in 500 ms.
  coin->play();
  // Each frame lasts 500 / 8 = 62.5 ms, so 100 falls in frame 2 (62.5 to 125), 470 in frame 8
  // (from 437.5), and 530 is back in frame 1.
  EXPECT_EQ(framesAt(coin, {30, 100, 470, 530}), (std::vector<int>{1, 2, 8, 1}));
}

TEST_F(Sprites, HandSequencesStopOnTheirLastFrame) {
  auto hand = hand_tap::showSprite(layer, 0, 0);
  ASSERT_TRUE(hand_tap::playSeq(hand, "allWay"));
  // These are sheet frames, not positions in the sequence, so numbers may repeat and run
  // backwards. The 2 held from 540 to 2000 ms shows that the sequence does not loop.
  EXPECT_EQ(framesAt(hand, {60, 180, 300, 420, 540, 700, 2000}), (std::vector<int>{1, 2, 3, 3, 2, 2, 2}));
  EXPECT_FALSE(hand->isPlaying());
  ASSERT_TRUE(hand_tap::playSeq(hand, "up"));
  // Read before any time passes: playSeq shows the new sequence's first frame at once, replacing
  // the 2 left by the previous one.
  EXPECT_EQ(hand->currentFrame(), 3);
  EXPECT_EQ(framesAt(hand, {70, 200}), (std::vector<int>{1, 1}));
  ASSERT_TRUE(hand_tap::playSeq(hand, "down"));
  EXPECT_EQ(framesAt(hand, {150, 400}), (std::vector<int>{2, 3}));
  EXPECT_FALSE(hand_tap::playSeq(hand, "sideways"));
}

TEST_F(Sprites, BallHopsForeverOverFortyEightFrames) {
  auto ball = ballAnim::showSprite(layer, 0, 0);
  ballAnim::playSeq(ball, "allWay");
  // One round takes 2000 ms, about 41.7 ms a frame; the samples sit 20 ms inside the first frame,
  // the last one, and the first of the next round.
  EXPECT_EQ(framesAt(ball, {20, 2000 - 20, 2000 + 20}), (std::vector<int>{1, 48, 1}));
  EXPECT_TRUE(ball->isPlaying());
}

TEST_F(Sprites, LoadingTurnsAtTheGivenPace) {
  auto anchor = platform::display::newRect(layer, 120, 80, 10, 10);
  auto fast = loading::showSprite(anchor, {300});
  ASSERT_TRUE(fast);
  // The sprite goes into the anchor's parent at the anchor's position, not into the anchor itself.
  EXPECT_EQ(fast->parent(), layer.get());
  EXPECT_DOUBLE_EQ(fast->x, 120);
  EXPECT_DOUBLE_EQ(fast->y, 80);
  EXPECT_EQ(fast->sequence(), "custom");
  // Four frames share the given 300 ms, 75 each: 110 is in frame 2, 260 in frame 4 (225 to 300),
  // and 340 has wrapped.
  EXPECT_EQ(framesAt(fast, {40, 110, 260, 340}), (std::vector<int>{1, 2, 4, 1}));

  auto plain = loading::showSprite(anchor);
  EXPECT_EQ(plain->sequence(), "allWay");
  // Without a given time the built-in pace applies; its first wrap falls between 500 and 560 ms.
  EXPECT_EQ(framesAt(plain, {100, 200, 500, 560}), (std::vector<int>{1, 2, 4, 1}));

  auto onStage = loading::showSprite(nullptr);
  EXPECT_EQ(onStage->parent(), rt->stage().topLayer().get());
  EXPECT_DOUBLE_EQ(onStage->x, 0);
  EXPECT_DOUBLE_EQ(onStage->y, 0);
  EXPECT_TRUE(onStage->isPlaying());

  auto coin = coins_flip::showSprite(nullptr, 5, 6);
  EXPECT_EQ(coin->parent(), rt->stage().topLayer().get());
}

TEST(BezierVertices, Counts) {
  struct Case {
    Point s, c1, e, c2;
    size_t count;
  } cases[] = {
      {{0, 0}, {33, 0}, {100, 0}, {66, 0}, 50},    // last sample ~97.96: replaced by the end
      {{200, 0}, {200, 0}, {0, 0}, {200, 0}, 51},  // last sample ~11.76: the end is appended
      {{5, 5}, {5, 5}, {5, 5}, {5, 5}, 50},
  };
  for (auto& c : cases) {
    // The end point comes third and the second control point last, so swapping the final two
    // arguments still compiles but draws another curve.
    auto v = BezierCurve::vertices(c.s, c.c1, c.e, c.c2);
    ASSERT_EQ(v.size(), c.count);
    EXPECT_DOUBLE_EQ(v.front().x, c.s.x);
    EXPECT_DOUBLE_EQ(v.back().x, c.e.x);
    EXPECT_DOUBLE_EQ(v.back().y, c.e.y);
  }
  auto straight = BezierCurve::vertices({0, 0}, {33, 0}, {100, 0}, {66, 0});
  // The cubic at t = 0.02, the first step after the start: about 1.90 + 0.08 + 0.0008 = 1.98.
  EXPECT_NEAR(straight[1].x, 3 * 0.02 * 0.98 * 0.98 * 33 + 3 * 0.02 * 0.02 * 0.98 * 66 + 0.02 * 0.02 * 0.02 * 100,
              1e-9);
  auto back = BezierCurve::vertices({200, 0}, {200, 0}, {0, 0}, {200, 0});
  // Index 49 is t = 0.98, where x = 200 * (1 - 0.98^3) = 11.76. The sample is kept here because
  // the end point follows it at index 50.
  EXPECT_NEAR(back[49].x, 11.76, 0.01);
}

TEST_F(Sprites, CurveLineAndRemoval) {
  auto curve = BezierCurve::create({0, 0}, {33, 0}, {100, 0}, {66, 0}, "#ffd800", 16, 0.18);
  ASSERT_TRUE(curve->gfx);
  EXPECT_EQ(curve->gfx->parent(), rt->stage().topLayer().get());
  EXPECT_EQ(curve->gfx->points.size(), 50u);
  EXPECT_DOUBLE_EQ(curve->gfx->strokeWidth, 16);
  EXPECT_DOUBLE_EQ(curve->gfx->alpha, 0.18);
  EXPECT_DOUBLE_EQ(curve->gfx->stroke.r, 1);
  EXPECT_NEAR(curve->gfx->stroke.g, 216 / 255.0, 1e-9);
  // Holds the line itself, as removeSelf empties curve->gfx and the removed object is still to be
  // examined.
  auto line = curve->gfx;
  curve->removeSelf();
  EXPECT_TRUE(line->isRemoved());
  EXPECT_FALSE(curve->gfx);
  curve->removeSelf();  // a second time does nothing
  EXPECT_TRUE(curve->isRemoved());

  // Removing the owner's group takes the line and empties gfx too.
  auto owned = BezierCurve::create({0, 0}, {1, 1}, {50, 50}, {2, 2}, "#000000", 16);
  // create puts the line on the stage's top layer, so it must be moved into this group before the
  // group's removal can reach it.
  layer->insert(owned->gfx);
  layer->removeSelf();
  EXPECT_FALSE(owned->gfx);
}

}  // namespace
