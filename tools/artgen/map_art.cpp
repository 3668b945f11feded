/*
 * Serves the picture painters with shared state and drawing tools. The state is set up in order:
 * useMapData names the data folder, expandIslandEntries rewrites the manifest from that data, and
 * useManifest then keeps a pointer to the result; painters read both later through mapData and
 * manifestEntry. The kit helpers build cairo paths first and paint them second, so shapes added in
 * a row are painted together by the next fill or stroke. The packing helpers turn finished cells
 * into one picture plus the frames that say where each cell lies.
 */
#include "map_art.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <mutex>
#include <stdexcept>

namespace artgen {

using nlohmann::json;

std::map<std::string, Painter> withMapPainters(std::map<std::string, Painter> base) {
  for (auto add : {addFlagPainters, addDecorPainters, addMapUiPainters, addIslandPainters, addFriendsPainters,
                    addFlowsPainters, addRamadanPainters, addRamadanHomePainters, addDefeatPainters, addCalendarPainters,
                    addPromoPainters, addEventPainters, addAccountPainters}) {
    // Each function fills its own empty table, so a name already taken in base is caught by the
    // emplace below instead of being silently replaced.
    std::map<std::string, Painter> more;
    add(more);
    for (auto& [name, painter] : more)
      if (!base.emplace(name, painter).second) throw std::logic_error("painter named twice: " + name);
  }
  return base;
}

namespace {
std::filesystem::path gMapDir;
std::mutex gMapMutex;
// Parsed files by name, null for a file that could not be opened. mapData hands out references
// into this map; they stay valid because a std::map does not move its nodes and entries are not
// changed or erased once stored.
std::map<std::string, json> gMapFiles;
}  // namespace

void useMapData(const std::filesystem::path& dir) { gMapDir = dir; }

// Replaces the manifest's "files" with plain entries. With islands a and b, one "each" entry with
// path p/{key}.png becomes p/a.png and p/b.png, in the order of islands.json; other entries keep
// their place. It must run before useManifest and before anything holds references into "files".
void expandIslandEntries(json& manifest) {
  json out = json::array();
  std::set<std::string> missing;
  for (json& e : manifest.at("files")) {
    const bool perIsland = e.contains("each") || e.contains("island");
    const std::string needs = perIsland ? "islands.json" : e.value("needs", "");
    if (!needs.empty() && mapData(needs).is_null()) {  // drawn once the map data is there
      missing.insert(needs);
      continue;
    }
    if (!perIsland) {
      out.push_back(std::move(e));
      continue;
    }
    for (const json& isl : mapData("islands.json")) {
      const std::string key = isl.at("key");
      if (e.contains("island") && e["island"] != key) continue;
      json one = e;
      one.erase("each");
      one.erase("island");
      std::string path = one.at("path");
      // Replaces the first "{key}" only; 5 is its length. A path without it stays as it is.
      if (auto at = path.find("{key}"); at != std::string::npos) path.replace(at, 5, key);
      one["path"] = path;
      // Sizes may be fractions in the map data, but pictures need whole pixels: 120.5 becomes 121.
      one["width"] = std::lround(isl.at("width").get<double>());
      one["height"] = std::lround(isl.at("height").get<double>());
      one["params"]["key"] = key;
      out.push_back(std::move(one));
    }
  }
  for (const std::string& f : missing) std::cerr << "artgen: no map data " << f << ": the pictures drawn from it wait for it\n";
  manifest["files"] = std::move(out);
}

namespace {
// Not owned: the manifest given to useManifest must outlive every painter call.
const json* gManifest = nullptr;
}  // namespace

void useManifest(const json& manifest) { gManifest = &manifest; }

const json& manifestEntry(const std::string& path) {
  if (gManifest)
    for (const json& e : gManifest->at("files"))
      if (e.at("path") == path) return e;
  throw std::runtime_error("no manifest entry for " + path);
}

// The lock covers the lookup, the reading and the storing, so painters on several threads parse a
// file once. A file that cannot be opened is remembered as null and not tried again; invalid JSON
// throws before anything is stored.
const json& mapData(const std::string& file) {
  static const json none;
  std::lock_guard<std::mutex> lock(gMapMutex);
  auto it = gMapFiles.find(file);
  if (it != gMapFiles.end()) return it->second;
  json j;
  if (!gMapDir.empty()) {
    std::ifstream in(gMapDir / file);
    if (in) {
      j = json::parse(in, nullptr, false);
      if (j.is_discarded()) throw std::runtime_error("map data " + file + " is not valid JSON");
    }
  }
  return gMapFiles[file] = j.is_null() ? none : j;
}

namespace kit {

void poly(cairo_t* cr, const std::vector<Pt>& pts, bool close) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  if (close) cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Scaling by zero would put the cairo context into an error state and stop all later drawing on
  // it.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restoring drops the scale but keeps the path, so a later stroke has an even width all round.
  cairo_restore(cr);
}

// Places 2 * points corners at equal angles, switching between the two radii. Five points give ten
// corners 36 degrees apart; a rotation of -90 puts the first tip at the top.
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg) {
  const double rot = rotDeg * M_PI / 180;
  for (int k = 0; k < 2 * points; ++k) {
    double a = rot + k * M_PI / points, r = k % 2 ? rIn : rOut;
    if (k == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

namespace {
// Adds the segment from p1 to p2; the current point must already be p1. The neighbours p0 and p3
// set the slopes: for x values 0, 6, 12, 18 the control points fall at 8 and 10.
void catmull(cairo_t* cr, const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3) {
  cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                 p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
}
}  // namespace

void smoothClosed(cairo_t* cr, const std::vector<Pt>& p) {
  const size_t n = p.size();
  if (n < 3) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 0; i < n; ++i) catmull(cr, p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n]);
  cairo_close_path(cr);
}

void smoothOpen(cairo_t* cr, const std::vector<Pt>& p) {
  const size_t n = p.size();
  if (n < 2) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  // An end has no outer neighbour, so the end point itself stands in for it; two points give a
  // straight line.
  for (size_t i = 0; i + 1 < n; ++i) catmull(cr, p[i ? i - 1 : 0], p[i], p[i + 1], p[std::min(n - 1, i + 2)]);
}

void fill(cairo_t* cr, Rgb c, double a) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
  cairo_fill(cr);
}

