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
#include "raw_cairo.hpp"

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
  std::vector<bench_raw::Prim> prims;
  bench_raw::collect(*g.rt->stage().root(), 1, prims);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1422);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(target);
    bench_raw::drawRaw(cr, prims);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    benchmark::DoNotOptimize(target);
  }
  state.SetLabel(std::to_string(prims.size()) + " primitives");
  bench_raw::freeLayouts(prims);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_BoardRawCairo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
