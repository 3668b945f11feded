/*
 * Holds the map as a single Model, made on first use from the map data and the configuration.
 * build prepares the spot lists of the static bands, stacks seas and islands from the bottom up
 * and then adds the online bands, while addPart numbers levels in the order in which bands arrive.
 * Lookups go through built, and clicks travel from a band through the relays to the stored
 * listener. What build reads from the configuration stays fixed until the Model is reset.
 */
#include "map/game_map.hpp"

#include <algorithm>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/date.hpp"
#include "foundation/time/network_clock.hpp"
#include "map/dynamic_island.hpp"
#include "map/map_data.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "map/decor/end_rows.hpp"
#include "puzzle/model/record_fields.hpp"

namespace game_map {

namespace {

using map_spots::FlagSpot;
using map_spots::HeadSpot;
using map_spots::LevelSpot;
using platform::Json;

// What one band is made from.
struct Source {
  std::string island;
  double partW = 0;  // content units
  double partH = 0;  // content units
  std::vector<LevelSpot> levels;
  std::vector<HeadSpot> heads;
  std::optional<FlagSpot> flag;
  Json nature = Json::array();
};

// Band p is parts[p - 1]. heldIsland and heldSea are set together and cleared together.
struct Model {
  double W = 800;
  std::vector<std::shared_ptr<map_part>> parts;
  std::vector<IslandCard> cards;
  std::optional<Listener> listener;
  // The number of the first level in the next band to be added.
  int nextLevel = 1;
  // Levels in bands without a generated layout; addHidden raises it too.
  int staticCount = 0;
  // The held-back island and the sea above it, until addHidden.
  std::optional<Source> heldIsland, heldSea;
};

// Empty until built fills it. The relays ask here instead of built, so a click cannot start a
// build.
std::optional<Model>& model() {
  static std::optional<Model> m;
  return m;
}

// One above the highest solved level; a missing or unusable stored value counts as 0 and gives
// level 1.
int currentLevel() {
  return static_cast<int>(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0)) + 1;
}

// The nature values settled when the map is built: {"$config": member} and
// {"$byLevel": [[upTo, value], ...], "else": value}.
Json settle(const Json& v, int level) {
  if (v.is_array()) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(settle(e, level));
    return out;
  }
  if (!v.is_object()) return v;
  // The configured value replaces the whole object as it is, without being settled again.
  if (v.size() == 1 && v.contains("$config") && v["$config"].is_string())
    return app_configuration::get(v["$config"].get<std::string>());
  if (v.contains("$byLevel") && v["$byLevel"].is_array()) {
    // The first rule that reaches the level wins, so the limits must be in rising order. With
    // limits 10 and 20, level 15 takes the second value and level 21 falls to "else", or to null
    // without one.
    for (const auto& rule : v["$byLevel"])
      if (rule.is_array() && rule.size() == 2 && rule[0].is_number() && level <= rule[0].get<double>()) return rule[1];
    return v.value("else", Json());
  }
  Json out = Json::object();
  for (const auto& [k, e] : v.items()) out[k] = settle(e, level);
  return out;
}

// Each whole-number entry s removes the s-th spot counted over the bands from band 1 upward,
// on the lists as the earlier entries left them; an entry beyond the last spot removes nothing.
template <class T>
void removePositions(std::vector<std::vector<T>>& bands, const Json& skipped) {
  if (!skipped.is_array()) return;
  for (const auto& entry : skipped) {
    auto s = puzzleRecord::wholeNumber(entry);
    if (!s || *s < 1) continue;
    // s is reduced by each band's size until it falls inside one: with bands of 5 and 8 spots,
    // entry 7 becomes 2 and removes the second spot of band 2. Entries 3 and 3 remove what were
    // the third and fourth spots.
    for (auto& band : bands) {
      const auto n = static_cast<std::int64_t>(band.size());
      if (*s > n) {
        *s -= n;
        continue;
      }
      band.erase(band.begin() + (*s - 1));
      break;
    }
  }
}

}  // namespace

namespace {
constexpr std::string_view kDate = "Date:";
}  // namespace

bool isCountdownText(const Json& text) {
  return text.is_string() && text.get_ref<const std::string&>().find(kDate) != std::string::npos;
}