void stroke(cairo_t* cr, Rgb c, double width, double a) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void ink(cairo_t* cr, Rgb c, double line, double edgeDark, double a) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
  cairo_fill_preserve(cr);
  if (line > 0) {
    Rgb e = darker(c, edgeDark);
    stroke(cr, e, line, a);
  } else {
    // Without an outline the kept path must be dropped, or the next shape would be painted
    // together with this one.
    cairo_new_path(cr);
  }
}

void vertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double a) {
  fillVertical(cr, y0, y1, top, bottom, a);
}

void radial(cairo_t* cr, double cx, double cy, double r, Rgb inner, double innerA, Rgb outer, double outerA) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, innerA);
  cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, outerA);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void shadow(Image& img, const std::function<void(cairo_t*)>& shape, double dx, double dy, int radius, double alpha) {
  img.blit(shadowOf(img.width(), img.height(), shape, dx, dy, radius, {0, 0.1, 0.15}, alpha), 0, 0);
}

// Leaves the four results untouched when it returns false.
bool inkBox(const Image& img, int* x, int* y, int* w, int* h) {
  int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int r = 0; r < img.height(); ++r) {
    const uint32_t* row = img.row(r);
    for (int c = 0; c < img.width(); ++c)
      if (row[c] >> 24) {
        x0 = std::min(x0, c);
        x1 = std::max(x1, c);
        y0 = std::min(y0, r);
        y1 = std::max(y1, r);
      }
  }
  if (x1 < 0) return false;
  *x = x0, *y = y0, *w = x1 - x0 + 1, *h = y1 - y0 + 1;
  return true;
}

