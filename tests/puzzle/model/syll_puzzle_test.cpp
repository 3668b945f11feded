#include <gtest/gtest.h>

#include <fstream>

#include "puzzle/model/syll_puzzle.hpp"
#include "puzzle/sheets/word_draw_utils.hpp"
#include "puzzle_fixture.hpp"
#include "records.hpp"

using namespace puzzle_tests;

class SyllPuzzleTest : public PuzzleTest {};

TEST_F(SyllPuzzleTest, WordsAndBlankCells) {
  auto p = SyllPuzzle::create(syllRecord());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getWords(), (std::vector<std::string>{"كِتاب", "مَدرَسة", "قَلم"}));
  EXPECT_EQ(p->getWordCells("مَدرَسة"), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(p->getWordCells("قلم"), std::nullopt);
  EXPECT_TRUE(p->isAvailable(10));
  EXPECT_FALSE(p->isAvailable(11));  // past the end of the list: blank
  EXPECT_FALSE(p->isAvailable(12));
  EXPECT_FALSE(p->isAvailable(0));
}

TEST_F(SyllPuzzleTest, BuiltTextsAndPrefixes) {
  auto p = SyllPuzzle::create(syllRecord());
  EXPECT_TRUE(p->isNewWord("كِتاب"));
  EXPECT_FALSE(p->isNewWord("كِتا"));
  EXPECT_FALSE(p->isNewWord("كتاب"));  // no folding of marks
  EXPECT_TRUE(p->isPartOfNewWord(""));
  EXPECT_TRUE(p->isPartOfNewWord("كِتا"));
  EXPECT_FALSE(p->isPartOfNewWord("تاب"));
  p->addFoundWord("كِتاب");
  EXPECT_FALSE(p->isNewWord("كِتاب"));
  EXPECT_FALSE(p->isPartOfNewWord("كِتاب"));
  EXPECT_TRUE(p->isPartOfNewWord("كِتا"));  // the first part of a found word is no found word
  EXPECT_FALSE(p->isAvailable(2));
  EXPECT_EQ(p->getUnfoundWord(), std::make_pair(std::string("مَدرَسة"), 2));
}

TEST_F(SyllPuzzleTest, FoundWordsSurviveAReopenAndResetClearsThem) {
  auto p = SyllPuzzle::create(syllRecord());
  p->addFoundWord("قَلم");
  p->addFoundWord("ليس كلمة");
  EXPECT_TRUE(platform::console::contains("SyllPuzzle: "));
  reopenStores();
  auto again = SyllPuzzle::create(syllRecord());
  EXPECT_EQ(again->getFoundWords(), (std::vector<std::string>{"قَلم"}));
  EXPECT_EQ(again->cellUsed, (std::set<int>{9, 10}));
  again->addFoundWord("كِتاب");
  again->addFoundWord("مَدرَسة");
  EXPECT_TRUE(again->finished());
  again->resetStatus();
  reopenStores();
  EXPECT_TRUE(SyllPuzzle::create(syllRecord())->getFoundWords().empty());
  // the tutorial id has no exception here
  auto r = syllRecord();
  r["id"] = "1";
  SyllPuzzle::create(r)->addFoundWord("قَلم");
  reopenStores();
  EXPECT_EQ(SyllPuzzle::create(r)->getFoundWords().size(), 1u);
}

TEST_F(SyllPuzzleTest, CellsConsumedInPlaceOfAWordsOwnAreKeptWithTheProgress) {
  // "كِتاب" spelt with the "كِ" and "تا" of cells 7 and 8.
  auto p = SyllPuzzle::create(syllRecord());
  p->addFoundWord("كِتاب", false, std::vector<int>{7, 8, 3});
  p->addFoundWord("قَلم", false, std::vector<int>{9, 10});  // its own cells: nothing extra
  EXPECT_EQ(p->cellUsed, (std::set<int>{3, 7, 8, 9, 10}));
  reopenStores();
  auto again = SyllPuzzle::create(syllRecord());
  EXPECT_EQ(again->cellUsed, (std::set<int>{3, 7, 8, 9, 10}));
  EXPECT_TRUE(again->isAvailable(1));

  // Entries that fit no word or no cell of the grid fall back to the word's own cells.
  auto store = comm_datasaver::create("puzzles_stats_file_1");
  store->set("syllcells", Json{{"20", Json::array({Json::array({1, 7, 99}), Json::array({9, "x"}), 5})}});
  reopenStores();
  EXPECT_EQ(SyllPuzzle::create(syllRecord())->cellUsed, (std::set<int>{1, 2, 3, 9, 10}));
  SyllPuzzle::create(syllRecord())->resetStatus();
  reopenStores();
  EXPECT_TRUE(SyllPuzzle::create(syllRecord())->cellUsed.empty());
}

