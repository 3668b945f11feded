// The icons of the maker's other games in the cross-promotion list, and of its follow entry:
// rounded squares, each with its own colours and a simple motif (letters on a dune, a bridge
// of tiles, a fish on a hook, stars round a number, a palace with a question mark, a bell),
// and the home carousel's frame, tag and arrow.
#include <cmath>
#include <stdexcept>

#include "map_art.hpp"

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;

// What base() hands to the icon painters: the image with its backdrop already painted, and the
// side length S. Motif coordinates are fractions of S, so a picture scales with the size of its
// entry.
struct Face {
  Image img;
  double S;
};

// Keeps what a pen draws inside the rounded square.
void clipFace(cairo_t* cr, double S) {
  // This must stay the same outline as the backdrop in base(), or motifs would spill past its
  // corners or stop short of them. cairo_clip also consumes the path, so the next shape starts
  // afresh, and the clip stays on this context for the drawing that follows.
  roundedRect(cr, 0, 0, S, S, S * 0.2);
  cairo_clip(cr);
}

// The square with its gradient, clipped for what follows; a glossy rim on top.
Face base(const json& e, Rgb top, Rgb bottom) {
  // Sets no clip itself: each painter calls clipFace on its own pen before drawing its motif. Only
  // the width is read, so the entry is expected to be square.
  Image img = blank(e);
  const double S = img.width();
  Pen p(img);
  cairo_t* cr = *p;
  roundedRect(cr, 0, 0, S, S, S * 0.2);
  fillVertical(cr, 0, S, top, bottom);
  // The rim's centre line is inset by 0.03 S and its stroke is 0.02 S wide, so at S = 100 it
  // covers 2 to 4 pixels from the edge and stays inside the square.
  roundedRect(cr, S * 0.03, S * 0.03, S * 0.94, S * 0.94, S * 0.18);
  p.color(pal::white, 0.35);
  cairo_set_line_width(cr, S * 0.02);
  cairo_stroke(cr);
  return {img, S};
}

// Outline, shadow offset and text box all follow the size, so a glyph keeps its proportions. A
// size of 42 gives an outline of 3.36, a shadow offset of 2.1 and a box of 67.2 each way.
void letter(Image& img, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline) {
  TextStyle st;
  st.size = size;
  st.fill = fill;
  st.outline = size * 0.08;
  st.outlineColor = outline;
  st.shadowDy = size * 0.05;
  drawText(img, text, st, cx, cy, size * 1.6, size * 1.6);
}

Painted sandLetters(const json& e) {
  Face f = base(e, hex("#ffcf6b"), hex("#f08a2c"));
  const double S = f.S;
  {
    // The block ends this pen before letter() draws on the same image, and the glyph lands on top
    // of the dune.
    Pen p(f.img);
    cairo_t* cr = *p;
    clipFace(cr, S);
    kit::ellipse(cr, S * 0.74, S * 0.26, S * 0.11, S * 0.11);
    kit::fill(cr, hex("#fff4c2"));
    cairo_move_to(cr, 0, S * 0.72);
    cairo_curve_to(cr, S * 0.3, S * 0.52, S * 0.6, S * 0.62, S, S * 0.58);
    cairo_line_to(cr, S, S);
    cairo_line_to(cr, 0, S);
    cairo_close_path(cr);
    kit::fill(cr, hex("#d9762a"));
  }
  letter(f.img, "ح", S * 0.4, S * 0.5, S * 0.42, pal::white, hex("#9a4a12"));
  return {f.img, {}};
}

