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

// The frame table of a sheet entry: fixed frames as written, packed pieces placed around them.
// Throws std::runtime_error with a readable message when the pieces do not fit.
Sheet layoutSheet(const nlohmann::json& entry, const std::vector<Piece>& pieces);

// Pieces of the two tile sheets (names and sizes), shared with the contact sheet.
std::vector<Piece> tilePieces();
std::vector<Piece> crossTilePieces();

}  // namespace artgen
