/*
 * Checks how a fill puzzle judges a traced path, keeps its found words and reads the optional
 * parts of its record. Words are lists of {row, column} cells, and a trace is matched by its
 * cells, not only by the text it spells. Found words are saved as places in the word list, counted
 * from 1, under the puzzle's id in the "foundwords" object, which syllable puzzles share. Tests of
 * persistence add words through addFoundWord, reopen the stores and build the puzzle again from
 * the same record.
 */
#include <gtest/gtest.h>

#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/syll_puzzle.hpp"
#include "puzzle_fixture.hpp"
#include "records.hpp"

using namespace puzzle_tests;
using Cells = std::vector<Cell>;

class FillPuzzleTest : public PuzzleTest {
 protected:
  std::shared_ptr<FillPuzzle> make(const Json& r = fillRecord()) {
    auto p = FillPuzzle::create(r);
    EXPECT_TRUE(p);
    return p;
  }
  // The whole object with the saves of all puzzles, so tests index it by id; null when nothing is
  // saved.
  Json stored() { return comm_datasaver::create("puzzles_stats_file_1")->get("foundwords"); }
};

TEST_F(FillPuzzleTest, WordsAreCellPairsAndTexts) {
  auto p = make();
  EXPECT_EQ(p->words[0], (Cells{{1, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(p->words[1], (Cells{{2, 1}, {2, 2}, {2, 3}}));
  EXPECT_EQ(p->getWords(), (std::vector<std::string>{"كتب", "راب"}));
  // Here the cells are plain numbers, row by row: {2, 1} in a grid three wide is 3 + 1 = 4.
  EXPECT_EQ(p->wordsToCells.at("راب"), (std::vector<int>{4, 5, 6}));
  // Letters are joined in the order the cells are given, whether or not they form a word.
  EXPECT_EQ(p->cellsToWord({{2, 3}, {1, 1}}), "بك");
  // Comparing addresses shows that getWordCells returns the puzzle's own entry and not a copy.
  EXPECT_EQ(&p->getWordCells(p->words[0]), &p->words[0]);
}

TEST_F(FillPuzzleTest, TracedPathsAreJudgedAgainstTheWords) {
  auto p = make();
  struct Case {
    const char* what;
    Cells trace;
    std::optional<Cells> word;
  } cases[] = {
      {"in reading order", {{1, 1}, {1, 2}, {1, 3}}, Cells{{1, 1}, {1, 2}, {1, 3}}},
      {"backwards spells the reverse", {{1, 3}, {1, 2}, {1, 1}}, std::nullopt},
      // the same letter ب in a cell of the other word
      {"through another word's cell", {{1, 1}, {1, 2}, {2, 3}}, std::nullopt},
      {"a prefix", {{1, 1}, {1, 2}}, std::nullopt},
      {"nothing traced", {}, std::nullopt},
      {"outside the grid", {{3, 1}, {1, 2}, {1, 3}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A match returns the word's cells, anything else nullopt. The path through {2, 3} spells the
    // first word's text and is still refused, because that cell belongs to the second word.
    EXPECT_EQ(p->isWord(c.trace), c.word);
  }
}

TEST_F(FillPuzzleTest, AWordSpelledByItsCellsInAnotherOrderIsGivenInItsOwnOrder) {
  // ب ك ب: tracing cell 3, 2, 1 spells the same text
  auto r = fillRecord();
  r["letters"] = Json::parse(R"(["ب", "ك", "ب", "ر", "ا", "ب"])");
  auto p = make(r);
  // Traced backwards, yet the result runs from {1, 1} to {1, 3}, so callers can compare it with
  // the entries of words.
  EXPECT_EQ(p->isWord({{1, 3}, {1, 2}, {1, 1}}), (Cells{{1, 1}, {1, 2}, {1, 3}}));
}

TEST_F(FillPuzzleTest, BothWordsOfOneTextCanBeFound) {
  auto r = fillRecord();
  // Both rows now spell the same text, and wordsToCells can hold only one entry for it.
  r["letters"] = Json::parse(R"(["ك", "ت", "ب", "ك", "ت", "ب"])");
  auto p = make(r);
  // the first word, whose text the later one shadows in wordsToCells
  auto first = p->isWord({{1, 1}, {1, 2}, {1, 3}});
  ASSERT_TRUE(first);
  p->addFoundWord(*first);
  auto second = p->isWord({{2, 1}, {2, 2}, {2, 3}});
  ASSERT_TRUE(second);
  p->addFoundWord(*second);
  EXPECT_TRUE(p->finished());
  // Saving places instead of texts is what keeps the two equal words apart.
  EXPECT_EQ(stored()["12"], Json::parse("[1, 2]"));
}

TEST_F(FillPuzzleTest, FoundWordsAreStoredAndSurviveAReopen) {
  auto p = make();
  EXPECT_TRUE(p->isAvailable({2, 1}));
  p->addFoundWord(p->words[1]);
  p->addFoundWord(p->words[1]);  // already found: nothing changes
  EXPECT_EQ(p->foundWords.size(), 1u);
  // The cells of a found word are used up and can't be traced again.
  EXPECT_FALSE(p->isAvailable({2, 1}));
  EXPECT_FALSE(p->finished());
  EXPECT_EQ(p->getUnfoundWord(), p->words[0]);
  // The second word, counted from 1.
  EXPECT_EQ(stored()["12"], Json::parse("[2]"));

  reopenStores();
  auto again = make();
  EXPECT_EQ(again->foundWords, (std::vector<Cells>{again->words[1]}));
  // The used cells are not saved themselves; they follow from the found words when the puzzle is
  // loaded.
  EXPECT_EQ(again->cellUsed, (std::set<int>{4, 5, 6}));
  again->addFoundWord(again->words[0]);
  EXPECT_TRUE(again->finished());
  EXPECT_EQ(again->getUnfoundWord(), std::nullopt);

  again->resetStatus();
  EXPECT_TRUE(again->foundWords.empty());
  EXPECT_TRUE(again->cellUsed.empty());
  // The reopen makes sure the deletion reached the stored data and not just the puzzle in memory.
  reopenStores();
  EXPECT_FALSE(stored().contains("12"));
}

TEST_F(FillPuzzleTest, StoneCellsAndCellsOutsideAreNeverAvailable) {
  auto r = fillRecord();
  // This is the fourth letter, cell {2, 1}. The words are replaced as well, so that none of them
  // runs through the stone.
  r["letters"][3] = "x";
  r["words"] = Json::parse("[[1, 2, 3], [5, 6]]");
  auto p = make(r);
  EXPECT_FALSE(p->isAvailable({2, 1}));
  // Rows start at 1, and the next cell lies one column past the third.
  EXPECT_FALSE(p->isAvailable({0, 1}));
  EXPECT_FALSE(p->isAvailable({2, 4}));
  EXPECT_TRUE(p->isAvailable({2, 2}));
}

TEST_F(FillPuzzleTest, StoredPlacesThatNameNoWordAreSkipped) {
  // Only the first 2 counts: 9 is beyond the two words, the second 2 is a repeat, "x" is no number
  // and 0 is below the first place.
  comm_datasaver::create("puzzles_stats_file_1")->set("foundwords", Json::parse(R"({"12": [2, 9, 2, "x", 0]})"));
  auto p = make();
  EXPECT_EQ(p->foundWords, (std::vector<Cells>{p->words[1]}));
  EXPECT_FALSE(p->finished());
}

TEST_F(FillPuzzleTest, TheTutorialLevelNeverSaves) {
  auto r = fillRecord();
  // Progress with this id lives only in memory: the word counts as found until the puzzle is built
  // again.
  r["id"] = "1";
  auto p = make(r);
  p->addFoundWord(p->words[0]);
  EXPECT_EQ(p->foundWords.size(), 1u);
  reopenStores();
  EXPECT_TRUE(make(r)->foundWords.empty());
  EXPECT_TRUE(stored().is_null());
}

TEST_F(FillPuzzleTest, AlreadyHasStarsLoadsAndStoresNothingButResetStillDeletes) {
  auto first = make();
  first->addFoundWord(first->words[0]);
  auto r = fillRecord();
  r["alreadyHasStars"] = true;
  auto p = make(r);
  EXPECT_TRUE(p->foundWords.empty());
  p->addFoundWord(p->words[1]);
  // The save from the first puzzle is untouched: word 2 was found in memory only.
  EXPECT_EQ(stored()["12"], Json::parse("[1]"));
  p->resetStatus();
  EXPECT_FALSE(stored().contains("12"));
}

TEST_F(FillPuzzleTest, VisibleWordsAreInsertedAndNotCounted) {
  auto r = fillRecord();
  // Each entry is a text and its place in the list at the moment of insertion, taken in record
  // order. The first goes in at 2; the second, put in at 1, then pushes it to 3. getExposedWords
  // keeps the record's order.
  r["visibleWords"] = Json::parse(R"([["شمس", 2], ["قمر", 1]])");
  auto p = make(r);
  EXPECT_EQ(p->getWords(), (std::vector<std::string>{"قمر", "كتب", "شمس", "راب"}));
  EXPECT_EQ(p->getExposedWords(), (std::vector<std::string>{"شمس", "قمر"}));
  p->addFoundWord(p->words[0]);
  p->addFoundWord(p->words[1]);
  // Two found words finish the puzzle although getWords lists four.
  EXPECT_TRUE(p->finished());
}

TEST_F(FillPuzzleTest, PictureEntriesOnASheetLevel) {
  auto r = fillRecord();
  r["letters"] = Json::parse(R"(["ك", "ت", "ب", "ر", "ا", "ب", "ق", "ط", "ة"])");
  r["rows"] = 3;
  r["words"] = Json::parse("[[1, 2, 3], [4, 5, 6], [7, 8, 9]]");
  // One entry per word: either a single mark of x, y and an optional scale, or a list of such
  // marks. The third word has none.
  r["pos"] = Json::parse("[[10, -20, 0.5], [[1, 2], [3, 4, 2]]]");
  r["sheetInfo"] = Json::parse(R"({"frames": [{"x": 0, "y": 0, "width": 10, "height": 10},
      {"x": 10, "y": 0, "width": 10, "height": 10}, {"x": 20, "y": 0, "width": 10, "height": 10}]})");
  auto p = make(r);
  ASSERT_TRUE(p->sheetInfo);
  ASSERT_TRUE(p->wordToPos);
  const auto& byText = *p->wordToPos;
  // With a sheet, ext is the number of the word's frame, equal to its place in the word list.
  EXPECT_EQ(byText.at("كتب")->ext, 1);
  EXPECT_EQ(byText.at("كتب")->marks[0].x, 10);
  EXPECT_EQ(byText.at("كتب")->marks[0].scale, 0.5);
  EXPECT_EQ(byText.at("راب")->marks.size(), 2u);
  EXPECT_EQ(byText.at("راب")->marks[1].scale, 2);
  // the word without a pos entry stands at the centre, with its own frame
  EXPECT_EQ(byText.at("قطة")->ext, 3);
  EXPECT_EQ(byText.at("قطة")->marks[0].x, 0);
  EXPECT_EQ(byText.at("قطة")->marks[0].y, 0);

  // without a sheet a word without a pos entry has no picture entry
  r.erase("sheetInfo");
  auto plain = make(r);
  EXPECT_FALSE(plain->wordToPos->count("قطة"));
  EXPECT_FALSE(plain->wordToPos->at("كتب")->ext);
  // With neither positions nor a sheet the map itself is absent, so callers must test it before
  // looking up a word.
  EXPECT_FALSE(make()->wordToPos);
}

TEST_F(FillPuzzleTest, ScriptAndSheetNamesComeOnlyFromTheRegistry) {
  auto r = fillRecord();
  r["onSolved"] = "x.fill.onSolved_cockroach";
  EXPECT_EQ(make(r)->onSolved, "x.fill.onSolved_cockroach");
  // The last name differs from the registered one only in its slashes, which is enough to be
  // refused.
  for (const char* name : {"x.fill.nothing", "../../etc/passwd", "x/fill/onSolved_cockroach"}) {
    SCOPED_TRACE(name);
    // Clears the messages of the previous name, so the checks below see only those of this pass.
    platform::console::clear();
    r["onSolved"] = name;
    r["sheetFile"] = name;
    auto p = make(r);
    // A refused name leaves its field empty but does not stop the puzzle from being created.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->onSolved, "");
    EXPECT_EQ(p->sheetInfo, nullptr);
    EXPECT_TRUE(platform::console::contains("FillPuzzle: no solved script"));
    EXPECT_TRUE(platform::console::contains("levelAssets: missing asset"));
  }
}

TEST_F(FillPuzzleTest, ScatteredWordAndSyllableSavesKeepEachOther) {
  auto fill = make();
  auto syll = SyllPuzzle::create(syllRecord());
  fill->addFoundWord(fill->words[0]);
  syll->addFoundWord("كِتاب");
  // The fill puzzle saves again after the syllable puzzle has. Writing back a copy of the object
  // from its first save would lose entry "20".
  fill->addFoundWord(fill->words[1]);
  reopenStores();
  EXPECT_EQ(stored(), Json::parse(R"({"12": [1, 2], "20": [1]})"));
  // This removes the saves of both kinds, not just those of fill puzzles.
  FillPuzzle::clearStats();
  EXPECT_TRUE(stored().is_null());
}
