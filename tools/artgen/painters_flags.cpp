// Flags of the islands and of the World Cup teams, the two poles and the glow behind a flag.
// Country flags are drawn from their usual designs, simplified to what reads at map size; the
// islands that are no country carry emblems of their own.

#include <cmath>
#include <stdexcept>

#include "map_art.hpp"

namespace artgen {

using nlohmann::json;
using kit::fill;

namespace {

// A design's drawing area: the cairo context with the top-left corner and size of the flag.
// Designs give positions as fractions of it, so the same code draws a full flag or, as in
// australia, a quarter-size inset.
struct Box {
  cairo_t* cr;
  double x, y, w, h;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
  // Takes all four values as fractions of the flag, so a width and a height of the same fraction
  // differ in length unless the flag is square. Shapes that must keep their proportions multiply
  // by b.h / b.w or work in flag heights instead.
  void rect(double fx, double fy, double fw, double fh, Rgb c) const {
    cairo_rectangle(cr, x + fx * w, y + fy * h, fw * w, fh * h);
    fill(cr, c);
  }
};

// Stripes from top to bottom. The parts are relative weights divided by their sum, so {1, 2, 1}
// gives 0.25, 0.5 and 0.25 of the height, and an empty list gives equal stripes. A list that is
// given needs an entry for each colour, because it is indexed alongside them.
void hStripes(const Box& b, const std::vector<Rgb>& colors, const std::vector<double>& parts = {}) {
  double total = 0;
  for (size_t i = 0; i < colors.size(); ++i) total += parts.empty() ? 1 : parts[i];
  double at = 0;
  for (size_t i = 0; i < colors.size(); ++i) {
    double p = (parts.empty() ? 1 : parts[i]) / total;
    // Each stripe runs 0.002 too far so that no hairline of background shows at a shared edge. The
    // next stripe paints over the excess, and the clip in drawFlag cuts off what the last one
    // leaves outside the flag.
    b.rect(0, at, 1, p + 0.002, colors[i]);
    at += p;
  }
}

// The same weights and overlap as hStripes, but running from the hoist to the fly.
void vStripes(const Box& b, const std::vector<Rgb>& colors, const std::vector<double>& parts = {}) {
  double total = 0;
  for (size_t i = 0; i < colors.size(); ++i) total += parts.empty() ? 1 : parts[i];
  double at = 0;
  for (size_t i = 0; i < colors.size(); ++i) {
    double p = (parts.empty() ? 1 : parts[i]) / total;
    b.rect(at, 0, p + 0.002, 1, colors[i]);
    at += p;
  }
}

// Nordic cross: the upright at a third of the width.
void nordic(const Box& b, Rgb bg, Rgb outer, Rgb inner = {-1, 0, 0}) {
  b.rect(0, 0, 1, 1, bg);
  // The thickness t is in flag heights. Multiplying by b.h / b.w turns it into a fraction of the
  // width, so both arms come out equally thick: on a 60 by 40 flag the upright is 0.22 * 40 / 60 =
  // 0.147 of the width, or 8.8 units, the same as 0.22 of the height.
  const double t = 0.22, at = 0.36;
  b.rect(at - t * b.h / b.w / 2, 0, t * b.h / b.w, 1, outer);
  b.rect(0, 0.5 - t / 2, 1, t, outer);
  // A negative red channel is the default and means there is no inner cross, as for denmark.
  // Otherwise the inner cross is laid over the outer one at half its thickness, which leaves an
  // even border on both sides.
  if (inner.r >= 0) {
    const double ti = 0.11;
    b.rect(at - ti * b.h / b.w / 2, 0, ti * b.h / b.w, 1, inner);
    b.rect(0, 0.5 - ti / 2, 1, ti, inner);
  }
}

// The centre is in fractions of width and height but the radius is in flag heights, so a star
// keeps its shape whatever the flag's proportions. Five-pointed stars get a smaller inner radius,
// 0.4 of the outer one, for sharper points; other counts use 0.5.
void starAt(const Box& b, double fx, double fy, double fr, Rgb c, int points = 5, double rot = -90) {
  kit::star(b.cr, b.x + fx * b.w, b.y + fy * b.h, fr * b.h, fr * b.h * (points == 5 ? 0.4 : 0.5), points, rot);
  fill(b.cr, c);
}

void discAt(const Box& b, double fx, double fy, double fr, Rgb c) {
  // cairo_arc draws a line from the current point to the start of the arc. Beginning a new subpath
  // drops that point, so the disc gets no stray edge.
  cairo_new_sub_path(b.cr);
  cairo_arc(b.cr, b.x + fx * b.w, b.y + fy * b.h, fr * b.h, 0, 2 * M_PI);
  fill(b.cr, c);
}

// A crescent opening to the right, with its star, centred at (fx, fy); r in flag heights.
void crescentStar(const Box& b, double fx, double fy, double r, Rgb c, Rgb bg, bool star = true) {
  const double cx = b.x + fx * b.w, cy = b.y + fy * b.h, R = r * b.h;
  cairo_new_sub_path(b.cr);
  cairo_arc(b.cr, cx, cy, R, 0, 2 * M_PI);
  fill(b.cr, c);
  cairo_new_sub_path(b.cr);
  // The crescent is what remains after a smaller disc in the background colour covers the first
  // one. With R = 1 the cover spans from -0.52 to 1.08, leaving 0.48 of thickness on the left and
  // an opening on the right. Nothing becomes transparent, so bg has to match the colour already
  // lying there.
  cairo_arc(b.cr, cx + R * 0.28, cy, R * 0.8, 0, 2 * M_PI);
  fill(b.cr, bg);
  if (star) {
    // Sits in the mouth of the crescent, reaching from 0.2 R to 1.04 R right of the centre. It
    // must come after the cover disc, which would otherwise hide it.
    kit::star(b.cr, cx + R * 0.62, cy, R * 0.42, R * 0.17, 5, 180);
    fill(b.cr, c);
  }
}

// The depth is in flag widths, with the tip at half height. Call it after the stripes, since it
// paints over their hoist ends.
void hoistTriangle(const Box& b, double depth, Rgb c) {
  kit::poly(b.cr, {{b.x, b.y}, {b.x + depth * b.w, b.cy()}, {b.x, b.y + b.h}});
  fill(b.cr, c);
}

// A white band at the hoist with a serrated edge of n points.
void serrated(const Box& b, double band, double depth, int n, Rgb c) {
  cairo_move_to(b.cr, b.x, b.y);
  // Walks down the edge in 2n equal steps, with even points at band and odd ones pushed out by
  // depth. For n = 9 there are 19 points, of which 9 are tips, and the edge starts and ends on an
  // inner point at the flag's corners.
  for (int i = 0; i <= 2 * n; ++i) {
    double yy = b.y + b.h * i / (2.0 * n);
    double xx = b.x + b.w * (band + (i % 2 ? depth : 0));
    cairo_line_to(b.cr, xx, yy);
  }
  cairo_line_to(b.cr, b.x, b.y + b.h);
  cairo_close_path(b.cr);
  fill(b.cr, c);
}

// Paints from back to front: the field, the white then red diagonals, and last the upright cross
// over them. Changing that order would let the diagonals cut through the cross.
void unionJack(const Box& b) {
  const Rgb blue = hex("#012169"), red = hex("#c8102e"), white = hex("#ffffff");
  cairo_t* cr = b.cr;
  // The thick diagonals end in the corners and stick out past them, so the drawing is clipped to
  // its own box. That matters when the box is only the canton of a larger flag, where drawFlag's
  // clip would not stop the overrun. The restore also puts the line settings back.
  cairo_save(cr);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_clip(cr);
  b.rect(0, 0, 1, 1, blue);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  auto diag = [&](double width, Rgb c) {
    cairo_move_to(cr, b.x, b.y);
    cairo_line_to(cr, b.x + b.w, b.y + b.h);
    cairo_move_to(cr, b.x + b.w, b.y);
    cairo_line_to(cr, b.x, b.y + b.h);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_stroke(cr);
  };
  diag(b.h * 0.2, white);
  diag(b.h * 0.07, red);
  b.rect(0.5 - 0.1 * b.h / b.w, 0, 0.2 * b.h / b.w, 1, white);
  b.rect(0, 0.4, 1, 0.2, white);
  // The red bar is 0.12 of the height on a white one of 0.2, so a white border of 0.04 shows on
  // each side. The factor b.h / b.w keeps the upright as thick as the crossbar.
  b.rect(0.5 - 0.06 * b.h / b.w, 0, 0.12 * b.h / b.w, 1, red);
  b.rect(0, 0.44, 1, 0.12, red);
  cairo_restore(cr);
}

// A small emblem: a disc with a ring, standing for arms too fine to read at flag size.
void emblem(const Box& b, double fx, double fy, double fr, Rgb main, Rgb ring) {
  discAt(b, fx, fy, fr, ring);
  // The main disc covers 72% of the ring disc's radius, so the visible ring is the outer 28%.
  discAt(b, fx, fy, fr * 0.72, main);
}

void sun(const Box& b, double fx, double fy, double fr, Rgb c, Rgb face) {
  const double cx = b.x + fx * b.w, cy = b.y + fy * b.h, r = fr * b.h;
  // Sixteen shallow rays, with valleys at 0.62 of the radius. The face disc drawn afterwards has
  // half the radius, so it stays inside the valleys and covers no ray.
  kit::star(b.cr, cx, cy, r, r * 0.62, 16, 0);
  fill(b.cr, c);
  discAt(b, fx, fy, fr * 0.5, face);
}

void tree(const Box& b, double fx, double fy, double fs, Rgb c) {
  const double cx = b.x + fx * b.w, cy = b.y + fy * b.h, s = fs * b.h;
  for (int i = 0; i < 3; ++i) {
    // The three tiers grow wider downwards, with half widths of 0.25, 0.39 and 0.53 of s. Each is
    // 0.32 s tall but only 0.28 s below the one before, so neighbours overlap by 0.04 s and the
    // crown has no gaps.
    const double ty = cy - s * 0.45 + i * s * 0.28, hw = s * (0.25 + 0.14 * i);
    kit::poly(b.cr, {{cx, ty - s * 0.2}, {cx + hw, ty + s * 0.12}, {cx - hw, ty + s * 0.12}});
    fill(b.cr, c);
  }
  cairo_rectangle(b.cr, cx - s * 0.05, cy + s * 0.3, s * 0.1, s * 0.18);
  fill(b.cr, c);
}

void maple(const Box& b, double fx, double fy, double fs, Rgb c) {
  const double cx = b.x + fx * b.w, cy = b.y + fy * b.h, s = fs * b.h;
  // The outline runs clockwise from the top tip in units of about -1 to 1. The points after the
  // stem mirror the ones before it in reverse order, so a moved point needs its partner moved too
  // or the leaf turns lopsided.
  std::vector<Pt> pts = {{0, -1},      {0.16, -0.62}, {0.34, -0.72}, {0.28, -0.22}, {0.62, -0.5}, {0.56, -0.3},
                         {0.88, -0.36}, {0.76, -0.08}, {0.9, 0.02},   {0.46, 0.36},  {0.52, 0.56}, {0.06, 0.48},
                         {0.06, 0.9},   {-0.06, 0.9},  {-0.06, 0.48}, {-0.52, 0.56}, {-0.46, 0.36}, {-0.9, 0.02},
                         {-0.76, -0.08}, {-0.88, -0.36}, {-0.56, -0.3}, {-0.62, -0.5}, {-0.28, -0.22}, {-0.34, -0.72},
                         {-0.16, -0.62}};
  // Halving s makes fs roughly the leaf's whole height: the points span 1.9 units, so 0.62 gives a
  // leaf about 0.59 of the flag high.
  for (Pt& p : pts) p = {cx + p.x * s * 0.5, cy + p.y * s * 0.5};
  kit::poly(b.cr, pts);
  fill(b.cr, c);
}

// Simple silhouettes for the emblem flags.
void castleIcon(const Box& b, Rgb c) {
  const double s = b.h * 0.6, x0 = b.cx() - s * 0.6, y0 = b.cy() - s * 0.45;
  cairo_t* cr = b.cr;
  cairo_rectangle(cr, x0, y0 + s * 0.35, s * 1.2, s * 0.6);
  // Wall, battlements and keep gather in one path and are filled together, so their overlaps show
  // no seams. The battlements stand at 0, 0.5 s and 1.0 s and are 0.2 s wide, which puts the last
  // one flush with the end of the 1.2 s wall.
  for (int i = 0; i < 3; ++i) cairo_rectangle(cr, x0 + i * s * 0.5, y0 + s * 0.1, s * 0.2, s * 0.3);
  cairo_rectangle(cr, x0 + s * 0.4, y0, s * 0.4, s * 0.4);
  fill(cr, c);
  // The door ends at 0.95 s, exactly the foot of the wall.
  cairo_rectangle(cr, x0 + s * 0.5, y0 + s * 0.7, s * 0.2, s * 0.25);
  fill(cr, darker(c, 0.6));
}

void skull(const Box& b, Rgb c, Rgb bg) {
  cairo_t* cr = b.cr;
  const double cx = b.cx(), cy = b.cy() - b.h * 0.05, r = b.h * 0.2;
  // The crossed bones are stroked first so that the head and jaw, filled afterwards, hide the
  // point where they cross.
  cairo_set_line_width(cr, b.h * 0.08);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx - r * 1.6, cy + r * 1.6);
  cairo_line_to(cr, cx + r * 1.6, cy - r * 0.6);
  cairo_move_to(cr, cx + r * 1.6, cy + r * 1.6);
  cairo_line_to(cr, cx - r * 1.6, cy - r * 0.6);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_stroke(cr);
  kit::ellipse(cr, cx, cy, r, r * 0.95);
  fill(cr, c);
  cairo_rectangle(cr, cx - r * 0.55, cy + r * 0.6, r * 1.1, r * 0.6);
  fill(cr, c);
  kit::ellipse(cr, cx - r * 0.4, cy, r * 0.25, r * 0.28);
  kit::ellipse(cr, cx + r * 0.4, cy, r * 0.25, r * 0.28);
  // The eye sockets are painted in bg rather than cut out, so the caller passes the colour of the
  // field behind the skull.
  fill(cr, bg);
}

void snowflake(const Box& b, double fs, Rgb c) {
  cairo_t* cr = b.cr;
  const double cx = b.cx(), cy = b.cy(), r = fs * b.h;
  // Six arms, 60 degrees apart, each with a pair of twigs halfway and three quarters along. The
  // twigs lean 0.6 radians off the arm and are a quarter of its length, so the outer pair ends at
  // about 0.96 r and never passes the tip. Everything collects in one path for a single stroke.
  for (int k = 0; k < 6; ++k) {
    double a = k * M_PI / 3, ca = std::cos(a), sa = std::sin(a);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + ca * r, cy + sa * r);
    for (double t : {0.5, 0.75}) {
      double px = cx + ca * r * t, py = cy + sa * r * t;
      for (double d : {-0.6, 0.6}) {
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px + std::cos(a + d) * r * 0.25, py + std::sin(a + d) * r * 0.25);
      }
    }
  }
  kit::stroke(cr, c, b.h * 0.055);
}