TEST_F(SyllPuzzleTest, AlreadyHasStarsLoadsAndStoresNothing) {
  SyllPuzzle::create(syllRecord())->addFoundWord("قَلم");
  auto r = syllRecord();
  r["alreadyHasStars"] = true;
  auto p = SyllPuzzle::create(r);
  EXPECT_TRUE(p->getFoundWords().empty());
  p->addFoundWord("كِتاب");
  p->exposeNext();
  reopenStores();
  auto again = SyllPuzzle::create(syllRecord());
  EXPECT_EQ(again->getFoundWords(), (std::vector<std::string>{"قَلم"}));
  EXPECT_EQ(again->getCurrWordHint().first, "");
}

TEST(WordDrawUtils, FramesAreNumberedLetterAfterLetter) {
  auto table = wordDrawUtils::initWordMap(
      {{"ب", std::nullopt, std::nullopt}, {"كَت", "#00f000", std::nullopt}, {"ا ب", std::nullopt, 0.45}},
      "#ff0000", 0.35);
  EXPECT_EQ(table.at("ب").sprites, (std::vector<int>{1}));
  EXPECT_EQ(table.at("ب").color, "#ff0000");
  EXPECT_EQ(table.at("كَت").sprites, (std::vector<int>{2, 3}));  // a mark belongs to its letter
  EXPECT_EQ(table.at("كَت").color, "#00f000");
  EXPECT_EQ(table.at("كَت").alpha, 0.35);
  EXPECT_EQ(table.at("ا ب").sprites, (std::vector<int>{4, 5, 6}));  // a blank counts
  EXPECT_EQ(table.at("ا ب").alpha, 0.45);
  // a word that occurs twice keeps its later entry; the numbering runs on for both
  auto twice = wordDrawUtils::initWordMap({{"اب", "#000001", 1}, {"ج", {}, {}}, {"اب", {}, {}}}, "#ff0000", 0.35);
  EXPECT_EQ(twice.at("اب").sprites, (std::vector<int>{4, 5}));
  EXPECT_EQ(twice.at("اب").color, "#ff0000");
}

TEST_F(SyllPuzzleTest, TheHiddenWordMapIsLoadedByRegisteredNameOnly) {
  platform::files::setResourceRoot(std::string(PV_TEST_DIR) + "/fixtures");
  levelAssets::testing::registerModule("x.syll.school", levelAssets::Kind::WordMap);
  auto r = syllRecord();
  r["draws"] = "x.syll.school";
  auto p = SyllPuzzle::create(r);
  ASSERT_TRUE(p && p->wordDraw);
  auto info = p->wordDraw->getWordInfo("مَدرَسة");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->sprites, (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(info->color, "#00f000");
  EXPECT_EQ(info->alpha, 0.45);
  EXPECT_EQ(p->wordDraw->getWordInfo("كِتاب")->color, "#123456");
  EXPECT_EQ(p->wordDraw->getWordInfo("قلم"), std::nullopt);
  // one shared map per run
  EXPECT_EQ(SyllPuzzle::create(r)->wordDraw, p->wordDraw);
  // no picture in the fixture tree: the sheet is missing, with a console line, and nothing breaks
  EXPECT_EQ(p->wordDraw->getSheet(), nullptr);

  for (const char* name : {"x.syll.unknown", "x.syll.../school", "x/syll/school"}) {
    SCOPED_TRACE(name);
    r["draws"] = name;
    auto q = SyllPuzzle::create(r);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->wordDraw, nullptr);
  }
  platform::files::setResourceRoot(PV_ASSETS_DIR);
}
