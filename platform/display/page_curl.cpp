#include "platform/display/page_curl.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/render/capture.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"

namespace platform {
namespace {

constexpr double kPi = std::numbers::pi;
// Steps of the roll on each side (front and back): enough that its outline reads round.
constexpr int kRollSteps = 8;
// Each piece of the picture reaches this far (content units) over the next, so that no seam
// shows between them.
constexpr double kOverlap = 0.6;
// The back of the page: paper over the print, this opaque.
constexpr double kPaper = 0.72;

using Polygon = std::vector<Point>;

// The part of a convex polygon where a.x * p.x + a.y * p.y + b >= 0.
Polygon clipHalf(const Polygon& poly, Point a, double b) {
  Polygon out;
  if (poly.size() < 3) return out;
  auto side = [&](Point p) { return a.x * p.x + a.y * p.y + b; };
  for (size_t i = 0; i < poly.size(); ++i) {
    Point p = poly[i], q = poly[(i + 1) % poly.size()];
    double sp = side(p), sq = side(q);
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) {
      double t = sp / (sp - sq);
      out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
    }
  }
  return out.size() < 3 ? Polygon{} : out;
}

void pathOf(cairo_t* cr, const Polygon& poly) {
  cairo_new_path(cr);
  for (size_t i = 0; i < poly.size(); ++i) {
    if (i == 0)
      cairo_move_to(cr, poly[i].x, poly[i].y);
    else
      cairo_line_to(cr, poly[i].x, poly[i].y);
  }
  cairo_close_path(cr);
}

// Paper of opacity kPaper, then black of opacity dark over it, as one grey and its opacity.
std::pair<double, double> backColour(double dark) {
  double a = 1 - (1 - kPaper) * (1 - dark);
  return {kPaper * (1 - dark) / a, a};
}
void addBackStop(cairo_pattern_t* g, double offset, double dark) {
  auto [v, a] = backColour(dark);
  cairo_pattern_add_color_stop_rgba(g, offset, v, v, v, a);
}

}  // namespace

PageCurl::PageCurl(std::shared_ptr<ImageData> page, double width, double height)
    : DisplayObject(Kind::Custom), page_(std::move(page)) {
  width_ = width;
  height_ = height;
}

Ref<PageCurl> PageCurl::create(const Ref<Group>& parent, std::shared_ptr<ImageData> page, double left, double top,
                               double width, double height) {
  if (!page || page->pixelWidth <= 0 || page->pixelHeight <= 0 || !(width > 0) || !(height > 0)) {
    console::print("pageCurl: no page to show");
    return nullptr;
  }
  auto curl = std::make_shared<PageCurl>(std::move(page), width, height);
  curl->x = left;
  curl->y = top;
  display::place(curl, parent);
  return curl;
}

Ref<PageCurl> PageCurl::capture(const Ref<Group>& parent, const DisplayObject& page) {
  auto pixels = render::renderObject(page);
  if (!pixels) {
    console::print("pageCurl: the page could not be captured");
    return nullptr;
  }
  Bounds b = page.contentBounds();
  Point lt{b.xMin, b.yMin}, rb{b.xMax, b.yMax};
  if (parent) {
    lt = parent->contentToLocal(b.xMin, b.yMin);
    rb = parent->contentToLocal(b.xMax, b.yMax);
  }
  return create(parent, std::move(pixels), lt.x, lt.y, rb.x - lt.x, rb.y - lt.y);
}

void PageCurl::setEdge(double e) {
  if (e == edge_) return;
  edge_ = e;
  ++version_;
}

void PageCurl::setAngle(double degrees) {
  if (degrees == angle_) return;
  angle_ = degrees;
  ++version_;
}

bool PageCurl::tweenGet(std::string_view p, double& out) const {
  if (p == prop::curlEdge.name()) {
    out = edge_;
    return true;
  }
  if (p == prop::curlAngle.name()) {
    out = angle_;
    return true;
  }
  return DisplayObject::tweenGet(p, out);
}

