/*
 * Builds words from numbered syllable tiles and tracks which words are found and which tiles are
 * used up. readRecord spells each word by joining the tiles its cells name. addFoundWord records
 * the word, its place and its tiles, then informs the hint state and saves; loadStatus rebuilds
 * the same state from the two stored lists. foundWords and foundPlaces_ grow together, while
 * consumed_ holds only words built from tiles other than their own.
 */
#include "puzzle/model/syll_puzzle.hpp"

#include <algorithm>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "puzzle/model/kind_factory.hpp"

namespace {
constexpr const char* kStore = "puzzles_stats_file_1";
// Holds the places of the found words in the order they were found: [3, 1] means the third word,
// then the first.
constexpr const char* kFoundKey = "foundwords";
constexpr const char* kCellsKey = "syllcells";

std::vector<int> indicesFromJson(const platform::Json& cells) {
  std::vector<int> out;
  for (const auto& c : cells) out.push_back(c.get<int>());
  return out;
}
}  // namespace

std::shared_ptr<SyllPuzzle> SyllPuzzle::create(const Json& record) {
  return makeStored<SyllPuzzle>("SyllPuzzle", record, kStore);
}

bool SyllPuzzle::readRecord(puzzleRecord::Reader& r) {
  if (!readPictureKind(r, Type::Syllable, "a syllable record")) return false;
  if (const Json* list = r.array("syllables", true)) {
    // Fewer texts than cells are allowed, so tile numbers are checked against the list itself and
    // not against the grid.
    if (static_cast<int>(list->size()) > rows * cols) r.fail("syllables holds more than rows x cols texts");
    for (const auto& s : *list) {
      if (!s.is_string()) {
        r.fail("syllables holds a value that is not a text");
        break;
      }
      syllables.push_back(s.get<std::string>());
    }
  }
  if (const Json* list = r.array("words", true)) {
    if (list->empty()) r.fail("has no words");
    for (const auto& w : *list) {
      if (!w.is_array() || w.empty()) {
        r.fail("has an empty word");
        break;
      }
      std::vector<int> cells;
      std::string text;
      for (const auto& c : w) {
        auto idx = puzzleRecord::wholeNumber(c);
        // Needs syllables to be read already. Tile numbers count from 1, so cells [2, 1] over
        // "NA", "BA" spell "BANA".
        if (!idx || *idx < 1 || *idx > static_cast<std::int64_t>(syllables.size())) {
          r.fail("has a word cell outside the syllables");
          break;
        }
        cells.push_back(static_cast<int>(*idx));
        text += syllables[static_cast<std::size_t>(*idx - 1)];
      }
      wordsCells.push_back(std::move(cells));
      words.push_back(std::move(text));
    }
  }
  header = r.text("header", false).value_or("");
  bgColor = r.text("bgColor", false).value_or("");
  // Tested first so that an absent member leaves the default in place.
  if (r.has("hideScale")) hideScale = puzzleRecord::flag(r.record(), "hideScale");
  if (auto name = r.text("draws", false)) wordDraw = wordDrawUtils::HiddenWordMap::load(*name);
  return r.ok();
}

bool SyllPuzzle::isFound(const std::string& word) const {
  return std::find(foundWords.begin(), foundWords.end(), word) != foundWords.end();
}

std::optional<int> SyllPuzzle::placeOf(const std::string& word) const {
  auto it = std::find(words.begin(), words.end(), word);
  if (it == words.end()) return std::nullopt;
  return static_cast<int>(it - words.begin()) + 1;
}

bool SyllPuzzle::isAvailable(int idx) const {
  return idx >= 1 && idx <= static_cast<int>(syllables.size()) && !cellUsed.count(idx);
}

std::optional<std::vector<int>> SyllPuzzle::getWordCells(const std::string& word) const {
  auto place = placeOf(word);
  if (!place) return std::nullopt;
  return wordsCells[static_cast<std::size_t>(*place - 1)];
}

bool SyllPuzzle::isNewWord(const std::string& text) const { return placeOf(text) && !isFound(text); }

bool SyllPuzzle::isPartOfNewWord(const std::string& text) const {
  if (isFound(text)) return false;
  // compare stops at the end of a shorter word: "BA" begins "BANANA", but "BANANAS" does not.
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& w) { return w.compare(0, text.size(), text) == 0 && w.size() >= text.size(); });
}

void SyllPuzzle::addFoundWord(const std::string& word, bool builtFromOtherTiles,
                              const std::optional<std::vector<int>>& consumedCells) {
  if (isFound(word)) return;
  auto place = placeOf(word);
  if (!place) {
    platform::console::print("SyllPuzzle: \"" + word.substr(0, 80) + "\" is no word of \"" + puzzleId + "\"");
    return;
  }
  foundWords.push_back(word);
  foundPlaces_.push_back(*place);
  const auto& cells = wordsCells[static_cast<std::size_t>(*place - 1)];
  // The same text may come from other tiles. If the word at place 2 owns tiles 3 and 7 but was
  // built from 3 and 9, then 3 and 9 are used up, 7 stays available, and the difference is kept
  // for saving.
  if (consumedCells && *consumedCells != cells) {
    consumed_[*place] = *consumedCells;
    cellUsed.insert(consumedCells->begin(), consumedCells->end());
  } else {
    cellUsed.insert(cells.begin(), cells.end());
  }
  // The hint state gets the word's own cells, even if other tiles were used. The word is already
  // in foundWords, so hintUnfoundWord passes over it.
  hintsManager->foundWord(Json(cells), builtFromOtherTiles);
  saveStatus();
}

