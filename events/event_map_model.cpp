/*
 * Stacks the parts of an event map from the bottom up and answers level lookups against that
 * stack. addPart numbers a new part's levels on from the part beneath it and gives it forwarders
 * that reach the listener through this model. The lookups take a part number as a 1-based position
 * in parts, so the order in which parts are added is the order everything else relies on.
 */
#include "events/event_map_model.hpp"

#include <algorithm>

#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

map_part::PartListener EventMapModel::levelForwarder() {
  // The closure keeps a raw this and reads listener at each tap, so a listener may be set or
  // replaced after the parts exist. The model must stay alive at its address while its parts can
  // still report taps.
  return [this](map_part&, int level, const platform::Ref<platform::Group>& button) {
    if (listener && listener->levelClicked) listener->levelClicked(button, level);
  };
}

map_part::HeadListener EventMapModel::headForwarder() {
  return [this](int level) {
    if (listener && listener->headClicked) listener->headClicked(level);
  };
}

ramadan_map_part* EventMapModel::part(int i) const {
  return i >= 1 && i <= count() ? parts[std::size_t(i) - 1].get() : nullptr;
}

std::string EventMapModel::levelToIsland(int level) const {
  if (cards.empty()) return "";
  // The first match wins, so the cards must stand in rising awardFor: with 10 and 25, level 10
  // gives the first card's island and level 11 the second's.
  for (const auto& card : cards)
    if (card.awardFor >= level) return card.island;
  return cards.back().island;
}

ramadan_map_part* EventMapModel::getPart(const std::string& island) const {
  for (const auto& p : parts)
    if (p->island == island) return p.get();
  return nullptr;
}

int EventMapModel::getCurrentPart(int level) const {
  // Part 1 is not tested, so a level below its start still gives 1. With parts starting at 1, 9
  // and 17, level 12 stops at i = 3 and returns 2. Without parts the result is 0, which part()
  // turns into nullptr.
  for (int i = 2; i <= count(); ++i)
    if (parts[std::size_t(i) - 1]->startingIndex > level) return i - 1;
  return count();
}

std::optional<map_spots::LevelSpot> EventMapModel::getLevelPosInPart(int p, int level) const {
  const ramadan_map_part* pt = part(p);
  if (!pt || pt->levelsLocations.empty()) return std::nullopt;
  const int index = level - pt->startingIndex + 1;
  if (index < 1) return std::nullopt;
  // The index counts from 1, so level 12 in a part starting at 9 is the fourth spot, stored at 3.
  // The check for an empty list above keeps the subtraction from wrapping below zero.
  return pt->levelsLocations[std::min<std::size_t>(std::size_t(index), pt->levelsLocations.size()) - 1];
}

int EventMapModel::getPartMaxLevel(int p) const {
  const ramadan_map_part* pt = part(p);
  return pt ? pt->lastLevel() : 0;
}

platform::Ref<PartDrawing> EventMapModel::renderPart(int p, const platform::Ref<platform::Group>& group,
                                                     bool skipContent, bool isRamadan,
                                                     const EventCalendar& calendar) const {
  ramadan_map_part* pt = part(p);
  return pt ? pt->renderInGroup(group, skipContent, isRamadan, calendar) : nullptr;
}

void EventMapModel::refreshHeads(int p, const platform::Ref<PartDrawing>& drawing,
                                 const EventCalendar& calendar) const {
  if (ramadan_map_part* pt = part(p)) pt->showHeads(drawing, calendar, true);
}

ramadan_map_part& EventMapModel::addPart(const std::string& island, const std::string& image, double width,
                                         double height, std::vector<map_spots::LevelSpot> levels,
                                         std::vector<map_spots::HeadSpot> heads) {
  const int p = count() + 1;
  const int first = p == 1 ? 1 : parts.back()->lastLevel() + 1;
  auto pt = ramadan_map_part::create(p, island, image, width, height, first, levelForwarder());
  std::optional<map_spots::LevelSpot> prevLevel;
  std::optional<map_spots::HeadSpot> prevHead;
  // This has to run before push_back, while parts.back() still means the part below.
  if (!parts.empty()) {  // the part below's last spots, seen from this part
    const auto below = pt->spotsBelow(*parts.back());
    prevLevel = below.level;
    prevHead = below.head;
  }
  pt->setLevels(std::move(levels), prevLevel);
  pt->setHeadLocations(std::move(heads), prevHead);
  pt->setHeadListener(headForwarder());
  parts.push_back(pt);
  return *pt;
}
