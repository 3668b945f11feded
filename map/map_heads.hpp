#pragma once
// The players' head pins on the world map's bands: for each level, one pin per player the
// map leaderboard stands there, the current player's own drawn last (in front). A tap on a
// level's pins fans them out; a pin can be dragged and glides back when let go; the current
// player's pin moves in from the previous level once after a first solve and then beats.
#include <vector>

#include "map/map_part.hpp"
#include "platform/display/display.hpp"

class HeadPointer;

namespace map_heads {

// Hands the map parts the head pins and the leaderboard's data flag.
void install();

// The pins of one level into the band's heads group (the map parts' level heads maker).
void showLevelHeads(map_part& part, const platform::Ref<platform::Group>& heads, const map_part::LevelHeads& where);

// Fans the pins of one level out along the head spot's row and back after 2000 ms; with the
// configuration member mapShowNames on, their names and circles pop out as well.
void spreadHeads(const std::vector<platform::Ref<HeadPointer>>& pins, double partWidth, platform::Point headSpot,
                 platform::Ms delay = 0);

}  // namespace map_heads
