#pragma once
// Map drawing on the generated art: a fresh runtime in virtual time (800 wide unless asked),
// an empty data folder, the built assets (art, map data, level catalogue) with a real image
// provider, and the configuration's built-in values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "map/game_map.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/service.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace map_tests {

class DrawingTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv_mapdraw");
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    config_deployment::setForTests(platform::Json::object());
    restart(800);
  }
  void TearDown() override {
    platform::test_resets::runAll();
    platform::native::resetAll();
    platform::device::reset();
    comm_device::reload();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }

  // A new start of the app at this content width: models, stores and the runtime anew.
  void restart(double width, double height = 1422) {
    platform::test_resets::runAll();
    comm_datasaver::forgetAll();
    rt.reset();
    platform::RuntimeOptions o;
    o.contentWidth = width;
    o.contentHeight = height;
    rt = platform::Runtime::create(o);
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
  }

  // Remote configuration values for this run (texts, decoded as JSON when they parse).
  void useRemote(const std::map<std::string, std::string>& texts) {
    app_configuration::resetRunCacheForTests();
    auto& remote = platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    for (const auto& [k, v] : texts) remote.stage(k, v);
    remote.fetch(0, {});
    remote.completeFetches(true);
    rt->runUntilIdle();
  }

  static void setCurrentLevel(int level) { app_settings::set(app_settings::maxSolvedLevelKey, level - 1); }

  // The world map ready to open, measuring texts with the real fonts; the scenes it goes to
  // stand empty.
  void registerMapScenes() {
    scene_map::registerScene();
    scene_reference::registerScene();
    rt->scenes().registerScene("scene_board", [] { return std::make_unique<platform::Scene>(); });
    rt->scenes().registerScene("scene_main_menu", [] { return std::make_unique<platform::Scene>(); });
    rt->stage().setTextMetrics(std::make_shared<platform::render::PangoTextMetrics>());
  }

  // How many pixels of two frames of one size differ by more than a few levels in a channel.
  static long pixelsApart(const platform::render::CairoImage& a, const platform::render::CairoImage& b) {
    long differ = 0;
    for (int y = 0; y < a.pixelHeight; ++y)
      for (int x = 0; x < a.pixelWidth; ++x) {
        const auto p = a.pixel(x, y), q = b.pixel(x, y);
        differ += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 3;
      }
    return differ;
  }

  platform::Ref<platform::Group> layer() { return rt->stage().sceneLayer(); }

  std::string root_;
};

}  // namespace map_tests
