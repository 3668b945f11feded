// The game in its desktop window, as a player starts it: the peak resident memory (VmHWM)
// after ten seconds on the home screen, ten more on the world map (a player at level 151, the
// update news closed), and ten seconds of the map dragged up and down; with the processor
// time and the frames shown in each. The same start-up, scenes and window as the game (the
// frames are drawn by the game's renderer and shown through SDL), in real time.
//
// It needs a display: on a machine without one, under Xvfb,
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BENCHMARKS=ON -DPV_TESTS=OFF
//   ninja -C build-bench assets bench_window
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/bench_window
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/scene_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/on_screen.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/window/desktop_window.hpp"
#include "startup/main.hpp"

namespace {

using namespace platform;
using Steady = std::chrono::steady_clock;

// A line of /proc/self/status in MB ("VmHWM", the peak; "VmRSS", now).
double statusMb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
  return 0;
}

double processorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Windowed {
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<window::DesktopWindow> window;

  // Runs the window in real time for `seconds`, calling `each` with the seconds gone before
  // every pump.
  void runFor(double seconds, const std::function<void(double)>& each = {}) {
    const auto t0 = Steady::now();
    for (;;) {
      const double t = std::chrono::duration<double>(Steady::now() - t0).count();
      if (t >= seconds) return;
      if (each) each(t);
      window->pump();
    }
  }
  // A click on the topmost shown object of that name; false when none shows.
  bool click(const std::string& name) {
    const auto shown = onscreen::shownObjects(rt->stage());
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      if (!onscreen::nameMatches(it->object->name, name)) continue;
      const Point c = it->centre(), p = window->windowPointOf(c.x, c.y);
      window->inject(window::DesktopWindow::Injected::MouseDown, p.x, p.y);
      window->inject(window::DesktopWindow::Injected::MouseUp, p.x, p.y);
      return true;
    }
    return false;
  }
};

// One phase's figures, under its name: the peak so far, the processor time of all the
// process's threads over the phase's wall time, and the frames shown.
struct Phase {
  benchmark::State& state;
  Windowed& game;
  std::string name;
  double cpu0 = processorSeconds();
  Steady::time_point t0 = Steady::now();
  std::uint64_t frames0 = game.window->framesPresented();
  ~Phase() {
    const double wall = std::chrono::duration<double>(Steady::now() - t0).count();
    state.counters[name + "_peak_MB"] = statusMb("VmHWM");
    state.counters[name + "_cpu_pct"] = 100 * (processorSeconds() - cpu0) / wall;
    state.counters[name + "_frames"] = double(game.window->framesPresented() - frames0);
  }
};

void BM_WindowPeakMemory(benchmark::State& state) {
  console::setEcho(false);
  std::string data = "/tmp/pv-window-bench-XXXXXX";  // NOLINT: a throwaway data folder
  if (!::mkdtemp(data.data())) {
    state.SkipWithError("no data folder");
    return;
  }
  // A player at level 151 on a third start: the home screen, then the update news over the map.
  ::mkdir((data + "/documents").c_str(), 0700);
  std::ofstream(data + "/documents/settings1") << R"({"maxSolvedLevelKey": 150, "appLaunchCount": 3, "userId": "local"})";
  files::setResourceRoot(PV_ASSETS_DIR);
  const char* argv[] = {"bench_window", "--data-dir", data.c_str()};
  RuntimeOptions opts = app_main::prepare(3, argv);
  opts.clock = Clock::Mode::Real;
  Windowed game;
  game.rt = Runtime::create(opts);
  std::string why;
  game.window = window::DesktopWindow::open(*game.rt, {}, &why);
  if (!game.window) {
    state.SkipWithError(("no window (" + why + "); run it under xvfb-run").c_str());
    return;
  }
  for (auto _ : state) {
    app_main::start();
    game.rt->dispatchSystemEvent("start");
    {
      Phase p{state, game, "home"};
      game.runFor(10);
    }
    {
      Phase p{state, game, "map"};
      if (!game.click("start")) state.SkipWithError("no start button on the home screen");
      // The news's button, once it has come in and while it shows.
      double nextTry = 4;
      game.runFor(10, [&](double t) {
        if (t < nextTry) return;
        game.click("positive");
        nextTry = t + 0.5;
      });
      if (game.rt->scenes().currentSceneName() != scene_map::kName) state.SkipWithError("the map did not open");
    }
    {
      // A finger up and down the middle of the map, 600 units each way in a second.
      Phase p{state, game, "scrolling"};
      bool down = false;
      int lastStroke = -1;
      auto* map = dynamic_cast<scene_map*>(game.rt->scenes().getScene(scene_map::kName));
      double lastY = map ? map->list->getContentPosition().y : 0, moved = 0;
      game.runFor(10, [&](double t) {
        if (map) {
          moved += std::abs(map->list->getContentPosition().y - lastY);
          lastY = map->list->getContentPosition().y;
        }
        const int stroke = int(t);
        const double along = t - stroke, fromY = stroke % 2 ? 400 : 1000, toY = stroke % 2 ? 1000 : 400;
        const Point at = game.window->windowPointOf(400, fromY + (toY - fromY) * std::min(1.0, along / 0.8));
        if (stroke != lastStroke) {
          if (down) game.window->inject(window::DesktopWindow::Injected::MouseUp, at.x, at.y);
          game.window->inject(window::DesktopWindow::Injected::MouseDown, at.x, at.y);
          down = true;
          lastStroke = stroke;
        } else {
          game.window->inject(window::DesktopWindow::Injected::MouseMove, at.x, at.y);
        }
      });
      if (down) game.window->inject(window::DesktopWindow::Injected::MouseUp, 0, 0);
      state.counters["scrolled_units"] = moved;
    }
    // What is resident at the end: the process's own memory (heap, pictures, stacks), the
    // files it maps (code, libraries, fonts) and memory shared with the X server.
    state.counters["rss_at_end_MB"] = statusMb("VmRSS");
    state.counters["anon_MB"] = statusMb("RssAnon");
    state.counters["files_MB"] = statusMb("RssFile");
    state.counters["shared_MB"] = statusMb("RssShmem");
  }
  game.rt->dispatchSystemEvent("exit");
}
BENCHMARK(BM_WindowPeakMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
