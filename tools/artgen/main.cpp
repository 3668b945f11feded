// artgen: draws every art file of the game from the art manifest, and the puzzle pictures from
// the reviewed picture word pool, into the asset folder of the build tree.
//
//   artgen generate --manifest art.json --pictures pictures.json --assets <assets dir> [--sheets sheets.json]
//                   [--map-data <dir>] [--hidden-words hidden_words.json]
//   artgen contact-sheet --assets <assets dir> --out sheet.png
//                        [--map-out map.png --manifest art.json --map-data <dir>]
//
// A manifest may name further manifests beside it under "include"; their files are added.
// The map data folder (assets/map) gives the island pictures their sizes and spots.
//
// The font set-up (fonts/fonts.conf under the asset folder) must have run first: titles and
// digits are drawn with the game's own fonts.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "contact_sheet.hpp"
#include "hidden_words.hpp"
#include "gfx.hpp"
#include "map_art.hpp"
#include "painters.hpp"
#include "painters_levels.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace artgen;

namespace {

std::mutex gPrint;

void fail(const std::string& what) {
  std::lock_guard<std::mutex> lock(gPrint);
  std::cerr << "artgen: " << what << "\n";
}

json readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  try {
    return json::parse(in);
  } catch (const json::exception& ex) {
    throw std::runtime_error(path.string() + ": " + ex.what());
  }
}

// The manifest with the files of the manifests it includes appended.
json readManifest(const fs::path& path) {
  json m = readJson(path);
  for (const json& inc : m.value("include", json::array())) {
    json part = readJson(path.parent_path() / inc.get<std::string>());
    for (json& f : part.at("files")) m["files"].push_back(std::move(f));
  }
  return m;
}

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Emoji code points as lower-case hex joined by "-", without variation selectors.
std::string emojiKey(const std::string& utf8) {
  std::string key;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
    for (int k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += len;
    if (cp == 0xFE0F) continue;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", cp);
    if (!key.empty()) key += "-";
    key += buf;
  }
  return key;
}

// A colour emoji on a transparent square, scaled to fill it with a small margin. The glyph is
// drawn at its own size on a roomy scratch picture first and measured by its pixels: the
// layout's ink box of a colour glyph can be smaller than what it paints, which would cut the
// picture at its edges.
Image drawEmoji(const std::string& emoji, int size) {
  // A lone code point may default to text presentation: ask for the colour picture.
  std::string text = emoji;
  if (emojiKey(emoji).find('-') == std::string::npos) text += "\xEF\xB8\x8F";
  constexpr int kScratch = 320;
  Image scratch(kScratch, kScratch);
  {
    Pen p(scratch);
    PangoLayout* layout = makeLayout(*p, text, "Noto Color Emoji", 109);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    if (ink.width <= 0 || ink.height <= 0) {
      g_object_unref(layout);
      throw std::runtime_error("emoji " + emoji + " has no picture");
    }
    cairo_translate(*p, kScratch / 2.0 - (ink.x + ink.width / 2.0), kScratch / 2.0 - (ink.y + ink.height / 2.0));
    pango_cairo_show_layout(*p, layout);
    g_object_unref(layout);
  }
  cairo_surface_flush(scratch.surface());
  int x0 = kScratch, y0 = kScratch, x1 = -1, y1 = -1;
  for (int y = 0; y < kScratch; ++y) {
    const uint32_t* row = scratch.row(y);
    for (int x = 0; x < kScratch; ++x) {
      if ((row[x] >> 24) < 8) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < x0) throw std::runtime_error("emoji " + emoji + " paints nothing");
  if (x0 == 0 || y0 == 0 || x1 == kScratch - 1 || y1 == kScratch - 1)
    throw std::runtime_error("emoji " + emoji + " is larger than its scratch picture");
  const double w = x1 - x0 + 1, h = y1 - y0 + 1;
  const double s = size * 0.94 / std::max(w, h);
  Image img(size, size);
  Pen p(img);
  cairo_translate(*p, size / 2.0, size / 2.0);
  cairo_scale(*p, s, s);
  cairo_translate(*p, -(x0 + w / 2.0), -(y0 + h / 2.0));
  cairo_set_source_surface(*p, scratch.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(*p), CAIRO_FILTER_BEST);
  cairo_paint(*p);
  return img;
}

// Runs jobs on a few threads; returns false when any job failed (each failure printed).
bool runAll(const std::vector<std::function<void()>>& jobs) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < jobs.size();) {
        try {
          jobs[i]();
        } catch (const std::exception& ex) {
          fail(ex.what());
          ok = false;
        }
      }
    });
  for (auto& t : threads) t.join();
  return ok;
}

