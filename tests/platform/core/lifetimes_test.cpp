// Lifetimes: timers, listeners and tweens started with an owner end with it, silently, and
// release what their callbacks captured at once.
#include "platform/core/lifetime.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "support/runtime_fixture.hpp"

using namespace platform;
using testing_support::RuntimeTest;

namespace {

class LifetimeTest : public RuntimeTest {
 protected:
  // Something a callback captures: once the callback is released, the weak copy expires.
  std::shared_ptr<int> sentinel = std::make_shared<int>(0);
  std::weak_ptr<int> watched = sentinel;
  void dropSentinel() { sentinel.reset(); }
};

// Every kind of bound work, started on an owner that is removed half-way: none of them calls
// back afterwards and all of them let go of their captures at the removal.
TEST_F(LifetimeTest, EverythingBoundToARemovedObjectEndsSilentlyAndReleasesItsCaptures) {
  auto owner = display::newGroup();
  std::vector<std::string> calls;
  auto s = sentinel;
  auto timer = rt->after(owner, 100, [&calls, s] { calls.push_back("timer"); });
  auto ticker = rt->after(owner, 30, [&calls, s] { calls.push_back("tick"); }, 0);
  rt->onEnterFrame(owner, [&calls, s](const Json&) { calls.push_back("frame"); });
  auto busId = rt->listen(owner, "OnCoinsChanged", [&calls, s](const Json&) { calls.push_back("bus"); });
  auto value = TweenValues::of({prop::value(0)}, [&calls, s](TweenValues&) { calls.push_back("update"); });
  TweenParams p;
  p.set(prop::value, 1).time = 200;
  p.owner = owner;
  p.onComplete = [&calls, s] { calls.push_back("complete"); };
  p.onCancel = [&calls, s] { calls.push_back("cancel"); };
  rt->tweens().to(value, std::move(p));
  s.reset();
  dropSentinel();
  value.reset();

  rt->advance(50);
  ASSERT_FALSE(calls.empty());  // all of it was running
  owner->removeSelf();
  calls.clear();
  rt->bus().dispatch("OnCoinsChanged");
  rt->advance(500);
  EXPECT_TRUE(calls.empty()) << calls.front();
  EXPECT_TRUE(watched.expired());
  EXPECT_FALSE(timer.isActive());
  EXPECT_FALSE(ticker.isActive());
  EXPECT_FALSE(rt->bus().removeListener(busId));
  EXPECT_FALSE(rt->bus().hasListeners(Runtime::kEnterFrame));
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
}

TEST_F(LifetimeTest, AnOwnerThatHasEndedStartsNothing) {
  auto gone = display::newRect(nullptr, 0, 0, 10, 10);
  gone->removeSelf();
  Ref<Group> none;
  int calls = 0;
  for (const Owner& o : {Owner(gone), Owner(none)}) {
    EXPECT_FALSE(o.alive());
    EXPECT_FALSE(rt->after(o, 10, [&] { ++calls; }).isActive());
    EXPECT_EQ(rt->listen(o, "x", [&](const Json&) { ++calls; }), 0u);
    TweenHandle tween = tweenTo(TweenValues::of({prop::value(0)}), {prop::value(1)}, 10).owner(o).then([&] { ++calls; });
    EXPECT_FALSE(tween.isActive());
    rt->post(o, [&] { ++calls; });
  }
  rt->bus().dispatch("x");
  rt->advance(100);
  EXPECT_EQ(calls, 0);
}

// An object freed while it was never placed (or was detached and dropped) ends too.
TEST_F(LifetimeTest, AnObjectFreedWithoutRemovalEndsItsWork) {
  int calls = 0;
  auto loose = std::make_shared<Group>();
  rt->after(loose, 10, [&] { ++calls; });
  loose.reset();
  rt->advance(50);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rt->timers().activeCount(), 0u);
}

// A callback that removes its own owner: the timer ends inside its own tick, and what the
// callback captured stays valid until it returns (ASan sees any use after free).
TEST_F(LifetimeTest, ACallbackMayRemoveItsOwnOwner) {
  auto owner = display::newGroup();
  auto text = std::make_shared<std::string>("still here");
  std::string seen;
  rt->after(
      owner, 10,
      [owner, text, &seen] {
        owner->removeSelf();
        seen = *text;  // the capture outlives the cancel
      },
      0);
  text.reset();
  rt->advance(100);
  EXPECT_EQ(seen, "still here");
  EXPECT_EQ(rt->timers().activeCount(), 0u);
}

