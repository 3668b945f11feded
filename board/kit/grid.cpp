/*
 * Keeps tiles in a grid of rows and columns, lays them out, and translates touches into cells.
 * Tiles live in a map keyed by a one-based index that runs along each row; storing or moving a
 * tile changes the map, and layoutCells() must run afterwards to give tiles their positions. Touch
 * and tap handlers go through touchAt(), which reverses that layout arithmetic. The free functions
 * at the end compute cell sizes that fit an area and build grids from them.
 */
#include "board/kit/grid.hpp"

#include <cmath>

#include "board/kit/tiles.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"

using platform::DisplayObject;
using platform::Ref;

namespace grid {

// Rows and columns count from 1: with 5 columns, row 2, column 3 is index 8. The row count plays
// no part.
int cellToIndex(const Cell& cell, int, int cols) { return (cell.row - 1) * cols + cell.col; }

Cell indexToCell(int index, int, int cols) {
  if (cols <= 0) return {};
  int i = index - 1;
  // Floor and the double modulo keep the result consistent for indexes below 1. With 5 columns,
  // index 8 gives row 2, column 3, and index 0 gives row 0, column 5 rather than a negative
  // column.
  int row = int(std::floor(double(i) / cols)) + 1;
  int col = ((i % cols) + cols) % cols + 1;
  return {row, col};
}

// --- Tiles -----------------------------------------------------------------------------

void Grid::store(int index, const Ref<DisplayObject>& tile) {
  if (!tile) return;
  cells[index] = tile;
  insert(tile);
}

void Grid::addTile(const Ref<DisplayObject>& tile) {
  // Takes the first free index, so gaps are filled before the end grows: with 1, 2 and 4 taken,
  // the tile goes to 3.
  int index = 1;
  while (cells.count(index)) ++index;
  store(index, tile);
}

void Grid::addTileAtPos(const Ref<DisplayObject>& tile, int row, int col) { store(cellIndex(row, col), tile); }

void Grid::addTileAtIndex(const Ref<DisplayObject>& tile, int index) { store(index, tile); }

Ref<DisplayObject> Grid::getTileAt(const Cell& cell) const {
  // Without this test a column past the end would alias into the next row: in 5 columns, row 1,
  // column 6 has the same index as row 2, column 1.
  if (!contains(cell)) return nullptr;
  return getTileAtIndex(cellIndex(cell.row, cell.col));
}

Ref<DisplayObject> Grid::getTileAtIndex(int index) const {
  auto it = cells.find(index);
  return it == cells.end() ? nullptr : it->second;
}

void Grid::moveTile(const Cell& from, const Cell& to) {
  auto it = cells.find(cellIndex(from.row, from.col));
  if (it == cells.end()) return;
  auto tile = it->second;
  // Erased before the new entry is written, so a move onto the same cell keeps the tile. A tile
  // already at the target loses its entry. Nothing moves on screen until the next layoutCells().
  cells.erase(it);
  cells[cellIndex(to.row, to.col)] = tile;
}

// Forgets the tile but does not take it out of the display group; that is left to the caller.
void Grid::removeTile(const Cell& cell) { cells.erase(cellIndex(cell.row, cell.col)); }

namespace {
// The name scripts find a board tile by: "tile:<row>,<col>", with the letter when the tile
// shows one. A name the screen gave (a key, a coin) is left alone.
void nameTile(DisplayObject& tile, const Cell& cell) {
  // Names that start with "tile:" came from an earlier layout and are rewritten, so they follow a
  // tile that has moved.
  if (!tile.name.empty() && tile.name.rfind("tile:", 0) != 0) return;
  std::string name = "tile:" + std::to_string(cell.row) + "," + std::to_string(cell.col);
  if (auto* letter = dynamic_cast<const letterTile*>(&tile)) name += ":" + letter->getText();
  tile.name = name;
}
}  // namespace

// Gives each tile the centre of its cell. Three columns 50 wide with a pad of 10 make a grid of
// 170, so x0 is -85 and the centres are -60, 0 and 60. Vertically the grid is centred unless it is
// aligned to the top or bottom of areaHeight. Positions are stored for empty cells too.
void Grid::layoutCells() {
  double y0 = -gridHeight / 2;
  if (verAlign == "top") y0 = -areaHeight / 2;
  else if (verAlign == "bottom") y0 = areaHeight / 2 - gridHeight;
  double x0 = horAlign == "right" ? 0 : -gridWidth / 2;
  if (storePositions) posMap.clear();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      double x = x0 + (c - 1) * (cellWidth + colPad) + cellWidth / 2;
      double y = y0 + (r - 1) * (cellHeight + rowPad) + cellHeight / 2;
      int index = cellIndex(r, c);
      if (auto tile = getTileAtIndex(index)) {
        tile->x = x;
        tile->y = y;
        if (!dontResizeChild) {
          tile->setWidth(cellWidth);
          tile->setHeight(cellHeight);
        }
        nameTile(*tile, {r, c});
      }
      if (storePositions) posMap[index] = {x, y};
    }
  }
}

