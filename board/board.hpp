#pragma once
// The letter-block board: a rows x cols grid on which blocks of letters are laid. It records
// which block and letter stand in every cell and the rectangle the placed blocks cover, and
// answers the questions of a letter-block puzzle: which blocks adjoin as in the solution, where
// two blocks meet with letters of one word, where a word can be read and which blocks' letters
// it uses, and which strings touching blocks form along rows and columns.
//
// Reading across goes along a row from its right end to its left end, reading down along a
// column from top to bottom. The scanned area is the placed blocks' rectangle, or the whole
// board while none is placed.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/block.hpp"
#include "platform/display/display.hpp"

class board {
 public:
  struct Options {
    int rows = 0, cols = 0;
    int actCols = 0;  // columns of the solution grid (getAdjacentGroups)
  };
  static std::shared_ptr<board> create(Options options);

  struct Cell {
    BlockLetter letter;
    std::shared_ptr<block> owner;
  };

  int rows = 0, cols = 0, actCols = 0;
  std::map<std::string, std::shared_ptr<block>> blocks;
  std::optional<CellRect> inRect;
  // Occupied cells by row, then column; a row appears once something has touched it.
  std::map<int, std::map<int, Cell>> letters;

  void place(const std::shared_ptr<block>& b);
  void unplace(const std::shared_ptr<block>& b);
  bool checkEmpty(const std::vector<CellPos>& positions) const;
  void updateInRect();
  // The occupied cell, or nullptr for a free one.
  const Cell* at(int row, int col) const;

  struct Rect {
    double x = 0, y = 0, width = 0, height = 0;  // centre and size in display units
  };
  std::optional<Rect> getWrapperRect() const;

  // Debugging views: a rectangle over inRect and a square at its centre in parent (replacing
  // the last ones), and the board on the console, one line per row ("x" a free cell, else the
  // occupying block's id).
  void show(const platform::Ref<platform::Group>& parent);
  void print() const;

  // The blocks that adjoin b as in the solution around rect (letters read as solution
  // indexes); empty unless there are at least two.
  std::vector<std::shared_ptr<block>> getAdjacentGroups(const CellRect& rect, const block& b) const;

  // Every place in rect (widened by a cell) where two blocks touch with letters of one word.
  struct Joint {
    int id = 0;
    int direction = 1;  // 1 across, 2 down
    std::shared_ptr<block> a, b;
    std::string aText, bText;  // aText followed by bText reads the joined word
  };
  std::vector<Joint> getAdjacentGroups2(const CellRect& rect) const;

  // Where a word reads on the board: one entry per letter, the block and the letter's place in
  // it (from 1); nothing when the word is not on the board.
  struct LetterUse {
    std::shared_ptr<block> owner;
    int row = 0, col = 0;
  };
  std::optional<std::vector<LetterUse>> getBlocks(const std::string& text) const;

  // The strings touching blocks form along rows and then columns, of three letters or more,
  // each followed by "v" when its first run shares a word with all the others, else "x".
  std::vector<std::string> getWords() const;

 private:
  CellRect scanned() const;
  struct Found {
    CellPos end;
    int n = 0;
    bool down = false;
  };
  std::optional<Found> find(const std::vector<std::string>& word) const;
  platform::WeakRef<platform::DisplayObject> shownRect_, shownCentre_;
};
