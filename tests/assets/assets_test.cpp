// The generated asset folder: every art file at its size with its frame table, the button and
// tile sheets' named frames, the sounds as MP3, the fonts and the puzzle pictures.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "asset_files.hpp"

using namespace assets_test;

// Walks the merged manifest and checks each picture against its entry, then its frame table if the
// entry describes a sheet. SCOPED_TRACE puts the path into each failure message.
TEST(ArtFiles, EveryManifestFileHasItsSizeAndFrameTable) {
  ASSERT_TRUE(manifest().is_object()) << "art manifest missing or invalid";
  // Guards the loop below, which would pass without checking a thing if the list were empty.
  ASSERT_GT(manifest().at("files").size(), 50u);
  for (const json& e : manifest().at("files")) {
    const std::string rel = e.at("path");
    SCOPED_TRACE(rel);
    // A missing file also gives {0, 0}, so the two size checks report it without a separate test
    // for existence.
    auto [w, h] = pngSize(kAssets / rel);
    EXPECT_EQ(w, e.at("width").get<int>());
    EXPECT_EQ(h, e.at("height").get<int>());
    if (!e.contains("sheet")) continue;
    const json& layout = e.at("sheet");
    json d = descriptorOf(rel);
    ASSERT_TRUE(d.is_object()) << "no frame table";
    // These two values are the bounds expectPacked uses later, so they are tied to the manifest's
    // size first.
    EXPECT_EQ(d.at("sheetContentWidth"), e.at("width"));
    EXPECT_EQ(d.at("sheetContentHeight"), e.at("height"));
    ASSERT_FALSE(d.at("frames").empty());
    for (const json& f : d.at("frames")) {
      // The four source fields come together or not at all.
      int n = f.contains("sourceX") + f.contains("sourceY") + f.contains("sourceWidth") + f.contains("sourceHeight");
      EXPECT_TRUE(n == 0 || n == 4);
      EXPECT_FALSE(f.contains("name"));
    }
    // Without the "names" flag this stays null, and names.at() on null throws. A packed layout
    // that lists pre-placed frames therefore has to set the flag.
    json names = layout.value("names", false) ? namesOf(rel) : json();
    // Three kinds of sheet: packed around some pre-placed frames, listed in full, or laid out with
    // no list at all. The first and the last must pass the spacing check; a listed one only has to
    // match its list.
    if (layout.value("packed", false)) {
      expectPacked(rel, d);
      // Pre-placed frames keep their rectangles, under their names.
      for (const json& fixed : layout.at("frames")) {
        int num = names.at(fixed.at("name").get<std::string>());
        // Frame numbers count from 1 and the JSON array from 0, so number 1 is element 0.
        json got = d["frames"][num - 1];
        // Whole objects are compared, so a pre-placed frame that gained source fields would fail
        // even with the right rectangle.
        EXPECT_EQ(got, (json{{"x", fixed["x"]}, {"y", fixed["y"]}, {"width", fixed["width"]}, {"height", fixed["height"]}}))
            << fixed["name"];
      }
    } else if (layout.contains("frames")) {
      // Fixed rectangles are written exactly as listed.
      ASSERT_EQ(d.at("frames").size(), layout.at("frames").size());
      for (size_t i = 0; i < layout["frames"].size(); ++i) {
        json want = layout["frames"][i];
        // Descriptor frames carry no name, as checked above, so it is dropped before comparing.
        // Source fields in the list stay and must match too.
        want.erase("name");
        EXPECT_EQ(d["frames"][i], want) << "frame " << i + 1;
        if (layout.value("names", false)) {
          EXPECT_EQ(names.at(layout["frames"][i].at("name").get<std::string>()), i + 1);
        }
      }
    } else {
      expectPacked(rel, d);
    }
  }
}