int generateAll(const fs::path& manifestPath, const fs::path& picturesPath, const fs::path& assets,
                const fs::path& sheetsPath, const fs::path& hiddenWordsPath) {
  const fs::path fontsConf = fs::absolute(assets / "fonts" / "fonts.conf");
  if (!fs::exists(fontsConf) || !useFontConfig(fontsConf.string())) {
    fail("cannot load the game's fonts from " + fontsConf.string() + " (run the font set-up first)");
    return 1;
  }
  json manifest, pictures, sheets = {{"sheets", json::array()}}, hiddenWords = {{"maps", json::array()}};
  try {
    manifest = readManifest(manifestPath);
    pictures = readJson(picturesPath);
    if (!sheetsPath.empty()) sheets = readJson(sheetsPath);
    if (!hiddenWordsPath.empty()) hiddenWords = readJson(hiddenWordsPath);
  } catch (const std::exception& ex) {
    fail(ex.what());
    return 1;
  }

  try {
    expandIslandEntries(manifest);
  } catch (const std::exception& ex) {
    fail(ex.what());
    return 1;
  }
  useManifest(manifest);
  std::vector<std::function<void()>> jobs;
  for (const json& entry : manifest.at("files")) {
    jobs.push_back([&entry, &assets] {
      const std::string path = entry.at("path");
      const std::string name = entry.at("painter");
      Painted out;
      if (name == "emoji") {
        // A small picture cut from a colour emoji (square).
        const int size = entry.at("width");
        if (entry.at("height").get<int>() != size) throw std::runtime_error(path + ": an emoji picture is square");
        out.image = drawEmoji(entry.at("params").at("emoji").get<std::string>(), size);
      } else if (name == "avatarFace") {
        // A built-in avatar: a face emoji on a coloured disc (the screens clip it round).
        const int size = entry.at("width");
        if (entry.at("height").get<int>() != size) throw std::runtime_error(path + ": an avatar picture is square");
        const auto& params = entry.at("params");
        out.image = Image(size, size);
        Image face = drawEmoji(params.at("emoji").get<std::string>(), static_cast<int>(size * 0.74));
        {
          Pen p(out.image);
          const Rgb bg = hex(params.at("bg").get<std::string>());
          cairo_arc(*p, size / 2.0, size / 2.0, size / 2.0, 0, 2 * 3.14159265358979);
          p.color(bg);
          cairo_fill(*p);
        }
        out.image.blit(face, (size - face.width()) / 2, size - face.height() - static_cast<int>(size * 0.06));
      } else {
        auto it = painters().find(name);
        if (it == painters().end()) throw std::runtime_error(path + ": no painter named " + name);
        try {
          out = it->second(entry);
        } catch (const std::exception& ex) {
          throw std::runtime_error(path + ": " + ex.what());
        }
      }
      if (out.image.width() != entry.at("width").get<int>() || out.image.height() != entry.at("height").get<int>())
        throw std::runtime_error(path + ": painted at the wrong size");
      const fs::path file = assets / path;
      fs::create_directories(file.parent_path());
      if (!out.image.writePng(file.string())) throw std::runtime_error("cannot write " + file.string());
      if (out.sheet) {
        fs::path desc = file;
        desc.replace_extension(".json");
        writeText(desc, descriptorJson(*out.sheet).dump(1) + "\n");
        if (entry.at("sheet").value("names", false)) {
          fs::path names = file;
          names.replace_extension(".names.json");
          writeText(names, namesJson(*out.sheet).dump(1) + "\n");
        }
      }
    });
  }

  // Puzzle pictures, and their index beside them. A picture that does not zoom stands at its
  // own size in the band below the board's header (373 units high), so they are drawn to fill
  // most of it; crossword clue pictures stand in the same band.
  constexpr int kPictureSize = 340;
  const fs::path picDir = assets / "x" / "pictures";
  json index = json::array();
  for (const json& p : pictures.at("pictures")) {
    const std::string emoji = p.at("emoji");
    const std::string rel = "x/pictures/" + emojiKey(emoji) + ".png";
    index.push_back({{"word", p.at("word")}, {"emoji", emoji}, {"theme", p.at("theme")}, {"image", rel}});
    jobs.push_back([emoji, rel, &assets] {
      Image img = drawEmoji(emoji, kPictureSize);
      fs::create_directories((assets / rel).parent_path());
      if (!img.writePng((assets / rel).string())) throw std::runtime_error("cannot write " + rel);
    });
  }

  // Picture sheets of the generated levels.
  for (auto& job : levelSheetJobs(sheets, assets, drawEmoji)) jobs.push_back(std::move(job));
  // The hidden-word maps of the syllable levels: scene pictures, mark sheets, map data.
  for (auto& job : hiddenWordJobs(hiddenWords, assets)) jobs.push_back(std::move(job));

  if (!runAll(jobs)) return 1;
  try {
    writeText(picDir / "pictures.json", index.dump(1) + "\n");
  } catch (const std::exception& ex) {
    fail(ex.what());
    return 1;
  }
  return 0;
}

