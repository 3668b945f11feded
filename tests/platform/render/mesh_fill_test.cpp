// The renderer's own triangle fill against Cairo filling the same triangles one by one.
#include "platform/render/mesh_fill.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::render::MeshTriangle;

struct Affine {
  double xx, yx, xy, yy, x0, y0;
  Point of(Point p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
};

// A picture of w x h with colour, soft alpha and a transparent rim.
cairo_surface_t* picture(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  unsigned char* d = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const std::uint32_t a = rim ? 0 : std::uint32_t(128 + 127 * ((x / 3 + y / 2) % 2));
      const std::uint32_t r = (x * 255 / w) * a / 255, g = (y * 255 / h) * a / 255, b = ((x * y) % 256) * a / 255;
      reinterpret_cast<std::uint32_t*>(d + std::size_t(y) * cairo_image_surface_get_stride(s))[x] =
          a << 24 | r << 16 | g << 8 | b;
    }
  cairo_surface_mark_dirty(s);
  return s;
}

// The picture cut into a grid of triangle pairs, each moved by a wave and placed by `at`,
// both grown by a pixel of the target about the triangle's incentre (as the renderer does).
std::vector<MeshTriangle> wavedGrid(int w, int h, const Affine& at, double t) {
  const int n = 6;
  auto moved = [&](int i, int j) {
    const double u = double(i) / n, v = double(j) / n;
    return Point{u * w + std::sin(3 * t + v) * 4 * u, v * h + std::sin(3 * t + (u + v) * 4) * u};
  };
  std::vector<MeshTriangle> out;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const Point s[4] = {{double(w) * i / n, double(h) * j / n}, {double(w) * (i + 1) / n, double(h) * j / n},
                          {double(w) * i / n, double(h) * (j + 1) / n}, {double(w) * (i + 1) / n, double(h) * (j + 1) / n}};
      const Point d[4] = {at.of(moved(i, j)), at.of(moved(i + 1, j)), at.of(moved(i, j + 1)), at.of(moved(i + 1, j + 1))};
      for (auto idx : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{3, 2, 1}}) {
        MeshTriangle tr;
        const double la = std::hypot(d[idx[2]].x - d[idx[1]].x, d[idx[2]].y - d[idx[1]].y);
        const double lb = std::hypot(d[idx[2]].x - d[idx[0]].x, d[idx[2]].y - d[idx[0]].y);
        const double lc = std::hypot(d[idx[1]].x - d[idx[0]].x, d[idx[1]].y - d[idx[0]].y);
        const double per = la + lb + lc;
        const double area2 = std::abs((d[idx[1]].x - d[idx[0]].x) * (d[idx[2]].y - d[idx[0]].y) -
                                      (d[idx[2]].x - d[idx[0]].x) * (d[idx[1]].y - d[idx[0]].y));
        const double k = (area2 / per + 1) / (area2 / per);
        Point in{0, 0}, inFrom{0, 0};
        const double wts[3] = {la / per, lb / per, lc / per};
        for (int v = 0; v < 3; ++v) {
          in = {in.x + wts[v] * d[idx[v]].x, in.y + wts[v] * d[idx[v]].y};
          inFrom = {inFrom.x + wts[v] * s[idx[v]].x, inFrom.y + wts[v] * s[idx[v]].y};
        }
        for (int v = 0; v < 3; ++v) {
          tr.to[v] = {in.x + (d[idx[v]].x - in.x) * k, in.y + (d[idx[v]].y - in.y) * k};
          tr.from[v] = {inFrom.x + (s[idx[v]].x - inFrom.x) * k, inFrom.y + (s[idx[v]].y - inFrom.y) * k};
        }
        out.push_back(tr);
      }
    }
  return out;
}

// Cairo's way: each triangle filled with the picture through its affine map, replacing what
// lies under it.
void cairoFill(cairo_surface_t* target, cairo_surface_t* src, const std::vector<MeshTriangle>& tris) {
  cairo_t* c = cairo_create(target);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  for (const MeshTriangle& t : tris) {
    // The map from the target back to the picture, for the pattern.
    const Point* a = t.to;
    const Point* b = t.from;
    const double ax = a[1].x - a[0].x, ay = a[1].y - a[0].y, bx = a[2].x - a[0].x, by = a[2].y - a[0].y;
    const double det = ax * by - ay * bx;
    const double w1x = by / det, w1y = -bx / det, w2x = -ay / det, w2y = ax / det;
    cairo_matrix_t m;
    m.xx = (b[1].x - b[0].x) * w1x + (b[2].x - b[0].x) * w2x;
    m.xy = (b[1].x - b[0].x) * w1y + (b[2].x - b[0].x) * w2y;
    m.yx = (b[1].y - b[0].y) * w1x + (b[2].y - b[0].y) * w2x;
    m.yy = (b[1].y - b[0].y) * w1y + (b[2].y - b[0].y) * w2y;
    m.x0 = b[0].x - m.xx * a[0].x - m.xy * a[0].y;
    m.y0 = b[0].y - m.yx * a[0].x - m.yy * a[0].y;
    cairo_pattern_set_matrix(pat, &m);
    cairo_move_to(c, a[0].x, a[0].y);
    cairo_line_to(c, a[1].x, a[1].y);
    cairo_line_to(c, a[2].x, a[2].y);
    cairo_close_path(c);
    cairo_set_source(c, pat);
    cairo_fill(c);
  }
  cairo_pattern_destroy(pat);
  cairo_destroy(c);
  cairo_surface_flush(target);
}

