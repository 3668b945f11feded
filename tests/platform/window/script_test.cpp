// Scripted headless play: a test scene whose button leads to a second scene, two shots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/window/script.hpp"
#include "support/game_process.hpp"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A red button in the middle; tapping it goes to the blue scene.
class ButtonScene : public Scene {
 public:
  // The background fills the 200 by 200 content. The button comes after it and so lies on top,
  // covering x 60 to 140 and y 80 to 120 around the centre the script taps.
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
  // Covers the whole content in blue, so the pixel at the centre tells which of the two scenes a
  // shot shows.
  void create(const Json&) override { display::newRect(view(), 100, 100, 200, 200)->setFillColor(0, 0, 1); }
};

// Gives each test its own runtime, renderer and output folder, with the button scene already on.
// The tests compare rt->now() with sums of script times, so nothing here may let time pass.
class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages are searched with console::contains(), so lines left by an earlier test must go
    // first.
    console::clear();
    console::setEcho(false);
    RuntimeOptions o;
    o.contentWidth = o.contentHeight = 200;
    rt = Runtime::create(o);
    renderer = render::install(*rt);
    // Both scenes are registered before the first go(), as the button's listener names "blue"
    // without checking that it exists.
    rt->scenes().registerScene("button", [] { return std::make_unique<ButtonScene>(); });
    rt->scenes().registerScene("blue", [] { return std::make_unique<BlueScene>(); });
    rt->scenes().go("button");
    // The process id keeps test processes that run at the same time apart; the removal clears what
    // an earlier process with the same id may have left.
    out = fs::path(::testing::TempDir()) / ("script_" + std::to_string(::getpid()));
    fs::remove_all(out);
  }
  void TearDown() override {
    fs::remove_all(out);
    // The renderer was installed on this runtime, so it is let go before the runtime is.
    renderer.reset();
    rt.reset();
    console::setEcho(true);
  }
  // Reads a shot back from the output folder. A missing file yields no bytes to decode, so callers
  // test the pointer before they look at pixels.
  std::shared_ptr<render::CairoImage> readShot(const std::string& name) {
    std::ifstream f(out / (name + ".png"), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return render::decodePng(bytes);
  }
  // Declared before the renderer, so that the runtime is also destroyed after it when the members
  // go in reverse order.
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<render::Renderer> renderer;
  fs::path out;
};

TEST_F(Script, TapsAButtonAndTakesTwoShots) {
  window::ScriptRunner runner(*rt, *renderer, out.string());
  // The script has a comment on a line of its own and one behind a command; neither may count as a
  // command or an argument.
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
  // The white background has full red as well, so only the missing blue proves that the button is
  // what was drawn.
  EXPECT_EQ(before->pixel(100, 100).b, 0);
  EXPECT_EQ(after->pixel(100, 100).b, 255);
  // The wait of 100, the wait of 50 and the drag of 100 add up to 250 ms; shots, the tap and the
  // scene checks take no time.
  EXPECT_EQ(rt->now(), 250);
}

// Every mistake in the table has to be found by load(), before run() is ever called. The expected
// texts are parts of the message, so a row without a line number leaves that part unchecked.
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
                        {"shot ../x\n", "bare file name"},
                        {"dump a/b\n", "bare file name"},
                        {"tap-name   # nothing but a comment\n", "\"tap-name\" needs a name"},
                        {"wait-until-text 100\n", "needs a text and a time"},
                        {"wait-until-text done soon\n", "\"soon\" is not a number"},
                        {"drag-names a b -5\n", "negative"},
                        {"tap-text \"open\n", "double quote is not closed"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    window::ScriptRunner runner(*rt, *renderer, out.string());
    EXPECT_FALSE(runner.load(c.text));
    EXPECT_NE(runner.error().find(c.error), std::string::npos) << runner.error();
  }
  // The first script has a valid "wait 10" ahead of its bad line, so a clock still at 0 shows that
  // the good lines were not run either.
  EXPECT_EQ(rt->now(), 0);
}

TEST_F(Script, FailedExpectationStopsTheRun) {
  window::ScriptRunner runner(*rt, *renderer, out.string());
  // Loading succeeds because the line is well formed; whether the scene is on is only decided when
  // the line runs.
  ASSERT_TRUE(runner.load("expect-scene blue\nshot never\n"));
  EXPECT_FALSE(runner.run());
  EXPECT_NE(runner.error().find("expected scene \"blue\", the scene is \"button\""), std::string::npos);
  // The shot after the failed line was not taken, so the run ended there.
  EXPECT_FALSE(fs::exists(out / "never.png"));
}

