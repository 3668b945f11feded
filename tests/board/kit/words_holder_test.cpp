// The word holders on the real text metrics: font fitting, right-to-left lines, balancing of
// the last line, words listed twice, the expose delays and the solved hop; and a shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/kit/words_holder.hpp"
#include "board_fixture.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/native/remote_config.hpp"

namespace {

using platform::Ref;
using Layout = WordsHolder::Layout;

class WordsHolderTest : public BoardDrawnTest {
 protected:
  void TearDown() override {
    platform::native::resetAll();
    app_configuration::resetRunCacheForTests();
    BoardDrawnTest::TearDown();
  }

  Ref<WordsHolder> make(std::vector<std::string> words, double height, Layout layout = Layout::Classic,
                        std::vector<std::string> exposed = {}, double width = 800) {
    WordsHolder::Options o;
    o.parent = layer;
    o.words = std::move(words);
    o.width = width;
    o.height = height;
    o.exposedWords = std::move(exposed);
    auto panel = WordsHolder::create(o, layout);
    panel->y = 120;
    return panel;
  }

  // Words per line, from the first line.
  static std::vector<int> lineSizes(const WordsHolder& w) {
    std::vector<int> sizes(w.lineCount, 0);
    for (int line : w.lineOf) ++sizes[line - 1];
    return sizes;
  }

