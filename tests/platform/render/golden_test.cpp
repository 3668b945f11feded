// Golden images of the renderer: each scene is small and shows one feature plainly.
#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/display/emitter.hpp"
#include "platform/display/table_view.hpp"
#include "platform/input/input.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/files.hpp"
#include "render_fixture.hpp"

namespace {

using namespace platform;
using render_test::arrowPicture;
using render_test::picture;
using render_test::RenderTest;

class Golden : public RenderTest {};

Ref<Shape> outline(const Ref<Group>& parent, double x, double y, double w, double h) {
  auto r = display::newRect(parent, x, y, w, h);
  r->setFillColor(0, 0, 0, 0);
  r->setStrokeColor(0.6, 0.6, 0.6);
  r->strokeWidth = 1;
  return r;
}

TEST_F(Golden, ArabicParagraphRightAlignedAndWrapped) {
  // The box is outlined; every line must end at its right edge, Arabic shaped and joined,
  // with digits and a Latin word kept in reading order.
  outline(layer(), 100, 100, 170, 170);
  display::TextOptions t;
  t.text = "مرحبا بكم في لعبة الكلمات، حل 12 لغزا اليوم واربح 300 عملة مع Pelor";
  t.parent = layer();
  t.x = 100;
  t.y = 100;
  t.width = 170;
  t.height = 170;
  t.fontSize = 20;
  t.align = TextAlign::Right;
  auto text = display::newText(t);
  text->setFillColor(0.1, 0.1, 0.3);
  expectGolden("arabic_paragraph_right");
}

TEST_F(Golden, RotatedScaledImageWithAlpha) {
  auto bg = display::newRect(layer(), 100, 100, 200, 100);
  bg->setFillColor(0.2, 0.6, 0.3);
  auto img = display::newImage(layer(), arrowPicture(), 60, 40);
  img->x = 100;
  img->y = 100;
  img->rotation = 30;
  img->xScale = -1.8;  // mirrored: the arrow points up to the left, its blue half on the right
  img->yScale = 1.2;
  img->alpha = 0.6;
  expectGolden("rotated_image_alpha");
}

TEST_F(Golden, TrimmedSheetFrame) {
  // A 100 x 50 sheet with two frames; frame 2 is trimmed from a 60 x 60 source box in which
  // its 40 x 30 pixels sit at (15, 20). The grey outline is the source box.
  auto sheetPic = picture(100, 50, [](double x, double y) -> std::uint32_t {
    if (x < 50) return 0xFFE63333;
    if (x < 90 && y < 30) return std::hypot(x - 70, y - 15) < 8 ? 0xFFFFFFFF : 0xFF334DE6;
    return 0;
  });
  Json desc = {{"frames",
                {{{"x", 0}, {"y", 0}, {"width", 50}, {"height", 50}},
                 {{"x", 50},
                  {"y", 0},
                  {"width", 40},
                  {"height", 30},
                  {"sourceX", 15},
                  {"sourceY", 20},
                  {"sourceWidth", 60},
                  {"sourceHeight", 60}}}}};
  auto sheet = ImageSheet::create(sheetPic, desc);
  ASSERT_TRUE(sheet);
  auto a = display::newImage(layer(), sheet, 2);
  ASSERT_TRUE(a);
  a->x = 60;
  a->y = 100;
  outline(layer(), 60, 100, 60, 60);
  auto b = display::newImage(layer(), sheet, 2, 120, 120);  // stretched twice over
  b->x = 140;
  b->y = 100;
  b->anchorX = 0.5;
  outline(layer(), 140, 100, 120, 120)->strokeWidth = 0.5;
  auto c = display::newImage(layer(), sheet, 1, 20, 20);
  c->x = 20;
  c->y = 20;
  expectGolden("trimmed_frame");
}

TEST_F(Golden, NineSliceOfStretchedImages) {
  // Corners at their own size, edges stretched one way, the middle both ways.
  const std::uint32_t purple = 0xFF4D3399, gold = 0xFFE6CC4D;
  auto corner = picture(20, 20, [&](double x, double y) -> std::uint32_t {
    return std::hypot(x - 20, y - 20) < 20 ? purple : 0;
  });
  auto edge = picture(4, 20, [&](double, double y) -> std::uint32_t { return y > 14 && y < 17 ? gold : purple; });
  auto middle = picture(4, 4, [&](double, double) -> std::uint32_t { return purple; });
  const double L = 30, T = 50, W = 140, H = 100, c = 20;
  auto put = [&](const std::shared_ptr<render::CairoImage>& p, double x, double y, double w, double h, double rot,
                 double sx, double sy) {
    auto i = display::newImage(layer(), p, w, h);
    i->x = x;
    i->y = y;
    i->rotation = rot;
    i->xScale = sx;
    i->yScale = sy;
  };
  put(corner, L + c / 2, T + c / 2, c, c, 0, 1, 1);
  put(corner, L + W - c / 2, T + c / 2, c, c, 0, -1, 1);
  put(corner, L + c / 2, T + H - c / 2, c, c, 0, 1, -1);
  put(corner, L + W - c / 2, T + H - c / 2, c, c, 0, -1, -1);
  put(edge, L + W / 2, T + c / 2, W - 2 * c, c, 0, 1, 1);
  put(edge, L + W / 2, T + H - c / 2, W - 2 * c, c, 0, 1, -1);
  put(edge, L + c / 2, T + H / 2, H - 2 * c, c, -90, 1, 1);
  put(edge, L + W - c / 2, T + H / 2, H - 2 * c, c, 90, 1, 1);
  put(middle, L + W / 2, T + H / 2, W - 2 * c, H - 2 * c, 0, 1, 1);
  expectGolden("nine_slice");
}

TEST_F(Golden, MaskWithItsOwnPositionScaleAndRotation) {
  // A soft-edged white bar as the mask of a striped group, moved, scaled and turned.
  auto g = display::newGroup(layer());
  g->x = 100;
  g->y = 100;
  for (int i = 0; i < 10; ++i) {
    auto r = display::newRect(g, -90 + i * 20 + 10, 0, 20, 180);
    r->setFillColor(i % 2 ? 0.9 : 0.2, 0.4, i % 2 ? 0.2 : 0.8);
  }
  // White shows, black hides; the bar fades in over its left third.
  auto maskPic = picture(100, 40, [](double x, double y) -> std::uint32_t {
    if (y < 5 || y > 35) return 0xFF000000;
    auto l = std::uint32_t(std::min(1.0, x / 30) * 255);
    return 0xFF000000 | l << 16 | l << 8 | l;
  });
  g->mask = std::make_shared<Mask>();
  g->mask->image = maskPic;
  g->mask->x = 10;
  g->mask->y = -20;
  g->mask->scaleX = 1.5;
  g->mask->scaleY = 2;
  g->mask->rotation = 20;
  expectGolden("mask");
}

TEST_F(Golden, LinearWipeAtHalf) {
  // Left half gone, the edge soft over 5 % of the width.
  auto img = display::newImage(layer(), arrowPicture(), 160, 100);
  img->x = 100;
  img->y = 100;
  img->setEffect("filter.linearWipe").params["progress"] = 0.5;
  expectGolden("linear_wipe_half");
}

TEST_F(Golden, ClippedContainer) {
  // A 100 x 80 container at the centre holding a circle and a bar that reach outside it.
  auto c = display::newContainer(layer(), 100, 80);
  c->x = 100;
  c->y = 100;
  auto circle = display::newCircle(c, -40, -30, 45);
  circle->setFillColor(0.9, 0.4, 0.1);
  auto bar = display::newRect(c, 30, 10, 120, 20);
  bar->setFillColor(0.1, 0.5, 0.8);
  bar->rotation = -20;
  outline(layer(), 100, 100, 100, 80);
  expectGolden("clipped_container");
}

TEST_F(Golden, ShapesBlendModesAndTint) {
  auto bg = display::newRect(layer(), 100, 50, 200, 100);
  bg->setFillColor(0.1, 0.5, 0.1);
  const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::Multiply, BlendMode::Screen};
  for (int i = 0; i < 4; ++i) {
    auto c = display::newCircle(layer(), 25 + i * 50, 50, 22);
    c->setFillColor(0.8, 0.2, 0.6);
    c->blendMode = modes[i];
  }
  auto rr = display::newRoundedRect(layer(), 50, 140, 80, 40, 12);
  rr->setFillColor(1, 1, 1);
  rr->setStrokeColor(0.2, 0.2, 0.8);
  rr->strokeWidth = 3;
  auto line = display::newLine(layer(), {{110, 170}, {130, 120}, {150, 170}, {170, 120}, {190, 170}});
  line->setStrokeColor(0.8, 0.1, 0.1);
  line->strokeWidth = 4;
  // A black fill turns a picture into its silhouette: the arrow alone, its ground clear.
  auto arrowOnly = picture(40, 26, [](double x, double y) -> std::uint32_t {
    double u = x / 40, v = y / 26;
    bool shaft = u >= 0.15 && u <= 0.6 && v >= 0.35 && v <= 0.65;
    bool head = u >= 0.6 && u <= 0.9 && std::abs(v - 0.5) <= 0.35 * (0.9 - u) / 0.3;
    return shaft || head ? 0xFFCC1A1A : 0;
  });
  auto silhouette = display::newImage(layer(), arrowOnly, 40, 26);
  silhouette->x = 50;
  silhouette->y = 185;
  silhouette->setFillColor(0, 0, 0);
  expectGolden("shapes_blend_tint");
}

