#pragma once
// The home scene: the game's name on the sea, and the settings button with the side menu.
#include <memory>

#include "platform/scene/scene.hpp"

namespace VanskPanel {
class Menu;
}

class scene_main_menu : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_main_menu";
  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

 private:
  std::shared_ptr<VanskPanel::Menu> menu_;
};
