/*
 * Builds a scattered-word puzzle from a JSON record, matches traced cells against its words and
 * keeps the found ones in a store. Progress is held in foundPlaces_, foundWords and cellUsed,
 * which must change together; the places are 1-based positions in words. A trace goes through
 * isWord first, and the cells it returns are what addFoundWord takes. Hints are passed on to
 * hintsManager, which asks back through hintUnfoundWord and hintWordCells.
 */
#include "puzzle/model/fill_puzzle.hpp"

#include <algorithm>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "puzzle/model/kind_factory.hpp"
#include "puzzle/sheets/level_assets.hpp"

namespace {

constexpr const char* kStore = "puzzles_stats_file_1";
constexpr const char* kFoundKey = "foundwords";

// Accepts [x, y] or [x, y, scale]. Requiring numbers is also what tells one mark from a list of
// marks: [10, 20] passes, [[10, 20], [30, 40]] does not, as its items are arrays.
bool isMark(const platform::Json& v) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
  for (const auto& n : v)
    if (!n.is_number()) return false;
  return true;
}

FillPuzzle::Mark readMark(const platform::Json& v) {
  FillPuzzle::Mark m;
  m.x = v[0].get<double>();
  m.y = v[1].get<double>();
  if (v.size() > 2) m.scale = v[2].get<double>();
  return m;
}

}  // namespace

std::shared_ptr<FillPuzzle> FillPuzzle::create(const Json& record) {
  return makeStored<FillPuzzle>("FillPuzzle", record, kStore);
}

bool FillPuzzle::readRecord(puzzleRecord::Reader& r) {
  if (!readPictureKind(r, Type::FillWord, "a scattered-word record")) return false;
  const int cellCount = rows * cols;

  if (const Json* list = r.array("letters", true)) {
    if (static_cast<int>(list->size()) != cellCount) r.fail("letters does not hold rows x cols letters");
    for (const auto& l : *list) {
      if (!l.is_string()) {
        r.fail("letters holds a value that is not a text");
        break;
      }
      letters.push_back(l.get<std::string>());
    }
  }
  if (const Json* list = r.array("words", true)) {
    if (list->empty()) r.fail("has no words");
    for (const auto& w : *list) {
      std::vector<Cell> cells;
      if (!w.is_array() || w.empty()) {
        r.fail("has an empty word");
        break;
      }
      for (const auto& c : w) {
        auto idx = puzzleRecord::wholeNumber(c);
        // Cell indices run from 1 to rows x cols: a 4 x 5 grid accepts 1 to 20 and refuses 0 and
        // 21.
        if (!idx || *idx < 1 || *idx > cellCount) {
          r.fail("has a word cell outside the grid");
          break;
        }
        cells.push_back(indexToCell(static_cast<int>(*idx)));
      }
      words.push_back(std::move(cells));
    }
  }
  // Stop here on any fault so far: wordText below looks up letters by cell index, which needs a
  // letter for every cell and words that stay inside the grid.
  if (!r.ok()) return false;

  for (const auto& w : words) {
    std::vector<int> indices;
    for (const auto& c : w) indices.push_back(cellToIndex(c));
    wordsToCells[wordText(w)] = indices;  // of two words with one text, the later is kept here
  }

  if (const Json* list = r.array("visibleWords", false)) {
    // A position may point one past the list as it has grown so far: with 3 words the first
    // visible word may take 1 to 4, the second 1 to 5. getWords inserts in the same order, so
    // these limits match its list.
    std::size_t shown = words.size();
    for (const auto& v : *list) {
      auto at = v.is_array() && v.size() == 2 && v[0].is_string() ? puzzleRecord::wholeNumber(v[1]) : std::nullopt;
      if (!at || *at < 1 || static_cast<std::size_t>(*at) > shown + 1) {
        r.fail("has a malformed visible word");
        break;
      }
      visibleWords.emplace_back(v[0].get<std::string>(), static_cast<int>(*at));
      ++shown;
    }
  }

  mthl = puzzleRecord::flag(r.record(), "mthl");
  thel = puzzleRecord::flag(r.record(), "thel");
  hideScale = puzzleRecord::flag(r.record(), "hideScale");
  noScale = !puzzleRecord::flag(r.record(), "doScale");
  // Absent keeps the default true, and just an explicit false leaves the header band on; any other
  // value hides it.
  if (const Json* h = r.find("hideHeader")) hideHeader = !(h->is_boolean() && !h->get<bool>());
  bgColor = r.text("bgColor", false).value_or("");
  header = r.text("header", false).value_or(mthl ? "إكشف المثل" : "");
  scaleBy = r.number("scaleBy", false);
  titleDx = r.number("dx", false);

  if (auto script = r.text("onSolved", false)) {
    if (levelAssets::isRegistered(*script, levelAssets::Kind::SolvedScript))
      onSolved = *script;
    else
      platform::console::print("FillPuzzle: no solved script \"" + script->substr(0, 80) + "\"; none is run");
  }

  // sheetFile wins over an inline sheetInfo. The sheet has to be settled before pos is read,
  // because the picture entries take their frames from its presence.
  if (auto name = r.text("sheetFile", false)) {
    sheetInfo = levelAssets::loadDescriptor(*name);
  } else if (const Json* inline_ = r.object("sheetInfo", false)) {
    if (auto why = levelAssets::checkDescriptor(*inline_))
      r.fail("sheetInfo " + *why);
    else
      sheetInfo = std::make_shared<const Json>(*inline_);
  }

  if (const Json* pos = r.array("pos", false)) {
    wordToPos.emplace();
    pictureEntries.resize(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      const Json* entry = i < pos->size() && !(*pos)[i].is_null() ? &(*pos)[i] : nullptr;
      std::shared_ptr<PictureEntry> pe;
      // On a sheet the frame follows the word's place, so the first word has frame 1; reordering
      // the words in a record changes their frames.
      const std::optional<int> frame = sheetInfo ? std::optional<int>(static_cast<int>(i) + 1) : std::nullopt;
      if (entry) {
        pe = std::make_shared<PictureEntry>();
        pe->ext = frame;
        if (isMark(*entry)) {
          pe->marks.push_back(readMark(*entry));
        } else if (entry->is_array() && !entry->empty() &&
                   std::all_of(entry->begin(), entry->end(), [](const Json& m) { return isMark(m); })) {
          for (const auto& m : *entry) pe->marks.push_back(readMark(m));
        } else {
          r.fail("has a malformed pos entry");
          break;
        }
      } else if (sheetInfo) {
        // A sheet word without a pos entry still gets one mark at the picture's centre; without a
        // sheet its entry stays nullptr.
        pe = std::make_shared<PictureEntry>();
        pe->ext = frame;
        pe->marks.push_back({0, 0, std::nullopt});
      }
      pictureEntries[i] = pe;
      // Both containers share one entry object, so display objects put into it through one are
      // seen through the other.
      if (pe) (*wordToPos)[wordText(words[i])] = pe;
    }
  }
  return r.ok();
}

