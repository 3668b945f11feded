#pragma once
// The tile kit drawn as the player sees it: the shot fixture's runtime with the real renderer
// (and so Pango's text metrics) at 800 x 1422, and the sea behind the board. Pictures go to
// "board_shots".
#include "foundation/config/colors.hpp"
#include "platform/display/stage.hpp"
#include "support/shot_fixture.hpp"

class BoardDrawnTest : public ShotTest {
 protected:
  BoardDrawnTest() : ShotTest("board_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    startRuntime(800, 1422);
    layer = platform::display::newGroup(rt_->stage().sceneLayer());
    auto sea = platform::display::newRect(layer, 400, 711, 800, 1422);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }
  platform::Ref<platform::Group> layer;
};
