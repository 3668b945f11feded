/*
 * Turns a grid's touch reports into a list of selected cells and passes it to the screen. After
 * setListener, each report goes to the subclass's touch, which edits current, asks available about
 * cells and calls the listener. The path handler adds or removes one cell at a time; the line
 * handler recomputes the whole run from its first cell with lineFrom.
 */
#include "board/kit/user_input_handler.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"

using grid::Cell;
using grid::Cells;
using grid::GridTouch;
using platform::TouchPhase;

namespace {

bool inGrid(const GridTouch& t) { return t.row != -1 && t.col != -1; }

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// --- Both ------------------------------------------------------------------------------

void GridInputHandler::setListener(GridInputListener* l, const platform::Ref<grid::Grid>& g) {
  listener = l;
  grid = g;
  if (!g) return;
  // The owner token is tested before touch, so a grid that outlives the handler does not call
  // through a dead this.
  g->setTouchListener([this, owner = platform::Owner(lifetime_)](const GridTouch& t) {
    return owner.alive() && touch(t);
  });
}

void GridInputHandler::removeListener() {
  if (grid) grid->removeListener();
  listener = nullptr;
  isCellAvailableFunc = nullptr;
}

bool GridInputHandler::available(const Cell& c) const {
  if (isCellAvailableFunc) return isCellAvailableFunc(c);
  return grid && grid->contains(c);
}

// --- Path ------------------------------------------------------------------------------

void userInputHandler::end(const GridTouch& t) {
  if (auto* rt = platform::Runtime::currentOrNull()) rt->input().clearFocus(t.touchId);
  // The selection moves to a local first, so current is already empty while the listener handles
  // the end.
  Cells path = std::move(current);
  current.clear();
  if (listener) listener->gridInputEnd(path);
}

bool userInputHandler::touch(const GridTouch& t) {
  const Cell cell{t.row, t.col};
  if (t.phase == TouchPhase::Began) {
    if (auto* rt = platform::Runtime::currentOrNull(); rt && grid) rt->input().setFocus(grid, t.touchId);
    current.clear();
    if (inGrid(t) && available(cell)) {
      current.push_back(cell);
      if (listener) listener->gridInputUpdate(current, nullptr);
    }
  } else if (t.phase == TouchPhase::Moved) {
    if (!inGrid(t)) return true;
    double dr = 0.5 - t.rowFraction, dc = 0.5 - t.colFraction;
    // Fractions (0.9, 0.5) give 0.16 and pass; (0.9, 0.9) give 0.32 and are ignored.
    if (dr * dr + dc * dc >= nearMiddle) return true;
    if (!current.empty()) {
      const Cell& last = current.back();
      // Diagonal neighbours pass too. An empty path skips this test, so a touch that began on an
      // unusable cell can start at a usable one later.
      if (std::abs(last.row - cell.row) > 1 || std::abs(last.col - cell.col) > 1) return true;
    }
    if (!available(cell)) return true;
    if (std::find(current.begin(), current.end(), cell) == current.end()) {
      current.push_back(cell);
      if (listener) listener->gridInputUpdate(current, nullptr);
    } else if (current.size() >= 2 && current[current.size() - 2] == cell) {
      // Only the cell before the last takes a step back: in A B C, moving to B removes C, while an
      // older cell changes nothing.
      Cells removed{current.back()};
      current.pop_back();
      if (listener) listener->gridInputUpdate(current, &removed);
    }
  } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
    end(t);
  }
  return true;
}

// --- Straight line ---------------------------------------------------------------------

std::optional<Cells> userInputHandler2::lineFrom(const Cell& s, const Cell& t) {
  const int dr = t.row - s.row, dc = t.col - s.col;
  const int ar = std::abs(dr), ac = std::abs(dc);
  int stepR = 0, stepC = 0, length = 1;
  if (ar == 0 && ac == 0) {
    // The start cell alone; the diagonal memory stays.
  } else if (noDiag) {
    // A tie goes to the row: 2 down and 2 across selects three cells across.
    if (ar > ac) {
      stepR = sign(dr);
      length = ar + 1;
    } else {
      stepC = sign(dc);
      length = ac + 1;
    }
    prevDiag = false;
  } else {
    // 2 down and 3 across lies on no line; touch then keeps the selection it had.
    if (ar >= 2 && ac >= 2 && ar != ac) return std::nullopt;
    // Without prevDiag, 1 down and 2 across snaps to three cells in the row. With it, the same
    // offset gives a three-cell diagonal.
    bool rows = ar > 1 || (ar == 1 && ac < 2) || (prevDiag && ar == 1 && ac <= 2);
    bool colsToo = ac > 1 || (ac == 1 && ar < 2) || (prevDiag && ac == 1 && ar <= 2);
    length = colsToo ? ac + 1 : ar + 1;
    stepR = rows ? sign(dr) : 0;
    stepC = colsToo ? sign(dc) : 0;
    prevDiag = rows && colsToo;
  }
  Cells line;
  for (int k = 0; k < length; ++k) {
    Cell c{s.row + k * stepR, s.col + k * stepC};
    if (!available(c)) break;
    line.push_back(c);
  }
  return line;
}

void userInputHandler2::report() {
  if (prevCells && *prevCells == current) return;
  // prevCells is replaced only after this call, so the listener can compare the old selection with
  // the new one.
  if (listener) listener->gridInputUpdate(current, prevCells ? &*prevCells : nullptr);
  prevCells = current;
}

bool userInputHandler2::touch(const GridTouch& t) {
  const Cell cell{t.row, t.col};
  if (t.phase == TouchPhase::Began) {
    prevCells.reset();
    current.clear();
    if (inGrid(t) && available(cell)) {
      current.push_back(cell);
      report();
    }
  } else if (t.phase == TouchPhase::Moved) {
    // An unusable cell cannot start a line but can still aim one, since lineFrom cuts the run
    // before it.
    if (!inGrid(t) || (!available(cell) && current.empty())) return true;
    if (current.empty()) {
      current.push_back(cell);
    } else if (auto line = lineFrom(current.front(), cell)) {
      current = std::move(*line);
    }
    report();
  } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
    Cells selection = std::move(current);
    current.clear();
    prevCells.reset();
    if (listener) listener->gridInputEnd(selection);
  }
  return true;
}
