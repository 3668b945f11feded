#pragma once
// The Ramadan event map's model: its one island ("ramadan", the month's island, 808 x 918.76
// design units, awarded at level 31) and, for the home screen while a Ramadan day runs, the
// blurred backdrop of that island.
#include <optional>
#include <string>

#include "map/blurred_bg.hpp"  // game_map::Backdrop
#include "platform/display/display.hpp"

namespace ramadan_map {

inline constexpr const char* kIsland = "ramadan";
inline constexpr const char* kIslandImage = "res/map2/ramadan.png";
inline constexpr double kIslandDesignW = 808, kIslandDesignH = 918.76;
inline constexpr const char* kOverlay = "res/ui2/ramadan/home/bg_ramadan_small.png";
inline constexpr double kOverlayW = 576, kOverlayH = 1024;
inline constexpr double kOverlayAlpha = 0.7;  // without an alpha given
inline constexpr double kLightBlur = 1, kBlur = 10;

std::string getMapName();  // "رمضان"

// The island part's size in content units: the design size x content width / 800.
struct PartSize {
  double partW = 0, partH = 0;
};
// The part of an island key; nothing for a key the map has no island part of ("sea" too).
std::optional<PartSize> getPart(const std::string& island);

// The backdrop group made in parent, centred on the group's origin: the ocean colour over
// width x height, still blurred water, the island picture (fitted inside width x 0.8 height
// with fit, else filling it; Gaussian blur 1 with lightBlur, else 10) as `island`, birds when
// mainNature is on, and on top the overlay picture filling the area as `overlay` at
// overlayAlpha (0.7 when none is given). A missing picture leaves its layer out.
platform::Ref<game_map::Backdrop> blurredBg(const platform::Ref<platform::Group>& parent, double width, double height,
                                            bool fit, bool lightBlur, std::optional<double> overlayAlpha = {});

}  // namespace ramadan_map
