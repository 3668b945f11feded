// A cached group that holds something moving (a map row: its sea wobbles) keeps its still
// children as pictures between the moving ones: it shows what the same group drawn directly
// shows, frame after frame, its pictures are made once while the still children hold still,
// a change among them shows on the next frame, and the pictures go with the group's leaving
// the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/render/fonts.hpp"
#include "render_fixture.hpp"
#include "support/frame_difference.hpp"

namespace {

using namespace platform;
using render_test::arrowPicture;
using render_test::picture;

class StillLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    console::setEcho(false);
    RuntimeOptions o;
    o.contentWidth = 300;
    o.contentHeight = 400;
    rt = Runtime::create(o);
    rt->stage().setTextMetrics(std::make_shared<render::PangoTextMetrics>());
    render::RendererOptions kept{1, {0.1, 0.1, 0.1, 1}};
    render::RendererOptions direct = kept;
    direct.dirtyRegions = false;
    direct.stillLayers = false;
    layered = std::make_unique<render::Renderer>(rt->stage(), kept);
    reference = std::make_unique<render::Renderer>(rt->stage(), direct);
  }
  void TearDown() override {
    layered.reset();
    reference.reset();
    rt.reset();
    console::setEcho(true);
  }
  const Ref<Group>& layer() { return rt->stage().sceneLayer(); }

  // A row of art: a wobbling picture under a plain rectangle, a button (a group of a frame
  // and its number), a glow added over it, a clipped circle and a line after the clip, a
  // second wobble over part of it all and a caption on top.
  struct Row {
    Ref<Group> group;
    Ref<Image> sea, frame, glow, island;
    Ref<Group> button;
    Ref<Text> number, caption;
    Ref<Shape> rect, circle, line;
    Ref<Container> clip;
  };
  Row makeRow() {
    Row r;
    r.group = display::newGroup(layer());
    r.group->cacheDrawing = true;
    r.group->x = 10;
    r.group->y = 20.25;  // inside a pixel, as a dragged list leaves it
    r.sea = display::newImage(r.group, picture(280, 300, [](double x, double y) -> std::uint32_t {
      return (int(x / 12) + int(y / 12)) % 2 ? 0xFF2060C0 : 0xFF60A0E0;
    }), 280, 300);
    r.sea->x = 140;
    r.sea->y = 150;
    r.sea->setEffect("filter.wobble").params["amplitude"] = 3;
    r.rect = display::newRect(r.group, 60, 60, 80, 40);
    r.rect->setFillColor(0.9, 0.8, 0.3, 0.8);
    r.button = display::newGroup(r.group);
    r.button->x = 150;
    r.button->y = 90;
    r.frame = display::newImage(r.button, arrowPicture(), 70, 46);
    r.frame->rotation = 10;
    display::TextOptions t;
    t.text = "12";
    t.parent = r.button;
    t.fontSize = 22;
    r.number = display::newText(t);
    r.number->setFillColor(0, 0, 0);
    r.glow = display::newImage(r.group, arrowPicture(40, 30), 40, 30);
    r.glow->x = 170;
    r.glow->y = 95;
    r.glow->blendMode = BlendMode::Add;
    r.glow->alpha = 0.6;
    r.clip = display::newContainer(r.group, 60, 60);
    r.clip->x = 70;
    r.clip->y = 180;
    r.circle = display::newCircle(r.clip, 20, 10, 30);
    r.circle->setFillColor(0.2, 0.7, 0.3, 0.9);
    r.line = display::newLine(r.group, {{20, 230}, {260, 250}});
    r.line->setStrokeColor(1, 1, 1, 0.9);
    r.line->strokeWidth = 4;
    r.island = display::newImage(r.group, arrowPicture(120, 80), 120, 80);
    r.island->x = 200;
    r.island->y = 200;
    r.island->setEffect("filter.wobble").params["amplitude"] = 1;
    t.text = "جزيرة";
    t.parent = r.group;
    t.x = 200;
    t.y = 270;
    t.fontSize = 20;
    r.caption = display::newText(t);
    r.caption->setFillColor(0.1, 0.1, 0.1);
    return r;
  }

  // One frame 16 ms on, drawn by both; the largest difference of a channel between them.
  int frame() {
    rt->advance(16);
    layered->render();
    reference->render();
    auto a = layered->snapshot(), b = reference->snapshot();
    int worst = 0;
    for (int y = 0; y < a->pixelHeight; ++y)
      for (int x = 0; x < a->pixelWidth; ++x) {
        const auto p = a->pixel(x, y), q = b->pixel(x, y);
        worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      }
    return worst;
  }

  // One frame 16 ms on, drawn by both: the pixels where a channel differs by more than a
  // quarter of its range, and the mean difference of a channel over the screen.
  testing_support::FrameDifference resampledFrame() {
    rt->advance(16);
    layered->render();
    reference->render();
    return testing_support::frameDifference(*layered->snapshot(), *reference->snapshot());
  }

  std::unique_ptr<Runtime> rt;
  std::unique_ptr<render::Renderer> layered, reference;
};