// The expected numbers are written out here and not taken from the manifest, so an entry changed
// together with its picture still fails.
TEST(ArtFiles, SheetsOfTheGameHaveTheirSizesAndFrameCounts) {
  struct Case {
    const char* path;
    int w, h;
    size_t frames;
  };
  const Case cases[] = {
      {"buttonSheet.png", 486, 496, 42},        {"res/ui2/tiles3/tiles.png", 430, 432, 117},
      {"res/ui2/tiles3/crossTiles.png", 118, 96, 18}, {"res/ui2/levels/levels.png", 252, 292, 22},
      {"res/ui2/coins_flip.png", 208, 106, 8},  {"res/ui2/map/glow.png", 225, 825, 5},
      {"res/ui2/hand_tap.png", 519, 239, 3},    {"loading.png", 264, 66, 4},
      {"res/daily/loading.png", 264, 66, 4},    {"ballAnim.png", 512, 495, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(pngSize(kAssets / c.path), std::make_pair(c.w, c.h));
    json d = descriptorOf(c.path);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d.at("frames").size(), c.frames);
  }
  // Plain pictures the widgets stretch or place.
  const std::pair<const char*, std::pair<int, int>> plain[] = {
      {"res/ui2/bg.png", {512, 910}},
      {"res/ui2/bttn_sideL.png", {58, 122}},
      {"res/ui2/bttn_center_press.png", {4, 122}},
      {"res/ui2/DarkFrame/hint_side_right.png", {32, 32}},
      {"res/ui2/popup/common/popup_yellow_corner.png", {64, 64}},
  };
  for (const auto& [path, size] : plain) EXPECT_EQ(pngSize(kAssets / path), size) << path;
  for (const char* net : {"facebook", "whatsapp", "instagram", "twitter", "other"})
    for (const char* sfx : {"", "_down"}) {
      // These pictures have no fixed size here; a width above 0 shows that the file exists and has
      // a PNG header.
      auto s = pngSize(kAssets / (std::string("res/ui2/popup/") + net + sfx + ".png"));
      EXPECT_GT(s.first, 0) << net << sfx;
    }
}

TEST(ButtonSheet, FortyTwoNamedFrames) {
  struct Row {
    const char* name;
    int x, y, w, h;
  };
  // The order of the rows is part of the test: row i must be frame i + 1. The third row,
  // blue_cut_side_L, is number 3 and sits in d["frames"][2]. A row added in the middle shifts the
  // expected number of each row after it.
  const Row rows[] = {
      {"blue_center", 463, 1, 4, 122},          {"blue_center_down", 469, 1, 4, 122},
      {"blue_cut_side_L", 1, 1, 64, 122},       {"blue_cut_side_L_down", 1, 125, 64, 122},
      {"blue_cut_side_R", 1, 249, 64, 122},     {"blue_cut_side_R_down", 1, 373, 64, 122},
      {"blue_side", 67, 1, 64, 122},            {"blue_side_down", 67, 125, 64, 122},
      {"fb_center", 475, 1, 4, 122},            {"fb_center_down", 481, 1, 4, 122},
      {"fb_cut_side_L", 67, 249, 64, 122},      {"fb_cut_side_L_down", 67, 373, 64, 122},
      {"fb_cut_side_R", 133, 1, 64, 122},       {"fb_cut_side_R_down", 199, 1, 64, 122},
      {"fb_side", 265, 1, 64, 122},             {"fb_side_down", 331, 1, 64, 122},
      {"gp_center", 463, 125, 4, 122},          {"gp_center_down", 469, 125, 4, 122},
      {"gp_cut_side_L", 397, 1, 64, 122},       {"gp_cut_side_L_down", 133, 125, 64, 122},
      {"gp_cut_side_R", 133, 249, 64, 122},     {"gp_cut_side_R_down", 133, 373, 64, 122},
      {"gp_side", 199, 125, 64, 122},           {"gp_side_down", 199, 249, 64, 122},
      {"green_center", 475, 125, 4, 122},       {"green_center_down", 481, 125, 4, 122},
      {"green_cut_side_L_down", 199, 373, 64, 122}, {"green_cut_side_R_down", 265, 125, 64, 122},
      {"green_side", 331, 125, 64, 122},        {"green_side_down", 397, 125, 64, 122},
      {"purple_center", 463, 249, 4, 122},      {"purple_center_down", 463, 373, 4, 122},
      {"purple_side", 265, 249, 64, 122},       {"purple_side_down", 265, 373, 64, 122},
      {"red_center", 469, 249, 4, 122},         {"red_center_down", 469, 373, 4, 122},
      {"red_side", 331, 249, 64, 122},          {"red_side_down", 331, 373, 64, 122},
      {"yellow_center", 475, 249, 4, 122},      {"yellow_center_down", 475, 373, 4, 122},
      {"yellow_side", 397, 249, 64, 122},       {"yellow_side_down", 397, 373, 64, 122},
  };
  json d = descriptorOf("buttonSheet.png"), names = namesOf("buttonSheet.png");
  ASSERT_TRUE(d.is_object() && names.is_object());
  ASSERT_EQ(d["frames"].size(), 42u);
  // With 42 rows, 42 frames and 42 names, a name that is not in the table cannot go unnoticed.
  EXPECT_EQ(names.size(), 42u);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    // A missing name gives 0, which is no frame's number, so it shows up as a failure and not as
    // an exception.
    EXPECT_EQ(names.value(r.name, 0), int(i) + 1) << r.name;
    EXPECT_EQ(d["frames"][i], (json{{"x", r.x}, {"y", r.y}, {"width", r.w}, {"height", r.h}})) << r.name;
  }
}

