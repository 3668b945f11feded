#include "map/scene_map.hpp"

#include "economy/wheel_button.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "map/vansk_panel.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

void scene_map::registerScene() {
  auto& scenes = platform::Runtime::current().scenes();
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_map>(); });
}

void scene_map::create(const platform::Json&) {
  const auto& ca = platform::Runtime::current().stage().content();
  auto sea = platform::display::newRect(view(), ca.centerX(), ca.centerY(), ca.width, ca.height);
  sea->name = "sea";
  if (auto c = colors::toRGB(colors::oceanColor)) sea->setFillColor(c->r, c->g, c->b);
  const platform::Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  const int level = (solved.is_number() ? solved.get<int>() : 0) + 1;
  auto button = platform::display::newGroup(view());
  button->name = "level:" + std::to_string(level);
  button->x = ca.centerX();
  button->y = ca.centerY();
  auto disc = platform::display::newCircle(button, 0, 0, 60);
  if (auto c = colors::toRGB(colors::levelComplted)) disc->setFillColor(c->r, c->g, c->b);
  platform::display::TextOptions t;
  t.parent = button;
  t.text = std::to_string(level);
  t.font = app_consts::numFont;
  t.fontSize = 56;
  t.align = platform::TextAlign::Center;
  platform::display::newText(t);
  button->addTapListener([level](const platform::TapEvent&) {
    platform::SceneOptions o;
    o.effect = platform::SceneEffect::SlideLeft;
    o.time = 300;
    o.params = platform::Json{{"puzzleIndex", level}};
    platform::Runtime::current().scenes().go("scene_board", o);
    return true;
  });
  WheelButton::create(view(), 110, ca.height - 190, 0.8);
  VanskPanel::addSettingsButton(*this, false);
  menu_ = VanskPanel::current();
}

void scene_map::hide(platform::ScenePhase phase) {
  if (phase != platform::ScenePhase::Will) return;
  if (auto menu = menu_.lock()) menu->clear();
}

void scene_map::show(platform::ScenePhase phase, const platform::Json&) {
  auto& scenes = platform::Runtime::current().scenes();
  if (phase == platform::ScenePhase::Will) {
    scenes.returnTo = "scene_main_menu";
    scenes.returnParams = nullptr;
    const platform::Json sp = app_settings::get(app_settings::showSpProg);
    if (sp.is_number()) focusLevel = sp.get<int>();
    app_settings::set(app_settings::showSpProg, nullptr);
    const platform::Json prog = app_settings::get(app_settings::mapShowProg);
    animateProgress = !prog.is_null() && prog != false;
    app_settings::set(app_settings::mapShowProg, nullptr);
    return;
  }
  offerRewardedInter = scenes.showRewardedInter;
  scenes.showRewardedInter = false;
}