TEST_F(Golden, MixedDirectionsEmojiAndARegisteredFont) {
  // Digits inside Arabic stay in reading order, a Latin run keeps its own direction, emoji
  // draw in colour, and a registered name picks its face (the Kufi bold line).
  render::registerFont("goldenBold", "Noto Kufi Arabic Bold");
  const struct {
    const char* text;
    const char* font;
    TextAlign align;
  } lines[] = {{"المرحلة 12 من 52", "", TextAlign::Right},
               {"💰💰💰 ربحت", "", TextAlign::Right},
               {"Pelor Vansk 2024", "", TextAlign::Left},
               {"كلمة السر", "goldenBold", TextAlign::Center}};
  double y = 30;
  for (auto& l : lines) {
    display::TextOptions t;
    t.text = l.text;
    t.font = l.font;
    t.parent = layer();
    t.x = 100;
    t.y = y;
    t.width = 180;
    t.fontSize = 20;
    t.align = l.align;
    display::newText(t)->setFillColor(0.15, 0.1, 0.1);
    y += 46;
  }
  expectGolden("mixed_directions_emoji");
}

TEST_F(Golden, TableViewScrolledPartWay) {
  // Rows 70 high, scrolled 115 down: row 2 and its button cut at the top, rows 3 and 4 whole,
  // row 5 and its button cut at the bottom; each row a band with a numbered button, drawn when it came near the view.
  auto v = display::newTableView(layer(), [] {
    TableViewOptions o;
    o.width = o.height = 200;
    o.hideBackground = o.hideScrollBar = true;
    o.onRowRender = [](const TableRowEvent& e) {
      const int n = e.params.value("n", 0);
      auto button = display::newCircle(e.row, n % 2 ? 60 : 140, 35, 24);
      button->setFillColor(0.95, 0.75, 0.2);
      button->setStrokeColor(0.4, 0.25, 0.05);
      button->strokeWidth = 3;
      display::TextOptions t;
      t.text = std::to_string(n);
      t.parent = e.row;
      t.x = button->x;
      t.y = 35;
      t.fontSize = 22;
      display::newText(t)->setFillColor(0.3, 0.15, 0);
    };
    return o;
  }());
  for (int i = 1; i <= 12; ++i)
    v->insertRow({70, i % 2 ? Rgba{0.2, 0.55, 0.8, 1} : Rgba{0.25, 0.65, 0.85, 1}, Json{{"n", i}}});
  v->setContentPosition(0, -115);
  EXPECT_EQ(v->drawnRows(), (std::vector<int>{1, 2, 3, 4, 5, 6}));  // up to 100 beyond the view
  expectGolden("table_view_part_way");
}

