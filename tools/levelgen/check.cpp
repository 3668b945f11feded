/*
 * Judges level records by building each one with the game's puzzle model and testing the model's
 * answers against the record's data. checkAll walks the catalogue, its variants and the two event
 * lists and passes each record to checkRecord, which creates the puzzle and hands it to the check
 * for its type. Faults gather as text in a Faults list, so one run reports many of them; a check
 * returns early where its later steps would have nothing sound to work on. Tests for files on disk
 * look below the assets folder of the options and are skipped when that path is empty.
 */
#include "check.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "foundation/helpers/string_utils.hpp"
#include "grids.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/sheets/level_assets.hpp"
#include "puzzle/model/puzzle.hpp"
#include "puzzle/draw/reveal_scripts.hpp"
#include "puzzle/model/syll_puzzle.hpp"

namespace levels {

namespace {

struct Faults {
  std::vector<std::string> list;
  void add(std::string s) { list.push_back(std::move(s)); }
};

// The eight neighbours count, diagonals included, and a cell is not its own neighbour: (2, 2) and
// (3, 3) are adjacent, (2, 2) and (2, 4) are not.
bool adjacent(Cell a, Cell b) { return a != b && std::abs(a.row - b.row) <= 1 && std::abs(a.col - b.col) <= 1; }

// Gives an empty string for the catalogue, whose callers ask Puzzle::imgRes for the folder
// instead.
std::string folderOf(Source s) { return s == Source::Ramadan ? "x/ram/" : s == Source::Worldcup ? "x/wc/" : ""; }

// rel is taken from the assets folder, so callers must put the picture's own folder in front of
// it.
void needFile(Faults& f, const CheckOptions& o, const std::string& rel, const std::string& what) {
  if (o.assets.empty()) return;
  if (!std::filesystem::is_regular_file(o.assets / rel)) f.add(what + " \"" + rel + "\" is missing");
}

// Plain Arabic letters only: no marks (clue answers, wheel letters).
bool plainLetters(const std::string& text) {
  for (const auto& l : letters(text))
    if (l != " " && stringUtils::strLen(l) != 1) return false;
  // Basic Arabic letters take two bytes in UTF-8. The size test therefore also turns away one-byte
  // Latin letters and digits, which pass the length test above; spaces are allowed in both.
  for (const auto& l : letters(text))
    if (l.size() != 2 && l != " ") return false;
  return true;
}

// Keys are cell numbers from 1 as text and values are positive numbers; a null timers means the
// level has none. stones, when given, must hold an entry for each of the cells, and is null for
// puzzles without stones.
void checkCellTimers(Faults& f, const Json& timers, int cells, const std::vector<std::string>* stones) {
  if (timers.is_null()) return;
  if (!timers.is_object()) return f.add("timers is not a map of cells");
  for (const auto& [k, v] : timers.items()) {
    int cell = 0;
    // stoi throws on text without a number, which leaves cell at 0 and so out of range. It also
    // accepts "03" or "3a"; comparing the number's own text with the key catches those, as "3"
    // differs from "03".
    try {
      cell = std::stoi(k);
    } catch (...) {
    }
    if (cell < 1 || cell > cells || std::to_string(cell) != k) f.add("timers key \"" + k + "\" is no cell");
    else if (stones && (*stones)[cell - 1] == "x") f.add("timers key " + k + " is a stone");
    if (!v.is_number() || v.get<double>() <= 0) f.add("timers of cell " + k + " is not a time");
  }
}

// Whether a picture place (x, y from the centre of the sheet picture) lies inside the frame.
bool onFrame(const Json& sheet, const Json& frame, const std::vector<double>& pos) {
  // Places count from the centre of the sheet and frames from its corner, so half the sheet size
  // is added first. On a 400x300 sheet the place (-100, 50) becomes (100, 200), which lies on a
  // frame at x 80, y 180 of size 60x40. The frame's edges count as inside, and pos must have at
  // least two numbers.
  auto num = [](const Json& j, const char* key) { return j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0.0; };
  const double x = pos[0] + num(sheet, "sheetContentWidth") / 2, y = pos[1] + num(sheet, "sheetContentHeight") / 2;
  const double fx = num(frame, "x"), fy = num(frame, "y");
  return x >= fx && x <= fx + num(frame, "width") && y >= fy && y <= fy + num(frame, "height");
}

void checkSheet(Faults& f, const CheckOptions& o, const Json& sheet, const std::string& picture, int needFrames) {
  // Comes first because the lines below index the frames; the value returned is the reason for the
  // refusal.
  if (auto why = levelAssets::checkDescriptor(sheet)) return f.add("sheet " + *why);
  if (int(sheet["frames"].size()) < needFrames) f.add("sheet has fewer frames than words");
  int w = sheet.value("sheetContentWidth", 0), h = sheet.value("sheetContentHeight", 0);
  // A frame may end exactly on the sheet's right or bottom edge.
  for (const auto& fr : sheet["frames"])
    if (fr.value("x", 0) + fr.value("width", 0) > w || fr.value("y", 0) + fr.value("height", 0) > h)
      f.add("sheet frame outside the sheet");
  needFile(f, o, picture, "sheet picture");
  // A missing picture was reported just above, so its size is compared only when it exists.
  // pngSize gives 0x0 for a file that is no PNG, which then shows up as a wrong size for any sheet
  // with a real one.
  if (!o.assets.empty() && std::filesystem::exists(o.assets / picture)) {
    auto [pw, ph] = pngSize(o.assets / picture);
    if (pw != w || ph != h) f.add("sheet picture \"" + picture + "\" is not " + std::to_string(w) + "x" + std::to_string(h));
  }
}

void checkFill(Faults& f, const Json& rec, FillPuzzle& p, Source source, const CheckOptions& o) {
  const int n = p.rows * p.cols;
  // The code below looks letters up by cell number, so a list of the wrong length ends the check
  // here: a 4x5 grid needs exactly 20 entries, stones included.
  if (int(p.letters.size()) != n) return f.add("letters do not fill the grid");
  // A text may stand twice (a proverb that repeats a word): each copy is traced on its own cells.
  std::vector<int> owner(n + 1, 0);
  for (std::size_t w = 0; w < p.words.size(); ++w) {
    const auto& cells = p.words[w];
    std::string text = p.cellsToWord(cells);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      int idx = p.cellToIndex(cells[k]);
      if (owner[idx]) f.add("cell " + std::to_string(idx) + " in two words");
      // Words are stored from 1 because 0 marks a cell that no word has claimed.
      owner[idx] = int(w) + 1;
      if (p.letters[idx - 1] == "x") f.add("word \"" + text + "\" runs over a stone");
      if (k && !adjacent(cells[k - 1], cells[k])) f.add("word \"" + text + "\" is not a connected path");
    }
    // Plays the word's own cells through the model, as a player's trace would be. The answer must
    // be these very cells, so a repeated text that resolved to its other copy would be a fault.
    auto traced = p.isWord(cells);
    if (!traced || *traced != cells) f.add("word \"" + text + "\" is not traceable");
  }
  // Together with the test for double use above, this makes the words cover each cell that is not
  // a stone exactly once.
  for (int i = 1; i <= n; ++i)
    if (!owner[i] && p.letters[i - 1] != "x") f.add("cell " + std::to_string(i) + " belongs to no word");
  checkCellTimers(f, rec.value("timers", Json()), n, &p.letters);
  const std::string folder = source == Source::Catalogue ? Puzzle::imgRes(p).value_or("") : folderOf(source);
  if (p.mthl && !o.modulesShipped) {
    // judged by the validator once the descriptors are written
  } else if (p.mthl) {
    std::string path = folder + p.image;
    auto d = levelAssets::loadDescriptor(levelAssets::moduleNameForPath(path));
    if (!d) return f.add("proverb row \"" + path + "\" is not shipped");
    std::size_t frames = (*d)["frames"].size();
    // A row is drawn either from separate symbol pictures, one for each frame, or from a single
    // picture named after the row.
    if (d->contains("symbols")) {
      if ((*d)["symbols"].size() != frames) f.add("proverb row symbols and frames differ");
      for (const auto& s : (*d)["symbols"]) needFile(f, o, "x/pictures/" + s.get<std::string>() + ".png", "symbol");
    } else {
      needFile(f, o, path + ".png", "proverb picture");
    }
    // Extra posInfo entries are allowed; a frame without one is not.
    if (d->contains("posInfo") && (*d)["posInfo"].size() < frames) f.add("posInfo has fewer entries than frames");
    // A number at the end of a script's name is the row length it is made for: a name ending in 12
    // fits only a row of 12 frames. A name without such a number fits any length.
    if (d->contains("showUp")) {
      std::string name = (*d)["showUp"].get<std::string>();
      std::smatch m;
      if (!revealScripts::find(name)) f.add("reveal script \"" + name + "\" does not exist");
      else if (std::regex_search(name, m, std::regex("([0-9]+)$")) && std::stoul(m[1]) != frames)
        f.add("reveal script \"" + name + "\" is for another row length");
    }
  } else if (p.sheetInfo) {
    checkSheet(f, o, *p.sheetInfo, folder + p.image, int(p.words.size()));
  } else if (rec.contains("sheetFile")) {
    // The record names a sheet module but the model holds no sheet. That is a fault only once the
    // modules are expected to be in place.
    if (o.modulesShipped) f.add("sheet module \"" + rec["sheetFile"].dump() + "\" is not shipped");
  } else {
    needFile(f, o, folder + p.image, "picture");
  }
  // Two cases are told apart: a script name the model kept but nobody registered, and, below, one
  // that the record has while the model's field is empty.
  if (!p.onSolved.empty() && !levelAssets::isRegistered(p.onSolved, levelAssets::Kind::SolvedScript))
    f.add("solved script \"" + p.onSolved + "\" does not exist");
  if (rec.contains("onSolved") && p.onSolved.empty()) f.add("solved script is not shipped");
}

void checkSyll(Faults& f, const Json& rec, SyllPuzzle& p, Source source, const CheckOptions& o) {
  const int n = int(p.syllables.size());
  // Fewer syllables than cells is fine, as the rest of the grid stays blank; the checks below
  // cover cells 1 to n only.
  if (n > p.rows * p.cols) return f.add("more syllables than cells");
  std::vector<int> owner(n + 1, 0);
  std::set<std::string> texts;
  for (std::size_t w = 0; w < p.words.size(); ++w) {
    const std::string& text = p.words[w];
    // Unlike in checkFill a text may stand only once, because getWordCells finds a word by its
    // text and could not tell two copies apart.
    if (!texts.insert(text).second) f.add("word \"" + text + "\" twice");
    for (int idx : p.wordsCells[w]) {
      // Must come before owner is indexed, which has room for the numbers up to n.
      if (idx < 1 || idx > n) {
        f.add("word \"" + text + "\" uses a blank cell");
        continue;
      }
      if (owner[idx]) f.add("cell " + std::to_string(idx) + " in two words");
      owner[idx] = int(w) + 1;
    }
    // Asks the model whether it takes the word as a find, then whether it maps the text back to
    // the cells listed for it.
    if (!p.isNewWord(text)) f.add("word \"" + text + "\" is not accepted");
    auto cells = p.getWordCells(text);
    if (!cells || *cells != p.wordsCells[w]) f.add("word \"" + text + "\" has other cells");
  }
  for (int i = 1; i <= n; ++i)
    if (!owner[i]) f.add("syllable cell " + std::to_string(i) + " belongs to no word");
  checkCellTimers(f, rec.value("timers", Json()), n, nullptr);
  std::string folder = source == Source::Catalogue ? Puzzle::imgRes(p).value_or("") : folderOf(source);
  needFile(f, o, folder + p.image, "picture");
}

// Serves both crosswords and letter-wheel puzzles: the wheel kind must spell its answers from the
// wheel, the other needs a keyboard and a picture for each clue. It ends by solving the puzzle, so
// p is changed and must not be used as a fresh one afterwards.
void checkClues(Faults& f, const Json& rec, CrossPuzzle& p, Source source, const CheckOptions& o) {
  std::map<int, std::string> at;
  std::set<std::string> ids;
  const bool cook = p.type == Puzzle::Type::CookWords;
  std::multiset<std::string> wheel;
  for (const auto& l : letters(p.letters)) wheel.insert(l);
  auto fromWheel = [&](const std::string& word) {
    // Works on a copy and removes each letter as it is used, so a word with the same letter twice
    // needs two of them on the wheel.
    std::multiset<std::string> left = wheel;
    for (const auto& l : letters(word)) {
      auto it = left.find(l);
      if (it == left.end()) return false;
      left.erase(it);
    }
    return true;
  };
  std::set<std::string> answers;
  for (const auto& clue : p.clues) {
    if (!ids.insert(clue->clueId).second) f.add("two clues start at " + clue->clueId);
    if (!plainLetters(clue->answer)) f.add("answer \"" + clue->answer + "\" is not plain letters");
    auto word = letters(clue->getAnswer(true));
    auto cells = clue->getPositions();
    if (int(cells.size()) != int(word.size())) f.add("answer \"" + clue->answer + "\" does not match its cells");
    // Stops at the shorter of the two lists, since a difference in length has already been
    // reported.
    for (std::size_t k = 0; k < cells.size() && k < word.size(); ++k) {
      // Tested before cellToIndex, so no cell outside the grid gets a number; one report for each
      // answer is enough.
      if (!p.inGrid(cells[k])) {
        f.add("answer \"" + clue->answer + "\" leaves the grid");
        break;
      }
      // emplace keeps the letter of the first answer to reach a cell. A later answer through that
      // cell leaves it as it is and must bring the same letter.
      auto [it, fresh] = at.emplace(p.cellToIndex(cells[k]), word[k]);
      if (!fresh && it->second != word[k]) f.add("answers cross on different letters at cell " + std::to_string(it->first));
    }
    answers.insert(clue->getAnswer(true));
    if (cook) {
      if (!fromWheel(clue->getAnswer(true))) f.add("answer \"" + clue->answer + "\" is not on the wheel");
    } else {
      std::size_t keys = clue->getKeybordLetters(true).size();
      // Answers of ten letters or more are exempt from the rule of exactly ten keys.
      if (word.size() < 10 && keys != 10) f.add("clue \"" + clue->answer + "\" has " + std::to_string(keys) + " keys, not 10");
      // For event records the question is looked up from the assets root just as it is written.
      std::string folder = source == Source::Catalogue ? Puzzle::imgRes(p).value_or("") : "";
      needFile(f, o, folder + clue->question, "clue picture");
    }
    // A timer is a list of at least two entries that starts with a letter's place in the answer,
    // counted from 1.
    if (p.hasTimers && !clue->timers.is_null())
      for (const auto& t : clue->timers)
        if (!t.is_array() || t.size() < 2 || !t[0].is_number_integer() || t[0].get<int>() < 1 ||
            t[0].get<int>() > int(word.size()))
          f.add("clue \"" + clue->answer + "\" has a timer off its letters");
  }
  if (cook) {
    int n = int(letters(p.letters).size());
    if (n < 3 || n > 8) f.add("the wheel has " + std::to_string(n) + " letters");
    std::set<std::string> extras;
    // Runs after the loop over the clues, when answers is complete, so a bonus word is compared
    // with every answer.
    for (const auto& e : p.extraWords) {
      if (!extras.insert(e).second) f.add("bonus word \"" + e + "\" twice");
      if (answers.count(e)) f.add("bonus word \"" + e + "\" is an answer");
      if (!fromWheel(e)) f.add("bonus word \"" + e + "\" is not on the wheel");
    }
  }
  // Solving every clue finishes the puzzle, and nothing before that.
  if (p.finished()) f.add("finished before any answer");
  // Marks the clues as solved in the model itself, which is why this stands after all the other
  // tests.
  for (const auto& clue : p.clues) p.clueSolved(*clue);
  if (!p.finished()) f.add("not finished with every answer in");
  (void)rec;
}

// Each word must be spelt by its cells, be found by the model from that spelling and be readable
// in one place only. Comparisons use the normalised text, while isWord has to give back the text
// as it was written.
void checkHollin(Faults& f, const Json& rec, HollinPuzzle& p, Source source, const CheckOptions& o) {
  const int n = p.rows * p.cols;
  if (int(p.letters.size()) != n) return f.add("letters do not fill the grid");
  if (p.title.empty()) f.add("no title");
  std::set<std::string> texts;
  for (std::size_t w = 0; w < p.words.size(); ++w) {
    const std::string& text = p.words[w];
    const std::string bare = HollinPuzzle::normalise(text);
    if (!texts.insert(bare).second) f.add("word \"" + text + "\" twice");
    // The model counts words from 1, so entry w of the list is word w + 1. An empty result is
    // taken as a word that leaves the grid.
    auto cells = p.getWordCellsAt(int(w) + 1);
    if (cells.empty()) {
      f.add("word \"" + text + "\" leaves the grid");
      continue;
    }
    if (p.cellsToWord(cells) != bare) f.add("word \"" + text + "\" is not spelt by its cells");
    auto found = p.isWord(p.cellsToWord(cells));
    if (!found || *found != text) f.add("word \"" + text + "\" is not found by its trace");
    // A second reading elsewhere in the grid would let a player trace the right letters on cells
    // that are not the word's own.
    int times = occurrences(p.letters, p.rows, p.cols, letters(bare));
    if (times != 1) f.add("word \"" + text + "\" reads " + std::to_string(times) + " times in the grid");
    // A word may not be part of a longer one, as "car" is of "card". Equal texts are skipped here
    // because the duplicate test above reports them.
    for (const auto& other : p.words)
      if (other != text && HollinPuzzle::normalise(other).find(bare) != std::string::npos)
        f.add("word \"" + text + "\" lies inside \"" + other + "\"");
    const auto& e = *p.entries[w];
    if (e.pos.size() < 2) f.add("word \"" + text + "\" has no picture place");
    if (p.sheetInfo) {
      // extFrame takes precedence, then the fourth number of pos; with neither, frame stays 0 and
      // is reported as no frame. A pos whose fourth number is 3 names frame 3, which is element 2
      // of the list.
      int frame = e.extFrame ? *e.extFrame : (e.pos.size() >= 4 ? int(e.pos[3]) : 0);
      const Json& frames = (*p.sheetInfo)["frames"];
      if (frame < 1 || frame > int(frames.size())) {
        f.add("word \"" + text + "\" names no frame");
      } else if (e.pos.size() >= 2 && !e.hasExt && !onFrame(*p.sheetInfo, frames[std::size_t(frame - 1)], e.pos)) {
        // The check mark of a found word stands at its place: it must be on the word's own drawing.
        f.add("word \"" + text + "\" has its picture place off its frame");
      }
    }
  }
  const std::string folder = source == Source::Catalogue ? Puzzle::imgRes(p).value_or("") : folderOf(source);
  if (p.sheetInfo) {
    // An image starting with "x/" is already a full path and gets only the extension. Otherwise
    // the folder goes in front, and ".png" is added for catalogue records alone, so event records
    // carry the extension in the image name.
    std::string pic = p.image.rfind("x/", 0) == 0 ? p.image + ".png" : folder + p.image + (source == Source::Catalogue ? ".png" : "");
    checkSheet(f, o, *p.sheetInfo, pic, int(p.words.size()));
  } else {
    needFile(f, o, folder + p.image, "picture");
  }
  // Here timers is a list whose entries start with a word number from 1, not the map of cells that
  // checkCellTimers reads.
  const Json timers = rec.value("timers", Json());
  if (!timers.is_null()) {
    if (!timers.is_array()) f.add("timers is not a list of words");
    else
      for (const auto& t : timers)
        if (!t.is_array() || t.size() < 2 || !t[0].is_number_integer() || t[0].get<int>() < 1 ||
            t[0].get<int>() > int(p.words.size()))
          f.add("timers entry names no word");
  }
}

}  // namespace

