// The real start-up on the desktop services, headless, in a fresh documents folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/app_settings.hpp"
#include "foundation/comm_datasaver.hpp"
#include "foundation/comm_device.hpp"
#include "foundation/main.hpp"
#include "foundation/network_clock.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/native/service.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"

namespace {

TEST(MainEndToEnd, StartsHeadlessAndStoresSettingsOnExit) {
  platform::console::setEcho(false);
  platform::native::resetAll();
  app_main::resetForTests();
  // mkdtemp fills in the six X characters inside the buffer it is given and returns a pointer to
  // that buffer, so the template is a mutable string; root then holds its own copy of the finished
  // path.
  std::string templ = (std::filesystem::temp_directory_path() / "pv-main-e2e-XXXXXX").string();
  const std::string root = ::mkdtemp(templ.data());
  // Kept in a named string because argv stores only its c_str() pointer, which prepare() reads
  // afterwards.
  const std::string dataDirArg = "--data-dir=" + root;
  const char* argv[] = {"pelorvansk", dataDirArg.c_str(), "--device", "android-phone"};

  platform::RuntimeOptions options = app_main::prepare(4, argv);
  EXPECT_EQ(options.contentWidth, comm_device::contentArea().width);
  {
    auto rt = platform::Runtime::create(options);
    // Set before start(), so the clock asks a local address during the run and the test needs no
    // outside network.
    NetworkClock::setTimeSourceUrl("http://127.0.0.1:1/");
    app_main::start();
    rt->dispatchSystemEvent("start");
    rt->advance(1000);
    EXPECT_EQ(rt->scenes().currentSceneName(), "scene_main_menu");
    // Sent while the runtime still exists; the block then destroys it, and the settings file is
    // read only after that.
    rt->dispatchSystemEvent("exit");
  }
  app_main::resetForTests();

  std::ifstream in(root + "/documents/" + app_settings::fileName);
  ASSERT_TRUE(in) << "no settings file";
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, broken text gives a discarded value, which fails the is_object() check
  // instead of throwing.
  const platform::Json stored = platform::Json::parse(ss.str(), nullptr, false);
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored.value(app_settings::appLaunchCount, 0), 1);
  // The fallback is the opposite of the expected value, so a missing key fails the check just as a
  // wrong value would.
  EXPECT_EQ(stored.value(app_settings::fbSessionValid, true), false);
  EXPECT_TRUE(stored.value(app_settings::firstOpenDay, platform::Json()).is_string());
  EXPECT_GT(stored.value(app_settings::wheelDaily, 0), 0);

  platform::native::resetAll();
  platform::device::reset();
  comm_device::reload();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  platform::console::setEcho(true);
}

}  // namespace