Painted wordBridge(const json& e) {
  Face f = base(e, hex("#7fd6f0"), hex("#2c8fc4"));
  const double S = f.S;
  {
    Pen p(f.img);
    cairo_t* cr = *p;
    clipFace(cr, S);
    cairo_rectangle(cr, 0, S * 0.72, S, S * 0.28);
    kit::fill(cr, hex("#1f6fa0"));
    // With y pointing down, angles between pi and 2 pi trace the upper half of a circle. The
    // centre lies below the picture, and the arch peaks at 1.05 - 0.52 = 0.53 S, behind the tiles
    // drawn later.
    cairo_arc(cr, S * 0.5, S * 1.05, S * 0.52, M_PI * 1.12, M_PI * 1.88);
    kit::stroke(cr, hex("#8a4b22"), S * 0.06);
  }
  const char* tiles[] = {"ك", "ل", "م"};
  for (int i = 0; i < 3; ++i) {
    // Centres fall at 0.27, 0.50 and 0.73 S. Tiles are 0.2 S wide, which leaves gaps of 0.03 S,
    // and the middle one is raised to 0.46 S to follow the arch.
    const double cx = S * (0.27 + 0.23 * i), cy = S * (0.52 - (i == 1 ? 0.06 : 0));
    {
      Pen p(f.img);
      roundedRect(*p, cx - S * 0.1, cy - S * 0.1, S * 0.2, S * 0.2, S * 0.04);
      kit::ink(*p, hex("#fff1d6"), S * 0.012);
    }
    // The outline has the tile's own colour, so it blends into the tile.
    letter(f.img, tiles[i], cx, cy, S * 0.13, hex("#8a4b22"), hex("#fff1d6"));
  }
  return {f.img, {}};
}

Painted wordFisher(const json& e) {
  Face f = base(e, hex("#5fd3b8"), hex("#14806e"));
  const double S = f.S;
  Pen p(f.img);
  cairo_t* cr = *p;
  clipFace(cr, S);
  cairo_move_to(cr, S * 0.72, 0);
  cairo_line_to(cr, S * 0.72, S * 0.34);
  kit::stroke(cr, pal::white, S * 0.015);
  // Angles 0 to pi give the lower half circle. It starts at 0.68 + 0.04 = 0.72 S, the x of the
  // fishing line, and curls to the left.
  cairo_arc(cr, S * 0.68, S * 0.36, S * 0.04, 0, M_PI);
  kit::stroke(cr, hex("#d7dde2"), S * 0.02);
  // The fish: a body and a tail, its eye.
  kit::ellipse(cr, S * 0.46, S * 0.58, S * 0.24, S * 0.14);
  kit::ink(cr, hex("#ff8a3d"), S * 0.015);
  // The tail's tip at 0.22 S meets the left end of the body, 0.46 - 0.24; move the two together.
  kit::poly(cr, {{S * 0.22, S * 0.58}, {S * 0.08, S * 0.46}, {S * 0.08, S * 0.7}});
  kit::ink(cr, hex("#ff6a2b"), S * 0.015);
  kit::ellipse(cr, S * 0.6, S * 0.54, S * 0.03, S * 0.03);
  kit::fill(cr, hex("#1b2b34"));
  // Three bubbles rising to the right: (0.78, 0.8), (0.83, 0.7) and (0.88, 0.6) of S.
  for (int i = 0; i < 3; ++i) {
    kit::ellipse(cr, S * (0.78 + 0.05 * i), S * (0.8 - 0.1 * i), S * 0.025, S * 0.025);
    kit::stroke(cr, pal::white, S * 0.01, 0.8);
  }
  return {f.img, {}};
}

Painted numberStars(const json& e) {
  Face f = base(e, hex("#8f7bff"), hex("#3b2c9e"));
  const double S = f.S;
  {
    Pen p(f.img);
    cairo_t* cr = *p;
    clipFace(cr, S);
    // Each row holds x, y and outer radius as fractions of S. At S = 100 the first star sits at
    // (20, 22) with radii 8 and 3.6.
    const double at[][3] = {{0.2, 0.22, 0.08}, {0.8, 0.24, 0.07}, {0.18, 0.78, 0.06}, {0.82, 0.76, 0.08}};
    for (const auto& a : at) {
      kit::star(cr, S * a[0], S * a[1], S * a[2], S * a[2] * 0.45, 5);
      kit::fill(cr, pal::yellow);
    }
  }
  letter(f.img, "٧", S * 0.5, S * 0.5, S * 0.46, pal::yellow, hex("#2a1d78"));
  return {f.img, {}};
}