// Reads no more than the first 24 bytes: the signature, the header chunk's length and type, then
// width at byte 16 and height at byte 20. A file that is shorter, unreadable or without the PNG
// letters gives {0, 0}.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), 24)) return {0, 0};
  if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  // PNG stores its numbers with the highest byte first: 0, 0, 2, 128 is 2 * 256 + 128 = 640.
  auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
  return {be(16), be(20)};
}

std::vector<std::string> checkRecord(const Json& record, Source source, const CheckOptions& options) {
  Faults f;
  if (!record.is_object()) return {"not a record"};
  if (!record.contains("id") || !record["id"].is_string() || record["id"].get<std::string>().empty())
    f.add("no text id");
  // The marks go on a copy, so the caller's record stays untouched and the checks below still read
  // the original.
  Json probe = record;
  probe["alreadyHasStars"] = true;  // reads and stores no progress
  if (source != Source::Catalogue) probe["isLocalDaily"] = true;
  auto puzzle = Puzzle::create(probe);
  // Without a puzzle there is nothing to ask, so the faults found so far are returned at once.
  if (!puzzle) {
    f.add("the puzzle model refuses it");
    return f.list;
  }
  if (source != Source::Catalogue) puzzle->isDaily = true;
  if (puzzle->rows < 1 || puzzle->cols < 1 || puzzle->rows > 12 || puzzle->cols > 12) f.add("grid size out of range");
  // The casts rely on the type naming the class that create built. There is no default, so a new
  // type without a case here would pass with only the id and grid size tests.
  switch (puzzle->type) {
    case Puzzle::Type::FillWord: checkFill(f, record, static_cast<FillPuzzle&>(*puzzle), source, options); break;
    case Puzzle::Type::Syllable: checkSyll(f, record, static_cast<SyllPuzzle&>(*puzzle), source, options); break;
    case Puzzle::Type::Crosswrod:
    case Puzzle::Type::CookWords: checkClues(f, record, static_cast<CrossPuzzle&>(*puzzle), source, options); break;
    case Puzzle::Type::Hollin: checkHollin(f, record, static_cast<HollinPuzzle&>(*puzzle), source, options); break;
  }
  return f.list;
}