namespace {

// Frame sizes of the tile sheets by the part a name starts with.
std::pair<int, int> tileSize(const std::string& name, bool cross) {
  const bool stone = name.find("stone") != std::string::npos;
  // Searching backwards from position 0 can match only at the start, which makes rfind a prefix
  // test.
  auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
  if (cross) {
    if (starts("corner_")) return {26, 26};
    if (starts("top_") || starts("bottom_")) return {1, 26};
    // On the cross sheet, side and centre tiles share this size.
    return {26, 32};
  }
  if (starts("corner_")) return stone ? std::make_pair(35, 34) : std::make_pair(32, 32);
  if (starts("top_") || starts("bottom_")) return stone ? std::make_pair(125, 34) : std::make_pair(4, 32);
  if (starts("side_")) return stone ? std::make_pair(35, 128) : std::make_pair(32, 128);
  return stone ? std::make_pair(125, 128) : std::make_pair(4, 128);
}

// Checks a sheet in three passes: number and size of each frame by its name, exact places for the
// given rows, then spacing. A row holds either the frame number alone or the number followed by x,
// y, width and height.
void expectTileSheet(const std::string& rel, bool cross, size_t count,
                     const std::vector<std::pair<std::string, std::vector<int>>>& rows) {
  SCOPED_TRACE(rel);
  json d = descriptorOf(rel), names = namesOf(rel);
  ASSERT_TRUE(d.is_object() && names.is_object());
  ASSERT_EQ(d["frames"].size(), count);
  // Together with the frame count above, this gives each frame one name and keeps the index in the
  // loop below inside the frame array.
  ASSERT_EQ(names.size(), count);
  // Frame number = rank of the name in code-point order.
  std::vector<std::string> sorted;
  for (auto& [k, v] : names.items()) sorted.push_back(k);
  // std::string compares bytes as unsigned values, and for UTF-8 that order equals code-point
  // order.
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(names[sorted[i]], int(i) + 1) << sorted[i];
    Rect r = rectOf(d["frames"][i]);
    EXPECT_EQ(std::make_pair(r.w, r.h), tileSize(sorted[i], cross)) << sorted[i];
  }
  for (const auto& [name, v] : rows) {
    // Stops here because names[name] on a missing key would insert a null entry.
    ASSERT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(names[name], v[0]) << name;
    // Five values mean that the rectangle is pinned too; v[0] counts from 1, hence the - 1.
    if (v.size() == 5) {
      EXPECT_EQ(d["frames"][v[0] - 1], (json{{"x", v[1]}, {"y", v[2]}, {"width", v[3]}, {"height", v[4]}})) << name;
    }
  }
  expectPacked(rel, d);
}

}  // namespace