void gear(const Box& b, double fr, Rgb c, Rgb hole) {
  const double cx = b.cx(), cy = b.cy(), r = fr * b.h;
  cairo_t* cr = b.cr;
  for (int k = 0; k < 8; ++k) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, k * M_PI / 4);
    // Cairo stores path points already transformed, so each tooth keeps its rotation after the
    // restore, and all eight stay in the path until the fill below. A tooth spans 0.65 r to 1.15
    // r, so it is rooted in the 0.85 r disc and sticks out by 0.3 r.
    cairo_rectangle(cr, -r * 0.2, -r * 1.15, r * 0.4, r * 0.5);
    cairo_restore(cr);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * M_PI);
  fill(cr, c);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.35, 0, 2 * M_PI);
  // The hub is a disc in the field's colour, not a real hole, so it has to match whatever the gear
  // is drawn on.
  fill(cr, hole);
}

void peaks(const Box& b, Rgb rock, Rgb snow) {
  cairo_t* cr = b.cr;
  const double y1 = b.y + b.h;
  kit::poly(cr, {{b.x, y1}, {b.x + b.w * 0.32, b.y + b.h * 0.25}, {b.x + b.w * 0.55, b.y + b.h * 0.6},
                 {b.x + b.w * 0.72, b.y + b.h * 0.35}, {b.x + b.w, y1}});
  fill(cr, rock);
  // Both snow caps reuse the summit points of the rock outline, (0.32, 0.25) and (0.72, 0.35). If
  // a summit moves, its cap has to move with it.
  kit::poly(cr, {{b.x + b.w * 0.23, b.y + b.h * 0.42}, {b.x + b.w * 0.32, b.y + b.h * 0.25},
                 {b.x + b.w * 0.41, b.y + b.h * 0.42}, {b.x + b.w * 0.36, b.y + b.h * 0.38},
                 {b.x + b.w * 0.32, b.y + b.h * 0.44}, {b.x + b.w * 0.28, b.y + b.h * 0.38}});
  kit::poly(cr, {{b.x + b.w * 0.66, b.y + b.h * 0.45}, {b.x + b.w * 0.72, b.y + b.h * 0.35},
                 {b.x + b.w * 0.79, b.y + b.h * 0.46}, {b.x + b.w * 0.72, b.y + b.h * 0.43}});
  fill(cr, snow);
}