// Prefixes each fault with the list, the place in it and the record's id. A list file without
// "levels" makes at() throw, which ends the whole run and not just that list.
std::vector<std::string> checkAll(const std::filesystem::path& dir, const CheckOptions& options) {
  std::vector<std::string> out;
  auto name = [](const Json& r) { return r.is_object() && r.contains("id") ? r["id"].dump() : std::string("?"); };
  auto judge = [&](const Json& r, Source s, const std::string& where) {
    for (const auto& fault : checkRecord(r, s, options)) out.push_back(where + " " + name(r) + ": " + fault);
  };
  const Json cat = readJson(dir / "levels.json");
  const Json& list = cat.at("levels");
  std::set<std::string> ids;
  std::map<std::string, int> kindById;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& r = list[i];
    const std::string where = "level " + std::to_string(i + 1);
    judge(r, Source::Catalogue, where);
    // checkRecord has already reported such a record, and the tests below need a text id.
    if (!r.is_object() || !r.contains("id") || !r["id"].is_string()) continue;
    std::string id = r["id"];
    // Leading zeros are refused: "7" is an id, "07" is not.
    if (!std::regex_match(id, std::regex("[1-9][0-9]*"))) out.push_back(where + ": id \"" + id + "\" is not a number");
    if (!ids.insert(id).second) out.push_back(where + ": id \"" + id + "\" twice");
    // Remembered so that a variant can be compared with the level it replaces.
    kindById[id] = r.value("type", 0);
  }
  if (int(list.size()) < kLastAwardLevel)
    out.push_back("the catalogue has " + std::to_string(list.size()) + " levels; the map awards level " +
                  std::to_string(kLastAwardLevel));
  for (const auto& [set, records] : cat.value("variants", Json::object()).items())
    for (const auto& r : records) {
      judge(r, Source::Catalogue, "variant " + set);
      std::string id = r.value("id", "");
      // A variant stands in for a level with the same id, so that id must be in the catalogue and
      // the type must match.
      if (!kindById.count(id)) out.push_back("variant " + set + " " + name(r) + ": replaces no level");
      else if (kindById[id] != r.value("type", 0)) out.push_back("variant " + set + " " + name(r) + ": of another kind");
    }
  struct Event {
    const char* file;
    Source source;
    const char* prefix;
    std::size_t count;
  };
  // Each event list has a fixed number of days and its own id prefix; both are tested below.
  for (const Event& e : {Event{"ramadan_levels.json", Source::Ramadan, "ram", 31},
                         Event{"worldcup_levels.json", Source::Worldcup, "wc", 30}}) {
    const Json ev = readJson(dir / e.file);
    const Json& levels = ev.at("levels");
    if (levels.size() != e.count)
      out.push_back(std::string(e.file) + ": " + std::to_string(levels.size()) + " days, not " + std::to_string(e.count));
    std::set<std::string> evIds;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const Json& r = levels[i];
      judge(r, e.source, std::string(e.prefix) + " day " + std::to_string(i + 1));
      std::string id = r.value("id", "");
      // The id is the prefix and a number without leading zeros, such as "ram7"; the number is not
      // compared with the day. Only a well-formed id reaches the insert, which then fails on a
      // repeated one.
      if (!std::regex_match(id, std::regex(std::string(e.prefix) + "[1-9][0-9]*")) || !evIds.insert(id).second)
        out.push_back(std::string(e.file) + " day " + std::to_string(i + 1) + ": id \"" + id + "\" is not a fresh " + e.prefix + " id");
    }
  }
  return out;
}

}  // namespace levels
