/*
 * Builds the hidden-word maps of syllable levels and tells which sheet frames belong to a word.
 * load validates the module's whole record before it keeps a map, while the image sheet and the
 * word table are made only when first asked for. Maps are shared by module name as long as
 * levelAssets returns the same data object.
 */
#include "puzzle/sheets/word_draw_utils.hpp"

#include "foundation/helpers/string_utils.hpp"
#include "platform/core/console.hpp"
#include "platform/display/display.hpp"
#include "platform/services/files.hpp"
#include "puzzle/sheets/level_assets.hpp"

namespace wordDrawUtils {

std::map<std::string, WordInfo> initWordMap(const std::vector<WordMapEntry>& wordList,
                                            const std::string& defaultColor, double defaultAlpha) {
  std::map<std::string, WordInfo> table;
  int frame = 1;
  for (const auto& entry : wordList) {
    WordInfo info;
    // The counter runs on across words: words of three and two letters get frames 1, 2, 3 and 4,
    // 5. A repeated word uses up frames again, so if the first word comes back third it ends with
    // 6, 7, 8 and the words after it still match the sheet.
    for (std::size_t i = 0; i < stringUtils::strLen(entry.word); ++i) info.sprites.push_back(frame++);
    info.color = entry.color.value_or(defaultColor);
    info.alpha = entry.alpha.value_or(defaultAlpha);
    table[entry.word] = std::move(info);
  }
  return table;
}

namespace {

// One map object per module and run, made from the module's shared data.
struct Loaded {
  // Kept to recognise the data the map was made from. After a levelAssets reset the module yields
  // a new object, the comparison in load fails, and the map is rebuilt instead of served stale.
  std::shared_ptr<const platform::Json> data;
  std::shared_ptr<HiddenWordMap> map;
};
std::map<std::string, Loaded, std::less<>>& maps() {
  static std::map<std::string, Loaded, std::less<>> m;
  return m;
}

}  // namespace

std::shared_ptr<HiddenWordMap> HiddenWordMap::load(std::string_view name) {
  auto data = levelAssets::loadWordMapData(name);
  if (!data) return nullptr;
  if (auto it = maps().find(name); it != maps().end() && it->second.data == data) return it->second.map;

  auto map = std::shared_ptr<HiddenWordMap>(new HiddenWordMap());
  map->name_ = std::string(name);
  // A failed map is dropped before it reaches the cache, so the next load checks the data and
  // prints the reason again.
  auto fail = [&](const std::string& why) {
    platform::console::print("wordDrawUtils: hidden-word map \"" + std::string(name) + "\" " + why);
    return nullptr;
  };
  const auto& d = *data;
  if (!d.contains("sheet")) return fail("has no sheet");
  if (auto why = levelAssets::checkDescriptor(d["sheet"])) return fail("sheet " + *why);
  map->sheet_ = d["sheet"];
  if (d.contains("color")) {
    if (!d["color"].is_string()) return fail("has a colour that is not a text");
    map->color_ = d["color"].get<std::string>();
  }
  if (d.contains("alpha")) {
    if (!d["alpha"].is_number()) return fail("has an opacity that is not a number");
    map->alpha_ = d["alpha"].get<double>();
  }
  if (!d.contains("words") || !d["words"].is_array()) return fail("has no word list");
  for (const auto& w : d["words"]) {
    WordMapEntry e;
    // A word may be a bare string or an array that starts with one; an empty array is malformed.
    // Items after the second are ignored.
    const platform::Json* text = w.is_string() ? &w : (w.is_array() && !w.empty() ? &w[0] : nullptr);
    if (!text || !text->is_string()) return fail("has a malformed word");
    e.word = text->get<std::string>();
    if (w.is_array() && w.size() > 1) {
      const auto& own = w[1];
      if (!own.is_object()) return fail("has a malformed word colour");
      if (own.contains("color")) {
        if (!own["color"].is_string()) return fail("has a malformed word colour");
        e.color = own["color"].get<std::string>();
      }
      if (own.contains("alpha")) {
        if (!own["alpha"].is_number()) return fail("has a malformed word opacity");
        e.alpha = own["alpha"].get<double>();
      }
    }
    map->words_.push_back(std::move(e));
  }
  maps()[std::string(name)] = {data, map};
  return map;
}

std::shared_ptr<platform::ImageSheet> HiddenWordMap::getSheet() {
  if (imageSheet_) return imageSheet_;
  auto dot = name_.rfind('.');
  // Only the part after the last dot is used, and the folder is fixed: "x.syll.abc" gives
  // "x/syll/abc.png".
  std::string last = dot == std::string::npos ? name_ : name_.substr(dot + 1);
  imageSheet_ = platform::ImageSheet::create("x/syll/" + last + ".png", platform::files::Dir::Resource, sheet_);
  return imageSheet_;
}

std::optional<WordInfo> HiddenWordMap::getWordInfo(const std::string& word) {
  // The table can be built once because load has filled words_ and the defaults before anyone
  // receives the map.
  if (!table_) table_ = initWordMap(words_, color_, alpha_);
  auto it = table_->find(word);
  if (it == table_->end()) return std::nullopt;
  return it->second;
}

}  // namespace wordDrawUtils
