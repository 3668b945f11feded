#pragma once
// The scenery kinds of the ambient decorations and the special islands, put into the bands'
// scenery passes, and what some islands' drawings carry besides their picture: the snow of
// "pole", the smoke of "factory", the fog of "mystery" and the layers of "war".
//
// Below the levels: "waterfall", "coloumn", "lighthouse", "smoke", "trees", and the war
// island's "car" (a tank in its war layer, a car in its peace layer). Above them: "cloud",
// "birds", "dino", "balloon", "snow", and the war island's "plane" (the war plane until the
// island is passed, then the peaceful one with a flock over the peace layer). x values are design units (times W / 800); the
// y values of the standing decorations and of smoke are times f (1 for a map row, W / 800 in
// the home backdrop and the postcard), the others are used as they stand.
#include "map/map_nature.hpp"

class WarIsland;

namespace map_scenery {

// Registers the kinds and the island extras; a second call changes nothing.
void install();

// The war island's layers in a drawing of its band, or nullptr.
::WarIsland* warIslandOf(const PartDrawing& drawing);

// The flock that fades in over the war island's peace layer once the island is passed (the
// plane's entry brings it): 2 lines from the right at (y + 20) x f - offsetY x f in the layer,
// growing from alpha 0 and scale 0.1 after 2000 ms in 1000 ms.
platform::Ref<platform::Group> peaceFlock(const map_nature::Context& ctx, double y);

}  // namespace map_scenery