Painted riddlePalace(const json& e) {
  Face f = base(e, hex("#ff8fb1"), hex("#b8306a"));
  const double S = f.S;
  {
    Pen p(f.img);
    cairo_t* cr = *p;
    clipFace(cr, S);
    cairo_rectangle(cr, S * 0.2, S * 0.5, S * 0.6, S * 0.34);
    kit::ink(cr, hex("#fde6ef"), S * 0.012);
    // The dome and the two towers.
    cairo_arc(cr, S * 0.5, S * 0.5, S * 0.17, M_PI, 2 * M_PI);
    kit::ink(cr, pal::gold, S * 0.012);
    // Here x is a tower's centre line. The towers end at 0.38 + 0.46 = 0.84 S, level with the
    // wall, and overlap its sides by 0.01 S so that no gap shows. The roofs overhang by 0.02 S on
    // either side.
    for (double x : {0.16, 0.84}) {
      cairo_rectangle(cr, S * (x - 0.05), S * 0.38, S * 0.1, S * 0.46);
      kit::ink(cr, hex("#fde6ef"), S * 0.012);
      kit::poly(cr, {{S * (x - 0.07), S * 0.38}, {S * x, S * 0.26}, {S * (x + 0.07), S * 0.38}});
      kit::ink(cr, pal::gold, S * 0.012);
    }
    // The door is one path: the arch ends at its right foot, the lines run down and across, and
    // closing returns to the left foot.
    cairo_arc(cr, S * 0.5, S * 0.74, S * 0.07, M_PI, 2 * M_PI);
    cairo_line_to(cr, S * 0.57, S * 0.84);
    cairo_line_to(cr, S * 0.43, S * 0.84);
    cairo_close_path(cr);
    kit::fill(cr, hex("#8a1f4d"));
  }
  letter(f.img, "؟", S * 0.5, S * 0.2, S * 0.2, pal::white, hex("#8a1f4d"));
  return {f.img, {}};
}

Painted followUs(const json& e) {
  Face f = base(e, hex("#4fc3ff"), pal::ultraDarkBlue);
  const double S = f.S;
  Pen p(f.img);
  cairo_t* cr = *p;
  clipFace(cr, S);
  // A bell with its clapper and two sound arcs.
  cairo_move_to(cr, S * 0.3, S * 0.66);
  // The two curves mirror each other about x = 0.5 S, so a change to one needs the matching change
  // in the other.
  cairo_curve_to(cr, S * 0.34, S * 0.58, S * 0.32, S * 0.3, S * 0.5, S * 0.26);
  cairo_curve_to(cr, S * 0.68, S * 0.3, S * 0.66, S * 0.58, S * 0.7, S * 0.66);
  cairo_close_path(cr);
  kit::ink(cr, pal::yellow, S * 0.015);
  kit::ellipse(cr, S * 0.5, S * 0.71, S * 0.06, S * 0.05);
  kit::ink(cr, pal::gold, S * 0.012);
  for (int side : {-1, 1}) {
    for (int i = 0; i < 2; ++i) {
      const double r = S * (0.3 + 0.08 * i);
      // The arcs open around pi on the left and 0 on the right, 0.35 radians (about 20 degrees) to
      // either side, at radii 0.30 and 0.38 S.
      const double mid = side < 0 ? M_PI : 0;
      // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
      // the arc.
      cairo_new_sub_path(cr);
      cairo_arc(cr, S * 0.5, S * 0.47, r, mid - 0.35, mid + 0.35);
      kit::stroke(cr, pal::white, S * 0.02, 0.8);
    }
  }
  return {f.img, {}};
}

