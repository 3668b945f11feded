#pragma once
// The cell grid every puzzle screen lays its cells out in. It fits rows x cols cells into a
// rectangle of the play area, holds at most one tile per cell, places the tiles at their cell
// centres, turns a point into a cell and reports touches and taps by cell.
//
// Cells are addressed {row, col} from 1 (row 1 on top, column 1 on the left) and indexed row
// by row from the top-left cell: (row - 1) x cols + col.
//
// Each cell has two boxes. The core is what the player sees as the tile; the cell box is the
// core grown on each side by the inner pads, which match the transparent margin of the tile
// artwork (13 for the main tile sheet, 3 for the cross sheet, 0 for bare letters). The gaps
// the caller asks for (rowPadding, colPadding) are gaps between cores, so the visible tiles
// stand exactly that far apart while their cell boxes may overlap (colPad and rowPad, the
// distances between cell boxes, are then negative).
//
// The grid is a group placed at the centre of the area it was fitted to. Stored tiles are
// named "tile:<row>,<col>" (with ":<letter>" for tiles that show one) at layout, unless the
// screen named them otherwise.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

namespace grid {

struct Cell {
  int row = 0, col = 0;
  bool operator==(const Cell&) const = default;
};
using Cells = std::vector<Cell>;

// (row - 1) x cols + col; rows is not used.
int cellToIndex(const Cell& cell, int rows, int cols);
// {floor((index - 1) / cols) + 1, ((index - 1) mod cols) + 1}.
Cell indexToCell(int index, int rows, int cols);

// What the touch listener is told: the phase, and the cell under the point with the
// fractions of the way through it (row and col -1 when the point lies in no cell of the grid;
// the fractions are then as computed, 0 where nothing was). touchId names the touch (for its
// focus).
struct GridTouch {
  platform::TouchPhase phase = platform::TouchPhase::Began;
  int row = -1;
  double rowFraction = 0;
  int col = -1;
  double colFraction = 0;
  int touchId = 0;
};
using TouchListener = std::function<bool(const GridTouch&)>;  // true: handled
using TapListener = std::function<bool(int row, int col)>;

// A coordinate turned into a column (or row) and the fraction within it.
struct Place {
  int index = 0;
  double fraction = 0;
};

class Grid : public platform::Group {
 public:
  int rows = 0, cols = 0;
  double cellWidth = 0, cellHeight = 0;  // cell box: core plus twice the inner pad
  double colPad = 0, rowPad = 0;         // between cell boxes (negative when they overlap)
  double actColPad = 0, actRowPad = 0;   // between cores, as the caller passed them
  double interColPad = 0, interRowPad = 0;
  double gridWidth = 0, gridHeight = 0;
  double areaHeight = 0;                 // height of the area the grid was fitted to
  std::string verAlign = "center";       // "center", "top", "bottom"; anything else: centre
  std::string horAlign = "center";       // "center", "right"; anything else: centre
  bool dontResizeChild = false;
  bool storePositions = false;
  std::map<int, platform::Ref<platform::DisplayObject>> cells;  // tiles by cell index
  std::map<int, platform::Point> posMap;                        // cell centres, with storePositions

  // Stores the tile at the index after the highest one filled without gaps (1 in an empty
  // grid) and inserts it into the grid.
  void addTile(const platform::Ref<platform::DisplayObject>& tile);
  void addTileAtPos(const platform::Ref<platform::DisplayObject>& tile, int row, int col);
  void addTileAtIndex(const platform::Ref<platform::DisplayObject>& tile, int index);
  // The cell's tile; nullptr for an empty cell or an address outside the grid.
  platform::Ref<platform::DisplayObject> getTileAt(const Cell& cell) const;
  platform::Ref<platform::DisplayObject> getTileAtIndex(int index) const;
  template <class T>
  std::shared_ptr<T> tileAt(const Cell& cell) const {
    return std::dynamic_pointer_cast<T>(getTileAt(cell));
  }
  int cellIndex(int row, int col) const { return cellToIndex({row, col}, rows, cols); }
  bool contains(const Cell& cell) const {
    return cell.row >= 1 && cell.row <= rows && cell.col >= 1 && cell.col <= cols;
  }
  // Moves the stored entry of one cell to another (the tile stays where it is on screen).
  void moveTile(const Cell& from, const Cell& to);
  // Forgets the cell's tile; the tile stays on screen.
  void removeTile(const Cell& cell);

