#pragma once
// The puzzle record and the puzzle object: the five puzzle kinds, the fields every kind
// shares, and the factory that turns a record into the object of its kind.
//
// Records come from data (the catalogue, the event lists, downloads, remote overrides). A
// record whose fields are missing, of the wrong type or out of range makes no object: the
// factory prints one console line naming the fault and answers nullptr, which is the level's
// failure path. A record of any other kind is refused as "not supported".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/time/date.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json
#include "puzzle/model/record_fields.hpp"

// A cell address: row and column counted from 1.
struct Cell {
  int row = 0;
  int col = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class hintsManager;
class comm_datasaver;

// A board's found words are written at most once in this many ms of play (a word found
// later in that time waits for it; suspend and exit write at once), so a word is on disk
// within a second of being found without a write for each of a quick run of words.
inline constexpr std::int64_t kFoundWordsWriteInterval = 1000;

class Puzzle {
 public:
  using Json = platform::Json;

  enum class Type : int { FillWord = 1, Syllable = 2, Crosswrod = 3, Hollin = 4, CookWords = 5 };

  // The object of the record's kind, or nullptr (with a console line) for a record that is
  // refused. The object loads its stored progress (and hint state) when made.
  static std::shared_ptr<Puzzle> create(const Json& record);

  // The folder that prefixes the object's picture names: "" for a dated or online object or an
  // image that already holds its folder ("x/..."), else the kind's folder; nothing for a
  // letter-mix object, which has no picture.
  static std::optional<std::string> imgRes(const Puzzle& puzzle);

  // The Arabic kind title of the level intro.
  static std::string getTitle(const Puzzle& puzzle);

  virtual ~Puzzle();

  std::string puzzleId;  // the key of all stored progress, hints and star countdowns
  Type type = Type::FillWord;
  int rows = 0;
  int cols = 0;
  std::string image;     // the record's img ("" when it has none)
  Json timers;           // star countdowns; null when the puzzle has none
  bool alreadyHasStars = false;

  // Set by the board.
  bool isDaily = false;
  bool isOnline = false;
  bool isLocalDaily = false;
  std::optional<::date> date;  // a dated puzzle's date
  std::optional<int> monthlyLevel, ramadanLevel, worldcupLevel;

  // (row - 1) x cols + col.
  int cellToIndex(Cell cell) const { return (cell.row - 1) * cols + cell.col; }
  Cell indexToCell(int index) const { return {(index - 1) / cols + 1, (index - 1) % cols + 1}; }
  bool inGrid(Cell cell) const { return cell.row >= 1 && cell.row <= rows && cell.col >= 1 && cell.col <= cols; }

  virtual bool finished() const = 0;
  // Deletes the stored progress of this puzzle and starts it afresh in memory.
  virtual void resetStatus() = 0;

  // Cells as the stores and the hint state write them: [{"row": r, "col": c}, ...].
  static Json cellsToJson(const std::vector<Cell>& cells);
  static std::optional<std::vector<Cell>> cellsFromJson(const Json& cells);

 protected:
  Puzzle() = default;

  // Reads the fields every kind shares; false when one is faulty (the fault is in the reader).
  bool readCommon(puzzleRecord::Reader& reader);
  // readCommon, then the record must be of `kind` and name its picture; `what` words the
  // refusal ("a scattered-word record").
  bool readPictureKind(puzzleRecord::Reader& reader, Type kind, const char* what);
  // Prints the refusal line of a kind module.
  static void refuse(const char* module, const Json& record, const std::string& why);
  // The factory of the kinds that keep their progress in a document store: reads and checks
  // the record, then opens the store and the hint state and loads what was stored. nullptr
  // (with the refusal line) for a refused record. Defined in puzzle/model/kind_factory.hpp.
  template <class P>
  static std::shared_ptr<P> makeStored(const char* module, const Json& record, const char* storeName);

  // Progress kept per puzzle id under one key of a store ({"<id>": [...], ...}).
  // The stored list of this puzzle, or null when there is none (or it is not a list).
  Json storedProgress(const comm_datasaver& store, const char* key) const;
  void storeProgress(comm_datasaver& store, const char* key, Json value) const;
  // Removes this puzzle's entry; false when it had none.
  bool dropProgress(comm_datasaver& store, const char* key) const;

  friend class hintsManager;
  // What the hint state asks of its puzzle, in the form it stores: the first unfound word in
  // record order (cells for scattered words, the text for the others; null when all are
  // found) and a word's cells in reading order (empty for a word the puzzle does not have).
  virtual Json hintUnfoundWord() const { return nullptr; }
  virtual Json hintWordCells(const Json& /*word*/) const { return Json::array(); }
};

// The largest grid side a record may give.
constexpr int kMaxGridSide = 100;
