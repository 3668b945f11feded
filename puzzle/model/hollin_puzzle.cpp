/*
 * Turns a word-search record into a board and tracks which words are found. readRecord checks the
 * record, joins suffixes onto the grid letters, then has layOut turn each word into the cells of
 * its line. words, entries, cells_ and wordsStatus run in parallel, indexed by place minus one.
 * addFoundWord marks a word, saves the states and tells the hint state, which can ask back through
 * hintUnfoundWord and hintWordCells. loadStatus must run before any state is read, since it gives
 * wordsStatus its size.
 */
#include "puzzle/model/hollin_puzzle.hpp"

#include <algorithm>
#include <charconv>

#include "foundation/helpers/string_utils.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "puzzle/model/kind_factory.hpp"
#include "puzzle/sheets/level_assets.hpp"

namespace {

constexpr const char* kStore = "hollin_s";
constexpr const char* kFoundKey = "foundwords";

// One step along a direction as a row and column change. Rows count downward, so from (3, 3) "NE"
// leads to (2, 4), then (1, 5). The match is exact: "ne" gives nothing.
std::optional<std::pair<int, int>> stepOf(const std::string& d) {
  static const std::map<std::string, std::pair<int, int>> steps{
      {"N", {-1, 0}}, {"NE", {-1, 1}}, {"E", {0, 1}},  {"SE", {1, 1}},
      {"S", {1, 0}},  {"SW", {1, -1}}, {"W", {0, -1}}, {"NW", {-1, -1}},
  };
  auto it = steps.find(d);
  if (it == steps.end()) return std::nullopt;
  return it->second;
}

bool plainFileName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

// Works byte by byte, which suits UTF-8 because the bytes for blank and hyphen never occur inside
// a longer character. "ICE-CREAM CUP" becomes "ICECREAMCUP".
std::string HollinPuzzle::normalise(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch != ' ' && ch != '-') out += ch;
  return out;
}

std::shared_ptr<HollinPuzzle> HollinPuzzle::create(const Json& record) {
  return makeStored<HollinPuzzle>("HollinPuzzle", record, kStore);
}

