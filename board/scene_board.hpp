#pragma once
// The puzzle board, the scene in which every level is played.
#include <memory>

#include "board/puzzle_screen.hpp"
#include "platform/scene/scene.hpp"

class scene_board : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_board";

  // The app's system events reach the puzzle screen through these.
  void pause();
  void resume();
  void stop();

  // The screen of the level being played.
  void setScreen(std::shared_ptr<PuzzleScreen> screen) { screen_ = std::move(screen); }
  const std::shared_ptr<PuzzleScreen>& screen() const { return screen_; }

 private:
  std::shared_ptr<PuzzleScreen> screen_;
};
