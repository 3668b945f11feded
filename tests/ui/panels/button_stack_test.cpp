/*
 * Checks how VerticalButtonManager lays out a column of buttons and animates it as they are shown,
 * hidden, respaced or destroyed. The fixture adds three buttons 100 high; the tests move the
 * runtime's clock by hand and then read position, alpha, scale and visibility. firstShow starts
 * the display, after which setVisible and setMargin change one button by its id. With false as
 * their last argument they leave the change for updateLayout. Positions are button centres, and a
 * margin is the gap below its button.
 */
#include "ui/panels/vertical_button_manager.hpp"

#include <gtest/gtest.h>

#include "platform/core/console.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Ref;
using platform::Shape;

class ButtonStackTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    stack = VerticalButtonManager::create();
    a = button();
    b = button();
    c = button();
    // The block is 100 + 15 + 100 + 25 + 100 = 340 high: c's own margin takes no room because no
    // button follows it.
    stack->add(a, {"a", 15});
    stack->add(b, {"b", 25});
    stack->add(c, {"c", 25});
  }
  Ref<Shape> button(double h = 100) { return platform::display::newRect(nullptr, 0, 0, 200, h); }

  std::shared_ptr<VerticalButtonManager> stack;
  Ref<Shape> a, b, c;
};

TEST_F(ButtonStackTest, AddedButtonsWaitHiddenInTheStackGroup) {
  for (auto& x : {a, b, c}) {
    EXPECT_FALSE(x->isVisible);
    EXPECT_EQ(x->parent(), stack->group().get());
  }
  EXPECT_FALSE(stack->entry("a")->isShown);
}

TEST_F(ButtonStackTest, FirstShowPopsTheButtonsInOneAfterAnother) {
  // 300 is the wait before the first button and 200 the step between buttons, so they start at
  // 300, 500 and 700.
  stack->firstShow(300, 200);
  rt->advance(299);
  for (auto& x : {a, b, c}) EXPECT_EQ(x->alpha, 0);
  rt->advance(2);  // 301
  EXPECT_NE(a->alpha, 0);  // under way (the overshooting curve dips first)
  EXPECT_EQ(b->alpha, 0);
  rt->advance(200);  // 501
  EXPECT_NE(b->alpha, 0);
  EXPECT_EQ(c->alpha, 0);
  rt->advance(200);  // 701
  EXPECT_NE(c->alpha, 0);
  rt->runUntilIdle();
  // A block 340 high centred on the group's origin.
  EXPECT_DOUBLE_EQ(a->y, -120);
  // The block's top is at -170, so b's centre is -170 + 100 + 15 + 50 = -5.
  EXPECT_DOUBLE_EQ(b->y, -5);
  EXPECT_DOUBLE_EQ(c->y, 120);
  for (auto& x : {a, b, c}) {
    EXPECT_TRUE(x->isVisible);
    EXPECT_DOUBLE_EQ(x->alpha, 1);
    EXPECT_DOUBLE_EQ(x->yScale, 1);
  }
  EXPECT_DOUBLE_EQ(b->userData["targetY"].get<double>(), -5);
}

TEST_F(ButtonStackTest, HidingTheMiddleButtonShrinksItAndClosesTheGap) {
  stack->firstShow(0, 0);
  rt->runUntilIdle();
  stack->setVisible("b", false);
  rt->advance(200);
  EXPECT_TRUE(b->isVisible);
  EXPECT_LT(b->yScale, 1);
  rt->advance(70);  // 270: gone
  EXPECT_FALSE(b->isVisible);
  EXPECT_NE(a->y, -57.5);  // the others are still on their way
  rt->advance(140);  // 410 = 10 + 400
  // Only a and c count now, with a's margin between them: 215 high, so a's centre is -107.5 + 50.
  EXPECT_DOUBLE_EQ(a->y, -57.5);
  EXPECT_DOUBLE_EQ(c->y, 57.5);
  EXPECT_FALSE(stack->entry("b")->isShown);
}

TEST_F(ButtonStackTest, ChangesWithoutAnimationWaitForTheNextLayout) {
  stack->firstShow(0, 0);
  rt->runUntilIdle();
  stack->setVisible("b", false, false);
  stack->setMargin("a", 60, false);
  rt->runUntilIdle();
  EXPECT_TRUE(b->isVisible);
  EXPECT_DOUBLE_EQ(a->y, -120);
  EXPECT_DOUBLE_EQ(c->y, 120);

  stack->updateLayout();
  rt->runUntilIdle();
  EXPECT_FALSE(b->isVisible);
  // a (100 + 60) and c (100): 260 high.
  EXPECT_DOUBLE_EQ(a->y, -80);
  EXPECT_DOUBLE_EQ(c->y, 80);
}

TEST_F(ButtonStackTest, ScaledButtonsTakeTheirScaledHeight) {
  auto stack2 = VerticalButtonManager::create({nullptr, 10, 20, 0});
  auto small = button();
  small->xScale = small->yScale = 0.5;
  auto big = button();
  stack2->add(small, {"small", 10});
  stack2->add(big, {"big", 30});
  stack2->firstShow(0);
  rt->runUntilIdle();
  // anchorY 0: the block starts at the group's origin.
  EXPECT_DOUBLE_EQ(small->y, 25);
  // small takes 50 at its scale of 0.5, then its margin of 10, so big's centre is 50 + 10 + 50.
  EXPECT_DOUBLE_EQ(big->y, 110);
  EXPECT_DOUBLE_EQ(small->yScale, 0.5);
  EXPECT_DOUBLE_EQ(stack2->group()->y, 20);
}

// Shown again while it is still shrinking away, a button must end up visible and whole.
TEST_F(ButtonStackTest, ShownAgainWhileShrinkingEndsVisible) {
  stack->firstShow(0, 0);
  rt->runUntilIdle();
  stack->setVisible("b", false);
  rt->advance(100);
  stack->setVisible("b", true);
  rt->runUntilIdle();
  EXPECT_TRUE(b->isVisible);
  EXPECT_DOUBLE_EQ(b->alpha, 1);
  EXPECT_DOUBLE_EQ(b->yScale, 1);
  EXPECT_DOUBLE_EQ(b->y, -5);
}

TEST_F(ButtonStackTest, UnknownIdsAreReported) {
  stack->setVisible("zz", false);
  stack->setMargin("yy", 3);
  EXPECT_TRUE(platform::console::contains("WARNING: VerticalButtonManager could not find button with id: zz"));
  EXPECT_TRUE(
      platform::console::contains("WARNING: VerticalButtonManager could not find button with id to set margin: yy"));
}

TEST_F(ButtonStackTest, DestroyRemovesTheButtonsAndStopsTheirAnimations) {
  stack->firstShow(0, 100);
  // At 50 a is popping in while b and c still wait for their turns at 100 and 200, so destroy()
  // meets both running and waiting buttons.
  rt->advance(50);
  // Fetched first, because group() is null after destroy().
  auto group = stack->group();
  stack->destroy();
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(c->isRemoved());
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
  stack->updateLayout();  // does nothing now
  EXPECT_EQ(stack->group(), nullptr);
}

}  // namespace