TEST_F(Golden, FireworksBurstAtAFixedSeedAndTime) {
  const std::string resources = files::resourceRoot();
  files::setResourceRoot(PV_TEST_DIR);
  auto night = display::newRect(layer(), 100, 100, 200, 200);
  night->setFillColor(0.05, 0.07, 0.2);
  auto burst = display::newEmitter(layer(), "particles/burst.json", files::Dir::Resource, {.seed = 7});
  files::setResourceRoot(resources);
  ASSERT_TRUE(burst);
  burst->x = 100;
  burst->y = 110;
  rt->advance(400);
  EXPECT_GT(burst->particleCount(), 40);
  expectGolden("fireworks_burst");
}

TEST_F(Golden, BlurAt7_6) {
  // The arrow picture with the backdrop's blur: soft edges several pixels wide, no blocks.
  auto img = display::newImage(layer(), arrowPicture(), 150, 100);
  img->x = img->y = 100;
  auto& fx = img->setEffect("filter.blurGaussian");
  fx.params["horizontalBlurSize"] = fx.params["verticalBlurSize"] = 7.6;
  expectGolden("blur_7_6");
}

TEST_F(Golden, BulgeAt1_1) {
  // A grid under the magnifier's bulge: the middle squares a little larger, the rim unmoved.
  auto grid = picture(160, 160, [](double x, double y) -> std::uint32_t {
    const bool line = std::fmod(x, 16) < 2 || std::fmod(y, 16) < 2;
    return line ? 0xFF202040 : (int(x / 16) + int(y / 16)) % 2 ? 0xFFF0E0B0 : 0xFFB0D0F0;
  });
  auto img = display::newImage(layer(), grid, 160, 160);
  img->x = img->y = 100;
  img->setEffect("filter.bulge").params["intensity"] = 1.1;
  expectGolden("bulge_1_1");
}

}  // namespace

