#pragma once
// The world map. On return from the board it reads what the board asked it to animate: the
// level of showSpProg and the progress flag mapShowProg (both cleared once read), and the
// scene manager's showRewardedInter. For now it offers the player's current level as one
// button ("level:<n>") that opens the board, and the settings button with the side menu.
#include <memory>
#include <optional>

#include "platform/scene/scene.hpp"

namespace VanskPanel {
class Menu;
}

class scene_map : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_map";
  static void registerScene();

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // What the last return brought: the level to open the map at, and whether to animate.
  std::optional<int> focusLevel;
  bool animateProgress = false;
  bool offerRewardedInter = false;

 private:
  std::weak_ptr<VanskPanel::Menu> menu_;  // the side menu goes with the view
};
