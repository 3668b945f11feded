// The cell grid: fitting cells into an area, placing tiles, points to cells, and the touch
// and tap reports that reach its listeners through the real input layer.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "board/kit/grid.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using grid::Cell;
using platform::Ref;

class GridTest : public testing_support::RuntimeTest {
 protected:
  Ref<platform::Group> layer() { return rt->stage().sceneLayer(); }

  // The 2 x 3 grid of main-sheet tiles: cores 74, core gaps 5, inner pads 13.
  Ref<grid::Grid> padded(Ref<platform::Group> parent = nullptr) {
    grid::AreaOptions o;
    o.rows = 2;
    o.cols = 3;
    o.width = 258;
    o.height = 400;
    o.rowPadding = o.colPadding = 5;
    o.interRowPad = o.interColPad = 13;
    o.parent = parent;
    return grid::newInArea(o);
  }

  // A plain rectangle as a tile, so the layout's sizes show.
  static Ref<platform::DisplayObject> box(double w = 10, double h = 10) {
    auto r = std::make_shared<platform::Shape>(platform::Kind::Rect);
    r->setWidth(w);
    r->setHeight(h);
    return r;
  }
};

TEST_F(GridTest, FitsCoresIntoTheArea) {
  struct Case {
    const char* what;
    grid::AreaOptions o;
    double cellW, cellH, colPad, rowPad, gridW, gridH;
  };
  auto area = [](int r, int c, double w, double h, double aspect, double pr, double pc, double ir, double ic) {
    grid::AreaOptions o;
    o.rows = r;
    o.cols = c;
    o.width = w;
    o.height = h;
    o.cellAspectRatio = aspect;
    o.rowPadding = pr;
    o.colPadding = pc;
    o.interRowPad = ir;
    o.interColPad = ic;
    return o;
  };
  const Case cases[] = {
      {"height limits", area(5, 6, 600, 400, 1, 0, 0, 0, 0), 80, 80, 0, 0, 480, 400},
      {"width limits, boxes overlap", area(2, 3, 258, 400, 1, 5, 5, 13, 13), 100, 100, -21, -21, 258, 179},
      // Cores 90 wide (width limits), 45 high; gridWidth takes colPadding, gridHeight rowPadding.
      {"unequal gaps", area(2, 2, 200, 400, 0.5, 30, 20, 0, 0), 90, 45, 20, 30, 200, 120},
  };
  for (const Case& c : cases) {
    auto g = grid::newInArea(c.o);
    EXPECT_DOUBLE_EQ(g->cellWidth, c.cellW) << c.what;
    EXPECT_DOUBLE_EQ(g->cellHeight, c.cellH) << c.what;
    EXPECT_DOUBLE_EQ(g->colPad, c.colPad) << c.what;
    EXPECT_DOUBLE_EQ(g->rowPad, c.rowPad) << c.what;
    EXPECT_DOUBLE_EQ(g->gridWidth, c.gridW) << c.what;
    EXPECT_DOUBLE_EQ(g->gridHeight, c.gridH) << c.what;
    EXPECT_DOUBLE_EQ(g->actColPad, c.o.colPadding) << c.what;
  }
}

TEST_F(GridTest, LaysTilesOutAtTheirCellCentres) {
  auto g = padded();
  for (int i = 0; i < 6; ++i) g->addTile(box());
  g->layoutCells();
  const double xs[] = {-79, 0, 79}, ys[] = {-39.5, 39.5};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) {
      auto t = g->getTileAt({r, c});
      ASSERT_TRUE(t);
      EXPECT_DOUBLE_EQ(t->x, xs[c - 1]);
      EXPECT_DOUBLE_EQ(t->y, ys[r - 1]);
      EXPECT_DOUBLE_EQ(t->width(), 100);  // given the cell box's size
    }

  // Alignments: "right" starts every row at x = 0; "top" and "bottom" use the area's height.
  grid::AreaOptions o;
  o.rows = 2;
  o.cols = 2;
  o.width = 100;
  o.height = 300;
  o.horAlign = "right";
  o.verAlign = "top";
  o.dontResizeChild = true;
  auto right = grid::newInArea(o);
  right->addTileAtPos(box(7, 7), 1, 1);
  right->layoutCells();
  EXPECT_DOUBLE_EQ(right->getTileAt({1, 1})->x, 25);
  EXPECT_DOUBLE_EQ(right->getTileAt({1, 1})->y, -150 + 25);
  EXPECT_DOUBLE_EQ(right->getTileAt({1, 1})->width(), 7);  // dontResizeChild
  o.verAlign = "bottom";
  o.horAlign = "left";  // anything else centres
  auto bottom = grid::newInArea(o);
  bottom->addTileAtPos(box(), 2, 1);
  bottom->layoutCells();
  EXPECT_DOUBLE_EQ(bottom->getTileAt({2, 1})->x, -25);
  EXPECT_DOUBLE_EQ(bottom->getTileAt({2, 1})->y, 150 - 25);
}

