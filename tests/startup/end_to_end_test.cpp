// The real start-up on the desktop services, headless, in a fresh documents folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "foundation/device/comm_device.hpp"
#include "startup/main.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/service.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"

namespace {

class MainEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::console::setEcho(false);
    platform::console::clear();
    platform::native::resetAll();
    platform::test_resets::runAll();
    std::string templ = (std::filesystem::temp_directory_path() / "pv-main-e2e-XXXXXX").string();
    root_ = ::mkdtemp(templ.data());
  }
  void TearDown() override {
    platform::files::testing::setCrashBeforeRename(nullptr);
    platform::native::resetAll();
    platform::device::reset();
    comm_device::reload();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    platform::console::setEcho(true);
  }

  // One run of the game: start-up, the system event "start", a second of frames,
  // `whileRunning` before the system event "exit" and `afterExit` right after it, while the
  // process would still hold its stores.
  void runOnce(const std::function<void(platform::Runtime&)>& whileRunning = nullptr,
               const std::function<void()>& afterExit = nullptr) {
    const std::string dataDirArg = "--data-dir=" + root_;
    const char* argv[] = {"pelorvansk", dataDirArg.c_str(), "--device", "android-phone"};
    platform::RuntimeOptions options = app_main::prepare(4, argv);
    EXPECT_EQ(options.contentWidth, comm_device::contentArea().width);
    {
      auto rt = platform::Runtime::create(options);
      NetworkClock::setTimeSourceUrl("http://127.0.0.1:1/");
      app_main::start();
      rt->dispatchSystemEvent("start");
      rt->advance(1000);
      EXPECT_EQ(rt->scenes().currentSceneName(), "scene_main_menu");
      if (whileRunning) whileRunning(*rt);
      rt->dispatchSystemEvent("exit");
      if (afterExit) afterExit();
    }
    platform::test_resets::runAll();
  }

  std::string docPath(const std::string& name) const { return root_ + "/documents/" + name; }
  void writeDoc(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(root_ + "/documents");
    std::ofstream(docPath(name), std::ios::binary) << text;
  }
  std::string docText(const std::string& name) const {
    std::ifstream in(docPath(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  platform::Json storedJson(const std::string& name) const {
    std::ifstream in(docPath(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return platform::Json::parse(ss.str(), nullptr, false);
  }

  std::string root_;
};

TEST_F(MainEndToEnd, StartsHeadlessAndStoresSettingsOnExit) {
  runOnce();
  ASSERT_TRUE(std::filesystem::exists(docPath(app_settings::fileName))) << "no settings file";
  const platform::Json stored = storedJson(app_settings::fileName);
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored.value(app_settings::appLaunchCount, 0), 1);
  EXPECT_EQ(stored.value(app_settings::fbSessionValid, true), false);
  EXPECT_TRUE(stored.value(app_settings::firstOpenDay, platform::Json()).is_string());
  EXPECT_GT(stored.value(app_settings::wheelDaily, 0), 0);
}

// Start-up writes what it changed once when it ends (no frame has run yet), and the first
// frame once more; a store is never rewritten per key.
TEST_F(MainEndToEnd, FirstStartWritesEachStoreAtMostOnceAfterStartUpAndOnceInAFrame) {
  std::map<std::string, int> writes;
  platform::files::testing::setCrashBeforeRename([&](const std::string& path) {
    ++writes[path.substr(path.rfind('/') + 1)];
    return false;
  });
  std::map<std::string, int> beforeExit, atExit;
  platform::Json storedAtExit;
  runOnce([&](platform::Runtime&) { beforeExit = writes; },
          [&] {
            atExit = writes;
            storedAtExit = storedJson(app_settings::fileName);
          });
  ASSERT_GE(beforeExit[app_settings::fileName], 1);
  for (const auto& [name, count] : beforeExit) EXPECT_LE(count, 2) << name;
  // The exit stores fbSessionValid at once, with no frame after it.
  EXPECT_EQ(atExit[app_settings::fileName], beforeExit[app_settings::fileName] + 1);
  EXPECT_EQ(storedAtExit.value(app_settings::fbSessionValid, true), false);
}

// Every store file of the game, and the local remote configuration, holding 100,000 levels
// of nesting (at the top or inside a value): the game still starts, and each file is moved
// aside with one console line when it is first opened.
TEST_F(MainEndToEnd, DeeplyNestedFilesAreKeptAsideAndTheGameStarts) {
  const char* const stores[] = {"settings1", "EventRecorder", "rename", "coins", "plainS", "aches", "daily_stat",
                                "hint_status1", "hint_status2", "hint_status4", "puzzles_stats_file",
                                "puzzles_stats_file_1", "hollin_s", "online", "daily", "ud_statenil", "leaders",
                                "parse_objects_id", "userDataCache", "scoreCache", "usrImages"};
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::map<std::string, std::string> written;
  bool top = true;
  for (const char* name : stores) {
    written[name] = top ? deep : R"({"soundKey":false,"x":)" + deep + "}";
    top = !top;
  }
  written["remote_config.json"] = R"({"videoAward":)" + deep + "}";
  for (const auto& [name, text] : written) writeDoc(name, text);

  runOnce([&](platform::Runtime&) {
    for (const char* name : stores) comm_datasaver::create(name);  // the ones start-up left closed
  });

  for (const auto& [name, text] : written) {
    int lines = 0;
    for (const auto& line : platform::console::lines()) {
      if (line.find("\"" + name + "\" does not decode (byte ") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1) << name;
    EXPECT_EQ(docText(name + ".unreadable"), text) << name;
  }
}

}  // namespace
