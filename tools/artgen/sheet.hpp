// Frame tables of sprite and image sheets, and the packer that places named pieces.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace artgen {

struct Frame {
  std::string name;  // empty for unnamed frames
  int x = 0, y = 0, width = 0, height = 0;
  bool trimmed = false;
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

struct Sheet {
  int width = 0, height = 0;
  std::vector<Frame> frames;  // in frame-number order (frame 1 first)
  const Frame* find(const std::string& name) const;
};

// Descriptor form read by the game: frames, sheetContentWidth, sheetContentHeight.
nlohmann::json descriptorJson(const Sheet& sheet);
// Frame name -> frame number (from 1), for sheets whose frames have names.
nlohmann::json namesJson(const Sheet& sheet);
Sheet sheetFromDescriptor(const nlohmann::json& j);
std::vector<Frame> framesFromJson(const nlohmann::json& list);

struct Piece {
  std::string name;
  int width = 0, height = 0;
};

// Places the pieces in a sheet of the given size, one pixel apart and one pixel from the
// top and left edges, keeping the pre-placed frames where they are. Returns the frames in
// the order of `pieces`, or nothing when they do not fit. Deterministic.
std::optional<std::vector<Frame>> pack(int sheetW, int sheetH, const std::vector<Piece>& pieces,
                                       const std::vector<Frame>& fixed);

// Names in code-point order (frame numbering of the tile sheets).
std::vector<std::string> sortedNames(std::vector<std::string> names);

}  // namespace artgen
