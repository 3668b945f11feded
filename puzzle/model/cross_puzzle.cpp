/*
 * Turns a crossword or letter-mix record into clues on a grid and keeps track of which cells are
 * solved. create() checks the whole record and yields either a complete puzzle or nullptr.
 * Progress is one 0 or 1 per grid cell, shared by all clues that cross there, and is saved as a
 * string of digits under the puzzle's id. Rows, columns, cell indexes and letter positions count
 * from 1, so each access to the status vector subtracts 1. Across answers run from right to left.
 */
#include "puzzle/model/cross_puzzle.hpp"

#include <algorithm>

#include "foundation/helpers/comm_underscore.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/services/random.hpp"
#include "puzzle/sheets/level_assets.hpp"

namespace {

// Names the store that holds saved progress; under another name, existing progress would no longer
// be found.
constexpr const char* kStore = "puzzles_stats_file";
constexpr int kKeyboardKeys = 10;

std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch != ' ') out += ch;
  return out;
}

}  // namespace

// --- CrossClue ----------------------------------------------------------------------------

std::shared_ptr<CrossClue> CrossClue::create(const std::string& puzzleId, const Json& entry, std::string* why) {
  auto clue = std::make_shared<CrossClue>();
  puzzleRecord::Reader r(entry);
  if (!entry.is_object()) r.fail("is not a record");
  if (auto a = r.text("a", true)) {
    clue->answer = *a;
    if (withoutBlanks(*a).empty()) r.fail("has an empty answer");
  }
  if (auto n = r.integer("r", true, 1, kMaxGridSide)) clue->row = static_cast<int>(*n);
  if (auto n = r.integer("c", true, 1, kMaxGridSide)) clue->col = static_cast<int>(*n);
  if (auto n = r.integer("d", false, DIRECTION_ACROSS, DIRECTION_DOWN)) clue->direction = static_cast<int>(*n);
  clue->question = r.text("q", false).value_or("");
  clue->question2 = r.text("q2", false).value_or("");
  clue->thel = puzzleRecord::flag(entry, "thel");
  clue->bgColor = r.text("bgColor", false).value_or("");
  clue->xScale = r.number("xScale", false);
  clue->yScale = r.number("yScale", false);
  if (const Json* t = r.array("timers", false)) {
    for (const auto& pair : *t) {
      // Each countdown is a pair of letter position and number. Only the lower bound is checked
      // here; readRecord() compares the position with the answer's length.
      auto pos = pair.is_array() && pair.size() == 2 && pair[1].is_number() ? puzzleRecord::wholeNumber(pair[0])
                                                                            : std::nullopt;
      if (!pos || *pos < 1) {
        r.fail("has a malformed countdown");
        break;
      }
    }
    clue->timers = *t;
  }
  if (auto e = r.text("e", false)) {
    auto n = static_cast<long>(stringUtils::strLen(clue->answer));
    auto letters = stringUtils::strToArr(*e);
    // Extra letters fill the keyboard up to ten keys: a 7-letter answer takes at most 3, and one
    // of 10 or more takes none. Blanks in the answer count as letters here.
    for (long i = 0; i < kKeyboardKeys - n && i < static_cast<long>(letters.size()); ++i)
      clue->extra += letters[static_cast<std::size_t>(i)];
  }
  if (!r.ok()) {
    if (why) *why = r.error();
    return nullptr;
  }
  // The mark between row and column keeps two clues from the same cell apart: puzzle "p" gives
  // "p:3|5" for down and "p:3-5" for across.
  clue->clueId = puzzleId + ":" + std::to_string(clue->row) + (clue->direction == DIRECTION_DOWN ? "|" : "-") +
                 std::to_string(clue->col);
  return clue;
}

int CrossClue::answerLen() const { return static_cast<int>(stringUtils::strLen(withoutBlanks(answer))); }

std::string CrossClue::getAnswer(bool noBlanks) const { return noBlanks ? withoutBlanks(answer) : answer; }

// A 3-letter across answer at row 2, column 8 covers columns 8, 7 and 6; a down answer adds to the
// row instead. Blanks take no cell. The result can leave the grid, which readRecord() rejects.
std::vector<Cell> CrossClue::getPositions() const {
  std::vector<Cell> cells;
  for (int i = 0; i < answerLen(); ++i)
    cells.push_back(direction == DIRECTION_DOWN ? Cell{row + i, col} : Cell{row, col - i});
  return cells;
}

