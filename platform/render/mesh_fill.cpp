#include "platform/render/mesh_fill.hpp"

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

// The four pixels around a point, weighted in 1/256 steps taken from 1/128 of a pixel, and
// summed without rounding: how Cairo's bilinear sampling comes out, to the unit. Two channels
// at a time, 24 bits or more apart in a 64-bit sum (a channel's sum stays under 2^24).
std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, int wx, int wy) {
  const std::uint64_t wxy = std::uint64_t(wx * wy), wxiy = std::uint64_t(wx * (256 - wy));
  const std::uint64_t wixy = std::uint64_t((256 - wx) * wy), wixiy = std::uint64_t((256 - wx) * (256 - wy));
  auto blueAlpha = [](std::uint32_t p) { return std::uint64_t(p & 0xFF0000FFu); };
  auto greenRed = [](std::uint32_t p) { return (std::uint64_t(p) << 16 & 0xFF00000000ull) | (p & 0xFF00u); };
  const std::uint64_t ba = blueAlpha(tl) * wixiy + blueAlpha(tr) * wxiy + blueAlpha(bl) * wixy + blueAlpha(br) * wxy;
  const std::uint64_t gr = greenRed(tl) * wixiy + greenRed(tr) * wxiy + greenRed(bl) * wixy + greenRed(br) * wxy;
  return std::uint32_t((ba >> 16 & 0xFF0000FFu) | (gr >> 16 & 0xFF00u) | (gr >> 32 & 0xFF0000u));
}

// Rounded down, for values well inside the 64-bit range (no library call).
std::int64_t floorOf(double v) {
  const auto i = std::int64_t(v);
  return double(i) > v ? i - 1 : i;
}

}  // namespace

void fillTriangles(unsigned char* target, int stride, int width, int height, int ox, int oy, const PixelSource& src,
                   const std::vector<MeshTriangle>& triangles) {
  if (!target || !src.data || src.width <= 0 || src.height <= 0) return;
  const std::uint32_t alpha = src.opaque ? 0xFF000000u : 0;
  const int lastX = src.width - 1, lastY = src.height - 1;
  for (const MeshTriangle& t : triangles) {
    // In the target's own pixels from here on.
    const Point d[3] = {{t.to[0].x - ox, t.to[0].y - oy}, {t.to[1].x - ox, t.to[1].y - oy}, {t.to[2].x - ox, t.to[2].y - oy}};
    const Point* s = t.from;
    // The affine map from the target back to the source: a point's barycentric weights in
    // `to`, applied to `from`.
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

    // The box of centres it may hold, inside the target (held to it before becoming whole).
    auto within = [](double v, int size) { return std::clamp(v, -1.0, size + 1.0); };
    const double yMin = within(std::min({d[0].y, d[1].y, d[2].y}), height);
    const double yMax = within(std::max({d[0].y, d[1].y, d[2].y}), height);
    const double xMin = within(std::min({d[0].x, d[1].x, d[2].x}), width);
    const double xMax = within(std::max({d[0].x, d[1].x, d[2].x}), width);
    const int y0 = std::max(0, int(std::ceil(yMin - 0.5))), y1 = std::min(height - 1, int(std::floor(yMax - 0.5)));
    const int bx0 = std::max(0, int(std::ceil(xMin - 0.5))), bx1 = std::min(width - 1, int(std::floor(xMax - 0.5)));
    if (bx0 > bx1 || y0 > y1) continue;
    // Inside: both weights and their remainder at least zero (a hair of slack, so centres on
    // a shared edge are not left out by rounding). Along a row each weight is linear in x,
    // so each bounds the row's span from one side.
    constexpr double slack = 1e-9;
    // a + b * x >= -slack, for w1, w2 and 1 - w1 - w2: b and its inverse for each.
    const double b[3] = {w1x, w2x, -w1x - w2x};
    double inv[3];
    for (int k = 0; k < 3; ++k) inv[k] = std::abs(b[k]) < 1e-15 ? 0 : 1 / b[k];
    for (int y = y0; y <= y1; ++y) {
      const double py = y + 0.5, ry = py - d[0].y;
      double lo = bx0 + 0.5, hi = bx1 + 0.5;  // centres' x, held to the box as they are cut
      const double e1 = ry * w1y - d[0].x * w1x, e2 = ry * w2y - d[0].x * w2x;
      const double a[3] = {e1, e2, 1 - e1 - e2};
      bool empty = false;
      for (int k = 0; k < 3; ++k) {
        if (inv[k] == 0) {
          empty = empty || a[k] < -slack;
        } else if (b[k] > 0) {
          lo = std::max(lo, (-slack - a[k]) * inv[k]);
        } else {
          hi = std::min(hi, (-slack - a[k]) * inv[k]);
        }
      }
      if (empty || hi < lo) continue;
      const int x0 = std::max(bx0, int(-floorOf(0.5 - lo))), x1 = std::min(bx1, int(floorOf(hi - 0.5)));
      auto* row = reinterpret_cast<std::uint32_t*>(target + std::size_t(y) * stride);
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5;
        // The span's ends are solved in floating point: the centre is checked once more.
        const double rx = px - d[0].x;
        const double w1 = rx * w1x + ry * w1y, w2 = rx * w2x + ry * w2y;
        if (w1 < -slack || w2 < -slack || w1 + w2 > 1 + slack) continue;
        // Sampled half a pixel up and left of the point, the pixel's own weight in 1/128ths.
        const double sx = mxx * px + mxy * py + cx - 0.5, sy = myx * px + myy * py + cy - 0.5;
        if (!(std::abs(sx) < 1e9 && std::abs(sy) < 1e9)) continue;
        const std::int64_t fx = floorOf(sx * 65536), fy = floorOf(sy * 65536);
        const int ix = int(fx >> 16), iy = int(fy >> 16);
        const int wx = int((fx >> 9) & 0x7F) << 1, wy = int((fy >> 9) & 0x7F) << 1;
        const int xa = std::clamp(ix, 0, lastX), xb = std::clamp(ix + 1, 0, lastX);
        const auto* ra = reinterpret_cast<const std::uint32_t*>(src.data + std::size_t(std::clamp(iy, 0, lastY)) * src.stride);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(src.data + std::size_t(std::clamp(iy + 1, 0, lastY)) * src.stride);
        row[x] = bilinear(ra[xa] | alpha, ra[xb] | alpha, rb[xa] | alpha, rb[xb] | alpha, wx, wy);
      }
    }
  }
}

}  // namespace platform::render
