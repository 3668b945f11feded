// The scroll view: dragging, limits and rubber band, momentum, scrolls to a position and
// their handles, and motions that survive cancelling every tween.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/scroll_view.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using namespace platform;

class ScrollViewTest : public testing_support::RuntimeTest {
 protected:
  // A 400 x 200 view at (100, 100) over a row of ten 100-wide items (1000 wide in all).
  Ref<ScrollView> make(ScrollViewOptions o = {}) {
    o.left = 100;
    o.top = 100;
    o.width = 400;
    o.height = 200;
    o.listener = [this](const ScrollEvent& e) {
      events.push_back(e);
      return true;
    };
    auto v = display::newScrollView(rt->stage().sceneLayer(), o);
    for (int i = 0; i < 10; ++i) v->insert(display::newRect(nullptr, 50 + i * 100, 100, 100, 200));
    return v;
  }
  // A slow drag (no flick): the finger rests before it lifts.
  void slowDrag(double x1, double y1, double x2, double y2) {
    auto& in = rt->input();
    in.touch(platform::TouchPhase::Began, x1, y1);
    for (int i = 1; i <= 10; ++i) {
      rt->advance(16);
      in.touch(platform::TouchPhase::Moved, x1 + (x2 - x1) * i / 10, y1 + (y2 - y1) * i / 10);
    }
    rt->advance(300);
    in.touch(platform::TouchPhase::Moved, x2, y2);
    in.touch(platform::TouchPhase::Ended, x2, y2);
  }
  std::vector<ScrollEvent> events;
};

TEST_F(ScrollViewTest, DragFollowsTheFingerOnItsAxisAndReportsPhases) {
  ScrollViewOptions o;
  o.verticalScrollDisabled = true;
  auto v = make(o);
  slowDrag(400, 200, 250, 260);
  EXPECT_DOUBLE_EQ(v->getContentPosition().x, -150);
  EXPECT_DOUBLE_EQ(v->getContentPosition().y, 0);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().phase, platform::TouchPhase::Began);
  EXPECT_EQ(events[1].phase, platform::TouchPhase::Moved);
  EXPECT_EQ(events.back().phase, platform::TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(events.back().xStart, 400);
  EXPECT_DOUBLE_EQ(events.back().x, 250);
  EXPECT_EQ(events.back().target.lock(), v);
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(v->getContentPosition().x, -150);  // a slow drag leaves no momentum
}

// Whatever handle a child comes through (the view's own, a group handle, a factory's
// parent), it lands in the scrolled content and scrolls.
TEST_F(ScrollViewTest, ChildrenInsertedThroughAnyHandleScroll) {
  auto v = make();
  Ref<Group> asGroup = v;
  auto viaGroup = display::newRect(nullptr, 20, 20, 10, 10);
  asGroup->insert(viaGroup);
  auto viaFactory = display::newCircle(asGroup, 30, 30, 5);
  for (auto& c : {viaGroup, viaFactory}) EXPECT_EQ(c->parent(), v->content().get());
  v->setContentPosition(-200, 0);
  EXPECT_DOUBLE_EQ(viaGroup->localToContent(0, 0).x, 100 - 200 + 20);
}

TEST_F(ScrollViewTest, LimitsClampOrBounceBack) {
  struct Case {
    bool bounce;
    double dragTo;       // finger travel from x 300
    double whileHeld;    // content x before release
    double atRest;
  };
  // The content may run from 0 (its start at the view's left) to -600 (its end at the right).
  const Case cases[] = {{false, 500, 0, 0}, {true, 500, 250, 0}, {true, -700, -650, -600}, {false, -700, -600, -600}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bounce) + " " + std::to_string(c.dragTo));
    rt = Runtime::create();
    ScrollViewOptions o;
    o.isBounceEnabled = c.bounce;
    auto v = make(o);
    auto& in = rt->input();
    in.touch(platform::TouchPhase::Began, 300, 200);
    rt->advance(16);
    in.touch(platform::TouchPhase::Moved, 300 + c.dragTo, 200);
    EXPECT_DOUBLE_EQ(v->getContentPosition().x, c.whileHeld);
    EXPECT_EQ(events.back().limitReached, true);
    rt->advance(300);
    in.touch(platform::TouchPhase::Moved, 300 + c.dragTo, 200);
    in.touch(platform::TouchPhase::Ended, 300 + c.dragTo, 200);
    rt->advance(1000);
    EXPECT_NEAR(v->getContentPosition().x, c.atRest, 1e-9);
    EXPECT_FALSE(v->isMoving());
    events.clear();
  }
}