// Picks anew on each call when there are two questions, so a caller that needs a steady text must
// keep the result.
std::string CrossClue::getQueston() const {
  if (question2.empty()) return question;
  return platform::random().uniformInt(1, 2) == 1 ? question : question2;
}

// The list is made once. Later calls return the same order, even with another answerOrder, so the
// keys do not move about between calls.
const std::vector<std::string>& CrossClue::getKeybordLetters(bool answerOrder) {
  if (!keys_) {
    auto keys = stringUtils::strToArr(answer);
    for (auto& l : stringUtils::strToArr(extra)) keys.push_back(std::move(l));
    if (!answerOrder) comm_underscore::shuffle(keys);
    keys_ = std::move(keys);
  }
  return *keys_;
}

// --- CrossPuzzle --------------------------------------------------------------------------

std::shared_ptr<CrossPuzzle> CrossPuzzle::create(const Json& record) {
  std::shared_ptr<CrossPuzzle> p(new CrossPuzzle());
  puzzleRecord::Reader reader(record);
  if (!p->readRecord(reader)) {
    refuse("CrossPuzzle", record, reader.error());
    return nullptr;
  }
  return p;
}

// The order matters: common fields first, then this type's own fields, then stored progress, then
// the clues. Each stage uses what the one before has read.
bool CrossPuzzle::readRecord(puzzleRecord::Reader& r) {
  if (!readCommon(r)) return false;
  if (type != Type::Crosswrod && type != Type::CookWords) {
    r.fail("is not a crossword or letter-mix record");
    return false;
  }
  timers = nullptr;  // crosswords take their countdowns from the clues
  header = r.text("header", false).value_or("");
  training = puzzleRecord::flag(r.record(), "training");
  hasTimers = puzzleRecord::flag(r.record(), "hasTimers");
  if (auto l = r.text("letters", type == Type::CookWords)) letters = *l;
  if (const Json* list = r.array("extraWords", false)) {
    for (const auto& w : *list) {
      if (!w.is_string()) {
        r.fail("extraWords holds a value that is not a text");
        break;
      }
      extraWords.push_back(w.get<std::string>());
    }
    // Must happen before loadStatus(), which reads stored bonus words only when this optional is
    // set. An empty extraWords list sets it too.
    extraStatus.emplace();
  }
  const Json* entries = r.array("clues", true);
  if (entries && entries->empty()) r.fail("has no clues");
  if (hasTimers) {
    img = r.text("img", false).value_or("");
    if (const Json* inline_ = r.object("sheetInfo", false)) {
      if (auto why = levelAssets::checkDescriptor(*inline_))
        r.fail("sheetInfo " + *why);
      else
        sheetInfo = std::make_shared<const Json>(*inline_);
    }
    if (const Json* map = r.object("frameMap", false)) {
      for (auto it = map->begin(); it != map->end(); ++it) {
        auto f = puzzleRecord::wholeNumber(*it);
        if (!f || *f < 1) {
          r.fail("frameMap holds a frame that is not a number");
          break;
        }
        frames[it.key()] = static_cast<int>(*f);
      }
    }
    isLocalDaily = puzzleRecord::flag(r.record(), "isLocalDaily");
  }
  // Also guards the loop below: a missing clues list has failed the reader, so entries is not null
  // past this point.
  if (!r.ok()) return false;

  store_ = comm_datasaver::create(kStore);
  store_->setMinWriteInterval(kFoundWordsWriteInterval);
  loadStatus();

  int place = 0;
  for (const auto& e : *entries) {
    ++place;
    std::string why;
    auto clue = CrossClue::create(puzzleId, e, &why);
    if (!clue) {
      r.fail("clue " + std::to_string(place) + " " + why);
      return false;
    }
    for (const auto& c : clue->getPositions())
      if (!inGrid(c)) {
        r.fail("clue " + std::to_string(place) + " runs outside the grid");
        return false;
      }
    clues.push_back(std::move(clue));
  }

  // Turns countdowns given per clue into one map keyed by cell index. For an across clue at row 2,
  // column 8, the pair [3, 20] puts 20 on the cell at column 6. Where two clues time the same
  // cell, the later clue wins.
  if (hasTimers) {
    Json built = Json::object();
    for (const auto& clue : clues) {
      if (clue->timers.is_null()) continue;
      auto cells = clue->getPositions();
      for (const auto& pair : clue->timers) {
        auto p = *puzzleRecord::wholeNumber(pair[0]);
        if (p > static_cast<std::int64_t>(cells.size())) {
          r.fail("clue countdown beyond its answer");
          return false;
        }
        built[std::to_string(cellToIndex(cells[static_cast<std::size_t>(p - 1)]))] = pair[1];
      }
    }
    // With no countdown at all, timers stays null and does not become an empty object.
    if (!built.empty()) timers = std::move(built);
  }
  return true;
}

