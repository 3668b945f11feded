/*
 * Checks how a word-search puzzle lays its words on the grid, matches traced cells to a word and
 * keeps found words. A start cell and a direction give the cells of a word; cellsToWord turns
 * cells into text, isWord looks that text up among the words not yet found, and addFoundWord takes
 * the answer and stores the new state under the puzzle's id. The order matters: isWord has to come
 * before addFoundWord, which takes the word out of later matches.
 */
#include <gtest/gtest.h>

#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle_fixture.hpp"
#include "records.hpp"

using namespace puzzle_tests;
using Cells = std::vector<Cell>;

class HollinPuzzleTest : public PuzzleTest {};

TEST_F(HollinPuzzleTest, WordsInAllEightDirections) {
  // 9 x 9 of the letter ا; only the cells matter here
  std::string letters;
  // The letter takes two bytes in UTF-8, so the text is built from 81 appended strings and not
  // from a repeated char.
  for (int i = 0; i < 81; ++i) letters += "ا";
  Json r = {{"id", "41"}, {"type", 4}, {"img", "h"}, {"rows", 9}, {"cols", 9}, {"letters", letters}};
  struct Case {
    const char* d;
    int row, col;
    Cells cells;
  } cases[] = {
      {"N", 5, 5, {{5, 5}, {4, 5}, {3, 5}}},   {"NE", 5, 5, {{5, 5}, {4, 6}, {3, 7}}},
      {"E", 5, 5, {{5, 5}, {5, 6}, {5, 7}}},   {"SE", 5, 5, {{5, 5}, {6, 6}, {7, 7}}},
      {"S", 5, 5, {{5, 5}, {6, 5}, {7, 5}}},   {"SW", 5, 5, {{5, 5}, {6, 4}, {7, 3}}},
      {"W", 5, 5, {{5, 5}, {5, 4}, {5, 3}}},   {"NW", 5, 5, {{5, 5}, {4, 4}, {3, 3}}},
  };
  Json words = Json::array();
  for (const auto& c : cases) words.push_back({{"r", c.row}, {"c", c.col}, {"d", c.d}, {"w", "ااا"}});
  // NE lowers the row and raises the column by one for each further letter: five letters from
  // (8,2) end at (4,6).
  words.push_back({{"r", 8}, {"c", 2}, {"d", "NE"}, {"w", "ااااا"}});
  r["words"] = words;
  auto p = HollinPuzzle::create(r);
  ASSERT_TRUE(p);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].d);
    // Words are numbered from 1 in record order, hence i + 1; the extra word pushed after the
    // eight cases is number 9.
    EXPECT_EQ(p->getWordCellsAt(static_cast<int>(i) + 1), cases[i].cells);
  }
  EXPECT_EQ(p->getWordCellsAt(9), (Cells{{8, 2}, {7, 3}, {6, 4}, {5, 5}, {4, 6}}));
}

TEST_F(HollinPuzzleTest, TracedWordsAndStoredStates) {
  auto p = HollinPuzzle::create(hollinRecord());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getLetters()[3], "ب");
  EXPECT_EQ(p->cellsToWord({{3, 1}, {3, 2}, {3, 3}}), "سيف");
  EXPECT_EQ(p->isWord("سيف"), "سيف");
  EXPECT_EQ(p->isWord("فيس"), std::nullopt);  // traced backwards
  EXPECT_EQ(p->itemToPos("سيف"), (std::vector<double>{30, 40, 0.5, 2}));
  p->addFoundWord("سيف", {{3, 1}, {3, 2}, {3, 3}});
  EXPECT_EQ(p->isWord("سيف"), std::nullopt);  // a found word is never matched again
  EXPECT_EQ(p->getUnfoundWord(), std::make_pair(std::string("قطة"), 1));
  EXPECT_FALSE(p->foundAll());
  reopenStores();
  auto again = HollinPuzzle::create(hollinRecord());
  // The number is the word's state: 2 while it is unfound, 1 once found.
  EXPECT_EQ(again->getWordsList(), (std::vector<std::pair<std::string, int>>{{"قطة", 2}, {"سيف", 1}}));
  again->addFoundWord("قطة", {{1, 1}, {1, 2}, {1, 3}});
  EXPECT_TRUE(again->foundAll());
  again->resetStatus();
  EXPECT_EQ(again->getWordsList()[1].second, HollinPuzzle::WORD_VISIBLE);
  reopenStores();
  EXPECT_FALSE(comm_datasaver::create("hollin_s")->get("foundwords").contains("40"));
}

