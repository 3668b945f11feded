// The map art: flags, island tokens and pictures, the scenery decorations and their sheets, the
// map and home pieces and the fortune wheel. Shared helpers of those painter files.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gfx.hpp"
#include "painters.hpp"
#include "sheet.hpp"

namespace artgen {

struct Pt {
  double x = 0, y = 0;
};

namespace kit {

// Path builders (they add to the current path).
void poly(cairo_t* cr, const std::vector<Pt>& pts, bool close = true);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg = -90);
// A smooth closed curve through the points (Catmull-Rom turned into Bezier segments).
void smoothClosed(cairo_t* cr, const std::vector<Pt>& pts);
void smoothOpen(cairo_t* cr, const std::vector<Pt>& pts);

// Painting the current path, which is consumed.
void fill(cairo_t* cr, Rgb c, double a = 1);
void stroke(cairo_t* cr, Rgb c, double width, double a = 1);
// The cartoon look: the fill and a darker outline of the same colour.
void ink(cairo_t* cr, Rgb c, double line = 2, double edgeDark = 0.45, double a = 1);
void vertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double a = 1);
void radial(cairo_t* cr, double cx, double cy, double r, Rgb inner, double innerA, Rgb outer, double outerA);

// A soft shadow of a shape, offset and blurred, drawn into the image below what follows.
void shadow(Image& img, const std::function<void(cairo_t*)>& shape, double dx, double dy, int radius,
            double alpha = 0.35);

// The smallest box holding every pixel with some alpha; false for an empty image.
bool inkBox(const Image& img, int* x, int* y, int* w, int* h);

// Draws each cell (all of one source size), cuts it to its ink box and packs the trimmed frames
// into a sheet of the entry's size, in the order given. The frames carry their source boxes.
struct Cell {
  std::string name;
  Image image;
};
Painted packTrimmed(const nlohmann::json& e, const std::vector<Cell>& cells);
// The same without trimming: each cell keeps its whole size.
Painted packWhole(const nlohmann::json& e, const std::vector<Cell>& cells);

// Every frame of a sheet whose rectangles the manifest fixes, drawn by one function of the
// frame number (from 0) into an image of the frame's source size.
Painted drawFixedFrames(const nlohmann::json& e, const std::function<Image(int index, const Frame&)>& draw);

double rnd(int i, int seed);  // hash01 of one index

// A text centred on (cx, cy) by its ink box, in the current transform, scaled down to maxW.
void text(cairo_t* cr, const std::string& t, const std::string& font, double size, double cx, double cy, Rgb c,
          double maxW = 1e9, double outline = 0, Rgb outlineColor = {0, 0, 0});
}  // namespace kit

// Map data (assets/map): read once when generation starts; empty when it was not given.
void useMapData(const std::filesystem::path& dir);
const nlohmann::json& mapData(const std::string& file);  // the parsed file, or null

// Manifest entries drawn per island: {"each": "island", "path": ".../{key}.png"} stands for one
// entry per island of the map data, and {"island": key, ...} takes that island's size; both get
// the island's key as their "key" parameter. Entries with {"needs": file} are drawn from that
// map data file. Without their map data such entries are left out, with one console line.
void expandIslandEntries(nlohmann::json& manifest);

// The manifest being drawn, for painters that follow another file's entry.
void useManifest(const nlohmann::json& manifest);
const nlohmann::json& manifestEntry(const std::string& path);  // throws when there is none

// Painter tables of the map art files.
void addFlagPainters(std::map<std::string, Painter>& into);
void addDecorPainters(std::map<std::string, Painter>& into);
void addMapUiPainters(std::map<std::string, Painter>& into);
void addIslandPainters(std::map<std::string, Painter>& into);
void addFriendsPainters(std::map<std::string, Painter>& into);
void addFlowsPainters(std::map<std::string, Painter>& into);
void addRamadanPainters(std::map<std::string, Painter>& into);
void addRamadanHomePainters(std::map<std::string, Painter>& into);
void addDefeatPainters(std::map<std::string, Painter>& into);
void addCalendarPainters(std::map<std::string, Painter>& into);
void addPromoPainters(std::map<std::string, Painter>& into);
void addEventPainters(std::map<std::string, Painter>& into);
void addAccountPainters(std::map<std::string, Painter>& into);

// The flag of an island or team, drawn into the box (x, y, w, h) of the current transform.
void drawFlag(cairo_t* cr, const std::string& key, double x, double y, double w, double h);
bool hasFlag(const std::string& key);

}  // namespace artgen