// Fills the coverage and letter caches on first use. Clues changed after that would not show up in
// them.
void CrossPuzzle::computeCells() const {
  if (covered_) return;
  covered_.emplace(static_cast<std::size_t>(rows * cols), false);
  for (const auto& clue : clues) {
    auto cells = clue->getPositions();
    auto letters = stringUtils::strToArr(clue->getAnswer(true));
    for (std::size_t p = 0; p < cells.size(); ++p) {
      int idx = cellToIndex(cells[p]);
      (*covered_)[static_cast<std::size_t>(idx - 1)] = true;
      if (p < letters.size()) answerLetters_[idx] = letters[p];  // a later clue wins where answers cross
    }
  }
}

bool CrossPuzzle::covered(Cell cell) const {
  // Has to come first, as a cell outside the grid has no valid index in the vector.
  if (!inGrid(cell)) return false;
  computeCells();
  return (*covered_)[static_cast<std::size_t>(cellToIndex(cell) - 1)];
}

bool CrossPuzzle::isAvailable(Cell cell) const { return covered(cell); }

// Gives a letter only for a solved cell. Cells that are outside the grid or still unsolved give
// nullopt.
std::optional<std::string> CrossPuzzle::getCellValue(Cell cell) const {
  if (!inGrid(cell) || status[static_cast<std::size_t>(cellToIndex(cell) - 1)] != 1) return std::nullopt;
  computeCells();
  auto it = answerLetters_.find(cellToIndex(cell));
  if (it == answerLetters_.end()) return std::nullopt;
  return it->second;
}

// Only the first two cells decide, and a single cell has no direction.
std::optional<CrossPuzzle::Direction> CrossPuzzle::orientation(const std::vector<Cell>& cells) const {
  if (cells.size() < 2) return std::nullopt;
  return cells[0].row == cells[1].row ? ACROSS : DOWN;
}

// Walks back to where an answer starts: right for across, up for down, the reverse of
// getPositions(). From column 6 of an across answer on columns 8 to 6 it returns column 8 and
// distance 3, counting both ends. Without a direction the distance is 0. It stops at the first
// uncovered cell, and cells outside the grid count as uncovered.
std::optional<std::pair<Cell, int>> CrossPuzzle::cellsHead(std::optional<Direction> direction,
                                                           const std::vector<Cell>& cells) const {
  if (cells.empty()) return std::nullopt;
  Cell head = cells[0];
  if (direction != ACROSS && direction != DOWN) return std::make_pair(head, 0);
  int distance = 1;
  while (true) {
    Cell next = *direction == ACROSS ? Cell{head.row, head.col + 1} : Cell{head.row - 1, head.col};
    if (!covered(next)) break;
    head = next;
    ++distance;
  }
  return std::make_pair(head, distance);
}

// Matches the first cell of a clue only, so a cell inside an answer must go through cellsHead()
// first.
std::shared_ptr<CrossClue> CrossPuzzle::getClue(Direction direction, Cell cell) const {
  for (const auto& clue : clues)
    if (clue->row == cell.row && clue->col == cell.col && clue->direction == direction) return clue;
  return nullptr;
}

// Looks at cells, not at the clue itself, so a clue also counts as solved once crossing answers
// have filled all its letters.
bool CrossPuzzle::isClueSolved(const CrossClue& clue) const {
  for (const auto& c : clue.getPositions())
    if (!inGrid(c) || status[static_cast<std::size_t>(cellToIndex(c) - 1)] != 1) return false;
  return true;
}

void CrossPuzzle::clueSolved(const CrossClue& clue) {
  for (const auto& c : clue.getPositions())
    if (inGrid(c)) status[static_cast<std::size_t>(cellToIndex(c) - 1)] = 1;
  saveStatus();
}

