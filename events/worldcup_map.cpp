/*
 * Builds one model of two stacked parts, the sea and the island, and answers the map's questions
 * from it. The first call to model() runs build, which reads the spots, links each part to the one
 * below and carries the level numbering on; later calls read that same instance, so a later change
 * of content width does not alter it. Taps travel the other way: a level button calls levelRelay,
 * which looks up the listener at that moment. Drawing is handed on to worldcup_map_part.
 */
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

std::optional<EventMapModel>& slot() {
  static std::optional<EventMapModel> m;
  return m;
}
PV_TEST_RESET([] { slot().reset(); })

void levelRelay(map_part&, int level, const platform::Ref<platform::Group>& button) {
  // Reads slot() and not model(), so a tap never builds a model: after a reset, without a listener
  // or with an empty levelClicked it is dropped.
  if (slot() && slot()->listener && slot()->listener->levelClicked) slot()->listener->levelClicked(button, level);
}

EventMapModel build() {
  EventMapModel m;
  const double W = platform::Runtime::current().stage().content().width;
  // Takes y back to a design 800 units wide: with W = 1000, k is 0.8 and a spot at y 500 is stored
  // as 400. Only the y values are scaled here.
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
    // Spots are matched to parts by order, not by key; a part beyond the end of the data gets no
    // spots and no levels.
    const ramadan_map::Spots mine = p <= int(spots.size()) ? spots[std::size_t(p) - 1] : ramadan_map::Spots{};
    std::optional<LevelSpot> prevLevel;
    std::optional<HeadSpot> prevHead;
    if (!m.parts.empty()) {
      // The last spots of the part below, seen from this part: its height lower.
      const double lift = part->partH * k;
      // For the island the lift is 1038 at any W, since W / 800 and k cancel out. The spots are
      // copied, so shifting them leaves the sea's own in place.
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
    // The cards must be in the model before the first add; the sea matches none and gets no award.
    for (const auto& card : m.cards)
      if (card.island == key) {
        part->awardFor = card.awardFor;
        part->awardToken = card.island;
        break;
      }
    // The nine levels of the sea make the island start at 10.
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

}  // namespace

EventMapModel& model() {
  // Nothing that build calls may call model(): the slot is still empty then, and a second build
  // would start.
  if (!slot()) slot() = build();
  return *slot();
}

std::string getMapName() { return "كأس العالم"; }

// Every part of the model is a worldcup_map_part (build makes no other).
worldcup_map_part* part(int i) { return static_cast<worldcup_map_part*>(model().part(i)); }

int count() { return model().count(); }

const std::vector<game_map::IslandCard>& cards() { return model().cards; }

std::string levelToIsland(int level) { return model().levelToIsland(level); }

worldcup_map_part* getPart(const std::string& island) {
  return static_cast<worldcup_map_part*>(model().getPart(island));
}

int getCurrentPart(int level) { return model().getCurrentPart(level); }

std::optional<LevelSpot> getLevelPosInPart(int p, int level) { return model().getLevelPosInPart(p, level); }

int getPartMaxLevel(int p) { return model().getPartMaxLevel(p); }

int getMaxLevel() { return model().getMaxLevel(); }

void setListener(std::optional<Listener> listener) {
  // Both branches go through model(), so even clearing the listener builds the model.
  if (listener)
    model().listener = EventMapModel::Listener{std::move(listener->levelClicked), {}};
  else
    model().listener.reset();
}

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
