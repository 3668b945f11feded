#include "platform/render/mesh_fill.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::render {
namespace {

#if !defined(__SSE2__)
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
#endif

#if defined(__SSE2__)
// The sum above, four channels at a time: the two rows blended first, then the two columns.
// The weights are even (steps of 1/128), so both steps take them halved and the sum is the
// same to the unit: each row's blend fits 16 bits, each channel's whole sum 32.
std::uint32_t bilinear4(const std::uint32_t* top, const std::uint32_t* bottom, int xa, int xb, std::uint32_t alpha,
                        int wx, int wy) {
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int(alpha));
  auto pair = [&](const std::uint32_t* row) {
    const __m128i p = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(row[xa])), _mm_cvtsi32_si128(int(row[xb])));
    return _mm_unpacklo_epi8(_mm_or_si128(p, opaque), zero);
  };
  const int hy = wy >> 1, hx = wx >> 1;
  const __m128i rows = _mm_add_epi16(_mm_mullo_epi16(pair(top), _mm_set1_epi16(short(128 - hy))),
                                     _mm_mullo_epi16(pair(bottom), _mm_set1_epi16(short(hy))));
  const __m128i sides = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
  const __m128i sum = _mm_madd_epi16(sides, _mm_set1_epi32(hx << 16 | (128 - hx)));
  const __m128i bytes = _mm_srli_epi32(sum, 14);
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(bytes, zero), zero)));
}
#endif

// Rounded down, for values well inside the 64-bit range (no library call).
std::int64_t floorOf(double v) {
  const auto i = std::int64_t(v);
  return double(i) > v ? i - 1 : i;
}

