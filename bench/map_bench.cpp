// The world map at 800 x 1422: a frame of the map scrolling (the list moved, the rows it
// reaches drawn, the screen redrawn) beside raw Cairo drawing the same primitives; a frame of
// the map left alone while its water wobbles and drifts and its sea buttons bob; and the
// frames of a map whose motions are at rest (none should redraw). The scrolling and the left
// alone frames run with the wobble on the drawing thread alone (/0) and shared with three
// more (/3), timed by the clock on the wall.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BENCHMARKS=ON -DPV_TESTS=OFF
//   ninja -C build-bench assets bench_map && build-bench/bench/bench_map
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "map/scene_main_menu.hpp"
#include "map/scene_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/pixel_workers.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/files.hpp"
#include "raw_cairo.hpp"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PV_CALLGRIND 1
#else
#define PV_CALLGRIND 0
#endif

namespace {

using namespace platform;

struct Game {
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<render::Renderer> renderer;
  std::uint64_t frames = 0;
  long long pixels = 0;  // the pixels those frames drew
  double settledY = 0;  // where the list stood once the map had settled
  scene_map* map() const { return dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName)); }
};

// The map at level 60, settled after its first scroll and drift.
std::unique_ptr<Game> newMap() {
  console::setEcho(false);
  static std::string root = [] {
    std::string t = "/tmp/pv-bench-XXXXXX";  // NOLINT: a throwaway data folder
    return std::string(::mkdtemp(t.data()));
  }();
  files::setDataRoot(root);
  files::setResourceRoot(PV_ASSETS_DIR);
  comm_datasaver::forgetAll();
  auto g = std::make_unique<Game>();
  g->rt = Runtime::create({.contentWidth = 800, .contentHeight = 1422});
  Game* raw = g.get();
  // Frames that drew anything (an unchanged frame draws nothing).
  g->renderer = render::install(*g->rt, {1, {0, 0, 0, 1}}, [raw](render::Renderer& r) {
    if (r.lastRedrawn().empty()) return;
    ++raw->frames;
    for (const auto& box : r.lastRedrawn()) raw->pixels += box.area();
  });
  app_settings::set(app_settings::maxSolvedLevelKey, 59);
  scene_map::registerScene();
  scene_main_menu::registerScene();
  g->rt->scenes().go(scene_map::kName);
  g->rt->advance(5000);
  g->settledY = g->map()->list->getContentPosition().y;
  return g;
}

// One map for all the runs: the library calls each benchmark several times while it finds
// the number of iterations, and the five seconds of setting up are not what is measured. It
// lives until the process ends (left to the system, past the other statics' destruction).
// Each run starts from the settled map, wherever the last one left it.
Game& mapShown() {
  static Game* shared = newMap().release();
  shared->map()->list->setContentPosition(0, shared->settledY);
  shared->rt->advance(500);
  return *shared;
}

// One frame of the scrolling map. Run under callgrind, each frame's instructions are written
// out on their own (one dump a frame), a count that the machine's load does not change (the
// README says how).
void oneScrollFrame(Game& g, TableView& list, double y) {
#if PV_CALLGRIND
  CALLGRIND_ZERO_STATS;
#endif
  list.setContentPosition(0, y);
  g.rt->advance(16);
#if PV_CALLGRIND
  CALLGRIND_DUMP_STATS_AT("scroll frame");
#endif
}

// The arguments: threads besides the drawing one that share the wobble, and the tenths of a
// unit the list moves a frame (12 lands on whole pixels; 12.3 between them, as a drag does).
void BM_MapScrollFrame(benchmark::State& state) {
  Game* g = &mapShown();
  render::PixelWorkers::shared().setHelpers(int(state.range(0)));
  auto list = g->map()->list;
  double y = list->getContentPosition().y, step = -double(state.range(1)) / 10;
  // The tail: each frame's time on the wall, the drawing thread's processor time in it, its
  // wait for the pixel threads' last parts and whether the system took its core away (an
  // involuntary switch). A long frame whose thread time is a usual one waited (for a pixel
  // thread, or for a core of the machine: the rest of its wall time, "off_core"); one whose
  // thread time is long did more work (a row drawn anew). The frames in which the drawing
  // thread kept its core tell the frame's own tail apart from the machine's load.
  auto threadMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
  };
  auto switchedOut = [] {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nivcsw;
  };
  std::vector<double> wall, work, keptCore;
  double slowWall = 0, slowWork = 0, slowWaited = 0;
  int slowSwitched = 0;
  auto& workers = render::PixelWorkers::shared();
  const auto parts0 = workers.parts(), helped0 = workers.helpedParts();
  int slow = 0, slowWithRow = 0;
  auto& r = *g->renderer;
  for (auto _ : state) {
    // Up and down the map, about 12 units a frame (a steady finger), through the frame's work.
    if (y + step > 0 || y + step < -(list->totalHeight() - 1422)) step = -step;
    y += step;
    const auto rows = r.cachedGroupDraws() + r.cachedLayerDraws();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = threadMs();
    const auto waited0 = workers.waitedNs();
    const auto switched0 = switchedOut();
    const auto frames0 = g->frames;
    oneScrollFrame(*g, *list, y);
    // 16 ms of the clock now and then hold no frame of 60 a second: no frame, no figure.
    if (g->frames == frames0) continue;
    work.push_back(threadMs() - c0);
    const double waited = double(workers.waitedNs() - waited0) / 1e6;
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    const bool switched = switchedOut() != switched0;
    if (!switched) keptCore.push_back(wall.back());
    if (wall.back() > 8) {
      ++slow;
      slowWall += wall.back();
      slowWork += work.back();
      slowWaited += waited;
      slowSwitched += switched;
      slowWithRow += r.cachedGroupDraws() + r.cachedLayerDraws() != rows;
    }
  }
  auto at = [](std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(double(v.size()) * q))];
  };
  state.counters["frames"] = double(wall.size());
  state.counters["p99_ms"] = at(wall, 0.99);
  state.counters["max_ms"] = at(wall, 1);
  state.counters["thread_median_ms"] = at(work, 0.5);
  state.counters["thread_p99_ms"] = at(work, 0.99);
  state.counters["over_8ms"] = slow;
  state.counters["over_8ms_wall"] = slow ? slowWall / slow : 0;
  state.counters["over_8ms_thread"] = slow ? slowWork / slow : 0;
  state.counters["over_8ms_waited"] = slow ? slowWaited / slow : 0;
  state.counters["over_8ms_off_core"] = slow ? (slowWall - slowWork - slowWaited) / slow : 0;
  state.counters["over_8ms_switched_out"] = slowSwitched;
  // The share of the wobble's parts that the pixel threads ran (the drawing thread ran the rest).
  const auto parts = workers.parts() - parts0;
  state.counters["helped_parts_pct"] = parts ? 100.0 * double(workers.helpedParts() - helped0) / double(parts) : 0;
  state.counters["kept_core_frames"] = double(keptCore.size());
  state.counters["kept_core_p99_ms"] = at(keptCore, 0.99);
  state.counters["over_8ms_new_row"] = slowWithRow;
  // The pictures of the rows' still runs kept at the end, and their memory.
  state.counters["kept_runs"] = double(r.cachedLayerPictures());
  state.counters["kept_runs_mb"] = double(r.cachedLayerBytes()) / (1 << 20);
  state.SetLabel(std::to_string(list->drawnRows().size()) + " rows drawn at the end");
}
BENCHMARK(BM_MapScrollFrame)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"helpers", "tenths"})
    ->Args({0, 120})
    ->Args({3, 120})
    ->Args({0, 123})
    ->Args({3, 123})
    ->UseRealTime();