  // Places every stored tile at its cell centre and, unless dontResizeChild, gives it the
  // cell box's size; records the centres with storePositions. Called once, after the tiles
  // were added.
  void layoutCells();

  double getCellWidth() const { return cellWidth; }
  double getCellHight() const { return cellHeight; }
  double getWidth() const { return gridWidth; }
  double getHeight() const { return gridHeight; }
  double left() const { return -gridWidth / 2; }
  double top() const { return -gridHeight / 2; }
  double bottom() const { return gridHeight / 2; }

  // The column (row) of a coordinate in the grid's own space, with the fraction from the
  // left (top) edge of its core towards one pitch further. Nothing for the stretch of a
  // positive box gap between two cores. The index may be 0 or less, or beyond the grid, for
  // points outside the cores.
  std::optional<Place> colOfX(double x) const;
  std::optional<Place> rowOfY(double y) const;

  // The cell centre recorded at layout (storePositions); without stored positions, the
  // stored tile's x and y plus half its width and height. Nothing for a cell without either.
  // A new pair every call.
  std::optional<platform::Point> getCellPosition(const Cell& cell) const;

  // Every touch of the screen, wherever it begins, goes to fn while it is set (also the
  // phases of a touch focused on the grid), converted to cells. Replaces the former one.
  void setTouchListener(TouchListener fn);
  // Taps on the grid's tiles that fall in a cell go to fn. Replaces the former one.
  void setTapListener(TapListener fn);
  // Stops reporting touches and taps and forgets both listeners.
  void removeListener();
  // removeListener, then removes the grid from the display.
  void myRemove();

  bool hasTouchListener() const { return bool(touchListener_); }
  bool hasTapListener() const { return bool(tapListener_); }

  // The cell of a point in content coordinates, as the touch listener gets it.
  GridTouch touchAt(double contentX, double contentY) const;

 private:
  void store(int index, const platform::Ref<platform::DisplayObject>& tile);
  void detachTouch();
  std::optional<Place> placeOf(double d, double cell, double pad) const;

  TouchListener touchListener_;
  TapListener tapListener_;
  int ownTouchId_ = 0, ownTapId_ = 0, globalTouchId_ = 0;
};

struct AreaOptions {
  int rows = 0, cols = 0;                  // required
  double width = 0, height = 0;            // required: size of the area
  double centerX = 0, centerY = 0;         // required: centre of the area in the parent
  double cellAspectRatio = 1;              // core height / core width
  double rowPadding = 0, colPadding = 0;   // gaps between cores
  double interRowPad = 0, interColPad = 0; // inner pads
  std::string verAlign = "center";
  std::string horAlign = "center";
  bool storePositions = false;
  bool dontResizeChild = false;
  platform::Ref<platform::Group> parent;   // none: the stage's top layer (the screen moves it)
};

// A new, empty grid fitted to the area.
platform::Ref<Grid> newInArea(const AreaOptions& options);
// A grid with exactly that cell size and those box gaps, no inner pads, centred alignment.
platform::Ref<Grid> create(double x, double y, int rows, int cols, double cellWidth, double cellHeight,
                           double rowPad = 0, double colPad = 0, bool dontResizeChild = false,
                           const platform::Ref<platform::Group>& parent = nullptr);

// The core aspect ratio (height / width) at which the cells would fill the area exactly.
double calcPerfectAspectRatio(double height, double width, int rows, int cols, double rowPad, double colPad,
                              double innerRowPad, double innerColPad);

struct CellDimension {
  double cellWidth = 0, cellHeight = 0, gridWidth = 0, gridHeight = 0;
};
CellDimension calcCellDimension(double height, double width, int rows, int cols, double rowPad, double colPad,
                                double innerRowPad, double innerColPad, double aspect);

}  // namespace grid
