// The wheel drawn from the generated art as the player sees it, at rest and in mid-turn, on a
// tall phone and on a wide one. The pictures go to $PV_SHOT_DIR, else "wheel_shots" in the
// this run's shot folder, for a look.
#include <gtest/gtest.h>

#include "economy/fortune_wheel.hpp"
#include "economy/prize.hpp"
#include "foundation/config/colors.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/random.hpp"
#include "support/shot_fixture.hpp"

namespace {

class WheelShots : public ShotTest {
 protected:
  WheelShots() : ShotTest("wheel_shots") {}
  platform::Ref<FortuneWheel> open(double width, double height) {
    startRuntime(width, height, 0.5);
    auto sea = platform::display::newRect(rt_->stage().sceneLayer(), width / 2, height / 2, width, height);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
    auto w = FortuneWheel::create(Prize::fromConfiguration(), {.parent = rt_->stage().sceneLayer()});
    w->x = width / 2;
    w->y = height * 0.4;
    return w;
  }
};

TEST_F(WheelShots, AtRestAndTurning) {
  auto w = open(800, 1422);
  rt_->advance(20);
  shoot("wheel_rest.png");
  platform::random().seed(5);
  w->spin();
  rt_->advance(2000);
  shoot("wheel_turning.png");
  rt_->advance(4000);
  shoot("wheel_stopped.png");
}

TEST_F(WheelShots, TabletAndShortPhone) {
  open(1066, 1422);  // a tablet: wider, as high
  rt_->advance(20);
  shoot("wheel_tablet.png");
  open(800, 1280);  // a 16:10 phone: the wheel shrinks with the height
  rt_->advance(20);
  shoot("wheel_short_phone.png");
}

}  // namespace
