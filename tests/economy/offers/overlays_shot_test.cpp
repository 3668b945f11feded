// The get-coins overlay and the wheel overlay drawn from the generated art as the player sees
// them. The pictures go to $PV_SHOT_DIR, else "overlay_shots" in this run's shot
// folder, for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "economy/popup_get_hints.hpp"
#include "economy/scene_wheel.hpp"
#include "foundation/config/colors.hpp"
#include "offers_fixture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/random.hpp"

namespace {

// Runs the real game screens at a chosen size, moves the clock on to a moment worth seeing and
// writes the frame to a PNG. start() must come before the first shoot(), because it restarts the
// runtime, registers both overlay scenes and installs the renderer that shoot() draws with. The
// checks cover only the writing of the file and the console; how a picture looks is left to the
// eye.
class OverlayShots : public OffersTest {
 protected:
  void start(double width, double height) {
    restartAt(width, height);
    popup_GetHints::registerScene(rt->scenes());
    scene_wheel::registerScene(rt->scenes());
    renderer = platform::render::install(*rt, {0.5, {0, 0, 0, 1}});
    auto view = rt->scenes().currentScene()->view();
    // The rectangle is placed by its centre: at 800 x 1422 it sits at 400, 711 and covers the
    // whole screen behind the overlay.
    auto sea = platform::display::newRect(view, width / 2, height / 2, width, height);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }
  void shoot(const std::string& name) {
    renderer->render();
    auto out = (std::filesystem::path(testing_support::shotFolder("overlay_shots")) / name).string();
    EXPECT_TRUE(renderer->writePng(out)) << out;
    std::cout << "[ shot ] " << out << std::endl;
    // A written file is not enough: the shot also fails if the console holds a line with this
    // text.
    EXPECT_FALSE(platform::console::contains("render: picture")) << name;
  }
  void TearDown() override {
    renderer.reset();
    OffersTest::TearDown();
  }
  std::shared_ptr<platform::render::Renderer> renderer;
};

TEST_F(OverlayShots, GetCoins) {
  for (auto [w, h, name] : {std::tuple{800.0, 1422.0, "get_coins_phone.png"}, {640.0, 1138.0, "get_coins_narrow.png"}}) {
    start(w, h);
    sync();
    video(true);
    setRemote({{"offerwalls", R"(["fyber"])"}});
    app_settings::set(app_settings::followUsCount, 1);
    AddCoins::openGetHints();
    rt->advance(600);
    shoot(name);
    rt->scenes().hideOverlay();
  }
}

TEST_F(OverlayShots, Wheel) {
  start(800, 1422);
  // A fixed seed makes the random draws repeat, so the pictures can be compared between runs.
  platform::random().seed(3);
  coinsManager::coins();
  scene_wheel::open();
  rt->advance(800);
  shoot("wheel_first_spin.png");
  auto* w = dynamic_cast<scene_wheel*>(rt->scenes().overlay());
  ASSERT_TRUE(w);
  tap("spin");
  rt->advance(2000);
  shoot("wheel_turning.png");
  // 2000 + 4500 ms after the tap, the same 6500 ms that the narrow run below waits for its prize.
  rt->advance(4500);
  shoot("wheel_prize.png");
  tap("رائـع");
  rt->advance(1400);
  shoot("wheel_notifications.png");
  tap("لا 👎");
  rt->advance(800);
  sync();
  AddCoins::recordWheelVideo();
  coinsManager::update(platform::Json{{"coins", 1}});
  rt->advance(100);
  shoot("wheel_countdown.png");

  start(640, 1138);
  app_settings::set(app_settings::firstSpin, false);
  // The only prize has all the probability and no coins, so the spin ends on the empty prize
  // whatever the random numbers are.
  setRemote({{"wheelPrizes", R"([{"prob": 100, "coins": 0}])"}});
  coinsManager::setValues(platform::Json{{"spins", 3}});
  scene_wheel::open();
  rt->advance(800);
  tap("spin");
  rt->advance(6500);
  shoot("wheel_narrow_empty_prize.png");
}

}  // namespace