// The affine map taking a point of a triangle's `to` (already moved by the target's origin)
// back to its `from`: source = (xx * x + xy * y + x0, yx * x + yy * y + y0). False when the
// triangle has no area.
struct BackMap {
  double xx, xy, yx, yy, x0, y0;
  Point of(Point p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
};

bool backMap(const Point (&d)[3], const Point* s, BackMap& m) {
  const double ax = d[1].x - d[0].x, ay = d[1].y - d[0].y, bx = d[2].x - d[0].x, by = d[2].y - d[0].y;
  const double det = ax * by - ay * bx;
  if (!(std::abs(det) > 1e-12)) return false;
  // A point's barycentric weights in `to`, applied to `from`.
  const double w1x = by / det, w1y = -bx / det, w2x = -ay / det, w2y = ax / det;
  const double sux = s[1].x - s[0].x, suy = s[1].y - s[0].y, svx = s[2].x - s[0].x, svy = s[2].y - s[0].y;
  m.xx = sux * w1x + svx * w2x, m.xy = sux * w1y + svx * w2y;
  m.yx = suy * w1x + svy * w2x, m.yy = suy * w1y + svy * w2y;
  m.x0 = s[0].x - m.xx * d[0].x - m.xy * d[0].y, m.y0 = s[0].y - m.yx * d[0].x - m.yy * d[0].y;
  return true;
}

// One triangle of fillTriangles, in the target's own pixels.
void layTriangle(unsigned char* target, int stride, int width, int height, const PixelSource& src, const Point (&d)[3],
                 const Point* s) {
  const std::uint32_t alpha = src.opaque ? 0xFF000000u : 0;
  const int lastX = src.width - 1, lastY = src.height - 1;
  {
    BackMap m;
    if (!backMap(d, s, m)) return;
    const double mxx = m.xx, mxy = m.xy, myx = m.yx, myy = m.yy, cx = m.x0, cy = m.y0;
    // Weights of (x, y): w1 = ((x - d0x) * by - (y - d0y) * bx) / det, w2 = ((y - d0y) * ax - (x - d0x) * ay) / det.
    const double ax = d[1].x - d[0].x, ay = d[1].y - d[0].y, bx = d[2].x - d[0].x, by = d[2].y - d[0].y;
    const double det = ax * by - ay * bx;
    const double w1x = by / det, w1y = -bx / det, w2x = -ay / det, w2y = ax / det;

    // The box of centres it may hold, inside the target (held to it before becoming whole).
    auto within = [](double v, int size) { return std::clamp(v, -1.0, size + 1.0); };
    const double yMin = within(std::min({d[0].y, d[1].y, d[2].y}), height);
    const double yMax = within(std::max({d[0].y, d[1].y, d[2].y}), height);
    const double xMin = within(std::min({d[0].x, d[1].x, d[2].x}), width);
    const double xMax = within(std::max({d[0].x, d[1].x, d[2].x}), width);
    const int y0 = std::max(0, int(-floorOf(0.5 - yMin))), y1 = std::min(height - 1, int(floorOf(yMax - 0.5)));
    const int bx0 = std::max(0, int(-floorOf(0.5 - xMin))), bx1 = std::min(width - 1, int(floorOf(xMax - 0.5)));
    if (bx0 > bx1 || y0 > y1) return;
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
      if (x0 > x1) continue;
      auto* row = reinterpret_cast<std::uint32_t*>(target + std::size_t(y) * stride);
      // Sampled half a pixel up and left of the point, the pixel's own weight in 1/128ths.
      const double rowX = mxy * py + cx - 0.5, rowY = myy * py + cy - 0.5;
      const double firstX = rowX + mxx * (x0 + 0.5), firstY = rowY + myx * (x0 + 0.5);
      // (The ends are checked: the samples between move linearly.)
      const double lastSx = rowX + mxx * (x1 + 0.5), lastSy = rowY + myx * (x1 + 0.5);
      if (!(std::abs(firstX) < 1e9 && std::abs(firstY) < 1e9 && std::abs(lastSx) < 1e9 && std::abs(lastSy) < 1e9))
        continue;
      // The samples move linearly along the span: when both ends have their four pixels
      // inside the picture, so has every sample between (no clamping to its edges).
      // (A hair inside, for the rounding between the ends.)
      constexpr double hair = 1e-6;
      const bool inside = std::min(firstX, lastSx) >= hair && std::max(firstX, lastSx) < lastX - hair &&
                          std::min(firstY, lastSy) >= hair && std::max(firstY, lastSy) < lastY - hair;
      // Stepped along the row in fixed point with 32 bits below the pixel (as Cairo steps its
      // samples, finer): the ends are under 2^30 pixels, so every sample fits 64 bits (the
      // sums wrap unsigned, so the step past the last one is harmless).
      constexpr double kOne = 4294967296.0;
      auto fx = std::uint64_t(floorOf(firstX * kOne)), fy = std::uint64_t(floorOf(firstY * kOne));
      const std::uint64_t stepX = x1 > x0 ? std::uint64_t(floorOf(mxx * kOne)) : 0;
      const std::uint64_t stepY = x1 > x0 ? std::uint64_t(floorOf(myx * kOne)) : 0;
      for (int x = x0; x <= x1; ++x, fx += stepX, fy += stepY) {
        const int ix = int(std::int64_t(fx) >> 32), iy = int(std::int64_t(fy) >> 32);
        const int wx = int((fx >> 25) & 0x7F) << 1, wy = int((fy >> 25) & 0x7F) << 1;
        int xa = ix, xb = ix + 1, ya = iy, yb = iy + 1;
        if (!inside) {
          xa = std::clamp(xa, 0, lastX), xb = std::clamp(xb, 0, lastX);
          ya = std::clamp(ya, 0, lastY), yb = std::clamp(yb, 0, lastY);
        }
        const auto* ra = reinterpret_cast<const std::uint32_t*>(src.data + std::size_t(ya) * src.stride);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(src.data + std::size_t(yb) * src.stride);
#if defined(__SSE2__)
        row[x] = bilinear4(ra, rb, xa, xb, alpha, wx, wy);
#else
        row[x] = bilinear(ra[xa] | alpha, ra[xb] | alpha, rb[xa] | alpha, rb[xb] | alpha, wx, wy);
#endif
      }
    }
  }
}

