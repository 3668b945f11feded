#pragma once
// How far two frames of one size lie apart, for drawings that resample a picture on purpose
// (a turning child painted from an upright picture of it): the pixels where a channel
// differs by more than a quarter of its range, and the mean difference of a channel.
#include <algorithm>
#include <cstdlib>

#include "platform/render/image_provider.hpp"

namespace testing_support {

struct FrameDifference {
  long far = 0;
  double mean = 0;
};

inline FrameDifference frameDifference(const platform::render::CairoImage& a, const platform::render::CairoImage& b) {
  FrameDifference d;
  double sum = 0;
  for (int y = 0; y < a.pixelHeight; ++y)
    for (int x = 0; x < a.pixelWidth; ++x) {
      const auto p = a.pixel(x, y), q = b.pixel(x, y);
      const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b), da = std::abs(p.a - q.a);
      d.far += std::max({dr, dg, db, da}) > 64;
      sum += dr + dg + db + da;
    }
  d.mean = sum / (4.0 * a.pixelWidth * a.pixelHeight);
  return d;
}

}  // namespace testing_support