// Only adds the outline to the current path; the caller fills it. Two mirrored curves run from the
// tip at 0.8 s below the centre to the notch at 0.4 s above it and back.
void heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy + s * 0.8);
  cairo_curve_to(cr, cx - s * 1.4, cy - s * 0.1, cx - s * 0.6, cy - s * 1.1, cx, cy - s * 0.4);
  cairo_curve_to(cr, cx + s * 0.6, cy - s * 1.1, cx + s * 1.4, cy - s * 0.1, cx, cy + s * 0.8);
  cairo_close_path(cr);
}

using FlagFn = std::function<void(const Box&)>;

// Built once, on the first call, and shared by hasFlag and drawFlag. The designs may overrun the
// box and leave line width, caps or dashes of state changed, because drawFlag clips and restores
// around them; run them through it rather than directly. Keys match exactly, and each must be
// listed once, since a map keeps a single entry per key.
const std::map<std::string, FlagFn>& flagTable() {
  // Static storage lets the lambdas use these colours without capturing them. They are declared
  // before the table so that they are ready when it is built.
  static const Rgb W = hex("#ffffff"), K = hex("#1a1a1a"), R = hex("#ce1126");
  static const std::map<std::string, FlagFn> t = {
      // Arab states.
      {"morocco",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#c1272d"));
         // An inner radius of 0.382 of the outer one is the ratio of a true pentagram, so the
         // outline falls along the five lines drawn next. Both share the same centre, 0.02 of the
         // height below the middle.
         kit::star(b.cr, b.cx(), b.cy() + b.h * 0.02, b.h * 0.3, b.h * 0.3 * 0.382, 5);
         kit::stroke(b.cr, hex("#006233"), b.h * 0.06);
         // The interlaced pentagram: its five lines.
         for (int k = 0; k < 5; ++k) {
           // Each line goes from one tip to the tip 144 degrees on, and the next line starts where
           // it ended. After five steps all the tips are joined. The first angle, -90 degrees,
           // points up because y grows downwards.
           double a1 = -M_PI / 2 + k * 4 * M_PI / 5, a2 = a1 + 4 * M_PI / 5, r = b.h * 0.3;
           cairo_move_to(b.cr, b.cx() + r * std::cos(a1), b.cy() + b.h * 0.02 + r * std::sin(a1));
           cairo_line_to(b.cr, b.cx() + r * std::cos(a2), b.cy() + b.h * 0.02 + r * std::sin(a2));
         }
         kit::stroke(b.cr, hex("#006233"), b.h * 0.055);
       }},
      {"algeria",
       [](const Box& b) {
         vStripes(b, {hex("#006633"), W});
         crescentStar(b, 0.52, 0.5, 0.3, hex("#d21034"), W);
       }},
      {"tunisia",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#e70013"));
         discAt(b, 0.5, 0.5, 0.3, W);
         crescentStar(b, 0.48, 0.5, 0.22, hex("#e70013"), W);
       }},
      {"libya",
       [](const Box& b) {
         hStripes(b, {hex("#e70013"), K, hex("#239e46")}, {1, 2, 1});
         // A radius of 0.17 keeps the crescent inside the black band, which reaches 0.25 of the
         // height from the middle, so black is the right cover colour throughout.
         crescentStar(b, 0.48, 0.5, 0.17, W, K);
       }},
      {"egypt",
       [](const Box& b) {
         hStripes(b, {R, W, K});
         const double cx = b.cx(), cy = b.cy(), s = b.h * 0.13;
         kit::poly(b.cr, {{cx - s * 1.4, cy - s * 0.6}, {cx, cy - s * 0.2}, {cx + s * 1.4, cy - s * 0.6},
                          {cx + s * 0.7, cy + s * 0.9}, {cx, cy + s * 1.2}, {cx - s * 0.7, cy + s * 0.9}});
         fill(b.cr, hex("#c09300"));
         discAt(b, 0.5, 0.38, 0.06, hex("#c09300"));
       }},
      {"sudan",
       [](const Box& b) {
         hStripes(b, {hex("#d21034"), W, K});
         hoistTriangle(b, 0.36, hex("#007229"));
       }},
      {"yemen", [](const Box& b) { hStripes(b, {hex("#ce1126"), W, K}); }},
      {"oman",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#db161b"));
         // Only the white and green blocks are added, right of 0.28. The red field left uncovered
         // forms both the hoist bar and the middle stripe.
         b.rect(0.28, 0, 0.72, 1.0 / 3, W);
         b.rect(0.28, 2.0 / 3, 0.72, 1.0 / 3, hex("#008000"));
         // The emblem: crossed swords under a dagger, in white at the top of the hoist.
         cairo_t* cr = b.cr;
         const double cx = b.x + b.w * 0.14, cy = b.y + b.h * 0.2, s = b.h * 0.12;
         cairo_move_to(cr, cx - s, cy - s);
         cairo_line_to(cr, cx + s, cy + s);
         cairo_move_to(cr, cx + s, cy - s);
         cairo_line_to(cr, cx - s, cy + s);
         cairo_move_to(cr, cx, cy - s * 1.1);
         cairo_line_to(cr, cx, cy + s * 0.9);
         kit::stroke(cr, W, b.h * 0.04);
       }},
      {"sa",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#006c35"));
         kit::text(b.cr, "لا إله إلا الله محمد رسول الله", "Noto Kufi Arabic Bold", b.h * 0.2, b.cx(),
                   b.cy() - b.h * 0.1, W, b.w * 0.72);
         // The sword under the words.
         cairo_t* cr = b.cr;
         const double y = b.cy() + b.h * 0.22;
         cairo_move_to(cr, b.x + b.w * 0.22, y);
         cairo_line_to(cr, b.x + b.w * 0.74, y);
         kit::stroke(cr, W, b.h * 0.045);
         // The guard crosses near the right end, leaving the blade from 0.22 to 0.7 of the width
         // and a short grip from 0.7 to 0.74.
         cairo_move_to(cr, b.x + b.w * 0.7, y - b.h * 0.07);
         cairo_line_to(cr, b.x + b.w * 0.7, y + b.h * 0.07);
         kit::stroke(cr, W, b.h * 0.04);
       }},
      {"uae",
       [](const Box& b) {
         hStripes(b, {hex("#00732f"), W, K});
         b.rect(0, 0, 0.25, 1, hex("#ff0000"));
       }},
      {"qatar",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#8a1538"));
         serrated(b, 0.28, 0.09, 9, W);
       }},
      {"bahrain",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#ce1126"));
         serrated(b, 0.24, 0.12, 5, W);
       }},
      {"kuwait",
       [](const Box& b) {
         hStripes(b, {hex("#007a3d"), W, hex("#ce1126")});
         // The inner edge of this black shape runs from one third to two thirds of the height, so
         // its corners meet the edges of the white stripe.
         kit::poly(b.cr, {{b.x, b.y}, {b.x + b.w * 0.25, b.y + b.h / 3}, {b.x + b.w * 0.25, b.y + b.h * 2 / 3},
                          {b.x, b.y + b.h}});
         fill(b.cr, K);
       }},
      {"iraq",
       [](const Box& b) {
         hStripes(b, {hex("#ce1126"), W, K});
         kit::text(b.cr, "الله أكبر", "Noto Kufi Arabic Bold", b.h * 0.24, b.cx(), b.cy(), hex("#007a3d"),
                   b.w * 0.6);
       }},
      {"syria",
       [](const Box& b) {
         hStripes(b, {hex("#007a3d"), W, K});
         for (double fx : {0.3, 0.5, 0.7}) starAt(b, fx, 0.5, 0.13, hex("#ce1126"));
       }},
      {"lebanon",
       [](const Box& b) {
         hStripes(b, {hex("#ed1c24"), W, hex("#ed1c24")}, {1, 2, 1});
         tree(b, 0.5, 0.5, 0.42, hex("#00a651"));
       }},
      {"jordan",
       [](const Box& b) {
         hStripes(b, {K, W, hex("#007a3d")});
         hoistTriangle(b, 0.5, hex("#ce1126"));
         // The star sits at a third of the triangle's depth, 0.5 / 3 = 0.17, which is the
         // triangle's centre of area.
         starAt(b, 0.17, 0.5, 0.1, W, 7);
       }},
      {"palestine",
       [](const Box& b) {
         hStripes(b, {K, W, hex("#007a3d")});
         hoistTriangle(b, 0.4, hex("#ce1126"));
       }},
      // Other countries.
      {"china",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#de2910"));
         starAt(b, 0.17, 0.27, 0.16, hex("#ffde00"));
         // The centres of the small stars, as fractions of width and height, bending around the
         // large one.
         const double small[4][2] = {{0.33, 0.1}, {0.4, 0.2}, {0.4, 0.35}, {0.33, 0.45}};
         for (auto& s : small) starAt(b, s[0], s[1], 0.055, hex("#ffde00"));
       }},
      {"england",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, W);
         b.rect(0.5 - 0.1 * b.h / b.w, 0, 0.2 * b.h / b.w, 1, hex("#ce1124"));
         b.rect(0, 0.4, 1, 0.2, hex("#ce1124"));
       }},
      {"france", [](const Box& b) { vStripes(b, {hex("#0055a4"), W, hex("#ef4135")}); }},
      {"italy", [](const Box& b) { vStripes(b, {hex("#009246"), W, hex("#ce2b37")}); }},
      {"usa",
       [](const Box& b) {
         std::vector<Rgb> s;
         // Even stripes are red, so of the 13 the first and last are red, making seven red and six
         // white.
         for (int i = 0; i < 13; ++i) s.push_back(i % 2 ? W : hex("#b22234"));
         hStripes(b, s);
         // Seven thirteenths of the height ends the canton exactly on the lower edge of the
         // seventh stripe.
         b.rect(0, 0, 0.42, 7.0 / 13, hex("#3c3b6e"));
         // Thirty stars, fewer than on the real flag, in rows shifted alternately by 0.02. The
         // last centre lies at 0.04 + 5 * 0.066 + 0.02 = 0.39 of the width and 0.46 of the height,
         // inside the canton's 0.42 by 0.54.
         for (int r = 0; r < 5; ++r)
           for (int c = 0; c < 6; ++c) discAt(b, 0.04 + c * 0.066 + (r % 2) * 0.02, 0.06 + r * 0.1, 0.022, W);
       }},
      {"russia", [](const Box& b) { hStripes(b, {W, hex("#0039a6"), hex("#d52b1e")}); }},
      {"turkey",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#e30a17"));
         crescentStar(b, 0.4, 0.5, 0.26, W, hex("#e30a17"));
       }},
      {"germany", [](const Box& b) { hStripes(b, {K, hex("#dd0000"), hex("#ffce00")}); }},
      {"netherlands", [](const Box& b) { hStripes(b, {hex("#ae1c28"), W, hex("#21468b")}); }},
      {"canada",
       [](const Box& b) {
         vStripes(b, {hex("#d52b1e"), W, hex("#d52b1e")}, {1, 2, 1});
         maple(b, 0.5, 0.5, 0.62, hex("#d52b1e"));
       }},
      {"brazil",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#009c3b"));
         kit::poly(b.cr, {{b.x + b.w * 0.08, b.cy()}, {b.cx(), b.y + b.h * 0.1}, {b.x + b.w * 0.92, b.cy()},
                          {b.cx(), b.y + b.h * 0.9}});
         fill(b.cr, hex("#ffdf00"));
         discAt(b, 0.5, 0.5, 0.24, hex("#002776"));
         // The white band is part of a circle much larger than the blue disc, so drawing is
         // clipped to the disc first. The circle's centre is 0.55 of the height below the middle
         // with a radius of 0.6, so its top passes just above the disc's centre.
         cairo_save(b.cr);
         cairo_new_sub_path(b.cr);
         cairo_arc(b.cr, b.cx(), b.cy(), b.h * 0.24, 0, 2 * M_PI);
         cairo_clip(b.cr);
         cairo_new_sub_path(b.cr);
         cairo_arc(b.cr, b.cx() - b.h * 0.1, b.cy() + b.h * 0.55, b.h * 0.6, 0, 2 * M_PI);
         kit::stroke(b.cr, W, b.h * 0.05);
         cairo_restore(b.cr);
       }},
      {"japan",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, W);
         discAt(b, 0.5, 0.5, 0.3, hex("#bc002d"));
       }},
      {"australia",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#012169"));
         // A box of half the width and half the height makes the canton; unionJack scales to it
         // and keeps inside it.
         unionJack({b.cr, b.x, b.y, b.w / 2, b.h / 2});
         starAt(b, 0.25, 0.75, 0.12, W, 7);
         // Each row holds the centre and the radius of a star; the last, at 0.035, is the small
         // fifth one.
         const double sc[5][3] = {{0.75, 0.2, 0.06}, {0.62, 0.45, 0.06}, {0.88, 0.4, 0.06}, {0.75, 0.8, 0.07}, {0.8, 0.55, 0.035}};
         for (auto& s : sc) starAt(b, s[0], s[1], s[2], W, 7);
       }},
      {"india",
       [](const Box& b) {
         hStripes(b, {hex("#ff9933"), W, hex("#138808")});
         const double cx = b.cx(), cy = b.cy(), r = b.h * 0.13;
         cairo_new_sub_path(b.cr);
         cairo_arc(b.cr, cx, cy, r, 0, 2 * M_PI);
         // Twelve spokes, 30 degrees apart, join the rim in one path, so the wheel is stroked once
         // with an even line.
         for (int k = 0; k < 12; ++k) {
           cairo_move_to(b.cr, cx, cy);
           cairo_line_to(b.cr, cx + r * std::cos(k * M_PI / 6), cy + r * std::sin(k * M_PI / 6));
         }
         kit::stroke(b.cr, hex("#000080"), b.h * 0.025);
       }},
      {"norway", [](const Box& b) { nordic(b, hex("#ba0c2f"), W, hex("#00205b")); }},
      {"spain",
       [](const Box& b) {
         hStripes(b, {hex("#aa151b"), hex("#f1bf00"), hex("#aa151b")}, {1, 2, 1});
         cairo_t* cr = b.cr;
         const double cx = b.x + b.w * 0.3, cy = b.cy(), s = b.h * 0.14;
         roundedRect(cr, cx - s * 0.7, cy - s * 0.8, s * 1.4, s * 1.7, s * 0.5);
         fill(cr, hex("#aa151b"));
         cairo_rectangle(cr, cx - s * 0.2, cy - s * 0.8, s * 0.4, s * 1.7);
         fill(cr, hex("#f1bf00"));
         kit::ellipse(cr, cx, cy - s * 1.1, s * 0.6, s * 0.25);
         fill(cr, hex("#c09300"));
       }},
      // World Cup teams that have no island.
      {"ecuador",
       [](const Box& b) {
         // Weights 2, 1, 1 give the yellow half of the height and the other two a quarter each.
         hStripes(b, {hex("#ffd100"), hex("#034ea2"), hex("#ed1c24")}, {2, 1, 1});
         emblem(b, 0.5, 0.5, 0.13, hex("#7fb0d8"), hex("#c09300"));
       }},
      {"senegal",
       [](const Box& b) {
         vStripes(b, {hex("#00853f"), hex("#fdef42"), hex("#e31b23")});
         starAt(b, 0.5, 0.5, 0.16, hex("#00853f"));
       }},
      {"iran",
       [](const Box& b) {
         hStripes(b, {hex("#239f40"), W, hex("#da0000")});
         // Eleven white marks along each edge of the white band, standing in the green above and
         // the red below. They start every 0.09 of the width and are 0.05 wide, so the last ends
         // at 0.98.
         for (int i = 0; i < 11; ++i) {
           b.rect(0.03 + i * 0.09, 1.0 / 3 - 0.04, 0.05, 0.04, W);
           b.rect(0.03 + i * 0.09, 2.0 / 3, 0.05, 0.04, W);
         }
         cairo_t* cr = b.cr;
         const double cx = b.cx(), cy = b.cy(), s = b.h * 0.12;
         kit::ellipse(cr, cx - s * 0.45, cy, s * 0.35, s * 0.9);
         kit::ellipse(cr, cx + s * 0.45, cy, s * 0.35, s * 0.9);
         fill(cr, hex("#da0000"));
         cairo_rectangle(cr, cx - s * 0.1, cy - s, s * 0.2, s * 2);
         fill(cr, hex("#da0000"));
       }},
      {"wales",
       [](const Box& b) {
         hStripes(b, {W, hex("#00b140")});
         // The red dragon, walking to the hoist.
         cairo_t* cr = b.cr;
         // The dragon is plotted on a grid 54 units to the flag's height, and P maps grid points
         // to the flag. One scale serves both axes, so a wider flag does not stretch the animal.
         const double s = b.h / 54.0, x0 = b.x + b.w * 0.2, y0 = b.y + b.h * 0.18;
         auto P = [&](double x, double y) { return Pt{x0 + x * s, y0 + y * s}; };
         kit::smoothClosed(cr, {P(2, 10), P(8, 4), P(14, 8), P(18, 14), P(30, 12), P(36, 2), P(40, 10), P(38, 18),
                                P(46, 20), P(50, 28), P(42, 26), P(36, 30), P(34, 38), P(28, 34), P(18, 36),
                                P(14, 32), P(8, 34), P(10, 24), P(4, 18)});
         fill(cr, hex("#c8102e"));
       }},
      {"argentina",
       [](const Box& b) {
         hStripes(b, {hex("#74acdf"), W, hex("#74acdf")});
         sun(b, 0.5, 0.5, 0.13, hex("#f6b40e"), hex("#f6b40e"));
       }},
      {"mexico",
       [](const Box& b) {
         vStripes(b, {hex("#006847"), W, hex("#ce1126")});
         cairo_t* cr = b.cr;
         const double cx = b.cx(), cy = b.cy(), s = b.h * 0.12;
         cairo_new_sub_path(cr);
         // Angles grow clockwise on the canvas because y points down, so 0.2 to pi - 0.2 traces
         // the lower arc: an open wreath under the brown shape.
         cairo_arc(cr, cx, cy + s * 0.2, s * 1.1, 0.2, M_PI - 0.2);
         kit::stroke(cr, hex("#5c8a2b"), b.h * 0.04);
         kit::ellipse(cr, cx, cy - s * 0.1, s * 0.65, s * 0.8);
         fill(cr, hex("#8b5a2b"));
       }},
      {"poland", [](const Box& b) { hStripes(b, {W, hex("#dc143c")}); }},
      {"denmark", [](const Box& b) { nordic(b, hex("#c8102e"), W); }},
      {"costa_rica",
       [](const Box& b) {
         hStripes(b, {hex("#002b7f"), W, hex("#ce1126"), W, hex("#002b7f")}, {1, 1, 2, 1, 1});
         emblem(b, 0.32, 0.5, 0.11, W, hex("#006a3e"));
       }},
      {"belgium", [](const Box& b) { vStripes(b, {K, hex("#fdda24"), hex("#ef3340")}); }},
      {"croatia",
       [](const Box& b) {
         hStripes(b, {hex("#ff0000"), W, hex("#171796")});
         // The board is centred across the flag but starts two squares above the middle and ends
         // three below it, so it hangs from the white stripe into the blue.
         const double s = b.h * 0.07, x0 = b.cx() - 2.5 * s, y0 = b.cy() - 2 * s;
         for (int r = 0; r < 5; ++r)
           for (int c = 0; c < 5; ++c) {
             cairo_rectangle(b.cr, x0 + c * s, y0 + r * s, s, s);
             // Squares with an even r + c are red, which makes the top-left corner and the other
             // three red as well.
             fill(b.cr, (r + c) % 2 ? W : hex("#ff0000"));
           }
       }},
      {"serbia",
       [](const Box& b) {
         hStripes(b, {hex("#c6363c"), hex("#0c4076"), W});
         cairo_t* cr = b.cr;
         const double cx = b.x + b.w * 0.34, cy = b.cy(), s = b.h * 0.16;
         roundedRect(cr, cx - s * 0.7, cy - s * 0.9, s * 1.4, s * 1.8, s * 0.6);
         fill(cr, hex("#c6363c"));
         kit::ellipse(cr, cx, cy, s * 0.45, s * 0.6);
         fill(cr, W);
         cairo_rectangle(cr, cx - s * 0.5, cy - s * 1.25, s, s * 0.3);
         fill(cr, hex("#edb92e"));
       }},
      {"switzerland",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#da291c"));
         const double a = b.h * 0.14, l = b.h * 0.36;
         cairo_rectangle(b.cr, b.cx() - a / 2, b.cy() - l, a, 2 * l);
         cairo_rectangle(b.cr, b.cx() - l, b.cy() - a / 2, 2 * l, a);
         fill(b.cr, W);
       }},
      {"cameroon",
       [](const Box& b) {
         vStripes(b, {hex("#007a5e"), hex("#ce1126"), hex("#fcd116")});
         starAt(b, 0.5, 0.5, 0.15, hex("#fcd116"));
       }},
      {"portugal",
       [](const Box& b) {
         // Weights 2 and 3 put the colour change at 2 / 5 = 0.4 of the width, the same 0.4 on
         // which the discs and the shield are centred. Change one and the others must follow.
         vStripes(b, {hex("#006600"), hex("#ff0000")}, {2, 3});
         discAt(b, 0.4, 0.5, 0.2, hex("#ffcc00"));
         discAt(b, 0.4, 0.5, 0.14, hex("#ff0000"));
         cairo_rectangle(b.cr, b.x + b.w * 0.4 - b.h * 0.08, b.cy() - b.h * 0.1, b.h * 0.16, b.h * 0.2);
         fill(b.cr, W);
       }},
      {"ghana",
       [](const Box& b) {
         hStripes(b, {hex("#ce1126"), hex("#fcd116"), hex("#006b3f")});
         starAt(b, 0.5, 0.5, 0.15, K);
       }},
      {"uruguay",
       [](const Box& b) {
         std::vector<Rgb> s;
         // Nine stripes with white on the even ones, so white is both first and last.
         for (int i = 0; i < 9; ++i) s.push_back(i % 2 ? hex("#0038a8") : W);
         hStripes(b, s);
         // The canton is five stripes high, and the sun at (0.18, 0.28) sits in its middle: half
         // of 0.36 and about half of 5 / 9.
         b.rect(0, 0, 0.36, 5.0 / 9, W);
         sun(b, 0.18, 0.28, 0.18, hex("#fcd116"), hex("#fcd116"));
       }},
      {"south_korea",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, W);
         cairo_t* cr = b.cr;
         const double cx = b.cx(), cy = b.cy(), r = b.h * 0.22;
         cairo_new_sub_path(cr);
         cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
         cairo_arc_negative(cr, cx + r / 2, cy, r / 2, 0, M_PI);
         cairo_arc(cr, cx - r / 2, cy, r / 2, 0, M_PI);
         fill(cr, hex("#cd2e3a"));
         cairo_new_sub_path(cr);
         cairo_arc(cr, cx, cy, r, 0, M_PI);
         cairo_arc(cr, cx - r / 2, cy, r / 2, M_PI, 2 * M_PI);
         cairo_arc_negative(cr, cx + r / 2, cy, r / 2, M_PI, 0);
         fill(cr, hex("#0047a0"));
         // Trigrams in the corners.
         const double corners[4][3] = {{0.16, 0.22, -0.6}, {0.84, 0.78, -0.6}, {0.84, 0.22, 0.6}, {0.16, 0.78, 0.6}};
         for (auto& c : corners) {
           cairo_save(cr);
           cairo_translate(cr, b.x + c[0] * b.w, b.y + c[1] * b.h);
           cairo_rotate(cr, c[2]);
           // Three bars, 0.04 of the height thick and spaced 0.06, lie symmetrically around the
           // origin. The translation comes before the rotation, so each group turns about its own
           // centre and not about the flag's corner.
           for (int i = -1; i <= 1; ++i) cairo_rectangle(cr, -b.h * 0.1, i * b.h * 0.06 - b.h * 0.02, b.h * 0.2, b.h * 0.04);
           fill(cr, K);
           cairo_restore(cr);
         }
       }},
      // The game's own flag, shown when a flag's key or picture cannot be used: the sea with
      // a white wave and a gold star.
      {"default",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#2a86b0"));
         b.rect(0, 0.62, 1, 0.38, hex("#1f6688"));
         cairo_t* cr = b.cr;
         cairo_move_to(cr, b.x, b.y + b.h * 0.64);
         cairo_curve_to(cr, b.x + b.w * 0.3, b.y + b.h * 0.48, b.x + b.w * 0.55, b.y + b.h * 0.8, b.x + b.w,
                        b.y + b.h * 0.6);
         cairo_line_to(cr, b.x + b.w, b.y + b.h * 0.7);
         // The lower edge runs back from right to left with the upper edge's points in reverse,
         // each 0.1 of the height lower, so the wave keeps the same depth throughout.
         cairo_curve_to(cr, b.x + b.w * 0.55, b.y + b.h * 0.9, b.x + b.w * 0.3, b.y + b.h * 0.58, b.x, b.y + b.h * 0.74);
         cairo_close_path(cr);
         fill(cr, W);
         starAt(b, 0.5, 0.33, 0.22, hex("#f5c242"));
       }},
      // Islands that are no country.
      {"castle",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#2d4f9e"));
         castleIcon(b, hex("#f5c242"));
       }},
      {"treasure",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#1d1d24"));
         skull(b, W, hex("#1d1d24"));
       }},
      {"volcano",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#ff8c1a"));
         kit::poly(b.cr, {{b.x + b.w * 0.12, b.y + b.h}, {b.x + b.w * 0.4, b.y + b.h * 0.38},
                          {b.x + b.w * 0.6, b.y + b.h * 0.38}, {b.x + b.w * 0.88, b.y + b.h}});
         fill(b.cr, hex("#4a2c22"));
         // The lava shares the two crater corners, (0.4, 0.38) and (0.6, 0.38), with the mountain.
         // It is drawn second so that its lower points show as a flow down the slope.
         kit::poly(b.cr, {{b.x + b.w * 0.4, b.y + b.h * 0.38}, {b.x + b.w * 0.5, b.y + b.h * 0.05},
                          {b.x + b.w * 0.6, b.y + b.h * 0.38}, {b.x + b.w * 0.54, b.y + b.h * 0.62},
                          {b.x + b.w * 0.47, b.y + b.h * 0.5}});
         fill(b.cr, hex("#e8261c"));
       }},
      {"dino",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#8cc63f"));
         cairo_t* cr = b.cr;
         kit::ellipse(cr, b.cx(), b.cy() + b.h * 0.1, b.h * 0.16, b.h * 0.2);
         fill(cr, hex("#2e6b1f"));
         for (int k = -1; k <= 1; ++k) {
           // The three toes of a footprint; std::abs(k) drops the outer two by 0.06 of the height
           // so the toes form an arc over the pad.
           kit::ellipse(cr, b.cx() + k * b.h * 0.16, b.cy() - b.h * 0.22 + std::abs(k) * b.h * 0.06, b.h * 0.06,
                        b.h * 0.1);
           fill(cr, hex("#2e6b1f"));
         }
       }},
      {"waterfall",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#1d8fc4"));
         for (int i = 0; i < 3; ++i) {
           const double y = b.y + b.h * (0.28 + i * 0.22);
           cairo_move_to(b.cr, b.x, y);
           // Each row is four S-shaped curves, a quarter of the width each, rising and then
           // dipping by the same amount. Every curve leaves in the direction in which the last one
           // arrived, so the joints are smooth.
           for (int k = 0; k < 4; ++k)
             cairo_curve_to(b.cr, b.x + b.w * (k + 0.25) / 4, y - b.h * 0.08, b.x + b.w * (k + 0.75) / 4,
                            y + b.h * 0.08, b.x + b.w * (k + 1) / 4, y);
           kit::stroke(b.cr, W, b.h * 0.07);
         }
       }},
      {"pole",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#7fc6ea"));
         snowflake(b, 0.34, W);
       }},
      {"factory",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#5b6770"));
         gear(b, 0.3, hex("#f2b632"), hex("#5b6770"));
       }},
      {"future",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#3b2b8f"));
         cairo_t* cr = b.cr;
         // Three orbits, level and tilted 60 degrees either way. The transform only moves and
         // rotates, so the line keeps an even width.
         for (double rot : {0.0, M_PI / 3, -M_PI / 3}) {
           cairo_save(cr);
           cairo_translate(cr, b.cx(), b.cy());
           cairo_rotate(cr, rot);
           kit::ellipse(cr, 0, 0, b.h * 0.38, b.h * 0.13);
           kit::stroke(cr, hex("#5ef2ff"), b.h * 0.04);
           cairo_restore(cr);
         }
         discAt(b, 0.5, 0.5, 0.08, hex("#5ef2ff"));
       }},
      {"africa",
       [](const Box& b) {
         hStripes(b, {hex("#078930"), hex("#fcdd09"), hex("#da121a")});
         starAt(b, 0.5, 0.5, 0.2, K);
       }},
      {"amusement",
       [](const Box& b) {
         const Rgb c[] = {hex("#ff5fa2"), hex("#ffd23f"), hex("#3ec6ff"), hex("#7bd63f")};
         // Eight wedges of 45 degrees. The four colours repeat once, so opposite wedges match.
         for (int i = 0; i < 8; ++i) {
           cairo_save(b.cr);
           cairo_rectangle(b.cr, b.x, b.y, b.w, b.h);
           cairo_clip(b.cr);
           cairo_move_to(b.cr, b.cx(), b.cy());
           // The radius is the full width, enough to reach past the corners: on a 60 by 40 flag a
           // corner is 36 from the centre. The clip trims the rest. Here the line from the centre
           // to the start of the arc is wanted, as it forms the wedge's side.
           cairo_arc(b.cr, b.cx(), b.cy(), b.w, i * M_PI / 4, (i + 1) * M_PI / 4);
           cairo_close_path(b.cr);
           fill(b.cr, c[i % 4]);
           cairo_restore(b.cr);
         }
         discAt(b, 0.5, 0.5, 0.16, W);
         starAt(b, 0.5, 0.5, 0.12, hex("#ff5fa2"));
       }},
      {"mystery",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#3a1f5d"));
         kit::text(b.cr, "?", "Lemonada Bold", b.h * 0.75, b.cx(), b.cy(), hex("#ffd23f"));
       }},
      {"sweets",
       [](const Box& b) {
         std::vector<Rgb> s;
         for (int i = 0; i < 8; ++i) s.push_back(i % 2 ? W : hex("#ff7eb6"));
         vStripes(b, s);
         discAt(b, 0.5, 0.45, 0.22, hex("#ffd23f"));
         cairo_new_sub_path(b.cr);
         // A spiral of two and a half turns whose radius grows evenly to 0.2 of the height. With
         // half the line's width added it reaches 0.22, the edge of the disc below it.
         for (double t = 0; t < 5 * M_PI; t += 0.2) {
           double r = b.h * 0.2 * t / (5 * M_PI);
           double px = b.cx() + r * std::cos(t), py = b.y + b.h * 0.45 + r * std::sin(t);
           if (t == 0) cairo_move_to(b.cr, px, py);
           else cairo_line_to(b.cr, px, py);
         }
         kit::stroke(b.cr, hex("#ff3d7f"), b.h * 0.04);
       }},
      {"rainbow",
       [](const Box& b) {
         hStripes(b, {hex("#e8372c"), hex("#f7942e"), hex("#ffd23f"), hex("#5cc150"), hex("#2a8fd8"), hex("#7a4fc6")});
         for (int k = 0; k < 5; ++k) {
           double a = k * 2 * M_PI / 5 - M_PI / 2;
           // Five petals, 72 degrees apart from the top, each 0.13 of the height from the centre.
           // The yellow disc comes last and covers the place where they meet.
           kit::ellipse(b.cr, b.cx() + std::cos(a) * b.h * 0.13, b.cy() + std::sin(a) * b.h * 0.13, b.h * 0.1,
                        b.h * 0.1);
           fill(b.cr, W);
         }
         discAt(b, 0.5, 0.5, 0.08, hex("#ffd23f"));
       }},
      {"life",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#2f9e5b"));
         heart(b.cr, b.cx(), b.cy(), b.h * 0.28);
         fill(b.cr, W);
         heart(b.cr, b.cx(), b.cy() + b.h * 0.02, b.h * 0.15);
         fill(b.cr, hex("#e8372c"));
       }},
      {"snowman",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#4aa3df"));
         discAt(b, 0.5, 0.68, 0.22, W);
         discAt(b, 0.5, 0.32, 0.15, W);
         discAt(b, 0.47, 0.29, 0.025, K);
         discAt(b, 0.53, 0.29, 0.025, K);
         kit::poly(b.cr, {{b.cx(), b.cy() - b.h * 0.17}, {b.cx() + b.h * 0.14, b.cy() - b.h * 0.14},
                          {b.cx(), b.cy() - b.h * 0.12}});
         fill(b.cr, hex("#ff8c1a"));
       }},
      {"war",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#5c6b3a"));
         starAt(b, 0.5, 0.45, 0.3, hex("#f2d04b"));
         b.rect(0, 0.84, 1, 0.08, hex("#f2d04b"));
       }},
      {"jungle",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#1f6b33"));
         cairo_t* cr = b.cr;
         cairo_save(cr);
         cairo_translate(cr, b.cx(), b.cy());
         cairo_rotate(cr, -0.5);
         kit::ellipse(cr, 0, 0, b.h * 0.38, b.h * 0.17);
         fill(cr, hex("#8ddf4f"));
         // The vein is stroked in the field's colour, so it reads as a cut in the leaf. It begins
         // at -0.42, beyond the leaf's end at -0.38, to open that end, and stops at 0.34, short of
         // the other tip.
         cairo_move_to(cr, -b.h * 0.42, 0);
         cairo_line_to(cr, b.h * 0.34, 0);
         kit::stroke(cr, hex("#1f6b33"), b.h * 0.03);
         cairo_restore(cr);
       }},
      {"mountain",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#8fd1f2"));
         peaks(b, hex("#5a6d7c"), W);
       }},
      // The event islands: Ramadan's gold crescent and star on the night, the World Cup's ball
      // on the pitch.
      {"ramadan",
       [](const Box& b) {
         hStripes(b, {hex("#4a2c86"), hex("#2b1a55")}, {0.6, 0.4});
         cairo_t* cr = b.cr;
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
         const double r = b.h * 0.3;
         cairo_new_sub_path(cr);
         cairo_arc(cr, b.cx() - b.w * 0.06, b.cy(), r, 0, 2 * M_PI);
         cairo_new_sub_path(cr);
         cairo_arc(cr, b.cx() - b.w * 0.06 + r * 0.42, b.cy() - r * 0.12, r * 0.82, 0, 2 * M_PI);
         fill(cr, hex("#f5c242"));
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
         starAt(b, 0.63, 0.45, 0.13, hex("#ffde46"));
       }},
      {"worldcup",
       [](const Box& b) {
         b.rect(0, 0, 1, 1, hex("#2f9e44"));
         // The step of two paints the first and third quarters, giving alternating light and dark
         // strips of grass.
         for (int i = 0; i < 4; i += 2) b.rect(i * 0.25, 0, 0.25, 1, hex("#38b24e"));
         cairo_t* cr = b.cr;
         const double r = b.h * 0.3;
         cairo_arc(cr, b.cx(), b.cy(), r, 0, 2 * M_PI);
         fill(cr, W);
         cairo_save(cr);
         cairo_arc(cr, b.cx(), b.cy(), r, 0, 2 * M_PI);
         cairo_clip(cr);
         // With the inner radius so close to the outer one, 0.36 against 0.42, the star reads as a
         // rounded patch and not as points.
         kit::star(cr, b.cx(), b.cy(), r * 0.42, r * 0.36, 5);  // the ball's middle patch
         fill(cr, K);
         for (int k = 0; k < 5; ++k) {
           const double a = -M_PI / 2 + k * 2 * M_PI / 5;
           // The outer patches are centred at 0.95 r and reach to about 1.29 r, so the clip to the
           // ball leaves only their inner parts, as if they wrapped around its side.
           kit::star(cr, b.cx() + std::cos(a) * r * 0.95, b.cy() + std::sin(a) * r * 0.95, r * 0.34, r * 0.3, 5, 90);
           fill(cr, K);
         }
         cairo_restore(cr);
         // The outline waits until the clip is gone, which would have cut away its outer half, and
         // it covers the cut ends of the patches.
         cairo_arc(cr, b.cx(), b.cy(), r, 0, 2 * M_PI);
         kit::stroke(cr, K, b.h * 0.03);
       }},
  };
  return t;
}

