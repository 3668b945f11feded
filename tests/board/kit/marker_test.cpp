// The hidden-word maps as they ship (loaded by name through the level-asset registry, frames
// numbered over the word list, every mark inside its sheet and its picture) and the word
// marker that draws them, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/kit/marker.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "puzzle/sheets/level_assets.hpp"
#include "puzzle/sheets/word_draw_utils.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Ref;
using wordDrawUtils::HiddenWordMap;

// Checks the hidden-word maps against a table of expected numbers, then draws marks from two of
// them and steps the virtual clock to read their opacity and scale. A map supplies a sheet and,
// per word, its frames, colour and opacity; Marker::markWord turns these into one object per
// marked letter on the scene layer. The advances within a test add up, so a check depends on the
// ones before it.
class MarkerTest : public UiTest {
 protected:
  Ref<platform::Group> layer() { return rt->stage().sceneLayer(); }
  static std::shared_ptr<HiddenWordMap> map(const std::string& name) { return HiddenWordMap::load("x.syll." + name); }
};

TEST_F(MarkerTest, TheTenMapsLoadByNameAndNumberTheirFramesOverTheirWords) {
  struct Row {
    const char* name;
    int words, frames, sheetW, sheetH, pictureW;
    const char* color;
    double alpha;
  };
  // The kitchen map is the one row with its own colour and opacity; the 0.45 here is the opacity
  // the restored-marks test expects.
  const Row rows[] = {
      {"hw_bakery_words", 9, 36, 168, 124, 780, "#ff0000", 0.35},
      {"hw_beach_words", 8, 28, 166, 118, 720, "#ff0000", 0.35},
      {"hw_family_house_words", 10, 39, 125, 138, 683, "#ff0000", 0.35},
      {"hw_flowers_words", 10, 46, 122, 226, 691, "#ff0000", 0.35},
      {"hw_hideandseek_words", 10, 36, 228, 114, 683, "#ff0000", 0.35},
      {"hw_kidsplay_words", 10, 45, 200, 124, 744, "#ff0000", 0.35},
      {"hw_kitchen_words", 8, 33, 168, 122, 800, "#00f000", 0.45},
      {"hw_laundry_words", 9, 36, 138, 128, 728, "#ff0000", 0.35},
      {"hw_pillowfight_words", 10, 43, 130, 126, 744, "#ff0000", 0.35},
      {"hw_seapol2_words", 10, 50, 207, 126, 759, "#ff0000", 0.35},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A failed ASSERT leaves the whole test, so the rows after it go unchecked; the EXPECT lines
    // below let the loop carry on.
    ASSERT_TRUE(levelAssets::isRegistered(std::string("x.syll.") + r.name, levelAssets::Kind::WordMap));
    auto m = map(r.name);
    ASSERT_TRUE(m);
    const auto& sheet = m->sheet();
    EXPECT_EQ(sheet["sheetContentWidth"], r.sheetW);
    EXPECT_EQ(sheet["sheetContentHeight"], r.sheetH);
    const auto& frames = sheet["frames"];
    ASSERT_EQ(int(frames.size()), r.frames);
    for (const auto& f : frames) {
      EXPECT_LE(f["x"].get<int>() + f["width"].get<int>(), r.sheetW);
      EXPECT_LE(f["y"].get<int>() + f["height"].get<int>(), r.sheetH);
      EXPECT_EQ(f["sourceWidth"], r.pictureW);
      EXPECT_EQ(f["sourceHeight"], 500);
      EXPECT_GE(f["sourceX"].get<int>(), 0);
      EXPECT_LE(f["sourceX"].get<int>() + f["width"].get<int>(), r.pictureW);
      EXPECT_LE(f["sourceY"].get<int>() + f["height"].get<int>(), 500);
    }
    // Frames run on from 1 word after word, one per letter; every word has 3 to 7 letters.
    auto data = levelAssets::loadWordMapData(std::string("x.syll.") + r.name);
    ASSERT_TRUE(data);
    const auto& words = (*data)["words"];
    ASSERT_EQ(int(words.size()), r.words);
    // Not reset between words, so a gap, a repeat or a swapped word shows up at once. For the
    // bakery map it ends at 37 after nine words, which gives the 36 frames checked after the loop.
    int next = 1;
    for (const auto& w : words) {
      auto info = m->getWordInfo(w[0].get<std::string>());
      ASSERT_TRUE(info);
      EXPECT_GE(info->sprites.size(), 3u);
      EXPECT_LE(info->sprites.size(), 7u);
      for (int s : info->sprites) EXPECT_EQ(s, next++);
      EXPECT_EQ(info->color, r.color);
      EXPECT_DOUBLE_EQ(info->alpha, r.alpha);
    }
    EXPECT_EQ(next - 1, r.frames);
    auto s1 = m->getSheet();
    ASSERT_TRUE(s1);
    // A second request must return the same sheet, not load another.
    EXPECT_EQ(s1, m->getSheet());
    EXPECT_FALSE(m->getWordInfo("ليست كلمة"));
  }
}