std::uint32_t px(cairo_surface_t* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                std::size_t(y) * cairo_image_surface_get_stride(s))[x];
}

// A waved grid of a picture with colour and soft alpha, at its own size, enlarged, mirrored
// and turned, at whole and fractional places, laid by both and compared pixel by pixel.
TEST(MeshFill, LaysTheSamePixelsAsCairoFillingEachTriangle) {
  const int W = 160, H = 120, w = 48, h = 32;
  cairo_surface_t* src = picture(w, h);
  const double turn = 0.5, cs = std::cos(turn), sn = std::sin(turn);
  const struct {
    const char* name;
    Affine at;
  } cases[] = {
      {"at its size on whole pixels", {1, 0, 0, 1, 40, 30}},
      {"at its size between pixels", {1, 0, 0, 1, 40.37, 30.71}},
      {"enlarged", {1.7, 0, 0, 1.6, 20.2, 15.5}},
      {"mirrored", {-1, 0, 0, 1, 110.5, 40.25}},
      {"turned", {cs * 1.2, sn * 1.2, -sn * 1.2, cs * 1.2, 70.3, 20.6}},
  };
  for (const auto& k : cases) {
    for (double t : {0.0, 0.37, 1.9}) {
      SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(t));
      const auto tris = wavedGrid(w, h, k.at, t);
      cairo_surface_t* ref = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
      cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
      cairoFill(ref, src, tris);
      cairo_surface_flush(own);
      const platform::render::PixelSource pixels{cairo_image_surface_get_data(src), cairo_image_surface_get_stride(src),
                                                  w, h, false};
      // Laid with an offset, as into a group that starts inside the frame.
      platform::render::fillTriangles(cairo_image_surface_get_data(own) + 4 * cairo_image_surface_get_stride(own) + 4 * 3,
                                      cairo_image_surface_get_stride(own), W - 3, H - 4, 3, 4, pixels, tris);
      cairo_surface_mark_dirty(own);
      int worst = 0, off = 0;
      double sum = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const std::uint32_t a = px(ref, x, y), b = px(own, x, y);
          int d = 0;
          for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)));
          worst = std::max(worst, d);
          off += d > 1;
          sum += d;
        }
      // The samples agree to the unit; only along the triangles' shared edges, where Cairo
      // blends the two neighbours' samples by how much of the pixel each covers and the fill
      // takes the later one's, may a pixel differ more (by how far the two differ there).
      EXPECT_LE(worst, 12);
      EXPECT_LE(off, W * H / 100);
      EXPECT_LE(sum / (W * H), 0.05);
      cairo_surface_destroy(ref);
      cairo_surface_destroy(own);
    }
  }
  cairo_surface_destroy(src);
}

// A grid laid into a target that cuts it on every side (as a redrawn box of the frame does)
// gives the pixels the whole grid gives there: the outline's share of each pixel does not
// depend on where the target ends.
TEST(MeshFill, GridCutByTheTargetLaysWhatTheWholeLaysThere) {
  const int W = 160, H = 120, w = 48, h = 32, n = 8;
  cairo_surface_t* src = picture(w, h);
  const platform::render::PixelSource pixels{cairo_image_surface_get_data(src), cairo_image_surface_get_stride(src), w,
                                              h, false};
  const double turn = 0.3, cs = std::cos(turn) * 2.1, sn = std::sin(turn) * 2.1;
  std::vector<Point> grid;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const double u = double(i) / n, v = double(j) / n;
      const double x = u * w + std::sin(1.3 + v) * 4 * u, y = v * h + std::sin(0.7 + (u + v) * 4) * u;
      grid.push_back({cs * x - sn * y + 40.3, sn * x + cs * y + 10.6});
    }
  std::vector<std::uint32_t> whole(std::size_t(W) * H, 0);
  platform::render::fillGrid(reinterpret_cast<unsigned char*>(whole.data()), W * 4, W, H, 0, 0, pixels, n, grid);
  const struct {
    int x0, y0, x1, y1;
  } boxes[] = {{50, 30, 120, 90}, {0, 0, 61, 47}, {97, 58, 160, 120}, {71, 0, 72, 120}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(std::to_string(b.x0) + ", " + std::to_string(b.y0));
    const int bw = b.x1 - b.x0, bh = b.y1 - b.y0;
    std::vector<std::uint32_t> cut(std::size_t(bw) * bh, 0);
    platform::render::fillGrid(reinterpret_cast<unsigned char*>(cut.data()), bw * 4, bw, bh, b.x0, b.y0, pixels, n,
                               grid);
    int worst = 0;
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        const std::uint32_t a = whole[std::size_t(b.y0 + y) * W + b.x0 + x], c = cut[std::size_t(y) * bw + x];
        for (int s = 0; s < 32; s += 8) worst = std::max(worst, std::abs(int(a >> s & 0xFF) - int(c >> s & 0xFF)));
      }
    EXPECT_LE(worst, 1);
  }
  // And the grid is there at all: its middle holds the picture, the corners of the target none.
  EXPECT_NE(whole[std::size_t(45) * W + 75] >> 24, 0u);
  EXPECT_EQ(whole[std::size_t(H - 1) * W], 0u);
  cairo_surface_destroy(src);
}

}  // namespace
