/*
 * Builds three kinds of word puzzle grid by randomised search with retries. The scattered-word
 * builder runs a backtracking search that covers every cell not held by a stone; the word search
 * places words one by one and then tests random filler; the crossword grows from one word and
 * keeps the best of several attempts. Each builder draws its choices from the caller's random
 * source, so the order of those draws is part of the result: adding, removing or moving one
 * changes the grids made from the same seed. Failure is reported as an empty optional. Inside the
 * searches rows, columns and cells count from 0; the results count from 1.
 */
#include "grids.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace levels {

namespace {

// Filler letters of the word search, common letters more often.
const std::vector<std::string>& fillerLetters() {
  static const std::vector<std::string> v = [] {
    // The repeats are the weights: seven letters stand twice, so an even pick draws each of them
    // twice as often as a letter listed once.
    const char* weighted[] = {"ا", "ا", "ل", "ل", "م", "م", "ن", "ن", "ي", "ي", "و", "و", "ر", "ر", "ت", "ب", "ع",
                              "ه", "س", "ك", "ف", "د", "ق", "ح", "ج", "ش", "ص", "ط", "خ", "ز", "ذ", "ث", "ض",
                              "غ", "ظ", "ة", "أ", "إ"};
    std::vector<std::string> out(std::begin(weighted), std::end(weighted));
    return out;
  }();
  return v;
}

}  // namespace

// Rows grow downwards and columns to the right, so "SW" is {1, -1}. An unknown name gives {0, 0},
// which no real direction has.
std::pair<int, int> stepOf(const std::string& d) {
  if (d == "N") return {-1, 0};
  if (d == "NE") return {-1, 1};
  if (d == "E") return {0, 1};
  if (d == "SE") return {1, 1};
  if (d == "S") return {1, 0};
  if (d == "SW") return {1, -1};
  if (d == "W") return {0, -1};
  if (d == "NW") return {-1, -1};
  return {0, 0};
}

// ---- scattered words ----

namespace {

// State of one backtracking search. place() chooses a start cell and a word, extend() grows that
// word's path cell by cell and calls place() again when it is complete. Each failed step restores
// owner, crossings and done, so a caller can try its next choice on unchanged state; on success
// everything is left in place for reading.
struct FillSearch {
  int rows, cols;
  std::vector<int> owner;  // -1 free, -2 stone, else word index
  std::vector<std::vector<int>> paths;      // by word
  // The two diagonals of a 2x2 block share one centre: (0,0) to (1,1) and (0,1) to (1,0) both give
  // (1,1). One set lookup therefore finds a crossing, whichever word made it.
  std::set<std::pair<int, int>> crossings;  // centres of diagonal steps (2r+1, 2c+1 form)
  const std::vector<int>* lengths;
  Rng* rng;
  std::vector<char> done;
  // Shared by the whole search and spent one per extend() call. Once it is below zero every
  // extend() fails at once, so the recursion unwinds quickly.
  long budget = 60000;

  int idx(int r, int c) const { return r * cols + c; }

  int shortestLeft() const {
    // The start value exceeds any word length here and is what remains when all words are done.
    int s = 1 << 20;
    for (std::size_t w = 0; w < lengths->size(); ++w)
      if (!done[w]) s = std::min(s, (*lengths)[w]);
    return s;
  }

  // Every free region must be fillable: no region smaller than the shortest word left.
  bool regionsOk() const {
    // Flood fill over the same eight neighbours a path may use. With words of 3 and 5 letters
    // left, a pocket of 2 free cells can never be filled, so the branch is dropped early. Passing
    // is necessary but not sufficient: diagonal crossings are ignored and sizes are not matched to
    // words.
    int shortest = shortestLeft();
    std::vector<char> seen(owner.size(), 0);
    for (int s = 0; s < int(owner.size()); ++s) {
      if (owner[s] != -1 || seen[s]) continue;
      int size = 0;
      std::vector<int> stack{s};
      seen[s] = 1;
      while (!stack.empty()) {
        int v = stack.back();
        stack.pop_back();
        ++size;
        int r = v / cols, c = v % cols;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            int rr = r + dr, cc = c + dc;
            if ((dr || dc) && rr >= 0 && rr < rows && cc >= 0 && cc < cols && owner[idx(rr, cc)] == -1 &&
                !seen[idx(rr, cc)]) {
              seen[idx(rr, cc)] = 1;
              stack.push_back(idx(rr, cc));
            }
          }
      }
      if (size < shortest) return false;
    }
    return true;
  }