int usage() {
  std::cerr << "usage: artgen generate --manifest art.json --pictures pictures.json --assets DIR [--sheets sheets.json]\n"
               "                       [--map-data DIR] [--hidden-words FILE]\n"
               "       artgen contact-sheet --assets DIR --out sheet.png [--crop x,y,w,h --scale s]\n"
               "                            [--map-out map.png --manifest art.json --map-data DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string mode = argv[1];
  std::map<std::string, std::string> opt;
  for (int i = 2; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  if (mode == "generate") {
    if (!opt.count("--manifest") || !opt.count("--pictures") || !opt.count("--assets")) return usage();
    if (opt.count("--map-data")) useMapData(opt["--map-data"]);
    return generateAll(opt["--manifest"], opt["--pictures"], opt["--assets"], opt.count("--sheets") ? opt["--sheets"] : "",
                       opt.count("--hidden-words") ? opt["--hidden-words"] : "");
  }
  if (mode == "contact-sheet") {
    if (!opt.count("--assets") || !opt.count("--out")) return usage();
    const fs::path fontsConf = fs::absolute(fs::path(opt["--assets"]) / "fonts" / "fonts.conf");
    if (!useFontConfig(fontsConf.string())) {
      fail("cannot load the game's fonts from " + fontsConf.string());
      return 1;
    }
    try {
      if (opt.count("--map-data")) useMapData(opt["--map-data"]);
      // With --map-out the crop applies to the map sheet.
      const std::string crop = opt.count("--crop") ? opt["--crop"] : "";
      const double scale = opt.count("--scale") ? std::stod(opt["--scale"]) : 1.0;
      const bool map = opt.count("--map-out") > 0;
      int rc = contactSheet(opt["--assets"], opt["--out"], map ? "" : crop, scale);
      if (rc == 0 && map) {
        if (!opt.count("--manifest")) return usage();
        rc = mapContactSheet(opt["--assets"], opt["--map-out"], opt["--manifest"], crop, scale);
      }
      return rc;
    } catch (const std::exception& ex) {
      fail(ex.what());
      return 1;
    }
  }
  return usage();
}
