// The game message bubble on the virtual clock: pop-in, slide in and out, taps, a hide that is
// already planned or already running, the tall-screen size; and a shot of bubbles.
#include <gtest/gtest.h>

#include "board/kit/game_message.hpp"
#include "board_fixture.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/input/input.hpp"

namespace {

using platform::Ref;

class GameMessageTest : public BoardDrawnTest {
 protected:
  Ref<GameMessage> bubble(GameMessage::Options o) {
    o.parent = layer;
    if (o.width == 0) o.width = 600;
    if (o.height == 0) o.height = 200;
    if (o.text.empty()) o.text = "هل يمكنك معرفتها ؟!!";
    auto b = GameMessage::create(o);
    b->x = 400;
    b->y = 700;
    return b;
  }
  void tap() { rt_->input().tapAt(400, 700); }
};

TEST_F(GameMessageTest, PopsInSlidesInAndLeavesToTheLeft) {
  auto b = bubble({});
  EXPECT_DOUBLE_EQ(b->xScale, 0.1);
  EXPECT_DOUBLE_EQ(b->alpha, 0);
  rt_->advance(450);  // 100 ms wait, 350 ms growth
  EXPECT_DOUBLE_EQ(b->xScale, 1);
  EXPECT_DOUBLE_EQ(b->alpha, 1);

  int started = 0, shown = 0;
  GameMessage::MoveOptions in;
  in.delay = 200;
  in.onStart = [&] { ++started; };
  in.onComplete = [&] { ++shown; };
  auto other = platform::display::newRect(layer, 0, 0, 10, 10);  // in front of the bubble
  b->show(in);
  EXPECT_DOUBLE_EQ(b->x, 1.5 * 800);  // off the right edge while it waits
  rt_->advance(200);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(layer->indexOf(b.get()), layer->numChildren());  // brought to the front
  rt_->advance(800);
  EXPECT_EQ(shown, 1);
  EXPECT_DOUBLE_EQ(b->x, 400);

  int leaving = 0, left = 0;
  GameMessage::MoveOptions out;
  out.onStart = [&] { ++leaving; };
  out.onComplete = [&] { ++left; };
  b->hide(out);
  b->hide(out);  // planned twice: the second gives way
  rt_->advance(10);
  EXPECT_TRUE(b->hiding);
  b->hide(out);  // already leaving: ignored
  rt_->advance(platform::kDefaultTweenTime);
  EXPECT_TRUE(b->isRemoved());
  EXPECT_EQ(leaving, 1);
  EXPECT_EQ(left, 1);
}

TEST_F(GameMessageTest, ATapCancelsThePlannedHideAndLeavesAtOnce) {
  int steps = 0;
  GameMessage::Options o;
  o.clickToContinue = true;
  o.onComplete = [&] { ++steps; };  // opens the next tutorial step
  auto b = bubble(o);
  GameMessage::MoveOptions in, out;
  in.delay = 3000;
  out.delay = 6000;
  b->show(in);
  b->hide(out);
  rt_->advance(3000 + 800 + 100);
  ASSERT_DOUBLE_EQ(b->x, 400);
  tap();
  EXPECT_TRUE(b->clicked);
  rt_->advance(1);
  EXPECT_TRUE(b->hiding);
  EXPECT_EQ(steps, 1);
  rt_->advance(10000);
  EXPECT_TRUE(b->isRemoved());
  EXPECT_EQ(steps, 1);  // once, at the tap; the planned hide never ran
}

TEST_F(GameMessageTest, WhatATapDoesDependsOnTheOptions) {
  // With onClicked: the owner is called, once, and the bubble stays.
  int clicks = 0;
  GameMessage::Options o;
  o.noAnim = true;
  o.clickToContinue = true;
  o.onClicked = [&] { ++clicks; };
  auto owned = bubble(o);
  tap();
  rt_->advance(50);
  tap();
  rt_->advance(1000);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(owned->isRemoved());
  EXPECT_FALSE(owned->hiding);
  owned->removeSelf();

  // Neither option: the tap is swallowed and nothing happens.
  bool below = false;
  auto under = platform::display::newRect(layer, 400, 700, 800, 400);
  under->addTapListener([&](const platform::TapEvent&) { return below = true; });
  GameMessage::Options plain;
  plain.noAnim = true;
  auto quiet = bubble(plain);
  tap();
  rt_->advance(1000);
  EXPECT_FALSE(below);
  EXPECT_FALSE(quiet->isRemoved());
  EXPECT_TRUE(quiet->clicked);
}

TEST_F(GameMessageTest, TallScreensShowTheTextSmaller) {
  GameMessage::Options o;
  o.fSize = 50;
  EXPECT_DOUBLE_EQ(bubble(o)->text->fontSize(), 50);
  useTallScreen();
  ASSERT_TRUE(comm_device::isTall());
  EXPECT_DOUBLE_EQ(bubble(o)->text->fontSize(), 45);
}

TEST_F(GameMessageTest, BubblesAsThePlayerSeesThem) {
  GameMessage::Options tip;
  tip.text = "يمكنك الضغط على الصورة مرتين لتكبيرها";
  tip.width = 560;
  tip.height = 220;
  tip.noAnim = true;
  auto a = bubble(tip);
  a->y = 300;
  GameMessage::Options warn;
  warn.text = "المربع الحجري\n لا يمكن إستخدامه";
  warn.width = 520;
  warn.height = 200;
  warn.fSize = 50;
  warn.noAnim = true;
  auto b = bubble(warn);
  b->y = 620;
  GameMessage::Options arrow;
  arrow.text = "←";
  arrow.noBg = true;
  arrow.noAnim = true;
  auto c = bubble(arrow);
  c->y = 860;
  EXPECT_FALSE(c->darkFrame);
  rt_->advance(20);
  // The wrapped text stays inside its frame, smaller where its size would spill over.
  for (const auto& m : {a, b}) {
    EXPECT_LE(m->text->height(), m->darkFrame->height() - 20) << m->text->text();
    EXPECT_LE(m->text->width(), m->darkFrame->width() - 20 + 1e-6) << m->text->text();
  }
  EXPECT_LT(a->text->fontSize(), 60);
  shoot("board_game_messages.png");
}

}  // namespace