TEST_F(ScrollViewTest, PaddingsWidenTheLimits) {
  ScrollViewOptions o;
  o.leftPadding = 50;
  o.rightPadding = 30;
  auto v = make(o);
  EXPECT_DOUBLE_EQ(v->limits().xMax, 50);
  EXPECT_DOUBLE_EQ(v->limits().xMin, 400 - 30 - 1000);
}

TEST_F(ScrollViewTest, FlickKeepsGoingThenStopsInsideTheLimits) {
  auto v = make();
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, 450, 200);
  for (int i = 1; i <= 5; ++i) {
    rt->advance(16);
    in.touch(platform::TouchPhase::Moved, 450 - 20 * i, 200);
  }
  in.touch(platform::TouchPhase::Ended, 350, 200);
  double released = v->getContentPosition().x;
  rt->advance(200);
  EXPECT_LT(v->getContentPosition().x, released - 20);  // still moving left
  rt->advance(5000);
  EXPECT_FALSE(v->isMoving());
  EXPECT_GE(v->getContentPosition().x, -600);
}

TEST_F(ScrollViewTest, ScrollToPositionEndsExactlyAndSurvivesCancellingEveryTween) {
  auto v = make();
  Ms completedAt = -1;
  ScrollToOptions o;
  o.x = -300;
  o.time = 300;
  o.delay = 100;
  o.onComplete = [&] { completedAt = rt->now(); };
  auto h = v->scrollToPosition(o);
  EXPECT_TRUE(h.isActive());
  rt->advance(250);
  rt->tweens().cancelAll();
  double mid = v->getContentPosition().x;
  EXPECT_LT(mid, 0);
  EXPECT_GT(mid, -300);
  rt->advance(300);
  EXPECT_EQ(completedAt, 400);
  EXPECT_DOUBLE_EQ(v->getContentPosition().x, -300);
  EXPECT_FALSE(h.isActive());
  EXPECT_FALSE(h.cancel());  // the scroll is over: a no-op
}

TEST_F(ScrollViewTest, HandleCancelsAndANewScrollOrTouchReplacesTheRunningOne) {
  auto v = make();
  int completions = 0;
  ScrollToOptions o;
  o.x = -400;
  o.time = 400;
  o.onComplete = [&] { ++completions; };
  auto first = v->scrollToPosition(o);
  rt->advance(100);
  EXPECT_TRUE(first.cancel());
  double stopped = v->getContentPosition().x;
  rt->advance(500);
  EXPECT_DOUBLE_EQ(v->getContentPosition().x, stopped);
  EXPECT_EQ(completions, 0);

  auto second = v->scrollToPosition(o);
  rt->advance(100);
  auto third = v->scrollToPosition(o);  // replaces the second
  EXPECT_FALSE(second.isActive());
  rt->advance(100);
  rt->input().touch(platform::TouchPhase::Began, 300, 200);  // a finger stops the third
  EXPECT_FALSE(third.isActive());
  rt->input().touch(platform::TouchPhase::Ended, 300, 200);
  rt->advance(1000);
  EXPECT_EQ(completions, 0);
}

TEST_F(ScrollViewTest, RemovedViewEndsItsScrollQuietly) {
  auto v = make();
  int completions = 0;
  ScrollToOptions o;
  o.x = -200;
  o.onComplete = [&] { ++completions; };
  auto h = v->scrollToPosition(o);
  rt->advance(100);
  v->removeSelf();
  rt->advance(1000);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(h.isActive());
  EXPECT_FALSE(v->insert(display::newRect(nullptr, 0, 0, 10, 10)));
}

// A 60 x 60 button in the view's content at (250, 100) (the screen's (350, 200)) that logs the
// phases it gets and counts its taps; a pressing button holds the touch by focus, a plain one
// answers every phase that reaches it.
struct Button {
  Ref<Shape> shape;
  std::vector<std::string> log;
  int taps = 0;
};
std::unique_ptr<Button> addButton(const Ref<Group>& into, double x, double y, bool takesFocus) {
  auto b = std::make_unique<Button>();
  b->shape = display::newRect(into, x, y, 60, 60);
  auto* self = b.get();
  b->shape->addTouchListener([self, takesFocus](const TouchEvent& e) {
    self->log.push_back(nameOf(e.phase));
    if (takesFocus && e.phase == TouchPhase::Began) Runtime::current().input().setFocus(self->shape, e.id);
    return true;
  });
  b->shape->addTapListener([self](const TapEvent&) {
    ++self->taps;
    return true;
  });
  return b;
}