// --- Finding what is on screen -----------------------------------------------------------

class ScriptFinds : public Script {
 protected:
  void SetUp() override {
    // The base creates the runtime, so it has to run before the stage can be asked for its layer.
    Script::SetUp();
    layer = rt->stage().topLayer();
  }
  // A touchable rectangle that logs its name and x when tapped.
  Ref<Shape> button(const std::string& name, double x, double y, const Ref<Group>& parent = nullptr) {
    auto b = display::newRect(parent ? parent : layer, x, y, 40, 30);
    b->name = name;
    // The tag is fixed when the button is made, from its name and its x within the parent: a
    // button at 150 logs "ok@150" and one at 0 inside a group logs "under-label@0", wherever the
    // group stands.
    b->addTapListener([this, tag = name + "@" + std::to_string(int(x))](const TapEvent&) {
      log.push_back(tag);
      return true;
    });
    return b;
  }
  Ref<Text> text(const std::string& t, double x, double y, const Ref<Group>& parent = nullptr) {
    display::TextOptions o;
    o.text = t;
    o.parent = parent ? parent : layer;
    o.x = x;
    o.y = y;
    return display::newText(o);
  }
  // Loads and runs one script and keeps the message, since the runner is gone on return. Each call
  // has a new runner but the same runtime, so the clock, the scene and the objects carry over from
  // one play() to the next. False can mean a script that did not load as well as one that failed
  // while running.
  bool play(const std::string& script) {
    window::ScriptRunner runner(*rt, *renderer, out.string());
    if (!runner.load(script)) {
      error = runner.error();
      return false;
    }
    bool ok = runner.run();
    error = runner.error();
    return ok;
  }
  Ref<Group> layer;
  std::vector<std::string> log;
  std::string error;
};

TEST_F(ScriptFinds, TapsTheTopmostShownObjectByNameOrText) {
  button("ok", 50, 50);
  // Made later under the same name, so it lies above the first one and is the one a tap by name
  // has to pick.
  auto front = button("ok", 150, 150);
  auto labelled = display::newGroup(layer);
  // The script asks for "tile:1,2", so a name also matches when it goes on with ':' after the part
  // asked for.
  labelled->name = "tile:1,2:ت";
  labelled->x = 100;
  labelled->y = 20;
  button("under-label", 0, 0, labelled);
  // The text holds two blanks and the script writes one, so runs of blanks must compare equal. It
  // lies over the button without a listener of its own, so the tap on its centre goes through to
  // the button.
  text("ابدأ  الآن", 0, 0, labelled);

  ASSERT_TRUE(play("tap-name ok\ntap-text ابدأ الآن\ntap-name tile:1,2\n")) << error;
  EXPECT_EQ(log, (std::vector<std::string>{"ok@150", "under-label@0", "under-label@0"}));
  // The front one hidden, the one behind takes the tap; then it shows again but faded out.
  front->isVisible = false;
  log.clear();
  ASSERT_TRUE(play("tap-name ok\n")) << error;
  front->isVisible = true;
  // With alpha 0 the object is still visible by its flag, yet it must count as not shown, so the
  // tap goes to the one at 50 again.
  front->alpha = 0;
  ASSERT_TRUE(play("tap-name ok\n")) << error;
  EXPECT_EQ(log, (std::vector<std::string>{"ok@50", "ok@50"}));
  // After the taps nothing may be left holding the input focus.
  EXPECT_EQ(rt->input().focus(), nullptr);
}

