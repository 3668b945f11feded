/*
 * Draws the islands' landmarks and small scenery props as flat vector shapes. A landmark's name
 * selects a drawer from a table built on first use, and the drawer gets a sketch object that turns
 * its unit coordinates into pixels around a foot point. Shapes are painted back to front, so the
 * order of calls inside a drawer decides what covers what. The room a landmark needs is found by
 * drawing it on a scratch image and measuring the ink, so it follows any change to a drawer. Props
 * use the same units but are chosen by a switch.
 */
#include "landmarks.hpp"

#include "ramadan_art.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

// Built during static initialisation. hex keeps no state of its own, so it does not matter which
// source file is initialised first.
const Rgb kWhite = hex("#ffffff");

// Drawing in landmark units: u across (1 = the landmark's size) from the foot's centre, v up
// from the base line.
struct Sk {
  // Borrowed from the caller; the sketch neither keeps a reference nor destroys it.
  cairo_t* cr;
  // Pixel x of u = 0, pixel y of v = 0, and pixels per unit. The struct is filled by position, as
  // in Sk{cr, cx, base, size}, so the order of these fields matters.
  double cx, base, s;
  double X(double u) const { return cx + u * s; }
  // Cairo's y grows downwards, so heights are subtracted. With base 500 and s 200, v = 0.78 lands
  // on y = 344.
  double Y(double v) const { return base - v * s; }
  // The outline grows with the landmark but stays at 1.2 pixels up to a size of 100. At size 200
  // it is 2.4 pixels.
  double lw() const { return std::max(1.2, s * 0.012); }
  void ink(Rgb c) const { kit::ink(cr, c, lw()); }
  // The two corners may come in any order. Cairo wants the top left one, which is the smaller u
  // but the larger v because the y axis is flipped. With cx 400, base 500 and s 200, the corners
  // (-0.12, 0) and (0.12, 0.78) give x 376, y 344, width 48 and height 156.
  void rect(double u0, double v0, double u1, double v1, Rgb c) const {
    cairo_rectangle(cr, X(std::min(u0, u1)), Y(std::max(v0, v1)), std::abs(u1 - u0) * s, std::abs(v1 - v0) * s);
    ink(c);
  }
  // The same box as rect, but painted through kit::fill, which takes an opacity in place of a line
  // width. Drawers use it for bands, battlements and shading that lie on or against an inked
  // shape.
  void flat(double u0, double v0, double u1, double v1, Rgb c, double a = 1) const {
    cairo_rectangle(cr, X(std::min(u0, u1)), Y(std::max(v0, v1)), std::abs(u1 - u0) * s, std::abs(v1 - v0) * s);
    kit::fill(cr, c, a);
  }
  void poly(std::initializer_list<Pt> pts, Rgb c) const {
    std::vector<Pt> p;
    // The points are turned into pixels here, so kit::poly needs no transform and line widths are
    // not scaled a second time.
    for (Pt q : pts) p.push_back({X(q.x), Y(q.y)});
    kit::poly(cr, p);
    ink(c);
  }
  void flatPoly(std::initializer_list<Pt> pts, Rgb c, double a = 1) const {
    std::vector<Pt> p;
    for (Pt q : pts) p.push_back({X(q.x), Y(q.y)});
    kit::poly(cr, p);
    kit::fill(cr, c, a);
  }
  void oval(double u, double v, double ru, double rv, Rgb c) const {
    // Centre and radii are scaled separately from the flipped axis: the centre goes through X and
    // Y, while the radii are plain lengths times s.
    kit::ellipse(cr, X(u), Y(v), ru * s, rv * s);
    ink(c);
  }
  void disc(double u, double v, double r, Rgb c, double a = 1) const {
    // Without a new sub-path cairo would join the current point to the start of the arc with a
    // straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, X(u), Y(v), r * s, 0, 2 * M_PI);
    kit::fill(cr, c, a);
  }
  // A dome of radius r sitting on v (a half disc, slightly onion-shaped when pointed).
  void dome(double u, double v, double r, Rgb c, bool pointed = false) const {
    cairo_move_to(cr, X(u - r), Y(v));
    if (pointed) {
      // The two curves mirror each other and meet in a tip at 1.6 r above the foot, with control
      // points at 1.15 r that push the sides outwards. A pointed dome of radius 0.17 on 0.36
      // therefore ends at 0.632, and a finial should begin just below that.
      cairo_curve_to(cr, X(u - r * 1.15), Y(v + r * 0.9), X(u - r * 0.2), Y(v + r * 1.1), X(u), Y(v + r * 1.6));
      cairo_curve_to(cr, X(u + r * 0.2), Y(v + r * 1.1), X(u + r * 1.15), Y(v + r * 0.9), X(u + r), Y(v));
    } else {
      // On a y axis that points down, the angles from pi to 2 pi run over the top from left to
      // right. The arc starts at (u - r, v), the point already set above, so no extra edge
      // appears.
      cairo_arc(cr, X(u), Y(v), r * s, M_PI, 2 * M_PI);
    }
    cairo_close_path(cr);
    ink(c);
  }
  void line(double u0, double v0, double u1, double v1, double w, Rgb c) const {
    cairo_move_to(cr, X(u0), Y(v0));
    cairo_line_to(cr, X(u1), Y(v1));
    // The width is given in units and held at one pixel or more. At size 200 a width of 0.004
    // would be 0.8 pixels and is drawn as 1.
    kit::stroke(cr, c, std::max(1.0, w * s));
  }
  // Windows in a grid inside a box.
  void windows(double u0, double v0, double u1, double v1, int cols, int rows, Rgb c, bool arched = false) const {
    const double cw = (u1 - u0) / cols, rh = (v1 - v0) / rows;
    for (int i = 0; i < cols; ++i)
      for (int j = 0; j < rows; ++j) {
        // Each opening takes the middle 40% of its cell's width and the middle half of its height,
        // which leaves the walls between them. A box from (-0.1, 0.15) to (0.1, 0.6) with 2
        // columns and 3 rows has cells of 0.1 by 0.15, so the first opening starts at (-0.07,
        // 0.1875) and measures 0.04 by 0.075.
        const double x = u0 + (i + 0.3) * cw, y = v0 + (j + 0.25) * rh, w = cw * 0.4, h = rh * 0.5;
        if (arched) {
          cairo_move_to(cr, X(x), Y(y));
          // The straight sides stop half a width below the top because the half circle supplies
          // the rest. An arched opening is thus as high as a square one.
          cairo_line_to(cr, X(x), Y(y + h - w / 2));
          cairo_arc(cr, X(x + w / 2), Y(y + h - w / 2), w / 2 * s, M_PI, 2 * M_PI);
          cairo_line_to(cr, X(x + w), Y(y));
          cairo_close_path(cr);
        } else {
          cairo_rectangle(cr, X(x), Y(y + h), w * s, h * s);
        }
        kit::fill(cr, c);
      }
  }
  // The height h includes the round top, and v is the foot. With w 0.3 and h 0.48 the sides are
  // straight up to 0.33 above the foot and the arc closes at 0.48. The shape is filled over what
  // lies behind it, so an opening looks open only if its colour suggests it.
  void arch(double u, double v, double w, double h, Rgb c) const {
    cairo_move_to(cr, X(u - w / 2), Y(v));
    cairo_line_to(cr, X(u - w / 2), Y(v + h - w / 2));
    cairo_arc(cr, X(u), Y(v + h - w / 2), w / 2 * s, M_PI, 2 * M_PI);
    cairo_line_to(cr, X(u + w / 2), Y(v));
    cairo_close_path(cr);
    kit::fill(cr, c);
  }
  void star(double u, double v, double r, Rgb c) const {
    kit::star(cr, X(u), Y(v), r * s, r * s * 0.42, 5);
    kit::fill(cr, c);
  }
};

// Short form of hex for the colour literals below. A literal that is not # and six digits long
// comes out black instead of stopping the program, so a mistyped colour shows only in the picture.
Rgb H(const char* h) { return hex(h); }

// --- Trees and small things used by several landmarks -------------------------------------------

void palmAt(const Sk& k, double u, double h) {
  // The trunk bends from the foot at u to a top at (u + 0.06 h, 0.9 h). The leaves are placed on
  // that same point, so both have to change together.
  cairo_move_to(k.cr, k.X(u), k.Y(0));
  cairo_curve_to(k.cr, k.X(u + h * 0.08), k.Y(h * 0.4), k.X(u - h * 0.04), k.Y(h * 0.6), k.X(u + h * 0.06), k.Y(h * 0.9));
  kit::stroke(k.cr, H("#8a5a2b"), std::max(1.5, h * k.s * 0.07));
  for (int i = 0; i < 6; ++i) {
    // Six leaves fan out from 9 to 171 degrees in steps of 32.4, which keeps all of them above the
    // horizontal.
    const double a = M_PI * (0.05 + i * 0.18);
    cairo_save(k.cr);
    cairo_translate(k.cr, k.X(u + h * 0.06), k.Y(h * 0.9));
    // A positive angle turns clockwise in cairo's axes, so the sign is reversed to lift the
    // leaves. The save and restore around each leaf keep the turns from adding up.
    cairo_rotate(k.cr, -a);
    // The ellipse is centred 0.22 h out with a half length of 0.24 h. Its inner end thus passes
    // the trunk's top by 0.02 h and leaves no gap there.
    kit::ellipse(k.cr, h * k.s * 0.22, h * k.s * 0.02, h * k.s * 0.24, h * k.s * 0.06);
    kit::ink(k.cr, H("#3fae2a"), k.lw() * 0.8);
    cairo_restore(k.cr);
  }
}

