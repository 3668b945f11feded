// Dirty regions: a renderer that redraws only what changed shows, frame after frame, the same
// pixels as one that redraws everything, while it draws small boxes for small changes and
// nothing for an unchanged frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/table_view.hpp"
#include "platform/render/fonts.hpp"
#include "render_fixture.hpp"

namespace {

using namespace platform;
using render::PixelBox;
using render_test::arrowPicture;
using render_test::picture;

// How much the partial renderer may redraw in a step: no box, some boxes short of the full frame,
// exactly one box of frame size, or any amount. The pixels are compared in all four cases.
enum class Expect { Nothing, Part, Whole, Any };

// Two renderers draw the same stage: one works out what changed, the other has that turned off and
// serves as the reference. Everything else about them must stay equal, scale and background
// included, or the comparison would fail for reasons unrelated to dirty regions.
class DirtyRegions : public ::testing::Test {
 protected:
  void SetUp() override {
    console::setEcho(false);
    RuntimeOptions o;
    o.contentWidth = 300;
    o.contentHeight = 400;
    rt = Runtime::create(o);
    rt->stage().setTextMetrics(std::make_shared<render::PangoTextMetrics>());
    partial = std::make_unique<render::Renderer>(rt->stage(), render::RendererOptions{1.5, {0.1, 0.1, 0.1, 1}});
    whole = std::make_unique<render::Renderer>(
        rt->stage(), render::RendererOptions{1.5, {0.1, 0.1, 0.1, 1}, /*dirtyRegions=*/false});
  }
  // The renderers were built on the runtime's stage, so they go before it. Echo is turned on again
  // for tests that run later in the same process.
  void TearDown() override {
    partial.reset();
    whole.reset();
    rt.reset();
    console::setEcho(true);
  }
  const Ref<Group>& layer() { return rt->stage().sceneLayer(); }

  // Renders both and compares them; `what` names the step in failures. Shapes cut by a box's
  // edge are anti-aliased there a few levels apart from the same shapes drawn whole.
  void frame(const std::string& what, Expect expect) {
    // The partial renderer compares with the frame it drew last, so each change needs its own call
    // here; two changes before one call would be judged as one.
    partial->render();
    whole->render();
    const auto& boxes = partial->lastRedrawn();
    // Only a single box of exactly the frame's size counts as a full redraw; several boxes that
    // cover the frame between them would pass as a part.
    const bool all = boxes.size() == 1 && boxes[0] == PixelBox{0, 0, partial->pixelWidth(), partial->pixelHeight()};
    switch (expect) {
      case Expect::Nothing: EXPECT_TRUE(boxes.empty()) << what; break;
      case Expect::Part:
        EXPECT_TRUE(!boxes.empty() && !all) << what << " (" << boxes.size() << " boxes)";
        break;
      case Expect::Whole: EXPECT_TRUE(all) << what; break;
      case Expect::Any: break;
    }
    auto a = partial->snapshot(), b = whole->snapshot();
    long differ = 0;
    int worst = 0;
    for (int y = 0; y < a->pixelHeight; ++y)
      for (int x = 0; x < a->pixelWidth; ++x) {
        const auto p = a->pixel(x, y), q = b->pixel(x, y);
        // The largest difference among the four channels decides. Differences of 3, 9, 0 and 1
        // give 9, which is over the tolerance of 8 and counts the pixel; 8 itself still passes.
        const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        worst = std::max(worst, d);
        differ += d > 8;

      }
    EXPECT_EQ(differ, 0) << what << ": " << differ << " pixels differ, by up to " << worst;
  }

