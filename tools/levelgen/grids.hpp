// The grid builders of the level generator: letter grids cut into word paths (scattered
// words), words hidden in straight lines (word search) and words crossing on equal letters
// (crossword and letter mix). Words are lists of letter units. Every builder is a pure
// function of its input and the random source; nothing is read or written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core.hpp"

namespace levels {

using Word = std::vector<std::string>;  // letter units

// Scattered words: the grid cut into 8-connected paths, one per word, in the words' order; a
// diagonal step never crosses another diagonal step. Stones take the given number of cells.
struct FillGrid {
  int rows = 0, cols = 0;
  std::vector<std::string> letters;       // cell-index order, "x" for a stone
  std::vector<std::vector<int>> paths;    // 1-based cell indices of each word, in reading order
};
std::optional<FillGrid> buildFillGrid(int rows, int cols, const std::vector<Word>& words, int stones, Rng& rng);

// Word search: words placed in straight lines in the allowed directions ("N", "NE", ...), the
// first ones in the forced directions; the other cells filled with letters so that every word
// reads exactly once in the whole grid, in any of the eight directions.
struct SearchWord {
  int r = 0, c = 0;
  std::string d;
};
struct SearchGrid {
  std::vector<std::string> letters;  // cell-index order
  std::vector<SearchWord> placed;    // by word
};
std::optional<SearchGrid> buildSearchGrid(int rows, int cols, const std::vector<Word>& words,
                                          const std::vector<std::string>& directions,
                                          const std::vector<std::string>& forced, Rng& rng);
// How many times a word reads in a grid (each line of cells counted once, in eight directions).
int occurrences(const std::vector<std::string>& grid, int rows, int cols, const Word& word);
// The step of a compass direction (row step, column step).
std::pair<int, int> stepOf(const std::string& d);

// Crossword: words crossing on equal letters, across answers running right to left (the first
// letter in the start cell, the next ones in the columns to its left), down answers from the
// top. No two answers touch except where they cross. Words that cannot be joined are left out;
// the result holds the placed words' indices in the input order.
struct CrossEntry {
  int word = 0;  // index into the input
  int r = 0, c = 0;
  int d = 1;     // 1 across, 2 down
};
struct CrossGrid {
  int rows = 0, cols = 0;
  std::vector<CrossEntry> entries;
};
std::optional<CrossGrid> buildCrossGrid(const std::vector<Word>& words, int minWords, int maxRows, int maxCols,
                                        Rng& rng);

}  // namespace levels
