#pragma once
// The syllable puzzle (kind Syllable): a grid of syllable tiles from which the player builds
// the words of a picture. Cells are addressed by cell index throughout. Found words are kept
// in the same map of the same store as the scattered-word puzzle ("puzzles_stats_file_1",
// "foundwords" -> puzzle id -> places in `words`). A word found over other cells than its own
// keeps the cells it consumed beside it ("syllcells" -> puzzle id -> [[place, cell, ...], ...]).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/model/hints_manager.hpp"
#include "puzzle/model/puzzle.hpp"
#include "puzzle/sheets/word_draw_utils.hpp"

class comm_datasaver;

class SyllPuzzle : public Puzzle {
 public:
  // nullptr (and a console line) for a record that is refused.
  static std::shared_ptr<SyllPuzzle> create(const Json& record);
  // Empties the shared store puzzles_stats_file_1.
  static void clearStats();

  std::vector<std::string> syllables;          // text of each cell; cells past the end are blank
  std::vector<std::vector<int>> wordsCells;    // each word's cell indices in reading order
  std::vector<std::string> words;              // each word's text
  std::vector<std::string> foundWords;         // in the order found
  std::set<int> cellUsed;
  std::shared_ptr<wordDrawUtils::HiddenWordMap> wordDraw;  // nullptr without a map
  std::string header;
  std::string bgColor;
  bool hideScale = true;
  std::unique_ptr<::hintsManager> hintsManager;

  const std::vector<std::string>& getWords() const { return words; }
  const std::vector<std::string>& getFoundWords() const { return foundWords; }
  // Not used by a found word (and not a blank cell).
  bool isAvailable(int cellIndex) const;
  std::optional<std::vector<int>> getWordCells(const std::string& word) const;
  bool isNewWord(const std::string& text) const;
  bool isPartOfNewWord(const std::string& text) const;
  // The word's cells become used, or the cells the screen consumed for it when it says so
  // (kept with the progress, so the next visit shows the same tiles used).
  void addFoundWord(const std::string& word, bool builtFromOtherTiles = false,
                    const std::optional<std::vector<int>>& consumedCells = std::nullopt);
  bool finished() const override;
  // (text, 1-based place) of the first unfound word.
  std::optional<std::pair<std::string, int>> getUnfoundWord() const;
  void exposeNext(bool doNotStore = false);
  std::pair<bool, std::vector<int>> getExposed() const;
  // (the hinted word, the cells shown so far); ("", []) with no hint.
  std::pair<std::string, std::vector<int>> getCurrWordHint() const;
  void loadStatus();
  void saveStatus();
  void resetStatus() override;

 protected:
  Json hintUnfoundWord() const override;
  Json hintWordCells(const Json& word) const override;

 private:
  friend class Puzzle;
  SyllPuzzle() = default;
  bool readRecord(puzzleRecord::Reader& reader);
  std::optional<int> placeOf(const std::string& word) const;
  bool isFound(const std::string& word) const;
  std::vector<int> foundPlaces_;
  std::map<int, std::vector<int>> consumed_;  // place -> cells, where they are not the word's own
  std::shared_ptr<comm_datasaver> store_;
};