TEST_F(ScriptFinds, FailuresSayTheLineAndWhatIsOnScreen) {
  button("play", 50, 50);
  // Shown and named but without a listener, which gives the second row its own message instead of
  // "no shown object".
  auto deco = display::newRect(layer, 150, 50, 20, 20);
  deco->name = "decoration";
  // Clipped away: its container shows only its left half, where the button is not.
  auto clip = display::newContainer(layer, 40, 40);
  clip->x = clip->y = 150;
  button("clipped", 50, 0, clip);
  text("مرحبا", 100, 150);
  struct Case {
    const char* script;
    const char* error;
  };
  // The rows cover a name not there, a shown object that takes no touch, an object clipped away, a
  // part of a name and the text commands. "pla" does not find "play": the rest of a longer name
  // has to begin with ':'. The first row's list of names leaves out "clipped" for the same reason
  // that tapping it fails.
  const Case cases[] = {
      {"wait 10\ntap-name nope\n", "line 2: no shown object has the name \"nope\"; the names on screen: button, play, decoration"},
      {"tap-name decoration\n", "the name \"decoration\" shows, but nothing takes a touch at its centre (150, 50)"},
      {"tap-name clipped\n", "no shown object has the name \"clipped\""},
      {"tap-name pla\n", "no shown object has the name \"pla\""},
      {"tap-text وداعا\n", "no shown object has the text \"وداعا\"; the texts on screen: \"مرحبا\""},
      {"drag-names play nope 100\n", "no shown object has the name \"nope\""},
      {"expect-text وداعا\n", "no text shows \"وداعا\""},
      {"expect-no-text مرحبا\n", "line 1: the text \"مرحبا\" shows"},
      {"wait-until-text وداعا 250\n", "\"وداعا\" did not show within 250 ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_FALSE(play(c.script));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(rt->now(), 260);  // the ten of the first case and the 250 waited for a text
  // None of the failing scripts reached the listener of a button.
  EXPECT_TRUE(log.empty());
  // The same two texts with the checks swapped, to show that both commands can succeed as well.
  ASSERT_TRUE(play("expect-text مرحبا\nexpect-no-text وداعا\n")) << error;
}

TEST_F(ScriptFinds, WaitUntilTextStopsAtTheFrameItShows) {
  auto late = text("جاهز", 100, 100);
  late->isVisible = false;
  // The timer runs on the runtime's clock, so the text appears while the script is waiting and not
  // before.
  auto timer = rt->after(480, [late] { late->isVisible = true; });
  ASSERT_TRUE(play("wait-until-text جاهز 1000\n")) << error;
  EXPECT_GE(rt->now(), 480);
  // The wait may overrun by less than one frame, far from the limit of 1000, so it must end when
  // the text shows and not when the time is up.
  EXPECT_LT(rt->now(), 480 + 17);
  ASSERT_TRUE(play("wait-until-text جاهز 0\n")) << error;  // already there: no time passes
  EXPECT_LT(rt->now(), 480 + 17);
}

TEST_F(ScriptFinds, DragNamesTracesOneFingerThroughTheCentres) {
  // The first element spells out the tuple and the braces after it take that type, which is why
  // the numbers are written as doubles.
  for (auto [name, x, y] : {std::tuple{"key:ب", 20.0, 20.0}, {"key:ت", 120.0, 20.0}, {"key:ث", 120.0, 70.0}}) {
    auto k = display::newRect(layer, x, y, 30, 30);
    k->name = name;
  }
  // One touch event as the listener saw it, with the runtime's time, so that the path and the
  // speed can be checked afterwards.
  struct Phase {
    std::string phase;
    double x, y;
    Ms at;
  };
  std::vector<Phase> seen;
  // Listens on the input itself and not on an object, so it sees the finger between the keys too.
  rt->input().addTouchListener([&](const TouchEvent& e) {
    seen.push_back({platform::nameOf(e.phase), e.x, e.y, rt->now()});
    return true;
  });
  ASSERT_TRUE(play("drag-names key:ب key:ت key:ث 300\n")) << error;
  // Ensures that there are events between the first and the last, which the checks below read
  // without testing for an empty list.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.front().phase, "began");
  EXPECT_EQ(seen.back().phase, "ended");
  EXPECT_DOUBLE_EQ(seen.back().x, 120);
  EXPECT_DOUBLE_EQ(seen.back().y, 70);
  EXPECT_EQ(rt->now(), 300);
  // The finger passes the middle key's centre exactly, two thirds of the way along (100 of
  // 150 units), at an even speed.
  auto middle = std::find_if(seen.begin(), seen.end(), [](const Phase& p) { return p.x == 120 && p.y == 20; });
  ASSERT_NE(middle, seen.end());
  // The middle key is 100 units along a path of 100 + 50, so at an even speed it is reached at 300
  // * 100 / 150 = 200 ms.
  EXPECT_EQ(middle->at, 200);
  // One finger throughout: between the first and the last event there may be no second "began" and
  // no early "ended".
  for (auto it = seen.begin() + 1; it + 1 != seen.end(); ++it) EXPECT_EQ(it->phase, "moved");
}

// A name reaches an invisible touch area when no shown object of that name takes the tap; a
// hidden object without listeners is never tapped.
TEST_F(ScriptFinds, TapNameReachesAnInvisibleTouchArea) {
  auto area = button("coinCounter", 150, 150);
  area->isVisible = false;
  // This flag is the only difference between the two hidden buttons, and it decides which of them
  // a tap by name can reach.
  area->isHitTestable = true;
  auto ghost = button("ghost", 50, 150);
  ghost->isVisible = false;  // not hit-testable: touches pass it by
  ASSERT_TRUE(play("tap-name coinCounter\n")) << error;
  EXPECT_EQ(log, std::vector<std::string>{"coinCounter@150"});
  EXPECT_FALSE(play("tap-name ghost\n"));
  EXPECT_NE(error.find("no shown object has the name \"ghost\""), std::string::npos) << error;
  // Still the one entry from before, so the failed tap did not reach the ghost.
  EXPECT_EQ(log.size(), 1u);
}

// Twin names: a drag through a shared name twice goes through both objects, topmost first; a
// name that continues with ":2" picks the second twin alone; a name given again once all its
// objects were passed goes back to one of them.
TEST_F(ScriptFinds, DragNamesGoesThroughTwinsInTurn) {
  // The object at 120 is made last and is topmost. It answers to its full name and also to the
  // shorter one, as the rest of its name begins with ':'.
  for (auto [name, x] : {std::pair{"letter:م", 20.0}, {"letter:ع", 70.0}, {"letter:م:2", 120.0}}) {
    auto k = display::newRect(layer, x, 20, 30, 30);
    k->name = name;
  }
  std::vector<double> began, ended;
  rt->input().addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) began.push_back(e.x);
    if (e.phase == TouchPhase::Ended) ended.push_back(e.x);
    return true;
  });
  // The shared name first means the topmost at 120, then the finger passes 70, and the second
  // mention takes the twin left over at 20.
  ASSERT_TRUE(play("drag-names letter:م letter:ع letter:م 200\n")) << error;
  // The longer name fits only the object at 120, so this drag goes from 120 to 70.
  ASSERT_TRUE(play("drag-names letter:م:2 letter:ع 200\n")) << error;
  // From 70 the finger goes to 120 and then 20. Both twins are used up by then, and the third
  // mention returns to 120.
  ASSERT_TRUE(play("drag-names letter:ع letter:م letter:م letter:م 200\n")) << error;
  EXPECT_EQ(began, (std::vector<double>{120, 120, 70}));
  EXPECT_EQ(ended, (std::vector<double>{20, 70, 120}));
}

