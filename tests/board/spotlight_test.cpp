// The hint help's dark layer: its hole clear and the rest dark, and drawn again only when the
// hole or the darkness changes.
#include <gtest/gtest.h>

#include <functional>

#include "board/spotlight.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"

namespace {

TEST(Spotlight, AStillSpotlightIsNotDrawnAgainAndEveryChangeRedrawsIt) {
  platform::console::setEcho(false);
  auto rt = platform::Runtime::create({.contentWidth = 200, .contentHeight = 300});
  auto renderer = platform::render::install(*rt, {1, {1, 1, 1, 1}});
  auto light = Spotlight::create(rt->stage().sceneLayer(), 100, 150, 0.5);
  light->holeSize = 0.1;  // 60 units across, 20 high, over white
  renderer->render();
  // The hole's centre at (100, 150) keeps the white background, near 255. The far corner lies
  // under black at opacity 0.5, so 255 * 0.5 gives about 128, with 3 levels allowed for rounding.
  auto frame = renderer->snapshot();
  EXPECT_GT(frame->pixel(100, 150).r, 250);
  EXPECT_NEAR(frame->pixel(10, 10).r, 128, 3);
  renderer->render();
  EXPECT_TRUE(renderer->lastRedrawn().empty());

  // The changes add up on one spotlight, so each must differ from the value then in force. The
  // first three go through tweenSet by property name, the last two write the fields directly.
  const std::function<void()> changes[] = {
      [&] { light->tweenSet(Spotlight::size.name(), 0.2); }, [&] { light->tweenSet(Spotlight::aspect.name(), 0.5); },
      [&] { light->tweenSet(Spotlight::edge.name(), 0.1); }, [&] { light->cx = 80; },
      [&] { light->opacity = 0.7; }};
  for (const auto& change : changes) {
    change();
    renderer->render();
    // The pointer difference puts the index of the failing change in the message.
    EXPECT_FALSE(renderer->lastRedrawn().empty()) << &change - changes;
    renderer->render();
    EXPECT_TRUE(renderer->lastRedrawn().empty()) << &change - changes;
  }
  renderer.reset();
  platform::console::setEcho(true);
}

}  // namespace
