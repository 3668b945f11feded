#pragma once
// The animated decorations of the map's bands and its end rows, made from the bands' nature
// entries: install() registers their kinds with the scenery placement, once at start-up.
namespace map_decor {

void install();

}  // namespace map_decor
