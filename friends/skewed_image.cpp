/*
 * Draws an image whose four corners are shifted one by one. corner() adds the offsets to the plain
 * rectangle's corners, and bounds and drawing both start from it, so they agree on the shape.
 * draw() approximates the bend with small triangles, because a cairo matrix can only map affinely.
 * drawingVersion() gives a number that changes with the shape.
 */
#include "friends/skewed_image.hpp"

#include <cairo.h>

#include <algorithm>
#include <bit>

#include "platform/render/renderer.hpp"

using platform::Point;

platform::Ref<SkewedImage> SkewedImage::create(const platform::Ref<platform::Group>& parent, const std::string& file,
                                               platform::files::Dir dir, double w, double h) {
  // The ordinary loader does the work; this plain image only lends its data and sizes, and is then
  // removed so that it does not show as well.
  auto plain = platform::display::newImage(nullptr, file, dir, w, h);
  if (!plain) return nullptr;
  plain->removeSelf();
  auto img = std::make_shared<SkewedImage>();
  img->data = plain->data;
  img->file = plain->file;
  img->naturalWidth = plain->naturalWidth;
  img->naturalHeight = plain->naturalHeight;
  img->setWidth(w);
  img->setHeight(h);
  platform::display::place(img, parent);
  return img;
}

// The index must be 0 to 3 and is not checked. At 100 x 60, corner 2 starts at (50, 30); an offset
// of (5, -4) gives (55, 26).
Point SkewedImage::corner(int i) const {
  const double w = width(), h = height();
  const Point base[4] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
  return {base[i].x + corners[i].x, base[i].y + corners[i].y};
}

platform::Bounds SkewedImage::localBounds() const {
  // Starts inside out so that the first corner sets all four sides. Drawn points are weighted
  // means of the corners, so the corners' box holds them, apart from the slight widening in
  // draw().
  platform::Bounds b{1e18, 1e18, -1e18, -1e18};
  for (int i = 0; i < 4; ++i) {
    const Point p = corner(i);
    b.xMin = std::min(b.xMin, p.x);
    b.yMin = std::min(b.yMin, p.y);
    b.xMax = std::max(b.xMax, p.x);
    b.yMax = std::max(b.yMax, p.y);
  }
  return b;
}

std::optional<std::uint64_t> SkewedImage::drawingVersion() const {
  std::uint64_t h = 0xcbf29ce484222325ull ^ reinterpret_cast<std::uintptr_t>(data.get());
  // 0.0 and -0.0 are equal but differ in their bits; they are made one here so that the same shape
  // gives the same number.
  for (const Point& c : corners)
    for (double v : {c.x, c.y}) h = (h ^ std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)) * 0x100000001b3ull;
  for (double v : {width(), height()}) h = (h ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001b3ull;
  return h;
}

// The picture is cut into a grid of triangles, each drawn with the affine map that takes its
// corners in the flat picture to where the four-sided shape puts them (bilinearly).
void SkewedImage::draw(platform::render::DrawContext& ctx) const {
  cairo_t* cr = ctx.cairo();
  const double w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  const Point p0 = corner(0), p1 = corner(1), p2 = corner(2), p3 = corner(3);
  // u runs along the top and bottom edges, v from top to bottom: (0, 0) gives corner 0, (1, 0)
  // corner 3, and (0.5, 0.5) the mean of all four.
  auto warped = [&](double u, double v) {
    const Point top{p0.x + (p3.x - p0.x) * u, p0.y + (p3.y - p0.y) * u};
    const Point bottom{p1.x + (p2.x - p1.x) * u, p1.y + (p2.y - p1.y) * u};
    return Point{top.x + (bottom.x - top.x) * v, top.y + (bottom.y - top.y) * v};
  };
  auto flat = [&](double u, double v) { return Point{-w / 2 + u * w, -h / 2 + v * h}; };
  // Gives 36 cells and 72 triangles. More would follow the shape more closely, but each triangle
  // costs a clip and a draw of the whole image.
  constexpr int kCells = 6;
  auto triangle = [&](const Point (&s)[3], const Point (&d)[3]) {
    // The affine map with A(s[i]) = d[i].
    const double sx1 = s[1].x - s[0].x, sy1 = s[1].y - s[0].y, sx2 = s[2].x - s[0].x, sy2 = s[2].y - s[0].y;
    // Twice the flat triangle's signed area: 400 for a 120 x 120 picture with 20 x 20 cells. Near
    // zero the divisions below have no usable result.
    const double det = sx1 * sy2 - sx2 * sy1;
    if (std::abs(det) < 1e-9) return;
    const double dx1 = d[1].x - d[0].x, dy1 = d[1].y - d[0].y, dx2 = d[2].x - d[0].x, dy2 = d[2].y - d[0].y;
    const double a = (dx1 * sy2 - dx2 * sy1) / det, c = (dx2 * sx1 - dx1 * sx2) / det;
    const double b = (dy1 * sy2 - dy2 * sy1) / det, e = (dy2 * sx1 - dy1 * sx2) / det;
    cairo_matrix_t m;
    // The last two arguments are the shift that brings s[0] exactly onto d[0].
    cairo_matrix_init(&m, a, b, c, e, d[0].x - a * s[0].x - c * s[0].y, d[0].y - b * s[0].x - e * s[0].y);
    // Each triangle a little larger than itself, so no seam shows between neighbours.
    const Point mid{(d[0].x + d[1].x + d[2].x) / 3, (d[0].y + d[1].y + d[2].y) / 3};
    // Clips only ever narrow, so without save and restore the second triangle would be cut by the
    // first.
    cairo_save(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
      // The lower limit on len avoids dividing by zero when a collapsed triangle has a corner at
      // its own middle.
      const double dx = d[i].x - mid.x, dy = d[i].y - mid.y, len = std::max(1e-9, std::hypot(dx, dy));
      cairo_line_to(cr, d[i].x + 0.6 * dx / len, d[i].y + 0.6 * dy / len);
    }
    cairo_close_path(cr);
    cairo_clip(cr);
    // Comes after the clip, whose points are already in target units; set earlier, the matrix
    // would map them a second time.
    cairo_transform(cr, &m);
    ctx.drawImage(*this, data.get(), sheet.get(), frame);
    cairo_restore(cr);
  };
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      const double u0 = double(i) / kCells, u1 = double(i + 1) / kCells;
      const double v0 = double(j) / kCells, v1 = double(j + 1) / kCells;
      // Both triangles share the diagonal from (u0, v0) to (u1, v1), so together they cover the
      // cell.
      triangle({flat(u0, v0), flat(u1, v0), flat(u1, v1)}, {warped(u0, v0), warped(u1, v0), warped(u1, v1)});
      triangle({flat(u0, v0), flat(u1, v1), flat(u0, v1)}, {warped(u0, v0), warped(u1, v1), warped(u0, v1)});
    }
  }
}
