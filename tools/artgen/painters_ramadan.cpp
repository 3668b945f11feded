// The Ramadan art: the event popup's own frame, the turning rays behind a caption, the yellow
// header with the month's title over it, the paper bunting along the bottom of the screen, the
// hanging decorations (a lantern, a star and a crescent) with their rope, and the island's
// cannon.
#include <cmath>
#include <stdexcept>

#include "map_art.hpp"
#include "ramadan_art.hpp"

namespace artgen {

namespace ramadan {

void crescentPath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx + r * 0.42, cy - r * 0.12, r * 0.82, 2 * M_PI, 0);
}

void goldFill(cairo_t* cr, double y0, double y1) { fillVertical(cr, y0, y1, palette::yellow, palette::bronze); }

void medallion(cairo_t* cr, double cx, double cy, double r, double inner, Rgb top, Rgb bottom) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  goldFill(cr, cy - r, cy + r);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * inner, 0, 2 * M_PI);
  fillVertical(cr, cy - r, cy + r, top, bottom);
}

}  // namespace ramadan

namespace {

namespace pal = palette;
using json = nlohmann::json;
using namespace ramadan;

// The popup frame: a night-blue panel with a gold rim, an inner line and a row of small stars
// and crescents near the top; the content stands on its plain middle.
Painted popupFrame(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  roundedRect(cr, 6, 6, w - 12, h - 12, 46);
  goldFill(cr, 0, h);
  roundedRect(cr, 16, 16, w - 32, h - 32, 38);
  fillVertical(cr, 16, h - 16, kPlum, kDeepNight);
  roundedRect(cr, 30, 30, w - 60, h - 60, 28);
  pen.color(pal::gold, 0.55);
  cairo_set_line_width(cr, 3);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_stroke(cr);
  // Arches along the bottom, like a row of windows.
  const int arches = 9;
  const double aw = (w - 80) / arches;
  for (int i = 0; i < arches; ++i) {
    const double x = 40 + i * aw;
    cairo_move_to(cr, x + aw * 0.15, h - 42);
    cairo_line_to(cr, x + aw * 0.15, h - 80);
    cairo_curve_to(cr, x + aw * 0.15, h - 108, x + aw * 0.5, h - 118, x + aw * 0.5, h - 126);
    cairo_curve_to(cr, x + aw * 0.5, h - 118, x + aw * 0.85, h - 108, x + aw * 0.85, h - 80);
    cairo_line_to(cr, x + aw * 0.85, h - 42);
    cairo_close_path(cr);
  }
  pen.color(kNight, 0.7);
  cairo_fill(cr);
  // Scattered small stars in the upper corners.
  const double stars[][3] = {{70, 92, 9}, {118, 60, 6}, {w - 70, 92, 9}, {w - 118, 60, 6}, {56, 150, 5}, {w - 56, 150, 5}};
  for (const auto& s : stars) {
    kit::star(cr, s[0], s[1], s[2], s[2] * 0.45, 5);
    pen.color(pal::yellow, 0.85);
    cairo_fill(cr);
  }
  return {img, {}};
}

// Rays: sixteen soft wedges from the middle, brightest near it.
Painted rays(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
  Pen pen(img);
  cairo_t* cr = *pen;
  const int n = 16;
  for (int i = 0; i < n; ++i) {
    const double a = i * 2 * M_PI / n, half = M_PI / n * 0.55;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a - half), cy + r * std::sin(a - half));
    cairo_line_to(cr, cx + r * std::cos(a + half), cy + r * std::sin(a + half));
    cairo_close_path(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 0.9, 0.5, 0.5);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return {img, {}};
}