void BM_MapRawCairoSamePrimitives(benchmark::State& state) {
  Game* g = &mapShown();
  g->renderer->render();
  std::vector<bench_raw::Prim> prims;
  bench_raw::collect(*g->rt->stage().root(), 1, prims);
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
BENCHMARK(BM_MapRawCairoSamePrimitives)->Unit(benchmark::kMillisecond);

// The map left alone: its water wobbling and drifting, its sea buttons bobbing.
void BM_MapIdleFrameWithMotions(benchmark::State& state) {
  Game* g = &mapShown();
  render::PixelWorkers::shared().setHelpers(int(state.range(0)));
  const auto covered = g->renderer->wobblePixelsLeftCovered();
  for (auto _ : state) g->rt->advance(16);
  const double perFrame = double(g->renderer->wobblePixelsLeftCovered() - covered) / double(state.iterations());
  state.SetLabel(std::to_string(std::lround(perFrame / 1000)) + "k pixels a frame left to what covers them");
}
BENCHMARK(BM_MapIdleFrameWithMotions)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(3)->UseRealTime();

// Ten seconds of a screen left alone: the frames that drew anything and the pixels a drawn
// frame drew on average (800 x 1422 = 1.14 Mpx is the whole screen).
void leftAlone(benchmark::State& state, Game& g) {
  std::uint64_t redrawn = 0;
  long long pixels = 0;
  for (auto _ : state) {
    const auto frames = g.frames;
    const auto drawn = g.pixels;
    g.rt->advance(10000);
    redrawn = g.frames - frames;
    pixels = g.pixels - drawn;
  }
  state.counters["frames_in_10s"] = double(redrawn);
  state.counters["kpx_per_frame"] = redrawn ? double(pixels) / double(redrawn) / 1000 : 0;
}

// The map as the game leaves it: the water wobbles and drifts (an animation over the whole
// screen), the flags wave, the sea buttons bob.
void BM_MapLeftAloneRedraws(benchmark::State& state) {
  Game* g = &mapShown();
  render::PixelWorkers::shared().setHelpers(3);
  leftAlone(state, *g);
}
BENCHMARK(BM_MapLeftAloneRedraws)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every motion of the map at rest (no wobble, no drift, no bobbing, no waving flags, no
// animated sprites), then ten seconds left alone: how many frames drew anything.
void BM_MapAtRestRedraws(benchmark::State& state) {
  Game* g = &mapShown();  // the last to run: its motions stop for good
  std::function<void(DisplayObject&)> still = [&](DisplayObject& o) {
    if (o.effect && o.effect->name == "filter.wobble") o.effect->params["amplitude"] = 0;
    if (o.effect && o.effect->name == "myWobble") o.clearEffect();  // the flags' cloth
    if (o.kind() == Kind::Sprite) static_cast<Sprite&>(o).pause();  // birds, boats, ...
    if (o.isGroup())
      for (auto& c : static_cast<Group&>(o).children()) still(*c);
  };
  still(*g->rt->stage().root());
  g->rt->tweens().cancelAll();
  g->rt->advance(100);
  leftAlone(state, *g);
}
BENCHMARK(BM_MapAtRestRedraws)->Unit(benchmark::kMillisecond)->Iterations(1);

// The home screen left alone once its intro has played: its backdrop (still water, the
// blurred island, the overlay) holds still; the daily wheel's disc turns (its region only).
void BM_HomeAtRestRedraws(benchmark::State& state) {
  Game* g = &mapShown();  // after the map's rows: the home screen replaces the map
  g->rt->scenes().go(scene_main_menu::kName);
  g->rt->advance(12000);
  leftAlone(state, *g);
}
BENCHMARK(BM_HomeAtRestRedraws)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