std::optional<date> toBeContDate(const Json& text) {
  if (!text.is_string()) return std::nullopt;
  std::string t = text.get<std::string>();
  const auto at = t.find(kDate);
  if (at == std::string::npos) return std::nullopt;
  // Only the marker is cut out, so text in front of it stays and is parsed too: "Date: X" parses
  // "X", but "On Date: X" parses "On  X".
  t.erase(at, kDate.size());
  const auto first = t.find_first_not_of(" \t");
  return date::parse(first == std::string::npos ? "" : t.substr(first));
}

namespace {

// The islands shown: lastIsland (all when unset), one more once a "Date:" in toBeContText has
// come, at most the whole table.
int shownIslands(int islands) {
  int k = islands;
  if (auto v = puzzleRecord::wholeNumber(app_configuration::get(app_configuration::lastIsland)))
    k = static_cast<int>(std::clamp<std::int64_t>(*v, 0, islands + 1));
  if (auto when = toBeContDate(app_configuration::get(app_configuration::toBeContText)))
    if (NetworkClock::localTime() >= *when) ++k;
  return std::min(k, islands);
}

// The listener is looked up at the moment of the click, so one set or replaced after the bands
// were built still receives it.
void levelRelay(map_part&, int level, const platform::Ref<platform::Group>& button) {
  if (model() && model()->listener && model()->listener->levelClicked) model()->listener->levelClicked(level, button);
}

void headRelay(int level) {
  if (model() && model()->listener && model()->listener->headClicked) model()->listener->headClicked(level);
}

// Adds the next band; an online band takes its spots from its layout.
void addPart(Model& m, const Source& src, std::shared_ptr<DynamicIsland> layout = nullptr) {
  const int p = static_cast<int>(m.parts.size()) + 1;
  auto part = map_part::create(p, src.island, src.partW, src.partH * m.W / 800, m.nextLevel, levelRelay);
  std::vector<LevelSpot> levels = layout ? layout->getLevelPos() : src.levels;
  std::vector<HeadSpot> heads = layout ? layout->getHeadPos() : src.heads;
  if (!layout) m.staticCount += static_cast<int>(levels.size());

  // The last spots of the band below, seen from this band.
  std::optional<LevelSpot> prevLevel;
  std::optional<HeadSpot> prevHead;
  if (!m.parts.empty()) {
    const auto below = part->spotsBelow(*m.parts.back());
    prevLevel = below.level;
    prevHead = below.head;
  }
  part->setLevels(levels, prevLevel);
  if (layout) part->setDynamic(layout);
  // Online islands share one name, so a search by name could find the card of an earlier online
  // band.
  if (!layout && src.island != "sea")
    for (const auto& card : m.cards)
      if (card.island == src.island) {
        part->awardFor = card.awardFor;
        part->awardToken = card.island;
        break;
      }
  // Counts the spots the band really has, so removed positions leave no gap in the numbering.
  m.nextLevel += static_cast<int>(levels.size());
  if (src.flag) part->setFlag(src.flag);
  part->nature = layout ? Json::array() : src.nature;
  part->setHeadLocations(heads, prevHead);
  part->setHeadListener(headRelay);
  m.parts.push_back(std::move(part));
}

// Codes and cards are matched by position, so the online cards must already be in the list.
// Surplus codes are ignored, and a card without a usable code keeps its empty link.
void setShareLinks(std::vector<IslandCard>& cards) {
  const Json codes = app_configuration::get(app_configuration::cardsDL);
  const Json base = app_configuration::get(app_configuration::cardsDLBase);
  if (!codes.is_array() || !base.is_string()) return;
  for (std::size_t i = 0; i < cards.size() && i < codes.size(); ++i)
    if (codes[i].is_string() && !codes[i].get<std::string>().empty())
      cards[i].dynamicLink = base.get<std::string>() + codes[i].get<std::string>();
}

Model build() {
  Model m;
  const map_data::Data& d = map_data::get();
  m.W = platform::Runtime::current().stage().content().width;
  const double toStored = 800 / m.W;
  const int level = currentLevel();
  // Must come before the first DynamicIsland::create, or the paths would go on from an earlier
  // build.
  DynamicIsland::resetWalk();

  // The static lists of every band, spots in the stored form.
  const int islands = static_cast<int>(d.islands.size());
  // A sea lies below each island and one more closes the map: 3 islands make 7 bands, with island
  // i in band 2i, at index 2i - 1.
  const int bands = 2 * islands + 1;
  std::vector<std::vector<LevelSpot>> levels(bands);
  std::vector<std::vector<HeadSpot>> heads(bands);
  std::vector<Json> nature(bands, Json::array());
  for (int b = 0; b < bands; ++b) {
    if (b < static_cast<int>(d.bands.size())) {
      levels[b] = d.bands[b].levels;
      heads[b] = d.bands[b].heads;
    }
    for (auto& s : levels[b]) s.y *= toStored;
    for (auto& s : heads[b]) s.y *= toStored;
    const Json& list = d.nature.value(std::to_string(b + 1), Json());
    if (list.is_array()) nature[b] = settle(list, level);
  }
  const Json skipped = app_configuration::get(app_configuration::skippedLevels);
  // Runs while the lists still hold all static bands, shown or not, so positions do not depend on
  // how many islands are shown. Heads are counted over their own lists with the same entries.
  removePositions(levels, skipped);
  removePositions(heads, skipped);

  for (const auto& c : d.cards) m.cards.push_back({c.awardFor, c.island, c.island_ar, "", 0});

  const auto islandSource = [&](int i) {  // island i from 1, band 2i
    const map_data::Island& row = d.islands[i - 1];
    Source s{row.key, row.width * m.W / 800, row.height, levels[2 * i - 1], heads[2 * i - 1], row.flag,
             nature[2 * i - 1]};
    // The flag's y is converted here, as the spots' were above.
    if (s.flag) s.flag->y *= toStored;
    return s;
  };
  const auto seaSource = [&](int band, double height) {
    return Source{"sea", m.W, height, levels[band - 1], heads[band - 1], std::nullopt, nature[band - 1]};
  };

  const int K = shownIslands(islands);
  // With K = 8 the map closes with the sea of band 17; island 9, band 18, and the sea of band 19
  // wait for addHidden.
  if (K < islands) {
    m.heldIsland = islandSource(K + 1);
    m.heldSea = seaSource(2 * K + 3, d.seas.closing);
  }
  for (int i = 1; i <= K; ++i) {
    // The height of this sea is chosen by the island above it.
    addPart(m, seaSource(2 * i - 1, d.seas.below(d.islands[i - 1].key)));
    addPart(m, islandSource(i));
  }
  addPart(m, seaSource(2 * K + 1, d.seas.closing));

  // Online bands: chunks of up to 10 levels, odd ones sea, even ones small islands.
  const auto online = puzzleRecord::wholeNumber(app_configuration::get(app_configuration::dynamicLevels)).value_or(0);
  const int S = m.staticCount;
  std::int64_t placed = 0;
  // 23 online levels make chunks of 10, 10 and 3; zero or a negative count makes none.
  for (int c = 1; placed < online; ++c) {
    const int size = static_cast<int>(std::min<std::int64_t>(10, online - placed));
    const bool isSea = c % 2 == 1;
    const double h = (isSea ? d.seas.onlineSea : d.seas.onlineIsland) * m.W / 800;
    auto layout = DynamicIsland::create({size, isSea, c, h});
    addPart(m, Source{isSea ? "sea" : kOnlineIsland, m.W, h, {}, {}, std::nullopt, Json::array()}, layout);
    // One card spans a sea chunk and the island chunk above it: with S 200, chunk 2 gets awardFor
    // 220.
    if (!isSea) m.cards.push_back({S + 10 * c, kOnlineIsland, kOnlineIslandName, "", 0});
    placed += size;
  }
  setShareLinks(m.cards);
  return m;
}

Model& built() {
  // The model is still empty while build runs, so nothing called from build may come back here: it
  // would start another build.
  if (!model()) model() = build();
  return *model();
}

}  // namespace

