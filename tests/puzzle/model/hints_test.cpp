/*
 * Checks how a hint grows, is stored, is read back and ends in the scattered-word, syllable and
 * word-search puzzles. exposeNext shows one more letter or tile of the hinted word, addFoundWord
 * may end the hint, and getExposed answers a pair: whether the whole word is shown, and the cells
 * shown so far. The stores are the state that two puzzles of one id share, so a test can leave a
 * hint with one object and read it with the next; reopenStores in between forces a read from the
 * file.
 */
#include <gtest/gtest.h>

#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/model/syll_puzzle.hpp"
#include "puzzle_fixture.hpp"
#include "records.hpp"

using namespace puzzle_tests;
using Cells = std::vector<Cell>;

class HintsTest : public PuzzleTest {};

TEST_F(HintsTest, HintsShowTheFirstUnfoundWordLetterByLetterAndSurviveAReopen) {
  auto p = FillPuzzle::create(fillRecord());
  EXPECT_EQ(p->getExposed(), std::make_pair(false, Cells{}));
  // Word 1 covers cells 1, 2 and 3, which are row 1, columns 1 to 3. Two calls show two of its
  // three letters, so the flag stays false until a third.
  p->exposeNext();
  p->exposeNext();
  EXPECT_EQ(p->getExposed(), std::make_pair(false, Cells{{1, 1}, {1, 2}}));
  // a scattered-word hint is stored as the word's cells
  EXPECT_EQ(comm_datasaver::create("hint_status1")->get("12"),
            Json::parse(R"([[{"row": 1, "col": 1}, {"row": 1, "col": 2}, {"row": 1, "col": 3}], 2])"));
  reopenStores();
  auto again = FillPuzzle::create(fillRecord());
  EXPECT_EQ(again->getExposed(), std::make_pair(false, Cells{{1, 1}, {1, 2}}));
  again->exposeNext();
  EXPECT_EQ(again->getExposed(), std::make_pair(true, again->words[0]));
  // fully shown but not found: the next hint starts again at the first unfound word
  again->exposeNext();
  EXPECT_EQ(again->getExposed(), std::make_pair(false, Cells{{1, 1}}));
}

TEST_F(HintsTest, FindingTheHintedWordEndsTheHintAndAnotherWordDoesNot) {
  auto p = FillPuzzle::create(fillRecord());
  p->exposeNext();
  p->addFoundWord(p->words[1]);
  EXPECT_EQ(p->getExposed().second, (Cells{{1, 1}}));
  p->addFoundWord(p->words[0]);
  EXPECT_EQ(p->getExposed(), std::make_pair(false, Cells{}));
  EXPECT_TRUE(p->hintsManager->currentWord.is_null());
  // Ending a hint removes the entry of this id instead of storing a count of 0.
  EXPECT_FALSE(comm_datasaver::create("hint_status1")->has("12"));
  // every word found: no word to take
  p->exposeNext();
  EXPECT_TRUE(p->hintsManager->currentWord.is_null());
  EXPECT_EQ(p->getExposed().second, Cells{});
}

TEST_F(HintsTest, SyllableWordsBuiltFromOtherTilesEndTheHint) {
  auto p = SyllPuzzle::create(syllRecord());
  p->exposeNext();
  EXPECT_EQ(p->getCurrWordHint(), std::make_pair(std::string("كِتاب"), std::vector<int>{1}));
  p->addFoundWord("قَلم");  // another word, built from its own tiles
  EXPECT_EQ(p->getCurrWordHint().first, "كِتاب");
  // The true argument matters here: the call before it also named a word other than the hinted
  // one, yet left the hint in place.
  p->addFoundWord("مَدرَسة", true);  // another word, built from other tiles
  EXPECT_EQ(p->getCurrWordHint().first, "");
  EXPECT_EQ(p->getExposed(), std::make_pair(false, std::vector<int>{}));
  // the tutorial's free hint is not stored
  p->exposeNext(true);
  EXPECT_EQ(p->getExposed().second, (std::vector<int>{1}));
  EXPECT_FALSE(comm_datasaver::create("hint_status2")->has("20"));
  // The free hint still counts in memory, so this second step stores 1 + 1 = 2.
  p->exposeNext();
  EXPECT_EQ(comm_datasaver::create("hint_status2")->get("20"), Json::parse(R"(["كِتاب", 2])"));
}

TEST_F(HintsTest, WordSearchHintsStoreTheTextAndEndOnTheTracedCells) {
  auto p = HollinPuzzle::create(hollinRecord());
  p->exposeNext();
  p->exposeNext();
  p->exposeNext();
  EXPECT_EQ(p->getExposed(), std::make_pair(true, Cells{{1, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(comm_datasaver::create("hint_status4")->get("40"), Json::parse(R"(["قطة", 3])"));
  p->addFoundWord("سيف", {{3, 1}, {3, 2}, {3, 3}});
  EXPECT_EQ(p->hintsManager->currentWord, "قطة");
  p->addFoundWord("قطة", {{1, 1}, {1, 2}, {1, 3}});
  EXPECT_TRUE(p->hintsManager->currentWord.is_null());
}

TEST_F(HintsTest, AlreadyHasStarsHintsInMemoryOnly) {
  // Leaves a stored count of 1 through a puzzle that is dropped at once; the last line checks that
  // the two in-memory hints did not move it.
  FillPuzzle::create(fillRecord())->exposeNext();
  auto r = fillRecord();
  r["alreadyHasStars"] = true;
  auto p = FillPuzzle::create(r);
  EXPECT_TRUE(p->hintsManager->currentWord.is_null());
  p->exposeNext();
  p->exposeNext();
  EXPECT_EQ(p->getExposed().second.size(), 2u);
  EXPECT_EQ(comm_datasaver::create("hint_status1")->get("12")[1], 1);
}

TEST_F(HintsTest, AStoredHintThatFitsNoWordIsDropped) {
  auto store = comm_datasaver::create("hint_status2");
  store->set("20", Json::parse(R"(["ليس كلمة", 2])"));
  auto p = SyllPuzzle::create(syllRecord());
  EXPECT_EQ(p->getCurrWordHint().first, "");
  EXPECT_TRUE(platform::console::contains("hintsManager: "));
  // a count beyond the word is cut to the word
  store->set("20", Json::parse(R"(["قَلم", 9])"));
  auto q = SyllPuzzle::create(syllRecord());
  EXPECT_EQ(q->getExposed(), std::make_pair(true, std::vector<int>{9, 10}));
}