bool HollinPuzzle::readRecord(puzzleRecord::Reader& r) {
  if (!readPictureKind(r, Type::Hollin, "a word-search record")) return false;
  if (auto text = r.text("letters", true)) {
    letters = stringUtils::strToArr(*text);
    if (static_cast<int>(letters.size()) != rows * cols) r.fail("letters does not hold rows x cols letters");
  }
  if (const Json* map = r.object("joints", false)) {
    for (auto it = map->begin(); it != map->end(); ++it) {
      int cell = 0;
      const std::string& key = it.key();
      auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), cell);
      const Json& v = it.value();
      const Json* suffix = v.is_string() ? &v : (v.is_array() && !v.empty() ? &v[0] : nullptr);
      // The whole key must be a number: "12" passes, while in "12x" parsing stops at the x, short
      // of the end, and the joint is refused.
      if (ec != std::errc() || end != key.data() + key.size() || cell < 1 || cell > rows * cols || !suffix ||
          !suffix->is_string()) {
        r.fail("has a malformed joint");
        break;
      }
      joints[cell] = suffix->get<std::string>();
    }
  }
  // Must come before the joints are applied: the indexing below relies on letters having its full
  // size.
  if (!r.ok()) return false;
  // Joints go in before the words are laid out, because layOut compares the joined texts. A suffix
  // "A" on cell 7 turns letters[6] from "L" into "LA".
  for (const auto& [cell, suffix] : joints) letters[static_cast<std::size_t>(cell - 1)] += suffix;

  title = r.text("title", false).value_or("");
  hideScale = puzzleRecord::flag(r.record(), "hideScale");
  // Only an explicit false shows the header; an absent or null member keeps the default.
  if (const Json* h = r.find("hideHeader")) hideHeader = !(h->is_boolean() && !h->get<bool>());
  thel = puzzleRecord::flag(r.record(), "thel");
  bgColor = r.text("bgColor", false).value_or("");
  maxFv = r.number("maxFv", false);
  if (r.has("noScale")) noScale = puzzleRecord::flag(r.record(), "noScale");
  fillVertically = puzzleRecord::flag(r.record(), "fv");

  if (auto name = r.text("sheetFile", false)) {
    sheetInfo = levelAssets::loadDescriptor(*name);
  } else if (const Json* inline_ = r.object("sheetInfo", false)) {
    if (auto why = levelAssets::checkDescriptor(*inline_))
      r.fail("sheetInfo " + *why);
    else
      sheetInfo = std::make_shared<const Json>(*inline_);
  }

  const Json* list = r.array("words", true);
  if (list && list->empty()) r.fail("has no words");
  // list is null when words is missing or no list, but that also left a fault, so the loop never
  // meets a null pointer.
  if (!r.ok()) return false;
  int place = 0;
  for (const auto& w : *list) {
    ++place;
    const std::string at = "word " + std::to_string(place);
    puzzleRecord::Reader wr(w);
    // Reading may go on after this: the reader finds no members in such a value and keeps this
    // first fault.
    if (!w.is_object()) wr.fail("is not a record");
    auto entry = std::make_shared<WordEntry>();
    if (auto n = wr.integer("r", true, 1, rows)) entry->r = static_cast<int>(*n);
    if (auto n = wr.integer("c", true, 1, cols)) entry->c = static_cast<int>(*n);
    if (auto d = wr.text("d", true)) {
      entry->d = *d;
      if (!stepOf(*d)) wr.fail("has an unknown direction");
    }
    if (auto text = wr.text("w", true)) {
      entry->w = *text;
      if (normalise(*text).empty()) wr.fail("is empty");
    }
    if (const Json* pos = wr.array("pos", false)) {
      if (pos->size() < 2 || !std::all_of(pos->begin(), pos->end(), [](const Json& n) { return n.is_number(); }))
        wr.fail("has a malformed pos");
      else
        for (const auto& n : *pos) entry->pos.push_back(n.get<double>());
    }
    if (const Json* ext = wr.array("ext", false)) {
      entry->hasExt = true;
      bool ok = !ext->empty();
      if (ok && (*ext)[0].is_string()) {
        entry->extFile = (*ext)[0].get<std::string>();
        ok = plainFileName(entry->extFile);
      } else if (ok) {
        auto f = puzzleRecord::wholeNumber((*ext)[0]);
        ok = f && *f >= 1;
        if (ok) entry->extFrame = static_cast<int>(*f);
      }
      // At most two offsets are read, x then y: [4, 10, 20] gives frame 4 with x 10 and y 20, and
      // further items are ignored.
      for (std::size_t i = 1; ok && i < ext->size() && i < 3; ++i) {
        if (!(*ext)[i].is_number()) ok = false;
        else (i == 1 ? entry->extX : entry->extY) = (*ext)[i].get<double>();
      }
      if (!ok) wr.fail("has a malformed ext");
    }
    if (!wr.ok()) {
      r.fail(at + " " + wr.error());
      return false;
    }
    auto cells = layOut(*entry);
    if (!cells) {
      r.fail(at + " runs outside the grid");
      return false;
    }
    cells_.push_back(std::move(*cells));
    words.push_back(entry->w);
    // With a repeated text, emplace keeps the first word's entry. The map and the entries list
    // share one object, so the move comes last.
    wordToPos.emplace(entry->w, entry);
    entries.push_back(std::move(entry));
  }
  return true;
}

std::optional<std::vector<Cell>> HollinPuzzle::layOut(const WordEntry& e) const {
  // One cell per letter of the word; a cell whose letter carries a joint suffix takes the
  // suffix's letters too, so a joined cell is one step of the line.
  auto [dr, dc] = *stepOf(e.d);
  auto units = stringUtils::strToArr(normalise(e.w));
  std::vector<Cell> cells;
  Cell cell{e.r, e.c};
  std::size_t used = 0;
  while (used < units.size()) {
    // Tested before letters is indexed; a single step past the edge rejects the whole word.
    if (!inGrid(cell)) return std::nullopt;
    cells.push_back(cell);
    auto own = stringUtils::strToArr(letters[static_cast<std::size_t>(cellToIndex(cell) - 1)]);
    // A joined cell is taken whole only if all its letters come next in the word. With "LA" in the
    // third cell, SALAM takes four cells: S, A, LA, M. Otherwise the cell counts as one letter, so
    // used grows on each pass and the loop ends.
    bool joined = own.size() > 1 && used + own.size() <= units.size() &&
                  std::equal(own.begin(), own.end(), units.begin() + static_cast<std::ptrdiff_t>(used));
    used += joined ? own.size() : 1;
    cell = {cell.row + dr, cell.col + dc};
  }
  return cells;
}

