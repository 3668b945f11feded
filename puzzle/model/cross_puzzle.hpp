#pragma once
// The clue-grid puzzles: the picture crossword (kind Crosswrod) and the letter mix (kind
// CookWords). Answers across run from right to left: an across answer's first letter sits in
// its start cell and the following letters in the columns to its left. Solved cells are kept
// in the store "puzzles_stats_file" as one digit per cell under the puzzle id, found bonus
// words as their places under the id followed by "_extra".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/model/puzzle.hpp"

class comm_datasaver;

class CrossClue {
 public:
  using Json = platform::Json;
  static constexpr int DIRECTION_ACROSS = 1;
  static constexpr int DIRECTION_DOWN = 2;

  // nullptr and the fault in `why` for an entry that is malformed.
  static std::shared_ptr<CrossClue> create(const std::string& puzzleId, const Json& entry,
                                           std::string* why = nullptr);

  int row = 0;
  int col = 0;
  int direction = DIRECTION_ACROSS;
  std::string answer;  // as written; it may hold blanks
  std::string question, question2;
  bool thel = false;
  std::string bgColor;
  std::optional<double> xScale, yScale;
  std::string extra;   // extra keyboard letters, so that answer and extra make 10 keys
  std::string clueId;  // puzzle id ":" row ("-" across, "|" down) col
  Json timers;         // the entry's [letter position, seconds] pairs; null without

  Cell getPlacement() const { return {row, col}; }
  int getDirection() const { return direction; }
  // Letters of the answer, blanks not counted.
  int answerLen() const;
  std::string getAnswer(bool withoutBlanks = false) const;
  // The answer's cells: across the start cell then decreasing columns, down increasing rows.
  std::vector<Cell> getPositions() const;
  // question, or question / question2 with one chance in two at every call.
  std::string getQueston() const;
  // The keyboard letters, drawn on the first call (shuffled unless answerOrder) and kept.
  const std::vector<std::string>& getKeybordLetters(bool answerOrder = false);

 private:
  std::optional<std::vector<std::string>> keys_;
};

class CrossPuzzle : public Puzzle {
 public:
  enum Direction : int { ACROSS = 1, DOWN = 2 };

  // nullptr (and a console line) for a record that is refused.
  static std::shared_ptr<CrossPuzzle> create(const Json& record);
  // Empties the whole store puzzles_stats_file.
  static void clearStats();

  std::vector<std::shared_ptr<CrossClue>> clues;
  std::vector<int> status;  // per cell in cell-index order: 1 solved, 0 not
  std::string letters;      // the wheel's letters (letter mix)
  std::vector<std::string> extraWords;
  std::optional<std::vector<int>> extraStatus;  // only with extraWords: places found, in order
  std::string header;
  bool training = false;
  bool hasTimers = false;
  // Only with hasTimers: the sheet of the clue pictures.
  std::string img;
  std::shared_ptr<const Json> sheetInfo;
  std::map<std::string, int> frames;  // the record's frameMap: picture name -> frame

  const std::vector<std::shared_ptr<CrossClue>>& allClues() const { return clues; }
  bool isAvailable(Cell cell) const;
  std::optional<std::string> getCellValue(Cell cell) const;
  // Nothing ("none") for fewer than two cells.
  std::optional<Direction> orientation(const std::vector<Cell>& cells) const;
  // (head, distance) of an answer through the first cell; nothing for no cells.
  std::optional<std::pair<Cell, int>> cellsHead(std::optional<Direction> direction,
                                                const std::vector<Cell>& cells) const;
  std::shared_ptr<CrossClue> getClue(Direction direction, Cell cell) const;
  bool isClueSolved(const CrossClue& clue) const;
  void clueSolved(const CrossClue& clue);
  void letterRevealed(const CrossClue& clue, int position);
  struct ExposedLetter {
    int index = 0;  // position in the answer
    std::string letter;
  };
  std::vector<ExposedLetter> getExposedLetters(const CrossClue& clue) const;
  bool finished() const override;
  // (is a bonus word, was already found); a new bonus word is recorded and stored.
  std::pair<bool, bool> isExtra(const std::string& word);
  void loadStatus();
  void saveStatus();
  void resetStatus() override;

 private:
  CrossPuzzle() = default;
  bool readRecord(puzzleRecord::Reader& reader);
  bool covered(Cell cell) const;
  void computeCells() const;

  mutable std::optional<std::vector<bool>> covered_;
  mutable std::map<int, std::string> answerLetters_;
  std::shared_ptr<comm_datasaver> store_;
};
