#pragma once
// The paid hint of the word-list kinds (scattered words, syllables, word search): the first
// hint picks the first word not yet found and shows its first letter (or syllable), each
// further hint one more. The state is kept per puzzle in the store "hint_status" followed by
// the kind number, as [hinted word, count shown]; an entry exists only while a word is hinted.
#include <memory>
#include <utility>

#include "platform/core/event_bus.hpp"  // platform::Json

class Puzzle;
class comm_datasaver;

class hintsManager {
 public:
  using Json = platform::Json;

  // A state with no word and 0 letters, bound to the store of the puzzle's kind. The puzzle
  // calls loadStatus right after.
  static std::unique_ptr<hintsManager> create(Puzzle& puzzle);

  // One more hint: a new word when none is hinted or the hinted one is fully shown, else one
  // more cell. Stored unless doNotStore.
  void exposeNext(bool doNotStore = false);
  // (fully shown, the cells shown so far in reading order); (false, []) with no word.
  std::pair<bool, Json> getExposedLetters() const;
  // A word was found: ends the hint when the cells are the hinted word's (same cells, same
  // order), or, on a syllable puzzle with sylResetHint on, whenever the word was built from
  // other tiles than its own.
  void foundWord(const Json& cells, bool builtFromOtherTiles = false);
  void loadStatus();
  void saveStatus();

  Puzzle& puzzle;
  Json currentWord;        // null: no word hinted
  int exposedLetters = 0;

  explicit hintsManager(Puzzle& owner);

 private:
  void takeNewWord();
  void endHint();
  std::shared_ptr<comm_datasaver> store_;
};