  // Expects the last cell of path to be owned by w already. Returns true only when this word and
  // all those after it have been placed.
  bool extend(int w, std::vector<int>& path) {
    if (--budget < 0) return false;
    if (int(path.size()) == (*lengths)[w]) {
      // The path is stored before the search goes on, because success returns straight through the
      // recursion. After a failure the stale entry is harmless: it is overwritten when the word is
      // completed again.
      paths[w] = path;
      done[w] = 1;
      // The cheap region test comes first and spares place() a hopeless subtree.
      if (regionsOk() && place()) return true;
      done[w] = 0;
      return false;
    }
    int v = path.back(), r = v / cols, c = v % cols;
    std::vector<std::pair<int, int>> steps;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (dr || dc) steps.push_back({dr, dc});
    rng->shuffle(steps);
    // straight steps first more often: paths read more easily
    if (!rng->chance(35))
      std::stable_sort(steps.begin(), steps.end(), [&](auto a, auto b) {
        // Straight steps sort before diagonal ones; the stable sort keeps the shuffled order
        // inside each group.
        return (a.first == 0 || a.second == 0) > (b.first == 0 || b.second == 0);
      });
    for (auto [dr, dc] : steps) {
      int rr = r + dr, cc = c + dc;
      if (rr < 0 || rr >= rows || cc < 0 || cc >= cols || owner[idx(rr, cc)] != -1) continue;
      std::pair<int, int> centre{2 * r + dr, 2 * c + dc};
      bool diagonal = dr && dc;
      if (diagonal && crossings.count(centre)) continue;
      // Claim the cell and, for a diagonal, its centre before recursing; the lines after the call
      // undo exactly these changes.
      owner[idx(rr, cc)] = w;
      if (diagonal) crossings.insert(centre);
      path.push_back(idx(rr, cc));
      if (extend(w, path)) return true;
      path.pop_back();
      if (diagonal) crossings.erase(centre);
      owner[idx(rr, cc)] = -1;
    }
    return false;
  }

  // Fills the tightest free cell first, since it has the fewest ways to be reached later. That
  // cell always becomes an end of a path, never its middle, so false does not prove that no layout
  // exists.
  bool place() {
    if (std::find(done.begin(), done.end(), 0) == done.end())
      return std::find(owner.begin(), owner.end(), -1) == owner.end();
    // The next path starts at the free cell with the fewest free neighbours (a corner first).
    int best = -1, bestFree = 9;
    // A cell has at most 8 neighbours, so the first free cell always beats the start value of 9;
    // ties go to the lowest index.
    for (int v = 0; v < int(owner.size()); ++v) {
      if (owner[v] != -1) continue;
      int r = v / cols, c = v % cols, free = 0;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          int rr = r + dr, cc = c + dc;
          if ((dr || dc) && rr >= 0 && rr < rows && cc >= 0 && cc < cols && owner[idx(rr, cc)] == -1) ++free;
        }
      if (free < bestFree) best = v, bestFree = free;
    }
    if (best < 0) return false;
    // Any word left may take it: one of each length, in random order.
    std::vector<int> tries;
    std::set<int> lengthsTried;
    std::vector<int> order;
    for (std::size_t w = 0; w < done.size(); ++w)
      if (!done[w]) order.push_back(int(w));
    rng->shuffle(order);
    // Words of equal length are interchangeable for the shape of the paths. With lengths 3, 4 and
    // 3 only two words are tried, and the shuffle decides which of the 3s goes first.
    for (int w : order)
      if (lengthsTried.insert((*lengths)[w]).second) tries.push_back(w);
    for (int w : tries) {
      owner[best] = w;
      std::vector<int> path{best};
      if (extend(w, path)) return true;
      owner[best] = -1;
      if (budget < 0) return false;
    }
    return false;
  }
};

}  // namespace

