/*
 * Keeps three views of the placed blocks in step: a sparse map from row and column to letter and
 * owner, the blocks by id, and their bounding rectangle. Placing and unplacing write the first two
 * and then recompute the third. Word search and string listing scan that rectangle, while the
 * adjacency queries take one from the caller. A block's coordinates are read again when it is
 * unplaced or measured, so unplace it before moving it and place it again afterwards.
 */
#include "board/board.hpp"

#include <algorithm>
#include <set>

#include "foundation/helpers/string_utils.hpp"
#include "platform/core/console.hpp"

namespace {

// The first id of a that is also in b, or 0.
int sharedId(const std::vector<int>& a, const std::vector<int>& b) {
  for (int id : a)
    if (std::find(b.begin(), b.end(), id) != b.end()) return id;
  return 0;
}

// Rounds the division up, as indexes start at 1: with 5 columns, index 5 gives 9 / 5 = 1 and index
// 6 gives 10 / 5 = 2. Without columns everything falls in row 0, which avoids dividing by zero.
int solutionRow(int index, int actCols) { return actCols > 0 ? (index + actCols - 1) / actCols : 0; }

}  // namespace

std::shared_ptr<board> board::create(Options o) {
  auto b = std::make_shared<board>();
  b->rows = o.rows;
  b->cols = o.cols;
  b->actCols = o.actCols;
  return b;
}

const board::Cell* board::at(int row, int col) const {
  auto r = letters.find(row);
  if (r == letters.end()) return nullptr;
  auto c = r->second.find(col);
  return c == r->second.end() ? nullptr : &c->second;
}

void board::place(const std::shared_ptr<block>& b) {
  if (!b) return;
  for (const auto& p : b->getPlacements()) letters[p.pos.row][p.pos.col] = {p.letter, b};
  blocks[b->id] = b;
  updateInRect();
}

void board::unplace(const std::shared_ptr<block>& b) {
  if (!b) return;
  for (const auto& p : b->getPositions()) {
    auto r = letters.find(p.row);
    if (r == letters.end()) continue;
    auto c = r->second.find(p.col);
    // Erases a cell only when this block owns it, so a letter another block has since written
    // there survives.
    if (c != r->second.end() && c->second.owner == b) r->second.erase(c);
  }
  blocks.erase(b->id);
  updateInRect();
}

bool board::checkEmpty(const std::vector<CellPos>& positions) const {
  return std::all_of(positions.begin(), positions.end(), [this](const CellPos& p) { return !at(p.row, p.col); });
}

void board::updateInRect() {
  // Starts over from all the blocks, since taking one away can shrink the rectangle and its own
  // border would not tell by how much. With no blocks left it stays empty.
  inRect.reset();
  for (const auto& entry : blocks) {
    const CellRect r = entry.second->getBorder();
    if (!inRect) {
      inRect = r;
      continue;
    }
    inRect->left = std::min(inRect->left, r.left);
    inRect->top = std::min(inRect->top, r.top);
    inRect->right = std::max(inRect->right, r.right);
    inRect->bottom = std::max(inRect->bottom, r.bottom);
  }
}

std::optional<board::Rect> board::getWrapperRect() const {
  if (!inRect) return std::nullopt;
  const double t = block::TILE_WIDTH;
  const auto& r = *inRect;
  // Column 1 spans 0 to 80 units, so its centre is 40. For columns 2 to 4, x is 6 * 80 / 2 - 40 =
  // 200 and the width 3 * 80 = 240, covering 80 to 320.
  return Rect{(r.right + r.left) * t / 2 - t / 2, (r.bottom + r.top) * t / 2 - t / 2, (r.right - r.left + 1) * t,
              (r.bottom - r.top + 1) * t};
}

void board::show(const platform::Ref<platform::Group>& parent) {
  // The old shapes go before the early return, so a call with nothing placed or a null parent just
  // clears the view.
  if (auto old = shownRect_.lock()) old->removeSelf();
  if (auto old = shownCentre_.lock()) old->removeSelf();
  auto w = getWrapperRect();
  if (!w || !parent) return;
  auto rect = platform::display::newRect(parent, w->x, w->y, w->width, w->height);
  rect->alpha = 0.2;
  auto centre = platform::display::newRect(parent, w->x, w->y, 10, 10);
  centre->setFillColor(1, 1, 1);
  shownRect_ = rect;
  shownCentre_ = centre;
}