TEST_F(ScriptFinds, WaitUntilNameAndTextsInsideANamedObject) {
  auto popup = display::newGroup(layer);
  popup->name = "wellDone";
  // The same kind of text stands inside and outside the popup, so a search that ignored the group
  // would find the 7 as well.
  text("3", 50, 50, popup);
  text("7", 150, 50);  // the header's digit, outside the popup
  auto late = button("restore", 100, 150);
  late->isVisible = false;
  auto timer = rt->after(300, [late] { late->isVisible = true; });
  ASSERT_TRUE(play("wait-until-name restore 1000\nexpect-text-in wellDone 3\n")) << error;
  EXPECT_GE(rt->now(), 300);
  EXPECT_LT(rt->now(), 300 + 17);
  // The first three rows fail while running and the last two while loading for lack of an
  // argument; play() reports both the same way.
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"expect-text-in wellDone 7\n", "no text in \"wellDone\" shows \"7\""},
      {"expect-text-in nope 3\n", "no shown object has the name \"nope\""},
      {"wait-until-name nope 100\n", "\"nope\" did not show within 100 ms; the names on screen:"},
      {"expect-text-in wellDone\n", "\"expect-text-in\" needs a name and a text"},
      {"wait-until-name restore\n", "\"wait-until-name\" needs a name and a time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_FALSE(play(c.script));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(ScriptFinds, DumpWritesTheShownTreeWithHiddenTouchAreas) {
  auto panel = display::newGroup(layer);
  panel->name = "panel";
  // Half alpha on the group and half on the button inside it, so the dump must give the product
  // for the button, 0.5 * 0.5 = 0.25.
  panel->alpha = 0.5;
  auto b = button("play", 50, 50, panel);
  b->alpha = 0.5;
  text("ابدأ", 50, 50, panel);
  auto area = button("touchArea", 150, 150);
  area->isVisible = false;
  area->isHitTestable = true;
  // Neither visible nor open to touches, so it has no place in the dump, unlike the touch area
  // above.
  auto hidden = display::newRect(layer, 100, 100, 10, 10);
  hidden->name = "hidden";
  hidden->isVisible = false;
  ASSERT_TRUE(play("dump tree\n")) << error;
  std::ifstream f(out / "tree.json");
  // With exceptions switched off a broken file gives a discarded value, which the next line turns
  // into a test failure.
  auto j = Json::parse(f, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["content"]["width"], 200);
  std::map<std::string, Json> byName;
  // A std::function, because the lambda has to call itself through the captured variable.
  std::function<void(const Json&)> collect = [&](const Json& n) {
    // Nodes are filed under their name or else their text. Nodes with the same key replace each
    // other, so the names looked up below have to be unique.
    byName[n.value("name", n.value("text", ""))] = n;
    for (const auto& k : n.value("children", Json::array())) collect(k);
  };
  collect(j["tree"]);
  ASSERT_TRUE(byName.count("play") && byName.count("ابدأ") && byName.count("touchArea"));
  // The edges left, top, right and bottom of a 40 by 30 rectangle centred at 50, 50: 50 - 20, 50 -
  // 15, 50 + 20, 50 + 15.
  EXPECT_EQ(byName["play"]["bounds"], Json::parse("[30, 35, 70, 65]"));
  EXPECT_EQ(byName["play"]["alpha"], 0.25);
  EXPECT_EQ(byName["play"]["touchable"], true);
  EXPECT_EQ(byName["play"]["kind"], "rect");
  EXPECT_EQ(byName["ابدأ"]["kind"], "text");
  EXPECT_EQ(byName["ابدأ"]["touchable"], false);
  EXPECT_EQ(byName["panel"]["visible"], true);
  EXPECT_EQ(byName["touchArea"]["visible"], false);
  EXPECT_EQ(byName["touchArea"]["touchable"], true);
  EXPECT_FALSE(byName.count("hidden"));
}

