#pragma once
// A fresh runtime (content width 800 unless a test asks for another), an empty data root, the
// map data and level catalogue from the source tree, a scripted remote configuration and a
// map model built anew on first use.
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "map/game_map.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace map_tests {

class MapModelTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv_map");
    platform::files::setResourceRoot(std::string(PV_SOURCE_DIR) + "/assets");
    config_deployment::setForTests(platform::Json::object());
    freshStart();
  }
  void TearDown() override {
    freshStart();
    platform::native::resetAll();
    config_deployment::setForTests(platform::Json::object());
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }

  // What a new start of the app forgets; the remote values, settings and content width given
  // then shape the next model.
  void freshStart(const std::map<std::string, std::string>& remoteTexts = {}, double contentWidth = 800) {
    game_map::testing::reset();
    comm_datasaver::forgetAll();
    app_configuration::resetRunCacheForTests();
    if (rt->stage().content().width != contentWidth) {
      rt.reset();
      platform::RuntimeOptions o;
      o.contentWidth = contentWidth;
      rt = platform::Runtime::create(o);
    }
    remote = &platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    for (const auto& [k, v] : remoteTexts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->runUntilIdle();
  }

  static void setCurrentLevel(int level) { app_settings::set(app_settings::maxSolvedLevelKey, level - 1); }

  std::string root_;
  platform::native::ScriptedRemoteConfig* remote = nullptr;
};

}  // namespace map_tests
