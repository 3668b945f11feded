// Stretchable frames: three-piece strips, nine-piece frames and the dark frame families.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/console.hpp"
#include "ui/widgets/bg3parts.hpp"
#include "ui/widgets/bg9parts.hpp"
#include "ui/widgets/dark_frame.hpp"
#include "widgets_fixture.hpp"

namespace {

using platform::Bounds;
using platform::Image;
using platform::Ref;

// Builds strips and frames from image pieces on the fixture's layer and measures the result in the
// parent's coordinates. The tests give a requested size, work out which pieces must exist and how
// large they are, and pass the pieces to expectTiles. Turns, mirroring and drawing order are
// checked apart from that, because the covered area does not show them.
class Frames : public WidgetsTest {};

// Pieces drawn side by side without gap or overlap: together they cover exactly w x h around
// the origin.
void expectTiles(const std::vector<Ref<Image>>& pieces, double w, double h) {
  double area = 0;
  // An inside-out box, so the first piece replaces all four limits.
  Bounds all{1e9, 1e9, -1e9, -1e9};
  for (const auto& p : pieces) {
    // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
    ASSERT_TRUE(p);
    auto b = boxInParent(*p);
    area += b.width() * b.height();
    all = {std::min(all.xMin, b.xMin), std::min(all.yMin, b.yMin), std::max(all.xMax, b.xMax),
           std::max(all.yMax, b.yMax)};
  }
  EXPECT_NEAR(all.xMin, -w / 2, 1e-9);
  EXPECT_NEAR(all.xMax, w / 2, 1e-9);
  EXPECT_NEAR(all.yMin, -h / 2, 1e-9);
  EXPECT_NEAR(all.yMax, h / 2, 1e-9);
  // The outer box alone would not show a hole in the middle. A gap makes the sum of areas too
  // small and an overlap makes it too large. For a 100 x 80 strip the pieces give (20 + 60 + 20) *
  // 80 = 8000.
  EXPECT_NEAR(area, w * h, 1e-6);
}

// With pure set, width is the width of the centre alone; otherwise it is that of the whole strip,
// sides included. One picture serves both sides, the right one mirrored.
Bg3PartsOptions tabStrip(double width, bool pure) {
  Bg3PartsOptions o;
  o.left = o.right = "res2/popup/daily_tab_bg_side.png";  // 20 x 80
  o.center = "res2/popup/daily_tab_bg_center.png";
  o.mirrorRight = true;
  o.width = width;
  o.pureWidth = pure;
  return o;
}

TEST_F(Frames, StripWidthWithAndWithoutPureWidth) {
  struct Case {
    bool pure;
    // The sides are 20 wide. Pure: 20 + 100 + 20 = 140. Not pure: 100 - 40 = 60 for the centre.
    // Scale 2 comes after that sum, so the strip is 200 and the centre 120.
    double scale, stripWidth, centreWidth;
  } cases[] = {{true, 1, 140, 100}, {false, 1, 100, 60}, {false, 2, 200, 120}};
  for (auto c : cases) {
    auto o = tabStrip(100, c.pure);
    o.parent = layer;
    o.scale = c.scale;
    auto s = Bg3Parts::create(o);
    SCOPED_TRACE(c.stripWidth);
    EXPECT_DOUBLE_EQ(s->stripWidth, c.stripWidth);
    EXPECT_DOUBLE_EQ(s->center->width(), c.centreWidth);
    EXPECT_DOUBLE_EQ(s->center->height(), 80 * c.scale);
    // The sides carry the scale in xScale, while the centre has it in its width and height
    // already. Scaling the centre a second time would tear the strip apart.
    EXPECT_DOUBLE_EQ(s->left->xScale, c.scale);
    EXPECT_DOUBLE_EQ(s->right->xScale, -c.scale);  // mirrored
    expectTiles({s->left, s->center, s->right}, c.stripWidth, 80 * c.scale);
  }
}

TEST_F(Frames, StripNarrowerThanItsSidesHasNoCentreWidth) {
  auto o = tabStrip(30, false);
  o.parent = layer;
  auto s = Bg3Parts::create(o);
  // 30 - 40 would be negative, so the centre is held at 0 and the strip grows to its two sides,
  // 40, instead of the 30 asked for.
  EXPECT_DOUBLE_EQ(s->center->width(), 0);
  EXPECT_DOUBLE_EQ(s->stripWidth, 40);
}

TEST_F(Frames, StripTintAndMissingPiece) {
  auto o = tabStrip(100, false);
  o.parent = layer;
  o.x = 50;
  o.y = 60;
  o.color = "#ff0000";
  o.center = "res2/popup/no_such_piece.png";
  auto s = Bg3Parts::create(o);
  EXPECT_EQ(s->parent(), layer.get());
  EXPECT_DOUBLE_EQ(s->x, 50);
  EXPECT_DOUBLE_EQ(s->y, 60);
  // A piece that does not load leaves its pointer empty and a line in the console. The strip and
  // its sides are still made, so code that uses center has to check it first.
  EXPECT_FALSE(s->center);
  EXPECT_TRUE(platform::console::contains("Bg3Parts: piece \"res2/popup/no_such_piece.png\" does not load"));
  for (auto& p : {s->left, s->right}) {
    EXPECT_DOUBLE_EQ(p->fill.r, 1);
    EXPECT_DOUBLE_EQ(p->fill.g, 0);
  }
}

// With the pad the given size is the content and the frame grows by 50 on each side. Without it
// the given size is the frame, and the content shrinks to 500 - 100 = 400 by 300 - 100 = 200.
TEST_F(Frames, SimplePopupWithPadAddsOneHundredEachWay) {
  auto f = Bg9Parts::newSimplePopup(layer, 500, 300, true);
  EXPECT_DOUBLE_EQ(f->contentWidth, 500);
  EXPECT_DOUBLE_EQ(f->contentHeight, 300);
  // 50-unit corners: inner area 500 x 300, the frame 600 x 400.
  expectTiles({f->tl, f->tr, f->bl, f->br, f->t, f->b, f->ls, f->rs, f->c}, 600, 400);
  EXPECT_DOUBLE_EQ(f->c->width(), 500);
  // Positions are piece centres: -600 / 2 + 50 / 2 = -275 across and -400 / 2 + 25 = -175 down.
  EXPECT_DOUBLE_EQ(f->tl->x, -275);
  EXPECT_DOUBLE_EQ(f->tl->y, -175);
  EXPECT_EQ(f->tr->file, "res2/popup/popup_simple_corner_top.png");
  EXPECT_EQ(f->br->file, "res2/popup/popup_simple_corner_bottom.png");
  for (auto& p : {f->tr, f->br, f->rs}) EXPECT_DOUBLE_EQ(p->xScale, -1);
  for (auto& p : {f->tl, f->bl, f->ls}) EXPECT_DOUBLE_EQ(p->xScale, 1);

  auto plain = Bg9Parts::newSimplePopup(layer, 500, 300, false);
  EXPECT_DOUBLE_EQ(plain->contentWidth, 400);
  EXPECT_DOUBLE_EQ(plain->contentHeight, 200);
  expectTiles({plain->tl, plain->tr, plain->bl, plain->br, plain->t, plain->b, plain->ls, plain->rs, plain->c}, 500,
              300);
}

// Corners are 32 x 32, so no frame is smaller than 64 x 64, and 40 x 10 is drawn as that. Top and
// bottom edges appear above width 64, sides above height 64, and the centre when both do.
TEST_F(Frames, DarkFrameSizes) {
  struct Case {
    double w, h;
    bool edges, sides;
    double drawnW, drawnH;
  } cases[] = {
      {64, 64, false, false, 64, 64},   {40, 10, false, false, 64, 64},   {300, 64, true, false, 300, 64},
      {64, 200, false, true, 64, 200},  {300, 200, true, true, 300, 200},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    auto f = DarkFrame::create(layer, c.w, c.h, DarkFrame::fillBg);
    std::vector<Ref<Image>> drawn{f->tl, f->tr, f->bl, f->br};
    EXPECT_EQ(bool(f->t) && bool(f->b), c.edges);
    EXPECT_EQ(bool(f->ls) && bool(f->rs), c.sides);
    EXPECT_EQ(bool(f->c), c.edges && c.sides);
    for (auto& p : {f->t, f->b, f->ls, f->rs, f->c})
      if (p) drawn.push_back(p);
    // Equal counts show that no further piece was added beyond those the frame's fields hold.
    EXPECT_EQ(f->numChildren(), int(drawn.size()));
    expectTiles(drawn, c.drawnW, c.drawnH);
  }
  auto wide = DarkFrame::create(layer, 300, 64);
  // 300 less two corners of 32 leaves 236.
  EXPECT_DOUBLE_EQ(wide->t->width(), 236);
  EXPECT_DOUBLE_EQ(wide->b->width(), 236);
}

// The first two families turn a corner picture by 90 for the top right, while HintBg mirrors its
// top corner instead. The values 0 and 7 match no family and fall back to the cross_panel
// pictures.
TEST_F(Frames, DarkFrameFamilies) {
  struct Case {
    int usage;
    const char* topRight;
    double topRightTurn, topRightXScale;
    const char* right;
  } cases[] = {
      {DarkFrame::fillBg, "fill_board_corner", 90, 1, "fill_board_side"},
      {DarkFrame::CrossPanle, "cross_panel_corner", 90, 1, "cross_panel_side"},
      {DarkFrame::HintBg, "hint_corner_top", 0, -1, "hint_side_right"},
      {0, "cross_panel_corner", 90, 1, "cross_panel_side"},  // none
      {7, "cross_panel_corner", 90, 1, "cross_panel_side"},  // not a usage
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.usage);
    auto f = DarkFrame::create(layer, 200, 150, c.usage);
    EXPECT_EQ(f->tr->file, std::string("res/ui2/DarkFrame/") + c.topRight + ".png");
    EXPECT_DOUBLE_EQ(f->tr->rotation, c.topRightTurn);
    EXPECT_DOUBLE_EQ(f->tr->xScale, c.topRightXScale);
    EXPECT_EQ(f->rs->file, std::string("res/ui2/DarkFrame/") + c.right + ".png");
  }
}

