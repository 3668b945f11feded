#pragma once
// One band of the world map: a stretch of sea or one island. The world map model makes one
// per band when it is built and fills it with the band's size, the numbers of its levels, where
// their buttons, the players' heads and the island's flag stand, and its scenery list.
//
// Spots are kept in the stored form (see map_spots.hpp). partH is in content units: the height
// given to create times 800 / content width.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/map_spots.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/display/display.hpp"

class DynamicIsland;

class map_part {
 public:
  // A tap on a level button of the band: the band, the level number and the button.
  using PartListener = std::function<void(map_part&, int level, const platform::Ref<platform::Group>& button)>;
  // A tap on the heads of a level.
  using HeadListener = std::function<void(int level)>;

  static std::shared_ptr<map_part> create(int partIndex, std::string island, double partW, double height,
                                          int startingIndex, PartListener partListener);

  int partIndex = 0;       // 1 for the bottom sea
  std::string island;      // an island key, "sea", or "dynamic" for an online island band
  double partW = 0;        // content units
  double partH = 0;        // content units
  int startingIndex = 0;   // level number of the first level spot
  PartListener partListener;

  std::vector<map_spots::LevelSpot> levelsLocations;
  std::optional<map_spots::LevelSpot> prevLevelLoc;  // the band below's last spot, in this band's frame
  std::vector<map_spots::HeadSpot> headLocations;
  std::optional<map_spots::HeadSpot> prevHeadLoc;
  std::optional<map_spots::FlagSpot> flag;
  platform::Json nature = platform::Json::array();  // the band's scenery list

  std::optional<int> awardFor;  // the award level of the island's card
  std::string awardToken;       // the island key whose item picture marks it

  bool dynamic = false;
  std::shared_ptr<DynamicIsland> dynamicIsland;

  HeadListener headListener;

  void setLevels(std::vector<map_spots::LevelSpot> spots, std::optional<map_spots::LevelSpot> prevSpot);
  void setHeadLocations(std::vector<map_spots::HeadSpot> spots, std::optional<map_spots::HeadSpot> prevSpot);
  void setFlag(std::optional<map_spots::FlagSpot> flagSpot);
  void setHeadListener(HeadListener listener);
  void setDynamic(std::shared_ptr<DynamicIsland> layout);

  // The level number of the last spot (startingIndex - 1 when the band has none).
  int lastLevel() const { return startingIndex + static_cast<int>(levelsLocations.size()) - 1; }
};
