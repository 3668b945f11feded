/*
 * Opens and closes popups on the fixture's simulated clock and checks their state at exact
 * milliseconds, just before and right at the end of an animation step. The fixture enters a plain
 * home scene first, because a popup hangs on the view of the current scene or of an overlay scene.
 * One shared log collects the callbacks and the content's destroy, so their order can be compared
 * in a single list. The back key is played by calling the newest entry of the scene manager's
 * popup stack. Later cases cover cancelled tweens, popups whose overlay scene hides under them,
 * the opening sound, the touch-blocking overlay and dismissPopup.
 */
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/tween.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"
#include "support/ui_fixture.hpp"

using namespace comm::utils;
using platform::Ref;

namespace {

// Counts its hides only when given a counter, and only in the Will phase, so one hide that also
// reports other phases still adds one. The home scene leaves the pointer null and is not counted.
struct PlainScene : platform::Scene {
  int* hides = nullptr;
  void hide(platform::ScenePhase phase) override {
    if (hides && phase == platform::ScenePhase::Will) ++*hides;
  }
};

class PopupTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto& sm = rt->scenes();
    sm.registerScene("home", [] { return std::make_unique<PlainScene>(); });
    sm.registerScene("ov", [this] {
      auto s = std::make_unique<PlainScene>();
      // The counter belongs to the fixture, so it can still be read once the overlay scene is
      // gone.
      s->hides = &overlayHides;
      return s;
    });
    sm.go("home");
    // The popup tests read the current scene's view, so the change to the home scene gets time to
    // happen first.
    rt->advance(10);
  }

  // Content that logs its destroy.
  Ref<PopupContent> content(bool closeable = true) {
    auto c = std::make_shared<PopupContent>();
    c->closeable = closeable;
    auto r = platform::display::newRect(c, 0, 0, 400, 300);
    (void)r;
    // Callbacks given to showPopup write to the same log, which makes the destroy's place among
    // them visible.
    c->onDestroy = [this] { log.push_back("destroy"); };
    return c;
  }
  // What main's key handler does with the popup stack: the newest handler, not removed.
  bool back() {
    auto& stack = rt->scenes().popupBack;
    if (stack.empty()) return false;
    // The handler is copied out before it is called: a closing popup takes its entry off this
    // stack while the handler is still running.
    auto h = stack.back();
    return h();
  }
  platform::SceneManager& sm() { return rt->scenes(); }
  double midY() const { return rt->stage().content().centerY(); }

  std::vector<std::string> log;
  int overlayHides = 0;
};

TEST_F(PopupTest, ElasticShowTimetable) {
  auto popup = showPopup(content(), {.y = 500});
  ASSERT_TRUE(popup);
  auto& g = popup->contentGroup;
  EXPECT_EQ(popup->parent(), sm().currentScene()->view().get());
  EXPECT_DOUBLE_EQ(g->x, rt->stage().content().centerX());
  EXPECT_DOUBLE_EQ(g->xScale, 0.02);
  EXPECT_DOUBLE_EQ(g->yScale, 0.0001);
  EXPECT_DOUBLE_EQ(g->y, 500 - 37);
  EXPECT_DOUBLE_EQ(popup->overlay->alpha, 0);
  struct Row {
    platform::Ms t;
    double sx, sy, y;
  };
  // Sampled a millisecond before each step ends (the next one starts on that instant and
  // takes its start from the frame before).
  const Row rows[] = {{199, 0.5, 0.65, 500 - 134}, {399, 1.12, 0.97, 500 + 19}, {471, 1, 1, 500}};
  // Row times count from here, not from the row before: the loop advances by 199, then 200, then
  // 72 ms.
  platform::Ms start = rt->now();
  for (auto& r : rows) {
    rt->advance(start + r.t - rt->now());
    EXPECT_NEAR(g->xScale, r.sx, 0.01) << r.t;
    EXPECT_NEAR(g->yScale, r.sy, 0.01) << r.t;
    EXPECT_NEAR(g->y, r.y, 0.1) << r.t;
  }
  // At 471 ms the values are exactly the final ones, so these checks need no tolerance.
  EXPECT_DOUBLE_EQ(g->xScale, 1);
  EXPECT_DOUBLE_EQ(g->y, 500);
  EXPECT_DOUBLE_EQ(popup->overlay->alpha, 0.6);  // faded in over 330 ms
  EXPECT_EQ(sm().popupBack.size(), 1u);
  EXPECT_EQ(popup->content()->getPopup(), popup);
}

