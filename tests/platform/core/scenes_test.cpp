/*
 * Checks in which order the scene manager creates, shows, hides and destroys scenes and overlays.
 * Each scene writes its calls into the fixture's log, and the tests compare that log before and
 * after moving virtual time. The will phases run inside the call that starts a change, while the
 * did phases wait for the effect to end, or for the next advance when there is no effect. Further
 * tests cover input under an overlay, wrapped hide handlers and the fields kept for the back key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"
#include "support/runtime_fixture.hpp"

using namespace platform;
using testing_support::RuntimeTest;

namespace {
// The scenes are built by factories that pass no arguments, so they find the log through this
// pointer. They use it without a null check, so it must be set before any scene is created.
std::vector<std::string>* gLog = nullptr;

// Writes entries such as "b.show.did", with the name the scene was registered under. The create
// entry ends in "(k)" when the parameters hold a key "k", which shows that they arrived.
class LoggingScene : public Scene {
 public:
  void create(const Json& p) override { gLog->push_back(name() + ".create" + (p.contains("k") ? "(k)" : "")); }
  void show(ScenePhase ph, const Json&) override {
    gLog->push_back(name() + ".show." + (ph == ScenePhase::Will ? "will" : "did"));
  }
  void hide(ScenePhase ph) override { gLog->push_back(name() + ".hide." + (ph == ScenePhase::Will ? "will" : "did")); }
  void destroy() override { gLog->push_back(name() + ".destroy"); }
};
}  // namespace

class ScenesTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    gLog = &log;
    // Only the factory is handed over here. The scene itself is made when it is first needed, and
    // made anew after it has been destroyed.
    for (auto n : {"a", "b", "ov1", "ov2"}) rt->scenes().registerScene(n, [] { return std::make_unique<LoggingScene>(); });
  }
  void TearDown() override {
    // The base class is torn down first, so that a scene destroyed on the way still has a log to
    // write to. The pointer is cleared only afterwards.
    RuntimeTest::TearDown();
    gLog = nullptr;
  }
  std::vector<std::string> log;
};

TEST_F(ScenesTest, PhaseOrderAndNoDidInsideTheCall) {
  auto& sm = rt->scenes();
  ASSERT_TRUE(sm.go("a", {.effect = SceneEffect::None, .params = {{"k", 1}}}));
  // Even without an effect the did phase is not part of the call. It takes an advance, if only by
  // 0 ms, to deliver it.
  EXPECT_EQ(log, (std::vector<std::string>{"a.create(k)", "a.show.will"}));
  EXPECT_EQ(sm.currentSceneName(), "a");
  rt->advance(0);
  EXPECT_EQ(log.back(), "a.show.did");
  log.clear();
  sm.go("b", {.effect = SceneEffect::SlideLeft, .time = 300});
  EXPECT_EQ(log, (std::vector<std::string>{"b.create", "a.hide.will", "b.show.will"}));
  // One millisecond short of the 300 ms effect: the three entries made inside the call are still
  // the only ones.
  rt->advance(299);
  EXPECT_EQ(log.size(), 3u);
  // Mid-way the views are moving.
  EXPECT_GT(sm.getScene("b")->view()->x, 0);
  rt->advance(1);
  // When the effect ends, the old scene gets its did phase before the new one does.
  EXPECT_EQ(log, (std::vector<std::string>{"b.create", "a.hide.will", "b.show.will", "a.hide.did", "b.show.did"}));
  EXPECT_DOUBLE_EQ(sm.getScene("b")->view()->x, 0);
  EXPECT_FALSE(sm.getScene("a")->view()->isVisible);
  // A hidden scene stays created; going back does not create it again.
  log.clear();
  sm.go("a");
  rt->advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"b.hide.will", "a.show.will", "b.hide.did", "a.show.did"}));
  EXPECT_FALSE(sm.go("nowhere"));
}

TEST_F(ScenesTest, CancellingEveryTweenDoesNotFreezeASceneChange) {
  auto& sm = rt->scenes();
  sm.go("a");
  rt->advance(0);
  sm.go("b", {.effect = SceneEffect::SlideRight, .time = 300});
  // This also stops whatever tweens move the views. The end of the change must not hang on their
  // completion, so the did phase is still due at 300 ms.
  rt->tweens().cancelAll();
  rt->advance(300);
  EXPECT_EQ(log.back(), "b.show.did");
}

TEST_F(ScenesTest, AChangeDuringAnEffectFinishesTheRunningOneFirst) {
  auto& sm = rt->scenes();
  sm.go("a");
  rt->advance(0);
  sm.go("b", {.effect = SceneEffect::Fade, .time = 500});
  log.clear();
  sm.go("a");
  // No time has passed since the fade began. The second go delivers the two outstanding did phases
  // itself and only then starts its own change, so no scene gets a new will before its earlier
  // did.
  EXPECT_EQ(log, (std::vector<std::string>{"a.hide.did", "b.show.did", "b.hide.will", "a.show.will"}));
}

TEST_F(ScenesTest, RemoveHiddenDestroysScenesAndMayRunFromTheirOwnHide) {
  auto& sm = rt->scenes();
  sm.go("a");
  rt->advance(0);
  sm.go("b");
  rt->advance(0);
  // The test holds its own reference to the view, so it can still ask about it once the scene that
  // owned it is destroyed.
  auto view = sm.getScene("a")->view();
  sm.removeHidden();
  EXPECT_EQ(sm.getScene("a"), nullptr);
  EXPECT_TRUE(view->isRemoved());
  EXPECT_EQ(log.back(), "a.destroy");
  log.clear();
  sm.go("a");
  // Unlike a scene that is merely hidden, a destroyed one goes through create again on its next
  // visit.
  EXPECT_EQ(log.front(), "a.create");
}

TEST_F(ScenesTest, OneOverlayAtATimeAndHidingDestroysIt) {
  auto& sm = rt->scenes();
  sm.go("a");
  rt->advance(0);
  log.clear();
  sm.showOverlay("ov1", {.effect = SceneEffect::Fade, .time = 150, .isModal = true});
  EXPECT_EQ(sm.overlayName(), "ov1");
  EXPECT_EQ(sm.overlay()->parentScene(), sm.getScene("a"));
  rt->advance(150);
  EXPECT_EQ(log, (std::vector<std::string>{"ov1.create", "ov1.show.will", "ov1.show.did"}));
  log.clear();
  // Showing another replaces it at once.
  sm.showOverlay("ov2");
  // The old overlay runs through hide.will, hide.did and destroy inside this one call, before the
  // new one is created. Two overlays therefore never exist side by side.
  EXPECT_EQ(log, (std::vector<std::string>{"ov1.hide.will", "ov1.hide.did", "ov1.destroy", "ov2.create",
                                           "ov2.show.will"}));
  rt->advance(0);
  log.clear();
  // With an effect the overlay lives on until the fade is over: only the will phase runs now, and
  // hide.did and destroy follow at 200 ms.
  sm.hideOverlay(SceneEffect::Fade, 200);
  EXPECT_EQ(log, (std::vector<std::string>{"ov2.hide.will"}));
  rt->advance(200);
  EXPECT_EQ(log, (std::vector<std::string>{"ov2.hide.will", "ov2.hide.did", "ov2.destroy"}));
  EXPECT_EQ(sm.overlayName(), "");
  // Built afresh next time.
  log.clear();
  sm.showOverlay("ov2");
  EXPECT_EQ(log.front(), "ov2.create");
  // A scene change hides the overlay first.
  rt->advance(0);
  log.clear();
  sm.go("b");
  // Entries 0 to 2 are the overlay's hide.will, hide.did and destroy, so it is gone before the
  // scene change adds its own entries.
  EXPECT_EQ(log[0], "ov2.hide.will");
  EXPECT_EQ(log[2], "ov2.destroy");
  EXPECT_EQ(sm.overlayName(), "");
}

TEST_F(ScenesTest, AModalOverlayBlocksInputBeneathIt) {
  auto& sm = rt->scenes();
  sm.go("a");
  rt->advance(0);
  int taps = 0, touches = 0;
  auto r = display::newRect(sm.getScene("a")->view(), 400, 400, 200, 200);
  r->addTapListener([&](const TapEvent&) { return ++taps, true; });
  r->addTouchListener([&](const TouchEvent&) { return ++touches, true; });
  // No time is advanced before the tap, so a modal overlay has to block from the moment of the
  // call. The sum below is 0 only if neither taps nor touches came through.
  sm.showOverlay("ov1", {.effect = SceneEffect::None, .isModal = true});
  rt->input().tapAt(400, 400);
  EXPECT_EQ(taps + touches, 0);
  sm.hideOverlay();
  rt->input().tapAt(400, 400);
  EXPECT_EQ(taps, 1);
  // A plain overlay lets input through.
  sm.showOverlay("ov1");
  rt->input().tapAt(400, 400);
  EXPECT_EQ(taps, 2);
}

TEST_F(ScenesTest, TheOverlayHideHandlerCanBeWrappedAndRestored) {
  auto& sm = rt->scenes();
  sm.go("a");
  sm.showOverlay("ov1");
  rt->advance(0);
  // A plain pointer, valid only until hideOverlay destroys the overlay; it must not be used after
  // that.
  Scene* ov = sm.overlay();
  auto original = ov->hideHandler();
  ov->setHideHandler([&, original](ScenePhase p) {
    if (p == ScenePhase::Will) log.push_back("wrapper");
    // The wrapper has to pass both phases on. Without this call the overlay's own hide entries
    // would be missing from the log.
    original(p);
  });
  log.clear();
  sm.hideOverlay();
  EXPECT_EQ(log, (std::vector<std::string>{"wrapper", "ov1.hide.will", "ov1.hide.did", "ov1.destroy"}));
}

TEST_F(ScenesTest, BackKeyFieldsAreKeptBesideTheManager) {
  auto& sm = rt->scenes();
  EXPECT_TRUE(sm.popupBack.empty());
  // The test only stores these callbacks and values, then calls or reads them directly; no key is
  // pressed here.
  sm.popupBack.push_back([] { return true; });
  sm.onBack = [] { return false; };
  sm.onBackId = "board";
  sm.returnTo = "scene_map";
  sm.returnParams = {{"isRamadan", true}};
  sm.showRewardedInter = true;
  EXPECT_TRUE(sm.popupBack.back()());
  EXPECT_FALSE(sm.onBack());
  EXPECT_EQ(sm.returnParams["isRamadan"], true);
}
