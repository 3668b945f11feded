/*
 * Resolves dotted module names to JSON resources and hands out the parsed tables, shared by name.
 * loadData takes a name through dataFileFor and isRegistered before it looks in the cache or reads
 * a file, and loadDescriptor then checks the content. The module list, the names added at run time
 * and the parsed tables live in function-local statics that testing::reset empties together.
 */
#include "puzzle/sheets/level_assets.hpp"

#include <array>
#include <map>
#include <set>
#include <utility>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace levelAssets {

namespace {

struct Entry {
  std::string_view name;
  Kind kind;
};

// The level-asset modules that are code: the solved scripts. Descriptors and hidden-word maps
// are data and are listed with the generated level data (below).
constexpr std::array kShipped{
    Entry{"x.fill.amthal.onSolved_join_em2", Kind::SolvedScript},
    Entry{"x.fill.onSolved_cockroach", Kind::SolvedScript},
};

// Folders of level assets, longest first so that "x.fill.amthal." wins over "x.fill.".
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kFolders{{
    {"x.fill.amthal.", "x/fill/amthal/"},
    {"x.fill.", "x/fill/"},
    {"x.syll.", "x/syll/"},
    {"x.cross.", "x/cross/"},
    {"x.hollin.", "x/hollin/"},
    {"x.ram.", "x/ram/"},
    {"x.wc.", "x/wc/"},
}};

// The generated level data lists its own descriptor and hidden-word map modules in the
// resource file x/modules.json ({"descriptors": [...], "wordMaps": [...]}), read once per run.
// Like the table above it is part of the game's own resources: a name from a level record
// still resolves only when it is listed.
using NameSet = std::set<std::pair<std::string, Kind>>;
std::optional<NameSet>& listedCache() {
  static std::optional<NameSet> s;
  return s;
}
const NameSet& listed() {
  auto& s = listedCache();
  if (s) return *s;
  // The set is created before the file is read, so a missing or malformed list stays cached as an
  // empty one and the file is not tried again until a reset.
  s.emplace();
  auto text = platform::files::readText(kModuleList, platform::files::Dir::Resource);
  auto value = text ? platform::json::parse(*text) : std::nullopt;
  if (!value || !value->is_object()) {
    if (text) platform::console::print(std::string("levelAssets: ") + kModuleList + " is not a module list");
    return *s;
  }
  // The two lists are independent: when one is absent or is not an array, the other still counts.
  // Names that dataFileFor refuses are dropped here without a console line.
  for (const auto& [key, kind] : {std::pair{"descriptors", Kind::Descriptor}, std::pair{"wordMaps", Kind::WordMap}}) {
    auto it = value->find(key);
    if (it == value->end() || !it->is_array()) continue;
    for (const auto& name : *it)
      if (name.is_string() && dataFileFor(name.get<std::string>())) s->emplace(name.get<std::string>(), kind);
  }
  return *s;
}

std::set<std::pair<std::string, Kind>>& added() {
  static std::set<std::pair<std::string, Kind>> s;
  return s;
}

// Holds successful parses only, so a module whose file was missing or broken is read again at the
// next request. std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const Json>, std::less<>>& loaded() {
  static std::map<std::string, std::shared_ptr<const Json>, std::less<>> m;
  return m;
}

// Refusing dots and slashes keeps the resulting path directly inside the folder of the matched
// prefix.
bool plainBaseName(std::string_view base) {
  if (base.empty() || base.size() > 64) return false;
  for (char ch : base) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

// For names that have not passed any check yet: at most 80 bytes, with control bytes shown as "?".
// The cast matters where char is signed, because UTF-8 bytes above 0x7F would otherwise be
// negative and turn into "?" too.
std::string printable(std::string_view name) {
  std::string out;
  for (char ch : name.substr(0, 80)) out += (static_cast<unsigned char>(ch) < 0x20) ? '?' : ch;
  return out;
}

// Reads, decodes and caches the data of a registered module; nullptr with a console line.
std::shared_ptr<const Json> loadData(std::string_view moduleName, Kind kind) {
  auto file = dataFileFor(moduleName);
  // The kind is checked before the cache is consulted, so a module already loaded as a word map is
  // still refused as a descriptor unless it is registered as both.
  if (!file || !isRegistered(moduleName, kind)) {
    platform::console::print("levelAssets: missing asset \"" + printable(moduleName) + "\"");
    return nullptr;
  }
  if (auto it = loaded().find(moduleName); it != loaded().end()) return it->second;
  auto text = platform::files::readText(*file, platform::files::Dir::Resource);
  if (!text) {
    platform::console::print("levelAssets: missing asset \"" + std::string(moduleName) + "\" (no " + *file + ")");
    return nullptr;
  }
  auto value = platform::json::parse(*text);
  if (!value || !value->is_object()) {
    platform::console::print("levelAssets: \"" + std::string(moduleName) + "\" does not decode as a record");
    return nullptr;
  }
  // Callers share ownership, so a table they hold outlives its removal from the cache.
  auto shared = std::make_shared<const Json>(std::move(*value));
  loaded().emplace(std::string(moduleName), shared);
  return shared;
}

bool positiveNumber(const Json& v) { return v.is_number() && v.get<double>() > 0; }
bool nonNegativeNumber(const Json& v) { return v.is_number() && v.get<double>() >= 0; }

}  // namespace