TEST_F(PopupTest, ElasticCloseTimetableAndFinishingOrder) {
  auto c = content();
  auto popup = showPopup(c, {.onClosed = [this] { log.push_back("onClosed"); },
                             .onTotallyClosed = [this] { log.push_back("onTotallyClosed"); }});
  rt->advance(1000);
  auto& g = popup->contentGroup;
  // No y was passed in, so the resting position is read after the show animation has ended.
  const double y0 = g->y;
  // The content leaves through the top edge: m is the greater of half the content area and
  // half the popup (whose dim overlay spans the area).
  const double m = std::max(rt->stage().content().height / 2, popup->height() / 2);
  EXPECT_TRUE(popup->close([this] { log.push_back("beforeDestroy"); }));
  EXPECT_TRUE(popup->closing);
  EXPECT_EQ(log, std::vector<std::string>{"onClosed"});  // within the close call
  EXPECT_TRUE(sm().popupBack.empty());
  rt->advance(199);
  EXPECT_NEAR(g->xScale, 1.055, 1e-3);
  EXPECT_NEAR(g->yScale, 0.945, 1e-3);
  EXPECT_NEAR(g->y, y0 + 16, 0.01);
  // 199 + 271 = 470 ms: the content has reached its last pose, while the overlay has not begun to
  // fade.
  rt->advance(271);
  EXPECT_NEAR(g->xScale, 0.9, 1e-9);
  EXPECT_NEAR(g->yScale, 1.1, 1e-9);
  EXPECT_NEAR(g->y, -m, 1e-9);
  rt->advance(10);  // 480: the overlay starts to fade
  EXPECT_DOUBLE_EQ(popup->overlay->alpha, 0.6);
  // 480 + 329 = 809 ms, one short of the end of the 330 ms fade. Until then the popup is
  // unfinished and its content still points to it; the next millisecond breaks the link and runs
  // the remaining callbacks.
  rt->advance(329);
  EXPECT_FALSE(popup->isFinished());
  EXPECT_EQ(c->getPopup(), popup);
  rt->advance(1);  // 810
  EXPECT_TRUE(popup->isFinished());
  EXPECT_TRUE(popup->isRemoved());
  EXPECT_FALSE(c->getPopup());
  EXPECT_EQ(log, (std::vector<std::string>{"onClosed", "beforeDestroy", "destroy", "onTotallyClosed"}));
}

TEST_F(PopupTest, SimpleAnimationsWithDialogTimings) {
  auto popup = showPopup(content(), {.showAnim = popupAnim::simplePopup, .hideAnim = popupAnim::simplePopup,
                                     .overlayShowTime = 500, .overlayHideDelay = 250, .overlayhideTime = 200});
  auto& g = popup->contentGroup;
  EXPECT_DOUBLE_EQ(g->xScale, 0.2);
  EXPECT_DOUBLE_EQ(g->alpha, 0);
  // This one step covers the content's animation as well as the overlay's 500 ms fade.
  rt->advance(platform::kDefaultTweenTime);
  EXPECT_DOUBLE_EQ(g->xScale, 1);
  EXPECT_DOUBLE_EQ(g->alpha, 1);
  EXPECT_DOUBLE_EQ(popup->overlay->alpha, 0.6);
  popup->close();
  rt->advance(250);
  EXPECT_NEAR(g->alpha, 0, 1e-9);  // content gone after 250 ms
  // The overlay's fade sets the end: it waits 250 ms and takes 200, so the popup is unfinished at
  // 449 ms and finished at 450, long after its content vanished.
  rt->advance(199);
  EXPECT_FALSE(popup->isFinished());
  rt->advance(1);
  EXPECT_TRUE(popup->isFinished());
}

