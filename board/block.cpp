/*
 * Builds blocks from raw cells and works out their board positions on demand. The straight-line
 * factory goes through the general one, which shifts the offsets so that the smallest row and
 * column offsets are 0. Border, placements and positions each add the current row and col to those
 * offsets, so moving a block changes their answers without touching its cells.
 */
#include "board/block.hpp"

#include <algorithm>

#include "foundation/helpers/string_utils.hpp"

std::shared_ptr<block> block::create(std::string id, int row, int col, std::vector<Cell> cells) {
  auto b = std::make_shared<block>();
  b->id = std::move(id);
  b->row = row;
  b->col = col;
  // Offsets from the top-left corner of the cells' own box.
  int minR = 0, minC = 0;
  // min_element on an empty vector returns end, which must not be dereferenced, so a block without
  // cells keeps both shifts at 0.
  if (!cells.empty()) {
    minR = std::min_element(cells.begin(), cells.end(), [](auto& a, auto& c) { return a.dRow < c.dRow; })->dRow;
    minC = std::min_element(cells.begin(), cells.end(), [](auto& a, auto& c) { return a.dCol < c.dCol; })->dCol;
  }
  for (auto& c : cells) {
    c.dRow -= minR;
    c.dCol -= minC;
  }
  b->cells_ = std::move(cells);
  return b;
}

std::shared_ptr<block> block::line(std::string id, int row, int col, const std::string& text, std::vector<int> ids,
                                   bool down, int firstIndex, int actCols) {
  const auto letters = stringUtils::strToArr(text);
  const int n = int(letters.size());
  std::vector<Cell> cells;
  for (int i = 0; i < n; ++i) {
    Cell c;
    c.dRow = down ? i : 0;
    c.dCol = down ? 0 : n - 1 - i;
    // With "abc" across and firstIndex 7, a gets column offset 2 and index 7, b gets 1 and 6, c
    // gets 0 and 5. A firstIndex of 0 leaves every index 0.
    c.letter = {letters[std::size_t(i)], ids, firstIndex ? (down ? firstIndex + i * actCols : firstIndex - i) : 0};
    cells.push_back(std::move(c));
  }
  return create(std::move(id), row, col, std::move(cells));
}

CellRect block::getBorder() const {
  // A block without cells still yields the single cell at (row, col).
  CellRect r{col, row, col, row};
  bool first = true;
  for (const auto& c : cells_) {
    const int rr = row + c.dRow, cc = col + c.dCol;
    if (first) {
      r = {cc, rr, cc, rr};
      first = false;
    }
    r.left = std::min(r.left, cc);
    r.right = std::max(r.right, cc);
    r.top = std::min(r.top, rr);
    r.bottom = std::max(r.bottom, rr);
  }
  return r;
}

std::vector<BlockPlacement> block::getPlacements() const {
  std::vector<BlockPlacement> out;
  for (const auto& c : cells_) out.push_back({{row + c.dRow, col + c.dCol}, c.letter});
  return out;
}

std::vector<CellPos> block::getPositions() const {
  std::vector<CellPos> out;
  for (const auto& c : cells_) out.push_back({row + c.dRow, col + c.dCol});
  return out;
}
