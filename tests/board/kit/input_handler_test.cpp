// Touch input over the grid: paths through neighbouring cells with step back, straight lines
// by the line rule, and real touches on the virtual clock that leave the grid.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "board/kit/grid.hpp"
#include "board/kit/user_input_handler.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using grid::Cell;
using grid::Cells;
using grid::GridTouch;

struct Report {
  bool end = false;
  Cells cells;
  std::optional<Cells> other;
};

struct Recorder : GridInputListener {
  std::vector<Report> reports;
  void gridInputUpdate(const Cells& cells, const Cells* other) override {
    reports.push_back({false, cells, other ? std::optional<Cells>(*other) : std::nullopt});
  }
  void gridInputEnd(const Cells& cells) override { reports.push_back({true, cells, std::nullopt}); }
  Report last() const { return reports.empty() ? Report{} : reports.back(); }
};

constexpr auto began = platform::TouchPhase::Began, moved = platform::TouchPhase::Moved,
               ended = platform::TouchPhase::Ended;

GridTouch at(platform::TouchPhase phase, int row, int col, double rf = 0.5, double cf = 0.5) {
  return GridTouch{phase, row, rf, col, cf, 0};
}

class InputTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // 6 x 6 cells of 100 (no pads), centred at (400, 600): cell (r, c) spans
    // x 100c .. 100c + 100, y 200 + 100r .. 300 + 100r.
    grid::AreaOptions o;
    o.rows = o.cols = 6;
    o.width = o.height = 600;
    o.centerX = 400;
    o.centerY = 600;
    o.parent = rt->stage().sceneLayer();
    g = grid::newInArea(o);
    for (int i = 0; i < 36; ++i) g->addTile(platform::display::newRect(nullptr, 0, 0, 10, 10));
    g->layoutCells();
  }
  static double cx(int col) { return 100.0 * col + 50; }
  static double cy(int row) { return 200.0 + 100 * row + 50; }
  platform::Ref<grid::Grid> g;
  Recorder screen;
};

TEST_F(InputTest, PathGrowsThroughNeighbourMiddlesAndStepsBack) {
  userInputHandler h;
  h.setListener(&screen, g);
  h.touch(at(began, 3, 3));
  EXPECT_EQ(screen.last().cells, (Cells{{3, 3}}));
  struct Step {
    int row, col;
    double rf, cf;
    Cells path;  // after the step
    std::optional<Cells> removed;
    bool reported;
  };
  const Step steps[] = {
      {3, 4, 0.5, 0.95, {{3, 3}}, std::nullopt, false},  // 0.2025: not near the middle
      {3, 4, 0.5, 0.6, {{3, 3}, {3, 4}}, std::nullopt, true},
      {4, 5, 0.45, 0.5, {{3, 3}, {3, 4}, {4, 5}}, std::nullopt, true},
      {3, 4, 0.5, 0.5, {{3, 3}, {3, 4}}, Cells{{4, 5}}, true},  // back over the one before
      {3, 3, 0.5, 0.5, {{3, 3}}, Cells{{3, 4}}, true},
      {3, 3, 0.5, 0.5, {{3, 3}}, std::nullopt, false},  // still on the last cell
      {3, 5, 0.5, 0.5, {{3, 3}}, std::nullopt, false},  // not a neighbour
      {2, 2, 0.4, 0.6, {{3, 3}, {2, 2}}, std::nullopt, true},  // diagonal neighbour
      {-1, -1, 0.5, 0.5, {{3, 3}, {2, 2}}, std::nullopt, false},  // off the grid
  };
  for (const Step& s : steps) {
    std::size_t before = screen.reports.size();
    h.touch(at(moved, s.row, s.col, s.rf, s.cf));
    EXPECT_EQ(h.current, s.path) << s.row << "," << s.col;
    EXPECT_EQ(screen.reports.size() > before, s.reported) << s.row << "," << s.col;
    if (s.reported) {
      EXPECT_EQ(screen.last().other, s.removed) << s.row << "," << s.col;
    }
  }
  // An older cell of the path can be neither entered twice nor jumped back to.
  h.touch(at(moved, 2, 3));
  h.touch(at(moved, 3, 3));
  EXPECT_EQ(h.current, (Cells{{3, 3}, {2, 2}, {2, 3}}));
  h.touch(at(ended, -1, -1));
  EXPECT_TRUE(screen.last().end);
  EXPECT_EQ(screen.last().cells, (Cells{{3, 3}, {2, 2}, {2, 3}}));
  EXPECT_TRUE(h.current.empty());
}