std::optional<FillGrid> buildFillGrid(int rows, int cols, const std::vector<Word>& words, int stones, Rng& rng) {
  int total = 0;
  for (const auto& w : words) total += int(w.size());
  // The search covers the grid exactly, so the counts must match: a 4x4 grid with 2 stones needs
  // words totalling 14 letters.
  if (total + stones != rows * cols) return std::nullopt;
  std::vector<int> lengths;
  for (const auto& w : words) lengths.push_back(int(w.size()));
  for (int attempt = 0; attempt < 6; ++attempt) {
    // Each attempt starts with empty state, a full budget and new stones. The search only points
    // to lengths and rng, which outlive it.
    FillSearch s{rows, cols, std::vector<int>(rows * cols, -1), std::vector<std::vector<int>>(words.size()), {},
                 &lengths, &rng, std::vector<char>(words.size(), 0)};
    std::vector<int> cells(rows * cols);
    for (int i = 0; i < rows * cols; ++i) cells[i] = i;
    rng.shuffle(cells);
    // Taking the first cells of a shuffled list keeps the stones distinct.
    for (int k = 0; k < stones; ++k) s.owner[cells[k]] = -2;
    if (!s.regionsOk() || !s.place()) continue;
    FillGrid g{rows, cols, std::vector<std::string>(rows * cols, "x"), {}};
    for (std::size_t w = 0; w < words.size(); ++w) {
      std::vector<int> path = s.paths[w];
      // The search starts each path at a tight cell, so without this words would tend to begin in
      // corners. Reversing changes neither the cells covered nor the diagonals.
      if (rng.chance(50)) std::reverse(path.begin(), path.end());  // paths start anywhere
      for (std::size_t k = 0; k < path.size(); ++k) g.letters[path[k]] = words[w][k];
      // Must follow the letter writing above, which needs the 0-based indices.
      for (int& v : path) v += 1;
      g.paths.push_back(path);
    }
    return g;
  }
  return std::nullopt;
}

// ---- word search ----

int occurrences(const std::vector<std::string>& grid, int rows, int cols, const Word& word) {
  if (word.empty()) return 0;
  int n = 0;
  const char* dirs[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      for (const char* d : dirs) {
        auto [dr, dc] = stepOf(d);
        bool ok = true;
        // The bounds are tested before the grid is read, and the first mismatch ends the loop.
        for (int k = 0; k < int(word.size()) && ok; ++k) {
          int rr = r + dr * k, cc = c + dc * k;
          ok = rr >= 0 && rr < rows && cc >= 0 && cc < cols && grid[rr * cols + cc] == word[k];
        }
        if (ok) ++n;
      }
  // A one-letter word, or one that reads the same backwards, is counted from both ends.
  return n;
}

// Up to 40 placements are tried, each with up to 20 fillings. As every word must read exactly
// once, a one-letter word (counted 8 times per cell), a word that reads the same backwards
// (counted twice) or a word given twice can never pass, and the result is then empty.
std::optional<SearchGrid> buildSearchGrid(int rows, int cols, const std::vector<Word>& words,
                                          const std::vector<std::string>& directions,
                                          const std::vector<std::string>& forced, Rng& rng) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    std::vector<std::string> grid(rows * cols);
    std::vector<SearchWord> placed(words.size());
    // Longest words first; the forced ones keep their turn at the front.
    std::vector<int> order(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) order[i] = int(i);
    // Forced words are the first forced.size() inputs, and word w takes forced[w]. The min keeps
    // the iterator in range when there are more directions than words.
    std::stable_sort(order.begin() + std::min(forced.size(), order.size()), order.end(),
                     [&](int a, int b) { return words[a].size() > words[b].size(); });
    bool ok = true;
    for (int w : order) {
      const Word& word = words[w];
      std::vector<std::string> dirs = std::size_t(w) < forced.size() ? std::vector<std::string>{forced[w]} : directions;
      struct Option {
        int r, c;
        std::string d;
        int overlap;
      };
      std::vector<Option> options;
      for (const auto& d : dirs) {
        auto [dr, dc] = stepOf(d);
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < cols; ++c) {
            int er = r + dr * (int(word.size()) - 1), ec = c + dc * (int(word.size()) - 1);
            // The start is inside and the line is straight, so checking the end cell is enough. In
            // direction "W" a 4-letter word starting at column 2 would end at -1 and is refused;
            // from column 3 it ends at 0.
            if (er < 0 || er >= rows || ec < 0 || ec >= cols) continue;
            int overlap = 0;
            bool fits = true;
            for (int k = 0; k < int(word.size()) && fits; ++k) {
              const std::string& cell = grid[(r + dr * k) * cols + c + dc * k];
              if (cell.empty()) continue;
              if (cell == word[k]) ++overlap;
              else fits = false;
            }
            // A full overlap would lay the word entirely over letters already there, giving it no
            // cell of its own.
            if (fits && overlap < int(word.size())) options.push_back({r, c, d, overlap});
          }
      }
      if (options.empty()) {
        ok = false;
        break;
      }
      rng.shuffle(options);
      // Some sharing of letters makes a denser grid; never more than two shared letters.
      std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) {
        return std::min(a.overlap, 2) > std::min(b.overlap, 2);
      });
      const Option& o = rng.chance(60) ? options.front() : options[rng.below(int(options.size()))];
      auto [dr, dc] = stepOf(o.d);
      for (int k = 0; k < int(word.size()); ++k) grid[(o.r + dr * k) * cols + o.c + dc * k] = word[k];
      // Stored by input index, although words are placed in another order.
      placed[w] = {o.r + 1, o.c + 1, o.d};
    }
    if (!ok) continue;
    for (int fill = 0; fill < 20; ++fill) {
      // Filling a copy keeps the placed letters intact for the next try.
      std::vector<std::string> full = grid;
      for (auto& cell : full)
        if (cell.empty()) cell = rng.pick(fillerLetters());
      bool once = true;
      // Counts the whole grid, so a copy spelled by chance through filler or neighbouring words
      // also rejects this filling.
      for (const auto& w : words) once = once && occurrences(full, rows, cols, w) == 1;
      if (once) return SearchGrid{full, placed};
    }
  }
  return std::nullopt;
}

