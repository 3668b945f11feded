// The side menu drawn from the generated art as the player sees it: open over the home scene
// (with the privacy links) on a tall phone and a notched one, and over the map scene's list.
// The pictures go to $PV_SHOT_DIR, else "menu_shots" in this run's shot
// folder, for a look.
#include <gtest/gtest.h>

#include "foundation/device/comm_device.hpp"
#include "map/scene_main_menu.hpp"
#include "map/vansk_panel.hpp"
#include "platform/native/service.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "support/shot_fixture.hpp"

namespace {

class MenuShots : public ShotTest {
 protected:
  MenuShots() : ShotTest("menu_shots") {}
  void open(const char* profile, bool homeScreen) {
    platform::device::setProfile(*platform::device::profileNamed(profile));
    comm_device::reload();
    startRuntime(800, 1422, 0.5);
    platform::native::resetAll();
    rt_->scenes().registerScene(scene_main_menu::kName, [] { return std::make_unique<scene_main_menu>(); });
    rt_->scenes().registerScene("plain", [] { return std::make_unique<platform::Scene>(); });
    rt_->scenes().go(homeScreen ? scene_main_menu::kName : "plain");
    rt_->advance(20);
    if (!homeScreen) VanskPanel::addSettingsButton(*rt_->scenes().currentScene(), false);
    rt_->advance(300);
    VanskPanel::showSlidingPanel();
    rt_->advance(600);
  }
  void TearDown() override {
    VanskPanel::destroy();
    platform::native::resetAll();
    platform::device::reset();
    comm_device::reload();
    ShotTest::TearDown();
  }
};

TEST_F(MenuShots, HomeAndMapMenus) {
  open("android-phone", true);
  shoot("menu_home.png");
  open("iphone-x", true);
  shoot("menu_home_notch.png");
  open("android-phone", false);
  shoot("menu_map.png");
}

}  // namespace
