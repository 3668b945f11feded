// Frame cost of the renderer on a busy scene (300 images, 100 Arabic texts, 50 shapes) at
// 800 x 1422, beside raw Cairo drawing the same primitives with nothing in between.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BENCHMARKS=ON -DPV_TESTS=OFF
//   ninja -C build-bench bench_render && build-bench/bench/bench_render
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"

namespace {

using namespace platform;

constexpr double kW = 800, kH = 1422;
constexpr int kImages = 300, kTexts = 100, kShapes = 50;

const char* const kWords[] = {"مرحبا بكم", "لغز اليوم", "الكلمات المتقاطعة", "اربح 300 عملة", "المرحلة 12",
                              "جزيرة الكنز", "حل سريع", "تلميح"};

// A repeatable spread of numbers in [0, 1).
double spread(int i, int salt) { return std::fmod(std::sin(i * 12.9898 + salt * 78.233) * 43758.5453, 1.0) * 0.5 + 0.5; }

std::vector<std::shared_ptr<render::CairoImage>> pictures() {
  std::vector<std::shared_ptr<render::CairoImage>> v;
  for (int k = 0; k < 4; ++k) {
    std::vector<std::uint32_t> px(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        bool in = std::hypot(x - 32, y - 32) < 30;
        px[size_t(y) * 64 + x] = in ? (0xFF000000u | std::uint32_t(60 * k + 40) << 16 | std::uint32_t(x * 4) << 8 | 0x80)
                                    : 0;
      }
    v.push_back(render::CairoImage::fromArgb(64, 64, px));
  }
  return v;
}

struct Scene {
  std::unique_ptr<Runtime> rt;
  std::vector<Ref<DisplayObject>> moving;
};

Scene buildScene() {
  Scene s;
  console::setEcho(false);
  RuntimeOptions o;
  o.contentWidth = kW;
  o.contentHeight = kH;
  s.rt = Runtime::create(o);
  auto layer = s.rt->stage().sceneLayer();
  auto bg = display::newRect(layer, kW / 2, kH / 2, kW, kH);
  bg->setFillColor(0.2, 0.6, 0.72);
  auto pics = pictures();
  for (int i = 0; i < kImages; ++i) {
    auto img = display::newImage(layer, pics[size_t(i % 4)], 64, 64);
    img->x = spread(i, 1) * kW;
    img->y = spread(i, 2) * kH;
    img->rotation = spread(i, 3) * 360;
    img->xScale = img->yScale = 0.6 + spread(i, 4);
    img->alpha = 0.5 + spread(i, 5) * 0.5;
    s.moving.push_back(img);
  }
  for (int i = 0; i < kTexts; ++i) {
    display::TextOptions t;
    t.text = std::string(kWords[i % 8]) + " " + std::to_string(i);
    t.parent = layer;
    t.x = spread(i, 6) * kW;
    t.y = spread(i, 7) * kH;
    t.fontSize = 20 + (i % 4) * 6;
    t.align = TextAlign::Right;
    if (i % 3 == 0) t.width = 160;
    display::newText(t)->setFillColor(0.1, 0.1, 0.2);
  }
  for (int i = 0; i < kShapes; ++i) {
    double x = spread(i, 8) * kW, y = spread(i, 9) * kH;
    Ref<Shape> sh;
    switch (i % 4) {
      case 0: sh = display::newRect(layer, x, y, 80, 40); break;
      case 1: sh = display::newRoundedRect(layer, x, y, 90, 50, 12); break;
      case 2: sh = display::newCircle(layer, x, y, 25); break;
      default: sh = display::newLine(layer, {{x, y}, {x + 40, y + 30}, {x + 80, y}, {x + 120, y + 30}}); break;
    }
    sh->setFillColor(0.9, 0.5, 0.2, 0.8);
    sh->setStrokeColor(0.1, 0.1, 0.1);
    sh->strokeWidth = 3;
  }
  return s;
}

void BM_RendererBusyScene(benchmark::State& state) {
  Scene s = buildScene();
  render::Renderer r(s.rt->stage(), {1, {0, 0, 0, 1}});
  s.rt->stage().setTextMetrics(std::make_shared<render::PangoTextMetrics>());
  r.render();  // layouts built once, as in the game
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < s.moving.size(); i += 3) s.moving[i]->rotation += 1;
    r.render();
    benchmark::DoNotOptimize(r.frame());
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RendererBusyScene)->Unit(benchmark::kMillisecond);

void BM_RawCairoSamePrimitives(benchmark::State& state) {
  auto pics = pictures();
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kW), int(kH));
  std::vector<PangoLayout*> layouts;
  for (int i = 0; i < kTexts; ++i)
    layouts.push_back(render::Fonts::get().newLayout(std::string(kWords[i % 8]) + " " + std::to_string(i), "",
                                                     20 + (i % 4) * 6, i % 3 == 0 ? 160 : 0, TextAlign::Right));
  double turn = 0;
  for (auto _ : state) {
    turn += 1;
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.72);
    cairo_paint(cr);
    for (int i = 0; i < kImages; ++i) {
      cairo_save(cr);
      cairo_translate(cr, spread(i, 1) * kW, spread(i, 2) * kH);
      cairo_rotate(cr, (spread(i, 3) * 360 + (i % 3 == 0 ? turn : 0)) * M_PI / 180);
      double sc = 0.6 + spread(i, 4);
      cairo_scale(cr, sc, sc);
      cairo_set_source_surface(cr, pics[size_t(i % 4)]->surface(), -32, -32);
      cairo_paint_with_alpha(cr, 0.5 + spread(i, 5) * 0.5);
      cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    for (int i = 0; i < kTexts; ++i) {
      PangoRectangle lr;
      pango_layout_get_extents(layouts[size_t(i)], nullptr, &lr);
      cairo_move_to(cr, spread(i, 6) * kW - lr.width / PANGO_SCALE / 2.0, spread(i, 7) * kH - lr.height / PANGO_SCALE / 2.0);
      pango_cairo_show_layout(cr, layouts[size_t(i)]);
    }
    for (int i = 0; i < kShapes; ++i) {
      double x = spread(i, 8) * kW, y = spread(i, 9) * kH;
      switch (i % 4) {
        case 0: cairo_rectangle(cr, x - 40, y - 20, 80, 40); break;
        case 1: cairo_rectangle(cr, x - 45, y - 25, 90, 50); break;
        case 2: cairo_arc(cr, x, y, 25, 0, 2 * M_PI); break;
        default:
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x + 40, y + 30);
          cairo_line_to(cr, x + 80, y);
          cairo_line_to(cr, x + 120, y + 30);
          break;
      }
      if (i % 4 != 3) {
        cairo_set_source_rgba(cr, 0.9, 0.5, 0.2, 0.8);
        cairo_fill_preserve(cr);
      }
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
    benchmark::DoNotOptimize(target);
  }
  for (auto* l : layouts) g_object_unref(l);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_RawCairoSamePrimitives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
