#pragma once
// The contract between the board and the screen of a puzzle kind.
//
// A screen is a display group that the board inserts into its view. The board makes it once
// per visit through the creation function registered for the puzzle's kind
// (board/screen_registry.hpp), with the options below, and then calls, in this order:
//   1. (right after construction) marks the coin cells: `hasCoin` = true in the userData of
//      getTileAt of each chosen cell; a screen has its grid and tiles in place when made;
//   2. showIntroAnim, once, when the level intro band starts to leave;
//   3. any number of exposeNext, pause / resume pairs and stop, interleaved with the
//      screen's callbacks on the board (puzzleFinished once when solved);
//   4. clearPuzzle, last, before the board removes the screen's group.
// pause, resume and stop reach the screen only while the board is the current scene.
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display.hpp"
#include "puzzle/model/puzzle.hpp"

class scene_board;

// What the board hands to a screen when it makes it (content units).
struct PuzzleScreenOptions {
  platform::Ref<platform::Group> parent;  // the board's view
  scene_board* sceneController = nullptr; // the board; it outlives the screen
  std::shared_ptr<Puzzle> puzzle;         // the board's own object, with its flags on it
  int puzzleIndex = 0;                    // map level, or 1000000 (+ monthlyLevel) when dated
  double top = 0;       // where the play area begins
  double bottom = 0;    // where it ends: the footer's top
  double width = 0;
  double height = 0;    // informative; no screen lays itself out from it
  double interPad = 0;  // inner pad of the grid cells (the tile art's transparent margin)
  double verPad = 0;    // vertical margin of the play area
  platform::Ref<platform::Group> imageGroup;  // crossword and letter mix: the picture group
  std::string letters;                        // letter mix: the wheel's letters
};

class PuzzleScreen : public platform::Group {
 public:
  ~PuzzleScreen() override = default;

  std::shared_ptr<Puzzle> puzzle;
  scene_board* sceneController = nullptr;
  // Stars won so far in a dated puzzle with star countdowns; unset otherwise.
  std::optional<int> starsCount;

  // The tile of a grid cell, nullptr for an empty cell or one outside the grid.
  virtual platform::Ref<platform::DisplayObject> getTileAt(const Cell& cell) const = 0;

  // Shows the grid with its entry animation (or starts the kind's tutorial); a puzzle
  // already complete on opening reports puzzleFinished by itself a moment later.
  virtual void showIntroAnim() = 0;
  // One hint step of the kind; false when none applies (the player keeps the coins).
  virtual bool exposeNext() = 0;
  // Star countdowns: pause, go on, or store what is left and cancel them.
  virtual void pause() {}
  virtual void resume() {}
  virtual void stop() {}
  // Stops the countdowns (stop), cancels the screen's tutorial timers and drops its grid and
  // wheel listeners.
  virtual void clearPuzzle() = 0;

 protected:
  explicit PuzzleScreen(const PuzzleScreenOptions& o) : puzzle(o.puzzle), sceneController(o.sceneController) {}
};
