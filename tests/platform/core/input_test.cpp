/*
 * Sends touches, taps and keys into the runtime's input object and checks who receives them. The
 * tests put shapes at known coordinates, and their listeners append a string per event to a shared
 * log, so the order of the log is the order of delivery. A listener's return value steers the
 * path: true consumes the event, false lets it go on to whatever comes next. Focus, visibility,
 * clipping and removal change which object is reached at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/input/input.hpp"
#include "support/runtime_fixture.hpp"

using namespace platform;
using testing_support::RuntimeTest;

class InputTest : public RuntimeTest {
 protected:
  // A 100 x 100 box centred at (x, y) that logs the phases it gets.
  Ref<Shape> logger(double x, double y, std::vector<std::string>& log, bool consume, const std::string& tag) {
    // The position is the centre, so a box at (100, 100) covers 50 to 150 both ways. The listener
    // keeps a reference to log, which must outlive the touches sent, while consume and tag are
    // copied because the arguments are gone once this returns.
    auto r = display::newRect(nullptr, x, y, 100, 100);
    r->addTouchListener([&log, consume, tag](const TouchEvent& e) {
      log.push_back(tag + ":" + nameOf(e.phase));
      return consume;
    });
    return r;
  }
};

TEST_F(InputTest, TopMostTakesTheTouchAndUnconsumedTouchesFallThrough) {
  std::vector<std::string> log;
  // Both boxes cover the same square, and the one created later lies on top. It has to answer
  // false here, or the touch would never reach the lower one.
  auto below = logger(100, 100, log, true, "below");
  auto above = logger(100, 100, log, false, "above");
  std::vector<std::string> global;
  rt->input().addTouchListener([&](const TouchEvent& e) {
    global.push_back(nameOf(e.phase));
    return false;
  });
  rt->input().touch(platform::TouchPhase::Began, 100, 100);
  // The upper box passes the touch on and the lower one consumes it, so the global listener sees
  // nothing of this event.
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "below:began"}));
  EXPECT_TRUE(global.empty());
  // Nothing under the point: the global listeners get it.
  rt->input().touch(platform::TouchPhase::Moved, 400, 400);
  EXPECT_EQ(global, (std::vector<std::string>{"moved"}));
}

TEST_F(InputTest, FocusFollowsTheFingerOutsideTheObject) {
  std::vector<std::string> log;
  auto r = display::newRect(nullptr, 100, 100, 100, 100);
  r->addTouchListener([&](const TouchEvent& e) {
    log.push_back(std::string(nameOf(e.phase)) + (e.beganOnTarget ? "*" : ""));
    // Focus is set per touch id. From here on events of that id go to r wherever they land, until
    // the Ended branch below clears it.
    if (e.phase == platform::TouchPhase::Began) rt->input().setFocus(r, e.id);
    if (e.phase == platform::TouchPhase::Ended) rt->input().clearFocus(e.id);
    return true;
  });
  // This box covers 450 to 550, right under the move to (500, 500). Without focus it would add
  // "other:moved" to the log and fail the comparison.
  auto other = logger(500, 500, log, true, "other");
  rt->input().touch(platform::TouchPhase::Began, 100, 100);
  rt->input().touch(platform::TouchPhase::Moved, 500, 500);  // over the other box: still ours
  rt->input().touch(platform::TouchPhase::Ended, 900, 900);
  EXPECT_EQ(log, (std::vector<std::string>{"began*", "moved*", "ended*"}));
}

TEST_F(InputTest, InvisibleAndTransparentObjectsTakeNoTouchesUnlessHitTestable) {
  std::vector<std::string> log;
  auto r = logger(100, 100, log, true, "r");
  r->isVisible = false;
  rt->input().tapAt(100, 100);
  r->isVisible = true;
  r->alpha = 0;
  rt->input().tapAt(100, 100);
  EXPECT_TRUE(log.empty());
  // The flag makes the box reachable although its alpha is still 0. It is switched off again
  // before the next step, so that the touch there depends on alpha alone.
  r->isHitTestable = true;
  rt->input().touch(platform::TouchPhase::Began, 100, 100);
  r->isHitTestable = false;
  r->alpha = 0.01;  // barely visible still takes touches
  rt->input().touch(platform::TouchPhase::Began, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"r:began", "r:began"}));
  // An invisible parent hides its children from input.
  auto g = display::newGroup();
  auto child = logger(300, 300, log, true, "child");
  g->insert(child);
  g->isVisible = false;
  rt->input().touch(platform::TouchPhase::Began, 300, 300);
  // The count stays at the two "r:began" entries. The child is itself visible and lies under the
  // point, so only its hidden parent can have kept the touch away.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, TapsAreDispatchedApartFromTouches) {
  std::vector<std::string> log;
  auto r = logger(100, 100, log, true, "touch");  // a press effect consuming every touch
  // A tap has its own listeners and is sent after the touch has ended. Consuming both touch phases
  // therefore does not hold the tap back.
  r->addTapListener([&](const TapEvent& e) {
    log.push_back("tap" + std::to_string(e.numTaps));
    return true;
  });
  rt->input().tapAt(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"touch:began", "touch:ended", "tap1"}));
  log.clear();
  // A touch that wanders off is no tap.
  rt->input().drag(100, 100, 140, 100);
  // The finger moves 40 to the right and ends at x = 140, still inside the box (50 to 150). It is
  // the distance travelled that rules out the tap, not leaving the object.
  EXPECT_EQ(log.back(), "touch:ended");
  // A tap handler answering false lets the tap through to what is below.
  auto top = display::newRect(nullptr, 100, 100, 100, 100);
  // This box has a tap listener but no touch listener, so the touch phases still reach r beneath
  // it and appear in the log before the taps.
  top->addTapListener([&](const TapEvent&) {
    log.push_back("top");
    return false;
  });
  log.clear();
  // The pause keeps this tap apart from the earlier one: the log expects numTaps to be 1 again.
  rt->advance(1000);
  rt->input().tapAt(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"touch:began", "touch:ended", "top", "tap1"}));
}

TEST_F(InputTest, RemovedObjectReceivesNoTouchOrTapAndItsFocusDies) {
  std::vector<std::string> log;
  auto r = display::newRect(nullptr, 100, 100, 100, 100);
  r->addTouchListener([&](const TouchEvent& e) {
    log.push_back(nameOf(e.phase));
    if (e.phase == platform::TouchPhase::Began) rt->input().setFocus(r, e.id);
    return true;
  });
  r->addTapListener([&](const TapEvent&) {
    log.push_back("tap");
    return true;
  });
  std::vector<std::string> global;
  rt->input().addTouchListener([&](const TouchEvent& e) {
    global.push_back(nameOf(e.phase));
    return false;
  });
  rt->input().touch(platform::TouchPhase::Began, 100, 100);
  // The object goes away while it holds the focus. The later phases must not fall back to the
  // global listener, although nothing lies under the finger any more.
  r->removeSelf();
  rt->input().touch(platform::TouchPhase::Moved, 100, 100);
  rt->input().touch(platform::TouchPhase::Ended, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"began"}));
  EXPECT_TRUE(global.empty());  // the rest of a focused touch reaches nobody
  rt->input().tapAt(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"began"}));
}

TEST_F(InputTest, AHandlerMayRemoveItsOwnGroup) {
  auto g = display::newGroup();
  auto r = display::newRect(g, 100, 100, 100, 100);
  int taps = 0;
  r->addTapListener([&](const TapEvent&) {
    ++taps;
    // The group is removed while the tap is still being delivered to its child, so delivery has to
    // survive losing the object it is working on. The second tap then finds nothing and taps stays
    // at 1.
    g->removeSelf();
    return true;
  });
  rt->input().tapAt(100, 100);
  rt->advance(16);
  rt->input().tapAt(100, 100);
  EXPECT_EQ(taps, 1);
}

TEST_F(InputTest, GlobalListenerBoundToAnObjectEndsWithIt) {
  auto owner = display::newGroup();
  int calls = 0;
  // A nonzero result is the id of the listener, and 0 means that none was added. The callback
  // counts its calls and, as the count is then at least 1, consumes the touch.
  EXPECT_NE(rt->input().addTouchListener(owner, [&](const TouchEvent&) { return ++calls > 0; }), 0);
  rt->input().touch(TouchPhase::Began, 10, 10);
  EXPECT_EQ(calls, 1);
  owner->removeSelf();
  rt->input().touch(TouchPhase::Moved, 20, 20);
  EXPECT_EQ(calls, 1);
  // An owner that has ended adds nothing.
  EXPECT_EQ(rt->input().addTouchListener(owner, [&](const TouchEvent&) { return ++calls > 0; }), 0);
  rt->input().touch(TouchPhase::Ended, 20, 20);
  EXPECT_EQ(calls, 1);
}

TEST_F(InputTest, ClippingContainerHidesChildrenOutsideItsBox) {
  std::vector<std::string> log;
  auto c = display::newContainer(nullptr, 100, 100);
  c->x = 200;
  c->y = 200;
  auto inside = logger(0, 0, log, true, "in");
  // The container is centred at 200 and clips to 150 to 250, while the child now spans 50 to 350.
  // The point at x = 330 is inside the child but past the clip edge.
  inside->setWidth(300);  // sticks out of the container
  c->insert(inside);
  rt->input().touch(platform::TouchPhase::Began, 200, 200);
  rt->input().touch(platform::TouchPhase::Began, 330, 200);  // on the child, outside the clip
  EXPECT_EQ(log, (std::vector<std::string>{"in:began"}));
}

TEST_F(InputTest, KeysGoToListenersInOrderAndAnUnconsumedBackExits) {
  std::vector<std::string> log;
  rt->input().addKeyListener([&](const KeyEvent& e) {
    log.push_back("a:" + e.keyName + ":" + nameOf(e.phase));
    return false;
  });
  // The first listener answers false, so each phase goes on to this one, which consumes "back".
  // Its id is kept so that it can be removed further down.
  int b = rt->input().addKeyListener([&](const KeyEvent& e) {
    log.push_back(std::string("b:") + nameOf(e.phase));
    return e.keyName == "back";
  });
  // One press sends a down and an up phase, and the result tells whether a listener consumed it. A
  // consumed press must not ask the runtime to exit.
  EXPECT_TRUE(rt->input().pressBack());
  EXPECT_FALSE(rt->exitRequested());
  EXPECT_EQ(log, (std::vector<std::string>{"a:back:down", "b:down", "a:back:up", "b:up"}));
  // Only the listener that answers false is left, so the same press is now unconsumed and turns
  // into an exit request.
  rt->input().removeKeyListener(b);
  EXPECT_FALSE(rt->input().pressBack());
  EXPECT_TRUE(rt->exitRequested());
}