// The yellow header: a ribbon bent on the arch of the title it carries (the maps lay the title
// out on an arch whose ends sink, in the upper part of the picture), its ends folded back and
// hanging behind it. The band reaches almost the whole width, so that three words of the maps'
// header fit on it; the folds take the picture's lower corners.
Painted yellowHeader(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  // The band's middle line: at the crown, and how far it sinks at the ends; its half thickness.
  const double crown = 0.23 * h, sink = 0.22 * h, half = 0.215 * h;
  const double x0 = 0.025 * w, x1 = 0.975 * w;
  auto mid = [&](double x) {
    const double u = (x - w / 2) / (w / 2);
    return crown + sink * u * u;
  };
  constexpr int kSteps = 64;
  auto edge = [&](double dy, bool forward) {
    for (int i = 0; i <= kSteps; ++i) {
      const double x = forward ? x0 + (x1 - x0) * i / kSteps : x1 - (x1 - x0) * i / kSteps;
      cairo_line_to(cr, x, mid(x) + dy);
    }
  };
  // The folded ends behind, a notch cut in each.
  for (int side = 0; side < 2; ++side) {
    const double out = side ? w - 1 : 1, in = side ? w - 0.16 * w : 0.16 * w;
    const double top = mid(in), bottom = h - 2, notch = h - 0.11 * h;
    const double mx = (out + in) / 2;
    cairo_move_to(cr, in, top);
    cairo_line_to(cr, out, top + 0.08 * h);
    cairo_line_to(cr, out, bottom);
    cairo_line_to(cr, mx, notch);
    cairo_line_to(cr, in, bottom);
    cairo_close_path(cr);
    fillVertical(cr, top, bottom, pal::bronze, darker(pal::bronze, 0.3));
    // The fold's shade where it turns under the band.
    cairo_move_to(cr, in, top);
    cairo_line_to(cr, side ? in + 0.05 * w : in - 0.05 * w, mid(in) + half + 0.06 * h);
    cairo_line_to(cr, in, mid(in) + half + 0.06 * h);
    cairo_close_path(cr);
    pen.color(darker(pal::bronze, 0.45));
    cairo_fill(cr);
  }
  // The band.
  cairo_new_path(cr);
  edge(-half, true);
  edge(half, false);
  cairo_close_path(cr);
  fillVertical(cr, crown - half, mid(x0) + half, pal::gold, pal::bronze);
  cairo_new_path(cr);
  edge(-half, true);
  edge(half, false);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 0.012 * h);
  pen.color(pal::ultraDarkYellow, 0.8);
  cairo_stroke(cr);
  // A light seam along its upper edge, and a darker one along its lower edge.
  auto seam = [&](double dy, Rgb color, double alpha) {
    cairo_new_path(cr);
    for (int i = 0; i <= kSteps; ++i) {
      const double x = x0 + 0.02 * w + (x1 - x0 - 0.04 * w) * i / kSteps;
      cairo_line_to(cr, x, mid(x) + dy);
    }
    cairo_set_line_width(cr, 0.014 * h);
    pen.color(color, alpha);
    cairo_stroke(cr);
  };
  seam(-half + 0.06 * h, pal::white, 0.45);
  seam(half - 0.05 * h, pal::ultraDarkYellow, 0.35);
  return {img, {}};
}

// The month's title: "رمضان كريم" in gold over a crescent and a star.
Painted title(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  {
    Pen pen(img);
    cairo_t* cr = *pen;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    crescentPath(cr, w * 0.12, h * 0.45, h * 0.3);
    goldFill(cr, h * 0.15, h * 0.75);
    kit::star(cr, w * 0.88, h * 0.4, h * 0.16, h * 0.07, 5);
    goldFill(cr, h * 0.24, h * 0.56);
  }
  TextStyle t;
  t.size = h * 0.5;
  t.fill = pal::yellow;
  t.outline = 6;
  t.outlineColor = kDeepNight;
  t.shadowDy = 3;
  drawText(img, "رمضان كريم", t, w / 2, h / 2, w * 0.66, h * 0.9);
  return {img, {}};
}