TEST_F(HollinPuzzleTest, BlanksAndHyphensAreIgnoredOnBothSides) {
  auto r = hollinRecord();
  r["letters"] = "قطة ابسيف";  // cell 4 is empty
  r["words"][0]["w"] = "قط ة";
  r["words"][1]["w"] = "سي-ف";
  auto p = HollinPuzzle::create(r);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getLetters()[3], HollinPuzzle::emptyLetter);
  EXPECT_EQ(p->getWordCells("سي-ف"), (Cells{{3, 1}, {3, 2}, {3, 3}}));
  EXPECT_EQ(p->getWordCells("قط ة"), (Cells{{1, 1}, {1, 2}, {1, 3}}));
  // the traced text has no blank or hyphen; the word is given back as written
  EXPECT_EQ(p->isWord(p->cellsToWord(p->getWordCells("سي-ف"))), "سي-ف");
  EXPECT_EQ(p->isWord("قطة"), "قط ة");
  p->addFoundWord("سي-ف", p->getWordCells("سي-ف"));
  p->addFoundWord("قط ة", p->getWordCells("قط ة"));
  EXPECT_TRUE(p->foundAll());
}

TEST_F(HollinPuzzleTest, JointsJoinTheirCellsLetter) {
  // cell 3 holds ل with the suffix ا: the word سلام runs over three cells
  auto r = Json::parse(R"({"id": "42", "type": 4, "img": "h", "rows": 2, "cols": 4,
    "letters": "سلمببببب", "joints": {"2": ["ا"]},
    "words": [{"r": 1, "c": 1, "d": "E", "w": "سلام", "pos": [0, 0]}]})");
  auto p = HollinPuzzle::create(r);
  ASSERT_TRUE(p);
  // Joint keys count cells from 1 while getLetters is indexed from 0, so key 2 adds its suffix to
  // index 1. One cell then holds two letters, which is how a word of four letters fits three
  // cells.
  EXPECT_EQ(p->getLetters()[1], "لا");
  EXPECT_EQ(p->getWordCells("سلام"), (Cells{{1, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(p->cellsToWord(p->getWordCells("سلام")), "سلام");
  EXPECT_EQ(p->isWord("سلام"), "سلام");
}

TEST_F(HollinPuzzleTest, TrainingIdsAndAlreadyHasStarsStartUnfound) {
  for (const char* id : {"1", "5"}) {
    SCOPED_TRACE(id);
    auto r = hollinRecord();
    r["id"] = id;
    HollinPuzzle::create(r)->addFoundWord("قطة", {});
    reopenStores();
    // Progress under these two ids is written like that of id 40; it is the load that ignores it,
    // so the puzzles created next start unfound.
    EXPECT_EQ(comm_datasaver::create("hollin_s")->get("foundwords")[id], Json::parse("[1, 2]"));  // stored
    EXPECT_FALSE(HollinPuzzle::create(r)->foundAll());
    EXPECT_EQ(HollinPuzzle::create(r)->getWordsList()[0].second, HollinPuzzle::WORD_VISIBLE);
  }
  HollinPuzzle::create(hollinRecord())->addFoundWord("قطة", {});
  auto r = hollinRecord();
  r["alreadyHasStars"] = true;
  auto p = HollinPuzzle::create(r);
  EXPECT_EQ(p->getWordsList()[0].second, HollinPuzzle::WORD_VISIBLE);
  p->addFoundWord("سيف", {});
  // Still the entry stored by the first puzzle: the one with alreadyHasStars neither read it nor
  // wrote سيف into it.
  EXPECT_EQ(comm_datasaver::create("hollin_s")->get("foundwords")["40"], Json::parse("[1, 2]"));
  HollinPuzzle::clearStats();
  EXPECT_TRUE(comm_datasaver::create("hollin_s")->get("foundwords").is_null());
}

TEST_F(HollinPuzzleTest, DuplicateWordsAreFoundOneAfterTheOther) {
  auto r = hollinRecord();
  r["letters"] = "قطةبابقطة";
  r["words"][1]["w"] = "قطة";
  auto p = HollinPuzzle::create(r);
  ASSERT_TRUE(p);
  p->addFoundWord(*p->isWord("قطة"), {{1, 1}, {1, 2}, {1, 3}});
  EXPECT_FALSE(p->foundAll());
  // The text still matches because the second copy is unfound. With both found, isWord would be
  // empty and must not be dereferenced.
  p->addFoundWord(*p->isWord("قطة"), {{3, 1}, {3, 2}, {3, 3}});
  EXPECT_TRUE(p->foundAll());
}
