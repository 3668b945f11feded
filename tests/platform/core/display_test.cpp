/*
 * Checks the display tree on a runtime without real images or fonts: who is whose parent, what
 * removal leaves behind, and how positions, sizes and frames are worked out. Texts are measured by
 * a fixed model and sheets get pixel data that has just a size, so expected values can be computed
 * by hand. Sprites move only when a test advances the runtime's clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_metrics.hpp"
#include "support/runtime_fixture.hpp"

using namespace platform;
using testing_support::RuntimeTest;

using DisplayTest = RuntimeTest;

TEST_F(DisplayTest, StageLayersAndDefaultParent) {
  auto& st = rt->stage();
  // The root holds three layers from back to front, and an object made without a parent lands in
  // the top one.
  ASSERT_EQ(st.root()->numChildren(), 3);
  EXPECT_EQ(st.root()->child(1), st.behindLayer());
  EXPECT_EQ(st.root()->child(2), st.sceneLayer());
  EXPECT_EQ(st.root()->child(3), st.topLayer());
  auto r = display::newRect(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(r->parent(), st.topLayer().get());
}

TEST_F(DisplayTest, InsertOrderMovesAndOneBasedIndices) {
  auto g = display::newGroup();
  auto a = display::newRect(g, 0, 0, 1, 1);
  auto b = display::newRect(g, 0, 0, 1, 1);
  auto c = display::newRect(nullptr, 0, 0, 1, 1);
  g->insert(1, c);  // behind the others
  EXPECT_EQ(g->child(1), c);
  EXPECT_EQ(g->child(3), b);
  // Later children lie in front. The order c, a, b becomes c, b, a here, and toBack then makes it
  // b, c, a.
  a->toFront();
  EXPECT_EQ(g->child(3), a);
  b->toBack();
  EXPECT_EQ(g->child(1), b);
  // Inserting an object that has a parent moves it.
  auto other = display::newGroup();
  other->insert(a);
  EXPECT_EQ(g->numChildren(), 2);
  EXPECT_EQ(a->parent(), other.get());
  // Indices start at 1; zero and numbers past the end give null and do not fail.
  EXPECT_EQ(g->child(0), nullptr);
  EXPECT_EQ(g->child(9), nullptr);
  // A group cannot take its own ancestor.
  EXPECT_FALSE(other->insert(display::newGroup(other)->parentRef()));
}

TEST_F(DisplayTest, RemovalIsWholeSubtreeAndLeavesInertHandles) {
  auto g = display::newGroup();
  auto inner = display::newGroup(g);
  auto leaf = display::newRect(inner, 0, 0, 1, 1);
  // Both the group and the leaf two levels down report, so the count reaches 2 from a single
  // removeSelf; the group in between has no listener.
  int finalized = 0;
  g->addFinalizeListener([&] { ++finalized; });
  leaf->addFinalizeListener([&] { ++finalized; });
  leaf->addTouchListener([](const TouchEvent&) { return true; });
  g->removeSelf();
  EXPECT_TRUE(g->isRemoved());
  EXPECT_TRUE(inner->isRemoved());
  EXPECT_TRUE(leaf->isRemoved());
  EXPECT_EQ(finalized, 2);
  EXPECT_EQ(leaf->parent(), nullptr);
  EXPECT_FALSE(leaf->hasTouchListeners());
  // Every call on the removed objects is harmless.
  g->removeSelf();
  leaf->toFront();
  // A removed group refuses new children and returns false, and the attempt leaves a line on the
  // console.
  EXPECT_FALSE(g->insert(display::newRect(nullptr, 0, 0, 1, 1)));
  EXPECT_TRUE(console::contains("removed group"));
  EXPECT_EQ(finalized, 2);  // finalize ran once
  rt->advance(16);           // frees what the tree held
  EXPECT_TRUE(leaf->isRemoved());
}

TEST_F(DisplayTest, TransformsThroughAncestors) {
  auto g = display::newGroup();
  g->x = 100;
  g->y = 50;
  g->xScale = 2;
  g->yScale = 2;
  auto inner = display::newGroup(g);
  inner->rotation = 90;  // clockwise: local +x points down on screen
  auto o = display::newRect(inner, 10, 0, 4, 4);
  // From the inside out: the turn takes (10, 0) to (0, 10), the scale of 2 makes it (0, 20), and
  // the outer position gives (100, 70). contentToLocal has to undo the same steps in reverse.
  Point c = o->localToContent(0, 0);
  EXPECT_NEAR(c.x, 100, 1e-9);
  EXPECT_NEAR(c.y, 70, 1e-9);
  Point back = o->contentToLocal(c.x, c.y);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  // Mirrored scale.
  auto m = display::newRect(nullptr, 10, 10, 4, 2);
  m->xScale = -1;
  // The mirrored axis sends local 1 to the left of the centre, 10 - 1 = 9.
  EXPECT_NEAR(m->localToContent(1, 0).x, 9, 1e-9);
}

TEST_F(DisplayTest, AnchorsSizesAndGroupExtent) {
  auto r = display::newRect(nullptr, 100, 100, 40, 20);
  // The anchor says which part of the box sits on the position: 0 puts the left edge at x = 100,
  // and 1 puts the bottom edge at y = 100, so the box begins at 80.
  r->anchorX = 0;
  r->anchorY = 1;
  Bounds b = r->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 100);
  EXPECT_DOUBLE_EQ(b.xMax, 140);
  EXPECT_DOUBLE_EQ(b.yMin, 80);
  // A pivot may lie outside the box.
  r->anchorY = -1;
  // The top edge is y - anchorY * height, here 100 + 20 = 120.
  EXPECT_DOUBLE_EQ(r->contentBounds().yMin, 120);

  auto g = display::newGroup();
  g->x = 500;  // groups are placed by their origin; anchors do not apply
  g->anchorX = 0;
  display::newRect(g, 0, 0, 10, 10);
  display::newRect(g, 30, 0, 10, 10);
  // The rectangles are centred on 0 and 30 and are 10 wide, so they reach from -5 to 35. The same
  // -5 makes the group's left edge 500 - 5 = 495.
  EXPECT_DOUBLE_EQ(g->width(), 40);
  EXPECT_DOUBLE_EQ(g->height(), 10);
  EXPECT_DOUBLE_EQ(g->contentBounds().xMin, 495);

  auto c = display::newCircle(nullptr, 0, 0, 7);
  EXPECT_DOUBLE_EQ(c->width(), 14);
}

TEST_F(DisplayTest, FixedTextMetricsModel) {
  // Each letter is half the font size wide and a line is 1.2 times that size high. Three letters
  // at size 20 give 30 by 24.
  FixedTextMetrics m(0.5);
  // Arabic marks add no width; three letters with vowel marks.
  TextSize s = m.measure("بَيْت", "", 20, 0);
  EXPECT_DOUBLE_EQ(s.width, 30);
  EXPECT_DOUBLE_EQ(s.height, 24);
  // Wrapping at spaces: "aa bb cc" at size 10 is 5 per letter; width 25 fits "aa bb".
  TextSize w = m.measure("aa bb cc", "", 10, 25);
  EXPECT_DOUBLE_EQ(w.width, 25);
  // Two lines of 12, since "cc" no longer fits on the first.
  EXPECT_DOUBLE_EQ(w.height, 24);
  TextSize nl = m.measure("a\nbbb", "", 10, 0);
  // The width is that of the longest line, three letters of 5.
  EXPECT_DOUBLE_EQ(nl.width, 15);
  EXPECT_DOUBLE_EQ(nl.height, 24);
  EXPECT_EQ(countClusters("\xff\xfe"), 2);  // invalid bytes never fail
}

TEST_F(DisplayTest, TextRemeasuresOnChange) {
  display::TextOptions o;
  o.text = "abcd";
  o.fontSize = 10;
  auto t = display::newText(o);
  EXPECT_DOUBLE_EQ(t->width(), 20);
  t->setText("ab");
  EXPECT_DOUBLE_EQ(t->width(), 10);
  t->setFontSize(20);
  // Half the letters at twice the size give the first width again, so the new height shows that
  // the size was applied.
  EXPECT_DOUBLE_EQ(t->width(), 20);
  EXPECT_DOUBLE_EQ(t->height(), 24);
  t->setWrapWidth(100);  // a wrapped text is as wide as its box
  EXPECT_DOUBLE_EQ(t->width(), 100);
}

namespace {
// Carries a width and a height but no pixels, which is all the sheet's arithmetic needs.
class FakePixels : public ImageData {};
std::shared_ptr<ImageData> pixels(int w, int h) {
  auto d = std::make_shared<FakePixels>();
  d->pixelWidth = w;
  d->pixelHeight = h;
  return d;
}
}  // namespace

TEST_F(DisplayTest, SheetFramesTrimmedBoxesAndContentScale) {
  Json desc = {{"frames",
                {{{"x", 0}, {"y", 0}, {"width", 20}, {"height", 10}},
                 {{"x", 20}, {"y", 0}, {"width", 8}, {"height", 6}, {"sourceX", 3}, {"sourceY", 2},
                  {"sourceWidth", 16}, {"sourceHeight", 12}}}},
               {"sheetContentWidth", 50},
               {"sheetContentHeight", 25}};
  auto sheet = ImageSheet::create(pixels(100, 50), desc);
  ASSERT_TRUE(sheet);
  // The image is 100 pixels wide for 50 content units, so one unit covers 2 pixels. Frame boxes
  // are given in content units and are not scaled again: frame 1 stays 20 wide.
  EXPECT_DOUBLE_EQ(sheet->pixelScaleX(), 2);
  auto whole = display::newImage(nullptr, sheet, 1);
  EXPECT_DOUBLE_EQ(whole->width(), 20);
  auto trimmed = display::newImage(nullptr, sheet, 2);
  EXPECT_DOUBLE_EQ(trimmed->width(), 16);  // the source box
  EXPECT_DOUBLE_EQ(trimmed->height(), 12);
  auto again = display::newImage(nullptr, sheet, 2);
  EXPECT_NE(trimmed, again);  // independent images
  // Frames are counted from 1 and the sheet has two, so 3 gives no image.
  EXPECT_EQ(display::newImage(nullptr, sheet, 3), nullptr);
  // One frame that cannot be read refuses the whole sheet.
  EXPECT_EQ(ImageSheet::create(pixels(1, 1), Json{{"frames", {{{"x", "bad"}}}}}), nullptr);
  EXPECT_TRUE(console::contains("malformed frame"));
}

TEST_F(DisplayTest, SpritesStandStillUntilPlayAndStopOnTheLastFrameOfAOnceSequence) {
  auto sheet = ImageSheet::create(pixels(120, 10),
                                  Json{{"frames",
                                        {{{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}},
                                         {{"x", 10}, {"y", 0}, {"width", 10}, {"height", 10}},
                                         {{"x", 20}, {"y", 0}, {"width", 10}, {"height", 10}},
                                         {{"x", 30}, {"y", 0}, {"width", 10}, {"height", 10}}}}});
  // Four frames in 400 ms, 100 ms each, played once; after 250 ms the third one shows.
  SpriteSequence once{"once", 1, 4, {}, 400, 1};
  // The list of frames takes the place of start and count. Its three entries share 300 ms, and a
  // loop count of 0 repeats without end.
  SpriteSequence loop{"loop", 1, 1, {2, 4, 2}, 300, 0};
  auto s = display::newSprite(nullptr, sheet, {once, loop});
  ASSERT_TRUE(s);
  rt->advance(500);
  EXPECT_EQ(s->currentFrame(), 1);  // not playing yet
  s->play();
  rt->advance(250);
  EXPECT_EQ(s->currentFrame(), 3);
  rt->advance(1000);
  EXPECT_EQ(s->currentFrame(), 4);
  EXPECT_FALSE(s->isPlaying());
  ASSERT_TRUE(s->setSequence("loop"));
  s->play();
  // 350 ms is 50 into the second pass, so the first entry, frame 2, shows; 100 ms later it is the
  // second entry, frame 4.
  rt->advance(350);  // second pass, first frame of the list
  EXPECT_EQ(s->currentFrame(), 2);
  rt->advance(100);
  EXPECT_EQ(s->currentFrame(), 4);
}
