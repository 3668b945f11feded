#pragma once
// The tile kit drawn as the player sees it: the shot fixture's runtime with the real renderer
// (and so Pango's text metrics) at 800 x 1422, and the sea behind the board. Pictures go to
// "board_shots". A test may pick another device profile (a tall screen): the desktop one
// comes back at the end.
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/device.hpp"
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
  void TearDown() override {
    platform::device::reset();
    comm_device::reload();
    ShotTest::TearDown();
  }
  // Makes the device a tall phone.
  static void useTallScreen() {
    platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
    comm_device::reload();
  }
  platform::Ref<platform::Group> layer;
};
