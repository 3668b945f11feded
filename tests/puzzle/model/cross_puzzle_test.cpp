/*
 * Builds crosswords from JSON records and checks how clues map to cells, which keys a clue offers,
 * and how progress is kept. Cells are {row, column} counted from 1 and numbered row by row, and
 * the solved state is one 0 or 1 per cell in that order. It is saved as a string under the
 * puzzle's id, with found bonus words under the id plus "_extra". Tests of persistence change one
 * puzzle, call reopenStores(), and create a second puzzle from the same record.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/services/random.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "puzzle_fixture.hpp"
#include "records.hpp"

using namespace puzzle_tests;
using Cells = std::vector<Cell>;

class CrossPuzzleTest : public PuzzleTest {
 protected:
  // Reads the saved value past the puzzle object, so a test sees what was written and not what the
  // puzzle holds in memory. A missing key gives null.
  Json storeValue(const std::string& key) { return comm_datasaver::create("puzzles_stats_file")->get(key); }
};

TEST_F(CrossPuzzleTest, AcrossAnswersRunRightToLeft) {
  auto p = CrossPuzzle::create(crossRecord());
  ASSERT_TRUE(p);
  const auto& across = *p->allClues()[0];
  const auto& down = *p->allClues()[1];
  EXPECT_EQ(across.getPositions(), (Cells{{1, 3}, {1, 2}, {1, 1}}));
  EXPECT_EQ(down.getPositions(), (Cells{{1, 1}, {2, 1}}));
  // The id is made of the puzzle's id, the row and column of the first letter, and a sign for the
  // direction: "-" for across, "|" for down.
  EXPECT_EQ(across.clueId, "30:1-3");
  EXPECT_EQ(down.clueId, "30:1|1");
  EXPECT_EQ(across.answerLen(), 3);
  EXPECT_TRUE(p->isAvailable({1, 2}));
  // Cell {2, 2} is inside the grid but on neither answer, while {3, 1} is below the last row.
  EXPECT_FALSE(p->isAvailable({2, 2}));
  EXPECT_FALSE(p->isAvailable({3, 1}));
  p->clueSolved(across);
  EXPECT_EQ(p->getCellValue({1, 3}), "ق");  // the first letter is in cell index 3
  EXPECT_EQ(p->getCellValue({1, 1}), "ة");
  EXPECT_EQ(p->getCellValue({2, 1}), std::nullopt);
  EXPECT_TRUE(p->isClueSolved(across));
  EXPECT_FALSE(p->isClueSolved(down));
  // The three cells of row 1 come first in the string, then row 2, which is still closed.
  EXPECT_EQ(storeValue("30"), "111000");
  // Letter positions count from 1, so this opens {2, 1}. The first letter of the down answer was
  // already opened by the across answer crossing it, which completes the puzzle.
  p->letterRevealed(down, 2);
  EXPECT_TRUE(p->finished());
  EXPECT_EQ(p->getExposedLetters(down).size(), 2u);
  EXPECT_EQ(p->getExposedLetters(down)[1].letter, "ب");
}

TEST_F(CrossPuzzleTest, OrientationAndHeads) {
  // 3 x 3: across "ابج" from (2,3); down "جدك" from (2,1): cell (2,1) is the third letter
  // across and the first letter down.
  auto r = Json::parse(R"({"id": "31", "type": 3, "rows": 4, "cols": 3,
    "clues": [{"a": "ابج", "r": 2, "c": 3}, {"a": "جدك", "r": 2, "c": 1, "d": 2}]})");
  auto p = CrossPuzzle::create(r);
  ASSERT_TRUE(p);
  using D = CrossPuzzle::Direction;
  EXPECT_EQ(p->orientation({{2, 3}}), std::nullopt);
  EXPECT_EQ(p->orientation({{2, 3}, {2, 2}}), D::ACROSS);
  // The direction comes from the cells alone: {1, 1} belongs to neither clue of this record.
  EXPECT_EQ(p->orientation({{1, 1}, {2, 1}}), D::DOWN);
  // cellsHead gives the first cell of the answer through the given cell and the cell's place in
  // it. From {2, 3} leftwards, {2, 1} is the third.
  EXPECT_EQ(p->cellsHead(D::ACROSS, {{2, 1}}), std::make_pair(Cell{2, 3}, 3));
  EXPECT_EQ(p->cellsHead(D::DOWN, {{2, 1}}), std::make_pair(Cell{2, 1}, 1));
  EXPECT_EQ(p->cellsHead(D::DOWN, {{3, 1}}), std::make_pair(Cell{2, 1}, 2));
  EXPECT_EQ(p->cellsHead(D::ACROSS, {{2, 3}}), std::make_pair(Cell{2, 3}, 1));  // rightmost column
  // Without a direction the cell itself comes back with place 0, and without cells there is no
  // head at all.
  EXPECT_EQ(p->cellsHead(std::nullopt, {{3, 1}}), std::make_pair(Cell{3, 1}, 0));
  EXPECT_EQ(p->cellsHead(D::ACROSS, {}), std::nullopt);
  EXPECT_EQ(p->getClue(D::DOWN, {2, 1}), p->clues[1]);
  // getClue wants the cell where the answer starts. {2, 1} lies on the across answer, but that one
  // starts at {2, 3}.
  EXPECT_EQ(p->getClue(D::ACROSS, {2, 1}), nullptr);
}

TEST_F(CrossPuzzleTest, KeyboardLetters) {
  auto entry = [](const char* a, const char* e) { return Json{{"a", a}, {"r", 1}, {"c", 10}, {"e", e}}; };
  // 7 letters and 7 extra: 3 of them are kept
  auto seven = CrossClue::create("9", entry("ابتثجحخ", "دذرزسشص"));
  // Extra letters only fill the keyboard up to ten keys: 7 + 3 = 10. An answer of ten letters
  // leaves no room for them, and a missing "e" counts as none.
  EXPECT_EQ(seven->extra, "دذر");
  EXPECT_EQ(CrossClue::create("9", entry("ابتثجحخدذر", "زس"))->extra, "");
  EXPECT_EQ(CrossClue::create("9", Json{{"a", "اب"}, {"r", 1}, {"c", 2}})->extra, "");
  auto ordered = seven->getKeybordLetters(true);
  EXPECT_EQ(ordered, (std::vector<std::string>{"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر"}));
  // The first call fixes the order, so asking for a shuffled keyboard afterwards still returns the
  // ordered one. The shuffle below therefore needs a new clue.
  EXPECT_EQ(seven->getKeybordLetters(false), ordered);  // drawn once per clue

  // The seed makes the shuffle repeatable; without it the check that the order differs could fail
  // by chance.
  platform::random().seed(7);
  auto shuffled = CrossClue::create("9", entry("ابتثجحخ", "دذرزسشص"));
  auto keys = shuffled->getKeybordLetters();
  auto sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  auto expect = ordered;
  std::sort(expect.begin(), expect.end());
  EXPECT_EQ(sorted, expect);
  EXPECT_NE(keys, ordered);
  // a blank counts as a key
  EXPECT_EQ(CrossClue::create("9", entry("اب ت", ""))->getKeybordLetters(true),
            (std::vector<std::string>{"ا", "ب", " ", "ت"}));
  EXPECT_EQ(CrossClue::create("9", entry("اب ت", ""))->getAnswer(true), "ابت");
}

TEST_F(CrossPuzzleTest, CluePictures) {
  auto p = CrossPuzzle::create(crossRecord());
  EXPECT_EQ(p->clues[0]->getQueston(), "cat.png");
  platform::random().seed(3);
  std::set<std::string> seen;
  // A clue with several pictures draws one at each call, so many draws are needed to see both.
  for (int i = 0; i < 40; ++i) seen.insert(p->clues[1]->getQueston());
  EXPECT_EQ(seen, (std::set<std::string>{"door.png", "door2.png"}));
}

TEST_F(CrossPuzzleTest, SolvedCellsAndBonusWordsSurviveAReopen) {
  auto p = CrossPuzzle::create(cookRecord());
  // The first value says whether the word is a bonus word, the second whether it had been found
  // before. The first call marks it as found, so the same question then gives true twice.
  EXPECT_EQ(p->isExtra("قط"), std::make_pair(true, false));
  EXPECT_EQ(p->isExtra("قط"), std::make_pair(true, true));
  EXPECT_EQ(p->isExtra("قطة"), std::make_pair(false, false));
  p->letterRevealed(*p->clues[1], 2);
  EXPECT_EQ(storeValue("50_extra"), Json::parse("[2]"));
  // Row 2, column 1 in a grid three wide is cell (2 - 1) * 3 + 1 = 4.
  EXPECT_EQ(storeValue("50"), "000100");
  reopenStores();
  auto again = CrossPuzzle::create(cookRecord());
  EXPECT_EQ(again->getCellValue({2, 1}), "ب");
  EXPECT_EQ(again->isExtra("قط"), std::make_pair(true, true));
  again->resetStatus();
  EXPECT_FALSE(again->finished());
  EXPECT_EQ(again->getCellValue({2, 1}), std::nullopt);
  reopenStores();
  EXPECT_TRUE(storeValue("50").is_null());
  EXPECT_TRUE(storeValue("50_extra").is_null());
  // a crossword without bonus words
  EXPECT_EQ(CrossPuzzle::create(crossRecord())->isExtra("قط"), std::make_pair(false, false));
}

TEST_F(CrossPuzzleTest, StoredCellsAreReadForgivingly) {
  auto store = comm_datasaver::create("puzzles_stats_file");
  // The cells missing at the end of the string count as closed.
  store->set("30", "0011");  // shorter than the grid
  auto p = CrossPuzzle::create(crossRecord());
  EXPECT_EQ(p->status, (std::vector<int>{0, 0, 1, 1, 0, 0}));
  // A value that is not a string is read as no progress.
  store->set("30", 12);
  EXPECT_EQ(CrossPuzzle::create(crossRecord())->status, std::vector<int>(6, 0));
  store->set("30", "111111");
  auto r = crossRecord();
  r["alreadyHasStars"] = true;
  auto starred = CrossPuzzle::create(r);
  EXPECT_EQ(starred->status, std::vector<int>(6, 0));
  starred->clueSolved(*starred->clues[1]);
  // With alreadyHasStars the cells are neither loaded nor saved. A save after this clue would have
  // left "100100".
  EXPECT_EQ(store->get("30"), "111111");
  // bonus words are loaded even with alreadyHasStars
  store->set("50_extra", Json::parse("[1, 1, 7]"));
  auto cook = cookRecord();
  cook["alreadyHasStars"] = true;
  // The repeated 1 and the 7 are dropped while loading.
  EXPECT_EQ(CrossPuzzle::create(cook)->extraStatus, (std::vector<int>{1}));
}

TEST_F(CrossPuzzleTest, CountdownsComeFromTheCluesOnlyWithHasTimers) {
  auto r = crossRecord();
  // Pairs of letter place and seconds. The puzzle turns the place into a cell number: letter 1 of
  // the across answer is in cell 3, letter 3 in cell 1.
  r["clues"][0]["timers"] = Json::parse("[[1, 30], [3, 45]]");
  r["img"] = "sheet.png";
  r["frameMap"] = Json::parse(R"({"cat": 2})");
  r["sheetInfo"] = Json::parse(R"({"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]})");
  auto plain = CrossPuzzle::create(r);
  EXPECT_TRUE(plain->timers.is_null());
  EXPECT_EQ(plain->sheetInfo, nullptr);
  r["hasTimers"] = true;
  auto timed = CrossPuzzle::create(r);
  EXPECT_EQ(timed->timers, Json::parse(R"({"3": 30, "1": 45})"));
  EXPECT_EQ(timed->img, "sheet.png");
  EXPECT_EQ(timed->frames.at("cat"), 2);
  ASSERT_TRUE(timed->sheetInfo);
  r["clues"][0].erase("timers");
  // With no countdown in the clues, hasTimers alone leaves timers null and not an empty object.
  EXPECT_TRUE(CrossPuzzle::create(r)->timers.is_null());
}