TEST_F(GridTest, StoresTilesByIndexAndFindsThem) {
  auto g = padded();
  auto a = box(), b = box(), c = box();
  g->addTileAtIndex(a, 1);
  g->addTileAtPos(b, 1, 3);
  g->addTile(c);  // the first gap after index 1
  EXPECT_EQ(g->getTileAtIndex(2), c);
  EXPECT_EQ(g->getTileAt({1, 3}), b);
  EXPECT_EQ(g->getTileAt({2, 2}), nullptr);
  EXPECT_EQ(g->getTileAt({0, 1}), nullptr);
  EXPECT_EQ(g->getTileAt({1, 4}), nullptr);  // index 4 exists, the address does not
  g->moveTile({1, 3}, {2, 3});
  EXPECT_EQ(g->getTileAt({1, 3}), nullptr);
  EXPECT_EQ(g->getTileAt({2, 3}), b);
  g->removeTile({2, 3});
  EXPECT_EQ(g->getTileAt({2, 3}), nullptr);
  EXPECT_FALSE(b->isRemoved());  // still on screen

  struct IndexCase {
    int index, row, col;
  };
  for (IndexCase k : {IndexCase{8, 2, 3}, {5, 1, 5}, {6, 2, 1}, {1, 1, 1}}) {
    EXPECT_EQ(grid::indexToCell(k.index, 9, 5), (Cell{k.row, k.col})) << k.index;
    EXPECT_EQ(grid::cellToIndex({k.row, k.col}, 9, 5), k.index) << k.index;
  }
}

TEST_F(GridTest, PointsBelongToTheCoreAndTheGapAfterIt) {
  auto g = padded();
  struct Case {
    double x;
    int col;  // -1: in no column
  };
  // First inner pad below -116; each column owns its core and the gap after it; the stretch
  // beyond the last gap (121 to 129) is nobody's.
  const Case cases[] = {{-129, -1}, {-116.01, -1}, {-116, 1}, {-37.01, 1}, {-37, 2},
                        {41.99, 2}, {42, 3},       {120.99, 3}, {121, -1}, {129, -1}};
  for (const Case& c : cases) {
    grid::GridTouch t = g->touchAt(c.x, 0);
    EXPECT_EQ(t.col, c.col) << "x = " << c.x;
  }
  EXPECT_NEAR(g->colOfX(0)->fraction, 116.0 / 79 - 1, 1e-12);
  EXPECT_EQ(g->rowOfY(-39.5)->index, 1);
  EXPECT_EQ(g->rowOfY(39.5)->index, 2);

  // Positive gaps without inner pads: the gap after every core, the last included, is none.
  auto spaced = grid::create(0, 0, 1, 3, 60, 60, 0, 20);
  const double left = spaced->left();  // -110
  for (double d : {10.0, 59.0, 60.0}) EXPECT_TRUE(spaced->colOfX(left + d)) << d;
  for (double d : {61.0, 79.0, 141.0, 221.0}) EXPECT_FALSE(spaced->colOfX(left + d)) << d;
  EXPECT_EQ(spaced->colOfX(left + 80)->index, 2);
}

TEST_F(GridTest, CellPositionsFromStoredCentresOrFromTheTile) {
  grid::AreaOptions o;
  o.rows = 1;
  o.cols = 1;
  o.width = o.height = 100;
  o.storePositions = true;
  auto stored = grid::newInArea(o);
  stored->layoutCells();  // no tile: the centre is still recorded
  ASSERT_TRUE(stored->getCellPosition({1, 1}));
  EXPECT_DOUBLE_EQ(stored->getCellPosition({1, 1})->x, 0);

  o.storePositions = false;
  auto plain = grid::newInArea(o);
  EXPECT_FALSE(plain->getCellPosition({1, 1}));
  plain->addTile(box(100, 100));
  plain->layoutCells();
  auto p = plain->getCellPosition({1, 1});
  ASSERT_TRUE(p);
  EXPECT_DOUBLE_EQ(p->x, 50);  // the tile's lower-right corner, as the word search expects
  EXPECT_DOUBLE_EQ(p->y, 50);
}

TEST_F(GridTest, ReportsEveryTouchOfTheScreenByCell) {
  auto g = padded(layer());
  g->x = 400;
  g->y = 500;
  for (int i = 0; i < 6; ++i) g->addTile(box());
  g->layoutCells();
  std::vector<grid::GridTouch> got;
  g->setTouchListener([&](const grid::GridTouch& t) {
    got.push_back(t);
    return true;
  });
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, 10, 10);  // far from the grid, on nothing
  in.touch(platform::TouchPhase::Moved, 400, 500 - 39.5);
  in.touch(platform::TouchPhase::Ended, 479, 539.5);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].phase, platform::TouchPhase::Began);
  EXPECT_EQ(got[0].row, -1);
  EXPECT_EQ(got[0].col, -1);
  EXPECT_EQ((Cell{got[1].row, got[1].col}), (Cell{1, 2}));
  EXPECT_EQ((Cell{got[2].row, got[2].col}), (Cell{2, 3}));

  // Taps in a cell reach the tap listener; taps in no cell are not reported.
  std::vector<Cell> taps;
  g->setTapListener([&](int r, int c) {
    taps.push_back({r, c});
    return true;
  });
  in.tapAt(400 - 79, 500 + 39.5);
  in.tapAt(400 + 125, 500);  // on the last tile's box, past the last gap
  EXPECT_EQ(taps, (std::vector<Cell>{{2, 1}}));

  got.clear();
  taps.clear();
  g->removeListener();
  in.tapAt(400, 500);
  in.touch(platform::TouchPhase::Began, 10, 10);
  in.touch(platform::TouchPhase::Ended, 10, 10);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(taps.empty());
}

TEST_F(GridTest, TouchesAfterTheGridLeftTheDisplayAreIgnored) {
  auto g = padded(layer());
  g->addTile(box());
  g->layoutCells();
  int calls = 0;
  g->setTouchListener([&](const grid::GridTouch&) { return ++calls > 0; });
  auto parent = platform::display::newGroup(layer());
  parent->insert(g);
  parent->removeSelf();  // the grid goes with its screen's group
  rt->input().touch(platform::TouchPhase::Began, 10, 10);
  rt->input().touch(platform::TouchPhase::Ended, 10, 10);
  EXPECT_EQ(calls, 0);
}

}  // namespace
