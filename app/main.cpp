// The game's entry point.
//
//   pelorvansk [--device PROFILE] [--data-dir DIR] [--scale S]
//   pelorvansk --headless [--script FILE --out DIR] [--now YYYY-MM-DDTHH:MM:SS] ...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "foundation/startup/main.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "platform/services/zone.hpp"
#include "platform/window/desktop_window.hpp"
#include "platform/window/script.hpp"

namespace {

struct Args {
  bool headless = false;
  std::string script, out = ".", now;
  double scale = 0;
  bool placeholders = false;
};

// Value of `--name VALUE` or `--name=VALUE`.
std::optional<std::string> flagValue(int argc, char** argv, const char* name) {
  size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) return std::string(argv[i + 1]);
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return std::string(argv[i] + n + 1);
  }
  return std::nullopt;
}

// "YYYY-MM-DDTHH:MM:SS" local time -> Unix ms.
std::optional<std::int64_t> parseNow(const std::string& s) {
  platform::zone::Fields f;
  char tail = 0;
  if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d%c", &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second,
                  &tail) != 6)
    return std::nullopt;
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 60)
    return std::nullopt;
  auto inst = platform::zone::localToInstant(f);
  if (!inst) return std::nullopt;
  return inst->unixSeconds * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) a.headless = true;
    if (std::strcmp(argv[i], "--placeholders") == 0) a.placeholders = true;
  }
  if (auto v = flagValue(argc, argv, "--script")) a.script = *v;
  if (auto v = flagValue(argc, argv, "--out")) a.out = *v;
  if (auto v = flagValue(argc, argv, "--now")) a.now = *v;
  if (auto v = flagValue(argc, argv, "--scale")) a.scale = std::atof(v->c_str());
  if (!a.script.empty() && !a.headless) {
    std::fprintf(stderr, "main: --script needs --headless\n");
    return 2;
  }

  // Data folder, device profile, launch notification and app link; the content area.
  platform::RuntimeOptions opts = app_main::prepare(argc, argv);
  const auto& profile = platform::device::current();
  opts.clock = a.headless ? platform::Clock::Mode::Virtual : platform::Clock::Mode::Real;
  auto rt = platform::Runtime::create(opts);
  rt->stage().content().pixelsPerUnit = profile.pixelWidth > 0 ? profile.pixelWidth / opts.contentWidth : 1;
  if (!a.now.empty()) {
    auto ms = parseNow(a.now);
    if (!ms) {
      std::fprintf(stderr, "main: --now wants YYYY-MM-DDTHH:MM:SS, not \"%s\"\n", a.now.c_str());
      return 2;
    }
    rt->clock().setWallUnixMs(*ms);
  }

  std::shared_ptr<platform::render::Renderer> renderer;
  std::unique_ptr<platform::window::DesktopWindow> window;
  if (a.headless) {
    renderer = platform::render::install(*rt, {a.scale > 0 ? a.scale : 1});
  } else {
    platform::window::WindowOptions wo;
    wo.title = "بيلور فانسك";
    wo.pixelScale = a.scale > 0 ? a.scale : 1;
    window = platform::window::DesktopWindow::open(*rt, wo);
    if (!window) {
      std::fprintf(stderr, "main: no window could be opened; try --headless\n");
      return 1;
    }
  }
  if (a.placeholders)
    if (auto* p = dynamic_cast<platform::render::FileImageProvider*>(rt->stage().imageProvider()))
      p->setPlaceholdersForMissing(true);

  app_main::start();
  rt->dispatchSystemEvent("start");

  if (a.headless) {
    int rc = 0;
    if (!a.script.empty()) {
      platform::window::ScriptRunner runner(*rt, *renderer, a.out);
      if (!runner.loadFile(a.script) || !runner.run()) rc = 1;
    } else {
      rt->advance(1000);
      platform::console::print("main: headless run opened " + rt->scenes().currentSceneName());
    }
    rt->dispatchSystemEvent("exit");
    return rc;
  }
  window->run();
  rt->dispatchSystemEvent("exit");
  return 0;
}
