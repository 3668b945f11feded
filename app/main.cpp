// The game's entry point.
#include <cstring>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace {

// The home scene until the home screen is built: the game's name on the ocean colour.
class HomeScene : public platform::Scene {
 public:
  void create(const platform::Json&) override {
    auto& ca = platform::Runtime::current().stage().content();
    auto bg = platform::display::newRect(view(), ca.centerX(), ca.centerY(), ca.width, ca.height);
    bg->setFillColor(0x31 / 255.0, 0x9f / 255.0, 0xb8 / 255.0);
    platform::display::TextOptions t;
    t.text = "بيلور فانسك";
    t.parent = view();
    t.x = ca.centerX();
    t.y = ca.centerY();
    t.fontSize = 64;
    t.align = platform::TextAlign::Center;
    platform::display::newText(t);
  }
  void show(platform::ScenePhase phase, const platform::Json&) override {
    if (phase == platform::ScenePhase::Did) platform::console::print("main: scene_main_menu shown");
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;

  platform::RuntimeOptions opts;
  opts.clock = headless ? platform::Clock::Mode::Virtual : platform::Clock::Mode::Real;
  auto rt = platform::Runtime::create(opts);
  rt->scenes().registerScene("scene_main_menu", [] { return std::make_unique<HomeScene>(); });
  rt->scenes().go("scene_main_menu");
  rt->dispatchSystemEvent("start");
  if (headless) {
    rt->advance(1000);
    platform::console::print("main: headless run opened " + rt->scenes().currentSceneName());
    return 0;
  }
  rt->runRealTime();
  rt->dispatchSystemEvent("exit");
  return 0;
}
