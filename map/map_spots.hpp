#pragma once
// Spots of the world map. x is in the 800-unit design width; y is in content units down from
// the top edge of the spot's band, or in the stored form (y x 800 / content width) once the
// map model has taken it in: a band draws a stored spot at (x, y) x content width / 800.
#include <optional>
#include <string>

namespace map_spots {

// Where a level button stands; bobs: the button bobs on the water.
struct LevelSpot {
  double x = 0, y = 0;
  bool bobs = false;
  bool operator==(const LevelSpot&) const = default;
};

// Where a head pin of the players at a level stands.
struct HeadSpot {
  double x = 0, y = 0;
  bool operator==(const HeadSpot&) const = default;
};

// The foot of an island's flag pole; stick "small" (the castle pole) or "none" (no pole),
// empty for the plain pole; rotation in degrees.
struct FlagSpot {
  double x = 0, y = 0;
  std::string stick;
  double rotation = 0;
  bool operator==(const FlagSpot&) const = default;
};

}  // namespace map_spots