void PageCurl::tweenSet(std::string_view p, double v) {
  if (p == prop::curlEdge.name())
    setEdge(v);
  else if (p == prop::curlAngle.name())
    setAngle(v);
  else
    DisplayObject::tweenSet(p, v);
}

void PageCurl::turn(const CurlTurn& t) {
  auto self = std::static_pointer_cast<PageCurl>(shared_from_this());
  tweenTo(self, {prop::curlEdge(t.toEdge)}, t.time).delay(t.delay).ease(t.edgeEasing);
  // Issued second, so it ends after the edge's tween at the same instant: both end values
  // stand when it completes.
  tweenTo(self, {prop::curlAngle(t.toAngle)}, t.time)
      .delay(t.delay)
      .ease(t.angleEasing)
      .then([this, onDone = t.onDone, remove = t.removeWhenDone] {
        if (onDone) onDone();
        if (remove && !isRemoved()) removeSelf();
      });
}

bool PageCurl::hitsContentPoint(double cx, double cy) const {
  if (!touchEnabled) return false;
  Point p = contentToLocal(cx, cy);
  return p.x >= 0 && p.x <= width_ && p.y >= 0 && p.y <= height_;
}

// The page lies in its box [0, W] x [0, H]. The fold is a line across it; n is its normal,
// pointing to the right (and down, as the angle grows), and d = p.n - c the distance of a
// point from the fold. The page to the left of the fold (d < 0) lies flat. The page beyond it
// wraps round a roll of radius r standing on the fold: a point of the page at distance s from
// the fold goes round by the angle s / r and shows at d = r sin(s / r): its front while the
// angle is below a quarter turn, its back (nearer the eye, so drawn later) up to a half turn.
// What lies further than half the roll's round (s > pi r) comes back flat over the page,
// face down, at d = pi r - s. Every piece is an affine map of the page's picture: the flat
// page as it stands, the back flipped across the fold, and the roll in narrow strips.
void PageCurl::draw(render::DrawContext& ctx) const {
  auto* img = dynamic_cast<const render::CairoImage*>(page_.get());
  if (!img || !img->surface()) return;
  cairo_t* cr = ctx.cairo();
  const double w = width_, h = height_;
  const double op = ctx.opacity();
  if (!(w > 0) || !(h > 0) || op <= 0) return;

  cairo_pattern_t* pat = cairo_pattern_create_for_surface(img->surface());
  cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_NONE);
  const double sx = img->pixelWidth / w, sy = img->pixelHeight / h;

  const Polygon box{{0, 0}, {w, 0}, {w, h}, {0, h}};
  const double rad = angle_ * kPi / 180;
  const Point n{std::cos(rad), std::sin(rad)};
  double pmin = 1e300, pmax = -1e300;
  for (Point p : box) {
    double v = p.x * n.x + p.y * n.y;
    pmin = std::min(pmin, v);
    pmax = std::max(pmax, v);
  }
  const double span = pmax - pmin;
  const double c = pmin + std::clamp(edge_, -2.0, 1.0) * span;
  const double r = span / 12;

  cairo_save(cr);
  // Faded as one picture, so that the pieces do not show through each other.
  const bool grouped = op < 1;
  if (grouped) cairo_push_group(cr);

  if (c >= pmax - 1e-9) {
    // Flat.
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    cairo_pattern_set_matrix(pat, &m);
    cairo_set_source(cr, pat);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  } else if (c + r > pmin) {
    // The output between lo and hi (distances from the fold) shows the page at the distance
    // slope d + offset: the source point p + (k (p.n) + q) n. It is drawn where that source
    // lies on the page, then its shade (a colour or a gradient) over it.
    auto piece = [&](double lo, double hi, double overLo, double overHi, double slope, double offset,
                     cairo_pattern_t* shade) {
      const double k = slope - 1, q = offset - k * c;
      // The source's x and y as affine functions of p.
      const double xx = 1 + k * n.x * n.x, xy = k * n.x * n.y, x0 = q * n.x;
      const double yx = k * n.x * n.y, yy = 1 + k * n.y * n.y, y0 = q * n.y;
      auto within = [&](double l, double hgh) {
        Polygon p = clipHalf(box, n, -(c + l));
        p = clipHalf(p, {-n.x, -n.y}, c + hgh);
        p = clipHalf(p, {xx, xy}, x0);
        p = clipHalf(p, {-xx, -xy}, w - x0);
        p = clipHalf(p, {yx, yy}, y0);
        return clipHalf(p, {-yx, -yy}, h - y0);
      };
      Polygon poly = within(lo - overLo, hi + overHi);
      if (poly.empty()) return;
      cairo_matrix_t m;
      cairo_matrix_init(&m, sx * xx, sy * yx, sx * xy, sy * yy, sx * x0, sy * y0);
      cairo_pattern_set_matrix(pat, &m);
      pathOf(cr, poly);
      cairo_set_source(cr, pat);
      cairo_fill(cr);
      if (!shade) return;
      Polygon exact = within(lo, hi);
      if (exact.empty()) return;
      pathOf(cr, exact);
      cairo_set_source(cr, shade);
      cairo_fill(cr);
    };
    auto solid = [](double v, double a) { return cairo_pattern_create_rgba(v, v, v, a); };
    auto back = [](double dark) {
      auto [v, a] = backColour(dark);
      return cairo_pattern_create_rgba(v, v, v, a);
    };

    // The flat page.
    const double far = 4 * (w + h);
    piece(-far, 0, 0, kOverlap, 1, 0, nullptr);
    // The roll: front strips, then back strips over them.
    const double step = (kPi / 2) / kRollSteps;
    for (int i = 0; i < 2 * kRollSteps; ++i) {
      const bool front = i < kRollSteps;
      double f0 = i * step, f1 = f0 + step;
      double d0 = r * std::sin(f0), d1 = r * std::sin(f1);
      double slope = (r * f1 - r * f0) / (d1 - d0), offset = r * f0 - slope * d0;
      double mid = (f0 + f1) / 2;
      // The front darkens as it turns from the light; the back is lit at the top of the roll.
      cairo_pattern_t* shade = front ? solid(0, 0.38 * (1 - std::cos(mid))) : back(0.2 * -std::cos(mid));
      // Each strip reaches over the next one: out on the front, in on the back.
      piece(std::min(d0, d1), std::max(d0, d1), front ? 0 : kOverlap, front ? kOverlap : 0, slope, offset, shade);
      cairo_pattern_destroy(shade);
    }
    // The part past the roll lies back up over the flat page, darker into its fold.
    cairo_pattern_t* g = cairo_pattern_create_linear((c - 3 * r) * n.x, (c - 3 * r) * n.y, c * n.x, c * n.y);
    addBackStop(g, 0, 0);
    addBackStop(g, 1, 0.2);
    piece(-far, 0, 0, 0, -1, kPi * r, g);
    cairo_pattern_destroy(g);
    // The roll's shadow on what lies beneath, where the page has turned away.
    Polygon fall = clipHalf(clipHalf(box, n, -(c + r)), {-n.x, -n.y}, c + 1.8 * r);
    if (!fall.empty()) {
      cairo_pattern_t* s =
          cairo_pattern_create_linear((c + r) * n.x, (c + r) * n.y, (c + 1.8 * r) * n.x, (c + 1.8 * r) * n.y);
      cairo_pattern_add_color_stop_rgba(s, 0, 0, 0, 0, 0.3);
      cairo_pattern_add_color_stop_rgba(s, 1, 0, 0, 0, 0);
      pathOf(cr, fall);
      cairo_set_source(cr, s);
      cairo_fill(cr);
      cairo_pattern_destroy(s);
    }
  }

  if (grouped) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, op);
  }
  cairo_restore(cr);
  cairo_pattern_destroy(pat);
}

}  // namespace platform
