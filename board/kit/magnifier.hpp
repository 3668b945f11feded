#pragma once
// The magnifying lens: a circle that shows an enlarged, slightly bulged view of whatever lies
// under it on the screen.
//
// `magnifier` is the lens itself (any diameter, zoom and bulge). It is a group with its origin
// at its centre holding `maskedGroup` (masked to a circle), which holds the captured view at
// the bottom and a black ring over it. On every displayed frame in which the lens has moved it
// hides itself, captures the screen square of side diameter / zoom around its centre, shows it
// zoomed (bulged when bulge is above 1) and shows itself again; a lens at rest costs one
// comparison a frame and keeps its last view. The refresh ends with the lens, however it is
// removed.
//
// `ImageMagnifier` is the lens as the board uses it over the question picture: 220 units
// wide, zoom 1.8, bulge 1.1, held 80 units above the finger and kept inside the screen.
//
//   auto lens = ImageMagnifier::show(Point{touch.x, touch.y});   // on the top layer
//   view->insert(lens);                                           // or wherever it belongs
//   lens->move(touch);                                            // on every moved phase
//   lens->destroy();
#include <cmath>
#include <limits>
#include <optional>

#include "platform/display/display.hpp"

class magnifier : public platform::Group {
 public:
  struct Options {
    std::optional<double> diameter;  // content units; unset: 0.3 x the content width
    double zoom = 1.2;
    double bulge = 1;  // no distortion at 1 or less
  };
  static constexpr const char* kMaskFile = "mag_mask3.png";  // 500 x 500, a disc of radius 125
  static constexpr double kMaskSize = 500;
  static constexpr double kRingWidth = 10;

  // Makes the lens on the stage's top layer; it captures its first view on the next frame.
  static platform::Ref<magnifier> create();
  static platform::Ref<magnifier> create(Options options);

  double diameter() const { return diameter_; }
  double radius() const { return diameter_ / 2; }
  double zoom() const { return zoom_; }
  double bulge() const { return bulge_; }

  // The circle-masked group: the captured view at the bottom, the ring on top.
  platform::Ref<platform::Group> maskedGroup;
  // The view captured last (nullptr before the first capture or when it gave nothing).
  platform::Ref<platform::Image> zoomImage() const { return zoomImage_; }
  // Screen captures taken so far.
  int captures() const { return captures_; }

  void destroy() { removeSelf(); }

 protected:
  void build(const Options& options);

 private:
  void refresh();
  double diameter_ = 0, zoom_ = 1.2, bulge_ = 1;
  double lastX_ = std::numeric_limits<double>::quiet_NaN(), lastY_ = std::numeric_limits<double>::quiet_NaN();
  platform::Ref<platform::Image> zoomImage_;
  int captures_ = 0;
};

class ImageMagnifier : public magnifier {
 public:
  static constexpr double kDiameter = 220, kZoom = 1.8, kBulge = 1.1;
  static constexpr double kLift = 80;  // the lens centre stands this far above the finger

  // A lens with the game's settings on the stage's top layer, at (x, y - 80) of the position
  // when one is given, else at the origin until the caller moves it.
  static platform::Ref<ImageMagnifier> show(std::optional<platform::Point> position = std::nullopt);

  // Follows a finger: the point is held inside the screen (x within diameter / 4 of either
  // side, y at least 0.65 x diameter and at most the content height), written back into the
  // touch, and the lens moves to 80 units above it, in its parent's coordinates.
  void move(platform::TouchEvent& touch);
  void move(platform::Point& point);
};
