// Painters: one per family of art file. Each draws its file at the manifest's exact size and,
// for sheets, gives the frame table it drew.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "gfx.hpp"
#include "sheet.hpp"

namespace artgen {

struct Painted {
  Image image;
  std::optional<Sheet> sheet;
};

// entry: one element of the manifest's "files" (path, width, height, painter, params, sheet).
using Painter = std::function<Painted(const nlohmann::json& entry)>;

const std::map<std::string, Painter>& painters();

// The base table with the painters of the map art added (map_art.cpp).
std::map<std::string, Painter> withMapPainters(std::map<std::string, Painter> base);

// Helpers shared by the painter files.
std::string param(const nlohmann::json& e, const char* key, const std::string& fallback = "");
Image blank(const nlohmann::json& e);  // a transparent image at the entry's size
double hash01(int x, int y, int seed);  // small deterministic noise in [0, 1]
// A gold coin centred on (cx, cy); turn is the cosine of its rotation about the vertical axis.
void drawCoin(cairo_t* cr, double cx, double cy, double rx, double ry, double turn);

// The frame table of a sheet entry: fixed frames as written, packed pieces placed around them.
// Throws std::runtime_error with a readable message when the pieces do not fit.
Sheet layoutSheet(const nlohmann::json& entry, const std::vector<Piece>& pieces);

// Pieces of the two tile sheets (names and sizes), shared with the contact sheet.
std::vector<Piece> tilePieces();
std::vector<Piece> crossTilePieces();

// The word-syllables screen's field, signs and hint-header pieces (painters_syll.cpp).
Painted paintSyllArt(const nlohmann::json& entry);

}  // namespace artgen