// The signed area an edge of a polygon (target pixels) adds to each cell of its rows, to the
// right of it: summed along a row from the left, the cells' sums are the share of each pixel
// inside the polygon (signed by its winding). `acc` has width + 2 cells a row and height rows;
// the edge is one piece already within 0 <= x <= width.
void accumulatePiece(float* acc, int width, int height, Point p0, Point p1) {
  if (p0.y == p1.y) return;
  double dir = 1;
  if (p0.y > p1.y) std::swap(p0, p1), dir = -1;
  const double top = std::max(0.0, p0.y), bottom = std::min(double(height), p1.y);
  if (!(top < bottom)) return;
  const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
  const int cells = width + 2;
  double x = p0.x + (top - p0.y) * dxdy;
  for (int y = int(top); y < bottom; ++y) {
    const double dy = std::min(double(y + 1), bottom) - std::max(double(y), top);
    const double next = x + dxdy * dy;
    const double d = dy * dir;
    float* row = acc + std::size_t(y) * cells;
    const double xa = std::clamp(std::min(x, next), 0.0, double(width));
    const double xb = std::clamp(std::max(x, next), 0.0, double(width));
    const int ia = int(xa), ib = int(std::ceil(xb));
    if (ib <= ia + 1) {
      // Within one column: the part of the row's height beside it, split by where it crosses.
      const double mid = 0.5 * (xa + xb) - ia;
      row[ia] += float(d * (1 - mid));
      row[ia + 1] += float(d * mid);
    } else {
      // Across columns: the area to the right of the edge grows as a parabola in the first and
      // last columns and by the same step in each between.
      const double k = 1 / (xb - xa), fa = xa - ia, fb = xb - ib + 1;
      const double first = 0.5 * k * (1 - fa) * (1 - fa), last = 0.5 * k * fb * fb;
      row[ia] += float(d * first);
      if (ib == ia + 2) {
        row[ia + 1] += float(d * (1 - first - last));
      } else {
        const double second = k * (1.5 - fa);
        row[ia + 1] += float(d * (second - first));
        for (int c = ia + 2; c < ib - 1; ++c) row[c] += float(d * k);
        const double upTo = second + (ib - ia - 3) * k;
        row[ib - 1] += float(d * (1 - upTo - last));
      }
      row[ib] += float(d * last);
    }
    x = next;
  }
}

// An edge cut where it leaves 0 <= x <= width: what lies right of the target adds nothing to
// it, what lies left of it covers its rows whole, as the same rows of its left side would.
void accumulateEdge(float* acc, int width, int height, Point p0, Point p1) {
  double cuts[4] = {0, 1, 1, 1};
  int n = 1;
  for (const double edge : {0.0, double(width)}) {
    const double t = (edge - p0.x) / (p1.x - p0.x);
    if (p0.x != p1.x && t > 0 && t < 1) cuts[n++] = t;
  }
  if (n == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);  // at most two cuts, in order
  cuts[n] = 1;
  auto at = [&](double t) { return Point{p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t}; };
  for (int k = 0; k < n; ++k) {
    Point a = k == 0 ? p0 : at(cuts[k]), b = k + 1 == n ? p1 : at(cuts[k + 1]);
    const double mid = 0.5 * (a.x + b.x);
    if (mid >= width) continue;
    if (mid <= 0) a.x = b.x = 0;
    accumulatePiece(acc, width, height, a, b);
  }
}

}  // namespace

void fillTriangles(unsigned char* target, int stride, int width, int height, int ox, int oy, const PixelSource& src,
                   const std::vector<MeshTriangle>& triangles) {
  if (!target || !src.data || src.width <= 0 || src.height <= 0) return;
  for (const MeshTriangle& t : triangles) {
    const Point d[3] = {{t.to[0].x - ox, t.to[0].y - oy}, {t.to[1].x - ox, t.to[1].y - oy}, {t.to[2].x - ox, t.to[2].y - oy}};
    layTriangle(target, stride, width, height, src, d, t.from);
  }
}