TEST(TileSheets, FramesNumberedByNameWithTheirSizesAndFixedRows) {
  // The rows with a number alone pin both ends of the order: bottom_blue is the first of the 117
  // names and top_yellow the last.
  expectTileSheet("res/ui2/tiles3/tiles.png", false, 117,
                  {{"bottom_blue", {1}},
                   {"center_stone", {35, 1, 1, 125, 128}},
                   {"center_white", {37, 379, 261, 4, 128}},
                   {"corner_top_left_stone", {68, 391, 261, 35, 34}},
                   {"corner_top_white", {77, 137, 399, 32, 32}},
                   {"side_white", {97, 171, 167, 32, 128}},
                   {"top_white", {116, 313, 399, 4, 32}},
                   {"top_yellow", {117}}});
  expectTileSheet("res/ui2/tiles3/crossTiles.png", true, 18,
                  {{"bottom_syl_norm", {1, 113, 1, 1, 26}},
                   {"center_syl_norm", {4, 1, 1, 26, 32}},
                   {"corner_top_syl_norm", {10, 85, 29, 26, 26}},
                   {"side_syl_norm", {13, 29, 35, 26, 32}},
                   {"top_syl_norm", {16, 116, 29, 1, 26}},
                   {"top_syl_used", {18}}});
}

// Pins the order where a different sort could disagree. A name comes before a longer one that
// begins with it, as bottom_empty before bottom_empty2; otherwise the first differing character
// decides, as 'l' before 'n' in side_left_stone and side_next.
TEST(TileSheets, CodePointOrderPutsShortNamesAndUnderscoresFirst) {
  json names = namesOf("res/ui2/tiles3/tiles.png");
  ASSERT_TRUE(names.is_object());
  auto before = [&](const char* a, const char* b) {
    EXPECT_LT(names.value(a, 0), names.value(b, 0)) << a << " before " << b;
  };
  before("bottom_empty", "bottom_empty2");
  before("side_green1", "side_green2");
  before("side_left_stone", "side_next");
  before("top_stone", "top_used_syllabe");
}

TEST(LevelSheet, DigitsAndTrimmedButtons) {
  json d = descriptorOf("res/ui2/levels/levels.png");
  ASSERT_TRUE(d.is_object());
  ASSERT_EQ(d["frames"].size(), 22u);
  // Indexed by the digit itself: digit 0 is frame 1, digit 9 is frame 10.
  const int digitWidth[] = {21, 15, 20, 19, 22, 19, 20, 20, 21, 20};
  for (int digit = 0; digit < 10; ++digit) {
    Rect r = rectOf(d["frames"][digit]);
    EXPECT_EQ(r.w, digitWidth[digit]) << digit;
    EXPECT_EQ(r.h, 26) << digit;
  }
  for (int kind = 1; kind <= 5; ++kind) {
    // After the ten digits the buttons come in pairs, open then locked. Kind 1 has the numbers 11
    // and 12, so elements 10 and 11; kind 5 has 19 and 20. That leaves elements 20 and 21 for the
    // two checks after the loop.
    const json& open = d["frames"][9 + 2 * kind - 1];
    const json& locked = d["frames"][10 + 2 * kind - 1];
    EXPECT_EQ(open.value("sourceWidth", 0), 82) << kind;
    EXPECT_EQ(open.value("sourceHeight", 0), 73) << kind;
    // A locked button is stored untrimmed, so its own width has to equal the source width of the
    // open one.
    EXPECT_FALSE(locked.contains("sourceX")) << kind;
    EXPECT_EQ(rectOf(locked).w, 82) << kind;
  }
  EXPECT_EQ(d["frames"][20].value("sourceHeight", 0), 76);
  EXPECT_EQ(d["frames"][21].value("sourceX", 0), 6);
}

TEST(Sprites, BallFramesShareOneSourceBoxAndSquashOnLanding) {
  json d = descriptorOf("ballAnim.png");
  ASSERT_TRUE(d.is_object());
  ASSERT_EQ(d["frames"].size(), 48u);
  // Starts above any offset the 95-pixel box allows, so if no frame qualifies below, the final
  // check fails.
  int highest = 100;
  for (size_t k = 0; k < 48; ++k) {
    const json& f = d["frames"][k];
    EXPECT_EQ(f.value("sourceWidth", 0), 88);
    EXPECT_EQ(f.value("sourceHeight", 0), 95);
    // The trimmed rectangle, put back at its offset, must stay inside the 88 by 95 source box.
    EXPECT_LE(f.value("sourceX", 0) + f["width"].get<int>(), 88);
    EXPECT_LE(f.value("sourceY", 0) + f["height"].get<int>(), 95);
    // Four rounds of 12 frames: the squashed ones are numbers 7, 19, 31 and 43.
    const bool squash = (k + 1) % 12 == 7;
    // Compares two conditions, so it fails both when a landing frame is not squashed and when
    // another frame is.
    EXPECT_EQ(rectOf(f).w == 74 && rectOf(f).h == 61, squash) << "frame " << k + 1;
    // Offsets grow downwards, so the smallest sourceY belongs to the ball at its highest point.
    if (!squash && rectOf(f).w == 70) highest = std::min(highest, f.value("sourceY", 0));
  }
  EXPECT_EQ(highest, 6);
}

