#pragma once
// The contract between the board and the screen of a puzzle kind: what the board calls on
// the screen it shows. A screen without star countdowns keeps the defaults, which do nothing.
class PuzzleScreen {
 public:
  virtual ~PuzzleScreen() = default;
  // The app goes to the background: running star countdowns pause.
  virtual void pause() {}
  // Back from the background: the countdowns go on.
  virtual void resume() {}
  // The level is left or the app ends: the remaining time of every running countdown is
  // stored, then the countdowns are cancelled.
  virtual void stop() {}
};
