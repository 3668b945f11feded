// The board: from the tap that opens a level to the first frame of the board, for the largest
// catalogue level of each kind (kind 5 is the letter wheel); the board's full redraw beside raw
// Cairo drawing the same primitives (the pictures, texts and shapes the board shows, at their
// content transforms); and each board left alone, counting the frames that draw anything.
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
#include "foundation/stores/app_settings.hpp"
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
#include "screens/cook_words.hpp"
#include "screens/register_all.hpp"
#include "raw_cairo.hpp"

namespace {

using namespace platform;

struct Home : Scene {};

struct Drawn {
  std::uint64_t frames = 0;  // frames that drew anything
  long long pixels = 0;      // the pixels they drew
};

struct Game {
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<render::Renderer> renderer;
  std::shared_ptr<Drawn> drawn = std::make_shared<Drawn>();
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
  g.renderer = render::install(*g.rt, {1, {0, 0, 0, 1}}, [d = g.drawn](render::Renderer& r) {
    if (r.lastRedrawn().empty()) return;
    ++d->frames;
    for (const auto& box : r.lastRedrawn()) d->pixels += box.area();
  });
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

// The first opening of a run: nothing decoded or blurred before (a new game for each).
void BM_TapToFirstBoardFrameFirstOfARun(benchmark::State& state) {
  int level = 0;
  SceneOptions o;
  for (auto _ : state) {
    state.PauseTiming();
    CookWords::forgetKeptIslands();
    Game g = start();
    if (!level) level = largestLevel(int(state.range(0)));
    o.params = Json{{"puzzleIndex", level}};
    state.ResumeTiming();
    g.rt->scenes().go(scene_board::kName, o);
    g.rt->advance(17);
    g.renderer->render();
    state.PauseTiming();
    g = Game{};
    state.ResumeTiming();
  }
  state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_TapToFirstBoardFrameFirstOfARun)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

// The board of the largest level of a kind, settled (its arrival over).
Game boardShown(int kind) {
  Game g = start();
  SceneOptions o;
  o.params = Json{{"puzzleIndex", largestLevel(kind)}};
  g.rt->scenes().go(scene_board::kName, o);
  g.rt->advance(12000);
  g.renderer->render();
  return g;
}

// The whole screen drawn anew (the worst frame: a scene effect, a window uncovered).
void BM_BoardFullRedraw(benchmark::State& state) {
  Game g = boardShown(int(state.range(0)));
  for (auto _ : state) {
    g.renderer->redrawAll();
    g.renderer->render();
    benchmark::DoNotOptimize(g.renderer->frame());
  }
  long long drawn = 0;
  for (const auto& box : g.renderer->lastRedrawn()) drawn += box.area();
  state.counters["kpx"] = double(drawn) / 1000;
}
BENCHMARK(BM_BoardFullRedraw)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_BoardRawCairo(benchmark::State& state) {
  Game g = boardShown(int(state.range(0)));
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
BENCHMARK(BM_BoardRawCairo)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The largest level of each kind opened and left alone once it has arrived (12 s): the frames
// of the next ten seconds that drew anything, and the pixels a drawn frame drew on average
// (800 x 1422 = 1.14 Mpx is the whole screen). Kind 5 is the letter wheel. With tutorials:1
// the player is new, and the tutorials' pointing hands run.
void BM_BoardAtRestRedraws(benchmark::State& state) {
  Game g = start();
  // A player past the tutorials (their pointing hand is an animation of its own).
  const bool tutorials = state.range(1) != 0;
  app_settings::set(app_settings::spFoundWords, tutorials ? Json(nullptr) : Json(10));
  app_settings::set(app_settings::syllExplained, tutorials ? Json(nullptr) : Json(12));
  app_settings::set(app_settings::hidWordsExplained, tutorials ? Json(nullptr) : Json(true));
  const int level = largestLevel(int(state.range(0)));
  SceneOptions o;
  o.params = Json{{"puzzleIndex", level}};
  g.rt->scenes().go(scene_board::kName, o);
  g.rt->advance(12000);
  std::uint64_t frames = 0;
  long long pixels = 0;
  for (auto _ : state) {
    const Drawn before = *g.drawn;
    g.rt->advance(10000);
    frames = g.drawn->frames - before.frames;
    pixels = g.drawn->pixels - before.pixels;
  }
  state.counters["frames_in_10s"] = double(frames);
  state.counters["kpx_per_frame"] = frames ? double(pixels) / double(frames) / 1000 : 0;
  state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_BoardAtRestRedraws)
    ->ArgNames({"kind", "tutorials"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