TEST(Sounds, EveryEffectIsAnMp3) {
  std::vector<std::string> names = {
      "tap6", "popup7_3", "word_completed", "wrong", "almost", "noti1", "partCorrect5", "new_tap", "tap9",
      "pick_1_3", "item", "for_hint", "levelStart", "Level Complete", "star3", "fail", "coin4",
      "sfx_races-collect5", "correct_coin", "tada", "Win Fanfare", "Positive Game Sound 4", "Failure 4",
      "pickItem", "whoosh", "page1", "page3", "flash", "rock", "rock10", "h9", "ship1", "boat", "p_laugh",
      "seagull", "scream", "volcano1", "explosion", "thug2", "panic", "ramadan_intro", "starR", "Star Gained",
      "cannon", "Star-1", "Star-2", "Star-3", "tick_wheel_a1", "tick_wheel_a2", "noti"};
  for (int n : {1, 3, 4, 5}) names.push_back("f" + std::to_string(n));
  for (int n = 1; n <= 9; ++n) {
    names.push_back("xx_tap" + std::to_string(n));
    names.push_back("a" + std::to_string(n));
  }
  // 50 listed names, 4 from the f series and 2 * 9 from the last loop make 72. Adding a sound
  // means raising this number.
  ASSERT_EQ(names.size(), 72u);
  for (const std::string& n : names) {
    const fs::path p = kAssets / "res/sounds" / (n + ".mp3");
    SCOPED_TRACE(p.filename().string());
    // The first 64 KiB are enough to find the first frame header, as long as the tag in front of
    // it ends within them.
    auto b = readBytes(p, 1 << 16);
    ASSERT_GT(b.size(), 400u);
    size_t at = 0;
    // The tag's length is stored in four bytes of 7 bits each and leaves out the 10-byte tag
    // header. Length bytes 00 00 02 01 give 2 * 128 + 1 = 257, so the audio starts at 267.
    if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')  // skip an ID3v2 tag
      at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    // Keeps the header reads below inside the buffer, even when a tag claims to be longer than
    // what was read.
    ASSERT_LT(at + 4, b.size());
    // MPEG audio frame header: sync, a real version and layer, a bitrate and a sample rate.
    EXPECT_EQ(b[at], 0xFF);
    // The sync word is 11 set bits: the whole first byte and the top three of the second.
    EXPECT_EQ(b[at + 1] & 0xE0, 0xE0);
    // The values ruled out here and below are the reserved or invalid ones of each field. For a
    // header FF FB 90 the version is 3, the layer 1, the bitrate index 9 and the sample rate index
    // 0, so it passes.
    EXPECT_NE((b[at + 1] >> 3) & 3, 1);
    EXPECT_NE((b[at + 1] >> 1) & 3, 0);
    EXPECT_NE(b[at + 2] >> 4, 0xF);
    EXPECT_NE((b[at + 2] >> 2) & 3, 3);
  }
}

TEST(Fonts, GameFontSetWithEveryKind) {
  json families = readJson(kAssets / "fonts/families.json");
  ASSERT_TRUE(families.is_object());
  // A missing key falls back to an empty string and fails in the same way as an empty entry.
  for (const char* key : {"bold", "font", "tileFont", "numFont", "questionText", "daily", "rounded2", "googleFont"})
    EXPECT_FALSE(families.value(key, "").empty()) << key;
  std::ifstream conf(kAssets / "fonts/fonts.conf");
  std::string text((std::istreambuf_iterator<char>(conf)), std::istreambuf_iterator<char>());
  // The relative prefix makes fontconfig look beside this conf file, so the folder works wherever
  // it is placed. The text is matched exactly, so other quoting or spacing in the element would
  // fail; a missing file reads as empty and fails too.
  EXPECT_NE(text.find("<dir prefix=\"relative\">.</dir>"), std::string::npos);
  json fonts = readJson(kSource / "assets/manifest/fonts.json");
  ASSERT_TRUE(fonts.is_object());
  for (const json& f : fonts.at("files")) {
    EXPECT_TRUE(fs::exists(kAssets / "fonts" / f.at("file").get<std::string>())) << f["file"];
    EXPECT_TRUE(fs::exists(kAssets / "fonts/licenses" / (f.at("package").get<std::string>() + ".copyright")))
        << f["package"];
  }
}

