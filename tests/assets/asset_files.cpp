/*
 * Turns files on disk into JSON values, bytes and picture sizes for the asset tests, and gathers
 * the manifest entries into one flat list. The island table and the merged manifest are read at
 * first use and then kept, so later calls share one copy. A file that cannot be read yields a null
 * or empty value, which the tests check before they look inside.
 */
#include "asset_files.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assets_test {

json readJson(const fs::path& p) {
  std::ifstream in(p);
  if (!in) return json();
  // The false turns exceptions off. A discarded value fails is_object() just as null does, so one
  // check covers both failures.
  return json::parse(in, nullptr, false);
}

std::vector<unsigned char> readBytes(const fs::path& p, size_t max) {
  std::ifstream in(p, std::ios::binary);
  std::vector<unsigned char> out;
  char c;
  while (out.size() < max && in.get(c)) out.push_back(static_cast<unsigned char>(c));
  return out;
}

std::pair<int, int> pngSize(const fs::path& p) {
  auto b = readBytes(p, 24);
  static const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin()) || std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
    return {0, 0};
  // PNG stores numbers with the high byte first: 00 00 01 E6 is 1 * 256 + 230 = 486.
  auto be = [&](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
  return {be(16), be(20)};
}

Rect rectOf(const json& f) { return {f.at("x"), f.at("y"), f.at("width"), f.at("height")}; }

const json& islandTable() {
  static const json t = readJson(kSource / "assets/map/islands.json");
  return t;
}

const json& manifest() {
  static const json m = [] {
    json all = readJson(kSource / "assets/manifest/art.json");
    if (!all.is_object()) return all;
    for (const json& inc : all.value("include", json::array())) {
      json part = readJson(kSource / "assets/manifest" / inc.get<std::string>());
      // One unreadable include voids the whole manifest, so tests fail instead of checking a
      // shorter list.
      if (!part.is_object()) return json();
      for (const json& f : part.at("files")) {
        if (!f.contains("each") && !f.contains("island")) {
          // Pictures drawn from a map data file exist once the file does.
          if (!f.contains("needs") || fs::exists(kSource / "assets/map" / f["needs"].get<std::string>()))
            all["files"].push_back(f);
          continue;
        }
        // Drawn per island at the island's size: one entry per island it names (none before the
        // map data exists).
        if (!islandTable().is_array()) continue;
        for (const json& isl : islandTable()) {
          // An entry without "island" goes on for each island; one with it is kept for the
          // matching key only.
          if (f.contains("island") && f["island"] != isl.at("key")) continue;
          // Work on a copy: f must keep its {key} for the next island.
          json one = f;
          std::string path = one.at("path");
          if (auto at = path.find("{key}"); at != std::string::npos) path.replace(at, 5, isl.at("key").get<std::string>());
          one["path"] = path;
          one["width"] = std::lround(isl.at("width").get<double>());
          one["height"] = std::lround(isl.at("height").get<double>());
          all["files"].push_back(one);
        }
      }
    }
    return all;
  }();
  return m;
}

json descriptorOf(const std::string& rel) {
  fs::path p = kAssets / rel;
  return readJson(p.replace_extension(".json"));
}

json namesOf(const std::string& rel) {
  fs::path p = kAssets / rel;
  return readJson(p.replace_extension(".names.json"));
}

void expectPacked(const std::string& rel, const json& d) {
  const int W = d.at("sheetContentWidth"), H = d.at("sheetContentHeight");
  const json& frames = d.at("frames");
  for (size_t i = 0; i < frames.size(); ++i) {
    Rect a = rectOf(frames[i]);
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= W && a.y + a.h <= H) << rel << " frame " << i + 1;
    for (size_t k = i + 1; k < frames.size(); ++k) {
      Rect b = rectOf(frames[k]);
      // The + 1 demands a free pixel: a frame at x 1, 64 wide, lets its right neighbour start at
      // 66 but not at 65.
      bool apart = a.x + a.w + 1 <= b.x || b.x + b.w + 1 <= a.x || a.y + a.h + 1 <= b.y || b.y + b.h + 1 <= a.y;
      EXPECT_TRUE(apart) << rel << ": frames " << i + 1 << " and " << k + 1 << " overlap or touch";
    }
  }
}

std::shared_ptr<platform::render::CairoImage> readPicture(const fs::path& p) {
  auto bytes = readBytes(p);
  return platform::render::decodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace assets_test
