// Scripted headless play: a test scene whose button leads to a second scene, two shots.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/window/script.hpp"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A red button in the middle; tapping it goes to the blue scene.
class ButtonScene : public Scene {
 public:
  void create(const Json&) override {
    auto bg = display::newRect(view(), 100, 100, 200, 200);
    bg->setFillColor(1, 1, 1);
    auto button = display::newRect(view(), 100, 100, 80, 40);
    button->setFillColor(1, 0, 0);
    button->addTapListener([](const TapEvent&) {
      Runtime::current().scenes().go("blue");
      return true;
    });
  }
};
class BlueScene : public Scene {
 public:
  void create(const Json&) override { display::newRect(view(), 100, 100, 200, 200)->setFillColor(0, 0, 1); }
};

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    console::clear();
    console::setEcho(false);
    RuntimeOptions o;
    o.contentWidth = o.contentHeight = 200;
    rt = Runtime::create(o);
    renderer = render::install(*rt);
    rt->scenes().registerScene("button", [] { return std::make_unique<ButtonScene>(); });
    rt->scenes().registerScene("blue", [] { return std::make_unique<BlueScene>(); });
    rt->scenes().go("button");
    out = fs::path(::testing::TempDir()) / ("script_" + std::to_string(::getpid()));
    fs::remove_all(out);
  }
  void TearDown() override {
    fs::remove_all(out);
    renderer.reset();
    rt.reset();
    console::setEcho(true);
  }
  std::shared_ptr<render::CairoImage> readShot(const std::string& name) {
    std::ifstream f(out / (name + ".png"), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return render::decodePng(bytes);
  }
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<render::Renderer> renderer;
  fs::path out;
};

TEST_F(Script, TapsAButtonAndTakesTwoShots) {
  window::ScriptRunner runner(*rt, *renderer, out.string());
  ASSERT_TRUE(runner.load(R"(# a comment line
wait 100
shot before
expect-scene button
tap 100 100   # the red button
wait 50
drag 20 20 60 60 100
expect-scene blue
shot after
)"));
  ASSERT_TRUE(runner.run()) << runner.error();
  auto before = readShot("before"), after = readShot("after");
  ASSERT_TRUE(before);
  ASSERT_TRUE(after);
  EXPECT_EQ(before->pixel(100, 100).r, 255);
  EXPECT_EQ(before->pixel(100, 100).b, 0);
  EXPECT_EQ(after->pixel(100, 100).b, 255);
  EXPECT_EQ(rt->now(), 250);
}

TEST_F(Script, BadLinesFailBeforeAnythingRuns) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {{"wait 10\njump 3\n", "line 2: unknown command \"jump\""},
                        {"tap 10\n", "line 1: \"tap\" takes 2 argument(s)"},
                        {"wait ten\n", "\"ten\" is not a number"},
                        {"wait -5\n", "negative"},
                        {"key home\n", "unknown key"},
                        {"shot ../x\n", "bare file name"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    window::ScriptRunner runner(*rt, *renderer, out.string());
    EXPECT_FALSE(runner.load(c.text));
    EXPECT_NE(runner.error().find(c.error), std::string::npos) << runner.error();
  }
  EXPECT_EQ(rt->now(), 0);
}

TEST_F(Script, FailedExpectationStopsTheRun) {
  window::ScriptRunner runner(*rt, *renderer, out.string());
  ASSERT_TRUE(runner.load("expect-scene blue\nshot never\n"));
  EXPECT_FALSE(runner.run());
  EXPECT_NE(runner.error().find("expected scene \"blue\", the scene is \"button\""), std::string::npos);
  EXPECT_FALSE(fs::exists(out / "never.png"));
}

// The game's own executable, beside the test's build tree (skipped when it is not built).
fs::path gameBinary() { return fs::path(PV_ASSETS_DIR).parent_path() / "app" / "pelorvansk"; }

int runGame(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    std::string bin = gameBinary().string();
    argv.push_back(bin.data());
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int devnull = ::open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Script, TheGameRunsAScriptHeadless) {
  if (!fs::exists(gameBinary())) GTEST_SKIP() << "the game is not built: " << gameBinary();
  fs::create_directories(out);
  std::ofstream(out / "ok.txt") << "wait 200\nshot home\nexpect-scene scene_main_menu\n";
  std::ofstream(out / "bad.txt") << "wait 200\nfly away\n";
  std::ofstream(out / "wrong.txt") << "expect-scene nowhere\n";
  const std::string data = (out / "data").string();
  EXPECT_EQ(runGame({"--headless", "--script", (out / "ok.txt").string(), "--out", out.string(), "--data-dir", data,
                     "--now", "2024-03-10T09:30:00"}),
            0);
  EXPECT_TRUE(readShot("home"));
  EXPECT_NE(runGame({"--headless", "--script", (out / "bad.txt").string(), "--out", out.string(), "--data-dir", data}), 0);
  EXPECT_NE(runGame({"--headless", "--script", (out / "wrong.txt").string(), "--out", out.string(), "--data-dir", data}),
            0);
  EXPECT_NE(runGame({"--headless", "--now", "yesterday", "--data-dir", data}), 0);
}

}  // namespace
