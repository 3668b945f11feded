/*
 * Builds the map's level list from the shipped data, the configuration and the saved country code,
 * and keeps it for the run. build() takes the steps in a fixed order: removals by position first,
 * then replacements by id, variants before overrides. list() runs it on first use, and count and
 * at read through list(). isPlayable is the gate each override must pass by making a trial puzzle
 * object.
 */
#include "puzzle/catalogue/puzzles.hpp"

#include <map>
#include <optional>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"
#include "puzzle/model/puzzle.hpp"
#include "puzzle/model/record_fields.hpp"

namespace puzzles {

namespace {

// An empty optional means not built yet; a list that failed to load is present but empty, so it is
// not read again.
std::optional<std::vector<Json>>& built() {
  static std::optional<std::vector<Json>> list;
  return list;
}

// The shipped data: {levels: [...], variants: {set: [...]}}; nothing with a console line.
std::optional<Json> readData() {
  auto text = platform::files::readText(kDataFile, platform::files::Dir::Resource);
  if (!text) {
    platform::console::print(std::string("puzzles: no level catalogue (") + kDataFile + ")");
    return std::nullopt;
  }
  auto data = platform::json::parse(*text);
  if (!data || !data->is_object() || !data->contains("levels") || !(*data)["levels"].is_array()) {
    platform::console::print(std::string("puzzles: ") + kDataFile + " is not a level catalogue");
    return std::nullopt;
  }
  return data;
}

// The saved country code: two lower-case letters, or nothing.
std::string savedCountryCode() {
  const Json code = app_settings::get(app_settings::userCountryCode);
  if (!code.is_string()) return "";
  std::string c = code.get<std::string>();
  if (c.size() != 2 || c[0] < 'a' || c[0] > 'z' || c[1] < 'a' || c[1] > 'z') return "";
  return c;
}

// Each removal shifts the records behind it, so positions refer to the list as it then stands: [2,
// 2] on A B C D removes B, then C.
void removeSkipped(std::vector<Json>& levels) {
  const Json skipped = app_configuration::get(app_configuration::skippedLevels);
  if (!skipped.is_array()) return;
  for (const auto& entry : skipped) {
    auto pos = puzzleRecord::wholeNumber(entry);
    // The size is read afresh for each entry: with four records, [1, 4] removes the first and then
    // ignores 4, as three are left.
    if (!pos || *pos < 1 || *pos > static_cast<std::int64_t>(levels.size())) continue;
    levels.erase(levels.begin() + (*pos - 1));
  }
}

// Records indexed by their text id; entries that are not records with a text id are skipped.
std::map<std::string, Json> indexById(const Json& records) {
  std::map<std::string, Json> out;
  if (!records.is_array()) return out;
  for (const auto& r : records)
    if (r.is_object() && r.contains("id") && r["id"].is_string()) out[r["id"].get<std::string>()] = r;
  return out;
}

std::vector<Json> build() {
  auto data = readData();
  if (!data) return {};
  std::vector<Json> levels = (*data)["levels"].get<std::vector<Json>>();
  removeSkipped(levels);

  std::map<std::string, Json> variants;
  const std::string set = variantSetFor(savedCountryCode());
  if (!set.empty() && (*data).contains("variants") && (*data)["variants"].is_object() &&
      (*data)["variants"].contains(set))
    variants = indexById((*data)["variants"][set]);

  std::map<std::string, Json> overrides;
  const Json over = app_configuration::get(app_configuration::overwriteLevels);
  if (over.is_array()) overrides = indexById(over);  // the later entry of one id counts
  // A remote record the model refuses is not used: the level keeps its built-in record.
  for (auto it = overrides.begin(); it != overrides.end();) {
    // isPlayable has already printed the model's reason; the line below adds the id, cut to 40
    // characters. erase returns the next element, so that branch must not advance the iterator as
    // well.
    if (isPlayable(it->second)) {
      ++it;
    } else {
      platform::console::print("puzzles: override \"" + it->first.substr(0, 40) + "\" refused; built-in record kept");
      it = overrides.erase(it);
    }
  }

  for (auto& record : levels) {
    if (!record.is_object() || !record.contains("id") || !record["id"].is_string()) continue;
    // A copy of the id, because the record it came from may be overwritten by the variant before
    // the override is looked up.
    const std::string id = record["id"].get<std::string>();
    if (auto v = variants.find(id); v != variants.end()) record = v->second;
    if (auto o = overrides.find(id); o != overrides.end()) record = o->second;
  }
  return levels;
}

}  // namespace

// The reference, and the pointers at() takes from it, stay valid until testing::reset().
const std::vector<Json>& list() {
  if (!built()) built() = build();
  return *built();
}

std::size_t count() { return list().size(); }

const Json* at(std::size_t level) {
  const auto& l = list();
  if (level < 1 || level > l.size()) return nullptr;
  return &l[level - 1];
}

int iconType(const Json& record) {
  if (!record.is_object() || !record.contains("type")) return 0;
  // The range is tested before the mthl rule, so a type outside 1 to 5 gives 0 even when mthl is
  // set.
  auto t = puzzleRecord::wholeNumber(record["type"]);
  if (!t || *t < 1 || *t > 5) return 0;
  if (*t == static_cast<int>(Puzzle::Type::FillWord) && puzzleRecord::flag(record, "mthl"))
    return static_cast<int>(Puzzle::Type::CookWords);
  return static_cast<int>(*t);
}

bool isPlayable(const Json& record) {
  if (!record.is_object()) {
    platform::console::print("puzzles: a level record is not a record");
    return false;
  }
  // The mark below must not reach the caller's record, which may go into the level list, so it is
  // set on a copy.
  Json probe = record;
  probe["alreadyHasStars"] = true;  // loads and stores no progress
  return Puzzle::create(probe) != nullptr;
}

// Codes compare exactly, in lower case: "ae" gives "gulf", "AE" gives "".
std::string variantSetFor(std::string_view code) {
  if (code == "sa") return "sa";
  if (code == "kw" || code == "ae" || code == "qa" || code == "bh" || code == "om") return "gulf";
  if (code == "sy" || code == "jo" || code == "lb" || code == "il" || code == "ps") return "levant";
  if (code == "iq") return "iq";
  return "";
}

namespace testing {
void reset() { built().reset(); }
}  // namespace testing

}  // namespace puzzles
