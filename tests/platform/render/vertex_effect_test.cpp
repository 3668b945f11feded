// The waving cloth ("myWobble") as the renderer draws it, against the same cloth drawn with
// Cairo alone: each triangle of its 10 x 10 grid filled through its own map, grown by a pixel
// about its incentre, into a group that is painted with the alpha through the moved outline.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render_fixture.hpp"

namespace {

using namespace platform;
using render_test::picture;
using render_test::RenderTest;

// Where the cloth stands: an image of w x h units centred at (x, y), turned and scaled.
struct Placement {
  double w, h, x, y, degrees, xScale, yScale, alpha;
};

// The grid's corner (i, j) at time t in the frame's pixels (the stage is 1:1): the pole edge
// keeps its x, the free edge swings by 4.1 units and ripples by half a unit.
Point corner(const Placement& p, int i, int j, double t) {
  const double u = i / 10.0, v = j / 10.0;
  const double lx = -p.w / 2 + u * p.w + std::sin(3 * t + v) * 4.1 * u;
  const double ly = -p.h / 2 + v * p.h - (std::sin(3.12 * t + (u + v) * 4.1) * u * 0.5 - v * 0.8);
  const double a = p.degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const double sx = lx * p.xScale, sy = ly * p.yScale;
  return {p.x + c * sx - s * sy, p.y + s * sx + c * sy};
}

// The same cloth with Cairo alone, onto a white frame of size x size.
cairo_surface_t* cairoCloth(cairo_surface_t* pic, const Placement& p, double t, int size) {
  const int pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* c = cairo_create(frame);
  cairo_set_source_rgb(c, 1, 1, 1);
  cairo_paint(c);
  cairo_push_group(c);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(pic);
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  auto from = [&](int i, int j) { return Point{pw * i / 10.0, ph * j / 10.0}; };
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) {
      const int tri[2][3][2] = {{{i, j}, {i + 1, j}, {i, j + 1}}, {{i + 1, j + 1}, {i, j + 1}, {i + 1, j}}};
      for (const auto& k : tri) {
        Point d[3], s[3];
        for (int v = 0; v < 3; ++v) d[v] = corner(p, k[v][0], k[v][1], t), s[v] = from(k[v][0], k[v][1]);
        const double la = std::hypot(d[2].x - d[1].x, d[2].y - d[1].y), lb = std::hypot(d[2].x - d[0].x, d[2].y - d[0].y),
                     lc = std::hypot(d[1].x - d[0].x, d[1].y - d[0].y), per = la + lb + lc;
        const double area2 = std::abs((d[1].x - d[0].x) * (d[2].y - d[0].y) - (d[2].x - d[0].x) * (d[1].y - d[0].y));
        const double grow = (area2 / per + 1) / (area2 / per);
        const Point in{(la * d[0].x + lb * d[1].x + lc * d[2].x) / per, (la * d[0].y + lb * d[1].y + lc * d[2].y) / per};
        const Point inFrom{(la * s[0].x + lb * s[1].x + lc * s[2].x) / per,
                           (la * s[0].y + lb * s[1].y + lc * s[2].y) / per};
        for (int v = 0; v < 3; ++v) {
          d[v] = {in.x + (d[v].x - in.x) * grow, in.y + (d[v].y - in.y) * grow};
          s[v] = {inFrom.x + (s[v].x - inFrom.x) * grow, inFrom.y + (s[v].y - inFrom.y) * grow};
        }
        // The pattern's matrix: the frame's pixels back to the picture's.
        cairo_matrix_t toPic{s[1].x - s[0].x, s[1].y - s[0].y, s[2].x - s[0].x, s[2].y - s[0].y, s[0].x, s[0].y};
        cairo_matrix_t toFrame{d[1].x - d[0].x, d[1].y - d[0].y, d[2].x - d[0].x, d[2].y - d[0].y, d[0].x, d[0].y};
        cairo_matrix_invert(&toFrame);
        cairo_matrix_t m;
        cairo_matrix_multiply(&m, &toFrame, &toPic);
        cairo_pattern_set_matrix(pat, &m);
        cairo_set_source(c, pat);
        cairo_move_to(c, d[0].x, d[0].y);
        cairo_line_to(c, d[1].x, d[1].y);
        cairo_line_to(c, d[2].x, d[2].y);
        cairo_close_path(c);
        cairo_fill(c);
      }
    }
  cairo_pattern_destroy(pat);
  cairo_pop_group_to_source(c);
  for (int i = 0; i < 40; ++i) {
    const int k = i % 10, side = i / 10;
    const Point q = side == 0 ? corner(p, k, 0, t)
                    : side == 1 ? corner(p, 10, k, t)
                    : side == 2 ? corner(p, 10 - k, 10, t)
                                : corner(p, 0, 10 - k, t);
    cairo_line_to(c, q.x, q.y);
  }
  cairo_close_path(c);
  cairo_clip(c);
  cairo_paint_with_alpha(c, p.alpha);
  cairo_destroy(c);
  cairo_surface_flush(frame);
  return frame;
}