void pyramid(const Sk& k, double u, double w, double h, Rgb c) {
  k.poly({{u - w / 2, 0}, {u, h}, {u + w / 2, 0}}, c);
  // The shaded side runs from the tip to the right foot and back to a point 0.08 w right of the
  // middle, so the light seems to come from the left.
  k.flatPoly({{u, h}, {u + w / 2, 0}, {u + w * 0.08, 0}}, darker(c, 0.18));
}

void onion(const Sk& k, double u, double v, double r, Rgb c) {
  // The neck is 0.7 r to each side, the control points swell to 1.4 r, and the tip lies 2 r above
  // v. Callers that put a spire on the dome rely on that 2 r.
  cairo_move_to(k.cr, k.X(u - r * 0.7), k.Y(v));
  cairo_curve_to(k.cr, k.X(u - r * 1.4), k.Y(v + r * 0.9), k.X(u - r * 0.3), k.Y(v + r * 1.3), k.X(u), k.Y(v + r * 2));
  cairo_curve_to(k.cr, k.X(u + r * 0.3), k.Y(v + r * 1.3), k.X(u + r * 1.4), k.Y(v + r * 0.9), k.X(u + r * 0.7), k.Y(v));
  cairo_close_path(k.cr);
  k.ink(c);
}

void minaret(const Sk& k, double u, double w, double h, Rgb c) {
  k.rect(u - w / 2, 0, u + w / 2, h, c);
  k.rect(u - w * 0.75, h * 0.72, u + w * 0.75, h * 0.76, c);
  // The roof adds 2.2 w on top of h, so a minaret of width 0.08 and height 0.78 ends at 0.956. Its
  // colour is fixed, and c applies to the shaft and the gallery only.
  k.poly({{u - w / 2, h}, {u, h + w * 2.2}, {u + w / 2, h}}, H("#5b87c5"));
}

using Drawer = std::function<void(const Sk&)>;

