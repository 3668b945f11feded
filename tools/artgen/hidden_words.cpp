// The hidden-word maps of the syllable levels. Each map of the content file gives a picture
// (its name, its width; pictures are 500 high), the size of its mark sheet, the colour and
// opacity of the marks, the scene's colours and its words. From it this draws:
//
//   x/syll/<name>.png          the scene with every letter of every word written somewhere in
//                              it, one letter at a time: most words right to left, some down
//                              or up, never overlapping
//   x/syll/<name>_words.png    one white mark per letter, cut to the letter's ink box and packed
//                              in shelves; tinted by the game, a mark lies exactly over its letter
//   x/syll/<name>_words.json   the map's data module: the sheet descriptor (each frame with its
//                              trimmed-source box inside the picture), the colour, the opacity
//                              and the words in the order of their marks
//
// The letters are drawn at the largest size (34 down to 12) whose marks fit the sheet.
#include "hidden_words.hpp"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "gfx.hpp"

namespace artgen {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kPictureHeight = 500;
constexpr const char* kFont = "Noto Kufi Arabic Bold";

bool isMark(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

// The code points of a UTF-8 text, each with its byte range.
struct CodePoint {
  char32_t c;
  std::size_t at, len;
};
std::vector<CodePoint> codePoints(const std::string& s) {
  std::vector<CodePoint> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({c, i, len});
    i += len;
  }
  return out;
}

// A small deterministic generator per map.
struct Rng {
  uint64_t s;
  explicit Rng(const std::string& seed) : s(1469598103934665603ull) {
    for (unsigned char c : seed) s = (s ^ c) * 1099511628211ull;
  }
  double next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return double(s % 1000000) / 1000000.0;
  }
};

struct Ink {
  double x = 0, y = 0;  // ink origin relative to the layout
  int w = 0, h = 0;     // whole pixels
};

Ink inkOf(const std::string& letter, double size) {
  Image scratch(4, 4);
  Pen p(scratch);
  PangoLayout* layout = makeLayout(*p, letter, kFont, size);
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  g_object_unref(layout);
  const double x0 = std::floor(ink.x / double(PANGO_SCALE)), y0 = std::floor(ink.y / double(PANGO_SCALE));
  const double x1 = std::ceil((ink.x + ink.width) / double(PANGO_SCALE));
  const double y1 = std::ceil((ink.y + ink.height) / double(PANGO_SCALE));
  return {x0, y0, std::max(1, int(x1 - x0)), std::max(1, int(y1 - y0))};
}