// Paper bunting: a cord with triangles of alternating colours, a star punched in the gold ones.
Painted bunting(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  const int n = 14;
  const double step = w / n;
  const Rgb colours[] = {pal::gold, kPlum, pal::red, pal::ocean};
  auto cordY = [&](double x) { return h * 0.12 + std::sin(x / w * M_PI) * h * 0.12; };
  for (int i = 0; i < n; ++i) {
    const double x0 = i * step + 2, x1 = (i + 1) * step - 2;
    cairo_move_to(cr, x0, cordY(x0));
    cairo_line_to(cr, x1, cordY(x1));
    cairo_line_to(cr, (x0 + x1) / 2, h * 0.96);
    cairo_close_path(cr);
    const Rgb c = colours[i % 4];
    fillVertical(cr, 0, h, lighter(c, 0.15), darker(c, 0.15));
    if (i % 4 == 0) {
      kit::star(cr, (x0 + x1) / 2, h * 0.45, step * 0.16, step * 0.07, 5);
      pen.color(pal::white, 0.8);
      cairo_fill(cr);
    }
  }
  cairo_move_to(cr, 0, cordY(0));
  for (int x = 0; x <= int(w); x += 4) cairo_line_to(cr, x, cordY(x));
  pen.color(pal::ultraDarkYellow);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  return {img, {}};
}

// The rope: a gold cord with twists, stretched by its users.
Painted rope(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_rectangle(cr, w * 0.2, 0, w * 0.6, h);
  pen.color(pal::bronze);
  cairo_fill(cr);
  for (double y = 0; y < h; y += w) {
    cairo_move_to(cr, w * 0.2, y);
    cairo_line_to(cr, w * 0.8, y + w * 0.6);
    pen.color(pal::yellow, 0.7);
    cairo_set_line_width(cr, w * 0.18);
    cairo_stroke(cr);
  }
  return {img, {}};
}

// The lantern: a ring at the top, a domed cap, glass panes that glow and a pointed foot.
Painted lantern(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height(), cx = w / 2;
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_set_line_width(cr, w * 0.06);
  cairo_arc(cr, cx, h * 0.06, w * 0.09, 0, 2 * M_PI);
  pen.color(pal::bronze);
  cairo_stroke(cr);
  // Cap.
  cairo_move_to(cr, cx - w * 0.4, h * 0.3);
  cairo_curve_to(cr, cx - w * 0.35, h * 0.16, cx - w * 0.1, h * 0.12, cx, h * 0.11);
  cairo_curve_to(cr, cx + w * 0.1, h * 0.12, cx + w * 0.35, h * 0.16, cx + w * 0.4, h * 0.3);
  cairo_close_path(cr);
  goldFill(cr, h * 0.11, h * 0.3);
  // Glass body.
  cairo_move_to(cr, cx - w * 0.38, h * 0.32);
  cairo_line_to(cr, cx + w * 0.38, h * 0.32);
  cairo_line_to(cr, cx + w * 0.28, h * 0.72);
  cairo_line_to(cr, cx - w * 0.28, h * 0.72);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, h * 0.52, 0, cx, h * 0.52, w * 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.97, 0.75);
  cairo_pattern_add_color_stop_rgb(g, 0.6, 1, 0.7, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.35, 0.1);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  pen.color(pal::ultraDarkYellow);
  cairo_set_line_width(cr, w * 0.05);
  cairo_stroke(cr);
  for (double f : {-0.13, 0.13}) {  // the frame's bars
    cairo_move_to(cr, cx + f * w * 1.4, h * 0.32);
    cairo_line_to(cr, cx + f * w, h * 0.72);
  }
  cairo_set_line_width(cr, w * 0.035);
  cairo_stroke(cr);
  // Foot.
  cairo_move_to(cr, cx - w * 0.32, h * 0.72);
  cairo_line_to(cr, cx + w * 0.32, h * 0.72);
  cairo_line_to(cr, cx + w * 0.16, h * 0.84);
  cairo_line_to(cr, cx, h * 0.98);
  cairo_line_to(cr, cx - w * 0.16, h * 0.84);
  cairo_close_path(cr);
  goldFill(cr, h * 0.72, h);
  return {img, {}};
}