// --- Points and cells ------------------------------------------------------------------

std::optional<Place> Grid::placeOf(double d, double cell, double pad) const {
  // d is measured from the start of the first cell, and the fraction is a share of the pitch, not
  // of the cell. With cells of 50 and a pad of 10, d = 75 gives q = 2.25: cell 2, fraction 0.25. d
  // = 55 gives cell 1, but that cell ends at 50, so the point is in the gap. Indexes below 1 or
  // past the last cell can come out, so callers check the range.
  double pitch = cell + pad;
  if (pitch <= 0) return std::nullopt;
  double q = d / pitch + 1;
  int k = int(std::floor(q));
  double f = q - k;
  if (k * cell + (k - 1) * pad < d) return std::nullopt;  // in the gap after a core
  return Place{k, f};
}

std::optional<Place> Grid::colOfX(double x) const { return placeOf(x - left() - interColPad, cellWidth, colPad); }

std::optional<Place> Grid::rowOfY(double y) const { return placeOf(y - top() - interRowPad, cellHeight, rowPad); }

std::optional<platform::Point> Grid::getCellPosition(const Cell& cell) const {
  int index = cellIndex(cell.row, cell.col);
  if (storePositions) {
    // Stored positions exist only after layoutCells() has run; before that there is no answer.
    auto it = posMap.find(index);
    if (it == posMap.end()) return std::nullopt;
    return it->second;
  }
  auto tile = getTileAtIndex(index);
  if (!tile) return std::nullopt;
  return platform::Point{tile->x + tile->width() / 2, tile->y + tile->height() / 2};
}

GridTouch Grid::touchAt(double contentX, double contentY) const {
  GridTouch t;
  platform::Point p = contentToLocal(contentX, contentY);
  auto r = rowOfY(p.y);
  auto c = colOfX(p.x);
  if (r) t.rowFraction = r->fraction;
  if (c) t.colFraction = c->fraction;
  // Row and column are set together or not at all, so a touch in a gap or outside keeps the
  // defaults of GridTouch. The fractions are filled in whenever their own axis gave a result.
  if (r && c && r->index >= 1 && r->index <= rows && c->index >= 1 && c->index <= cols) {
    t.row = r->index;
    t.col = c->index;
  }
  return t;
}

// --- Listeners -------------------------------------------------------------------------

void Grid::detachTouch() {
  if (ownTouchId_) removeTouchListener(ownTouchId_);
  ownTouchId_ = 0;
  if (globalTouchId_)
    if (auto* rt = platform::Runtime::currentOrNull()) rt->input().removeTouchListener(globalTouchId_);
  globalTouchId_ = 0;
}

void Grid::setTouchListener(TouchListener fn) {
  // The old pair goes first, so a new listener replaces the previous one and an empty function
  // simply switches touches off.
  detachTouch();
  touchListener_ = std::move(fn);
  if (!touchListener_ || isRemoved()) return;
  // Both listeners end with the grid, so they may hold it.
  auto report = [this](const platform::TouchEvent& e) -> bool {
    if (!isOnStage() || !touchListener_) return false;
    GridTouch t = touchAt(e.x, e.y);
    t.phase = e.phase;
    t.touchId = e.id;
    auto fn = touchListener_;  // the listener may replace itself
    return fn(t);
  };
  // Touches on the grid itself, and every phase of a touch focused on it.
  ownTouchId_ = addTouchListener(report);
  // Touches that begin or pass elsewhere and that nothing took. Those on the grid were
  // offered to it already.
  if (auto* rt = platform::Runtime::currentOrNull())
    globalTouchId_ = rt->input().addTouchListener(*this, [this, report](const platform::TouchEvent& e) {
      if (isHittableChain() && hitsContentPoint(e.x, e.y)) return false;
      return report(e);
    });
}

void Grid::setTapListener(TapListener fn) {
  if (ownTapId_) removeTapListener(ownTapId_);
  ownTapId_ = 0;
  tapListener_ = std::move(fn);
  if (!tapListener_ || isRemoved()) return;
  ownTapId_ = addTapListener([this](const platform::TapEvent& e) -> bool {
    if (!tapListener_) return false;
    GridTouch t = touchAt(e.x, e.y);
    // A negative row marks a tap that hit no cell; it is reported as not handled.
    if (t.row < 0) return false;
    auto fn = tapListener_;
    return fn(t.row, t.col);
  });
}

void Grid::removeListener() {
  detachTouch();
  if (ownTapId_) removeTapListener(ownTapId_);
  ownTapId_ = 0;
  touchListener_ = nullptr;
  tapListener_ = nullptr;
}

void Grid::myRemove() {
  removeListener();
  removeSelf();
}

// --- Fitting ---------------------------------------------------------------------------

namespace {
Ref<Grid> make(const Ref<platform::Group>& parent) {
  auto g = std::make_shared<Grid>();
  platform::display::place(g, parent);
  return g;
}
}  // namespace

