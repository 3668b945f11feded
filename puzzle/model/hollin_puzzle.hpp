#pragma once
// The word-search puzzle (kind Hollin): the words of a picture laid in straight lines in eight
// compass directions through a grid of letters. Word states of an unfinished puzzle are kept
// in the store "hollin_s" under "foundwords" -> puzzle id -> one state per word.
//
// Word texts are compared with their blanks and hyphens removed, both where a word's cells
// are laid out and where a traced line is judged, so every word can be found.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.hpp"
#include "puzzle/model/hints_manager.hpp"
#include "puzzle/model/puzzle.hpp"

class comm_datasaver;

class HollinPuzzle : public Puzzle {
 public:
  static constexpr int WORD_FOUND = 1;
  static constexpr int WORD_VISIBLE = 2;  // not found: every word starts so
  static inline const std::string emptyLetter = " ";

  // The record's word entry {r, c, d, w, pos[, ext]}.
  struct WordEntry {
    int r = 0;
    int c = 0;
    std::string d;
    std::string w;
    std::vector<double> pos;  // x, y[, check-mark scale[, frame]]
    // ext: with a sheet {frame[, x, y]}; without one {picture file in x/hollin/, x, y}.
    std::optional<int> extFrame;
    std::string extFile;
    std::optional<double> extX, extY;
    bool hasExt = false;
    // The display objects the board makes for the word, by the board's own names.
    std::map<std::string, platform::Ref<platform::DisplayObject>> objects;
  };

  // nullptr (and a console line) for a record that is refused.
  static std::shared_ptr<HollinPuzzle> create(const Json& record);
  // Empties the whole store hollin_s.
  static void clearStats();
  // The ids of the tutorial puzzles, whose stored states are never loaded.
  static bool isTrainingId(const std::string& id) { return id == "1" || id == "5"; }
  // A word text as it is matched: blanks and hyphens removed.
  static std::string normalise(const std::string& text);

  std::vector<std::string> letters;  // one per cell (joint suffixes appended); " " = empty cell
  std::vector<std::string> words;
  std::map<std::string, std::shared_ptr<WordEntry>> wordToPos;  // the first word of a text
  std::vector<std::shared_ptr<WordEntry>> entries;             // by word place
  std::vector<int> wordsStatus;
  std::string title;
  bool hideScale = false;
  bool hideHeader = true;
  bool thel = false;
  std::string bgColor;
  std::optional<double> maxFv;
  std::map<int, std::string> joints;  // cell index -> suffix
  bool noScale = true;
  bool fillVertically = false;
  std::shared_ptr<const Json> sheetInfo;
  std::unique_ptr<::hintsManager> hintsManager;

  const std::vector<std::string>& getLetters() const { return letters; }
  // The cells of the first word with that text; empty for a text that is no word.
  std::vector<Cell> getWordCells(const std::string& word) const;
  std::vector<Cell> getWordCellsAt(int place) const;
  std::optional<std::vector<double>> itemToPos(const std::string& word) const;
  std::vector<std::pair<std::string, int>> getWordsList() const;
  std::string cellsToWord(const std::vector<Cell>& cells) const;
  // The first unfound word whose text matches, as written; nothing otherwise.
  std::optional<std::string> isWord(const std::string& text) const;
  void addFoundWord(const std::string& word, const std::vector<Cell>& tracedCells);
  bool foundAll() const;
  bool finished() const override { return foundAll(); }
  std::optional<std::pair<std::string, int>> getUnfoundWord() const;
  void exposeNext(bool doNotStore = false);
  std::pair<bool, std::vector<Cell>> getExposed() const;
  void loadStatus();
  void savePuzzleStatus();
  void resetStatus() override;

 protected:
  Json hintUnfoundWord() const override;
  Json hintWordCells(const Json& word) const override;

 private:
  friend class Puzzle;
  HollinPuzzle() = default;
  bool readRecord(puzzleRecord::Reader& reader);
  std::optional<std::vector<Cell>> layOut(const WordEntry& entry) const;

  std::vector<std::vector<Cell>> cells_;  // each word's cells, by place
  std::shared_ptr<comm_datasaver> store_;
};
