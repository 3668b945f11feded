/*
 * Sends a record to the factory of its kind and supplies what the kinds share. Puzzle::create
 * looks only at the type; the kind's own reader then calls readPictureKind or readCommon, which
 * check the common fields and leave faults in the reader. The progress helpers keep one map per
 * store key, from puzzle id to value, so readCommon must have set puzzleId before they are used.
 */
#include "puzzle/model/puzzle.hpp"

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/services/json.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/model/syll_puzzle.hpp"

Puzzle::~Puzzle() = default;

namespace {

// Also copes with records too broken to have an id, and cuts long ids so that the refusal stays
// short.
std::string idForLog(const platform::Json& record) {
  if (!record.is_object() || !record.contains("id")) return "?";
  const auto& id = record["id"];
  return (id.is_string() ? id.get<std::string>() : platform::json::encode(id)).substr(0, 40);
}

}  // namespace

void Puzzle::refuse(const char* module, const Json& record, const std::string& why) {
  platform::console::print(std::string(module) + ": record \"" + idForLog(record) + "\" refused: " + why);
}

bool Puzzle::readPictureKind(puzzleRecord::Reader& r, Type kind, const char* what) {
  if (!readCommon(r)) return false;
  if (type != kind) {
    r.fail(std::string("is not ") + what);
    return false;
  }
  // A missing picture only leaves a fault and still answers true, so the kind's reader has to test
  // the reader's ok() before it accepts the record.
  if (!r.has("img")) r.fail("has no img");
  return true;
}

bool Puzzle::readCommon(puzzleRecord::Reader& r) {
  if (!r.record().is_object()) {
    r.fail("is not a record");
    return false;
  }
  if (const Json* id = r.find("id")) {
    if (id->is_string()) {
      puzzleId = id->get<std::string>();
    } else if (auto n = puzzleRecord::wholeNumber(*id)) {
      puzzleId = std::to_string(*n);  // the number 12 and the text "12" are one puzzle
    } else {
      r.fail("id is neither a text nor a whole number");
    }
    if (r.ok() && puzzleId.empty()) r.fail("has an empty id");
  } else {
    r.fail("has no id");
  }
  // The range keeps the cast within the named kinds, and the side limit keeps rows x cols at 10000
  // or less.
  if (auto t = r.integer("type", true, 1, 5)) type = static_cast<Type>(*t);
  if (auto n = r.integer("rows", true, 1, kMaxGridSide)) rows = static_cast<int>(*n);
  if (auto n = r.integer("cols", true, 1, kMaxGridSide)) cols = static_cast<int>(*n);
  image = r.text("img", false).value_or("");
  if (const Json* t = r.arrayOrObject("timers", false)) timers = *t;
  alreadyHasStars = puzzleRecord::flag(r.record(), "alreadyHasStars");
  return r.ok();
}

std::shared_ptr<Puzzle> Puzzle::create(const Json& record) {
  const Json* type = record.is_object() && record.contains("type") ? &record["type"] : nullptr;
  // A type of 4 or 4.0 is accepted, the text "4" is not. The range test makes the cast below
  // valid.
  auto kind = type ? puzzleRecord::wholeNumber(*type) : std::nullopt;
  if (!kind || *kind < 1 || *kind > 5) {
    platform::console::print("Puzzle: record \"" + idForLog(record) + "\" of type " +
                             (type ? platform::json::encode(*type).substr(0, 20) : std::string("none")) +
                             ": not supported");
    return nullptr;
  }
  switch (static_cast<Type>(*kind)) {
    case Type::FillWord:
      return FillPuzzle::create(record);
    case Type::Syllable:
      return SyllPuzzle::create(record);
    case Type::Crosswrod:
    case Type::CookWords:
      return CrossPuzzle::create(record);
    case Type::Hollin:
      return HollinPuzzle::create(record);
  }
  return nullptr;
}

std::optional<std::string> Puzzle::imgRes(const Puzzle& p) {
  // Comes before the switch, so a dated or online object gets an empty prefix whatever its kind.
  if (p.isDaily || p.isOnline) return std::string();
  if (p.image.size() >= 2 && p.image.compare(0, 2, "x/") == 0) return std::string();
  switch (p.type) {
    case Type::FillWord: {
      auto* fill = dynamic_cast<const FillPuzzle*>(&p);
      return std::string(fill && fill->mthl ? "x/fill/amthal/" : "x/fill/");
    }
    case Type::Syllable:
      return std::string("x/syll/");
    case Type::Crosswrod:
      return std::string("x/cross/");
    case Type::Hollin:
      return std::string("x/hollin/");
    case Type::CookWords:
      break;
  }
  return std::nullopt;
}

std::string Puzzle::getTitle(const Puzzle& p) {
  switch (p.type) {
    case Type::FillWord: {
      auto* fill = dynamic_cast<const FillPuzzle*>(&p);
      return fill && fill->mthl ? "إكشف المثل" : "كلمات مبعثرة";
    }
    case Type::Syllable:
      return "مقاطع الكلمات";
    case Type::Crosswrod:
      return "كلمات متقاطعة";
    case Type::CookWords:
      return "خلطة الحروف";
    case Type::Hollin: {
      auto* hollin = dynamic_cast<const HollinPuzzle*>(&p);
      return "هولين: " + (hollin ? hollin->title : std::string());
    }
  }
  return "";
}

platform::Json Puzzle::cellsToJson(const std::vector<Cell>& cells) {
  Json out = Json::array();
  for (const auto& c : cells) out.push_back({{"row", c.row}, {"col", c.col}});
  return out;
}

// One bad cell rejects the whole list. The limits are those of the largest grid, and 0 passes, so
// a caller must still test a cell with inGrid before using it as an index.
std::optional<std::vector<Cell>> Puzzle::cellsFromJson(const Json& cells) {
  if (!cells.is_array()) return std::nullopt;
  std::vector<Cell> out;
  for (const auto& c : cells) {
    if (!c.is_object() || !c.contains("row") || !c.contains("col")) return std::nullopt;
    auto r = puzzleRecord::wholeNumber(c["row"]);
    auto k = puzzleRecord::wholeNumber(c["col"]);
    if (!r || !k || *r < 0 || *r > kMaxGridSide || *k < 0 || *k > kMaxGridSide) return std::nullopt;
    out.push_back({static_cast<int>(*r), static_cast<int>(*k)});
  }
  return out;
}

// Null means nothing usable is stored, which differs from an empty stored list. With {"12": [1,
// 2]} under the key, puzzle "12" gets [1, 2].
Puzzle::Json Puzzle::storedProgress(const comm_datasaver& store, const char* key) const {
  Json all = store.get(key, Json::object());
  if (!all.is_object() || !all.contains(puzzleId) || !all[puzzleId].is_array()) return nullptr;
  return all[puzzleId];
}

void Puzzle::storeProgress(comm_datasaver& store, const char* key, Json value) const {
  Json all = store.get(key, Json::object());
  // The whole map is read, changed in one entry and written back, so other puzzles keep their
  // progress. A value that is no map is replaced by a fresh one.
  if (!all.is_object()) all = Json::object();
  all[puzzleId] = std::move(value);
  store.set(key, std::move(all));
}

bool Puzzle::dropProgress(comm_datasaver& store, const char* key) const {
  Json all = store.get(key, Json::object());
  // Without an entry the store is not written at all; SyllPuzzle::resetStatus relies on the answer
  // to notice this.
  if (!all.is_object() || !all.contains(puzzleId)) return false;
  all.erase(puzzleId);
  store.set(key, std::move(all));
  return true;
}