TEST_F(ScrollViewTest, ADragThatStartsOnAChildTakesTheTouchOverAndCancelsIt) {
  struct Case {
    const char* name;
    bool takesFocus;
    double dx, dy;
    const char* lastPhase;  // what the button heard last
    double contentX;
    int taps;
  };
  // The view scrolls sideways only; its takeover distance is 10.
  const Case cases[] = {
      {"a sideways drag on a pressing button scrolls", true, -120, 0, "cancelled", -120, 0},
      {"a sideways drag on a plain button scrolls", false, -120, 0, "cancelled", -120, 0},
      {"a small wobble stays a tap", true, -6, 3, "ended", 0, 1},
      {"a drag across the view's axis stays the button's", true, 0, 60, "ended", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt = Runtime::create();
    ScrollViewOptions o;
    o.verticalScrollDisabled = true;
    auto v = make(o);
    auto b = addButton(v->content(), 250, 100, c.takesFocus);
    auto& in = rt->input();
    in.touch(TouchPhase::Began, 350, 200);
    for (int i = 1; i <= 6; ++i) {
      rt->advance(16);
      in.touch(TouchPhase::Moved, 350 + c.dx * i / 6, 200 + c.dy * i / 6);
    }
    rt->advance(300);  // a rest: no flick
    in.touch(TouchPhase::Moved, 350 + c.dx, 200 + c.dy);
    in.touch(TouchPhase::Ended, 350 + c.dx, 200 + c.dy);
    ASSERT_FALSE(b->log.empty());
    EXPECT_EQ(b->log.front(), "began");
    EXPECT_EQ(b->log.back(), c.lastPhase);
    EXPECT_EQ(std::count(b->log.begin(), b->log.end(), "cancelled"), c.lastPhase == std::string("cancelled") ? 1 : 0);
    EXPECT_DOUBLE_EQ(v->getContentPosition().x, c.contentX);
    EXPECT_EQ(b->taps, c.taps);
    events.clear();
  }
}

TEST_F(ScrollViewTest, ALockedDirectionStaysPutWhenTheContentReachesPastTheView) {
  // A vertical list whose content overhangs on the left (a wide picture round its first cell):
  // a drag and a flick move it up and down only.
  ScrollViewOptions o;
  o.width = 400;
  o.height = 300;
  o.horizontalScrollDisabled = true;
  auto v = display::newScrollView(rt->stage().sceneLayer(), o);
  v->insert(display::newRect(nullptr, 200, 400, 360, 800));
  v->insert(display::newRect(nullptr, 0, 50, 244, 244));  // reaches 122 past the left edge
  auto& in = rt->input();
  in.touch(TouchPhase::Began, 200, 250);
  for (int i = 1; i <= 5; ++i) {
    rt->advance(16);
    in.touch(TouchPhase::Moved, 200 + 6 * i, 250 - 30 * i);
  }
  in.touch(TouchPhase::Ended, 230, 100);
  rt->advance(3000);
  EXPECT_DOUBLE_EQ(v->getContentPosition().x, 0) << "no sideways move, not even back to a limit";
  EXPECT_LT(v->getContentPosition().y, 0);

  // A plain tap that ends past a limit sideways leaves it there too.
  in.touch(TouchPhase::Began, 200, 150);
  in.touch(TouchPhase::Ended, 200, 150);
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(v->getContentPosition().x, 0);
}

TEST_F(ScrollViewTest, OfNestedViewsTheOneAlongTheFingersWayTakesTheTouch) {
  // A vertical outer view holding a sideways strip with a button on it.
  ScrollViewOptions oo;
  oo.width = 400;
  oo.height = 400;
  oo.horizontalScrollDisabled = true;
  struct Case {
    double dx, dy;
    double outerY, innerX;
  };
  for (const Case& c : {Case{0, -100, -100, 0}, Case{-100, 0, 0, -100}}) {
    SCOPED_TRACE(c.dy);
    rt = Runtime::create();
    auto outer = display::newScrollView(rt->stage().sceneLayer(), oo);
    outer->insert(display::newRect(nullptr, 200, 600, 400, 1200));
    ScrollViewOptions io;
    io.left = 0;
    io.top = 100;
    io.width = 400;
    io.height = 100;
    io.verticalScrollDisabled = true;
    auto inner = display::newScrollView(nullptr, io);
    outer->insert(inner);
    inner->insert(display::newRect(nullptr, 500, 50, 1000, 100));
    auto b = addButton(inner->content(), 200, 50, true);
    auto& in = rt->input();
    in.touch(TouchPhase::Began, 200, 150);
    for (int i = 1; i <= 5; ++i) {
      rt->advance(16);
      in.touch(TouchPhase::Moved, 200 + c.dx * i / 5, 150 + c.dy * i / 5);
    }
    EXPECT_DOUBLE_EQ(outer->getContentPosition().y, c.outerY);
    EXPECT_DOUBLE_EQ(inner->getContentPosition().x, c.innerX);
    EXPECT_EQ(b->log.back(), "cancelled");
    in.touch(TouchPhase::Ended, 200 + c.dx, 150 + c.dy);
  }
}

}  // namespace