TEST_F(InputTest, PathStartsAtTheFirstAvailableMiddleWhenTheTouchBeganOutside) {
  userInputHandler h;
  h.setListener(&screen, g);
  h.setAvailableCellFunction([](const Cell& c) { return c != Cell{4, 4}; });
  h.touch(at(began, -1, -1));
  EXPECT_TRUE(screen.reports.empty());
  h.touch(at(moved, 4, 4));  // a stone
  EXPECT_TRUE(h.current.empty());
  h.touch(at(moved, 5, 1));
  EXPECT_EQ(h.current, (Cells{{5, 1}}));
  h.touch(at(ended, -1, -1));
  // A touch that entered nothing still ends with an empty list.
  h.touch(at(began, -1, -1));
  h.touch(at(ended, -1, -1));
  EXPECT_TRUE(screen.last().end);
  EXPECT_TRUE(screen.last().cells.empty());
}

TEST_F(InputTest, LineRuleOutcomes) {
  userInputHandler2 h;
  h.setListener(&screen, g);
  struct Case {
    int dr, dc;
    bool lastDiagonal;
    std::optional<Cells> line;  // from (3, 3); none: the selection stays
  };
  const Case cases[] = {
      {0, 0, true, Cells{{3, 3}}},
      {0, 2, false, Cells{{3, 3}, {3, 4}, {3, 5}}},
      {-2, 0, true, Cells{{3, 3}, {2, 3}, {1, 3}}},
      {1, 1, false, Cells{{3, 3}, {4, 4}}},
      {1, 2, true, Cells{{3, 3}, {4, 4}, {5, 5}}},  // reaches a row beyond the finger
      {1, 2, false, Cells{{3, 3}, {3, 4}, {3, 5}}},
      {2, -1, true, Cells{{3, 3}, {4, 2}}},
      {2, -1, false, Cells{{3, 3}, {4, 3}, {5, 3}}},
      {-1, 3, true, Cells{{3, 3}, {3, 4}, {3, 5}, {3, 6}}},
      {3, 1, false, Cells{{3, 3}, {4, 3}, {5, 3}, {6, 3}}},
      {-2, -2, false, Cells{{3, 3}, {2, 2}, {1, 1}}},
      {2, 3, true, std::nullopt},
      {-1, 3, false, Cells{{3, 3}, {3, 4}, {3, 5}, {3, 6}}},
  };
  for (const Case& c : cases) {
    h.prevDiag = c.lastDiagonal;
    auto line = h.lineFrom({3, 3}, {3 + c.dr, 3 + c.dc});
    EXPECT_EQ(line, c.line) << c.dr << "," << c.dc << (c.lastDiagonal ? " after a diagonal" : "");
    if (!c.line || (c.dr == 0 && c.dc == 0)) {
      EXPECT_EQ(h.prevDiag, c.lastDiagonal) << "unchanged";
    }
  }
  // The 3-cell diagonal leaving the grid is cut at its edge.
  h.prevDiag = true;
  EXPECT_EQ(h.lineFrom({5, 3}, {6, 5}), (Cells{{5, 3}, {6, 4}}));

  userInputHandler2 straight({.noDiag = true});
  straight.setListener(&screen, g);
  EXPECT_EQ(straight.lineFrom({2, 2}, {4, 4}), (Cells{{2, 2}, {2, 3}, {2, 4}}));
  EXPECT_EQ(straight.lineFrom({2, 2}, {5, 3}), (Cells{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));
}

TEST_F(InputTest, LineSelectionReportsOnlyChanges) {
  userInputHandler2 h;
  h.setListener(&screen, g);
  h.setAvailableCellFunction([this](const Cell& c) { return g->contains(c) && c != Cell{2, 5}; });
  h.touch(at(began, 2, 2));
  EXPECT_EQ(screen.last().cells, (Cells{{2, 2}}));
  EXPECT_FALSE(screen.last().other);
  h.touch(at(moved, 2, 6));  // the unavailable (2, 5) ends the row before it
  EXPECT_EQ(screen.last().cells, (Cells{{2, 2}, {2, 3}, {2, 4}}));
  EXPECT_EQ(screen.last().other, (Cells{{2, 2}}));
  h.touch(at(moved, 4, 4));
  EXPECT_EQ(screen.last().cells, (Cells{{2, 2}, {3, 3}, {4, 4}}));
  std::size_t count = screen.reports.size();
  h.touch(at(moved, 4, 5));  // off every line: stays, nothing reported
  h.touch(at(moved, 4, 4, 0.1, 0.9));  // moving inside the same cell
  EXPECT_EQ(screen.reports.size(), count);
  h.touch(at(ended, 4, 4));
  EXPECT_EQ(screen.last().cells, (Cells{{2, 2}, {3, 3}, {4, 4}}));
  EXPECT_TRUE(screen.last().end);

  // The diagonal memory carries over into the next touch: one row and two columns off the
  // start is read as the diagonal again.
  h.touch(at(began, 1, 1));
  h.touch(at(moved, 2, 3));
  EXPECT_EQ(screen.last().cells, (Cells{{1, 1}, {2, 2}, {3, 3}}));
  h.touch(at(ended, 2, 3));
}

TEST_F(InputTest, RealTouchesKeepTheGridWhenTheFingerLeavesIt) {
  userInputHandler path;
  path.setListener(&screen, g);
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, cx(1), cy(1));
  rt->advance(16);
  in.touch(platform::TouchPhase::Moved, cx(2), cy(2));
  rt->advance(16);
  in.touch(platform::TouchPhase::Moved, 20, 20);  // off the grid and off the screen's content: the focus holds
  rt->advance(16);
  in.touch(platform::TouchPhase::Moved, cx(3), cy(2));
  rt->advance(16);
  in.touch(platform::TouchPhase::Ended, 790, 1400);
  ASSERT_FALSE(screen.reports.empty());
  EXPECT_TRUE(screen.last().end);
  EXPECT_EQ(screen.last().cells, (Cells{{1, 1}, {2, 2}, {2, 3}}));
  EXPECT_FALSE(in.focus());

  // The straight-line handler takes no focus; every phase still reaches it.
  userInputHandler2 line;
  line.setListener(&screen, g);  // replaces the path handler on the grid
  in.touch(platform::TouchPhase::Began, cx(6), cy(1));
  in.touch(platform::TouchPhase::Moved, 795, 50);  // outside: ignored
  in.touch(platform::TouchPhase::Moved, cx(3), cy(4));
  in.touch(platform::TouchPhase::Ended, 795, 50);
  EXPECT_EQ(screen.last().cells, (Cells{{1, 6}, {2, 5}, {3, 4}, {4, 3}}));

  screen.reports.clear();
  line.removeListener();
  in.drag(cx(1), cy(1), cx(4), cy(1), 6);
  EXPECT_TRUE(screen.reports.empty());
}

TEST_F(InputTest, CancelledTouchEndsThePath) {
  userInputHandler h;
  h.setListener(&screen, g);
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, cx(1), cy(1));
  in.touch(platform::TouchPhase::Moved, cx(2), cy(1));
  in.touch(platform::TouchPhase::Cancelled, cx(2), cy(1));
  EXPECT_TRUE(screen.last().end);
  EXPECT_EQ(screen.last().cells, (Cells{{1, 1}, {1, 2}}));
  in.touch(platform::TouchPhase::Began, cx(5), cy(5));
  EXPECT_EQ(screen.last().cells, (Cells{{5, 5}}));  // a fresh path, nothing left over
}

}  // namespace