TEST_F(PopupTest, BackKeyClosesNewestFirstAndEachPopupTakesItsOwnHandler) {
  auto older = showPopup(content());
  auto newer = showPopup(content());
  ASSERT_EQ(sm().popupBack.size(), 2u);
  // Closing takes the handler off at once, not at the end of the animation, so a second press
  // right after reaches the older popup.
  EXPECT_TRUE(back());
  EXPECT_TRUE(newer->closing);
  EXPECT_FALSE(older->closing);
  EXPECT_TRUE(back());
  EXPECT_TRUE(older->closing);
  EXPECT_TRUE(sm().popupBack.empty());

  // The older one closed first: it takes off its own handler, the newer one's stays.
  rt->advance(1000);
  auto a = showPopup(content());
  auto b = showPopup(content());
  // The older popup's handler lies at the bottom of the stack. Removing the last entry instead of
  // its own would leave the newer popup deaf to the back key.
  a->close();
  ASSERT_EQ(sm().popupBack.size(), 1u);
  EXPECT_TRUE(back());
  EXPECT_TRUE(b->closing);
  EXPECT_TRUE(sm().popupBack.empty());
}

TEST_F(PopupTest, NotCloseableSwallowsTheBackKey) {
  // The handler reports the key as handled without closing anything and stays on the stack, so
  // every further press is swallowed too.
  auto popup = showPopup(content(false));
  EXPECT_TRUE(back());
  EXPECT_TRUE(back());
  EXPECT_FALSE(popup->closing);
  EXPECT_EQ(sm().popupBack.size(), 1u);
}

TEST_F(PopupTest, VetoedCloseLeavesEverythingOpen) {
  bool allow = false;
  int closed = 0;
  // The veto reads the flag by reference, so the test can lift it later without a new popup.
  auto popup = showPopup(content(), {.beforeClose = [&] { return allow; }, .onClosed = [&] { ++closed; }});
  EXPECT_FALSE(popup->close());
  EXPECT_TRUE(back());  // the handler asks again and is refused again
  EXPECT_FALSE(popup->closing);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(sm().popupBack.size(), 1u);
  allow = true;
  EXPECT_TRUE(popup->close());
  EXPECT_TRUE(popup->close());  // already under way: nothing new starts
  EXPECT_EQ(closed, 1);
  // Counted from the first accepted close; the repeated call neither restarts the animation nor
  // delays the end.
  rt->advance(810);
  EXPECT_TRUE(popup->isFinished());
  EXPECT_EQ(log, std::vector<std::string>{"destroy"});
}

TEST_F(PopupTest, CancelledFadeStillFinishes) {
  bool answered = false, totally = false;
  auto popup = showPopup(content(), {.onTotallyClosed = [&] { totally = true; }});
  // Beyond the 471 ms of the show animation, so only the closing is under way when the tweens are
  // cancelled.
  rt->advance(600);
  popup->close([&] { answered = true; });
  rt->advance(100);
  // At 100 ms the overlay's fade, due at 480, has not even started. Cancelling must still lead to
  // the finish, or the callers waiting for their callbacks would never hear; it happens inside
  // this call, with no further advance.
  rt->tweens().cancelAll();  // as a screen does when it hides
  EXPECT_TRUE(popup->isFinished());
  EXPECT_TRUE(answered);
  EXPECT_TRUE(totally);
  EXPECT_EQ(log, std::vector<std::string>{"destroy"});
  // Goes past the 810 ms at which the normal end would have come, to show that it does not finish
  // the popup a second time.
  rt->advance(1000);
  EXPECT_EQ(log.size(), 1u);  // finished once
}

TEST_F(PopupTest, HandlerLeftByAPopupThatIsGoneDoesNothing) {
  auto popup = showPopup(content());
  // Removal is not a close: the handler stays on the stack, but when called it finds its popup
  // gone and returns false. No destroy is logged either.
  popup->removeSelf();  // gone with its scene's view, never closed
  EXPECT_FALSE(back());  // the key goes on down the chain
  EXPECT_FALSE(popup->closing);
  EXPECT_TRUE(log.empty());
}

TEST_F(PopupTest, PopupInAnOverlayOutlivesIt) {
  sm().showOverlay("ov");
  rt->advance(10);
  auto* overlay = sm().overlay();
  ASSERT_TRUE(overlay);
  auto popup = showPopup(content());
  EXPECT_EQ(popup->parent(), overlay->view().get());
  // By default a popup goes into the overlay scene when one is shown; this option puts it on the
  // current scene below.
  auto ignoring = showPopup(content(), {.ignoreOverlay = true});
  EXPECT_EQ(ignoring->parent(), sm().currentScene()->view().get());

  // An open popup has to move to the current scene's view here, or it would vanish with the
  // overlay.
  sm().hideOverlay();
  EXPECT_EQ(overlayHides, 1);  // the overlay's own hide still ran
  EXPECT_FALSE(sm().overlay());
  rt->advance(20);
  EXPECT_EQ(popup->parent(), sm().currentScene()->view().get());
  EXPECT_FALSE(popup->closing);
  // This popup is the newer one, so its handler must leave the stack before the back key can reach
  // the moved popup.
  ignoring->close();
  EXPECT_TRUE(back());
  EXPECT_TRUE(popup->closing);
  rt->advance(810);
  EXPECT_TRUE(popup->isFinished());
}