const std::map<std::string, Drawer>& table() {
  // Created on the first call, which the language guards against several threads, and constant
  // afterwards. The drawers capture nothing and get all they need from the sketch, so one table
  // serves every size and context. Keys have to equal the island names exactly, and if a key stood
  // here twice the map would keep the first entry.
  static const std::map<std::string, Drawer> t = {
      {"morocco", [](const Sk& k) {
         const Rgb wall = H("#d9a066");
         k.rect(-0.12, 0, 0.12, 0.78, wall);
         k.flat(-0.12, 0.62, 0.12, 0.66, H("#2f9e6a"));
         k.windows(-0.1, 0.15, 0.1, 0.6, 2, 3, H("#8a4b2a"), true);
         k.rect(-0.06, 0.78, 0.06, 0.92, wall);
         k.poly({{-0.07, 0.92}, {0, 0.99}, {0.07, 0.92}}, H("#2f9e6a"));
         // The finial ends at 1.04. Sizes are a scale and not a limit, so landmarks may rise above
         // 1 or spread wide, and landmarkReach reports how far.
         k.line(0, 0.99, 0, 1.04, 0.012, H("#c9a227"));
         palmAt(k, -0.3, 0.55);
         palmAt(k, 0.3, 0.45);
       }},
      {"algeria", [](const Sk& k) {
         const Rgb c = H("#f1ede4");
         // The three leaves have their feet at -0.12, 0 and 0.12 and all meet in the point (0, 1).
         // Multiplying by side mirrors the outer two, and the middle one is darker so that it
         // stands apart from them.
         for (int side = -1; side <= 1; ++side) {
           const double u = side * 0.12;
           cairo_move_to(k.cr, k.X(u - 0.07), k.Y(0));
           cairo_curve_to(k.cr, k.X(u - 0.05 - side * 0.02), k.Y(0.5), k.X(-side * 0.02), k.Y(0.85), k.X(0), k.Y(1));
           cairo_curve_to(k.cr, k.X(side * 0.02), k.Y(0.8), k.X(u + 0.06), k.Y(0.4), k.X(u + 0.07), k.Y(0));
           cairo_close_path(k.cr);
           k.ink(side == 0 ? darker(c, 0.08) : c);
         }
         // Drawn after the leaves so that the plinth covers their feet.
         k.rect(-0.3, 0, 0.3, 0.06, H("#c9c0ad"));
         k.disc(0, 0.22, 0.05, H("#e14b59"));
       }},
      {"tunisia", [](const Sk& k) {
         k.rect(-0.34, 0, 0.3, 0.42, kWhite);
         k.rect(0.04, 0.42, 0.3, 0.6, kWhite);
         k.dome(-0.15, 0.42, 0.15, H("#1f7fd1"));
         k.arch(-0.15, 0, 0.12, 0.25, H("#1f7fd1"));
         k.windows(0.06, 0.15, 0.28, 0.55, 2, 2, H("#1f7fd1"), true);
         k.rect(0.04, 0.6, 0.3, 0.63, H("#1f7fd1"));
         cairo_new_sub_path(k.cr);
         // The angles from -pi / 2 to pi / 2 give the right half of a circle, and filling closes
         // it along the straight left edge.
         cairo_arc(k.cr, k.X(-0.34), k.Y(0.45), 0.12 * k.s, -M_PI / 2, M_PI / 2);
         kit::fill(k.cr, H("#e94fa0"));
       }},
      {"libya", [](const Sk& k) {
         const Rgb stone = H("#d9b98a");
         k.rect(-0.34, 0, 0.34, 0.62, stone);
         // The passage is not cut out of the wall but painted over it in a sky colour. It would
         // stay that colour on another background.
         k.arch(0, 0, 0.3, 0.48, H("#7fc8e8"));
         k.rect(-0.38, 0.62, 0.38, 0.7, darker(stone, 0.08));
         k.windows(-0.3, 0.1, -0.2, 0.5, 1, 2, darker(stone, 0.25), true);
         k.windows(0.2, 0.1, 0.3, 0.5, 1, 2, darker(stone, 0.25), true);
         palmAt(k, 0.5, 0.5);
       }},
      {"egypt", [](const Sk& k) {
         const Rgb sand = H("#e8b85a");
         // The large pyramid comes second so that it stands in front of the one on the right, and
         // the small one is drawn last, in front of that one's foot.
         pyramid(k, 0.25, 0.5, 0.5, sand);
         pyramid(k, -0.12, 0.8, 0.8, sand);
         pyramid(k, 0.45, 0.3, 0.3, sand);
         k.disc(0.38, 0.9, 0.07, H("#ffcc33"));
       }},
      {"sudan", [](const Sk& k) {
         const Rgb sand = H("#c8743a");
         // The feet are 0.2 apart and 0.18 wide, which leaves a narrow gap. The heights alternate,
         // 0.75, 0.5, 0.75, 0.5.
         for (int i = 0; i < 4; ++i) pyramid(k, -0.3 + i * 0.2, 0.18, 0.5 + 0.25 * ((i + 1) % 2), sand);
       }},
      {"yemen", [](const Sk& k) {
         const Rgb mud = H("#b9814f");
         // Each row holds a tower's centre, width and height. The white band takes the top 0.08
         // and the windows stop 0.1 below the top, so the two do not meet.
         const double towers[][3] = {{-0.24, 0.16, 0.7}, {0, 0.2, 0.95}, {0.24, 0.16, 0.8}};
         for (auto& t : towers) {
           k.rect(t[0] - t[1] / 2, 0, t[0] + t[1] / 2, t[2], mud);
           k.flat(t[0] - t[1] / 2, t[2] - 0.08, t[0] + t[1] / 2, t[2], kWhite);
           k.windows(t[0] - t[1] / 2, 0.1, t[0] + t[1] / 2, t[2] - 0.1, 2, 4, kWhite);
         }
       }},
      {"oman", [](const Sk& k) {
         const Rgb wall = H("#c99a6a");
         k.rect(-0.3, 0, 0.3, 0.42, wall);
         // The corner towers are drawn after the wall and cover its ends.
         for (double u : {-0.34, 0.34}) {
           k.rect(u - 0.1, 0, u + 0.1, 0.6, darker(wall, 0.06));
           for (int i = 0; i < 3; ++i) k.flat(u - 0.1 + i * 0.075, 0.6, u - 0.075 + i * 0.075, 0.66, darker(wall, 0.06));
         }
         for (int i = 0; i < 6; ++i) k.flat(-0.26 + i * 0.1, 0.42, -0.21 + i * 0.1, 0.47, wall);
         k.arch(0, 0, 0.12, 0.22, H("#5a3a22"));
         // The pole starts at 0.66, the top of the tower's battlements, and the pennant hangs from
         // its upper end at 0.86.
         k.line(0.34, 0.66, 0.34, 0.86, 0.01, H("#555555"));
         k.flatPoly({{0.34, 0.86}, {0.48, 0.81}, {0.34, 0.76}}, H("#db161b"));
       }},
      {"sa", [](const Sk& k) {
         const Rgb glass = H("#8fb6c9");
         k.poly({{-0.14, 0}, {-0.1, 0.78}, {0, 0.98}, {0.1, 0.78}, {0.14, 0}}, glass);
         // The opening at the top.
         cairo_move_to(k.cr, k.X(-0.08), k.Y(0.9));
         cairo_curve_to(k.cr, k.X(-0.06), k.Y(0.74), k.X(0.06), k.Y(0.74), k.X(0.08), k.Y(0.9));
         cairo_line_to(k.cr, k.X(0), k.Y(0.97));
         cairo_close_path(k.cr);
         kit::fill(k.cr, H("#cfefff"));
         for (int i = 1; i < 9; ++i) k.line(-0.13, i * 0.08, 0.13, i * 0.08, 0.004, darker(glass, 0.2));
         palmAt(k, -0.32, 0.35);
         palmAt(k, 0.32, 0.3);
       }},
      {"uae", [](const Sk& k) {
         const Rgb steel = H("#b9cbd6");
         // Each row is a half width and the height where that tier ends. A tier begins where the
         // one before stopped, carried in v0, so the tops must rise from row to row. The last top,
         // 0.93, is also where the spire starts.
         const double steps[][2] = {{0.13, 0.3}, {0.1, 0.52}, {0.075, 0.7}, {0.05, 0.84}, {0.03, 0.93}};
         double v0 = 0;
         for (auto& st : steps) {
           k.rect(-st[0], v0, st[0], st[1], steel);
           v0 = st[1];
         }
         k.line(0, 0.93, 0, 1.06, 0.012, steel);
         k.flat(-0.005, 0.05, 0.005, 0.9, kWhite, 0.7);
       }},
      {"qatar", [](const Sk& k) {
         // The oyster with its pearl on a pedestal, the city's towers behind.
         for (int i = 0; i < 3; ++i) k.rect(0.22 + i * 0.09, 0, 0.3 + i * 0.09, 0.4 + 0.2 * (i % 2), H("#9fb8c6"));
         k.rect(-0.12, 0, 0.12, 0.12, H("#d8d2c4"));
         cairo_move_to(k.cr, k.X(-0.3), k.Y(0.3));
         // Both shells begin and end at (-0.3, 0.3) and (0.3, 0.3), so they share one seam. The
         // upper curve peaks near 0.64 and the lower one reaches down to 0.15, just above the
         // pedestal's top at 0.12. The pearl is drawn after both so that nothing hides it.
         cairo_curve_to(k.cr, k.X(-0.3), k.Y(0.75), k.X(0.3), k.Y(0.75), k.X(0.3), k.Y(0.3));
         cairo_close_path(k.cr);
         k.ink(H("#e9dcc3"));
         cairo_move_to(k.cr, k.X(-0.3), k.Y(0.3));
         cairo_curve_to(k.cr, k.X(-0.25), k.Y(0.1), k.X(0.25), k.Y(0.1), k.X(0.3), k.Y(0.3));
         cairo_close_path(k.cr);
         k.ink(H("#d8c8a8"));
         k.disc(0, 0.4, 0.1, H("#f4f4f8"));
         k.disc(-0.03, 0.43, 0.03, kWhite);
       }},
      {"bahrain", [](const Sk& k) {
         const Rgb glass = H("#9fc2d6");
         // The step of 2 skips 0, leaving -1 and 1. Each u is multiplied by side, so one outline
         // gives both mirrored towers.
         for (int side = -1; side <= 1; side += 2) {
           cairo_move_to(k.cr, k.X(side * 0.05), k.Y(0));
           cairo_line_to(k.cr, k.X(side * 0.3), k.Y(0));
           cairo_curve_to(k.cr, k.X(side * 0.26), k.Y(0.5), k.X(side * 0.2), k.Y(0.8), k.X(side * 0.1), k.Y(1));
           cairo_close_path(k.cr);
           k.ink(glass);
         }
         // The bridges come after the towers because their ends lie on the glass.
         for (double v : {0.3, 0.55, 0.78}) {
           k.rect(-0.14, v - 0.02, 0.14, v + 0.02, H("#e8eef2"));
           k.disc(0, v, 0.06, kWhite);
           k.line(-0.05, v, 0.05, v, 0.012, H("#7a8a96"));
         }
       }},
      {"kuwait", [](const Sk& k) {
         const Rgb tile = H("#3a7fb5");
         k.line(-0.18, 0, -0.18, 1.0, 0.03, H("#dfe6ea"));
         k.line(0.06, 0, 0.06, 0.72, 0.025, H("#dfe6ea"));
         k.line(0.24, 0, 0.24, 0.5, 0.02, H("#dfe6ea"));
         // The spheres are threaded on the masts by being painted over them, so the masts have to
         // come first.
         k.oval(-0.18, 0.58, 0.11, 0.11, tile);
         k.oval(-0.18, 0.8, 0.07, 0.07, tile);
         k.oval(0.06, 0.44, 0.09, 0.09, tile);
         // The height also tells the two towers apart. The exact comparison holds because v is a
         // copy of the same literal. At 0.58 the band runs from -0.28 to -0.08 on the tall tower,
         // at 0.44 from -0.02 to 0.14 on the middle one.
         for (double v : {0.58, 0.44}) k.line(v == 0.58 ? -0.28 : -0.02, v, v == 0.58 ? -0.08 : 0.14, v, 0.008, H("#6fc2f0"));
       }},
      {"iraq", [](const Sk& k) {
         const Rgb brick = H("#c89a5e");
         for (int i = 0; i < 5; ++i) {
           // Five tiers of 0.18 narrow from 0.32 to 0.1 wide and end at 0.9, where the top block
           // begins. The slanted line across each tier suggests the winding ramp.
           const double w = 0.32 - i * 0.055, v0 = i * 0.18;
           k.rect(-w / 2, v0, w / 2, v0 + 0.18, i % 2 ? brick : darker(brick, 0.08));
           k.line(-w / 2, v0 + 0.02, w / 2, v0 + 0.16, 0.02, darker(brick, 0.3));
         }
         k.rect(-0.035, 0.9, 0.035, 1.0, brick);
       }},
      {"syria", [](const Sk& k) {
         const Rgb stone = H("#e6d6b8");
         k.rect(-0.38, 0, 0.3, 0.38, stone);
         k.windows(-0.36, 0.05, 0.28, 0.32, 6, 1, darker(stone, 0.3), true);
         k.dome(-0.05, 0.38, 0.16, H("#5e9a6e"));
         minaret(k, 0.38, 0.08, 0.78, stone);
       }},
      {"lebanon", [](const Sk& k) {
         const Rgb leaf = H("#2f8f4a");
         k.rect(-0.04, 0, 0.04, 0.35, H("#8a5a2b"));
         for (int i = 0; i < 4; ++i) {
           // The tiers rise from 0.25 to 0.85 while their half width shrinks from 0.46 to 0.16.
           // Going upwards, each tier overlaps the one below, and the lowest hides the end of the
           // trunk at 0.35.
           const double v = 0.25 + i * 0.2, w = 0.46 - i * 0.1;
           cairo_move_to(k.cr, k.X(-w), k.Y(v));
           cairo_curve_to(k.cr, k.X(-w * 0.6), k.Y(v + 0.12), k.X(w * 0.6), k.Y(v + 0.12), k.X(w), k.Y(v));
           cairo_curve_to(k.cr, k.X(w * 0.5), k.Y(v - 0.05), k.X(-w * 0.5), k.Y(v - 0.05), k.X(-w), k.Y(v));
           cairo_close_path(k.cr);
           k.ink(i % 2 ? leaf : lighter(leaf, 0.1));
         }
       }},
      {"jordan", [](const Sk& k) {
         const Rgb rose = H("#d98b6a");
         // The cliff is one dark slab and the whole front is painted on it in lighter shades. It
         // must stay first, or it would cover the front.
         k.rect(-0.4, 0, 0.4, 1.0, darker(rose, 0.1));
         k.rect(-0.3, 0, 0.3, 0.5, rose);
         for (int i = 0; i < 6; ++i) k.flat(-0.27 + i * 0.1, 0.04, -0.24 + i * 0.1, 0.44, lighter(rose, 0.2));
         k.flatPoly({{-0.32, 0.5}, {0, 0.6}, {0.32, 0.5}}, lighter(rose, 0.1));
         k.rect(-0.22, 0.62, 0.22, 0.92, rose);
         k.rect(-0.07, 0.66, 0.07, 0.88, lighter(rose, 0.15));
         k.dome(0, 0.88, 0.05, lighter(rose, 0.15));
         k.arch(0, 0, 0.1, 0.26, H("#5a2e22"));
       }},
      {"palestine", [](const Sk& k) {
         k.poly({{-0.34, 0}, {-0.34, 0.36}, {0.34, 0.36}, {0.34, 0}}, H("#3a6fb5"));
         k.windows(-0.32, 0.05, 0.32, 0.32, 6, 1, H("#cfe6ff"), true);
         k.rect(-0.16, 0.36, 0.16, 0.46, H("#3a6fb5"));
         k.dome(0, 0.46, 0.18, H("#f5c03b"));
         // The dome's radius of 0.18 on a foot of 0.46 ends at 0.64, which is where this finial
         // starts. Moving the dome means moving the finial and its ball too.
         k.line(0, 0.64, 0, 0.72, 0.012, H("#c9a227"));
         k.disc(0, 0.74, 0.02, H("#c9a227"));
       }},
      {"castle", [](const Sk& k) {
         const Rgb stone = H("#b8c2c8");
         k.rect(-0.3, 0, 0.3, 0.5, stone);
         for (int i = 0; i < 5; ++i) k.flat(-0.3 + i * 0.13, 0.5, -0.24 + i * 0.13, 0.56, stone);
         // The towers reach from 0.26 to 0.46 on each side. They are drawn after the wall and its
         // battlements and cover the outer ends of both.
         for (double u : {-0.36, 0.36}) {
           k.rect(u - 0.1, 0, u + 0.1, 0.7, lighter(stone, 0.05));
           k.poly({{u - 0.13, 0.7}, {u, 0.95}, {u + 0.13, 0.7}}, H("#e14b59"));
         }
         k.rect(-0.1, 0.5, 0.1, 0.82, lighter(stone, 0.08));
         k.poly({{-0.13, 0.82}, {0, 1.05}, {0.13, 0.82}}, H("#3a6fb5"));
         k.arch(0, 0, 0.14, 0.28, H("#5a3a22"));
         // A grid of one by one gives a single opening. The box is centred on the tower at -0.36,
         // so the window is as well.
         k.windows(-0.44, 0.3, -0.28, 0.6, 1, 1, H("#2a2a30"), true);
         k.windows(0.28, 0.3, 0.44, 0.6, 1, 1, H("#2a2a30"), true);
       }},
      {"treasure", [](const Sk& k) {
         palmAt(k, 0.3, 0.8);
         const Rgb wood = H("#a8683a");
         k.rect(-0.36, 0, 0.06, 0.26, wood);
         cairo_move_to(k.cr, k.X(-0.36), k.Y(0.26));
         cairo_curve_to(k.cr, k.X(-0.36), k.Y(0.44), k.X(0.06), k.Y(0.44), k.X(0.06), k.Y(0.26));
         cairo_close_path(k.cr);
         k.ink(lighter(wood, 0.1));
         // The straps stop at 0.38 and are drawn last, over both the chest and the curved lid.
         for (double u : {-0.28, -0.02}) k.rect(u - 0.025, 0, u + 0.025, 0.38, H("#f5b82e"));
         k.rect(-0.18, 0.18, -0.12, 0.3, H("#f5b82e"));
         k.line(-0.1, 0.5, 0.04, 0.62, 0.03, H("#e14b59"));
         k.line(0.04, 0.5, -0.1, 0.62, 0.03, H("#e14b59"));
       }},
      {"volcano", [](const Sk& k) {
         k.poly({{-0.55, 0}, {-0.12, 0.8}, {0.12, 0.8}, {0.55, 0}}, H("#6b4a3a"));
         k.flatPoly({{-0.12, 0.8}, {-0.05, 0.6}, {0.02, 0.72}, {0.08, 0.55}, {0.12, 0.8}}, H("#ff6a1f"));
         k.oval(0, 0.8, 0.12, 0.03, H("#ff9f1c"));
         // The low opacity darkens the right flank while the cone's own colour still shows
         // through.
         k.flatPoly({{0.12, 0.8}, {0.55, 0}, {0.25, 0}}, H("#3d2a20"), 0.35);
       }},
      {"dino", [](const Sk& k) {
         const Rgb skin = H("#6cbf4a");
         k.oval(0.05, 0.3, 0.3, 0.16, skin);
         for (double u : {-0.12, 0.2})
           k.rect(u - 0.05, 0, u + 0.05, 0.22, darker(skin, 0.1));
         cairo_move_to(k.cr, k.X(-0.18), k.Y(0.36));
         cairo_curve_to(k.cr, k.X(-0.3), k.Y(0.6), k.X(-0.34), k.Y(0.85), k.X(-0.3), k.Y(0.95));
         // The neck is a thick open curve and not a closed shape, so its outline comes from
         // stroking the curve twice: first dark and wider by two line widths, then in the skin
         // colour. That leaves one line width of dark edge on each side.
         kit::stroke(k.cr, darker(skin, 0.45), 0.1 * k.s + k.lw() * 2);
         cairo_move_to(k.cr, k.X(-0.18), k.Y(0.36));
         cairo_curve_to(k.cr, k.X(-0.3), k.Y(0.6), k.X(-0.34), k.Y(0.85), k.X(-0.3), k.Y(0.95));
         kit::stroke(k.cr, skin, 0.1 * k.s);
         k.oval(-0.34, 0.97, 0.08, 0.05, skin);
         k.disc(-0.37, 0.99, 0.012, H("#1a2a33"));
         cairo_move_to(k.cr, k.X(0.32), k.Y(0.32));
         cairo_curve_to(k.cr, k.X(0.45), k.Y(0.3), k.X(0.52), k.Y(0.2), k.X(0.58), k.Y(0.1));
         kit::stroke(k.cr, skin, 0.07 * k.s);
         // The plates follow the back by dropping with their distance from the middle. Their
         // heights are 0.40, 0.42, 0.42 and 0.40.
         for (int i = 0; i < 4; ++i) k.disc(-0.05 + i * 0.1, 0.43 - std::abs(i - 1.5) * 0.02, 0.03, H("#f5b82e"));
       }},
      {"waterfall", [](const Sk& k) {
         k.poly({{-0.5, 0}, {-0.45, 0.7}, {-0.1, 0.8}, {0.1, 0.8}, {0.45, 0.66}, {0.5, 0}}, H("#8a8f94"));
         // This rectangle goes straight to cairo, so it starts at the top edge and its height of
         // 0.8 units is measured down to the base line. The gradient below takes pixel rows as
         // well, first the upper and then the lower one.
         cairo_rectangle(k.cr, k.X(-0.1), k.Y(0.8), 0.2 * k.s, 0.8 * k.s);
         kit::vertical(k.cr, k.Y(0.8), k.Y(0), H("#dff6ff"), H("#5cc7ea"));
         for (int i = 0; i < 4; ++i) k.line(-0.07 + i * 0.05, 0.75, -0.07 + i * 0.05, 0.1, 0.008, kWhite);
         // The foam is drawn after the water so that it covers the lower edge of the fall.
         k.oval(0, 0.02, 0.22, 0.05, H("#bfefff"));
         k.flat(-0.45, 0.66, -0.1, 0.8, H("#43b320"));
         k.flat(0.1, 0.66, 0.45, 0.8, H("#43b320"));
       }},
      {"pole", [](const Sk& k) {
         const Rgb ice = H("#e8f6ff");
         k.dome(-0.1, 0, 0.3, ice);
         for (int i = 1; i < 4; ++i) {
           cairo_new_sub_path(k.cr);
           cairo_arc(k.cr, k.X(-0.1), k.Y(0), 0.3 * k.s, M_PI + i * 0.5, M_PI + i * 0.5 + 0.01);
         }
         for (double v : {0.1, 0.2}) k.line(-0.38, v, 0.18, v, 0.006, H("#9cc8e0"));
         k.arch(-0.1, 0, 0.14, 0.16, H("#2a4a5a"));
         // A penguin beside the igloo.
         k.oval(0.34, 0.16, 0.09, 0.16, H("#1f2a33"));
         // The belly lies slightly to the right of the body, which makes the figure look to the
         // left, the side of its beak.
         k.oval(0.35, 0.14, 0.055, 0.11, kWhite);
         k.disc(0.34, 0.34, 0.06, H("#1f2a33"));
         k.flatPoly({{0.3, 0.33}, {0.22, 0.31}, {0.3, 0.3}}, H("#ff9f1c"));
       }},
      {"factory", [](const Sk& k) {
         const Rgb brick = H("#b5563a");
         k.rect(-0.45, 0, 0.45, 0.32, brick);
         // Three saw teeth of 0.3 each span the wall from -0.45 to 0.45. Another number of teeth
         // needs another width to match the wall.
         for (int i = 0; i < 3; ++i)
           k.poly({{-0.45 + i * 0.3, 0.32}, {-0.45 + i * 0.3, 0.5}, {-0.15 + i * 0.3, 0.32}}, H("#8a9aa6"));
         for (double u : {-0.3, 0.0}) {
           // The chimneys start at 0.3, a little below the wall's top, so no gap opens between
           // them and the roof.
           k.rect(u - 0.05, 0.3, u + 0.05, 0.9, H("#8a8f94"));
           k.flat(u - 0.05, 0.8, u + 0.05, 0.84, H("#e14b59"));
         }
         k.windows(-0.42, 0.05, 0.42, 0.25, 6, 1, H("#ffe27a"));
       }},
      {"future", [](const Sk& k) {
         k.line(0, 0, 0, 0.8, 0.05, H("#c9d6e0"));
         k.oval(0, 0.78, 0.22, 0.06, H("#5ef2ff"));
         k.oval(0, 0.82, 0.1, 0.05, H("#9c5bd1"));
         k.line(0, 0.85, 0, 1.0, 0.012, H("#c9d6e0"));
         k.dome(-0.32, 0, 0.16, H("#9fe8ff"));
         k.dome(0.32, 0, 0.13, H("#c7a6ff"));
       }},
      {"africa", [](const Sk& k) {
         const Rgb bark = H("#9a6b48");
         k.poly({{-0.45, 0}, {-0.4, 0.45}, {-0.3, 0.45}, {-0.26, 0}}, bark);
         // The branches leave one fork at the top of the trunk, and their ends lie inside the
         // crown that is drawn next.
         for (double u : {-0.5, -0.36, -0.2}) k.line(-0.35, 0.45, u, 0.6, 0.02, bark);
         k.oval(-0.35, 0.64, 0.2, 0.07, H("#5c9a3a"));
         // Giraffe.
         const Rgb g = H("#f2b441");
         k.oval(0.25, 0.36, 0.14, 0.08, g);
         for (double u : {0.15, 0.33}) k.rect(u - 0.015, 0, u + 0.015, 0.32, g);
         k.line(0.36, 0.4, 0.44, 0.85, 0.05, g);
         k.oval(0.47, 0.88, 0.07, 0.035, g);
         // The spots alternate between two heights so that they do not form a straight row.
         for (int i = 0; i < 5; ++i) k.disc(0.18 + i * 0.05, 0.36 + (i % 2) * 0.02, 0.018, H("#a0622a"));
       }},
      {"china", [](const Sk& k) {
         const Rgb wall = H("#c0392b");
         for (int i = 0; i < 4; ++i) {
           // Storeys follow each other every 0.22 and their half width falls from 0.28 to 0.13. A
           // roof reaches up to v + 0.26, which is 0.04 into the next storey, but that storey's
           // wall is wider than the roof's top edge and is painted over it.
           const double v = i * 0.22, w = 0.28 - i * 0.05;
           k.rect(-w * 0.7, v, w * 0.7, v + 0.16, wall);
           cairo_move_to(k.cr, k.X(-w - 0.06), k.Y(v + 0.2));
           // The control points lie 0.04 lower than the ends, which lets the eaves sag in the
           // middle and turn up at the corners.
           cairo_curve_to(k.cr, k.X(-w * 0.6), k.Y(v + 0.16), k.X(w * 0.6), k.Y(v + 0.16), k.X(w + 0.06), k.Y(v + 0.2));
           cairo_line_to(k.cr, k.X(w * 0.5), k.Y(v + 0.26));
           cairo_line_to(k.cr, k.X(-w * 0.5), k.Y(v + 0.26));
           cairo_close_path(k.cr);
           k.ink(H("#2f6b4a"));
         }
         k.line(0, 0.88, 0, 1.02, 0.015, H("#f5b82e"));
       }},
      {"amusement", [](const Sk& k) {
         const double r = 0.36;
         k.line(0, r + 0.05, -0.22, 0, 0.03, H("#35a7d6"));
         k.line(0, r + 0.05, 0.22, 0, 0.03, H("#35a7d6"));
         cairo_new_sub_path(k.cr);
         // The hub sits at r + 0.05 = 0.41, so the wheel clears the ground by 0.05. The spokes and
         // cabins use the same centre.
         cairo_arc(k.cr, k.X(0), k.Y(r + 0.05), r * k.s, 0, 2 * M_PI);
         kit::stroke(k.cr, kWhite, 0.03 * k.s);
         for (int i = 0; i < 8; ++i) {
           const double a = i * M_PI / 4;
           k.line(0, r + 0.05, std::cos(a) * r, r + 0.05 + std::sin(a) * r, 0.01, kWhite);
           // The cabin hangs 0.04 below its point on the rim, whatever the angle of the spoke.
           // Eight spokes 45 degrees apart let the two colours alternate all the way round.
           k.disc(std::cos(a) * r, r + 0.05 + std::sin(a) * r - 0.04, 0.05, H(i % 2 ? "#ff5fa2" : "#ffde46"));
         }
         k.poly({{0.3, 0}, {0.42, 0.3}, {0.54, 0}}, H("#e14b59"));
         k.flatPoly({{0.42, 0.3}, {0.46, 0}, {0.38, 0}}, kWhite);
       }},
      {"england", [](const Sk& k) {
         const Rgb stone = H("#d9c08a");
         k.rect(-0.11, 0, 0.11, 0.68, stone);
         k.windows(-0.1, 0.05, 0.1, 0.5, 2, 4, darker(stone, 0.25));
         // The clock's storey is wider than the shaft and is painted over its upper end, so it
         // appears to jut out.
         k.rect(-0.13, 0.54, 0.13, 0.7, lighter(stone, 0.1));
         k.disc(0, 0.62, 0.07, kWhite);
         k.line(0, 0.62, 0, 0.67, 0.01, H("#1a2a33"));
         // The long hand points up and the short one to the right, so the clock shows three.
         k.line(0, 0.62, 0.035, 0.62, 0.01, H("#1a2a33"));
         k.poly({{-0.12, 0.7}, {0, 1.0}, {0.12, 0.7}}, H("#5b7a8a"));
         // A red bus.
         cairo_rectangle(k.cr, k.X(0.2), k.Y(0.26), 0.3 * k.s, 0.24 * k.s);
         k.ink(H("#e03c31"));
         k.windows(0.2, 0.04, 0.5, 0.24, 4, 2, H("#cfefff"));
         // The bus ends at 0.02 and the wheels are centred on that height with a radius of 0.03,
         // so they reach slightly below the base line.
         k.disc(0.26, 0.02, 0.03, H("#2a2a30"));
         k.disc(0.44, 0.02, 0.03, H("#2a2a30"));
       }},
      {"france", [](const Sk& k) {
         const Rgb iron = H("#8a6a4a");
         cairo_move_to(k.cr, k.X(-0.32), k.Y(0));
         cairo_curve_to(k.cr, k.X(-0.16), k.Y(0.3), k.X(-0.06), k.Y(0.6), k.X(-0.02), k.Y(1.0));
         cairo_line_to(k.cr, k.X(0.02), k.Y(1.0));
         cairo_curve_to(k.cr, k.X(0.06), k.Y(0.6), k.X(0.16), k.Y(0.3), k.X(0.32), k.Y(0));
         // From here the outline runs back along the ground and over the arch between the legs.
         // The arch is therefore part of the outline and really open, unlike one made with
         // Sk::arch.
         cairo_line_to(k.cr, k.X(0.18), k.Y(0));
         cairo_curve_to(k.cr, k.X(0.08), k.Y(0.14), k.X(-0.08), k.Y(0.14), k.X(-0.18), k.Y(0));
         cairo_close_path(k.cr);
         k.ink(iron);
         k.rect(-0.2, 0.22, 0.2, 0.25, darker(iron, 0.15));
         k.rect(-0.11, 0.5, 0.11, 0.53, darker(iron, 0.15));
         for (int i = 0; i < 6; ++i) k.line(-0.12 + i * 0.005, 0.25 + i * 0.04, 0.12 - i * 0.005, 0.29 + i * 0.04, 0.004, darker(iron, 0.2));
       }},
      {"italy", [](const Sk& k) {
         const Rgb stone = H("#e0c49a");
         cairo_move_to(k.cr, k.X(-0.45), k.Y(0));
         cairo_line_to(k.cr, k.X(-0.45), k.Y(0.5));
         // The upper edge climbs from 0.5 on the left to 0.62 on the right, which gives the broken
         // rim. The top row of arches ends at 0.48 and so stays below it.
         cairo_curve_to(k.cr, k.X(-0.2), k.Y(0.58), k.X(0.2), k.Y(0.58), k.X(0.45), k.Y(0.62));
         cairo_line_to(k.cr, k.X(0.45), k.Y(0));
         cairo_close_path(k.cr);
         k.ink(stone);
         for (int row = 0; row < 3; ++row)
           for (int i = 0; i < 7; ++i) k.arch(-0.38 + i * 0.12, 0.04 + row * 0.16, 0.07, 0.12, darker(stone, 0.35));
       }},
      {"usa", [](const Sk& k) {
         const Rgb copper = H("#7fc4a6");
         k.rect(-0.18, 0, 0.18, 0.3, H("#c9b99a"));
         k.poly({{-0.1, 0.3}, {-0.06, 0.78}, {0.06, 0.78}, {0.1, 0.3}}, copper);
         k.disc(0, 0.84, 0.06, copper);
         // The rays all start behind the middle of the head and spread from -0.09 to 0.09 at
         // height 0.95.
         for (int i = 0; i < 5; ++i) k.line(0, 0.86, -0.09 + i * 0.045, 0.95, 0.012, copper);
         k.line(0.05, 0.74, 0.14, 1.0, 0.03, copper);
         k.oval(0.15, 1.03, 0.03, 0.04, H("#ffcc33"));
       }},
      {"russia", [](const Sk& k) {
         k.rect(-0.4, 0, 0.4, 0.3, H("#c0392b"));
         k.windows(-0.38, 0.05, 0.38, 0.25, 6, 1, kWhite, true);
         // Each row gives a tower's centre, width, wall top and dome radius. The colours are
         // matched by index, so both arrays need an entry for each turn of the loop. For the
         // middle tower the dome ends at 0.7 + 2 * 0.12 = 0.94, where its spire begins.
         const double towers[][4] = {{-0.28, 0.1, 0.52, 0.09}, {0, 0.13, 0.7, 0.12}, {0.28, 0.1, 0.5, 0.09}};
         const char* colors[] = {"#2fa36b", "#e14b59", "#3a6fb5"};
         for (int i = 0; i < 3; ++i) {
           auto& t = towers[i];
           k.rect(t[0] - t[1] / 2, 0.3, t[0] + t[1] / 2, t[2], H("#f1e3c6"));
           onion(k, t[0], t[2], t[3], H(colors[i]));
           k.line(t[0], t[2] + t[3] * 2, t[0], t[2] + t[3] * 2 + 0.06, 0.01, H("#f5b82e"));
         }
       }},
      {"turkey", [](const Sk& k) {
         const Rgb stone = H("#e6dccb");
         k.rect(-0.3, 0, 0.3, 0.3, stone);
         k.dome(0, 0.3, 0.22, H("#9ab0c0"));
         // The side domes follow the main one and overlap its flanks, which places them in front.
         k.dome(-0.2, 0.3, 0.1, H("#9ab0c0"));
         k.dome(0.2, 0.3, 0.1, H("#9ab0c0"));
         for (double u : {-0.44, 0.44}) minaret(k, u, 0.05, 0.72, stone);
         k.windows(-0.28, 0.05, 0.28, 0.25, 5, 1, darker(stone, 0.35), true);
       }},
      {"germany", [](const Sk& k) {
         const Rgb stone = H("#d9ccaa");
         k.rect(-0.42, 0.5, 0.42, 0.64, stone);
         for (int i = 0; i < 6; ++i) k.rect(-0.4 + i * 0.155, 0, -0.34 + i * 0.155, 0.5, lighter(stone, 0.08));
         k.rect(-0.14, 0.64, 0.14, 0.72, stone);
         k.flatPoly({{-0.08, 0.72}, {-0.06, 0.86}, {0.06, 0.86}, {0.08, 0.72}}, H("#5e8a5e"));
         k.disc(0, 0.9, 0.04, H("#5e8a5e"));
       }},
      {"netherlands", [](const Sk& k) {
         k.poly({{-0.12, 0}, {-0.08, 0.5}, {0.08, 0.5}, {0.12, 0}}, H("#8a5a3a"));
         k.dome(0, 0.5, 0.09, H("#5a3a2a"));
         for (int i = 0; i < 4; ++i) {
           // The blades stand at right angles, and the extra 0.5 radians, about 29 degrees, tilts
           // the cross so that no blade hides the door. The lowest tip stays about 0.2 above the
           // ground.
           const double a = i * M_PI / 2 + 0.5;
           k.line(0, 0.52, std::cos(a) * 0.36, 0.52 + std::sin(a) * 0.36, 0.025, H("#f4ecd8"));
         }
         k.arch(0, 0, 0.08, 0.16, H("#3a2a1a"));
         const char* tul[] = {"#e14b59", "#ffde46", "#f06ba8", "#ff8a3d"};
         for (int i = 0; i < 8; ++i) {
           // The last four tulips are shifted by 0.14 to make room for the mill. The positions are
           // -0.44, -0.32, -0.20, -0.08, then 0.18, 0.30, 0.42 and 0.54. The check below drops the
           // one at -0.08, so seven are drawn.
           const double u = -0.44 + i * 0.12 + (i >= 4 ? 0.14 : 0);
           if (std::abs(u) < 0.16) continue;
           k.line(u, 0, u, 0.1, 0.01, H("#43b320"));
           k.oval(u, 0.12, 0.03, 0.04, H(tul[i % 4]));
         }
       }},
      {"mystery", [](const Sk& k) {
         k.rect(-0.3, 0, -0.16, 0.6, H("#6a6a7a"));
         k.rect(0.16, 0, 0.3, 0.6, H("#6a6a7a"));
         k.rect(-0.36, 0.6, 0.36, 0.72, H("#5a5a6a"));
         k.disc(0, 0.36, 0.12, H("#9c5bd1"), 0.35);
         kit::text(k.cr, "?", "Lemonada Bold", 0.34 * k.s, k.X(0), k.Y(0.36), H("#ffde46"));
       }},
      {"canada", [](const Sk& k) {
         k.line(0, 0, 0, 1.0, 0.03, H("#c9d1d6"));
         k.poly({{-0.06, 0}, {-0.015, 0.6}, {0.015, 0.6}, {0.06, 0}}, H("#dfe6ea"));
         k.oval(0, 0.64, 0.08, 0.03, H("#b8c2c8"));
         for (double u : {-0.32, 0.3}) {
           k.rect(u - 0.02, 0, u + 0.02, 0.2, H("#8a5a2b"));
           k.disc(u, 0.3, 0.14, H("#e0452c"));
           k.disc(u - 0.06, 0.36, 0.08, H("#f0902c"));
         }
       }},
      {"brazil", [](const Sk& k) {
         k.poly({{-0.5, 0}, {-0.2, 0.48}, {-0.05, 0.55}, {0.1, 0.5}, {0.5, 0}}, H("#4f9a4a"));
         const Rgb st = H("#f1ede4");
         k.rect(-0.03, 0.55, 0.03, 0.86, st);
         k.rect(-0.2, 0.78, 0.2, 0.82, st);
         k.disc(0, 0.9, 0.035, st);
         // The pedestal is drawn last to cover the foot of the statue, which starts at 0.55.
         k.rect(-0.08, 0.5, 0.08, 0.56, H("#c9c0ad"));
       }},
      {"japan", [](const Sk& k) {
         k.poly({{-0.5, 0}, {-0.12, 0.62}, {0.12, 0.62}, {0.5, 0}}, H("#6f8fb5"));
         // The outer points of the snow lie on the mountain's slopes. At height 0.49 the slope is
         // at u = -0.2, so a change to the mountain has to be carried over here.
         k.flatPoly({{-0.12, 0.62}, {-0.2, 0.49}, {-0.08, 0.52}, {0, 0.46}, {0.08, 0.52}, {0.2, 0.49}, {0.12, 0.62}}, kWhite);
         const Rgb red = H("#e03c31");
         k.rect(-0.2, 0, -0.16, 0.34, red);
         k.rect(0.16, 0, 0.2, 0.34, red);
         k.rect(-0.26, 0.34, 0.26, 0.38, red);
         k.rect(-0.22, 0.28, 0.22, 0.3, red);
       }},
      {"sweets", [](const Sk& k) {
         k.rect(-0.3, 0, 0.1, 0.35, H("#c07a4a"));
         k.poly({{-0.36, 0.35}, {-0.1, 0.6}, {0.16, 0.35}}, H("#ff7eb6"));
         for (int i = 0; i < 4; ++i) k.disc(-0.28 + i * 0.12, 0.37, 0.03, kWhite);
         k.arch(-0.1, 0, 0.1, 0.18, H("#ffde46"));
         k.line(0.34, 0, 0.34, 0.5, 0.02, kWhite);
         k.disc(0.34, 0.6, 0.12, H("#ff5fa2"));
         cairo_new_sub_path(k.cr);
         // The arc ends at 4.5 radians, about 258 degrees, and stays open so that it reads as a
         // swirl.
         cairo_arc(k.cr, k.X(0.34), k.Y(0.6), 0.07 * k.s, 0, 4.5);
         kit::stroke(k.cr, kWhite, 0.025 * k.s);
       }},
      {"australia", [](const Sk& k) {
         k.rect(-0.48, 0, 0.46, 0.06, H("#d8cdb8"));
         // Each row holds a shell's centre, height and half width. The shells stand on the podium
         // at 0.06, and each one may overlap the shell before it.
         const double shells[][3] = {{-0.32, 0.3, 0.16}, {-0.1, 0.44, 0.2}, {0.14, 0.36, 0.16}, {0.32, 0.24, 0.13}};
         for (auto& sh : shells) {
           cairo_move_to(k.cr, k.X(sh[0] - sh[2]), k.Y(0.06));
           cairo_curve_to(k.cr, k.X(sh[0] - sh[2]), k.Y(sh[1]), k.X(sh[0]), k.Y(sh[1] + 0.08), k.X(sh[0] + sh[2]), k.Y(sh[1] + 0.04));
           cairo_curve_to(k.cr, k.X(sh[0] + sh[2] * 0.4), k.Y(sh[1] * 0.6), k.X(sh[0]), k.Y(0.1), k.X(sh[0] - sh[2] * 0.3), k.Y(0.06));
           cairo_close_path(k.cr);
           k.ink(H("#fbfbf5"));
         }
       }},
      {"india", [](const Sk& k) {
         const Rgb marble = H("#f6f3ec");
         k.rect(-0.3, 0, 0.3, 0.36, marble);
         k.arch(0, 0.02, 0.16, 0.28, H("#d9d2c2"));
         for (double u : {-0.2, 0.2}) k.arch(u, 0.05, 0.08, 0.16, H("#d9d2c2"));
         k.dome(0, 0.36, 0.17, marble, true);
         k.line(0, 0.62, 0, 0.68, 0.01, H("#c9a227"));
         for (double u : {-0.2, 0.2}) k.dome(u, 0.36, 0.06, marble, true);
         for (double u : {-0.42, 0.42}) {
           k.rect(u - 0.025, 0, u + 0.025, 0.62, marble);
           k.dome(u, 0.62, 0.04, marble, true);
         }
       }},
      {"rainbow", [](const Sk& k) {
         const char* c[] = {"#e8372c", "#f7942e", "#ffd23f", "#5cc150", "#2a8fd8", "#7a4fc6"};
         for (int i = 0; i < 6; ++i) {
           cairo_new_sub_path(k.cr);
           // The radii shrink by 0.05, which is also the stroke width, so the bands touch without
           // a gap or overlap. Changing one of the two means changing the other.
           cairo_arc(k.cr, k.X(0), k.Y(0), (0.5 - i * 0.05) * k.s, M_PI, 2 * M_PI);
           kit::stroke(k.cr, H(c[i]), 0.05 * k.s);
         }
         for (int i = 0; i < 5; ++i) {
           const double u = -0.3 + i * 0.15;
           k.line(u, 0, u, 0.14, 0.012, H("#2f8f4a"));
           k.disc(u, 0.16, 0.05, H(i % 2 ? "#e8372c" : "#f06ba8"));
           k.disc(u, 0.16, 0.025, darker(H(i % 2 ? "#e8372c" : "#f06ba8"), 0.2));
         }
       }},
      {"norway", [](const Sk& k) {
         k.poly({{-0.5, 0}, {-0.25, 0.7}, {-0.05, 0.35}, {0.15, 0.8}, {0.5, 0}}, H("#5a6d7c"));
         // The snow caps below repeat the two peaks, (-0.25, 0.7) and (0.15, 0.8), as their first
         // points and must move with them.
         k.flatPoly({{-0.25, 0.7}, {-0.32, 0.5}, {-0.18, 0.52}}, kWhite);
         k.flatPoly({{0.15, 0.8}, {0.06, 0.58}, {0.25, 0.56}}, kWhite);
         // A stave church.
         const Rgb wood = H("#6e4022");
         k.rect(-0.12, 0, 0.12, 0.2, wood);
         k.poly({{-0.16, 0.2}, {0, 0.32}, {0.16, 0.2}}, darker(wood, 0.2));
         k.rect(-0.05, 0.28, 0.05, 0.38, wood);
         k.poly({{-0.07, 0.38}, {0, 0.52}, {0.07, 0.38}}, darker(wood, 0.2));
       }},
      {"spain", [](const Sk& k) {
         const Rgb stone = H("#d8b88a");
         // Each row is a spire's centre, half width and height. The sides stay nearly straight up
         // to 80% of the height and then close to the tip. The openings end at four sixths of the
         // height, below that bend.
         const double spires[][3] = {{-0.27, 0.07, 0.72}, {-0.09, 0.08, 0.95}, {0.09, 0.08, 0.9}, {0.27, 0.07, 0.7}};
         for (auto& sp : spires) {
           k.poly({{sp[0] - sp[1], 0}, {sp[0] - sp[1] * 0.6, sp[2] * 0.8}, {sp[0], sp[2]}, {sp[0] + sp[1] * 0.6, sp[2] * 0.8},
                   {sp[0] + sp[1], 0}}, stone);
           for (int i = 1; i < 5; ++i) k.disc(sp[0], sp[2] * i / 6, 0.012, darker(stone, 0.35));
           k.disc(sp[0], sp[2], 0.02, H("#e14b59"));
         }
         // The front is drawn after the spires and joins their feet into one building.
         k.rect(-0.34, 0, 0.34, 0.2, darker(stone, 0.05));
         k.arch(0, 0, 0.12, 0.18, darker(stone, 0.4));
       }},
      {"life", [](const Sk& k) {
         const Rgb bark = H("#8a5a2b");
         k.poly({{-0.08, 0}, {-0.05, 0.45}, {0.05, 0.45}, {0.08, 0}}, bark);
         k.line(-0.03, 0.42, -0.22, 0.58, 0.04, bark);
         k.line(0.03, 0.42, 0.2, 0.6, 0.04, bark);
         // The first element fixes the type for the whole list, so its 0.0 has to stay a double; a
         // plain 0 would make u an int for the other crowns as well.
         for (auto [u, v, r] : {std::tuple{0.0, 0.72, 0.28}, {-0.24, 0.58, 0.18}, {0.24, 0.6, 0.19}, {0.0, 0.9, 0.16}})
           k.oval(u, v, r, r * 0.85, H("#4fae3a"));
         for (auto [u, v] : {std::pair{-0.12, 0.7}, {0.12, 0.82}, {0.22, 0.58}, {-0.24, 0.55}, {0.02, 0.62}}) {
           // Two mirrored curves form a heart: up from the point at v - 0.03 to the notch at v +
           // 0.02, and back down on the other side.
           cairo_move_to(k.cr, k.X(u), k.Y(v - 0.03));
           cairo_curve_to(k.cr, k.X(u - 0.06), k.Y(v + 0.01), k.X(u - 0.02), k.Y(v + 0.05), k.X(u), k.Y(v + 0.02));
           cairo_curve_to(k.cr, k.X(u + 0.02), k.Y(v + 0.05), k.X(u + 0.06), k.Y(v + 0.01), k.X(u), k.Y(v - 0.03));
           kit::fill(k.cr, H("#ff5f7e"));
         }
         // A swing on the branch.
         k.line(0.14, 0.54, 0.14, 0.18, 0.005, H("#5a3a22"));
         k.line(0.24, 0.6, 0.24, 0.18, 0.005, H("#5a3a22"));
         k.rect(0.12, 0.16, 0.26, 0.19, H("#a8683a"));
       }},
      {"snowman", [](const Sk& k) {
         // Each ball is a grey disc with a slightly smaller white one on it. The difference of
         // 0.015 leaves a soft rim in place of an inked outline.
         k.disc(0, 0.2, 0.22, H("#dfe8ee"));
         k.disc(0, 0.2, 0.205, kWhite);
         k.disc(0, 0.56, 0.16, H("#dfe8ee"));
         k.disc(0, 0.56, 0.145, kWhite);
         k.disc(-0.05, 0.6, 0.02, H("#1a2a33"));
         k.disc(0.05, 0.6, 0.02, H("#1a2a33"));
         k.flatPoly({{0, 0.56}, {0.16, 0.53}, {0, 0.52}}, H("#ff8a3d"));
         k.rect(-0.12, 0.7, 0.12, 0.74, H("#2a2a30"));
         k.rect(-0.08, 0.74, 0.08, 0.9, H("#2a2a30"));
         k.rect(-0.16, 0.42, 0.16, 0.46, H("#e14b59"));
         for (double v : {0.14, 0.26}) k.disc(0, v, 0.02, H("#1a2a33"));
       }},
      {"war", [](const Sk& k) {
         // The island's dignity: a monument with a star, an olive branch at its foot.
         const Rgb stone = H("#c9c0ad");
         k.rect(-0.3, 0, 0.3, 0.12, darker(stone, 0.1));
         k.poly({{-0.1, 0.12}, {-0.06, 0.8}, {0, 0.88}, {0.06, 0.8}, {0.1, 0.12}}, stone);
         k.star(0, 0.55, 0.12, H("#f2d04b"));
         for (int i = 0; i < 5; ++i) k.oval(0.2 + i * 0.05, 0.16 + i * 0.03, 0.035, 0.015, H("#6b8e3a"));
       }},
      {"jungle", [](const Sk& k) {
         const Rgb stone = H("#9a9a7a");
         // Each step is 0.08 narrower on both sides and 0.16 higher than the last, so the top of
         // the fourth is at 0.64, where the temple stands.
         for (int i = 0; i < 4; ++i) k.rect(-0.4 + i * 0.08, i * 0.16, 0.4 - i * 0.08, (i + 1) * 0.16, i % 2 ? stone : darker(stone, 0.08));
         k.rect(-0.1, 0.64, 0.1, 0.78, darker(stone, 0.05));
         k.arch(0, 0.64, 0.08, 0.1, H("#2a2a20"));
         for (double u : {-0.3, 0.25}) {
           // A vine starts lower the further it is from the middle, following the slope of the
           // steps: at 0.36 for u = -0.3 and at 0.41 for u = 0.25.
           cairo_move_to(k.cr, k.X(u), k.Y(0.66 - std::abs(u)));
           cairo_curve_to(k.cr, k.X(u + 0.04), k.Y(0.4), k.X(u - 0.04), k.Y(0.25), k.X(u), k.Y(0.05));
           kit::stroke(k.cr, H("#3f9a3a"), 0.02 * k.s);
         }
       }},
      {"mountain", [](const Sk& k) {
         k.poly({{-0.55, 0}, {-0.1, 0.95}, {0.15, 0.6}, {0.3, 0.75}, {0.55, 0}}, H("#6f7f8c"));
         k.flatPoly({{-0.1, 0.95}, {-0.22, 0.72}, {-0.12, 0.76}, {-0.04, 0.7}, {0.02, 0.8}}, kWhite);
         k.flatPoly({{0.3, 0.75}, {0.24, 0.62}, {0.31, 0.65}, {0.37, 0.6}}, kWhite);
         k.line(-0.45, 0.15, 0.1, 0.85, 0.005, H("#343437"));
         // The cabin hangs from the cable drawn above. At its middle, u = -0.17, the cable is at
         // about 0.506, just over the cabin's top at 0.5.
         k.rect(-0.2, 0.42, -0.14, 0.5, H("#e14b59"));
       }},
      // The Ramadan island's mosque (about 300 wide and 330 high at scale 1).
      {"ramadan", [](const Sk& k) { ramadan::mosque(k.cr, k.cx, k.base, k.s / 330); }},
  };
  return t;
}

}  // namespace