std::optional<std::string> dataFileFor(std::string_view name) {
  for (const auto& [prefix, folder] : kFolders) {
    // The strict size comparison demands at least one character after the prefix. The bare name
    // "x.fill.amthal." therefore falls through to "x.fill.", leaving "amthal.", which is refused
    // for its dot.
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
      auto base = name.substr(prefix.size());
      // The first matching prefix decides and no shorter one is tried. Were "x.fill." tested
      // first, "x.fill.amthal.join_em2" would leave "amthal.join_em2" and be refused.
      if (!plainBaseName(base)) return std::nullopt;
      return std::string(folder) + std::string(base) + ".json";
    }
  }
  return std::nullopt;
}

// Replaces characters without checking anything; whether the result is a usable module name is
// left to dataFileFor.
std::string moduleNameForPath(std::string_view path) {
  std::string out(path);
  for (char& ch : out)
    if (ch == '/') ch = '.';
  return out;
}

bool isRegistered(std::string_view name, Kind kind) {
  // The compiled table comes first and the module list last, so a solved script found here does
  // not cause the list file to be read.
  for (const auto& e : kShipped)
    if (e.name == name && e.kind == kind) return true;
  return added().count({std::string(name), kind}) > 0 || listed().count({std::string(name), kind}) > 0;
}

// The answer is the tail of a sentence, such as "frame 2 has no width", which callers append to
// the name. Frames are counted from 1, and an empty frame list passes.
std::optional<std::string> checkDescriptor(const Json& d) {
  if (!d.is_object()) return "is not a record";
  auto frames = d.find("frames");
  if (frames == d.end() || !frames->is_array()) return "has no frame list";
  int index = 0;
  for (const auto& f : *frames) {
    ++index;
    std::string at = "frame " + std::to_string(index);
    if (!f.is_object()) return at + " is not a rectangle";
    for (const char* k : {"x", "y"})
      if (!f.contains(k) || !nonNegativeNumber(f[k])) return at + " has no " + k;
    for (const char* k : {"width", "height"})
      if (!f.contains(k) || !positiveNumber(f[k])) return at + " has no " + k;
    int sources = 0;
    for (const char* k : {"sourceX", "sourceY", "sourceWidth", "sourceHeight"})
      if (f.contains(k)) ++sources;
    // The four source members come together or not at all. Within a full box the offsets may be
    // negative, but width and height must be above zero.
    if (sources != 0 && sources != 4) return at + " has an incomplete source box";
    if (sources == 4) {
      if (!f["sourceX"].is_number() || !f["sourceY"].is_number() || !positiveNumber(f["sourceWidth"]) ||
          !positiveNumber(f["sourceHeight"]))
        return at + " has a malformed source box";
    }
  }
  for (const char* k : {"sheetContentWidth", "sheetContentHeight"}) {
    auto it = d.find(k);
    // Each content size is optional on its own, and a null counts as absent.
    if (it != d.end() && !it->is_null() && !positiveNumber(*it)) return std::string(k) + " is not a size";
  }
  return std::nullopt;
}

std::shared_ptr<const Json> loadDescriptor(std::string_view name) {
  auto data = loadData(name, Kind::Descriptor);
  if (!data) return nullptr;
  if (auto why = checkDescriptor(*data)) {
    platform::console::print("levelAssets: descriptor \"" + std::string(name) + "\" " + *why);
    // loadData caches a table before its frames are checked, so a bad descriptor has to be taken
    // out again, or the cache would keep it. The find cannot miss, since loadData has just found
    // or stored this name.
    loaded().erase(loaded().find(name));
    return nullptr;
  }
  return data;
}

std::shared_ptr<const Json> loadWordMapData(std::string_view name) {
  return loadData(name, Kind::WordMap);
}

namespace testing {
void registerModule(std::string name, Kind kind) { added().emplace(std::move(name), kind); }
void reset() {
  added().clear();
  // Without this the old module list would stay in force; now the next lookup that needs it reads
  // the file again.
  listedCache().reset();
  loaded().clear();
}
}  // namespace testing

}  // namespace levelAssets