// ---- crossword ----

namespace {

// A sparse board without fixed edges: words may grow to negative rows and columns, and the
// coordinates are shifted only once the layout is finished.
struct Board {
  std::map<std::pair<int, int>, std::string> cells;
  std::map<std::pair<int, int>, int> dirsAt;  // bit 1 across, bit 2 down

  static std::pair<int, int> step(int d) { return d == 1 ? std::pair{0, -1} : std::pair{1, 0}; }

  // Crossings made, or -1 when the word cannot stand there.
  int fits(const Word& w, int r, int c, int d) const {
    auto [dr, dc] = step(d);
    auto at = [&](int rr, int cc) -> const std::string* {
      auto it = cells.find({rr, cc});
      return it == cells.end() ? nullptr : &it->second;
    };
    // The cells just before and just after the word must be empty, or the answer would read longer
    // than the word. A 4-letter down word at (0,0) checks (-1,0) and (4,0).
    if (at(r - dr, c - dc) || at(r + dr * int(w.size()), c + dc * int(w.size()))) return -1;
    int crossings = 0;
    for (int k = 0; k < int(w.size()); ++k) {
      int rr = r + dr * k, cc = c + dc * k;
      if (const std::string* s = at(rr, cc)) {
        if (*s != w[k]) return -1;
        auto it = dirsAt.find({rr, cc});
        // Sharing a cell is allowed only with an answer in the other direction.
        if (it != dirsAt.end() && (it->second & d)) return -1;  // runs along another answer
        ++crossings;
        continue;
      }
      // A new cell: nothing beside it across the answer's way.
      int sr = dc, sc = dr;  // perpendicular
      // Only new cells are tested; at a crossing the neighbours belong to the answer being
      // crossed.
      if (at(rr + sr, cc + sc) || at(rr - sr, cc - sc)) return -1;
    }
    return crossings;
  }
  // Call only where fits() did not return -1: letters are overwritten unchecked. A crossing ends
  // up with both direction bits (3), so no further answer can use it.
  void put(const Word& w, int r, int c, int d) {
    auto [dr, dc] = step(d);
    for (int k = 0; k < int(w.size()); ++k) {
      cells[{r + dr * k, c + dc * k}] = w[k];
      dirsAt[{r + dr * k, c + dc * k}] |= d;
    }
  }
  // Needs at least one cell; on an empty board the start values come back with the minimum above
  // the maximum.
  void bounds(int& r0, int& r1, int& c0, int& c1) const {
    r0 = c0 = 1 << 20;
    r1 = c1 = -(1 << 20);
    for (const auto& [rc, s] : cells) {
      r0 = std::min(r0, rc.first), r1 = std::max(r1, rc.first);
      c0 = std::min(c0, rc.second), c1 = std::max(c1, rc.second);
    }
  }
};

}  // namespace