// Lets a caller ask first, since drawLandmark and landmarkReach throw for a name that is not in
// the table.
bool hasLandmark(const std::string& island) { return table().count(island) > 0; }

// Returns how far the ink goes to the left, to the right and upwards from the foot's centre, as
// shares of the size. The caller multiplies these by the size it wants to draw at. Below a size of
// 100 the outline no longer shrinks, so it takes a slightly larger share than measured here.
Reach landmarkReach(const std::string& island) {
  // Measured from a drawing: every landmark's own shape decides how much room it takes.
  constexpr double S = 200, X = 400, B = 500;
  // With the foot at (400, 500) and a size of 200, the probe has room for 2 units to each side and
  // 2.5 upwards. A landmark beyond that would be cut off and measured too small.
  Image probe(800, 600);
  {
    // The inner block ends the pen before the pixels are read.
    Pen p(probe);
    drawLandmark(*p, island, X, B, S);
  }
  int x = 0, y = 0, w = 0, h = 0;
  // When no box is found, this plain default keeps the caller from getting a reach of zero width.
  if (!kit::inkBox(probe, &x, &y, &w, &h)) return {0.3, 0.3, 1};
  // An ink box with x 310, y 292 and width 200 gives 90 / 200 = 0.45 to the left, 110 / 200 = 0.55
  // to the right and 208 / 200 = 1.04 upwards.
  return {(X - x) / S, (x + w - X) / S, (B - y) / S};
}

