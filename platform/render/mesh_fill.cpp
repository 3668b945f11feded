#include "platform/render/mesh_fill.hpp"

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

// The four pixels around a point, weighted in 1/256 steps taken from 1/128 of a pixel, and
// summed without rounding: how Cairo's bilinear sampling comes out, to the unit.
std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, int wx, int wy) {
  const std::uint32_t wxy = std::uint32_t(wx * wy), wxiy = std::uint32_t(wx * (256 - wy));
  const std::uint32_t wixy = std::uint32_t((256 - wx) * wy), wixiy = std::uint32_t((256 - wx) * (256 - wy));
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = (tl >> shift & 0xFF) * wixiy + (tr >> shift & 0xFF) * wxiy + (bl >> shift & 0xFF) * wixy +
                            (br >> shift & 0xFF) * wxy;
    out |= (c >> 16) << shift;
  }
  return out;
}

}  // namespace

void fillTriangles(unsigned char* target, int stride, int width, int height, int ox, int oy, const PixelSource& src,
                   const std::vector<MeshTriangle>& triangles) {
  if (!target || !src.data || src.width <= 0 || src.height <= 0) return;
  const std::uint32_t alpha = src.opaque ? 0xFF000000u : 0;
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, src.width - 1);
    y = std::clamp(y, 0, src.height - 1);
    return reinterpret_cast<const std::uint32_t*>(src.data + std::size_t(y) * src.stride)[x] | alpha;
  };
  for (const MeshTriangle& t : triangles) {
    const Point* d = t.to;
    const Point* s = t.from;
    // The affine map from the target's space back to the source's: a point's barycentric
    // weights in `to`, applied to `from`.
    const double ax = d[1].x - d[0].x, ay = d[1].y - d[0].y, bx = d[2].x - d[0].x, by = d[2].y - d[0].y;
    const double det = ax * by - ay * bx;
    if (!(std::abs(det) > 1e-12)) continue;
    // Weights of (x, y): w1 = ((x - d0x) * by - (y - d0y) * bx) / det, w2 = ((y - d0y) * ax - (x - d0x) * ay) / det.
    const double w1x = by / det, w1y = -bx / det, w2x = -ay / det, w2y = ax / det;
    const double sux = s[1].x - s[0].x, suy = s[1].y - s[0].y, svx = s[2].x - s[0].x, svy = s[2].y - s[0].y;
    // Source point = m * (x, y) + c.
    const double mxx = sux * w1x + svx * w2x, mxy = sux * w1y + svx * w2y;
    const double myx = suy * w1x + svy * w2x, myy = suy * w1y + svy * w2y;
    const double cx = s[0].x - mxx * d[0].x - mxy * d[0].y, cy = s[0].y - myx * d[0].x - myy * d[0].y;

    const double xMin = std::min({d[0].x, d[1].x, d[2].x}) - ox, xMax = std::max({d[0].x, d[1].x, d[2].x}) - ox;
    const double yMin = std::min({d[0].y, d[1].y, d[2].y}) - oy, yMax = std::max({d[0].y, d[1].y, d[2].y}) - oy;
    const int x0 = std::max(0, int(std::ceil(xMin - 0.5))), x1 = std::min(width - 1, int(std::floor(xMax - 0.5)));
    const int y0 = std::max(0, int(std::ceil(yMin - 0.5))), y1 = std::min(height - 1, int(std::floor(yMax - 0.5)));
    if (x0 > x1 || y0 > y1) continue;
    // Inside: both weights and their remainder at least zero (a hair of slack, so centres on
    // a shared edge are not left out by rounding).
    constexpr double slack = 1e-9;
    for (int y = y0; y <= y1; ++y) {
      const double py = y + oy + 0.5;
      auto* row = reinterpret_cast<std::uint32_t*>(target + std::size_t(y) * stride);
      for (int x = x0; x <= x1; ++x) {
        const double px = x + ox + 0.5;
        const double rx = px - d[0].x, ry = py - d[0].y;
        const double w1 = rx * w1x + ry * w1y, w2 = rx * w2x + ry * w2y;
        if (w1 < -slack || w2 < -slack || w1 + w2 > 1 + slack) continue;
        // Sampled half a pixel up and left of the point, the pixel's own weight in 1/128ths.
        const double sx = mxx * px + mxy * py + cx - 0.5, sy = myx * px + myy * py + cy - 0.5;
        if (!(std::abs(sx) < 1e9 && std::abs(sy) < 1e9)) continue;
        const auto fx = std::int64_t(std::floor(sx * 65536)), fy = std::int64_t(std::floor(sy * 65536));
        const int ix = int(fx >> 16), iy = int(fy >> 16);
        const int wx = int((fx >> 9) & 0x7F) << 1, wy = int((fy >> 9) & 0x7F) << 1;
        row[x] = bilinear(at(ix, iy), at(ix + 1, iy), at(ix, iy + 1), at(ix + 1, iy + 1), wx, wy);
      }
    }
  }
}

}  // namespace platform::render
