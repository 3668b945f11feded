// The benchmarks' raw-Cairo side draws the pixels the renderer draws (it is the baseline the
// renderer's figures are read against): sheet frames, tinted pictures, natural sizes, texts,
// shapes and repeating fills, and nothing that lies off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "raw_cairo.hpp"
#include "render_fixture.hpp"

namespace {

using namespace platform;
using render_test::RenderTest;

class RawCairo : public RenderTest {};

TEST_F(RawCairo, DrawsTheRenderersPixelsAndOnlyWhatIsOnScreen) {
  make(400, 300);
  renderer = render::install(*rt, {1, {0, 0, 0, 1}});
  auto g = display::newGroup(layer());
  g->x = 10;
  g->y = 5;

  // A sheet of four coloured frames: the third, stretched, and the second tinted and turned.
  auto sheetPixels = render_test::picture(80, 20, [](double x, double) -> std::uint32_t {
    const std::uint32_t colours[] = {0xFFE63333, 0xFF33E633, 0xFF3333E6, 0xFFE6E633};
    return colours[std::min(3, int(x / 20))];
  });
  Json frames = Json::array();
  for (int i = 0; i < 4; ++i) frames.push_back({{"x", 20 * i}, {"y", 0}, {"width", 20}, {"height", 20}});
  auto sheet = ImageSheet::create(sheetPixels, Json{{"frames", frames}});
  ASSERT_TRUE(sheet);
  auto third = display::newImage(g, sheet, 3, 60, 60);
  third->x = 60;
  third->y = 60;
  auto second = display::newImage(g, sheet, 2);
  second->x = 150;
  second->y = 60;
  second->rotation = 30;
  second->setFillColor(0.5, 0.8, 1);
  // A tinted picture at half alpha over a rounded rectangle with an outline.
  auto card = display::newRoundedRect(g, 250, 80, 120, 70, 12);
  card->setFillColor(0.9, 0.9, 0.95);
  card->strokeWidth = 3;
  card->setStrokeColor(0.2, 0.2, 0.6);
  auto arrow = display::newImage(g, render_test::arrowPicture(), 60, 40);
  arrow->x = 250;
  arrow->y = 80;
  arrow->setFillColor(1, 0.6, 0.6, 0.5);
  // A circle, a text and a repeating fill.
  auto dot = display::newCircle(g, 60, 200, 30);
  dot->setFillColor(0.2, 0.7, 0.3);
  auto label = display::newText({.text = "بيلور فانسك", .parent = g, .x = 200, .y = 200, .font = {}, .fontSize = 28});
  label->setFillColor(1, 1, 1);
  auto water = display::newRect(g, 320, 220, 120, 100);
  auto fill = std::make_shared<FillPattern>();
  fill->image = render_test::arrowPicture(30, 20);
  fill->scaleX = 0.25;
  fill->scaleY = 0.2;
  fill->x = 0.1;
  water->fillPattern = fill;
  // Far off the screen: not collected.
  auto away = display::newImage(g, render_test::arrowPicture(), 60, 40);
  away->x = 2000;
  away->y = 80;

  renderer->render();
  std::vector<bench_raw::Prim> prims;
  bench_raw::collect(*rt->stage().root(), 1, prims, 400, 300);
  EXPECT_EQ(prims.size(), 7u);
  cairo_surface_t* raw = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300);
  cairo_t* cr = cairo_create(raw);
  bench_raw::drawRaw(cr, prims);
  cairo_destroy(cr);
  cairo_surface_flush(raw);
  bench_raw::freeLayouts(prims);

  cairo_surface_t* drawn = renderer->frame();
  cairo_surface_flush(drawn);
  ASSERT_EQ(cairo_image_surface_get_width(drawn), 400);
  int differ = 0, lit = 0;
  for (int y = 0; y < 300; ++y) {
    auto* a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(raw) + y * cairo_image_surface_get_stride(raw));
    auto* b = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(drawn) + y * cairo_image_surface_get_stride(drawn));
    for (int x = 0; x < 400; ++x) {
      int most = 0;
      for (int ch = 0; ch < 24; ch += 8) most = std::max(most, std::abs(int((a[x] >> ch) & 0xff) - int((b[x] >> ch) & 0xff)));
      differ += most > 24;
      lit += (b[x] & 0xffffff) != 0;
    }
  }
  if (std::getenv("PV_RAW_DUMP")) {
    cairo_surface_write_to_png(raw, "raw.png");
    cairo_surface_write_to_png(drawn, "drawn.png");
  }
  cairo_surface_destroy(raw);
  EXPECT_GT(lit, 25000);  // the scene covers a good part of the frame
  // Edges may round to another pixel; the pictures, tints and texts are the same.
  EXPECT_LT(differ, 400 * 300 / 100) << differ << " pixels differ";
}

}  // namespace
