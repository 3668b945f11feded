#include "board/scene_board.hpp"

void scene_board::pause() {
  if (screen_) screen_->pause();
}

void scene_board::resume() {
  if (screen_) screen_->resume();
}

void scene_board::stop() {
  if (screen_) screen_->stop();
}