// Poles: a plain pole and the castle pole, drawn from a slim staff with a gold knob.
Painted paintPole(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const bool castle = param(e, "style") == "castle";
  Pen p(img);
  cairo_t* cr = *p;
  const double staff = castle ? 7 : 5, knob = castle ? 8 : 6.5;
  // The bottom 26 units are kept free for the stone block; the plain pole runs to the lower edge
  // of the picture.
  const double base = castle ? 26 : 0;
  // The staff starts at 1.6 knob radii, while the knob reaches down to 2, so the knob painted
  // later hides the staff's square top.
  cairo_rectangle(cr, W / 2 - staff / 2, knob * 1.6, staff, H - knob * 1.6 - base);
  cairo_pattern_t* g = cairo_pattern_create_linear(W / 2 - staff / 2, 0, W / 2 + staff / 2, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.58, 0.62);
  // The brightest stop lies left of the middle, which makes the flat strip look round and lit from
  // the left. The knob's highlight is shifted left to match.
  cairo_pattern_add_color_stop_rgb(g, 0.4, 0.95, 0.96, 0.97);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.48, 0.5, 0.55);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // cairo_set_source holds its own reference, so the pattern can be released here, once the fill
  // is done.
  cairo_pattern_destroy(g);
  cairo_new_sub_path(cr);
  cairo_arc(cr, W / 2, knob, knob, 0, 2 * M_PI);
  kit::radial(cr, W / 2 - knob * 0.35, knob * 0.65, knob * 1.2, hex("#fff2b0"), 1, hex("#d99a0e"), 1);
  if (castle) {
    // A stone block with battlements holds the pole.
    const Rgb stone = hex("#a9b4bd");
    cairo_rectangle(cr, 3, H - base, W - 6, base);
    // The battlements are a fifth of the block wide and start every 1 / 2.5 of it, so the third
    // ends flush with the right side. On a picture 36 wide the block is 30, and they start at 3,
    // 15 and 27 and end at 33. They dip one unit into the block so that no gap shows.
    for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 3 + i * (W - 6) / 2.5, H - base - 6, (W - 6) / 5, 7);
    kit::ink(cr, stone, 2, 0.4);
    cairo_rectangle(cr, 6, H - base + 6, W - 12, 3);
    kit::fill(cr, darker(stone, 0.2), 0.6);
  }
  return {img, {}};
}