namespace {
Painted packCells(const json& e, const std::vector<Cell>& cells, bool trim) {
  std::vector<Piece> pieces;
  std::vector<Frame> boxes;
  for (const Cell& c : cells) {
    Frame b{c.name, 0, 0, c.image.width(), c.image.height()};
    if (trim) {
      if (!inkBox(c.image, &b.x, &b.y, &b.width, &b.height)) throw std::runtime_error("empty frame " + c.name);
      b.trimmed = true;
      b.sourceX = b.x, b.sourceY = b.y, b.sourceWidth = c.image.width(), b.sourceHeight = c.image.height();
    }
    boxes.push_back(b);
    // Unnamed cells get their number as a name so the packer can tell them apart.
    pieces.push_back({c.name.empty() ? "#" + std::to_string(pieces.size()) : c.name, b.width, b.height});
  }
  Sheet sheet;
  sheet.width = e.at("width");
  sheet.height = e.at("height");
  auto placed = pack(sheet.width, sheet.height, pieces, {});
  if (!placed) throw std::runtime_error("frames do not fit in the sheet");
  Image img = blank(e);
  for (size_t i = 0; i < cells.size(); ++i) {
    Frame f = boxes[i];
    // Until here f.x and f.y are the box inside the cell; the blit needs them before they become
    // the place on the sheet. Placement i is taken for cell i, so pack must keep the order of the
    // pieces.
    img.blit(cells[i].image.cut(f.x, f.y, f.width, f.height), (*placed)[i].x, (*placed)[i].y);
    f.x = (*placed)[i].x;
    f.y = (*placed)[i].y;
    sheet.frames.push_back(f);
  }
  return {img, sheet};
}
}  // namespace

Painted packTrimmed(const json& e, const std::vector<Cell>& cells) { return packCells(e, cells, true); }
Painted packWhole(const json& e, const std::vector<Cell>& cells) { return packCells(e, cells, false); }

// The frames come from the manifest in its order. A trimmed frame is cut from the cell at its
// source offset, an untrimmed one from the top left corner.
Painted drawFixedFrames(const json& e, const std::function<Image(int, const Frame&)>& draw) {
  Sheet sheet = layoutSheet(e, {});
  Image img = blank(e);
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const Frame& f = sheet.frames[i];
    Image cell = draw(static_cast<int>(i), f);
    const int sx = f.trimmed ? f.sourceX : 0, sy = f.trimmed ? f.sourceY : 0;
    img.blit(cell.cut(sx, sy, f.width, f.height), f.x, f.y);
  }
  return {img, sheet};
}

double rnd(int i, int seed) { return hash01(i, 7919, seed); }

void text(cairo_t* cr, const std::string& t, const std::string& font, double size, double cx, double cy, Rgb c,
          double maxW, double outline, Rgb outlineColor) {
  PangoLayout* layout = makeLayout(cr, t, font, size);
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  const double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
  // Only ever shrinks. The inner max keeps an empty text from dividing by zero.
  const double s = std::min(1.0, maxW / std::max(1.0, iw + 2 * outline));
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -(ink.x / double(PANGO_SCALE) + iw / 2), -(ink.y / double(PANGO_SCALE) + ih / 2));
  pango_cairo_update_layout(cr, layout);
  pango_cairo_layout_path(cr, layout);
  if (outline > 0) {
    cairo_set_source_rgb(cr, outlineColor.r, outlineColor.g, outlineColor.b);
    // Half of the stroke lies under the fill painted next, hence the doubling; dividing by s
    // undoes the scale, so an outline of 5 shows as 5 even when s is 0.5.
    cairo_set_line_width(cr, 2 * outline / s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_fill(cr);
  cairo_restore(cr);
  g_object_unref(layout);
}

}  // namespace kit
}  // namespace artgen
