#pragma once
// The two ways a finger selects cells of a grid.
//
//  - userInputHandler draws a path through neighbouring cells, one at a time, and takes it
//    back step by step (the scattered-words path, the crossword's clue pick). A cell joins
//    once the finger is near its middle, so crossing the corner where four cells meet adds
//    none of them. It holds the touch focus on the grid from "began" to "ended".
//  - userInputHandler2 selects a straight run of cells (a row, a column or a diagonal) from
//    the cell where the touch began to the cell under the finger (the word search).
//
// A selection is a list of cells in the order entered (for a line, from its start outwards);
// the screen is told of every change and of the end of each touch. A cancelled touch ends
// like an ended one, so no path outlives its touch.
#include <functional>
#include <memory>
#include <optional>

#include "board/kit/grid.hpp"

// The screen's side. The lists are the handler's own: read them, do not keep references.
class GridInputListener {
 public:
  virtual ~GridInputListener() = default;
  // The selection changed. Path handler: `other` is nullptr after a cell was added (the new
  // cell last), or holds the one cell just taken off after a step back. Line handler: `other`
  // is the selection reported before during this touch, nullptr at the first report.
  virtual void gridInputUpdate(const grid::Cells& cells, const grid::Cells* other) = 0;
  // The touch ended; the selection may be empty.
  virtual void gridInputEnd(const grid::Cells& cells) = 0;
};

using CellAvailable = std::function<bool(const grid::Cell&)>;

// What both handlers share: the grid they read, the screen they tell, the availability test.
class GridInputHandler {
 public:
  GridInputHandler() = default;
  virtual ~GridInputHandler() = default;
  GridInputHandler(const GridInputHandler&) = delete;
  GridInputHandler& operator=(const GridInputHandler&) = delete;

  // Keeps both and makes this handler the grid's touch listener (a handler that is gone
  // answers nothing). The screen owns the handler and calls removeListener when it clears.
  void setListener(GridInputListener* listener, const platform::Ref<grid::Grid>& grid);
  // fn(cell) answers whether a cell may be selected; without it every cell of the grid may.
  void setAvailableCellFunction(CellAvailable fn) { isCellAvailableFunc = std::move(fn); }
  // Ends the grid's reporting (touches and taps), forgets the listener and the test.
  void removeListener();

  // The grid's touch report; answers every event as handled.
  virtual bool touch(const grid::GridTouch& t) = 0;

  grid::Cells current;  // the selection of the touch in progress (empty between touches)
  GridInputListener* listener = nullptr;
  platform::Ref<grid::Grid> grid;
  CellAvailable isCellAvailableFunc;

 protected:
  bool available(const grid::Cell& c) const;

 private:
  platform::Lifetime lifetime_;  // the grid's listener answers nothing once the handler is gone
};

class userInputHandler : public GridInputHandler {
 public:
  // The centre test: a cell joins when (0.5 - row fraction)^2 + (0.5 - col fraction)^2 is
  // below this, a circle of about 0.42 pitch around the point half a pitch into the cell.
  static constexpr double nearMiddle = 0.18;

  bool touch(const grid::GridTouch& t) override;

 private:
  void end(const grid::GridTouch& t);
};

class userInputHandler2 : public GridInputHandler {
 public:
  struct Options {
    bool noDiag = false;  // rows and columns only
  };
  userInputHandler2() = default;
  explicit userInputHandler2(Options options) : noDiag(options.noDiag) {}

  bool touch(const grid::GridTouch& t) override;

  // The straight line from s to t by the line rule, cut before the first cell that is not
  // available; nothing when t is off every line through s. Updates prevDiag.
  std::optional<grid::Cells> lineFrom(const grid::Cell& s, const grid::Cell& t);

  std::optional<grid::Cells> prevCells;  // the selection last reported during this touch
  bool noDiag = false;
  // Whether the last line computed was diagonal. Not cleared when a touch begins: a diagonal
  // held near its line survives a finger that drifts one cell off it, also at the start of
  // the next touch.
  bool prevDiag = false;

 private:
  void report();
};