TEST_F(PopupTest, ClosedPopupGivesTheOverlayItsHideHandlerBack) {
  sm().showOverlay("ov");
  rt->advance(10);
  // An open popup wraps the overlay's hide handler; after the close the original must be back, so
  // that the hide counts exactly once.
  showPopup(content())->close();
  rt->advance(1000);
  sm().hideOverlay();
  EXPECT_EQ(overlayHides, 1);

  overlayHides = 0;
  sm().showOverlay("ov");
  rt->advance(10);
  auto first = showPopup(content());
  auto second = showPopup(content());
  first->close();  // out of order: the second one's wrapper stays in place
  second->close();
  // Both popups are still closing after 100 ms, so the overlay hides in the middle of their
  // animations.
  rt->advance(100);
  sm().hideOverlay();
  EXPECT_EQ(overlayHides, 1);
  rt->advance(1000);
  // Closing popups are not moved out; they went with the overlay.
  EXPECT_TRUE(first->isRemoved());
  EXPECT_TRUE(second->isRemoved());
}

TEST_F(PopupTest, OpenSoundOnlyWhenAskedFor) {
  showPopup(content(), {.openSound = std::string(Sounds::dialogAppear)});
  EXPECT_EQ(played(), std::vector<std::string>{"popup7_3.mp3"});
  clearPlayed();
  // noSound wins over a given openSound. The popup after it names no sound and stays silent both
  // on opening and on closing.
  showPopup(content(), {.noSound = true, .openSound = std::string(Sounds::dialogAppear)});
  auto p = showPopup(content());
  p->close();
  rt->advance(1000);
  EXPECT_TRUE(played().empty());
}

TEST_F(PopupTest, OverlayTakesEveryTouchAndTap) {
  int below = 0, taps = 0;
  auto under = platform::display::newRect(sm().currentScene()->view(), 400, 400, 800, 800);
  // Touches and taps share one counter, so a single zero proves that neither got through the
  // overlay.
  under->addTouchListener([&](const platform::TouchEvent&) { return ++below, true; });
  under->addTapListener([&](const platform::TapEvent&) { return ++below, true; });
  auto dim = createBgOverlay(sm().currentScene()->view(), 0.3, 100, -1, [&](const platform::TapEvent&) { ++taps; });
  EXPECT_DOUBLE_EQ(dim->alpha, 0);
  rt->advance(100 + platform::kDefaultTweenTime);
  EXPECT_DOUBLE_EQ(dim->alpha, 0.3);
  EXPECT_DOUBLE_EQ(dim->width(), rt->stage().content().width);
  // The tap point is the lower rectangle's own position, so without the overlay its listeners
  // would be hit.
  rt->input().tapAt(400, 400);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(taps, 1);
}

TEST_F(PopupTest, DismissPopupHidesTheOverlaySceneAfterItsAnimation) {
  sm().showOverlay("ov");
  rt->advance(10);
  auto group = platform::display::newGroup(sm().overlay()->view());
  dismissPopup(sm(), group);
  rt->advance(250);
  EXPECT_NEAR(group->rotation, 20, 1e-9);
  EXPECT_NEAR(group->alpha, 0.05, 1e-9);
  EXPECT_TRUE(sm().overlay());  // fading out for 200 ms
  // The animation takes 250 ms and the overlay's fade 200, so the scene is gone after 450 ms.
  rt->advance(200);
  EXPECT_FALSE(sm().overlay());

  // Cancelled halfway (every tween cancelled): the overlay still goes.
  sm().showOverlay("ov");
  rt->advance(10);
  dismissPopup(sm(), platform::display::newGroup(sm().overlay()->view()));
  rt->advance(100);
  // The cancelled animation still has to hide the overlay scene, which then needs its usual 200 ms
  // to fade.
  rt->tweens().cancelAll();
  rt->advance(200);
  EXPECT_FALSE(sm().overlay());
}

}  // namespace