std::vector<std::string> FillPuzzle::getWords() const {
  std::vector<std::string> list;
  for (const auto& w : words) list.push_back(wordText(w));
  for (const auto& [text, at] : visibleWords) {
    // Each insertion shifts what follows it: words A, B, C with visible X at 2 and Y at 1 give A X
    // B C, then Y A X B C.
    auto place = std::clamp<std::size_t>(static_cast<std::size_t>(at), 1, list.size() + 1);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(place - 1), text);
  }
  return list;
}

std::vector<std::string> FillPuzzle::getExposedWords() const {
  std::vector<std::string> list;
  for (const auto& v : visibleWords) list.push_back(v.first);
  return list;
}

// Cells outside the grid add nothing, so the text may cover fewer cells than were passed.
std::string FillPuzzle::cellsToWord(const std::vector<Cell>& cells) const {
  std::string text;
  for (const auto& c : cells)
    if (inGrid(c)) text += letters[static_cast<std::size_t>(cellToIndex(c) - 1)];
  return text;
}

bool FillPuzzle::isAvailable(Cell cell) const {
  if (!inGrid(cell)) return false;
  int idx = cellToIndex(cell);
  // The grid test above must come first, since idx - 1 is used directly as a place in letters.
  return !cellUsed.count(idx) && letters[static_cast<std::size_t>(idx - 1)] != "x";
}

std::optional<std::vector<Cell>> FillPuzzle::isWord(const std::vector<Cell>& cells) const {
  if (cells.empty()) return std::nullopt;
  for (const auto& c : cells)
    if (!inGrid(c)) return std::nullopt;
  const std::string text = cellsToWord(cells);
  // A quick way out for text that no word has; the cells themselves are compared below.
  if (!wordsToCells.count(text)) return std::nullopt;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto& word = words[i];
    if (word.size() != cells.size() || wordText(word) != text) continue;
    if (std::find(foundPlaces_.begin(), foundPlaces_.end(), static_cast<int>(i) + 1) != foundPlaces_.end()) continue;
    // Every traced cell must be one of the word's cells; the answer is the word's own order.
    std::vector<bool> taken(word.size(), false);
    bool fits = true;
    // Text and cells are checked apart, so order may differ: for a word "aba" on cells 1, 2, 3 the
    // trace 3, 2, 1 also reads "aba" and is returned as 1, 2, 3. The trace 1, 2, 1 is refused
    // because taken lets a cell count once.
    for (const auto& c : cells) {
      auto it = std::find(word.begin(), word.end(), c);
      if (it == word.end() || taken[static_cast<std::size_t>(it - word.begin())]) {
        fits = false;
        break;
      }
      taken[static_cast<std::size_t>(it - word.begin())] = true;
    }
    if (fits) return word;
  }
  return std::nullopt;
}

