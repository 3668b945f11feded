#include "events/worldcup_map.hpp"

#include <algorithm>
#include <memory>

#include "events/ramadan_map.hpp"  // readSpots: the event maps' data
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"

namespace worldcup_map {

namespace {

using map_spots::HeadSpot;
using map_spots::LevelSpot;

struct Model {
  std::vector<std::shared_ptr<worldcup_map_part>> parts;
  std::vector<game_map::IslandCard> cards;
  std::optional<Listener> listener;
};

std::optional<Model>& model() {
  static std::optional<Model> m;
  return m;
}
PV_TEST_RESET([] { model().reset(); })

void levelRelay(map_part&, int level, const platform::Ref<platform::Group>& button) {
  if (model() && model()->listener && model()->listener->levelClicked) model()->listener->levelClicked(button, level);
}

Model build() {
  Model m;
  const double W = platform::Runtime::current().stage().content().width;
  const double k = 800 / W;
  m.cards.push_back({kAwardLevel, kIsland, getMapName(), "", 0});
  std::vector<ramadan_map::Spots> spots = ramadan_map::readSpots(kIsland, W);
  for (auto& s : spots) {
    for (auto& l : s.levels) l.y *= k;
    for (auto& h : s.heads) h.y *= k;
    if (s.flag) s.flag->y *= k;
  }
  int first = 1;
  auto add = [&](const std::string& key, const std::string& image, double width, double h) {
    const int p = int(m.parts.size()) + 1;
    auto part = worldcup_map_part::create(p, key, image, width, h, first, levelRelay);
    const ramadan_map::Spots mine = p <= int(spots.size()) ? spots[std::size_t(p) - 1] : ramadan_map::Spots{};
    std::optional<LevelSpot> prevLevel;
    std::optional<HeadSpot> prevHead;
    if (!m.parts.empty()) {
      // The last spots of the part below, seen from this part: its height lower.
      const double lift = part->partH * k;
      const auto& below = *m.parts.back();
      if (!below.levelsLocations.empty()) {
        prevLevel = below.levelsLocations.back();
        prevLevel->y += lift;
      }
      if (!below.headLocations.empty()) {
        prevHead = below.headLocations.back();
        prevHead->y += lift;
      }
    }
    part->setLevels(mine.levels, prevLevel);
    for (const auto& card : m.cards)
      if (card.island == key) {
        part->awardFor = card.awardFor;
        part->awardToken = card.island;
        break;
      }
    first += int(mine.levels.size());
    if (p % 2 == 0 && mine.flag) part->setFlag(mine.flag);
    part->nature = mine.nature;
    part->setHeadLocations(mine.heads, prevHead);  // the World Cup's pins report no taps
    m.parts.push_back(std::move(part));
  };
  add("sea", "sea", W, kSeaDesignH * W / 800);
  add(kIsland, kIslandImage, kIslandDesignW * W / 800, kIslandDesignH * W / 800);
  return m;
}

Model& get() {
  if (!model()) model() = build();
  return *model();
}

}  // namespace

std::string getMapName() { return "كأس العالم"; }

worldcup_map_part* part(int i) {
  auto& m = get();
  return i >= 1 && i <= int(m.parts.size()) ? m.parts[std::size_t(i) - 1].get() : nullptr;
}

int count() { return int(get().parts.size()); }

const std::vector<game_map::IslandCard>& cards() { return get().cards; }

std::string levelToIsland(int level) {
  const auto& c = cards();
  for (const auto& card : c)
    if (card.awardFor >= level) return card.island;
  return c.empty() ? "" : c.back().island;
}

worldcup_map_part* getPart(const std::string& island) {
  for (const auto& p : get().parts)
    if (p->island == island) return p.get();
  return nullptr;
}

int getCurrentPart(int level) {
  const auto& parts = get().parts;
  for (std::size_t i = 2; i <= parts.size(); ++i)
    if (parts[i - 1]->startingIndex > level) return int(i) - 1;
  return int(parts.size());
}

std::optional<LevelSpot> getLevelPosInPart(int p, int level) {
  const worldcup_map_part* pt = part(p);
  if (!pt || pt->levelsLocations.empty()) return std::nullopt;
  const int index = level - pt->startingIndex + 1;
  if (index < 1) return std::nullopt;
  return pt->levelsLocations[std::min<std::size_t>(std::size_t(index), pt->levelsLocations.size()) - 1];
}

int getPartMaxLevel(int p) {
  const worldcup_map_part* pt = part(p);
  return pt ? pt->lastLevel() : 0;
}

int getMaxLevel() { return getPartMaxLevel(count()); }

void setListener(std::optional<Listener> listener) { get().listener = std::move(listener); }

platform::Ref<PartDrawing> renderPart(int p, const platform::Ref<platform::Group>& group, bool skipContent,
                                      PartDrawing::Mode mode) {
  worldcup_map_part* pt = part(p);
  return pt ? pt->renderInGroup(group, skipContent, mode) : nullptr;
}

platform::Ref<end_rows::LastPart> renderLastPart(const platform::Ref<platform::Group>& group, bool skipContent) {
  return worldcup_map_part::renderLastPart(group, skipContent);
}

platform::Ref<end_rows::ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& group,
                                                 std::function<void()> onElapsed) {
  return worldcup_map_part::renderToBeCont(group, std::move(onElapsed));
}

void refreshHeads(int p, const platform::Ref<PartDrawing>& drawing) {
  if (worldcup_map_part* pt = part(p)) pt->showHeads(drawing, true);
}

void setTableView(const platform::Ref<platform::ScrollView>& list) { worldcup_map_part::setTableView(list); }

void canelCountDown() { worldcup_map_part::canelCountDown(); }

}  // namespace worldcup_map
