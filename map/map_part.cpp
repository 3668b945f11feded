#include "map/map_part.hpp"

#include "map/dynamic_island.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

std::shared_ptr<map_part> map_part::create(int partIndex, std::string island, double partW, double height,
                                           int startingIndex, PartListener partListener) {
  auto p = std::make_shared<map_part>();
  p->partIndex = partIndex;
  p->island = std::move(island);
  p->partW = partW;
  p->partH = height * 800 / platform::Runtime::current().stage().content().width;
  p->startingIndex = startingIndex;
  p->partListener = std::move(partListener);
  return p;
}

void map_part::setLevels(std::vector<map_spots::LevelSpot> spots, std::optional<map_spots::LevelSpot> prevSpot) {
  levelsLocations = std::move(spots);
  prevLevelLoc = prevSpot;
}

void map_part::setHeadLocations(std::vector<map_spots::HeadSpot> spots, std::optional<map_spots::HeadSpot> prevSpot) {
  headLocations = std::move(spots);
  prevHeadLoc = prevSpot;
}

void map_part::setFlag(std::optional<map_spots::FlagSpot> flagSpot) { flag = std::move(flagSpot); }

void map_part::setHeadListener(HeadListener listener) { headListener = std::move(listener); }

void map_part::setDynamic(std::shared_ptr<DynamicIsland> layout) {
  dynamic = true;
  dynamicIsland = std::move(layout);
}
