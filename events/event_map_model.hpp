#pragma once
// The event map model: what every event map offers its scene, its award cards and its
// postcard (the Ramadan map and the monthly island build one each). Parts are counted from 1
// at the bottom; each island is a sea part followed by its island part.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/ramadan_map_part.hpp"
#include "map/game_map.hpp"  // game_map::IslandCard

class EventCalendar;

class EventMapModel {
 public:
  // Who hears the taps on the level buttons and pins (the event map scene); taps are dropped
  // while nobody is set.
  struct Listener {
    std::function<void(const platform::Ref<platform::Group>& button, int level)> levelClicked;
    std::function<void(int level)> headClicked;
  };

  std::vector<std::shared_ptr<ramadan_map_part>> parts;
  std::vector<game_map::IslandCard> cards;
  std::optional<Listener> listener;

  // The part-tap forwarders every part is made with.
  map_part::PartListener levelForwarder();
  map_part::HeadListener headForwarder();

  // Part i (nullptr outside 1..count()).
  ramadan_map_part* part(int i) const;
  int count() const { return int(parts.size()); }
  // The island of the first card whose awardFor is at least the level; the last card's when
  // none is ("" without cards).
  std::string levelToIsland(int level) const;
  // The first part of that island key; nullptr when none is.
  ramadan_map_part* getPart(const std::string& island) const;
  // The part holding the level: the one before the first part, from part 2 up, whose first
  // level is above it; the last part when there is none.
  int getCurrentPart(int level) const;
  // The stored level spot of the level in part p, clamped to the part's last spot; nothing
  // for a level below the part's first (or no such part).
  std::optional<map_spots::LevelSpot> getLevelPosInPart(int p, int level) const;
  int getPartMaxLevel(int p) const;
  int getMaxLevel() const { return getPartMaxLevel(count()); }

  platform::Ref<PartDrawing> renderPart(int p, const platform::Ref<platform::Group>& group, bool skipContent,
                                        bool isRamadan, const EventCalendar& calendar) const;
  void refreshHeads(int p, const platform::Ref<PartDrawing>& drawing, const EventCalendar& calendar) const;

  // Adds the next part; prevFrom: the spots of the part below (stored form), from which its
  // last level and head spots become this part's previous spots, its height higher.
  ramadan_map_part& addPart(const std::string& island, const std::string& image, double width, double height,
                            std::vector<map_spots::LevelSpot> levels, std::vector<map_spots::HeadSpot> heads);
};