void fillGrid(unsigned char* target, int stride, int width, int height, int ox, int oy, const PixelSource& src, int n,
              const std::vector<Point>& to) {
  if (!target || !src.data || src.width <= 0 || src.height <= 0 || width <= 0 || height <= 0 || n <= 0 ||
      to.size() != std::size_t(n + 1) * std::size_t(n + 1))
    return;
  for (const Point& p : to)
    if (!(std::abs(p.x) < 1e7 && std::abs(p.y) < 1e7)) return;
  const auto at = [&](int i, int j) {
    const Point& p = to[std::size_t(j) * (n + 1) + i];
    return Point{p.x - ox, p.y - oy};
  };
  const auto from = [&](int i, int j) { return Point{double(src.width) * i / n, double(src.height) * j / n}; };

  // The pixels just outside the outline first: each edge of it carried a pixel outward (and a
  // pixel on along itself, round the corners) by the map of the triangle it bounds; the
  // triangles laid next cover what of it lies inside.
  auto carry = [&](Point p, Point q, Point inner, Point sp, Point sq, Point sInner) {
    const Point d[3] = {p, q, inner};
    const Point s[3] = {sp, sq, sInner};
    BackMap m;
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    if (!backMap(d, s, m) || len < 1e-9) return;
    const double ex = (q.x - p.x) / len, ey = (q.y - p.y) / len;
    double nx = -ey, ny = ex;
    if (nx * (inner.x - p.x) + ny * (inner.y - p.y) > 0) nx = -nx, ny = -ny;
    const Point a{p.x - ex, p.y - ey}, b{q.x + ex, q.y + ey};
    const Point c{b.x + nx, b.y + ny}, e{a.x + nx, a.y + ny};
    const Point t1[3] = {a, b, c}, t2[3] = {a, c, e};
    const Point s1[3] = {m.of(a), m.of(b), m.of(c)}, s2[3] = {m.of(a), m.of(c), m.of(e)};
    layTriangle(target, stride, width, height, src, t1, s1);
    layTriangle(target, stride, width, height, src, t2, s2);
  };
  for (int i = 0; i < n; ++i) {
    // Top and left edges bound a cell's first triangle, bottom and right its second.
    carry(at(i, 0), at(i + 1, 0), at(i, 1), from(i, 0), from(i + 1, 0), from(i, 1));
    carry(at(0, i), at(0, i + 1), at(1, i), from(0, i), from(0, i + 1), from(1, i));
    carry(at(i, n), at(i + 1, n), at(i + 1, n - 1), from(i, n), from(i + 1, n), from(i + 1, n - 1));
    carry(at(n, i), at(n, i + 1), at(n - 1, i + 1), from(n, i), from(n, i + 1), from(n - 1, i + 1));
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const Point first[3] = {at(i, j), at(i + 1, j), at(i, j + 1)};
      const Point firstFrom[3] = {from(i, j), from(i + 1, j), from(i, j + 1)};
      const Point second[3] = {at(i + 1, j + 1), at(i, j + 1), at(i + 1, j)};
      const Point secondFrom[3] = {from(i + 1, j + 1), from(i, j + 1), from(i + 1, j)};
      layTriangle(target, stride, width, height, src, first, firstFrom);
      layTriangle(target, stride, width, height, src, second, secondFrom);
    }

  // The outline's share of each pixel, and every pixel times it.
  std::vector<float> acc(std::size_t(width + 2) * height, 0.0f);
  auto edge = [&](Point p, Point q) { accumulateEdge(acc.data(), width, height, p, q); };
  for (int i = 0; i < n; ++i) {
    edge(at(i, 0), at(i + 1, 0));
    edge(at(n, i), at(n, i + 1));
    edge(at(n - i, n), at(n - i - 1, n));
    edge(at(0, n - i), at(0, n - i - 1));
  }
  for (int y = 0; y < height; ++y) {
    const float* cells = acc.data() + std::size_t(y) * (width + 2);
    auto* row = reinterpret_cast<std::uint32_t*>(target + std::size_t(y) * stride);
    float sum = 0;
    for (int x = 0; x < width; ++x) {
      sum += cells[x];
      const int share = int(std::min(std::abs(sum), 1.0f) * 256 + 0.5f);
      if (share >= 256) continue;
      const std::uint32_t p = row[x];
      if (share <= 0 || p == 0) {
        row[x] = 0;
        continue;
      }
      const auto k = std::uint32_t(share);
      const std::uint32_t ga = ((p >> 8 & 0x00FF00FFu) * k + 0x00800080u) >> 8 & 0x00FF00FFu;
      const std::uint32_t rb = ((p & 0x00FF00FFu) * k + 0x00800080u) >> 8 & 0x00FF00FFu;
      row[x] = ga << 8 | rb;
    }
  }
}

}  // namespace platform::render