// Laid as pictures, the still runs round a level or two where they overlap; a run painted
// in the wrong place, order or clip, or with a blend it cannot hold, is off by far more.
constexpr int kBound = 2;

TEST_F(StillLayers, AMovingGroupShowsWhatItsDirectDrawingShowsAndMakesItsPicturesOnce) {
  Row row = makeRow();
  EXPECT_LE(frame(), kBound) << "first frame";
  const auto made = layered->cachedLayerDraws();
  // Runs: the rectangle and the button's frame and number, then the clip with its circle and
  // the line, then the caption (the glow and the wobbles are drawn live between them).
  EXPECT_EQ(made, 3u);
  EXPECT_EQ(layered->cachedLayerPictures(), 3u);
  for (int i = 0; i < 20; ++i) EXPECT_LE(frame(), kBound) << "frame " << i;
  // Moved by whole pixels (a list scrolled), the pictures are laid elsewhere, not made anew.
  for (int i = 0; i < 10; ++i) {
    row.group->y -= 12;
    EXPECT_LE(frame(), kBound) << "scrolled " << i;
  }
  EXPECT_EQ(layered->cachedLayerDraws(), made);
  // Moved by a fraction of a pixel (a drag), they are laid on the nearest whole one; where
  // the group comes to rest they are made anew, and show as its direct drawing does.
  row.group->y += 0.5;
  frame();
  EXPECT_EQ(layered->cachedLayerDraws(), made);
  EXPECT_LE(frame(), kBound) << "at rest";
  EXPECT_EQ(layered->cachedLayerDraws(), 2 * made);
  EXPECT_LE(frame(), kBound);
  EXPECT_EQ(layered->cachedLayerDraws(), 2 * made);
}

TEST_F(StillLayers, AChangeAmongTheStillChildrenShowsOnTheNextFrame) {
  const std::function<void(Row&)> changes[] = {
      [](Row& r) { r.number->setText("13"); },                   // the button's number
      [](Row& r) { r.frame->setFillColor(0.5, 0.5, 0.5); },      // its state, as a tint
      [](Row& r) { r.button->isVisible = false; },               // a button hidden
      [](Row& r) { r.rect->x += 5; },                            // moved inside the row
      [](Row& r) { r.circle->setFillColor(0.9, 0.1, 0.1); },     // inside the clip
      [](Row& r) { display::newCircle(r.group, 40, 250, 12); },  // a child added on top
      [](Row& r) { r.line->removeSelf(); },                      // one taken away
      [](Row& r) { r.caption->alpha = 0.4; },
  };
  for (std::size_t k = 0; k < std::size(changes); ++k) {
    SCOPED_TRACE("change " + std::to_string(k));
    layer()->remove(1);
    Row row = makeRow();
    frame();
    frame();
    const auto before = layered->snapshot();
    changes[k](row);
    EXPECT_LE(frame(), kBound);
    const auto after = layered->snapshot();
    long changed = 0;
    for (int y = 0; y < after->pixelHeight; ++y)
      for (int x = 0; x < after->pixelWidth; ++x) {
        const auto p = before->pixel(x, y), q = after->pixel(x, y);
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
      }
    EXPECT_GT(changed, 20) << "the change shows";
  }
}