Ref<Grid> newInArea(const AreaOptions& o) {
  const int R = o.rows, C = o.cols;
  const double a = o.cellAspectRatio, Pr = o.rowPadding, Pc = o.colPadding, Ir = o.interRowPad, Ic = o.interColPad;
  // Space that no cell can use, taken off before the rest is shared out.
  const double V = Pr * (R - 1) + 2 * Ir;
  const double S = Pc * (C - 1) + 2 * Ic;
  double h = 0, w = 0;
  if (R > 0 && C > 0) {
    // Compares the shape the cells want with the space left for them, so that the tighter side
    // sets the size. For 4 rows and 3 columns of square cells in 300 by 300 without pads, 4 / 3 >
    // 1, so height decides: cells are 75 and the grid is 225 wide. With no rows or columns the
    // sizes stay 0 and nothing is divided.
    if (a * R / C > (o.height - V) / (o.width - S)) {
      h = (o.height - V) / R;
      w = h / a;
    } else {
      w = (o.width - S) / C;
      h = w * a;
    }
  }
  auto g = make(o.parent);
  g->rows = R;
  g->cols = C;
  g->gridWidth = C * w + (C - 1) * Pc + 2 * Ic;
  g->gridHeight = R * h + (R - 1) * Pr + 2 * Ir;
  // The inner pad moves from the gap into the cell, so the pitch is unchanged: w = 50 with a pad
  // of 10 and an inner pad of 2 becomes a cell of 54 and a gap of 6, still 60 together. The pads
  // as given stay in actColPad and actRowPad.
  g->cellWidth = w + 2 * Ic;
  g->cellHeight = h + 2 * Ir;
  g->colPad = Pc - 2 * Ic;
  g->rowPad = Pr - 2 * Ir;
  g->actColPad = Pc;
  g->actRowPad = Pr;
  g->interColPad = Ic;
  g->interRowPad = Ir;
  g->areaHeight = o.height;
  g->verAlign = o.verAlign;
  g->horAlign = o.horAlign;
  g->storePositions = o.storePositions;
  g->dontResizeChild = o.dontResizeChild;
  g->x = o.centerX;
  g->y = o.centerY;
  return g;
}

Ref<Grid> create(double x, double y, int rows, int cols, double cellWidth, double cellHeight, double rowPad,
                 double colPad, bool dontResizeChild, const Ref<platform::Group>& parent) {
  auto g = make(parent);
  g->x = x;
  g->y = y;
  g->rows = rows;
  g->cols = cols;
  g->cellWidth = cellWidth;
  g->cellHeight = cellHeight;
  g->rowPad = g->actRowPad = rowPad;
  g->colPad = g->actColPad = colPad;
  g->gridWidth = cols * cellWidth + (cols - 1) * colPad;
  g->gridHeight = rows * cellHeight + (rows - 1) * rowPad;
  // With the area as high as the grid itself, top, bottom and centred alignment all give the same
  // y0.
  g->areaHeight = g->gridHeight;
  g->dontResizeChild = dontResizeChild;
  return g;
}

namespace {
// Space the two helpers reserve: between cells the pad plus twice the inner pad, and the two
// outer inner pads.
double fixedSpace(double pad, double inner, int count) { return (pad + 2 * inner) * (count - 1) + 2 * inner; }
}  // namespace

double calcPerfectAspectRatio(double height, double width, int rows, int cols, double rowPad, double colPad,
                              double innerRowPad, double innerColPad) {
  // Cell height over cell width when the cells fill the area exactly: 400 high by 300 wide with 4
  // rows and 2 columns gives cells of 100 by 150, a ratio of 2 / 3.
  return (height - fixedSpace(rowPad, innerRowPad, rows)) / (width - fixedSpace(colPad, innerColPad, cols)) * cols /
         rows;
}

CellDimension calcCellDimension(double height, double width, int rows, int cols, double rowPad, double colPad,
                                double innerRowPad, double innerColPad, double aspect) {
  const double V = fixedSpace(rowPad, innerRowPad, rows), S = fixedSpace(colPad, innerColPad, cols);
  double h = 0, w = 0;
  if (height / width < aspect * rows / cols) {
    h = (height - V) / rows;
    w = h / aspect;
  } else {
    w = (width - S) / cols;
    h = w * aspect;
  }
  CellDimension d;
  // Unlike in newInArea(), the pad between cells stays as given and the inner pads come on top of
  // it. Three columns with w = 50, inner pad 2 and pad 10 give cells of 54 and a grid of 3 * 54 +
  // 20 = 182, which is 150 plus the reserved 32.
  d.cellWidth = w + 2 * innerColPad;
  d.cellHeight = h + 2 * innerRowPad;
  d.gridWidth = cols * d.cellWidth + (cols - 1) * colPad;
  d.gridHeight = rows * d.cellHeight + (rows - 1) * rowPad;
  return d;
}

}  // namespace grid