TEST_F(ScriptFinds, TheGameExitingEndsTheRunAndCountsWhatWasLeft) {
  // Nothing takes the back key here, so it exits the game.
  EXPECT_FALSE(play("wait 10\nkey back\nwait 10\n\nshot never\n"));
  // The last wait and the shot are what was left; the blank line between them is not counted as a
  // command.
  EXPECT_EQ(error, "script: the game exited at line 2; 2 commands not run");
  EXPECT_FALSE(fs::exists(out / "never.png"));
  // The runtime has already been asked to exit, so a new script on it fails before its first line.
  EXPECT_FALSE(play("wait 10\n"));
  EXPECT_EQ(error, "script: the game exited before line 1; 1 command not run");
}

TEST_F(Script, TheGameExitingOnTheLastLineSucceeds) {
  window::ScriptRunner runner(*rt, *renderer, out.string());
  ASSERT_TRUE(runner.load("wait 10\nkey back   # leaves\n"));
  // The same exit as above, but with no command left over, which makes it a success.
  EXPECT_TRUE(runner.run());
  EXPECT_TRUE(console::contains("script: the game exited at line 2"));
}

TEST_F(Script, TheGameRunsAScriptHeadless) {
  using testing_support::gameBinary;
  auto runGame = [](const std::vector<std::string>& args) { return testing_support::runGame(args).exitCode; };
  if (!fs::exists(gameBinary())) GTEST_SKIP() << "the game is not built: " << gameBinary();
  // SetUp() only removed the folder, so it has to be made before the scripts are written.
  fs::create_directories(out);
  // Each stream is a temporary that closes at the end of its statement, so the file is complete
  // before the game opens it.
  std::ofstream(out / "ok.txt") << "wait 200\nshot home\nexpect-scene scene_main_menu\n";
  std::ofstream(out / "bad.txt") << "wait 200\nfly away\n";
  // A well-formed script that fails only when run, whereas bad.txt already fails to load; both
  // must give an exit code other than 0.
  std::ofstream(out / "wrong.txt") << "expect-scene nowhere\n";
  // The game's data goes into the test's own folder, so TearDown() removes it too.
  const std::string data = (out / "data").string();
  EXPECT_EQ(runGame({"--headless", "--script", (out / "ok.txt").string(), "--out", out.string(), "--data-dir", data,
                     "--now", "2024-03-10T09:30:00"}),
            0);
  EXPECT_TRUE(readShot("home"));
  EXPECT_NE(runGame({"--headless", "--script", (out / "bad.txt").string(), "--out", out.string(), "--data-dir", data}), 0);
  EXPECT_NE(runGame({"--headless", "--script", (out / "wrong.txt").string(), "--out", out.string(), "--data-dir", data}),
            0);
  // No script here: a start time that cannot be read is enough to make the game fail.
  EXPECT_NE(runGame({"--headless", "--now", "yesterday", "--data-dir", data}), 0);
}

}  // namespace
