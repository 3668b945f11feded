/*
 * Samples a cubic curve into points and owns the line drawn through them, letting go of it
 * whichever side removes it first.
 */
#include "ui/widgets/bezier_curve.hpp"

#include "foundation/config/colors.hpp"

using platform::Point;

// The finish comes before the second control point in the arguments. At t = 0.5 the weights are
// 1/8 for each end and 3/8 for each control.
std::vector<Point> BezierCurve::vertices(Point p0, Point c1, Point p1, Point c2) {
  std::vector<Point> v;
  v.reserve(samples + 1);
  for (int k = 0; k < samples; ++k) {
    const double t = double(k) / samples, u = 1 - t;
    const double a = u * u * u, bb = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
    v.push_back({a * p0.x + bb * c1.x + c * c2.x + d * p1.x, a * p0.y + bb * c1.y + c * c2.y + d * p1.y});
  }
  const double dx = v.back().x - p1.x, dy = v.back().y - p1.y;
  // t stops short of 1, so the finish is added here. A last sample less than 10 units away is
  // replaced, avoiding a tiny closing segment: an offset of (6, 7) replaces, (6, 8) appends.
  if (dx * dx + dy * dy < 100)
    v.back() = p1;
  else
    v.push_back(p1);
  return v;
}

std::shared_ptr<BezierCurve> BezierCurve::create(Point start, Point control1, Point finish, Point control2,
                                                 const std::string& colour, double strokeWidth, double alpha) {
  auto c = std::make_shared<BezierCurve>();
  c->start = start;
  c->control1 = control1;
  c->finish = finish;
  c->control2 = control2;
  if (auto rgb = colors::toRGB(colour)) {
    c->r = rgb->r;
    c->g = rgb->g;
    c->b = rgb->b;
  }
  c->strokeWidth = strokeWidth;
  c->alpha = alpha;
  c->gfx = platform::display::newLine(nullptr, vertices(start, control1, finish, control2));
  c->gfx->setStrokeColor(c->r, c->g, c->b);
  c->gfx->strokeWidth = strokeWidth;
  c->gfx->alpha = alpha;
  // A strong pointer here would form a cycle of curve, line and listener.
  std::weak_ptr<BezierCurve> weak = c;
  c->gfx->addFinalizeListener([weak] {
    if (auto self = weak.lock()) self->gfx.reset();
  });
  return c;
}

void BezierCurve::removeSelf() {
  if (!gfx) return;
  // Taken out of gfx first, so the line outlives its own finalize listener, which resets gfx.
  auto line = std::move(gfx);
  gfx.reset();
  line->removeSelf();
}