// A still child that starts moving frame after frame is laid from a picture of its own after
// its second move (on whole pixels, here where it stands), so neither the runs round it nor
// the child are drawn anew every frame; once it has held still half a second it joins a run
// again.
TEST_F(StillLayers, AChildThatKeepsMovingGlidesUntilItHoldsStill) {
  Row row = makeRow();
  frame();
  const auto made = layered->cachedLayerDraws();
  for (int i = 0; i < 40; ++i) {
    row.rect->x += 1;
    row.button->y -= 1;  // a group with its frame and number, as a bobbing level button
    EXPECT_LE(frame(), kBound) << "moving " << i;
  }
  // Their first move remade their run; their second made a picture of each.
  EXPECT_LE(layered->cachedLayerDraws(), made + 3);
  const auto moving = layered->cachedLayerDraws();
  for (int i = 0; i < 40; ++i) EXPECT_LE(frame(), kBound) << "still " << i;
  EXPECT_GT(layered->cachedLayerDraws(), moving) << "back in a run";
  const auto settled = layered->cachedLayerDraws();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(layered->cachedLayerDraws(), settled);
}

// A child that keeps turning and changing its scale while its drawing holds (an award token
// rocking by 6 degrees and 3 % of its size) is drawn upright once and that picture is painted
// through its turn: the same pixels but for a softer edge, no run or picture made anew frame
// after frame; grown past a tenth of the picture's scale, its picture is made anew.
TEST_F(StillLayers, AChildThatKeepsTurningIsPaintedTurnedFromOnePicture) {
  Row row = makeRow();
  frame();
  const auto made = layered->cachedLayerDraws();
  auto rock = [&](int i, double scale) {
    row.button->rotation = 6 * std::sin(i * 0.25);
    row.button->xScale = row.button->yScale = scale * (1 + 0.03 * std::sin(i * 0.5));
  };
  for (int i = 1; i <= 40; ++i) {
    rock(i, 1);
    const auto d = resampledFrame();
    if (i <= 2) continue;  // its first change remade its run, drawn as it stands
    EXPECT_LE(d.far, 150) << "frame " << i;
    EXPECT_LT(d.mean, 0.15) << "frame " << i;
  }
  // Its first move remade its run; its second made its upright picture and the run without it.
  EXPECT_EQ(layered->cachedLayerDraws(), made + 3);
  for (int i = 41; i <= 50; ++i) {
    rock(i, 1.3);
    const auto d = resampledFrame();
    EXPECT_LE(d.far, 150) << "grown, frame " << i;
    EXPECT_LT(d.mean, 0.2) << "grown, frame " << i;
  }
  EXPECT_EQ(layered->cachedLayerDraws(), made + 4) << "made anew once at its new size";
}

// One that turns while its drawing changes now and then (a glow sprite's next frame every few
// frames) is not kept as a picture, which would be made anew nearly every frame: it is drawn
// as its children (here the button's frame turns from a picture of its own, its number is
// drawn live).
TEST_F(StillLayers, AChildWhoseDrawingKeepsChangingIsNotKeptWhileItTurns) {
  Row row = makeRow();
  frame();
  auto turn = [&](int i) {
    row.button->rotation = 6 * std::sin(i * 0.25);
    if (i % 3 == 0) row.number->setText(std::to_string(10 + i % 7));
    const auto d = resampledFrame();
    EXPECT_LE(d.far, 150) << "frame " << i;
    EXPECT_LT(d.mean, 0.15) << "frame " << i;
  };
  for (int i = 1; i <= 45; ++i) turn(i);
  const auto drawn = layered->cachedLayerDraws();
  for (int i = 46; i <= 60; ++i) turn(i);
  EXPECT_EQ(layered->cachedLayerDraws(), drawn) << "no picture made while it keeps changing";
}

TEST_F(StillLayers, PicturesGoWithTheirGroupLeavingTheScreen) {
  Row scrolled = makeRow();
  Row removed = makeRow();
  removed.group->x = 40;
  frame();
  EXPECT_EQ(layered->cachedLayerPictures(), 6u);
  EXPECT_GT(layered->cachedLayerBytes(), 0u);
  scrolled.group->y = -2000;  // past the top: on the stage, off the screen
  removed.group->removeSelf();
  for (int i = 0; i < 45; ++i) frame();
  EXPECT_EQ(layered->cachedLayerPictures(), 0u);
  EXPECT_EQ(layered->cachedLayerBytes(), 0u);
  // Back on the screen, it is made again.
  scrolled.group->y = 20;
  EXPECT_LE(frame(), kBound);
  EXPECT_EQ(layered->cachedLayerPictures(), 3u);
}

}  // namespace
