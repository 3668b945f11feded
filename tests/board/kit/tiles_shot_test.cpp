// A 6 x 6 board of Arabic letter tiles laid out as the scattered-words screen lays it, with a
// found word turned solid and a path being traced, drawn by the real renderer.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/kit/grid.hpp"
#include "board/kit/tiles.hpp"
#include "board/kit/user_input_handler.hpp"
#include "board_fixture.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "platform/input/input.hpp"
#include "platform/render/image_provider.hpp"
#include "ui/widgets/dark_frame.hpp"

namespace {

using grid::Cell;
using grid::Cells;

// Colours the path as it is drawn, and turns it solid when the touch ends, as the
// scattered-words screen does for a found word.
struct Painter : GridInputListener {
  platform::Ref<grid::Grid> g;
  std::string color = FillTile::Colors[0];
  void gridInputUpdate(const Cells& cells, const Cells* removed) override {
    if (removed) {
      for (const Cell& c : *removed)
        if (auto t = g->tileAt<letterTile>(c)) t->removeColor(true);
      return;
    }
    if (auto t = g->tileAt<letterTile>(cells.back())) t->setBgColor(color, true);
  }
  void gridInputEnd(const Cells& cells) override {
    for (const Cell& c : cells)
      if (auto t = g->tileAt<letterTile>(c)) {
        t->solidColor(color);
        t->removeColor(true);
      }
  }
};

class TilesShot : public BoardDrawnTest {};

TEST_F(TilesShot, SixBySixBoardWithATracedPath) {
  const int n = 6;
  const double interPad = 13, top = 560, bottom = 1330, width = 800;
  const double H = bottom - top + 2 * interPad - 2 * 5;
  const double p = 0.12 * (width / n - 2 * interPad) / 1.12;
  double a = grid::calcPerfectAspectRatio(H, width, n, n, p, p, interPad, interPad);
  a = a > 1 ? 1 : (a < 0.82 ? 0.85 : a);
  grid::AreaOptions o;
  o.rows = o.cols = n;
  o.width = width;
  o.height = H;
  o.centerX = width / 2;
  o.centerY = (top + bottom) / 2;
  o.cellAspectRatio = a;
  o.rowPadding = o.colPadding = p;
  o.interRowPad = o.interColPad = interPad;
  o.storePositions = true;
  auto g = grid::newInArea(o);
  const auto letters = stringUtils::strToArr("اخوراصسجكذسدفةجارديظبمفسنةرايسةةلجعع");
  ASSERT_EQ(letters.size(), 36u);
  for (int index = 36; index >= 1; --index) {
    if (index == 22) {  // a stone
      EmptyTile::Options stone;
      stone.width = g->cellWidth;
      stone.height = g->cellHeight;
      g->addTileAtIndex(EmptyTile::create(stone), index);
      continue;
    }
    letterTile::Options t;
    t.letter = letters[index - 1];
    t.width = g->cellWidth;
    t.height = g->cellHeight;
    t.textColor = std::string(colors::darkBlue);
    t.fsize = 75;
    t.textOffset = -0.031 * g->cellHeight;
    g->addTileAtIndex(letterTile::create(t), index);
  }
  g->layoutCells();
  auto frame = DarkFrame::create(layer, g->gridWidth + 4, g->gridHeight + 4);
  frame->x = o.centerX;
  frame->y = o.centerY + 2;
  frame->alpha = 0.2;
  layer->insert(g);

  Painter painter;
  painter.g = g;
  userInputHandler input;
  input.setListener(&painter, g);
  input.setAvailableCellFunction([&](const Cell& c) { return bool(g->tileAt<letterTile>(c)); });
  auto centre = [&](int r, int c) {
    platform::Point p = g->posMap[g->cellIndex(r, c)];
    return g->localToContent(p.x, p.y);
  };
  auto& in = rt_->input();
  auto trace = [&](const Cells& cells, bool lift) {
    auto s = centre(cells[0].row, cells[0].col);
    in.touch(platform::TouchPhase::Began, s.x, s.y);
    for (std::size_t i = 1; i < cells.size(); ++i) {
      rt_->advance(60);
      auto q = centre(cells[i].row, cells[i].col);
      in.touch(platform::TouchPhase::Moved, q.x, q.y);
    }
    rt_->advance(60);
    if (lift) in.touch(platform::TouchPhase::Ended, s.x, s.y);
  };
  trace({{2, 1}, {2, 2}, {2, 3}, {2, 4}}, true);  // found: turns solid
  rt_->advance(600);
  painter.color = FillTile::Colors[1];
  trace({{3, 6}, {4, 5}, {5, 4}, {5, 3}, {6, 2}}, false);  // still under the finger
  rt_->advance(500);
  shoot("board_grid_6x6.png");

  // Names scripts find the tiles by.
  EXPECT_EQ(g->getTileAt({1, 1})->name, "tile:1,1:" + letters[0]);
  EXPECT_EQ(g->getTileAt({4, 4})->name, "tile:4,4");  // the stone shows no letter

  // Found cells are solid in the first colour, the traced ones overlaid, the rest white.
  auto shot = renderer_->snapshot();
  auto colourAt = [&](int r, int c) {
    auto q = centre(r, c);
    // A point in the tile's upper-left quarter, away from the letter.
    return shot->pixel(int(q.x - g->cellWidth * 0.3), int(q.y - g->cellHeight * 0.25));
  };
  auto white = colourAt(1, 1), found = colourAt(2, 2), traced = colourAt(5, 3);
  EXPECT_GT(white.r + white.g + white.b, 700);
  EXPECT_GT(found.r, found.b + 60);   // orange
  EXPECT_GT(traced.r, traced.g + 40);  // pink over white
  EXPECT_EQ(input.current, (Cells{{3, 6}, {4, 5}, {5, 4}, {5, 3}, {6, 2}}));
}

}  // namespace