// Needs at least one word, as the first of the order is placed unconditionally. The result is
// empty when no attempt reaches minWords.
std::optional<CrossGrid> buildCrossGrid(const std::vector<Word>& words, int minWords, int maxRows, int maxCols,
                                        Rng& rng) {
  std::optional<CrossGrid> best;
  for (int attempt = 0; attempt < 30; ++attempt) {
    std::vector<int> order(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) order[i] = int(i);
    rng.shuffle(order);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return words[a].size() > words[b].size(); });
    // Even attempts go longest first with ties shuffled; odd attempts use a fully random order,
    // which can join words the first order leaves out.
    if (attempt % 2) rng.shuffle(order);
    Board b;
    std::vector<CrossEntry> entries;
    int first = order[0];
    int d0 = rng.chance(50) ? 1 : 2;
    b.put(words[first], 0, 0, d0);
    entries.push_back({first, 0, 0, d0});
    for (std::size_t k = 1; k < order.size(); ++k) {
      const Word& w = words[order[k]];
      struct Spot {
        int r, c, d, crossings, area;
      };
      std::vector<Spot> spots;
      for (const auto& e : entries) {
        const Word& other = words[e.word];
        int d = e.d == 1 ? 2 : 1;
        auto [odr, odc] = Board::step(e.d);
        auto [dr, dc] = Board::step(d);
        for (int i = 0; i < int(other.size()); ++i)
          for (int j = 0; j < int(w.size()); ++j) {
            if (other[i] != w[j]) continue;
            // Lay letter j of the new word on letter i of the placed one. For an across answer at
            // (0,0) and i = 2 the shared cell is (0,-2); a down word meeting it with j = 1 starts
            // at (-1,-2).
            int cr = e.r + odr * i, cc = e.c + odc * i;
            int r = cr - dr * j, c = cc - dc * j;
            int x = b.fits(w, r, c, d);
            // The shared cell itself counts as a crossing, so a word that fits has at least 1.
            if (x <= 0) continue;
            // Measure the box on a copy, so that the board changes only for the chosen spot.
            Board t = b;
            t.put(w, r, c, d);
            int r0, r1, c0, c1;
            t.bounds(r0, r1, c0, c1);
            if (r1 - r0 + 1 > maxRows || c1 - c0 + 1 > maxCols) continue;
            // A spot crossing two answers is found from each of them and listed twice.
            spots.push_back({r, c, d, x, (r1 - r0 + 1) * (c1 - c0 + 1)});
          }
      }
      // A word with no spot is skipped for this attempt and not tried again later in it.
      if (spots.empty()) continue;
      rng.shuffle(spots);
      std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.crossings != b.crossings ? a.crossings > b.crossings : a.area < b.area;
      });
      // Choosing between the two best spots keeps attempts with a similar order from ending in the
      // same layout.
      const Spot& s = spots[rng.below(std::min<int>(2, int(spots.size())))];
      b.put(w, s.r, s.c, s.d);
      entries.push_back({order[k], s.r, s.c, s.d});
    }
    if (int(entries.size()) < minWords) continue;
    int r0, r1, c0, c1;
    b.bounds(r0, r1, c0, c1);
    CrossGrid g{r1 - r0 + 1, c1 - c0 + 1, {}};
    for (auto e : entries) {
      // Shift the box to start at 1: with r0 = -1, row -1 becomes 1 and row 0 becomes 2.
      e.r = e.r - r0 + 1;
      e.c = e.c - c0 + 1;
      g.entries.push_back(e);
    }
    std::sort(g.entries.begin(), g.entries.end(), [](const CrossEntry& a, const CrossEntry& b) { return a.word < b.word; });
    // More words win; with equal counts the smaller area wins, and a full tie keeps the earlier
    // grid.
    if (!best || g.entries.size() > best->entries.size() ||
        (g.entries.size() == best->entries.size() && g.rows * g.cols < best->rows * best->cols))
      best = g;
    // Stops at the first grid holding every word, without looking for a smaller one.
    if (best->entries.size() == words.size()) break;
  }
  return best;
}

}  // namespace levels
