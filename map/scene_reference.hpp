#pragma once
// An empty scene to pass through: leaving the home scene or the world map for it discards
// them (they remove every hidden scene once hidden), so the next entry makes them anew with
// new entry parameters. It draws nothing and, once hidden, removes every hidden scene,
// itself included.
#include "platform/scene/scene.hpp"

class scene_reference : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_reference";
  static void registerScene();

  void hide(platform::ScenePhase phase) override;
};