  // Declared before the renderers and so destroyed after them, even if TearDown did not run.
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<render::Renderer> partial, whole;
};

Ref<Text> text(const Ref<Group>& parent, const std::string& s, double x, double y) {
  display::TextOptions t;
  t.text = s;
  t.parent = parent;
  t.x = x;
  t.y = y;
  t.fontSize = 22;
  auto out = display::newText(t);
  out->setFillColor(0.9, 0.9, 0.2);
  return out;
}

TEST_F(DirtyRegions, EveryKindOfChangeShowsWhatAFullRedrawShows) {
  auto bg = display::newRect(layer(), 150, 200, 260, 360);
  // Covers 260 x 360 of the 300 x 400 units, 78 % of the frame, which is why recolouring it later
  // is expected to cost a full redraw.
  bg->setFillColor(0.2, 0.5, 0.7);
  auto arrow = display::newImage(layer(), arrowPicture(), 60, 40);
  arrow->x = 80;
  arrow->y = 60;
  auto turned = display::newImage(layer(), arrowPicture(), 60, 40);
  turned->x = 200;
  turned->y = 70;
  turned->rotation = 30;
  auto label = text(layer(), "لغز اليوم", 150, 130);
  auto ring = display::newCircle(layer(), 90, 200, 30);
  ring->setFillColor(0.9, 0.4, 0.2, 0.8);
  ring->setStrokeColor(0, 0, 0);
  ring->strokeWidth = 4;
  auto over = display::newRoundedRect(layer(), 110, 210, 70, 50, 10);
  over->setFillColor(0.3, 0.9, 0.3);
  auto clip = display::newContainer(layer(), 100, 80);
  clip->x = 220;
  clip->y = 200;
  // At x 40 this picture spans 10 to 70 while the container ends at 50, so that step checks a
  // change partly cut off by a clip.
  auto inside = display::newImage(clip, arrowPicture(), 60, 40);
  auto blurred = display::newGroup(layer());
  blurred->x = 80;
  blurred->y = 300;
  auto blurDot = display::newCircle(blurred, 0, 0, 18);
  blurDot->setFillColor(1, 1, 1);
  blurred->setEffect("filter.blur").params["horizontalBlurSize"] = 6;
  blurred->effect->params["verticalBlurSize"] = 6;
  auto cached = display::newGroup(layer());
  // The steps change this group in three frames running and then leave it alone. That quiet frame
  // still expects a redraw, because switching from separate children to one kept picture repaints
  // the area.
  cached->cacheDrawing = true;
  cached->x = 210;
  cached->y = 320;
  cached->alpha = 0.6;
  auto tile = display::newRect(cached, 0, 0, 50, 50);
  tile->setFillColor(0.8, 0.2, 0.6);
  auto tileMark = text(cached, "م", 10, 5);
  auto wobbly = display::newImage(layer(), arrowPicture(), 60, 40);
  wobbly->x = 150;
  wobbly->y = 370;
  frame("first frame", Expect::Whole);
  frame("unchanged", Expect::Nothing);

  // The steps run in order on one scene, and each starts from what the last one left, so moving or
  // removing one can change what later ones should redraw. Changing the stacking order is expected
  // to redraw everything, while hiding and showing are not. Time passes only in the step that
  // advances the clock.
  const struct {
    const char* what;
    std::function<void()> change;
    Expect expect;
  } steps[] = {
      {"moved by a fraction", [&] { arrow->x += 13.3; }, Expect::Part},
      {"turned", [&] { turned->rotation += 7; }, Expect::Part},
      {"text changed", [&] { label->setText("كلمات أخرى أطول"); }, Expect::Part},
      {"alpha", [&] { ring->alpha = 0.4; }, Expect::Part},
      {"tinted", [&] { arrow->setFillColor(1, 0.5, 0.5); }, Expect::Part},
      {"hidden", [&] { over->isVisible = false; }, Expect::Part},
      {"shown again", [&] { over->isVisible = true; }, Expect::Part},
      {"put behind what it covered", [&] { ring->toFront(); }, Expect::Whole},
      {"moved half out of its container", [&] { inside->x = 40; }, Expect::Part},
      {"container shrunk", [&] { clip->setWidth(60); }, Expect::Part},
      {"blurred content changed", [&] { blurDot->setFillColor(1, 0.2, 0.2); }, Expect::Part},
      {"blurred group moved", [&] { blurred->x += 5.5; }, Expect::Part},
      {"cached group changing", [&] { tile->rotation += 10; }, Expect::Part},
      {"cached group changing again", [&] { tile->rotation += 10; }, Expect::Part},
      {"cached group changing a third time", [&] { tileMark->setText("ب"); }, Expect::Part},
      {"cached group held still", [] {}, Expect::Part},  // its picture is made now
      {"cached group moved", [&] { cached->y -= 7.25; }, Expect::Part},
      {"wobble set", [&] { wobbly->setEffect("filter.wobble").params["amplitude"] = 6; }, Expect::Part},
      {"wobble moving with time", [&] { rt->advance(300); }, Expect::Part},
      {"removed", [&] { turned->removeSelf(); }, Expect::Part},
      {"inserted", [&] { display::newRect(layer(), 40, 380, 30, 20)->setFillColor(1, 0, 0); }, Expect::Part},
      {"wobble removed", [&] { wobbly->clearEffect(); }, Expect::Part},
      {"still", [] {}, Expect::Nothing},
      {"background recoloured", [&] { bg->setFillColor(0.5, 0.3, 0.2); }, Expect::Whole},
  };
  for (const auto& s : steps) {
    s.change();
    frame(s.what, s.expect);
  }
}

TEST_F(DirtyRegions, AScrollingTableViewAndAnOverlayAboveIt) {
  auto stripes = picture(40, 40, [](double x, double y) -> std::uint32_t {
    return (int(x / 10) + int(y / 10)) % 2 ? 0xFFE0A030 : 0xFF3050A0;
  });
  TableViewOptions o;
  o.width = 260;
  o.height = 300;
  o.hideBackground = o.hideScrollBar = true;
  // Colour and picture position vary with the row's index, so a row left stale or drawn in the
  // wrong place shows up in the pixels. The picture must stay the second child, because a step
  // below reaches it by that position.
  o.onRowRender = [&](const TableRowEvent& e) {
    auto sea = display::newRect(e.row, 130, 60, 260, 120);
    sea->setFillColor(0.1, 0.4 + 0.05 * (e.index % 4), 0.6);
    auto pic = display::newImage(e.row, stripes, 40, 40);
    pic->x = 40 + 15 * (e.index % 5);
    pic->y = 60;
    text(e.row, std::to_string(e.index), 180, 60);
  };
  auto list = display::newTableView(layer(), o);
  list->x = 150;
  list->y = 200;
  for (int i = 1; i <= 30; ++i) list->insertRow({120, {1, 1, 1, 0}, Json::object()});
  auto counter = text(layer(), "0", 150, 370);
  frame("first frame", Expect::Whole);
  for (int i = 1; i <= 12; ++i) {
    // One step is 37.5 units, or 56.25 pixels at a scale of 1.5, so the rows also land between
    // whole pixels.
    list->setContentPosition(0, -37.5 * i);
    rt->advance(16);
    // How much a scroll redraws is left open; only equal pixels are required.
    frame("scrolled " + std::to_string(i), Expect::Any);
  }
  for (int i = 1; i <= 3; ++i) {
    counter->setText(std::to_string(i * 7));
    frame("counter over a still list " + std::to_string(i), Expect::Part);
  }
  // A row's own content changing, and the view moved.
  auto row = list->rowGroup(6);  // in the middle of the view
  // Scrolling ended at 12 x 37.5 = 450, so the view shows 450 to 750 of the content. Row 6 lies at
  // 600 to 720, fully in sight, and moving its picture must therefore cause a redraw.
  ASSERT_TRUE(row);
  row->child(2)->x += 30;
  frame("a row's picture moved", Expect::Part);
  list->x -= 20;
  frame("the view moved", Expect::Any);
}

TEST_F(DirtyRegions, ATileChangingInACachedGridRedrawsTheTileAlone) {
  auto grid = display::newGroup(layer());
  grid->cacheDrawing = true;
  grid->x = 20;
  grid->y = 40;
  std::vector<Ref<Shape>> tiles;
  for (int i = 0; i < 24; ++i) {
    // Six columns and four rows with a step of 44 units, leaving gaps of 4 between tiles. Tile 7
    // falls in the second column of the second row, so it has neighbours on all sides.
    auto t = display::newRoundedRect(grid, 20 + (i % 6) * 44, 20 + (i / 6) * 44, 40, 40, 6);
    t->setFillColor(0.9, 0.8, 0.5);
    text(grid, std::string(1, char('a' + i)), t->x, t->y);
    tiles.push_back(t);
  }
  frame("first frame", Expect::Whole);
  auto area = [&] {
    long long a = 0;
    for (auto& b : partial->lastRedrawn()) a += b.area();
    return a;
  };
  // One cell of the grid in pixels: 44 x 44 x 2.25 = 4356. All 24 cells come to 104544, so a
  // redraw of the whole grid is far above the limit of two cells.
  const long long tile = 44 * 44 * 1.5 * 1.5;
  // Changing frame after frame, the grid is drawn as its tiles: only the changed one redraws.
  for (int i = 0; i < 4; ++i) {
    // The red value differs in each round, so every frame brings a real change and the grid never
    // counts as still.
    tiles[7]->setFillColor(0.2 * i, 0.5, 0.9);
    frame("tile changed " + std::to_string(i), Expect::Part);
    // The first two rounds are exempt, since the grid may still be passing from its kept picture
    // to separate tiles. The limit of two cells leaves room for margins around the changed tile.
    if (i >= 2) { EXPECT_LT(area(), 2 * tile) << i; }
  }
  // Held still, it is painted from its picture again (made now), and then nothing changes.
  frame("held still", Expect::Part);
  frame("still", Expect::Nothing);
}

// Tests the merging of boxes by itself, without a stage or a renderer. Two properties matter to a
// redraw: the result stays within the number asked for, and no part of an input box is lost.
TEST(DirtyBoxes, OverlappingAndNearBoxesMergeAndManyBecomeOne) {
  using render::FrameDiff;
  // Overlapping boxes become one; two far apart stay two.
  auto m = FrameDiff::merge({{0, 0, 10, 10}, {5, 5, 15, 15}, {100, 100, 110, 110}});
  ASSERT_EQ(m.size(), 2u);
  // The smallest box around both: left and top from the first, right and bottom from the second.
  EXPECT_EQ(m[0], (PixelBox{0, 0, 15, 15}));
  // Never more than asked for, and together they still cover every box.
  std::vector<PixelBox> many;
  // The boxes are 8 pixels wide, start 50 apart and sit on three levels, so none overlap; number 4
  // is at 200, 40. Getting down to five therefore means joining boxes that do not touch.
  for (int i = 0; i < 20; ++i) many.push_back({i * 50, (i % 3) * 40, i * 50 + 8, (i % 3) * 40 + 8});
  auto few = FrameDiff::merge(many, 5);
  EXPECT_LE(few.size(), 5u);
  for (auto& b : many) {
    bool covered = false;
    // Each input must lie inside one single result, which is stricter than being covered by
    // several of them together.
    for (auto& f : few) covered = covered || (f.x0 <= b.x0 && f.y0 <= b.y0 && f.x1 >= b.x1 && f.y1 >= b.y1);
    EXPECT_TRUE(covered) << b.x0 << "," << b.y0;
  }
}

}  // namespace
