#pragma once
// The static world map as shipped in the data files under "map/" among the game's resources
// (islands, sea heights, island cards, the spots and scenery lists of every band, the online
// small-island pictures; their format is described beside them). Read once, at first use.
// A missing or malformed file gives one console line and leaves its table empty, so the map
// still builds from what there is.
#include <map>
#include <string>
#include <vector>

#include "map/map_spots.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

namespace map_data {

using platform::Json;

struct Island {
  std::string key;
  double width = 0;   // design units
  double height = 0;  // content units
  std::optional<map_spots::FlagSpot> flag;
};

struct Seas {
  double height = 565;                       // the sea below an island
  std::map<std::string, double> tallBelow;   // ... below these islands
  double closing = 600;                      // above the last shown island
  double onlineSea = 900, onlineIsland = 920;  // online bands at a content width of 800
  double below(const std::string& islandAbove) const;
};

struct Card {
  std::string island;
  int awardFor = 0;
  std::string island_ar;
};

struct BandSpots {
  std::vector<map_spots::LevelSpot> levels;
  std::vector<map_spots::HeadSpot> heads;
};

struct Point {
  double x = 0, y = 0;
};

// A ship spot of a lone online island: side 800 heads right, 0 heads left.
struct ShipSpot {
  double side = 0, x = 0, y = 0;
};

struct OnlinePicture {
  std::vector<Point> levels, heads, trees, rocks;
  std::vector<ShipSpot> ships;
};

struct Data {
  std::vector<Island> islands;        // map order
  Seas seas;
  std::vector<Card> cards;            // map order
  std::vector<BandSpots> bands;       // band n at index n - 1
  Json nature = Json::object();       // band number (text) -> list of nature entries
  std::vector<OnlinePicture> online;  // picture n at index n - 1
};

// The folder of the data files among the resources.
inline constexpr const char* kFolder = "map/";

const Data& get();

namespace testing {
// Forgets what was read, so the next get reads the files again.
void reset();
}  // namespace testing

}  // namespace map_data
