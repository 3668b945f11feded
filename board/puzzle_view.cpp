/*
 * Answers the board's questions about a puzzle by casting it to its concrete kind and reading the
 * field that kind carries, with a fixed default for kinds that lack it. The functions take the
 * puzzle by const reference and share no state, so the board can ask in any order. A kind that
 * gains one of these fields needs its own branch here; without it the default goes on answering.
 */
#include "board/puzzle_view.hpp"

#include "puzzle/model/cross_puzzle.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/model/syll_puzzle.hpp"

namespace puzzleView {

bool isProverb(const Puzzle& p) {
  auto* f = dynamic_cast<const FillPuzzle*>(&p);
  return f && f->mthl;
}

bool noScale(const Puzzle& p) {
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return f->noScale;
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) return h->noScale;
  return true;
}

bool zoomable(const Puzzle& p) {
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return !f->noScale && !f->mthl;
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) return !h->noScale;
  return p.type == Puzzle::Type::Syllable;
}

// Three outcomes reach the picture area: a scattered-words value passes through even when it is
// unset, a vertically filling word search gives -1, and the rest leave the scale open.
std::optional<double> scaleBy(const Puzzle& p) {
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return f->scaleBy;
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p); h && h->fillVertically) return -1.0;
  return std::nullopt;
}

bool hideScale(const Puzzle& p) {
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return f->hideScale;
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) return h->hideScale;
  if (auto* s = dynamic_cast<const SyllPuzzle*>(&p)) return s->hideScale;
  return false;
}

bool reservesHeaderBand(const Puzzle& p, bool tallScreen, bool hasSubtitle) {
  // The hidden-word map is tested first, so it gives up the band even on a tall screen with a
  // subtitle.
  if (auto* s = dynamic_cast<const SyllPuzzle*>(&p); s && s->wordDraw) return false;
  return tallScreen || hasSubtitle || p.type == Puzzle::Type::Hollin;
}

bool keepsHeader(const Puzzle& p) {
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return !f->hideHeader;
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) return !h->hideHeader;
  return false;
}

std::optional<std::string> subtitle(const Puzzle& p) {
  std::string header;
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) {
    header = f->header;
    // The record's own header wins; the fixed text steps in only when that header is empty.
    if (header.empty() && f->mthl) return std::string("إكشف المثل");
  } else if (auto* s = dynamic_cast<const SyllPuzzle*>(&p)) {
    header = s->header;
  } else if (auto* c = dynamic_cast<const CrossPuzzle*>(&p)) {
    header = c->header;
  }
  if (header.empty()) return std::nullopt;
  return header;
}

double titleDx(const Puzzle& p) {
  auto* f = dynamic_cast<const FillPuzzle*>(&p);
  return f && f->titleDx ? *f->titleDx : 0;
}

std::string hollinTitle(const Puzzle& p) {
  auto* h = dynamic_cast<const HollinPuzzle*>(&p);
  return h ? h->title : std::string();
}

int wordCount(const Puzzle& p) {
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return int(f->words.size());
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) return int(h->words.size());
  if (auto* s = dynamic_cast<const SyllPuzzle*>(&p)) return int(s->words.size());
  if (auto* c = dynamic_cast<const CrossPuzzle*>(&p)) return int(c->clues.size());
  return 0;
}

// Repeats are kept: words of 3 and 4 letters that cross give 7 entries for 6 tiles, which makes
// the crossing likelier to be drawn.
std::vector<Cell> coinCandidates(const Puzzle& p) {
  std::vector<Cell> out;
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) {
    for (const auto& w : f->words) {
      const auto& cells = f->getWordCells(w);
      out.insert(out.end(), cells.begin(), cells.end());
    }
    return out;
  }
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) {
    for (const auto& w : h->words) {
      auto cells = h->getWordCells(w);
      out.insert(out.end(), cells.begin(), cells.end());
    }
    return out;
  }
  auto* c = dynamic_cast<const CrossPuzzle*>(&p);
  // Cells count from 1, so a 2 by 3 grid runs from {1, 1} to {2, 3}.
  for (int r = 1; r <= p.rows; ++r) {
    for (int col = 1; col <= p.cols; ++col) {
      // A syllable puzzle counts every {row, col} as available.
      if (!c || c->isAvailable({r, col})) out.push_back({r, col});
    }
  }
  return out;
}

}  // namespace puzzleView
