#include "map/scene_main_menu.hpp"

#include "foundation/config/colors.hpp"
#include "economy/wheel_button.hpp"
#include "map/game_map.hpp"
#include "map/vansk_panel.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

void scene_main_menu::create(const platform::Json&) {
  // The world map model and its island cards are built once per process, on the first entry.
  game_map::count();
  const auto& ca = platform::Runtime::current().stage().content();
  auto sea = platform::display::newRect(view(), ca.centerX(), ca.centerY(), ca.width, ca.height);
  sea->name = "sea";
  if (auto c = colors::toRGB(colors::oceanColor)) sea->setFillColor(c->r, c->g, c->b);
  platform::display::TextOptions t;
  t.text = "بيلور فانسك";
  t.parent = view();
  t.x = ca.centerX();
  t.y = ca.centerY();
  t.fontSize = 64;
  t.align = platform::TextAlign::Center;
  auto title = platform::display::newText(t);
  title->name = "title";
  WheelButton::create(view(), ca.width - 110, ca.height - 190, 0.8);
  VanskPanel::addSettingsButton(*this, true);
  menu_ = VanskPanel::current();
}

void scene_main_menu::hide(platform::ScenePhase phase) {
  if (phase == platform::ScenePhase::Will) VanskPanel::destroy(menu_);
}

void scene_main_menu::show(platform::ScenePhase phase, const platform::Json&) {
  // From home the back key leaves the game.
  if (phase == platform::ScenePhase::Will) {
    auto& scenes = platform::Runtime::current().scenes();
    scenes.returnTo.clear();
  }
}