// A soft light that fills the picture and fades to nothing at its edge.
Painted paintFlagGlow(const json& e) {
  Image img = blank(e);
  Pen p(img);
  cairo_t* cr = *p;
  const double W = img.width(), H = img.height();
  cairo_save(cr);
  cairo_translate(cr, W / 2, H / 2);
  // Scaling by half the size turns the unit circle and its gradient into an ellipse touching all
  // four sides, so the glow fits any proportions.
  cairo_scale(cr, W / 2, H / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.92, 0.6, 0.35);
  // Full transparency at the rim is what keeps the ellipse from showing a hard edge; the stops
  // before it fall from 0.75 to 0.35 at half the radius.
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  return {img, {}};
}

// The cloth: the flag with a thin darker edge and a soft light fold.
Painted paintFlag(const json& e) {
  Image img = blank(e);
  const std::string key = param(e, "key");
  Pen p(img);
  cairo_t* cr = *p;
  const double W = img.width(), H = img.height();
  // The rounded clip comes before the flag and the shading, so neither paints the corners. The
  // clip inside drawFlag can only narrow this one, and its restore brings this one back.
  roundedRect(cr, 0.5, 0.5, W - 1, H - 1, 2.5);
  cairo_clip(cr);
  // Throws when the key has no design, so the painter gives no picture for an unknown flag and
  // does not switch to another design.
  drawFlag(cr, key, 0, 0, W, H);
  cairo_rectangle(cr, 0, 0, W, H);
  // Runs from corner to corner: white at 18% in the top left, clear at 45% of the way, then black
  // rising to 12% in the bottom right.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, W, H);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.18);
  cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.12);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_reset_clip(cr);
  // The clip is dropped first so that it does not trim the line. An inset of 0.75, half the line's
  // width, puts the stroke's outer side exactly on the picture's border.
  roundedRect(cr, 0.75, 0.75, W - 1.5, H - 1.5, 2.5);
  kit::stroke(cr, {0, 0, 0}, 1.5, 0.22);
  return {img, {}};
}

}  // namespace

// Lets a caller test a key before drawFlag, which throws on one it does not know.
bool hasFlag(const std::string& key) { return flagTable().count(key) > 0; }

// Draws the design for the key into the given rectangle of any cairo context. The width and height
// must be above zero, since several designs divide by the width. Start with no open path on the
// context, because cairo_clip would take it into the clip area.
void drawFlag(cairo_t* cr, const std::string& key, double x, double y, double w, double h) {
  auto it = flagTable().find(key);
  // The lookup fails before anything is saved or drawn, so the context is left as it was. The
  // "default" design is not used automatically; a caller that wants it has to ask for it by key.
  if (it == flagTable().end()) throw std::runtime_error("no flag design for " + key);
  // The save and restore keep a design's line width, caps, fill rule and clips from reaching the
  // next drawing, and the clip cuts off stripes and shapes that run past the flag.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  it->second(Box{cr, x, y, w, h});
  cairo_restore(cr);
}

// Adds the three painters under the names by which they are looked up in the map. An entry already
// there under the same name is replaced.
void addFlagPainters(std::map<std::string, Painter>& into) {
  into["flag"] = paintFlag;
  into["flagPole"] = paintPole;
  into["flagGlow"] = paintFlagGlow;
}

}  // namespace artgen
