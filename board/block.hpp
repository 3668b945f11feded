#pragma once
// A block of letters for the letter-block board: a set of cells, each with one letter, kept
// as offsets from the block's top-left cell (row, col). A letter carries its text, the ids of
// the words it belongs to and its index in the solution grid (counted row by row).
#include <memory>
#include <string>
#include <vector>

struct BlockLetter {
  std::string text;
  std::vector<int> ids;  // the words the letter belongs to
  int index = 0;         // its place in the solution grid, row by row from 1
};

struct CellPos {
  int row = 0, col = 0;
  bool operator==(const CellPos&) const = default;
};

// A rectangle of cells, every side inclusive.
struct CellRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const CellRect&) const = default;
};

struct BlockPlacement {
  CellPos pos;
  BlockLetter letter;
};

class block {
 public:
  // The side of a cell in display units.
  static constexpr double TILE_WIDTH = 80;

  struct Cell {
    int dRow = 0, dCol = 0;  // from the block's top-left cell
    BlockLetter letter;
  };
  static std::shared_ptr<block> create(std::string id, int row, int col, std::vector<Cell> cells);
  // A straight block: the letters of `text` across (read right to left, so the first letter
  // stands in the rightmost cell) or down from (row, col), all in the words `ids`; solution
  // indexes follow from firstIndex (across: one less per letter, down: actCols more).
  static std::shared_ptr<block> line(std::string id, int row, int col, const std::string& text, std::vector<int> ids,
                                     bool down = false, int firstIndex = 0, int actCols = 0);

  std::string id;
  int row = 1, col = 1;
  const std::vector<Cell>& cells() const { return cells_; }

  CellRect getBorder() const;
  std::vector<BlockPlacement> getPlacements() const;
  std::vector<CellPos> getPositions() const;
  void moveTo(int newRow, int newCol) {
    row = newRow;
    col = newCol;
  }

 private:
  std::vector<Cell> cells_;
};