void drawLandmark(cairo_t* cr, const std::string& island, double cx, double base, double size) {
  auto it = table().find(island);
  // Thrown before cairo_save, so an unknown name leaves the context's stack of saved states as it
  // was.
  if (it == table().end()) throw std::runtime_error("no landmark for " + island);
  cairo_save(cr);
  it->second(Sk{cr, cx, base, size});
  cairo_restore(cr);
}

// The foot of the prop stands at (x, base) and size is the length of one unit. variant selects
// colours and small details, and it must not be negative because several cases use its remainder
// as an array index. Nothing is saved around the switch, so a caller that needs its context state
// unchanged has to save it.
void drawProp(cairo_t* cr, Prop prop, double x, double base, double size, int variant) {
  Sk k{cr, x, base, size};
  switch (prop) {
    case Prop::RoundTree:
    case Prop::DarkTree:
    case Prop::Maple: {
      // Maples switch between two colours on odd and even variants, round trees take the lighter
      // green on every third, and dark trees ignore the variant. Variant 3 gives a red maple and a
      // light round tree.
      const Rgb leaf = prop == Prop::Maple ? (variant % 2 ? H("#e0452c") : H("#f0902c"))
                       : prop == Prop::DarkTree ? H("#2f8f4a")
                                                : (variant % 3 == 0 ? H("#6cc24a") : H("#4fae3a"));
      k.rect(-0.06, 0, 0.06, 0.4, H("#8a5a2b"));
      k.oval(0, 0.62, 0.3, 0.3, leaf);
      k.oval(-0.16, 0.5, 0.18, 0.16, leaf);
      k.oval(0.17, 0.52, 0.18, 0.16, leaf);
      k.disc(-0.08, 0.72, 0.08, kWhite, 0.25);
      break;
    }
    case Prop::Pine:
    case Prop::SnowPine:
      k.rect(-0.05, 0, 0.05, 0.16, H("#8a5a2b"));
      for (int i = 0; i < 3; ++i) {
        // Three layers start at 0.12, 0.38 and 0.64, each 0.4 high, so each overlaps the layer
        // below by 0.14 and the tree ends at 1.04.
        const double v = 0.12 + i * 0.26, w = 0.34 - i * 0.08;
        k.poly({{-w, v}, {0, v + 0.4}, {w, v}}, H("#2f8f4a"));
        // The snow is laid on each layer before the next one is drawn, so the upper layers cover
        // part of it.
        if (prop == Prop::SnowPine) k.flatPoly({{-w * 0.5, v + 0.2}, {0, v + 0.4}, {w * 0.5, v + 0.2}, {0, v + 0.25}}, kWhite);
      }
      break;
    case Prop::Palm: palmAt(k, 0, 1); break;
    case Prop::Cactus:
      k.rect(-0.07, 0, 0.07, 0.8, H("#4f9a3a"));
      k.rect(-0.25, 0.3, -0.13, 0.6, H("#4f9a3a"));
      k.rect(-0.25, 0.3, -0.07, 0.38, H("#4f9a3a"));
      k.rect(0.13, 0.4, 0.25, 0.7, H("#4f9a3a"));
      k.rect(0.07, 0.4, 0.25, 0.48, H("#4f9a3a"));
      break;
    case Prop::Bush:
      k.oval(0, 0.2, 0.4, 0.22, variant % 2 ? H("#5cb83a") : H("#4aa838"));
      k.oval(-0.2, 0.16, 0.22, 0.16, H("#5cb83a"));
      if (variant % 3 == 0)
        for (int i = 0; i < 3; ++i) k.disc(-0.2 + i * 0.2, 0.24 + (i % 2) * 0.08, 0.04, H("#e14b59"));
      break;
    case Prop::Flowers: {
      const char* c[] = {"#e14b59", "#ffde46", "#f06ba8", "#ffffff", "#9c5bd1"};
      for (int i = 0; i < 5; ++i) {
        const double u = -0.4 + i * 0.2, v = 0.1 + (i % 2) * 0.12;
        k.line(u, 0, u, v, 0.03, H("#3f9a3a"));
        // Adding the variant rotates the colours along the row, so neighbouring bunches differ
        // while each keeps all five.
        k.disc(u, v, 0.09, H(c[(i + variant) % 5]));
        k.disc(u, v, 0.035, H("#ffde46"));
      }
      break;
    }
    case Prop::Rock:
      cairo_move_to(cr, k.X(-0.45), k.Y(0));
      cairo_curve_to(cr, k.X(-0.45), k.Y(0.4), k.X(-0.1), k.Y(0.6), k.X(0.1), k.Y(0.5));
      cairo_curve_to(cr, k.X(0.35), k.Y(0.45), k.X(0.45), k.Y(0.2), k.X(0.45), k.Y(0));
      cairo_close_path(cr);
      k.ink(variant % 2 ? H("#9aa0a6") : H("#8a8f94"));
      k.disc(-0.12, 0.36, 0.08, kWhite, 0.3);
      break;
    case Prop::House: {
      const char* walls[] = {"#f4ecd8", "#ffe7b3", "#e8f1f5", "#ffd9d0"};
      const char* roofs[] = {"#e14b59", "#35a7d6", "#ff8a3d", "#7a5a9a"};
      // Wall and roof use the same index, so the colours come in four fixed pairs. The two arrays
      // must stay equally long.
      k.rect(-0.35, 0, 0.35, 0.45, H(walls[variant % 4]));
      k.poly({{-0.45, 0.45}, {0, 0.85}, {0.45, 0.45}}, H(roofs[variant % 4]));
      k.rect(-0.08, 0, 0.08, 0.25, H("#8a5a2b"));
      k.rect(0.14, 0.2, 0.28, 0.34, H("#8fd1f2"));
      break;
    }
    case Prop::Tent:
      k.poly({{-0.45, 0}, {0, 0.7}, {0.45, 0}}, variant % 2 ? H("#e14b59") : H("#35a7d6"));
      k.flatPoly({{0, 0.7}, {0.12, 0}, {-0.12, 0}}, kWhite);
      k.line(0, 0.7, 0, 0.85, 0.03, H("#6e4022"));
      k.flatPoly({{0, 0.85}, {0.14, 0.8}, {0, 0.76}}, H("#ffde46"));
      break;
    case Prop::Candy: {
      const char* c[] = {"#ff5fa2", "#3ec6ff", "#ffde46", "#7bd63f"};
      k.line(0, 0, 0, 0.6, 0.05, kWhite);
      k.disc(0, 0.72, 0.24, H(c[variant % 4]));
      cairo_new_sub_path(cr);
      // These two calls use size directly, as the arc and the stroke take pixels and not units.
      cairo_arc(cr, k.X(0), k.Y(0.72), 0.14 * size, 0, 4.7);
      kit::stroke(cr, kWhite, 0.06 * size);
      break;
    }
    case Prop::Tulips: {
      const char* c[] = {"#e14b59", "#ffde46", "#f06ba8", "#ff8a3d"};
      for (int i = 0; i < 4; ++i) {
        const double u = -0.3 + i * 0.2;
        k.line(u, 0, u, 0.3, 0.03, H("#43b320"));
        k.oval(u, 0.36, 0.07, 0.1, H(c[(i + variant) % 4]));
      }
      break;
    }
    case Prop::Cherry:
      k.rect(-0.05, 0, 0.05, 0.4, H("#6e4022"));
      k.oval(0, 0.62, 0.32, 0.28, H("#ffb7d5"));
      k.oval(-0.18, 0.52, 0.18, 0.14, H("#ffc9df"));
      k.oval(0.18, 0.54, 0.18, 0.14, H("#ff9fc6"));
      break;
    case Prop::Hut:
      k.rect(-0.3, 0, 0.3, 0.35, H("#c8a070"));
      k.poly({{-0.42, 0.35}, {0, 0.8}, {0.42, 0.35}}, H("#d9b35a"));
      k.rect(-0.07, 0, 0.07, 0.2, H("#6e4022"));
      break;
    case Prop::Igloo:
      k.dome(0, 0, 0.4, H("#f0f8ff"));
      k.arch(0, 0, 0.16, 0.2, H("#2a4a5a"));
      break;
    case Prop::Ruin:
      k.rect(-0.4, 0, -0.2, 0.5, H("#8a8478"));
      k.poly({{0.0, 0}, {0.0, 0.35}, {0.15, 0.28}, {0.3, 0.4}, {0.4, 0.2}, {0.4, 0}}, H("#7a746a"));
      k.rect(-0.25, 0, 0.05, 0.12, H("#6a645a"));
      break;
    case Prop::Baobab:
      k.poly({{-0.18, 0}, {-0.14, 0.55}, {0.14, 0.55}, {0.18, 0}}, H("#9a6b48"));
      for (double u : {-0.35, -0.15, 0.15, 0.35}) k.line(0, 0.55, u, 0.72, 0.05, H("#9a6b48"));
      // The crown comes last and hides the ends of the four branches.
      k.oval(0, 0.76, 0.42, 0.12, H("#5c9a3a"));
      break;
    case Prop::Lantern:
      k.line(0, 0, 0, 0.7, 0.04, H("#5a3a22"));
      k.oval(0, 0.74, 0.12, 0.14, H("#e14b59"));
      k.disc(0, 0.74, 0.06, H("#ffde46"), 0.8);
      break;
  }
}

}  // namespace artgen