void drawLetter(cairo_t* cr, const std::string& letter, double size, const Ink& ink, double left, double top) {
  PangoLayout* layout = makeLayout(cr, letter, kFont, size);
  cairo_save(cr);
  cairo_translate(cr, left - ink.x, top - ink.y);
  pango_cairo_update_layout(cr, layout);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

struct Rect {
  double x, y, w, h;
  bool overlaps(const Rect& o, double gap) const {
    return x < o.x + o.w + gap && o.x < x + w + gap && y < o.y + o.h + gap && o.y < y + h + gap;
  }
};

// Shelf packing of the ink boxes into the sheet, 1 pixel apart; false when they do not fit.
bool pack(const std::vector<Ink>& inks, int W, int H, std::vector<Rect>& out) {
  out.clear();
  int x = 1, y = 1, shelf = 0;
  for (const auto& i : inks) {
    if (x + i.w + 1 > W) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    if (i.w + 2 > W || y + i.h + 1 > H) return false;
    out.push_back({double(x), double(y), double(i.w), double(i.h)});
    x += i.w + 1;
    shelf = std::max(shelf, i.h);
  }
  return true;
}

// The scene behind the letters: a sky-to-floor gradient, soft shapes in the scene's colours.
void paintScene(Image& img, const json& m, Rng& rng) {
  const double W = img.width(), H = img.height();
  const auto colorsOf = m.at("scene");
  const Rgb top = hex(colorsOf.at(0)), bottom = hex(colorsOf.at(1));
  Pen p(img);
  cairo_t* cr = *p;
  cairo_rectangle(cr, 0, 0, W, H);
  fillVertical(cr, 0, H, top, bottom);
  // A floor band and a light from the top corner.
  cairo_rectangle(cr, 0, H * 0.72, W, H * 0.28);
  p.color(darker(bottom, 0.12), 0.8);
  cairo_fill(cr);
  cairo_arc(cr, W * 0.85, H * 0.12, H * 0.16, 0, 2 * M_PI);
  p.color(lighter(top, 0.5), 0.6);
  cairo_fill(cr);
  // Furniture-like blocks and round things in the accent colours.
  for (std::size_t k = 2; k < colorsOf.size(); ++k) {
    const Rgb c = hex(colorsOf.at(k));
    for (int n = 0; n < 3; ++n) {
      const double w = W * (0.08 + 0.14 * rng.next()), h = H * (0.1 + 0.25 * rng.next());
      const double x = rng.next() * (W - w), y = H * 0.3 + rng.next() * (H * 0.6 - h);
      if ((n + k) % 2) {
        roundedRect(cr, x, y, w, h, std::min(w, h) * 0.2);
      } else {
        cairo_arc(cr, x + w / 2, y + h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
      }
      p.color(c, 0.55);
      cairo_fill_preserve(cr);
      p.color(darker(c, 0.3), 0.6);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
}

void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void makeMap(const json& m, const fs::path& assets) {
  const std::string name = m.at("name");
  const int W = m.at("width"), SW = m.at("sheet").at(0), SH = m.at("sheet").at(1);
  std::vector<std::vector<std::string>> words;
  std::vector<std::string> letters;
  for (const auto& w : m.at("words")) {
    words.push_back(splitLetters(w.get<std::string>()));
    letters.insert(letters.end(), words.back().begin(), words.back().end());
  }
  // The largest letter size whose marks fit the sheet.
  double size = 34;
  std::vector<Ink> inks;
  std::vector<Rect> frames;
  for (;; size -= 1) {
    if (size < 12) throw std::runtime_error(name + ": the marks do not fit a " + std::to_string(SW) + " x " +
                                            std::to_string(SH) + " sheet");
    inks.clear();
    for (const auto& l : letters) inks.push_back(inkOf(l, size));
    if (pack(inks, SW, SH, frames)) break;
  }

  // Where each letter stands in the picture: a word is a run of letter cells, right to left,
  // down or up, placed where it meets no other word.
  Rng rng(name);
  const double cell = size * 1.05;
  std::vector<Rect> taken;
  std::vector<std::pair<double, double>> centres;  // of each letter, in letter order
  for (std::size_t wi = 0; wi < words.size(); ++wi) {
    const int n = int(words[wi].size());
    const int dir = wi % 4 == 3 ? 1 : (wi % 7 == 5 ? 2 : 0);  // 0: right to left, 1: down, 2: up
    const double bw = dir == 0 ? n * cell : cell, bh = dir == 0 ? cell : n * cell;
    bool placed = false;
    for (int attempt = 0; attempt < 4000 && !placed; ++attempt) {
      const Rect box{16 + rng.next() * (W - 32 - bw), 16 + rng.next() * (kPictureHeight - 32 - bh), bw, bh};
      bool clear = true;
      for (const auto& t : taken) clear = clear && !box.overlaps(t, 6);
      if (!clear) continue;
      taken.push_back(box);
      for (int k = 0; k < n; ++k) {
        const double cx = dir == 0 ? box.x + box.w - (k + 0.5) * cell : box.x + cell / 2;
        const double cy = dir == 0 ? box.y + cell / 2 : dir == 1 ? box.y + (k + 0.5) * cell : box.y + box.h - (k + 0.5) * cell;
        centres.push_back({cx, cy});
      }
      placed = true;
    }
    if (!placed) throw std::runtime_error(name + ": no room for the word " + m.at("words").at(wi).get<std::string>());
  }

  Image picture(W, kPictureHeight);
  paintScene(picture, m, rng);
  Image sheet(SW, SH);
  json frameList = json::array();
  {
    Pen pp(picture), ps(sheet);
    const Rgb ink = hex(m.at("ink"));
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const double left = std::round(centres[i].first - inks[i].w / 2.0);
      const double top = std::round(centres[i].second - inks[i].h / 2.0);
      pp.color(ink, 0.75);
      drawLetter(*pp, letters[i], size, inks[i], left, top);
      ps.color({1, 1, 1});
      drawLetter(*ps, letters[i], size, inks[i], frames[i].x, frames[i].y);
      frameList.push_back({{"x", int(frames[i].x)}, {"y", int(frames[i].y)}, {"width", inks[i].w},
                           {"height", inks[i].h}, {"sourceX", int(left)}, {"sourceY", int(top)},
                           {"sourceWidth", W}, {"sourceHeight", kPictureHeight}});
    }
  }
  const fs::path folder = assets / "x" / "syll";
  fs::create_directories(folder);
  if (!picture.writePng((folder / (name + ".png")).string())) throw std::runtime_error("cannot write " + name + ".png");
  if (!sheet.writePng((folder / (name + "_words.png")).string()))
    throw std::runtime_error("cannot write " + name + "_words.png");
  json wordList = json::array();
  for (const auto& w : m.at("words")) wordList.push_back(json::array({w}));
  const json data = {{"sheet", {{"frames", frameList}, {"sheetContentWidth", SW}, {"sheetContentHeight", SH}}},
                     {"color", m.at("color")},
                     {"alpha", m.at("alpha")},
                     {"words", wordList}};
  writeText(folder / (name + "_words.json"), data.dump(1) + "\n");
}

}  // namespace

std::vector<std::string> splitLetters(const std::string& word) {
  std::vector<std::string> out;
  for (const auto& cp : codePoints(word)) {
    if (isMark(cp.c) && !out.empty()) {
      out.back() += word.substr(cp.at, cp.len);
    } else {
      out.push_back(word.substr(cp.at, cp.len));
    }
  }
  return out;
}

std::vector<std::function<void()>> hiddenWordJobs(const json& maps, const fs::path& assets) {
  std::vector<std::function<void()>> jobs;
  for (const auto& m : maps.at("maps")) jobs.push_back([&m, assets] { makeMap(m, assets); });
  return jobs;
}

}  // namespace artgen