std::vector<Cell> HollinPuzzle::getWordCellsAt(int place) const {
  if (place < 1 || place > static_cast<int>(cells_.size())) return {};
  return cells_[static_cast<std::size_t>(place - 1)];
}

std::vector<Cell> HollinPuzzle::getWordCells(const std::string& word) const {
  auto it = std::find(words.begin(), words.end(), word);
  if (it == words.end()) return {};
  return getWordCellsAt(static_cast<int>(it - words.begin()) + 1);
}

std::optional<std::vector<double>> HollinPuzzle::itemToPos(const std::string& word) const {
  auto it = wordToPos.find(word);
  if (it == wordToPos.end() || it->second->pos.empty()) return std::nullopt;
  return it->second->pos;
}

std::vector<std::pair<std::string, int>> HollinPuzzle::getWordsList() const {
  std::vector<std::pair<std::string, int>> list;
  for (std::size_t i = 0; i < words.size(); ++i) list.emplace_back(words[i], wordsStatus[i]);
  return list;
}

std::string HollinPuzzle::cellsToWord(const std::vector<Cell>& cells) const {
  std::string text;
  for (const auto& c : cells)
    if (inGrid(c)) text += letters[static_cast<std::size_t>(cellToIndex(c) - 1)];
  return text;
}

// Compares normalised texts but returns the record's spelling, which addFoundWord needs for its
// exact comparison. Passing over found words lets a repeated text match its next unfound copy.
std::optional<std::string> HollinPuzzle::isWord(const std::string& text) const {
  const std::string wanted = normalise(text);
  if (wanted.empty()) return std::nullopt;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (wordsStatus[i] != WORD_FOUND && normalise(words[i]) == wanted) return words[i];
  return std::nullopt;
}

void HollinPuzzle::addFoundWord(const std::string& word, const std::vector<Cell>& tracedCells) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (wordsStatus[i] != WORD_FOUND && words[i] == word) {
      wordsStatus[i] = WORD_FOUND;
      savePuzzleStatus();
      break;
    }
  }
  // Comes after the state change, so a question back through hintUnfoundWord already passes over
  // the found word.
  hintsManager->foundWord(cellsToJson(tracedCells));
}

// An empty list would count as finished, but readRecord refuses a record without words.
bool HollinPuzzle::foundAll() const {
  return std::all_of(wordsStatus.begin(), wordsStatus.end(), [](int s) { return s == WORD_FOUND; });
}

std::optional<std::pair<std::string, int>> HollinPuzzle::getUnfoundWord() const {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (wordsStatus[i] != WORD_FOUND) return std::make_pair(words[i], static_cast<int>(i) + 1);
  return std::nullopt;
}

void HollinPuzzle::exposeNext(bool doNotStore) { hintsManager->exposeNext(doNotStore); }

std::pair<bool, std::vector<Cell>> HollinPuzzle::getExposed() const {
  auto [full, cells] = hintsManager->getExposedLetters();
  return {full, cellsFromJson(cells).value_or(std::vector<Cell>{})};
}

platform::Json HollinPuzzle::hintUnfoundWord() const {
  auto w = getUnfoundWord();
  return w ? Json(w->first) : Json(nullptr);
}

platform::Json HollinPuzzle::hintWordCells(const Json& word) const {
  if (!word.is_string()) return Json::array();
  return cellsToJson(getWordCells(word.get<std::string>()));
}

void HollinPuzzle::loadStatus() {
  wordsStatus.assign(words.size(), WORD_VISIBLE);
  if (isTrainingId(puzzleId) || alreadyHasStars) return;
  const Json stored = storedProgress(*store_, kFoundKey);
  if (stored.is_null()) return;
  // The stored list may be shorter or longer than the word list, so both lengths bound the loop.
  // Stored [1, 2, 1] marks the first and third words.
  for (std::size_t i = 0; i < words.size() && i < stored.size(); ++i)
    if (puzzleRecord::wholeNumber(stored[i]) == WORD_FOUND) wordsStatus[i] = WORD_FOUND;
}

void HollinPuzzle::savePuzzleStatus() {
  // A starred puzzle neither loads nor saves, so replaying it leaves the stored states alone.
  if (alreadyHasStars) return;
  storeProgress(*store_, kFoundKey, wordsStatus);
}

void HollinPuzzle::resetStatus() {
  dropProgress(*store_, kFoundKey);
  wordsStatus.assign(words.size(), WORD_VISIBLE);
}

void HollinPuzzle::clearStats() { comm_datasaver::create(kStore)->clear(); }