class VertexEffect : public RenderTest {
 protected:
  // The cloth on the stage where p places it.
  Ref<Image> cloth(const std::shared_ptr<render::CairoImage>& pic, const Placement& p) {
    auto img = display::newImage(layer(), pic, p.w, p.h);
    img->x = p.x;
    img->y = p.y;
    img->rotation = p.degrees;
    img->xScale = p.xScale;
    img->yScale = p.yScale;
    img->alpha = p.alpha;
    img->setEffect("myWobble");
    return img;
  }
};

// A flag of sharp stripes both ways, so that a triangle laid a little off shows.
std::shared_ptr<render::CairoImage> stripes() {
  return picture(80, 52, [](double x, double y) -> std::uint32_t {
    const bool across = int(x / 5) % 2 == 0, down = int(y / 4) % 2 == 0;
    return across == down ? 0xFF1A8C33 : (across ? 0xFFF2F2E6 : 0xFFCC1A26);
  });
}

TEST_F(VertexEffect, ClothMatchesCairoFillingEachTriangleThroughTheOutline) {
  const auto pic = stripes();
  const Placement cases[] = {
      {80, 52, 100, 100, 0, 1, 1, 1},          // at its size, on whole pixels
      {80, 52, 100.3, 99.6, 0, 1, 1, 0.6},     // between pixels, at an alpha
      {80, 52, 100.4, 100.2, 23, 1.5, 1.5, 1},  // turned and enlarged
      {80, 52, 99.7, 100, -8, -1.2, 0.9, 0.8},  // flipped, as a flag on the other side of its pole
  };
  for (const Placement& p : cases) {
    for (double t : {0.0, 0.45, 1.9}) {
      SCOPED_TRACE("at " + std::to_string(p.x) + " turned " + std::to_string(p.degrees) + ", t " + std::to_string(t));
      make(200, 200);
      rt->advance(std::int64_t(std::lround(t * 1000)));
      auto img = cloth(pic, p);
      auto shot = draw();
      cairo_surface_t* ref = cairoCloth(pic->surface(), p, double(rt->now()) / 1000, 200);
      const auto* refPx = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ref));
      const int refStride = cairo_image_surface_get_stride(ref) / 4;
      int worst = 0, off = 0;
      double sum = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
          const std::uint32_t want = refPx[y * refStride + x];
          const auto got = shot->pixel(x, y);
          const int d = std::max({std::abs(got.r - int(want >> 16 & 0xFF)), std::abs(got.g - int(want >> 8 & 0xFF)),
                                  std::abs(got.b - int(want & 0xFF))});
          worst = std::max(worst, d);
          off += d > 8;
          sum += d;
        }
      // The same samples inside each triangle; a pixel differs only along the outline (where
      // the share of it inside is worked out a little differently) and along the triangles'
      // shared edges (where Cairo's grown neighbour takes the pixel by its own map).
      EXPECT_LE(worst, 24);
      EXPECT_LE(off, 60);
      EXPECT_LE(sum / (200 * 200), 0.1);
      cairo_surface_destroy(ref);
    }
  }
}

TEST_F(VertexEffect, OutlineIsAntialiasedAndUniformInside) {
  // A black sheet on the white page, waved and turned a little: every pixel well inside is
  // black, every pixel well outside white, and the edge passes through greys.
  auto black = picture(8, 8, [](double, double) { return 0xFF000000u; });
  const Placement p{120, 80, 100.3, 100.6, 6, 1, 1, 1};
  rt->advance(620);
  cloth(black, p);
  auto shot = draw();
  const double t = double(rt->now()) / 1000;
  // How far inside the moved outline a point is (negative outside), from its four sides.
  std::vector<Point> ring;
  for (int k = 0; k <= 10; ++k) ring.push_back(corner(p, k, 0, t));
  for (int k = 1; k <= 10; ++k) ring.push_back(corner(p, 10, k, t));
  for (int k = 9; k >= 0; --k) ring.push_back(corner(p, k, 10, t));
  for (int k = 9; k >= 1; --k) ring.push_back(corner(p, 0, k, t));
  auto inside = [&](double x, double y) {
    double best = 1e9;
    bool in = false;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const Point a = ring[k], b = ring[(k + 1) % ring.size()];
      if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
      const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
      const double s = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0, 1.0);
      best = std::min(best, std::hypot(x - a.x - s * ex, y - a.y - s * ey));
    }
    return in ? best : -best;
  };
  int grey = 0, wrongInside = 0, wrongOutside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const int r = shot->pixel(x, y).r;
      const double depth = inside(x + 0.5, y + 0.5);
      if (depth > 0.75) wrongInside += r != 0;
      if (depth < -0.75) wrongOutside += r != 255;
      // A pixel the edge crosses: as dark as the share of it inside (within the rounding of
      // a straight edge through it).
      if (std::abs(depth) < 0.25) {
        grey += r > 60 && r < 195;
        EXPECT_NEAR(r, 255 * (0.5 - depth), 60) << x << ", " << y;
      }
    }
  EXPECT_EQ(wrongInside, 0);
  EXPECT_EQ(wrongOutside, 0);
  EXPECT_GT(grey, 100);  // the outline runs about 400 pixels
}

}  // namespace
