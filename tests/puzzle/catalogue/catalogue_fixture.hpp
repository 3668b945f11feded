#pragma once
// A fresh runtime, an empty data root, the game's level data from the source tree, a scripted
// remote configuration and freshly built level lists for each test.
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/event_puzzles.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/online/online_levels.hpp"
#include "puzzle/sheets/level_assets.hpp"
#include "support/runtime_fixture.hpp"

namespace catalogue_tests {

class LevelDataTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = std::filesystem::temp_directory_path() /
            ("pv_levels_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::files::setDataRoot(root_.string());
    platform::files::setResourceRoot(std::string(PV_SOURCE_DIR) + "/assets");
    remote = &platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    config_deployment::setForTests(platform::Json::object());
    resetRun();
  }
  void TearDown() override {
    resetRun();
    platform::native::resetAll();
    config_deployment::setForTests(platform::Json::object());
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    std::filesystem::remove_all(root_);
    RuntimeTest::TearDown();
  }

  // What a new start of the app forgets.
  void resetRun() {
    comm_datasaver::forgetAll();
    levelAssets::testing::reset();
    app_configuration::resetRunCacheForTests();
    puzzles::testing::reset();
    eventPuzzles::testing::reset();
    onlineLevels::testing::reset();
  }

  // Makes remote texts current, as a completed fetch would.
  void setRemote(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->runUntilIdle();
  }

  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path root_;
  platform::native::ScriptedRemoteConfig* remote = nullptr;
};

}  // namespace catalogue_tests