const std::vector<std::shared_ptr<map_part>>& parts() { return built().parts; }

int count() { return static_cast<int>(parts().size()); }

// The model keeps ownership. The pointer survives addHidden, because growing the list moves only
// the shared pointers, not the bands.
map_part* part(int p) {
  const auto& all = parts();
  if (p < 1 || p > static_cast<int>(all.size())) return nullptr;
  return all[p - 1].get();
}

std::vector<IslandCard>& cards() { return built().cards; }

// Relies on cards in rising order of awardFor. With 20 and 50, level 20 gives the first card,
// level 21 the second, and level 51 falls back to the last.
const IslandCard* levelToCard(int level) {
  const auto& table = cards();
  if (table.empty()) return nullptr;
  for (const auto& c : table)
    if (c.awardFor >= level) return &c;
  return &table.back();
}

std::string levelToIsland(int level) {
  const IslandCard* c = levelToCard(level);
  return c ? c->island : "";
}

// Level 30 with cards at 20 and 50 gives the first island. A level on the first card has no
// predecessor and gets that same island; a level past the last card gets the last island.
std::string levelToPrevIsland(int level) {
  const auto& table = cards();
  if (table.empty()) return "";
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].awardFor >= level) return table[i == 0 ? 0 : i - 1].island;
  return table.back().island;
}