  // Every frame inside the panel; each line reads right to left in word order; lines centred.
  static void expectTidy(const WordsHolder& w, double width, double tolerance, const std::string& what) {
    for (int line = 1; line <= w.lineCount; ++line) {
      double left = width, right = 0, lastX = width + 1;
      for (std::size_t i = 0; i < w.lineOf.size(); ++i) {
        if (w.lineOf[i] != line) continue;
        const auto& f = w.emptyTiles[i];
        const double visible = f->width() - f->margin();
        left = std::min(left, f->x - visible / 2);
        right = std::max(right, f->x + visible / 2);
        EXPECT_LT(f->x, lastX) << what << ": word " << i + 1 << " is not left of the one before";
        lastX = f->x;
        EXPECT_DOUBLE_EQ(w.filledTiles[i]->x, f->x) << what;
      }
      EXPECT_GE(left, 0) << what << " line " << line;
      EXPECT_LE(right, width) << what << " line " << line;
      EXPECT_NEAR(left, width - right, tolerance) << what << " line " << line << " is not centred";
    }
  }
};

TEST_F(WordsHolderTest, TheLastLineTakesWordsFromTheLineBefore) {
  // Short words and a long one last, on a panel just too narrow for the long one to join
  // them: the lines break p + 1 before balancing. The panel's width comes from the slots the
  // same words get on a wide panel (the size is the first one tried on both).
  const char* shorts[] = {"قمر", "بحر", "نجم", "شمس", "ورد", "نهر"};
  struct Case {
    int shortWords;
    std::vector<int> lines;  // after balancing
  };
  const Case cases[] = {{3, {3, 1}}, {4, {3, 2}}, {5, {4, 2}}, {6, {4, 3}}};
  for (Layout layout : {Layout::Classic, Layout::Alternative}) {
    const double gap = layout == Layout::Classic ? 7 : 10;
    for (const Case& c : cases) {
      std::vector<std::string> words(shorts, shorts + c.shortWords);
      words.push_back("بالمستشفيات");
      auto probe = make(words, 1000, layout, {}, 5000);
      double width = gap + probe->slotWidth.back() / 2;
      for (int i = 0; i < c.shortWords; ++i) width += probe->slotWidth[i] + gap;
      auto w = make(words, 1000, layout, {}, width);
      std::string what = std::to_string(c.shortWords) + " + 1" + (layout == Layout::Classic ? " classic" : " new");
      ASSERT_EQ(w->fontSize, probe->fontSize) << what;
      ASSERT_EQ(w->lineCount, 2) << what;
      EXPECT_EQ(lineSizes(*w), c.lines) << what;
      // The classic layout centres its last line on the frames' full width, a few units off.
      expectTidy(*w, width, layout == Layout::Classic ? 12 : 0.01, what);
      probe->removeSelf();
      w->removeSelf();
    }
  }
}

TEST_F(WordsHolderTest, FitsTheLargestSizeTheLinesAllow) {
  // One short word: the first size tried. The new layout's size comes through the text
  // fitting of its scratch text, a little under the candidate.
  auto classic = make({"قمر"}, 110);
  EXPECT_DOUBLE_EQ(classic->fontSize, 62);
  EXPECT_EQ(classic->lineCount, 1);
  auto alt = make({"قمر"}, 1000, Layout::Alternative);
  EXPECT_NEAR(alt->fontSize, 61.34, 0.01);
  // There the candidate's empty line must fit the height too.
  auto low = make({"قمر"}, 110, Layout::Alternative);
  EXPECT_LT(low->fontSize, alt->fontSize);
  EXPECT_LE(low->lineHeight, 110);
  for (const auto& w : {classic, alt, low}) w->removeSelf();

  // Many words: the slots of the chosen size fill less than the lines the height offers, the
  // next size up would not, and the panel reports its real height.
  std::vector<std::string> many = {"الفيل", "الزرافة", "النمر", "الأسد", "القرد", "الحصان", "الغزال", "الدب",
                                   "الثعلب", "الذئب", "الأرنب", "السنجاب"};
  auto full = make(many, 110);
  double total = 0;
  for (double s : full->slotWidth) total += s;
  const int lines = std::max(1, int(std::floor((110 - 10) / full->lineHeight)));
  EXPECT_LT(total, 800 * lines);
  EXPECT_LT(full->fontSize, 62);
  EXPECT_GE(full->lineCount, lines);
  expectTidy(*full, 800, 12, "twelve animals");
  for (std::size_t i = 0; i < many.size(); i += 2) full->exposeWord(many[i], 0);
  rt_->advance(1000);
  shoot("board_words_holder_lines.png");
  full->removeSelf();

  // On a tall screen the classic layout starts at 52.
  useTallScreen();
  ASSERT_TRUE(comm_device::isTall());
  EXPECT_DOUBLE_EQ(make({"قمر"}, 110)->fontSize, 52);
}

TEST_F(WordsHolderTest, AWordWiderThanThePanelGetsItsOwnLineAndSize) {
  // No size fits 60 units: the smallest size, each word on a line of its own, none empty.
  for (Layout layout : {Layout::Classic, Layout::Alternative}) {
    auto w = make({"قمر", "المستشفيات", "بحر"}, 40, layout, {}, 60);
    EXPECT_DOUBLE_EQ(w->fontSize, layout == Layout::Classic ? 6 : 20);
    EXPECT_EQ(lineSizes(*w), (std::vector<int>{1, 1, 1}));
    expectTidy(*w, 60, layout == Layout::Classic ? 12 : 0.01, "narrow panel");
    // The long word's tile shows it smaller than the others, not cut.
    EXPECT_LT(w->filledTiles[1]->fontSize(), w->fontSize);
    w->removeSelf();
  }
}

TEST_F(WordsHolderTest, WordsListedTwiceHaveABubbleEach) {
  auto w = make({"قمر", "بحر", "قمر", "قمر"}, 110);
  ASSERT_EQ(w->wordsBubbles["قمر"].size(), 3u);
  auto copies = w->wordsBubbles["قمر"];
  EXPECT_EQ(copies[0], w->filledTiles[0]);
  EXPECT_EQ(copies[1], w->filledTiles[2]);
  for (int call = 0; call < 4; ++call) w->exposeWord("قمر", 0);
  rt_->advance(600);
  // Each copy showed in turn; the fourth call replayed the last.
  for (const auto& c : copies) {
    EXPECT_DOUBLE_EQ(c->alpha, 1);
    EXPECT_DOUBLE_EQ(c->xScale, 1);
  }
  EXPECT_DOUBLE_EQ(w->filledTiles[1]->alpha, 0);  // "بحر" not found yet
  w->exposeWord("سماء", 0);  // not on the panel: ignored
}

TEST_F(WordsHolderTest, ExposedWordsPopInOneAfterAnother) {
  auto w = make({"قمر", "بحر", "نجم"}, 110, Layout::Classic, {"نجم", "قمر"});
  for (const auto& t : w->filledTiles) {
    EXPECT_DOUBLE_EQ(t->alpha, 0);
    EXPECT_DOUBLE_EQ(t->xScale, 0.1);
  }
  EXPECT_DOUBLE_EQ(w->emptyTiles[0]->alpha, 1);  // the slots show from the start
  rt_->advance(499);
  EXPECT_DOUBLE_EQ(w->filledTiles[2]->alpha, 0);
  rt_->advance(2);
  EXPECT_NE(w->filledTiles[2]->alpha, 0);  // "نجم" from 500 ms
  EXPECT_DOUBLE_EQ(w->filledTiles[0]->alpha, 0);
  rt_->advance(100);
  EXPECT_NE(w->filledTiles[0]->alpha, 0);  // "قمر" from 600 ms
  rt_->advance(1000);
  EXPECT_DOUBLE_EQ(w->filledTiles[0]->xScale, 1);
  EXPECT_DOUBLE_EQ(w->filledTiles[1]->alpha, 0);
  shoot("board_words_holder.png");

  // Solved: every bubble hops up in turn and stays lifted.
  std::vector<double> tileY, frameY;
  for (std::size_t i = 0; i < 3; ++i) {
    tileY.push_back(w->filledTiles[i]->y);
    frameY.push_back(w->emptyTiles[i]->y);
  }
  w->exposeWord("بحر", 0);
  rt_->advance(1000);
  w->showSolved();
  rt_->advance(599);
  EXPECT_DOUBLE_EQ(w->filledTiles[0]->y, tileY[0]);  // the first starts at 600 ms
  rt_->advance(2);
  EXPECT_NE(w->filledTiles[0]->y, tileY[0]);
  EXPECT_DOUBLE_EQ(w->filledTiles[1]->y, tileY[1]);  // the second 200 ms later
  rt_->advance(3000);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(w->filledTiles[i]->y, tileY[i] - 28, 1e-9);
    EXPECT_NEAR(w->emptyTiles[i]->y, frameY[i] - 6, 1e-9);
    EXPECT_NEAR(w->filledTiles[i]->xScale, 1.05, 1e-9);
    EXPECT_NEAR(w->emptyTiles[i]->yScale, 1.05, 1e-9);
  }
  shoot("board_words_holder_solved.png");
}

TEST_F(WordsHolderTest, TheLayoutIsChosenOncePerRun) {
  app_configuration::resetRunCacheForTests();
  auto& remote = platform::native::install<platform::native::RemoteConfig>(
      std::make_unique<platform::native::ScriptedRemoteConfig>());
  auto setRemote = [&](const char* value) {
    remote.stage("newWordLayout", value);
    remote.fetch(0, {});
    remote.completeFetches(true);
    rt_->runUntilIdle();
  };
  setRemote("true");
  WordsHolder::Options o;
  o.parent = layer;
  o.words = {"قمر"};
  o.width = 800;
  o.height = 110;
  EXPECT_EQ(WordsHolder::create(o)->layout, Layout::Alternative);
  setRemote("false");  // later values wait for the next run
  EXPECT_EQ(WordsHolder::create(o)->layout, Layout::Alternative);
  app_configuration::resetRunCacheForTests();
  EXPECT_EQ(WordsHolder::create(o)->layout, Layout::Classic);
}

}  // namespace