TEST(Pictures, ReviewedPoolOfSingleWordsWithTheirPictures) {
  json pool = readJson(kSource / "assets/words/pictures.json");
  ASSERT_TRUE(pool.is_object());
  json index = readJson(kAssets / "x/pictures/pictures.json");
  ASSERT_TRUE(index.is_array());
  ASSERT_EQ(index.size(), pool.at("pictures").size());
  EXPECT_GE(index.size(), 200u);
  std::set<std::string> words, emoji;
  for (const json& p : index) {
    const std::string w = p.at("word");
    SCOPED_TRACE(w);
    // insert() returns false in second when the value is already there, which turns the set into a
    // check for duplicates.
    EXPECT_TRUE(words.insert(w).second) << "word twice";
    EXPECT_TRUE(emoji.insert(p.at("emoji").get<std::string>()).second) << "picture twice";
    EXPECT_FALSE(p.at("theme").get<std::string>().empty());
    // One word of Arabic letters: two-byte UTF-8 sequences in the Arabic block only.
    ASSERT_EQ(w.size() % 2, 0u);
    for (size_t i = 0; i < w.size(); i += 2) {
      // Five bits come from the first byte and six from the second: D8 A7 gives 0x18 << 6 | 0x27 =
      // 0x627, which is in range. Vowel marks from 0x64B on and Arabic digits from 0x660 on lie
      // outside it.
      unsigned cp = (static_cast<unsigned char>(w[i]) & 0x1F) << 6 | (static_cast<unsigned char>(w[i + 1]) & 0x3F);
      EXPECT_TRUE(cp >= 0x621 && cp <= 0x64A) << "not a plain Arabic letter at byte " << i;
    }
    EXPECT_EQ(pngSize(kAssets / p.at("image").get<std::string>()), std::make_pair(340, 340));
  }
}

// Pictures cut from colour emoji stand whole inside their squares: the outermost ring of
// pixels is empty, so nothing of the picture was cut at an edge (small squares used to lose
// their right and bottom edges).
TEST(Pictures, EmojiPicturesAreNotCutAtTheirEdges) {
  std::vector<std::string> files;
  // Two sources feed the list: manifest entries whose painter is "emoji", and the images named by
  // the picture index.
  for (const json& e : manifest().at("files"))
    if (e.at("painter") == "emoji") files.push_back(e.at("path"));
  for (const json& p : readJson(kAssets / "x/pictures/pictures.json")) files.push_back(p.at("image"));
  // Without a minimum, an empty list would pass with no picture looked at.
  ASSERT_GE(files.size(), 3u);
  for (const std::string& rel : files) {
    auto img = readPicture(kAssets / rel);
    ASSERT_TRUE(img) << rel;
    const int w = img->pixelWidth, h = img->pixelHeight;
    int edge = 0, inside = 0;
    // Alpha up to 8 counts as empty, so a faint trace of smoothing at the border is allowed. Each
    // column adds at most 1, even when both its top and bottom pixels are filled.
    for (int i = 0; i < w; ++i) edge += img->pixel(i, 0).a > 8 || img->pixel(i, h - 1).a > 8;
    for (int j = 0; j < h; ++j) edge += img->pixel(0, j).a > 8 || img->pixel(w - 1, j).a > 8;
    for (int j = 0; j < h; j += 4)
      for (int i = 0; i < w; i += 4) inside += img->pixel(i, j).a > 8;
    EXPECT_EQ(edge, 0) << rel;
    // The loop above samples one pixel in 16, and more than an eighth of the samples must be
    // filled. At 340 by 340 that is 85 * 85 = 7225 samples, of which more than 903 must show.
    EXPECT_GT(inside, w * h / 16 / 8) << rel;  // and it is a picture, not a speck
  }
}
