#pragma once
// One cubic Bezier curve drawn as a polyline (the finger's path on the letter wheel). The
// line is made on the stage's top layer; the owner moves gfx into its own group.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

class BezierCurve {
 public:
  static constexpr int samples = 50;

  // The curve leaves start towards control1 and arrives at finish from the side of
  // control2; colour is "#RRGGBB". Drawn at once.
  static std::shared_ptr<BezierCurve> create(platform::Point start, platform::Point control1, platform::Point finish,
                                             platform::Point control2, const std::string& colour, double strokeWidth,
                                             double alpha = 1);

  // 50 samples at t = k / 50 (k = 0 .. 49); the last one is replaced by finish when it lies
  // within 10 units of it, otherwise finish is appended: 50 or 51 vertices.
  static std::vector<platform::Point> vertices(platform::Point start, platform::Point control1,
                                               platform::Point finish, platform::Point control2);

  // Removes the line and empties gfx; a second call does nothing. Removing gfx any other
  // way (with its group) empties gfx too.
  void removeSelf();
  bool isRemoved() const { return !gfx; }

  platform::Point start, control1, finish, control2;
  double r = 0, g = 0, b = 0;
  double strokeWidth = 1, alpha = 1;
  platform::Ref<platform::Shape> gfx;
};