Painted star(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  kit::star(cr, w / 2, h * 0.53, w * 0.47, w * 0.2, 5);
  goldFill(cr, 0, h);
  kit::star(cr, w / 2, h * 0.53, w * 0.3, w * 0.13, 5);
  pen.color(pal::yellow, 0.8);
  cairo_fill(cr);
  return {img, {}};
}

Painted moon(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  crescentPath(cr, w * 0.47, h * 0.55, std::min(w, h) * 0.43);
  goldFill(cr, 0, h);
  kit::star(cr, w * 0.72, h * 0.5, w * 0.11, w * 0.045, 5);
  pen.color(pal::yellow);
  cairo_fill(cr);
  return {img, {}};
}

// The Ramadan cannon, facing right: a dark bronze barrel raised a little over a wooden
// carriage on two spoked wheels, a gold ring at its mouth.
Painted cannon(const json& e) {
  Image img = blank(e);
  const double w = img.width(), h = img.height();
  Pen pen(img);
  cairo_t* cr = *pen;
  const Rgb wood = hex("#7a4a22"), darkWood = hex("#4e2d12"), iron = hex("#3a3f46");
  // Carriage.
  cairo_move_to(cr, w * 0.12, h * 0.78);
  cairo_line_to(cr, w * 0.22, h * 0.5);
  cairo_line_to(cr, w * 0.62, h * 0.5);
  cairo_line_to(cr, w * 0.7, h * 0.78);
  cairo_close_path(cr);
  fillVertical(cr, h * 0.5, h * 0.78, wood, darkWood);
  // Barrel, raised by 12 degrees, turning about its breech.
  cairo_save(cr);
  cairo_translate(cr, w * 0.2, h * 0.46);
  cairo_rotate(cr, -12 * M_PI / 180);
  cairo_arc(cr, 0, 0, h * 0.17, M_PI / 2, 3 * M_PI / 2);
  cairo_line_to(cr, w * 0.72, -h * 0.11);
  cairo_line_to(cr, w * 0.72, h * 0.11);
  cairo_close_path(cr);
  fillVertical(cr, -h * 0.17, h * 0.17, hex("#8a6a3a"), hex("#3e2c14"));
  roundedRect(cr, w * 0.66, -h * 0.15, w * 0.09, h * 0.3, h * 0.04);
  pen.color(pal::gold);
  cairo_fill(cr);
  roundedRect(cr, w * 0.3, -h * 0.14, w * 0.04, h * 0.28, h * 0.02);
  pen.color(pal::bronze);
  cairo_fill(cr);
  cairo_restore(cr);
  // Wheels.
  for (double cx : {w * 0.28, w * 0.56}) {
    const double r = h * 0.19, cy = h * 0.78;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    pen.color(darkWood);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    pen.color(wood);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.16);
    pen.color(darkWood);
    for (int k = 0; k < 4; ++k) {
      const double a = k * M_PI / 4;
      cairo_move_to(cr, cx - std::cos(a) * r * 0.78, cy - std::sin(a) * r * 0.78);
      cairo_line_to(cr, cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78);
      cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * M_PI);
    pen.color(iron);
    cairo_fill(cr);
  }
  return {img, {}};
}

}  // namespace

void addRamadanPainters(std::map<std::string, Painter>& into) {
  into["ramadanArt"] = [](const json& e) -> Painted {
    const std::string what = param(e, "what");
    if (what == "popup") return popupFrame(e);
    if (what == "rays") return rays(e);
    if (what == "header") return yellowHeader(e);
    if (what == "title") return title(e);
    if (what == "bunting") return bunting(e);
    if (what == "rope") return rope(e);
    if (what == "lantern") return lantern(e);
    if (what == "star") return star(e);
    if (what == "moon") return moon(e);
    if (what == "cannon") return cannon(e);
    throw std::runtime_error("ramadanArt: unknown picture " + what);
  };
}

}  // namespace artgen
