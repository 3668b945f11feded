#pragma once
// The blurred island backdrop of the home screen (and of the screens that show a level's
// island behind them): the ocean colour, still blurred water, an island band drawn in its
// backdrop form (picture and scenery, no level buttons or waves) fitted into the area, and a
// darkening overlay on top.
#include <string>

#include "map/map_part.hpp"
#include "platform/display/display.hpp"

namespace game_map {

class Backdrop : public platform::Group {
 public:
  platform::Ref<platform::Image> island;         // the island picture, when the band has one
  platform::Ref<PartDrawing> islandPart;         // the drawn band
  platform::Ref<platform::DisplayObject> overlay;  // the darkening picture
};

inline constexpr const char* kBackdropOverlay = "res/ui2/bg.png";
inline constexpr double kBackdropBlur = 7.6;
// The blur the island keeps with keepBlur, before a caller strengthens it.
inline constexpr double kLightBlur = 2;

// The backdrop's water in bg: the ocean colour and still blurred waves over width x height,
// centred on bg's origin.
void addStillWater(const platform::Ref<platform::Group>& bg, double width, double height);

// A new backdrop in parent, centred on the content area, covering width x height, with a
// flock of birds of two lines under its overlay when `flock` (the home scene's). An island key
// that no band has gives sea, overlay and birds. overlayAlpha below 0: 0.56.
platform::Ref<Backdrop> blurredBg2(const platform::Ref<platform::Group>& parent, const std::string& island,
                                   double width, double height, bool fit = true, bool keepBlur = false,
                                   double overlayAlpha = -1, bool flock = true);

}  // namespace game_map
