// The landmark of every island (what makes it recognisable at a glance), drawn standing on a
// base line, and the small props the island pictures scatter around them.
#pragma once

#include <string>

#include "map_art.hpp"

namespace artgen {

// Draws the island's landmark with its foot centred on (cx, base) and about `size` high.
void drawLandmark(cairo_t* cr, const std::string& island, double cx, double base, double size);
bool hasLandmark(const std::string& island);
// How far the drawing reaches from its foot, in units of its size: left, right, up.
struct Reach {
  double left, right, up;
};
Reach landmarkReach(const std::string& island);

// Small props.
enum class Prop { RoundTree, DarkTree, Pine, SnowPine, Palm, Cactus, Bush, Flowers, Rock, House, Tent, Candy, Tulips,
                  Cherry, Hut, Igloo, Ruin, Baobab, Maple, Lantern };
void drawProp(cairo_t* cr, Prop prop, double x, double base, double size, int variant);

}  // namespace artgen