// Bound work that ends by itself gives its registration back, so a long-lived owner does not
// collect them.
TEST_F(LifetimeTest, FinishedWorkLeavesNothingOnItsOwner) {
  auto owner = display::newGroup();
  for (int i = 0; i < 50; ++i) {
    rt->after(owner, 1, [] {});
    tweenTo(owner, {prop::x(i)}, 1);
  }
  rt->advance(100);
  EXPECT_TRUE(owner->lifetime().state()->enders.empty());
}

// --- Tweens -----------------------------------------------------------------------------

TEST_F(LifetimeTest, ARunningTweenKeepsItsValueObjectAliveAndLetsGoAtTheEnd) {
  constexpr TweenProp kCount{"count"};
  std::vector<double> seen;
  std::weak_ptr<TweenValues> weak;
  {
    auto v = TweenValues::of({kCount(0)}, [&](TweenValues& t) { seen.push_back(t.get(kCount)); });
    weak = v;
    tweenTo(v, {kCount(10)}, 100);
  }
  rt->advance(50);
  EXPECT_FALSE(weak.expired());
  rt->advance(100);
  ASSERT_FALSE(seen.empty());
  EXPECT_DOUBLE_EQ(seen.back(), 10);
  EXPECT_TRUE(weak.expired());
}

// The short form and the full record make the same tween.
TEST_F(LifetimeTest, TheShortFormCarriesEveryPartOfTheRecord) {
  auto a = display::newRect(nullptr, 0, 0, 10, 10);
  auto b = display::newRect(nullptr, 0, 0, 10, 10);
  std::vector<std::string> log;
  TweenParams p;
  p.set(prop::x, 100).set(prop::alpha, 0);
  p.time = 200;
  p.delay = 50;
  p.transition = easing::outQuad;
  p.onComplete = [&] { log.push_back("a"); };
  rt->tweens().to(a, std::move(p));
  tweenTo(b, {prop::x(100), prop::alpha(0)}, 200).ease(easing::outQuad).delay(50).then([&] { log.push_back("b"); });

  for (Ms t : {40, 60, 100, 140}) {
    rt->advance(t - rt->now());
    EXPECT_DOUBLE_EQ(a->x, b->x) << t;
    EXPECT_DOUBLE_EQ(a->alpha, b->alpha) << t;
  }
  EXPECT_DOUBLE_EQ(b->x, easing::outQuad(90, 200, 0, 100));
  rt->advance(200);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  // Turned into a handle it starts at once and can be cancelled; from() writes at once.
  TweenHandle h = tweenFrom(b, {prop::y(-50)}, 100).relative();
  EXPECT_DOUBLE_EQ(b->y, -50);
  EXPECT_TRUE(h.cancel());
}

// --- Scenes -----------------------------------------------------------------------------

class Probe : public Scene {
 public:
  explicit Probe(std::vector<std::string>& log) : log_(log) {}
  void create(const Json&) override {
    after(100, [this] { log_.push_back(name() + ":timer"); });
    listen("ping", [this](const Json&) { log_.push_back(name() + ":ping"); });
    onEnterFrame([this](const Json&) { ++frames; });
    tweenTo(TweenValues::of({prop::value(0)}), {prop::value(1)}, 300).owner(*this).then([this] {
      log_.push_back(name() + ":tween");
    });
  }
  int frames = 0;

 private:
  std::vector<std::string>& log_;
};

TEST_F(LifetimeTest, ADestroyedSceneEndsItsWorkAndItsHandlesGoEmpty) {
  std::vector<std::string> log;
  auto& sm = rt->scenes();
  sm.registerScene("a", [&] { return std::make_unique<Probe>(log); });
  sm.registerScene("b", [&] { return std::make_unique<Probe>(log); });
  sm.go("a");
  SceneRef<Probe> a(static_cast<Probe*>(sm.currentScene()));
  sm.showOverlay("b");
  SceneRef<> overlay = sm.overlay();
  EXPECT_EQ(sm.overlay()->parentScene(), a.get());
  rt->advance(20);
  ASSERT_TRUE(a);
  EXPECT_GT(a->frames, 0);

  sm.hideOverlay();  // destroys "b"
  EXPECT_FALSE(overlay);
  rt->bus().dispatch("ping");
  rt->advance(500);
  EXPECT_EQ(log, (std::vector<std::string>{"a:ping", "a:timer", "a:tween"}));
  sm.registerScene("c", [&] { return std::make_unique<Probe>(log); });
  sm.go("c");
  rt->advance(10);
  sm.removeHidden();  // destroys "a"
  EXPECT_FALSE(a);
  EXPECT_EQ(a.get(), nullptr);
}

}  // namespace
