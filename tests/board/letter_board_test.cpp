// The letter-block board's queries on small fixtures: blocks of a few letters placed side by
// side or one above the other (Latin letters, so that the reading order shows plainly: across
// reads from a row's right end to its left end).
#include <gtest/gtest.h>

#include "board/board.hpp"
#include "platform/core/console.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using Uses = std::vector<std::tuple<std::string, int, int>>;

Uses uses(const std::optional<std::vector<board::LetterUse>>& found) {
  Uses out;
  if (found)
    for (const auto& u : *found) out.emplace_back(u.owner->id, u.row, u.col);
  return out;
}

std::shared_ptr<board> make(int rows = 4, int cols = 5, int actCols = 5) {
  return board::create({rows, cols, actCols});
}

TEST(LetterBoard, AnEmptyBoardScansEveryCellAndHasNoRectangle) {
  auto b = make();
  EXPECT_FALSE(b->inRect);
  EXPECT_FALSE(b->getWrapperRect());
  EXPECT_TRUE(b->getWords().empty());
  EXPECT_FALSE(b->getBlocks("ab"));
  EXPECT_TRUE(b->checkEmpty({{1, 1}, {4, 5}}));
}

TEST(LetterBoard, TouchingRunsAlongALineMakeCandidatesOfThreeLettersOrMore) {
  struct Case {
    const char* what;
    std::string left, right;  // the right block's letters read first
    std::vector<int> leftIds, rightIds;
    int gap;                  // free cells between the two blocks
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"sharing a word", "c", "ab", {7}, {7}, 0, {"abcv"}},
      {"of different words", "c", "ab", {8}, {7}, 0, {"abcx"}},
      {"two letters: none", "b", "a", {7}, {7}, 0, {}},
      {"apart: none", "cd", "ab", {7}, {7}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = make();
    const int rightLen = int(c.right.size()), leftLen = int(c.left.size());
    // The right block ends in column 5; the left one stands gap cells to its left.
    auto right = block::line("R", 2, 6 - rightLen, c.right, c.rightIds);
    auto left = block::line("L", 2, 6 - rightLen - c.gap - leftLen, c.left, c.leftIds);
    b->place(right);
    b->place(left);
    EXPECT_EQ(b->getWords(), c.words);
  }
}

TEST(LetterBoard, WordsAreFoundAcrossOrDownWithEachLettersPlaceInItsBlock) {
  auto b = make();
  // Across on row 1: "ab" of R in columns 5 and 4, "c" of L in column 3.
  b->place(block::line("R", 1, 4, "ab", {1}));
  b->place(block::line("L", 1, 3, "c", {1}));
  EXPECT_EQ(uses(b->getBlocks("abc")), (Uses{{"R", 1, 2}, {"R", 1, 1}, {"L", 1, 1}}));

  // Down in column 1: "de" of T in rows 2 and 3, "f" of U in row 4.
  b->place(block::line("T", 2, 1, "de", {2}, true));
  b->place(block::line("U", 4, 1, "f", {2}, true));
  EXPECT_EQ(uses(b->getBlocks("def")), (Uses{{"T", 1, 1}, {"T", 2, 1}, {"U", 1, 1}}));
  EXPECT_FALSE(b->getBlocks("abd"));

  // A word whose first letters end one row and whose last start the next is not found.
  auto split = make(2, 3);
  split->place(block::line("A", 1, 1, "xy", {1}));  // row 1: x in column 2, y in column 1
  split->place(block::line("B", 2, 3, "z", {1}));   // row 2 begins (at its right end) with z
  EXPECT_FALSE(split->getBlocks("xyz"));
  EXPECT_EQ(uses(split->getBlocks("xy")), (Uses{{"A", 1, 2}, {"A", 1, 1}}));
}

TEST(LetterBoard, BlocksThatMeetWithLettersOfOneWord) {
  auto b = make();
  auto r = block::line("R", 2, 4, "ab", {3, 7});
  auto l = block::line("L", 2, 2, "cd", {7});
  auto below = block::line("D", 3, 2, "e", {7}, true);  // under L's "d"
  b->place(r);
  b->place(l);
  b->place(below);
  const auto joints = b->getAdjacentGroups2(*b->inRect);
  ASSERT_EQ(joints.size(), 2u);
  EXPECT_EQ(joints[0].id, 7);
  EXPECT_EQ(joints[0].direction, 1);
  EXPECT_EQ(joints[0].a, r);
  EXPECT_EQ(joints[0].b, l);
  EXPECT_EQ(joints[0].aText, "ab");
  EXPECT_EQ(joints[0].bText, "cd");
  EXPECT_EQ(joints[1].direction, 2);
  EXPECT_EQ(joints[1].a, l);
  EXPECT_EQ(joints[1].b, below);
  EXPECT_EQ(joints[1].aText, "d");
  EXPECT_EQ(joints[1].bText, "e");
}

TEST(LetterBoard, BlocksAdjoinAsInTheSolution) {
  // Solution indexes over 3 columns, increasing to the right.
  struct Case {
    const char* what;
    int rightIndex, belowIndex;
    bool joined;
  };
  const Case cases[] = {
      {"right neighbour is the next index", 2, 0, true},
      {"the next index, but on the next solution row", 4, 0, false},
      {"the cell below is actCols further", 0, 4, true},
      {"neither", 5, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = make(3, 3, 3);
    auto a = block::create("A", 1, 1, {{0, 0, {"a", {}, c.rightIndex == 4 ? 3 : 1}}});
    b->place(a);
    if (c.rightIndex) b->place(block::create("B", 1, 2, {{0, 0, {"b", {}, c.rightIndex}}}));
    if (c.belowIndex) b->place(block::create("C", 2, 1, {{0, 0, {"c", {}, c.belowIndex}}}));
    EXPECT_EQ(b->getAdjacentGroups(*b->inRect, *a).size(), c.joined ? 2u : 0u);
  }
}

TEST(LetterBoard, PlacingAndUnplacingKeepTheRectangleAndTheCells) {
  auto b = make();
  auto r = block::line("R", 1, 2, "ab", {1});
  auto d = block::line("D", 2, 1, "cd", {1}, true);
  b->place(r);
  b->place(d);
  ASSERT_TRUE(b->inRect);
  EXPECT_EQ(*b->inRect, (CellRect{1, 1, 3, 3}));
  const auto w = *b->getWrapperRect();
  EXPECT_DOUBLE_EQ(w.width, 3 * block::TILE_WIDTH);
  EXPECT_DOUBLE_EQ(w.height, 3 * block::TILE_WIDTH);
  EXPECT_DOUBLE_EQ(w.x, 4 * block::TILE_WIDTH / 2 - block::TILE_WIDTH / 2);
  EXPECT_DOUBLE_EQ(w.y, 4 * block::TILE_WIDTH / 2 - block::TILE_WIDTH / 2);
  EXPECT_FALSE(b->checkEmpty({{1, 3}}));
  const auto before = b->getWords();

  b->unplace(r);
  EXPECT_TRUE(b->checkEmpty(r->getPositions()));
  EXPECT_EQ(*b->inRect, (CellRect{1, 2, 1, 3}));
  b->place(r);
  EXPECT_EQ(*b->inRect, (CellRect{1, 1, 3, 3}));
  EXPECT_EQ(b->getWords(), before);
  EXPECT_EQ(b->at(1, 3)->letter.text, "a");

  platform::console::clear();
  b->print();
  EXPECT_EQ(platform::console::lines().front(), "x R R x x");
}

}  // namespace