bool SyllPuzzle::finished() const { return foundWords.size() == words.size(); }

std::optional<std::pair<std::string, int>> SyllPuzzle::getUnfoundWord() const {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!isFound(words[i])) return std::make_pair(words[i], static_cast<int>(i) + 1);
  return std::nullopt;
}

void SyllPuzzle::exposeNext(bool doNotStore) { hintsManager->exposeNext(doNotStore); }

std::pair<bool, std::vector<int>> SyllPuzzle::getExposed() const {
  auto [full, cells] = hintsManager->getExposedLetters();
  return {full, indicesFromJson(cells)};
}

// An empty text with no cells means that there is no current hint word.
std::pair<std::string, std::vector<int>> SyllPuzzle::getCurrWordHint() const {
  const Json& word = hintsManager->currentWord;
  if (!word.is_string()) return {"", {}};
  return {word.get<std::string>(), indicesFromJson(hintsManager->getExposedLetters().second)};
}

platform::Json SyllPuzzle::hintUnfoundWord() const {
  auto w = getUnfoundWord();
  return w ? Json(w->first) : Json(nullptr);
}

platform::Json SyllPuzzle::hintWordCells(const Json& word) const {
  if (!word.is_string()) return Json::array();
  auto cells = getWordCells(word.get<std::string>());
  return cells ? Json(*cells) : Json::array();
}

void SyllPuzzle::loadStatus() {
  cellUsed.clear();
  foundWords.clear();
  foundPlaces_.clear();
  consumed_.clear();
  if (alreadyHasStars) return;
  const Json stored = storedProgress(*store_, kFoundKey);
  if (stored.is_null()) return;
  // Cells consumed in place of a word's own: [place, cell, ...] with cells of the grid.
  std::map<int, std::vector<int>> consumed;
  // Read before the found places, because the loop over them must know which words used other
  // tiles.
  const Json cellsStored = storedProgress(*store_, kCellsKey);
  if (cellsStored.is_array()) {
    for (const auto& e : cellsStored) {
      if (!e.is_array() || e.size() < 2) continue;
      std::vector<int> values;
      for (const auto& c : e)
        if (auto v = puzzleRecord::wholeNumber(c); v && *v >= 1 && *v <= 100000) values.push_back(static_cast<int>(*v));
      // A single bad value drops the whole entry, as a partial tile list would free or use up the
      // wrong tiles. The first value is the place, the rest are tiles.
      if (values.size() != e.size() || values.front() > static_cast<int>(words.size())) continue;
      std::vector<int> cells(values.begin() + 1, values.end());
      if (std::all_of(cells.begin(), cells.end(), [&](int c) { return c <= static_cast<int>(syllables.size()); }))
        consumed[values.front()] = std::move(cells);
    }
  }
  for (const auto& v : stored) {
    auto place = puzzleRecord::wholeNumber(v);
    if (!place || *place < 1 || *place > static_cast<std::int64_t>(words.size())) continue;
    const auto& word = words[static_cast<std::size_t>(*place - 1)];
    // A place stored twice would otherwise put the word into foundWords twice.
    if (isFound(word)) continue;
    foundWords.push_back(word);
    foundPlaces_.push_back(static_cast<int>(*place));
    if (auto it = consumed.find(static_cast<int>(*place)); it != consumed.end()) {
      cellUsed.insert(it->second.begin(), it->second.end());
      // Kept in consumed_ as well, so the next saveStatus writes it again; without this the
      // replaced tiles would be lost on that save.
      consumed_[it->first] = it->second;
      continue;
    }
    const auto& cells = wordsCells[static_cast<std::size_t>(*place - 1)];
    cellUsed.insert(cells.begin(), cells.end());
  }
}

void SyllPuzzle::saveStatus() {
  if (alreadyHasStars) return;
  if (!consumed_.empty()) {
    Json cells = Json::array();
    for (const auto& [place, list] : consumed_) {
      // Each entry starts with the place: place 2 built from tiles 3 and 9 becomes [2, 3, 9], the
      // form loadStatus reads.
      Json e = Json::array({place});
      for (int c : list) e.push_back(c);
      cells.push_back(std::move(e));
    }
    storeProgress(*store_, kCellsKey, std::move(cells));
  }
  storeProgress(*store_, kFoundKey, foundPlaces_);
}

void SyllPuzzle::resetStatus() {
  // Done in its own statement because the && below could skip it and leave the tile entry behind.
  // When neither key had an entry, nothing was set, so the store is saved directly.
  const bool hadCells = dropProgress(*store_, kCellsKey);
  if (!dropProgress(*store_, kFoundKey) && !hadCells) store_->save();
  foundWords.clear();
  foundPlaces_.clear();
  consumed_.clear();
  cellUsed.clear();
}

// Clears the entire store, so the found words and tiles of all syllable puzzles go, while objects
// already loaded keep their state in memory.
void SyllPuzzle::clearStats() { comm_datasaver::create(kStore)->clear(); }