void CrossPuzzle::letterRevealed(const CrossClue& clue, int position) {
  auto cells = clue.getPositions();
  // A position outside 1 to the answer's length is logged, and nothing is marked or saved.
  if (position < 1 || position > static_cast<int>(cells.size()) || !inGrid(cells[static_cast<std::size_t>(position - 1)])) {
    platform::console::print("CrossPuzzle: no letter " + std::to_string(position) + " in clue " + clue.clueId);
    return;
  }
  status[static_cast<std::size_t>(cellToIndex(cells[static_cast<std::size_t>(position - 1)]) - 1)] = 1;
  saveStatus();
}

std::vector<CrossPuzzle::ExposedLetter> CrossPuzzle::getExposedLetters(const CrossClue& clue) const {
  std::vector<ExposedLetter> out;
  auto cells = clue.getPositions();
  for (std::size_t p = 0; p < cells.size(); ++p)
    if (auto letter = getCellValue(cells[p])) out.push_back({static_cast<int>(p) + 1, *letter});
  return out;
}

bool CrossPuzzle::finished() const {
  return std::all_of(clues.begin(), clues.end(), [&](const auto& c) { return isClueSolved(*c); });
}

// The first value says whether the word is a bonus word, the second whether it was found before. A
// first hit returns {true, false} and stores its place, counted from 1; the same word again
// returns {true, true}.
std::pair<bool, bool> CrossPuzzle::isExtra(const std::string& word) {
  if (!extraStatus) return {false, false};
  auto it = std::find(extraWords.begin(), extraWords.end(), word);
  if (it == extraWords.end()) return {false, false};
  int place = static_cast<int>(it - extraWords.begin()) + 1;
  if (std::find(extraStatus->begin(), extraStatus->end(), place) != extraStatus->end()) return {true, true};
  extraStatus->push_back(place);
  saveStatus();
  return {true, false};
}

void CrossPuzzle::loadStatus() {
  status.assign(static_cast<std::size_t>(rows * cols), 0);
  if (!alreadyHasStars) {
    Json stored = store_->get(puzzleId);
    if (stored.is_string()) {
      const std::string digits = stored.get<std::string>();
      // Stops at the shorter of the two, so a stored string of another length does no harm; cells
      // it does not reach stay 0.
      for (std::size_t i = 0; i < digits.size() && i < status.size(); ++i) status[i] = digits[i] == '1' ? 1 : 0;
    } else if (!stored.is_null()) {
      platform::console::print("CrossPuzzle: stored cells of \"" + puzzleId + "\" are unreadable; ignored");
    }
  }
  if (extraStatus) {
    // The bonus words are loaded even with alreadyHasStars.
    extraStatus->clear();
    Json stored = store_->get(puzzleId + "_extra");
    if (stored.is_array()) {
      for (const auto& v : stored) {
        auto place = puzzleRecord::wholeNumber(v);
        // Skips places outside the present word list, and the next line skips repeats, so each
        // entry names one existing word.
        if (!place || *place < 1 || *place > static_cast<std::int64_t>(extraWords.size())) continue;
        if (std::find(extraStatus->begin(), extraStatus->end(), static_cast<int>(*place)) != extraStatus->end()) continue;
        extraStatus->push_back(static_cast<int>(*place));
      }
    }
  }
}

void CrossPuzzle::saveStatus() {
  // On a level that already has stars, progress lives in memory only and the stored cells stay as
  // they are.
  if (alreadyHasStars) return;
  std::string digits;
  // One digit per cell in index order, the format loadStatus() reads: 1, 0, 1 becomes "101".
  for (int s : status) digits += s == 1 ? '1' : '0';
  // Both in one write, at most once every kFoundWordsWriteInterval (and at suspend and exit).
  const bool extra = extraStatus && !extraStatus->empty();
  store_->set(puzzleId, digits, extra);
  if (extra) store_->set(puzzleId + "_extra", *extraStatus);
}

void CrossPuzzle::resetStatus() {
  store_->set(puzzleId, nullptr, true);
  store_->set(puzzleId + "_extra", nullptr, true);
  // Writes the removal at once instead of waiting for the write interval. Unlike saveStatus(),
  // this also runs on a level that already has stars.
  store_->save();
  status.assign(static_cast<std::size_t>(rows * cols), 0);
  if (extraStatus) extraStatus->clear();
}

// Empties the store for all puzzles. Puzzle objects already in memory keep their status and would
// write it again at their next save.
void CrossPuzzle::clearStats() { comm_datasaver::create(kStore)->clear(); }