// Compares cells in order, unlike isWord, so a trace in another order has to be replaced by
// isWord's result before it gets here.
std::optional<int> FillPuzzle::placeOf(const std::vector<Cell>& cells) const {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] == cells &&
        std::find(foundPlaces_.begin(), foundPlaces_.end(), static_cast<int>(i) + 1) == foundPlaces_.end())
      return static_cast<int>(i) + 1;
  return std::nullopt;
}

void FillPuzzle::addFoundWord(const std::vector<Cell>& cells) {
  // Adding a word again changes nothing and writes nothing.
  if (std::find(foundWords.begin(), foundWords.end(), cells) != foundWords.end()) return;
  auto place = placeOf(cells);
  if (!place) {
    platform::console::print("FillPuzzle: the cells given as found are no word of \"" + puzzleId + "\"");
    return;
  }
  foundPlaces_.push_back(*place);
  foundWords.push_back(cells);
  for (const auto& c : cells) cellUsed.insert(cellToIndex(c));
  // The hint compares cells in order too, so it gets the word's own order and ends if this was the
  // hinted word.
  hintsManager->foundWord(cellsToJson(cells));
  saveStatus();
}

// Comparing counts is enough, as addFoundWord and loadStatus keep repeats out; readRecord refuses
// a record without words, so a new puzzle is not finished at once.
bool FillPuzzle::finished() const { return foundWords.size() == words.size(); }

void FillPuzzle::exposeNext(bool doNotStore) { hintsManager->exposeNext(doNotStore); }

std::pair<bool, std::vector<Cell>> FillPuzzle::getExposed() const {
  auto [full, cells] = hintsManager->getExposedLetters();
  return {full, cellsFromJson(cells).value_or(std::vector<Cell>{})};
}

std::optional<std::vector<Cell>> FillPuzzle::getUnfoundWord() const {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (std::find(foundPlaces_.begin(), foundPlaces_.end(), static_cast<int>(i) + 1) == foundPlaces_.end())
      return words[i];
  return std::nullopt;
}

platform::Json FillPuzzle::hintUnfoundWord() const {
  auto w = getUnfoundWord();
  return w ? cellsToJson(*w) : Json(nullptr);
}

platform::Json FillPuzzle::hintWordCells(const Json& word) const {
  auto cells = cellsFromJson(word);
  // The word may come from a stored hint, so it is looked up in the current words; the empty array
  // tells hintsManager that it fits none.
  if (!cells || std::find(words.begin(), words.end(), *cells) == words.end()) return Json::array();
  return cellsToJson(*cells);
}

void FillPuzzle::loadStatus() {
  cellUsed.clear();
  foundWords.clear();
  foundPlaces_.clear();
  // Progress is emptied before this return, so a puzzle that already has stars opens with no word
  // found.
  if (alreadyHasStars) return;
  const Json stored = storedProgress(*store_, kFoundKey);
  if (stored.is_null()) return;
  for (const auto& v : stored) {
    auto place = puzzleRecord::wholeNumber(v);
    // A place that names no word (the record changed since) or repeats one is skipped.
    if (!place || *place < 1 || *place > static_cast<std::int64_t>(words.size())) continue;
    // With 5 words, stored places [2, 2, 9] restore word 2 once. A repeat would make finished
    // count a word twice.
    if (std::find(foundPlaces_.begin(), foundPlaces_.end(), static_cast<int>(*place)) != foundPlaces_.end()) continue;
    foundPlaces_.push_back(static_cast<int>(*place));
    const auto& w = words[static_cast<std::size_t>(*place - 1)];
    foundWords.push_back(w);
    for (const auto& c : w) cellUsed.insert(cellToIndex(c));
  }
}

void FillPuzzle::saveStatus() {
  if (alreadyHasStars || puzzleId == "1") return;  // the tutorial level always starts afresh
  storeProgress(*store_, kFoundKey, foundPlaces_);
}

void FillPuzzle::resetStatus() {
  if (!dropProgress(*store_, kFoundKey)) store_->save();
  // All three go together; a place left in foundPlaces_ would keep isWord from accepting that word
  // again.
  foundWords.clear();
  foundPlaces_.clear();
  cellUsed.clear();
}

void FillPuzzle::clearStats() { comm_datasaver::create(kStore)->clear(); }
