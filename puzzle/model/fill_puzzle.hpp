#pragma once
// The scattered-word puzzle (kind FillWord) and its proverb variant (mthl): a small grid of
// letters in which the player traces the words of a picture. Found words of an unfinished
// puzzle are kept in the store "puzzles_stats_file_1" (shared with the syllable puzzle) under
// "foundwords" -> puzzle id -> the places in `words` of the found words, in the order found.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.hpp"
#include "puzzle/model/hints_manager.hpp"
#include "puzzle/model/puzzle.hpp"

class comm_datasaver;

class FillPuzzle : public Puzzle {
 public:
  // One check mark on the picture: an offset from the picture's centre in the picture's own
  // units, with an optional scale (the board writes 1 when it draws one without).
  struct Mark {
    double x = 0;
    double y = 0;
    std::optional<double> scale;
  };
  // Where a word is shown on the picture.
  struct PictureEntry {
    std::vector<Mark> marks;   // one mark, or several when the record gives a list of them
    std::optional<int> ext;    // on a sheet level: the word's frame in the sheet
    // The display objects the board makes for the word, by the board's own names.
    std::map<std::string, platform::Ref<platform::DisplayObject>> objects;
  };

  // nullptr (and a console line) for a record that is refused.
  static std::shared_ptr<FillPuzzle> create(const Json& record);
  // Empties the whole store puzzles_stats_file_1 (the found words of both kinds that share it).
  static void clearStats();

  std::vector<std::string> letters;          // cell letters in cell-index order; "x" = stone
  std::vector<std::vector<Cell>> words;      // each word's cells in reading order
  std::vector<std::vector<Cell>> foundWords;  // in the order found
  std::set<int> cellUsed;                    // cell indices of found words
  std::map<std::string, std::vector<int>> wordsToCells;  // text -> cell indices (later wins)
  // Present only when the record has pos: text -> picture entry (later wins); the same
  // entries by word place are in pictureEntries (nullptr for a word without one).
  std::optional<std::map<std::string, std::shared_ptr<PictureEntry>>> wordToPos;
  std::vector<std::shared_ptr<PictureEntry>> pictureEntries;
  std::vector<std::pair<std::string, int>> visibleWords;  // {text, 1-based position}

  bool mthl = false;
  bool thel = false;
  bool hideHeader = true;   // false: the header band stays
  bool hideScale = false;
  bool noScale = true;      // not the record's doScale
  std::string bgColor;
  std::string header;
  std::string onSolved;     // a registered solved script, or ""
  std::optional<double> scaleBy;
  std::optional<double> titleDx;
  std::shared_ptr<const Json> sheetInfo;  // nullptr without a picture sheet
  std::unique_ptr<::hintsManager> hintsManager;  // the hint state of this puzzle

  std::vector<std::string> getWords() const;
  std::vector<std::string> getExposedWords() const;
  const std::vector<Cell>& getWordCells(const std::vector<Cell>& word) const { return word; }
  std::string cellsToWord(const std::vector<Cell>& cells) const;
  bool isAvailable(Cell cell) const;
  // The word the traced cells spell, as its cells in the word's own order; nothing when the
  // trace is no unfound word. Of several words with one text, the first unfound one whose
  // cells are the traced cells is taken, so each of them can be found.
  std::optional<std::vector<Cell>> isWord(const std::vector<Cell>& cells) const;
  void addFoundWord(const std::vector<Cell>& cells);
  bool finished() const override;
  void exposeNext(bool doNotStore = false);
  std::pair<bool, std::vector<Cell>> getExposed() const;
  std::optional<std::vector<Cell>> getUnfoundWord() const;
  void loadStatus();
  void saveStatus();
  void resetStatus() override;

 protected:
  Json hintUnfoundWord() const override;
  Json hintWordCells(const Json& word) const override;

 private:
  friend class Puzzle;
  FillPuzzle() = default;
  bool readRecord(puzzleRecord::Reader& reader);
  std::optional<int> placeOf(const std::vector<Cell>& cells) const;
  std::string wordText(const std::vector<Cell>& word) const { return cellsToWord(word); }

  std::vector<int> foundPlaces_;  // 1-based places in words, in the order found
  std::shared_ptr<comm_datasaver> store_;
};