// A kind of its own, made outside the platform: a ring that draws itself, is hit only on its
// band, and holds children drawn over it. The stage, the input and the renderer know nothing
// of it.
class Ring : public Group {
 public:
  Ring(double radius, double band) : radius_(radius), band_(band) {}
  void draw(render::DrawContext& ctx) const override {
    cairo_t* cr = ctx.cairo();
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, radius_, 0, 2 * std::numbers::pi);
    cairo_arc_negative(cr, 0, 0, radius_ - band_, 2 * std::numbers::pi, 0);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a * ctx.opacity());
    cairo_fill(cr);
    Group::draw(ctx);  // the children on top
  }
  Bounds localBounds() const override { return {-radius_, -radius_, radius_, radius_}; }
  bool hitsContentPoint(double cx, double cy) const override {
    Point p = contentToLocal(cx, cy);
    double d = std::hypot(p.x, p.y);
    return d <= radius_ && d >= radius_ - band_;
  }

 private:
  double radius_, band_;
};

TEST_F(Golden, AKindOfItsOwnDrawsHitsAndHoldsChildren) {
  auto ring = std::make_shared<Ring>(60, 20);
  display::place(ring, layer());
  ring->x = 100;
  ring->y = 100;
  ring->xScale = 1.5;  // drawn, bounded and hit through its transform
  ring->setFillColor(0.8, 0.3, 0.1);
  auto dot = display::newCircle(ring, 0, 0, 15);
  dot->setFillColor(0.1, 0.3, 0.8);
  expectGolden("custom_kind_ring");

  EXPECT_DOUBLE_EQ(ring->contentBounds().width(), 180);
  int taps = 0;
  ring->addTapListener([&](const TapEvent&) { return ++taps > 0; });
  rt->input().tapAt(100 + 1.5 * 50, 100);  // on the band
  rt->input().tapAt(100 + 1.5 * 25, 100);  // in the hole, beside the dot
  EXPECT_EQ(taps, 1);
  ring->removeSelf();
  EXPECT_TRUE(dot->isRemoved());
}