void board::print() const {
  for (int r = 1; r <= rows; ++r) {
    std::string line;
    for (int c = 1; c <= cols; ++c) {
      const Cell* cell = at(r, c);
      if (c > 1) line += " ";
      line += cell && cell->owner ? cell->owner->id : "x";
    }
    platform::console::print(line);
  }
}

CellRect board::scanned() const { return inRect ? *inRect : CellRect{1, 1, cols, rows}; }

std::vector<std::shared_ptr<block>> board::getAdjacentGroups(const CellRect& rect, const block& b) const {
  std::vector<std::shared_ptr<block>> out;
  auto add = [&](const std::shared_ptr<block>& x) {
    if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
  };
  auto mine = [&](const Cell* c) { return c->owner.get() == &b; };
  for (int r = rect.top - 1; r <= rect.bottom; ++r)
    for (int c = rect.left - 1; c <= rect.right; ++c) {
      const Cell *a = at(r, c), *n = at(r, c + 1);
      if (!a || !n) continue;
      const int i = a->letter.index, j = n->letter.index;
      // Consecutive indexes also occur across a row break: with 5 columns, 5 and 6 follow each
      // other but lie in solution rows 1 and 2, so the row test rejects them.
      if (j == i + 1 && solutionRow(i, actCols) == solutionRow(j, actCols) && (mine(a) || mine(n))) {
        add(a->owner);
        add(n->owner);
      }
    }
  for (int c = rect.left - 1; c <= rect.right; ++c)
    for (int r = rect.top - 1; r <= rect.bottom; ++r) {
      const Cell *a = at(r, c), *n = at(r + 1, c);
      if (!a || !n) continue;
      if (n->letter.index == a->letter.index + actCols && (mine(a) || mine(n))) {
        add(a->owner);
        add(n->owner);
      }
    }
  // A pair of letters both inside b adds b alone, which is no adjacency.
  if (out.size() < 2) out.clear();
  return out;
}

std::vector<board::Joint> board::getAdjacentGroups2(const CellRect& rect) const {
  std::vector<Joint> out;
  const CellRect area{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
  // The letters of a's block from `from` stepping by (dr, dc) while the cells stay its own.
  auto run = [this](CellPos from, int dr, int dc) {
    std::vector<std::string> texts;
    const Cell* start = at(from.row, from.col);
    for (CellPos p = from;; p = {p.row + dr, p.col + dc}) {
      const Cell* c = at(p.row, p.col);
      // The start cell exists, as both cells of a pair are checked before this is called. The run
      // ends at a gap or another owner, whatever word ids its letters carry.
      if (!c || c->owner != start->owner) break;
      texts.push_back(c->letter.text);
    }
    return texts;
  };
  auto join = [](const std::vector<std::string>& parts, bool reversed) {
    std::string s;
    if (reversed)
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) s += *it;
    else
      for (const auto& p : parts) s += p;
    return s;
  };
  for (int r = area.top; r <= area.bottom; ++r)
    for (int c = area.right; c >= area.left; --c) {
      const Cell *a = at(r, c), *b = at(r, c - 1);
      if (!a || !b || a->owner == b->owner) continue;
      // Reading goes leftwards, so a is the right-hand block. Its run is collected moving away
      // from the joint and then reversed: C at the joint with B and A to its right gives "ABC".
      // The run of b is already in reading order.
      if (int id = sharedId(a->letter.ids, b->letter.ids))
        out.push_back({id, 1, a->owner, b->owner, join(run({r, c}, 0, 1), true), join(run({r, c - 1}, 0, -1), false)});
    }
  for (int c = area.left; c <= area.right; ++c)
    for (int r = area.top; r <= area.bottom; ++r) {
      const Cell *a = at(r, c), *b = at(r + 1, c);
      if (!a || !b || a->owner == b->owner) continue;
      if (int id = sharedId(a->letter.ids, b->letter.ids))
        out.push_back({id, 2, a->owner, b->owner, join(run({r, c}, -1, 0), true), join(run({r + 1, c}, 1, 0), false)});
    }
  return out;
}