// The home carousel's frame round a game icon: a golden rounded ring, open in the middle.
Painted sliderFrame(const json& e) {
  Image img = blank(e);
  const double S = img.width();
  kit::shadow(img, [S](cairo_t* cr) { roundedRect(cr, S * 0.05, S * 0.05, S * 0.9, S * 0.9, S * 0.2); }, 0, S * 0.02,
              int(S * 0.02) + 1, 0.3);
  Pen p(img);
  cairo_t* cr = *p;
  // Even-odd filling leaves the inner rectangle open, provided both outlines are in the path
  // before the fill. The band is 0.095 - 0.04 = 0.055 S wide.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  roundedRect(cr, S * 0.04, S * 0.04, S * 0.92, S * 0.92, S * 0.2);
  roundedRect(cr, S * 0.095, S * 0.095, S * 0.81, S * 0.81, S * 0.16);
  kit::vertical(cr, S * 0.04, S * 0.96, hex("#ffe58a"), hex("#d68b1f"));
  // This highlight runs inside the golden band: at S = 200 the band spans 8 to 19 pixels from the
  // edge and the line is centred at 12.
  roundedRect(cr, S * 0.06, S * 0.06, S * 0.88, S * 0.88, S * 0.19);
  kit::stroke(cr, pal::white, S * 0.012, 0.6);
  return {img, {}};
}

// The small tag on a game icon's upper corner: a red round badge with a white star.
Painted sliderTag(const json& e) {
  Image img = blank(e);
  const double S = img.width();
  Pen p(img);
  cairo_t* cr = *p;
  // The stroke reaches 0.44 + 0.03 = 0.47 S from the centre, so the white rim is not cut by the
  // picture's edge.
  kit::ellipse(cr, S * 0.5, S * 0.5, S * 0.44, S * 0.44);
  kit::vertical(cr, S * 0.06, S * 0.94, hex("#ff6b5e"), hex("#c81e2a"));
  kit::ellipse(cr, S * 0.5, S * 0.5, S * 0.44, S * 0.44);
  kit::stroke(cr, pal::white, S * 0.06);
  kit::star(cr, S * 0.5, S * 0.52, S * 0.25, S * 0.11, 5);
  kit::fill(cr, pal::white);
  return {img, {}};
}

// The carousel's arrow: a white chevron pointing right with a dark edge.
Painted sliderArrow(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  // The points run down the outer edge through the tip, then back along the inner edge. They
  // mirror about H / 2, and width and height scale separately.
  kit::poly(cr, {{W * 0.18, H * 0.1}, {W * 0.9, H * 0.5}, {W * 0.18, H * 0.9}, {W * 0.08, H * 0.76},
                 {W * 0.6, H * 0.5}, {W * 0.08, H * 0.24}});
  kit::ink(cr, pal::white, W * 0.06, 0.55);
  return {img, {}};
}

}  // namespace

void addPromoPainters(std::map<std::string, Painter>& into) {
  // Assignment replaces any painter already held under this key. The lambda captures nothing, so
  // it does not depend on this call's locals.
  into["promoArt"] = [](const json& e) -> Painted {
    const std::string what = param(e, "what");
    if (what == "sandLetters") return sandLetters(e);
    if (what == "wordBridge") return wordBridge(e);
    if (what == "wordFisher") return wordFisher(e);
    if (what == "numberStars") return numberStars(e);
    if (what == "riddlePalace") return riddlePalace(e);
    if (what == "followUs") return followUs(e);
    if (what == "sliderFrame") return sliderFrame(e);
    if (what == "sliderTag") return sliderTag(e);
    if (what == "sliderArrow") return sliderArrow(e);
    // An unknown name fails when the picture is painted, not at registration. Names must match
    // exactly, and a new picture needs its own test above.
    throw std::runtime_error("promoArt: unknown picture " + what);
  };
}

}  // namespace artgen
