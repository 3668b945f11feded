#pragma once
// The home scene: the game's name on the sea.
#include "platform/scene/scene.hpp"

class scene_main_menu : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_main_menu";
  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
};