// Returns the lowest match, so "sea" gives the first sea band. A held-back island is not found
// until addHidden.
map_part* getPart(const std::string& island) {
  for (const auto& p : parts())
    if (p->island == island) return p.get();
  return nullptr;
}

bool hasIsland(const std::string& island) { return getPart(island) != nullptr; }

int getCurrentPart(int level) {
  const auto& all = parts();
  // Starts at band 2, so the answer is at least 1. A band without levels shares its start with the
  // next one, and the higher band wins: with starts 1, 11, 11 and 21, level 11 gives band 3.
  for (std::size_t p = 2; p <= all.size(); ++p)
    if (all[p - 1]->startingIndex > level) return static_cast<int>(p) - 1;
  return static_cast<int>(all.size());
}

std::optional<map_spots::LevelSpot> getLevelPosInPart(int p, int level) {
  const map_part* band = part(p);
  if (!band || band->levelsLocations.empty()) return std::nullopt;
  // For a band of 10 levels starting at 11, level 15 gives the fifth spot, level 30 is held at the
  // last, and level 10 gives 0 and so no spot.
  const int n = std::min(level - band->startingIndex + 1, static_cast<int>(band->levelsLocations.size()));
  if (n < 1) return std::nullopt;
  return band->levelsLocations[n - 1];
}

int getPartMaxLevel(int p) {
  const map_part* band = part(p);
  return band ? band->lastLevel() : 0;
}

platform::Ref<platform::Group> renderToBeCont(const platform::Ref<platform::Group>& row, std::function<void()> onElapsed) {
  return end_rows::renderToBeCont(row, std::move(onElapsed));
}

platform::Ref<platform::Group> renderLastPart(const platform::Ref<platform::Group>& row, bool wavesOnly,
                                              const std::string& kind, std::optional<double> height) {
  return end_rows::renderLastPart(row, wavesOnly, kind, height);
}

platform::Ref<PartDrawing> renderPart(int p, const platform::Ref<platform::Group>& row, bool wavesOnly) {
  map_part* band = part(p);
  return band ? band->renderInGroup(row, wavesOnly) : nullptr;
}

void refreshHeads(int p, const platform::Ref<PartDrawing>& drawing) {
  map_part* band = part(p);
  if (!band || !drawing) return;
  // The solved level is read afresh here, so heads follow progress made since the build.
  band->showHeads(drawing, currentLevel(), true);
}

namespace {
// A weak reference, so the map does not keep the scroll view alive.
platform::WeakRef<platform::ScrollView>& list() {
  static platform::WeakRef<platform::ScrollView> l;
  return l;
}
}  // namespace

void setTableView(const platform::Ref<platform::ScrollView>& l) { list() = l; }

platform::Ref<platform::ScrollView> tableView() {
  auto l = list().lock();
  // A view may still be held elsewhere after its removal from the display, so a live reference
  // alone is not enough.
  return l && !l->isRemoved() ? l : nullptr;
}

void setListener(std::optional<Listener> listener) { built().listener = std::move(listener); }

// Works once: later calls find nothing held and return false. The two bands go on top of the
// present ones, island before sea, numbered on from nextLevel.
bool addHidden() {
  Model& m = built();
  if (!m.heldIsland) return false;
  addPart(m, *m.heldIsland);
  addPart(m, *m.heldSea);
  m.heldIsland.reset();
  m.heldSea.reset();
  return true;
}

std::string heldBackIsland() {
  const Model& m = built();
  return m.heldIsland ? m.heldIsland->island : "";
}

int staticLevelCount() { return built().staticCount; }

namespace testing {
// Drops the Model together with the map data it was built from; the next access builds anew. Band
// pointers obtained earlier must not be used afterwards.
void reset() {
  model().reset();
  map_data::testing::reset();
}
}  // namespace testing

}  // namespace game_map

PV_TEST_RESET(game_map::testing::reset)