TEST_F(Frames, DarkFrameQuarterTurnedSidesCoverTheirArea) {
  auto f = DarkFrame::create(layer, 200, 150, DarkFrame::CrossPanle);
  // The left side, turned 270, is made 86 x 32 and covers 32 x 86 after the turn.
  EXPECT_DOUBLE_EQ(f->ls->rotation, 270);
  // The side fills 150 - 64 = 86 between the corners. Its size is set before the turn, so the long
  // measure is the width. Its centre lies at -100 + 16 = -84.
  EXPECT_DOUBLE_EQ(f->ls->width(), 86);
  EXPECT_DOUBLE_EQ(f->ls->height(), 32);
  auto b = boxInParent(*f->ls);
  EXPECT_NEAR(b.width(), 32, 1e-9);
  EXPECT_NEAR(b.height(), 86, 1e-9);
  EXPECT_NEAR(f->ls->x, -84, 1e-9);
  // Drawing order: top-left, top-right, top, bottom, bottom-left, bottom-right, left, right, centre.
  std::vector<Ref<Image>> order{f->tl, f->tr, f->t, f->b, f->bl, f->br, f->ls, f->rs, f->c};
  // Later children are drawn over earlier ones, so this order decides what covers what. child()
  // counts from 1.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f->child(i + 1), order[size_t(i)]) << i;
}

}  // namespace
