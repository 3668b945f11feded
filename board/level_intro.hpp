#pragma once
// The level intro band: a band in the colour of the puzzle's kind across the middle of the
// screen, with the level badge and the level's title, over a dim layer. It slides in, and
// leaves by itself (the board's timer) or on a tap once it has arrived; its leaving is the
// moment the screen shows its grid.
#include <functional>
#include <string>

#include "platform/display/display.hpp"
#include "puzzle/model/puzzle.hpp"

class LevelIntro : public platform::Group {
 public:
  static constexpr double bandHeight = 256;
  static constexpr platform::Ms enterDelay = 100, enterTime = 700, exitTime = 300, dimTime = 100;
  static constexpr double enterRise = 120;  // it slides down into place from this much higher
  static constexpr double exitDrop = 300;   // it leaves to this far below the screen

  struct Options {
    platform::Ref<platform::Group> parent;  // the board's view
    const Puzzle* puzzle = nullptr;
    int levelIndex = 0;
    bool dated = false;
    std::function<void()> onHide;  // when the band starts to leave
  };
  static platform::Ref<LevelIntro> create(const Options& options);

  // The band's colour: the kind's, a proverb's that of the letter mix.
  static std::string colorFor(const Puzzle& puzzle);
  // The band's title for the level.
  static std::string titleFor(const Puzzle& puzzle, bool dated);

  bool shown = false;   // the entrance has ended
  bool hiding = false;  // the exit has started
  platform::Ref<platform::Group> band;
  platform::Ref<platform::Group> level;  // the level badge
  platform::Ref<platform::Text> title;
  platform::Ref<platform::Shape> dim;

  // Starts the exit; later calls do nothing.
  void hide();

 private:
  std::function<void()> onHide_;
};
