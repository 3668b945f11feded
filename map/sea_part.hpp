#pragma once
// The animated water under every map band and behind the backdrops: a rectangle filled with a
// repeating wave picture that, unless told otherwise, wobbles and drifts slowly sideways (the
// wobble carries the drift, as its "driftX", so that the drawn water holds still). Still water
// (no wobble) does not drift: a screen resting over it draws nothing.
// One wave tile (494 x 419) shows at 85 % of that size in content units whatever the area,
// and the motion is one tween every 4000 ms, with no work of its own on other frames.
#include <optional>

#include "platform/display/display.hpp"

class SeaPart : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};  // none: not inserted
    double width = 0, height = 0;           // the area to cover, centred on the group's origin
    std::optional<double> amplitude{};        // 0 or less: still water; the wobble is always 3
    bool blurred = false;                   // the blurred wave picture
    double alpha = 0.5;
  };

  static constexpr const char* kPure = "res/map2/waves_pure.png";
  static constexpr const char* kBlurred = "res/map2/waves_blurred.png";
  static constexpr double kTileWidth = 494, kTileHeight = 419, kTileShare = 0.85;
  static constexpr double kOverlap = 5;  // the water reaches this far past each side
  static constexpr double kWobble = 3;
  static constexpr platform::Ms kDriftTime = 4000;
  static constexpr double kDriftStep = 0.01;  // of a tile, sideways, per drift

  static platform::Ref<SeaPart> create(const Options& options);

  platform::Ref<platform::Shape> water;  // the rectangle with the repeating fill

 private:
  static void drift(const platform::Ref<platform::Shape>& water);
};
