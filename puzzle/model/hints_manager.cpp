/*
 * Tracks one hinted word and how many of its cells are shown, and stores the pair under the puzzle
 * id. The words stay with the puzzle: this code handles a word as plain JSON and asks the puzzle
 * for its cells. A null currentWord with count 0 means no hint.
 */
#include "puzzle/model/hints_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "puzzle/model/puzzle.hpp"
#include "puzzle/model/puzzle_config.hpp"

hintsManager::hintsManager(Puzzle& owner) : puzzle(owner) {
  store_ = comm_datasaver::create("hint_status" + std::to_string(static_cast<int>(owner.type)));
}

std::unique_ptr<hintsManager> hintsManager::create(Puzzle& puzzle) {
  return std::make_unique<hintsManager>(puzzle);
}

void hintsManager::takeNewWord() {
  currentWord = puzzle.hintUnfoundWord();
  // A new word starts with its first cell shown; with no unfound word left the state stays empty.
  exposedLetters = currentWord.is_null() ? 0 : 1;
}

void hintsManager::exposeNext(bool doNotStore) {
  if (currentWord.is_null()) {
    takeNewWord();
  } else {
    auto cells = puzzle.hintWordCells(currentWord);
    // A word of 3 cells goes through counts 1, 2, 3; the next hint asks for an unfound word again,
    // which can be the same one, back at 1.
    if (exposedLetters >= static_cast<int>(cells.size()))
      takeNewWord();
    else
      ++exposedLetters;
  }
  if (!doNotStore) saveStatus();
}

std::pair<bool, platform::Json> hintsManager::getExposedLetters() const {
  if (currentWord.is_null()) return {false, Json::array()};
  auto cells = puzzle.hintWordCells(currentWord);
  Json shown = Json::array();
  for (int i = 0; i < exposedLetters && i < static_cast<int>(cells.size()); ++i) shown.push_back(cells[i]);
  return {shown.size() == cells.size(), shown};
}

void hintsManager::endHint() {
  currentWord = nullptr;
  exposedLetters = 0;
  saveStatus();
}

void hintsManager::foundWord(const Json& cells, bool builtFromOtherTiles) {
  if (currentWord.is_null()) return;
  // This test comes before the cell comparison because here the hint ends whichever word was
  // found.
  if (puzzleConfig::sylResetHint() && puzzle.type == Puzzle::Type::Syllable && builtFromOtherTiles) {
    endHint();
    return;
  }
  if (cells == puzzle.hintWordCells(currentWord)) endHint();
}

void hintsManager::loadStatus() {
  currentWord = nullptr;
  exposedLetters = 0;
  if (puzzle.alreadyHasStars) return;
  Json entry = store_->get(puzzle.puzzleId);
  if (entry.is_null()) return;
  // [hinted word, count shown]; an entry that no longer fits the puzzle is dropped.
  if (entry.is_array() && entry.size() == 2 && puzzleRecord::wholeNumber(entry[1])) {
    auto cells = puzzle.hintWordCells(entry[0]);
    auto count = *puzzleRecord::wholeNumber(entry[1]);
    if (!cells.empty() && count >= 0) {
      currentWord = entry[0];
      // The count is capped at the word's length: a stored 9 for a word of 4 cells becomes 4.
      exposedLetters = static_cast<int>(std::min<std::int64_t>(count, static_cast<std::int64_t>(cells.size())));
      return;
    }
  }
  platform::console::print("hintsManager: stored hint of \"" + puzzle.puzzleId + "\" fits no word; dropped");
}

void hintsManager::saveStatus() {
  if (puzzle.alreadyHasStars) return;
  // Null stands for no hint, and loadStatus takes it as such without a console line.
  if (currentWord.is_null() && exposedLetters == 0)
    store_->set(puzzle.puzzleId, nullptr);
  else
    store_->set(puzzle.puzzleId, Json::array({currentWord, exposedLetters}));
}