std::optional<board::Found> board::find(const std::vector<std::string>& word) const {
  const int n = int(word.size());
  if (n == 0) return std::nullopt;
  const CellRect area = scanned();
  // k is the number, from 1, of the letter wanted next, so n + 1 means the whole word has been
  // read. A free cell sends it back to 1.
  auto step = [&](int& k, const Cell* cell) {
    if (!cell) {
      k = 1;
    } else if (cell->letter.text == word[std::size_t(k - 1)]) {
      ++k;
    } else if (cell->letter.text == word[0]) {
      k = 2;
    } else {
      k = 1;
    }
    return k == n + 1;
  };
  for (int r = area.top; r <= area.bottom; ++r) {
    int k = 1;
    for (int c = area.right; c >= area.left; --c)
      if (step(k, at(r, c))) return Found{{r, c}, n, false};
  }
  for (int c = area.right; c >= area.left; --c) {
    int k = 1;
    for (int r = area.top; r <= area.bottom; ++r)
      if (step(k, at(r, c))) return Found{{r, c}, n, true};
  }
  return std::nullopt;
}

std::optional<std::vector<board::LetterUse>> board::getBlocks(const std::string& text) const {
  auto f = find(stringUtils::strToArr(text));
  if (!f) return std::nullopt;
  std::vector<LetterUse> out;
  for (int i = 0; i < f->n; ++i) {
    // A match is stored by its last cell, so the first letter lies n - 1 cells back: three letters
    // ending at column 2 stand in columns 4, 3 and 2.
    const CellPos p = f->down ? CellPos{f->end.row - f->n + 1 + i, f->end.col} : CellPos{f->end.row, f->end.col + f->n - 1 - i};
    const Cell* c = at(p.row, p.col);
    if (!c) return std::nullopt;
    out.push_back({c->owner, p.row - c->owner->row + 1, p.col - c->owner->col + 1});
  }
  return out;
}

std::vector<std::string> board::getWords() const {
  std::vector<std::string> out;
  const CellRect area = scanned();
  struct Run {
    std::string text;
    std::vector<int> ids;
    const block* owner = nullptr;
  };
  std::vector<Run> stretch;
  auto close = [&] {
    // Joins every series of two or more neighbouring runs: AB, C, D gives ABC and ABCD, while CD
    // is dropped as too short. A lone run gives nothing.
    for (std::size_t i = 0; i < stretch.size(); ++i)
      for (std::size_t j = i + 1; j < stretch.size(); ++j) {
        std::string joined;
        for (std::size_t k = i; k <= j; ++k) joined += stretch[k].text;
        if (stringUtils::strToArr(joined).size() < 3) continue;
        bool shared = false;
        for (int id : stretch[i].ids) {
          bool all = true;
          for (std::size_t k = i + 1; k <= j && all; ++k)
            all = std::find(stretch[k].ids.begin(), stretch[k].ids.end(), id) != stretch[k].ids.end();
          shared = shared || all;
        }
        out.push_back(joined + (shared ? "v" : "x"));
      }
    stretch.clear();
  };
  auto visit = [&](const Cell* c) {
    if (!c) return close();
    if (!stretch.empty() && stretch.back().owner == c->owner.get()) {
      auto& r = stretch.back();
      r.text += c->letter.text;
      // A run keeps only the ids found on every one of its letters, so the test for a shared word
      // can compare whole runs.
      std::vector<int> kept;
      for (int id : r.ids)
        if (std::find(c->letter.ids.begin(), c->letter.ids.end(), id) != c->letter.ids.end()) kept.push_back(id);
      r.ids = std::move(kept);
    } else {
      stretch.push_back({c->letter.text, c->letter.ids, c->owner.get()});
    }
  };
  for (int r = area.top; r <= area.bottom; ++r) {
    for (int c = area.right; c >= area.left; --c) visit(at(r, c));
    // The edge of the area must end a stretch too; otherwise runs at the end of one row would join
    // those of the next.
    close();
  }
  for (int c = area.right; c >= area.left; --c) {
    for (int r = area.top; r <= area.bottom; ++r) visit(at(r, c));
    close();
  }
  return out;
}
