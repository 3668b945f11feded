// Reading the generated asset folder: JSON, PNG headers and pixels, frame tables, the art
// manifest with the manifests it includes.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/image_provider.hpp"

namespace assets_test {

namespace fs = std::filesystem;
using nlohmann::json;

inline const fs::path kAssets = PV_ASSETS_DIR;
inline const fs::path kSource = PV_SOURCE_DIR;

json readJson(const fs::path& p);  // null when missing, discarded when malformed
std::vector<unsigned char> readBytes(const fs::path& p, size_t max = SIZE_MAX);
// Width and height from the PNG header; {0, 0} when the file is not a PNG.
std::pair<int, int> pngSize(const fs::path& p);
// The decoded picture, or nullptr.
std::shared_ptr<platform::render::CairoImage> readPicture(const fs::path& p);

struct Rect {
  int x, y, w, h;
};
Rect rectOf(const json& f);

// The map's island table (assets/map/islands.json).
const json& islandTable();
// The art manifest with the files of the manifests it includes, those drawn per island
// expanded to one entry per island at its size.
const json& manifest();
json descriptorOf(const std::string& rel);
json namesOf(const std::string& rel);
// Frames inside the sheet, none overlapping another or touching it (one pixel apart).
void expectPacked(const std::string& rel, const json& d);

}  // namespace assets_test
