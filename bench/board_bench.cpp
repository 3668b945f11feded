// The board: from the tap that opens a level to the first frame of the board, for the largest
// catalogue level of each kind, and the board's full redraw beside raw Cairo drawing the same
// primitives (the pictures, texts and shapes the board shows, at their content transforms).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BENCHMARKS=ON -DPV_TESTS=OFF
//   ninja -C build-bench assets bench_board && build-bench/bench/bench_board
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/scene_board.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "screens/register_all.hpp"

namespace {

using namespace platform;

struct Home : Scene {};

struct Game {
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<render::Renderer> renderer;
};

Game start() {
  console::setEcho(false);
  static std::string root = [] {
    std::string t = "/tmp/pv-bench-XXXXXX";  // NOLINT: a throwaway data folder
    return std::string(::mkdtemp(t.data()));
  }();
  files::setDataRoot(root);
  files::setResourceRoot(PV_ASSETS_DIR);
  comm_datasaver::forgetAll();
  Game g;
  g.rt = Runtime::create({.contentWidth = 800, .contentHeight = 1422});
  g.renderer = render::install(*g.rt, {1, {0, 0, 0, 1}});
  screens::registerAll();
  scene_board::registerScene();
  g.rt->scenes().registerScene("home", [] { return std::make_unique<Home>(); });
  g.rt->scenes().registerScene("scene_map", [] { return std::make_unique<Home>(); });
  g.rt->scenes().go("home");
  g.rt->advance(20);
  return g;
}

// The catalogue level of the kind with the most cells.
int largestLevel(int kind) {
  int best = 0, cells = -1;
  for (std::size_t n = 1; n <= puzzles::count(); ++n) {
    const Json& r = *puzzles::at(n);
    if (r.value("type", 0) != kind) continue;
    const int c = r.value("rows", 0) * r.value("cols", 0);
    if (c > cells) {
      cells = c;
      best = int(n);
    }
  }
  return best;
}

void BM_TapToFirstBoardFrame(benchmark::State& state) {
  Game g = start();
  const int level = largestLevel(int(state.range(0)));
  SceneOptions o;
  o.params = Json{{"puzzleIndex", level}};
  for (auto _ : state) {
    g.rt->scenes().go(scene_board::kName, o);
    g.rt->advance(17);  // the frame in which the board is built and shown
    g.renderer->render();
    state.PauseTiming();
    g.rt->scenes().go("home");
    g.rt->advance(17);
    g.rt->scenes().removeHidden();
    g.rt->advance(17);
    state.ResumeTiming();
  }
  state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_TapToFirstBoardFrame)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// One drawing step of the raw version: a picture, a text layout or a shape, with its content
// transform and alpha, collected once from the board's tree.
struct Prim {
  cairo_matrix_t m;
  double alpha = 1;
  cairo_surface_t* surface = nullptr;
  double w = 0, h = 0, ax = 0.5, ay = 0.5;
  PangoLayout* layout = nullptr;
  Kind kind = Kind::Group;
  Rgba fill;
};

void collect(const DisplayObject& o, double alpha, std::vector<Prim>& out) {
  if (!o.isVisible || o.alpha <= 0) return;
  alpha *= o.alpha;
  if (auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) collect(*c, alpha, out);
    return;
  }
  Prim p;
  const Affine a = o.contentTransform();
  cairo_matrix_init(&p.m, a.a, a.b, a.c, a.d, a.e, a.f);
  p.alpha = alpha;
  p.kind = o.kind();
  p.w = o.width();
  p.h = o.height();
  p.ax = o.anchorX;
  p.ay = o.anchorY;
  p.fill = o.fill;
  if (auto* img = dynamic_cast<const Image*>(&o)) {
    auto ci = std::dynamic_pointer_cast<render::CairoImage>(img->data);
    if (!ci) return;
    p.surface = ci->surface();
  } else if (auto* t = dynamic_cast<const Text*>(&o)) {
    p.layout = render::Fonts::get().newLayout(t->text(), t->font(), t->fontSize(), t->wrapWidth(), t->align);
  }
  out.push_back(p);
}

void drawRaw(cairo_t* cr, const std::vector<Prim>& prims) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  for (const Prim& p : prims) {
    cairo_save(cr);
    cairo_transform(cr, &p.m);
    if (p.surface) {
      const double sw = cairo_image_surface_get_width(p.surface), sh = cairo_image_surface_get_height(p.surface);
      cairo_translate(cr, -p.ax * p.w, -p.ay * p.h);
      cairo_scale(cr, p.w / sw, p.h / sh);
      cairo_set_source_surface(cr, p.surface, 0, 0);
      cairo_paint_with_alpha(cr, p.alpha);
    } else if (p.layout) {
      PangoRectangle lr;
      pango_layout_get_extents(p.layout, nullptr, &lr);
      cairo_move_to(cr, -lr.width / PANGO_SCALE / 2.0, -lr.height / PANGO_SCALE / 2.0);
      cairo_set_source_rgba(cr, p.fill.r, p.fill.g, p.fill.b, p.fill.a * p.alpha);
      pango_cairo_show_layout(cr, p.layout);
    } else {
      if (p.kind == Kind::Circle) {
        cairo_arc(cr, 0, 0, p.w / 2, 0, 2 * M_PI);
      } else {
        cairo_rectangle(cr, -p.ax * p.w, -p.ay * p.h, p.w, p.h);
      }
      cairo_set_source_rgba(cr, p.fill.r, p.fill.g, p.fill.b, p.fill.a * p.alpha);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
}

// The board of the largest word-search level, settled.
Game boardShown() {
  Game g = start();
  SceneOptions o;
  o.params = Json{{"puzzleIndex", largestLevel(4)}};
  g.rt->scenes().go(scene_board::kName, o);
  g.rt->advance(3000);
  g.renderer->render();
  return g;
}

void BM_BoardFullRedraw(benchmark::State& state) {
  Game g = boardShown();
  for (auto _ : state) {
    g.renderer->render();
    benchmark::DoNotOptimize(g.renderer->frame());
  }
}
BENCHMARK(BM_BoardFullRedraw)->Unit(benchmark::kMillisecond);

void BM_BoardRawCairo(benchmark::State& state) {
  Game g = boardShown();
  std::vector<Prim> prims;
  collect(*g.rt->stage().root(), 1, prims);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1422);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(target);
    drawRaw(cr, prims);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    benchmark::DoNotOptimize(target);
  }
  state.SetLabel(std::to_string(prims.size()) + " primitives");
  for (auto& p : prims)
    if (p.layout) g_object_unref(p.layout);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_BoardRawCairo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
