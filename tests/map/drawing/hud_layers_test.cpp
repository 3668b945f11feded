// The map's corner buttons stand over the moving sea and are kept as pictures (their turning
// parts drawn live between them): the screen shows what the same buttons drawn directly
// show, and what changes inside them (the wheel's countdown, a pressed face, buttons put away
// under the wheel overlay) shows on the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "economy/add_coins.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/time/network_clock.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "map/map_button.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/table_view.hpp"
#include "platform/input/input.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/renderer.hpp"
#include "support/frame_difference.hpp"

using platform::Ref;

namespace {

class HudLayers : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    registerMapScenes();
    // The clock on the runtime's time; no spin left and a wheel video seen just now: the wheel
    // counts down.
    NetworkClock::trustWallClock();
    NetworkClock::sync();
    rt->runUntilIdle();
    AddCoins::recordWheelVideo();
    coinsManager::update(platform::Json{{"spins", -coinsManager::spins()}});
  }
  void TearDown() override {
    scene_map::flows() = {};
    layered.reset();
    reference.reset();
    DrawingTest::TearDown();
  }

  scene_map* open(int level) {
    setCurrentLevel(level);
    rt->scenes().go(scene_map::kName);
    rt->advance(3000);
    auto* m = dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName));
    if (!m || !m->list) return m;
    // The list on a whole pixel and the rows' bobbing stopped (a bobbing button is laid on
    // whole pixels, up to half a pixel from its direct drawing); the wheel's fill and the
    // gift's glow go on turning.
    m->list->setContentPosition(0, std::round(m->list->getContentPosition().y));
    rt->tweens().cancelAll();
    for (const auto& turning : {named(m->wheelGroup, "res/ui2/home/home_wheel_fill.png"),
                                named(m->fbButton, "res/ui2/map/gift_glow.png")})
      if (turning) platform::tweenTo(turning, {platform::prop::rotation(360)}, 5000).relative().repeat(-1);
    platform::render::RendererOptions direct;
    direct.dirtyRegions = false;
    direct.stillLayers = false;
    layered = std::make_unique<platform::render::Renderer>(rt->stage());
    reference = std::make_unique<platform::render::Renderer>(rt->stage(), direct);
    hud = {m->wheelGroup, m->fbButton, m->settingsIcon};
    return m;
  }

  static Ref<platform::DisplayObject> named(const Ref<platform::Group>& g, const std::string& file) {
    if (!g) return nullptr;
    for (const auto& c : g->children())
      if (auto img = std::dynamic_pointer_cast<platform::Image>(c); img && img->file == file) return img;
    return nullptr;
  }

  // A frame 16 ms on, drawn with the buttons kept and drawn directly (none of them cached):
  // the pixels where a channel differs by more than a quarter of its range, and the mean
  // difference of a channel over the screen. The turning fill is painted through its turn from
  // an upright picture of it, a few levels off its direct drawing along its edges.
  testing_support::FrameDifference frame() {
    rt->advance(16);
    layered->render();
    std::vector<bool> cached;
    for (auto& g : hud) {
      cached.push_back(g && g->cacheDrawing);
      if (g) g->cacheDrawing = false;
    }
    reference->render();
    for (std::size_t k = 0; k < hud.size(); ++k)
      if (hud[k]) hud[k]->cacheDrawing = cached[k];
    return testing_support::frameDifference(*layered->snapshot(), *reference->snapshot());
  }
  // What a player sees as the same screen.
  static void expectAlike(const testing_support::FrameDifference& d, const std::string& when) {
    EXPECT_LE(d.far, 20) << when;
    EXPECT_LT(d.mean, 0.05) << when;
  }

  // Pixels inside the object's box that changed by much between two frames.
  static long changedIn(const platform::render::CairoImage& before, const platform::render::CairoImage& after,
                        const platform::DisplayObject& o) {
    const auto box = o.contentBounds();
    long changed = 0;
    for (int y = std::max(0, int(box.yMin)); y < std::min(after.pixelHeight, int(box.yMax)); ++y)
      for (int x = std::max(0, int(box.xMin)); x < std::min(after.pixelWidth, int(box.xMax)); ++x) {
        const auto p = before.pixel(x, y), q = after.pixel(x, y);
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
      }
    return changed;
  }

  std::unique_ptr<platform::render::Renderer> layered, reference;
  std::vector<Ref<platform::Group>> hud;
};

// Level 60 (the wheel in colour) signed in, and level 3 (before the wheel's level: its fill
// and frame grey) signed out, the friends button carrying the gift and its glow.
TEST_F(HudLayers, TheCornerButtonsDrawWhatTheirDirectDrawingDrawsAndTheirChangesShowAtOnce) {
  struct Case {
    int level;
    bool signedIn;
  } cases[] = {{60, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    scene_map::flows().isSignedIn = [in = c.signedIn] { return in; };
    scene_map* m = open(c.level);
    ASSERT_TRUE(m && m->wheelGroup && m->fbButton && m->settingsIcon && m->countDown);
    EXPECT_EQ(bool(named(m->fbButton, "res/ui2/map/gift_glow.png")), !c.signedIn);
    for (int i = 0; i < 8; ++i) expectAlike(frame(), "frame " + std::to_string(i));

    // The countdown's text changes each second.
    const std::string was = m->countDown->text();
    auto before = layered->snapshot();
    rt->advance(1000);
    expectAlike(frame(), "the countdown ticked");
    EXPECT_NE(m->countDown->text(), was);
    EXPECT_GT(changedIn(*before, *layered->snapshot(), *m->countDown), 5) << "the new countdown shows";

    // A finger down on the friends button sinks its face.
    before = layered->snapshot();
    const auto at = m->fbButton->localToContent(0, 0);
    auto& input = rt->input();
    input.touch(platform::TouchPhase::Began, at.x, at.y, 1);
    expectAlike(frame(), "pressed");
    EXPECT_GT(changedIn(*before, *layered->snapshot(), *m->fbButton), 30) << "the pressed face shows";
    input.touch(platform::TouchPhase::Ended, at.x, at.y, 1);
    expectAlike(frame(), "released");

    // The wheel overlay puts the friends and settings buttons away.
    before = layered->snapshot();
    m->onWheelOverlay(true);
    expectAlike(frame(), "under the wheel overlay");
    EXPECT_GT(changedIn(*before, *layered->snapshot(), *m->settingsIcon), 100) << "the settings button goes";
    m->onWheelOverlay(false);
    expectAlike(frame(), "back from the wheel overlay");

    rt->scenes().go(scene_reference::kName);
    rt->advance(50);
  }
}

}  // namespace