TEST_F(MarkerTest, AnimatedMarksComeInLetterByLetterAndPulseTogether) {
  auto m = map("hw_bakery_words");
  ASSERT_TRUE(m);
  // "كرواسون": 7 letters; positions 2 to 3 with a delay of 500 come in at 1000 and 1250.
  Marker::Options o;
  // The delay shifts the whole sequence: position 2 starts at 500 + 2 * 250 = 1000 and position 3
  // at 500 + 3 * 250 = 1250.
  o.delay = 500;
  o.fromSprite = 2;
  o.toSprite = 3;
  auto marks = Marker::markWord(layer(), "كرواسون", *m, o);
  ASSERT_EQ(marks.size(), 2u);
  auto info = m->getWordInfo("كرواسون");
  // The name carries the letter's position in the word, not its index in the returned list, so the
  // first mark is number 2.
  EXPECT_EQ(marks[0]->name, "mark:كرواسون:2");
  EXPECT_EQ(marks[0]->alpha, 0);
  rt->advance(1000 + 100);
  EXPECT_GT(marks[0]->alpha, 0);
  EXPECT_EQ(marks[1]->alpha, 0);
  rt->advance(250);
  EXPECT_GT(marks[1]->alpha, 0);
  // Brings the clock to 1740, 10 ms short of the first pulse at 1750.
  rt->advance(1750 - 1350 - 10);  // both in, at their own opacity, before the pulses
  EXPECT_DOUBLE_EQ(marks[0]->alpha, info->alpha);
  EXPECT_DOUBLE_EQ(marks[1]->alpha, info->alpha);
  rt->advance(160);
  EXPECT_GT(marks[0]->alpha, info->alpha);
  EXPECT_GT(marks[1]->alpha, info->alpha);
  // From 1900 to 4150; the pulses span 1750 to 4000, so this lands 150 ms after the last one.
  rt->advance(3 * 750);  // three pulses, ending where they began
  EXPECT_NEAR(marks[0]->alpha, info->alpha, 1e-9);
  EXPECT_NEAR(marks[0]->xScale, 1, 1e-9);
}

TEST_F(MarkerTest, RestoredMarksComeInTogetherAndUnknownWordsDrawNothing) {
  auto m = map("hw_kitchen_words");
  ASSERT_TRUE(m);
  Marker::Options o;
  o.animate = false;
  o.delay = 2500;
  o.scale = 0.8;
  o.y = 40;
  auto marks = Marker::markWord(layer(), "ملعقة", *m, o);
  ASSERT_EQ(marks.size(), 5u);
  // 100 ms before the delay runs out, with no mark visible yet; the next step, to 3100, finds all
  // five fully in, with no stagger between letters.
  rt->advance(2400);
  for (const auto& k : marks) EXPECT_EQ(k->alpha, 0);
  rt->advance(700);
  for (const auto& k : marks) {
    EXPECT_DOUBLE_EQ(k->alpha, 0.45);
    EXPECT_DOUBLE_EQ(k->xScale, 0.8);
    EXPECT_EQ(k->y, 40);
  }
  rt->advance(450);  // pulsing from 3500
  EXPECT_GT(marks[0]->alpha, 0.45);
  EXPECT_TRUE(Marker::markWord(layer(), "ليست", *m, o).empty());
}

}  // namespace
