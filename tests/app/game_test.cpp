// The game's executable as a player starts it: its command line, the data folder, a machine
// without a display, the game ending inside a script, and a real (virtual X) display.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/content_peer.hpp"
#include "support/game_process.hpp"
#include "support/test_backend.hpp"
#include "support/virtual_display.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::runGame;

class Game : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testing_support::gameBinary()))
      GTEST_SKIP() << "the game is not built: " << testing_support::gameBinary();
    dir = fs::path(::testing::TempDir()) / ("game_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = (dir / "data").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string file(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // Nothing outside the test's folder is touched, even when a check lets the game start.
  std::vector<std::string> env(std::vector<std::string> more = {}) {
    more.push_back("PELORVANSK_DATA_DIR=" + data);
    return more;
  }
  fs::path dir;
  std::string data;
};

TEST_F(Game, HelpListsTheOptionsAndTheDeviceProfiles) {
  auto r = runGame({"--help"}, env());
  EXPECT_EQ(r.exitCode, 0);
  for (const char* s : {"--headless", "--script FILE", "--device NAME", "--data-dir DIR", "--scale S", "--now",
                        "desktop, iphone-x", "android-tablet"})
    EXPECT_NE(r.output.find(s), std::string::npos) << s << "\n" << r.output;
}

TEST_F(Game, MalformedCommandLinesAreRefusedWithOneLineAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--scale", "abc"}, "--scale wants a number from 0.1 to 4, not \"abc\""},
      {{"--scale=9"}, "--scale wants a number"},
      {{"--speed", "2"}, "unknown option \"--speed\""},
      {{"--headless", "extra"}, "unexpected argument \"extra\""},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--now", "--headless"}, "--now needs a value"},
      {{"--headless", "--now", "yesterday"}, "--now wants YYYY-MM-DDTHH:MM:SS"},
      {{"--device", "nokia"}, "unknown device \"nokia\"; the devices are desktop, iphone-x,"},
      {{"--notification", "{oops"}, "--notification wants a JSON value"},
      {{"--open-friends", "table"}, "--open-friends wants popup or list, not \"table\""},
      {{"--script", "play.txt"}, "--script needs --headless"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    auto r = runGame(c.args, env());
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(r.lines.size(), 1u) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(Game, AnUnusableDataFolderStopsTheStartWithOneLine) {
  const std::string plain = file("plain", "not a folder");
  for (const std::string& root : {plain, plain + "/data"}) {
    SCOPED_TRACE(root);
    auto r = runGame({"--headless", "--data-dir", root});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.lines.size(), 1u) << r.output;
    EXPECT_NE(r.output.find("the data folder " + root + " cannot be used"), std::string::npos) << r.output;
  }
}

TEST_F(Game, WithoutADisplayTheGameSaysSoAndSuggestsHeadless) {
  // No X or Wayland display; SDL left to choose, or told to use a driver that shows nothing.
  for (const std::string driver : {"", "offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    auto r = runGame({}, env({"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR=" + dir.string(),
                              driver.empty() ? "SDL_VIDEODRIVER" : "SDL_VIDEODRIVER=" + driver}));
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.lines.size(), 1u) << r.output;
    EXPECT_NE(r.output.find("no window can be opened"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("run with --headless"), std::string::npos) << r.output;
  }
}

TEST_F(Game, TheBackKeyEndingTheGameInAScriptCountsTheCommandsNotRun) {
  const std::string out = (dir / "shots").string();
  auto early = runGame({"--headless", "--out", out, "--script",
                        file("early.txt", "wait 300\nexpect-scene scene_main_menu\nkey back\nwait 100\n"
                                          "shot never\n# a comment is no command\nexpect-text x\n")},
                       env());
  EXPECT_EQ(early.exitCode, 1);
  EXPECT_NE(early.output.find("script: the game exited at line 3; 3 commands not run"), std::string::npos)
      << early.output;
  EXPECT_FALSE(fs::exists(fs::path(out) / "never.png"));
  auto last = runGame({"--headless", "--script", file("last.txt", "wait 300\nkey back  # leaves the game\n")}, env());
  EXPECT_EQ(last.exitCode, 0) << last.output;
  EXPECT_NE(last.output.find("script: the game exited at line 2\n"), std::string::npos) << last.output;
}

// The main road as far as the game has it: home, the map (a level two ahead is locked), the
// first level through its tutorial to its end, back to the map by the completion popup's button; the
// back key goes home from the map.
TEST_F(Game, FromHomeThroughTheMapToTheFirstLevelAndBack) {
  const std::string out = (dir / "shots").string();
  auto r = runGame({"--headless", "--out", out, "--script",
                    file("road.txt",
                         "wait 6000\nexpect-scene scene_main_menu\ntap-name start\nwait 2500\n"
                         // a first start asks whether to restore an earlier game
                         "tap-text لا\nwait 1500\ntap-name start\nwait 1500\n"
                         "expect-scene scene_map\nshot map\ntap-name level:3\nwait 300\n"
                         "expect-text مرحلة مقفلة\ntap-text موافق\nwait 800\n"
                         "tap-name level:1\nwait 16000\nexpect-scene scene_board\n"
                         "drag-names tile:1,3 tile:1,2 tile:1,1 900\nwait-until-text قرد 3000\n"
                         "drag-names tile:2,3 tile:2,2 tile:2,1 900\nwait-until-text فيل 3000\n"
                         "drag-names tile:3,3 tile:3,2 tile:3,1 900\nwait-until-text أسد 3000\n"
                         "wait-until-text التـالي ! 8000\nwait 400\nshot level1-solved\ntap-text التـالي !\nwait 1500\nexpect-scene scene_map\n"
                         "shot map-again\nkey back\nwait 1500\nexpect-scene scene_main_menu\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"map.png", "level1-solved.png", "map-again.png"})
    EXPECT_TRUE(fs::exists(fs::path(out) / shot)) << shot;
}

// The home screen's settings button opens the side menu; while it is open the back key closes
// it instead of leaving the game. Its achievements row answers on the screen where the device has
// no game service.
TEST_F(Game, TheSideMenuOpensFromHomeAndTheBackKeyClosesIt) {
  const std::string out = (dir / "shots").string();
  auto r = runGame({"--headless", "--out", out, "--script",
                    file("menu.txt", "wait 6000\nexpect-scene scene_main_menu\ntap-text لا\nwait 1000\ntap-name settings\nwait 600\n"
                                     "expect-text إنجازات\nshot menu-open\n"
                                     // no game service here: the row's tap says so on the screen
                                     "tap-name achievements\nwait 600\nexpect-text غير متاح على هذا الجهاز\nwait 2000\n"
                                     "key back\nwait 600\n"
                                     "expect-scene scene_main_menu\nshot menu-closed\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("the game exited"), std::string::npos) << r.output;
  for (const char* shot : {"menu-open", "menu-closed"})
    EXPECT_TRUE(fs::exists(fs::path(out) / (std::string(shot) + ".png"))) << shot;
}

// The development store of test builds sells through the board's coin counter and the get-coins
// offers; what a run bought is there at the next start and is not credited again.
TEST_F(Game, APackBoughtFromTheBoardStaysBoughtAcrossARestart) {
#if defined(NDEBUG)
  GTEST_SKIP() << "a release build has no development store to buy from";
#endif
  const std::string buy =
      "wait 2000\nexpect-text %COINS%\ntap-name coins\nwait 600\ntap-name buy\nwait 600\nexpect-text US$ 0.99\n"
      "tap-name pack:coins:250\nwait 200\nexpect-text %COINS%\nwait 1300\nexpect-text %AFTER%\n"
      "key back\nwait 500\nexpect-no-text US$ 0.99\n";
  auto script = [&](const std::string& name, int coins) {
    std::string s = buy;
    for (auto [key, value] : {std::pair{"%COINS%", coins}, std::pair{"%AFTER%", coins + 250}})
      for (auto at = s.find(key); at != std::string::npos; at = s.find(key)) s.replace(at, std::string_view(key).size(), std::to_string(value));
    return file(name, s);
  };
  for (auto [name, coins] : {std::pair{"first.txt", 50}, std::pair{"second.txt", 300}}) {
    auto r = runGame({"--headless", "--open-level", "5", "--script", script(name, coins)}, env());
    EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.output;
    EXPECT_NE(r.output.find("iap: credited IAP_HINTS4"), std::string::npos) << r.output;
  }
}

TEST_F(Game, TheSecondLevelIsPlayedToItsEndByTracingItsWordsOverTheTiles) {
  const std::string out = (dir / "shots").string();
  // The intro band names the level and leaves by itself; the last word pays its coin tiles,
  // the completion popup opens, and its button leads back to the map.
  auto r = runGame({"--headless", "--open-level", "2", "--out", out, "--script",
                    file("level2.txt",
                         "wait 800\nshot level2-intro\nwait 2700\nshot level2-start\nexpect-no-text فطر\n"
                         "drag-names tile:3,1 tile:2,1 tile:1,1 900\nwait-until-text فطر 1500\nshot level2-word\n"
                         "drag-names tile:1,2 tile:1,3 tile:2,2 900\nwait-until-text خشب 1500\n"
                         "drag-names tile:3,3 tile:3,2 tile:2,3 900\nwait-until-text عشب 1500\n"
                         "wait-until-text أنهيت المرحلة 6000\nwait 700\nshot level2-solved\n"
                         "wait-until-text التـالي ! 3000\nwait 400\nshot level2-popup\ntap-text التـالي !\n"
                         "wait 1000\nexpect-scene scene_map\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"level2-intro", "level2-start", "level2-word", "level2-solved", "level2-popup"})
    EXPECT_TRUE(fs::exists(fs::path(out) / (std::string(shot) + ".png"))) << shot;
  // The settings file holds the raised level.
  std::string settings;
  for (const auto& e : fs::recursive_directory_iterator(data))
    if (e.path().filename().string().rfind("settings1", 0) == 0) {
      std::ifstream in(e.path());
      settings.assign(std::istreambuf_iterator<char>(in), {});
    }
  EXPECT_NE(settings.find("\"maxSolvedLevelKey\":2"), std::string::npos) << settings;
}

TEST_F(Game, TheFirstWordSearchIsPlayedToItsEndByDraggingAlongItsWords) {
  const std::string out = (dir / "shots").string();
  auto r = runGame({"--headless", "--open-level", "3", "--out", out, "--script",
                    file("level3.txt",
                         "wait 3500\nshot wordsearch-start\n"
                         "drag-names tile:3,6 tile:3,2 600\nwait 300\nshot wordsearch-word\n"
                         "drag-names tile:5,6 tile:5,2 600\nwait 300\n"
                         "drag-names tile:6,5 tile:6,2 600\nwait 300\n"
                         "drag-names tile:2,1 tile:6,1 600\nwait 300\n"
                         "drag-names tile:1,6 tile:1,2 600\nwait 300\nshot wordsearch-last\n"
                         "wait-until-text أنهيت المرحلة 6000\nwait 700\nshot wordsearch-solved\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"wordsearch-start", "wordsearch-word", "wordsearch-solved"})
    EXPECT_TRUE(fs::exists(fs::path(out) / (std::string(shot) + ".png"))) << shot;
}

TEST_F(Game, TheTrainingCrosswordIsPlayedToItsEndByTappingCellsAndKeys) {
  const std::string out = (dir / "shots").string();
  // The tutorial points at the down answer in the top row, then at the across answer that
  // crosses it; the last two answers are played freely. Gold letters of crossing answers are
  // not typed again.
  auto r = runGame({"--headless", "--open-level", "4", "--out", out, "--script",
                    file("level4.txt",
                         "wait 3500\nshot crossword-start\n"
                         "tap-name tile:1,4\nwait 700\nshot crossword-keys\n"
                         "tap-name key:أ\nwait 100\ntap-name key:ر\nwait 100\ntap-name key:ن\nwait 100\n"
                         "shot crossword-typing\ntap-name key:ب\nwait 900\nshot crossword-answer\n"
                         "tap-name tile:3,4\nwait 700\ntap-name key:م\nwait 100\ntap-name key:ر\nwait 1500\n"
                         "shot crossword-praise\n"
                         "tap-name tile:2,2\nwait 700\ntap-name key:ق\nwait 100\ntap-name key:د\nwait 900\n"
                         "tap-name tile:4,2\nwait 700\nshot crossword-last\ntap-name key:ب\n"
                         "wait-until-text أنهيت المرحلة 6000\nwait 700\nshot crossword-solved\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"crossword-start", "crossword-keys", "crossword-answer", "crossword-solved"})
    EXPECT_TRUE(fs::exists(fs::path(out) / (std::string(shot) + ".png"))) << shot;
}

TEST_F(Game, Level12TeachesTheSyllablesAndIsPlayedToItsEndByTappingThem) {
  const std::string out = (dir / "shots").string();
  // The tutorial's first two bubbles come and go, then it asks for its two words tile by
  // tile; after its last bubble the other three words are tapped freely.
  auto r = runGame({"--headless", "--open-level", "12", "--out", out, "--script",
                    file("level12.txt",
                         "wait 4000\nshot syll12-intro\nwait 7500\nshot syll12-guide\n"
                         "tap-name tile:1,2:زرا\ntap-name tile:2,4:فة\nwait 300\nshot syll12-word\nwait 900\n"
                         "tap-name tutorialMessage\nwait 2500\n"  // the bubble over the bottom row goes
                         "tap-name tile:3,3:تم\ntap-name tile:1,1:ساح\nwait 4500\n"
                         "tap-name tile:2,3:أر\ntap-name tile:3,4:نب\nwait 4500\n"
                         "tap-name tile:2,1:س\ntap-name tile:2,2:لح\ntap-name tile:1,3:فاة\nwait 900\n"
                         "tap-name tile:3,1:دي\ntap-name tile:3,2:نا\nshot syll12-field\ntap-name tile:1,4:صور\n"
                         "wait-until-text أنهيت المرحلة 6000\nwait 700\nshot syll12-solved\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"syll12-intro", "syll12-guide", "syll12-word", "syll12-field", "syll12-solved"})
    EXPECT_TRUE(fs::exists(fs::path(out) / (std::string(shot) + ".png"))) << shot;
}

TEST_F(Game, TheFirstHiddenWordsLevelLightsItsWordsInThePicture) {
  const std::string out = (dir / "shots").string();
  // Level 16's kitchen hides its words in the picture: the tutorial gives the first syllable
  // of "قدر" and shows the lens; every word found lights its letters where they stand.
  auto r = runGame({"--headless", "--open-level", "16", "--out", out, "--script",
                    file("level16.txt",
                         "wait 3600\nshot syll16-start\nwait 4900\nexpect-text قد\nshot syll16-freehint\n"
                         "tap-name tile:2,2:ر\nwait 3200\nshot syll16-lens\nwait 3500\n"
                         "tap-name tile:3,1:صح\ntap-name tile:2,1:ن\nwait 900\n"
                         "tap-name tile:3,4:مل\ntap-name tile:3,5:عقة\nwait 900\n"
                         "tap-name tile:2,5:س\ntap-name tile:3,2:كين\nwait 900\n"
                         "tap-name tile:1,5:شو\ntap-name tile:2,3:كة\nwait 900\n"
                         "tap-name tile:1,1:مو\ntap-name tile:2,4:قد\nwait 900\n"
                         "tap-name tile:4,1:ث\ntap-name tile:1,2:لا\ntap-name tile:1,4:جة\nwait 900\n"
                         "tap-name tile:4,2:فن\ntap-name tile:3,3:جان\nwait 1200\nshot syll16-marks\n"
                         "wait-until-text أنهيت المرحلة 6000\nwait 700\nshot syll16-solved\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"syll16-start", "syll16-freehint", "syll16-lens", "syll16-marks", "syll16-solved"})
    EXPECT_TRUE(fs::exists(fs::path(out) / (std::string(shot) + ".png"))) << shot;
}

TEST_F(Game, TheFirstLetterMixIsExplainedAndPlayedToItsEndOnTheWheel) {
  const std::string out = (dir / "shots").string();
  // Level 6 explains the wheel and has the hand trace its first answer; the player then spells
  // that answer, a bonus word, a word of nothing and the other two answers.
  auto r = runGame({"--headless", "--open-level", "6", "--out", out, "--script",
                    file("level6.txt",
                         "wait 4000\nshot mix6-explain\n"
                         "wait-until-text أدخل كلمة بحر 12000\nwait 1200\nshot mix6-hand\n"
                         "drag-names letter:ب letter:ح letter:ر 900\nwait 150\nshot mix6-accepted\nwait 500\n"
                         "shot mix6-answer\n"
                         "drag-names letter:ح letter:ب letter:ر 900\nwait 700\nshot mix6-bonus\nwait 3000\n"
                         "drag-names letter:ر letter:ح letter:ب 900\nwait 100\nshot mix6-rejected\nwait 1000\n"
                         "drag-names letter:ح letter:ر letter:ب 900\nwait 1500\n"
                         "drag-names letter:ر letter:ب letter:ح 900\nwait 600\nshot mix6-fall\n"
                         "wait-until-text أنهيت المرحلة 6000\nwait 700\nshot mix6-solved\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"mix6-explain", "mix6-hand", "mix6-answer", "mix6-bonus", "mix6-rejected", "mix6-solved"})
    EXPECT_TRUE(fs::exists(fs::path(out) / (std::string(shot) + ".png"))) << shot;
}

TEST_F(Game, OnARealDisplayTheWindowOpensAndATerminationEndsTheGameCleanly) {
  testing_support::VirtualDisplay x;
  if (!x.start()) GTEST_SKIP() << "no virtual display: " << x.why();
  testing_support::GameProcess game;
  // The X and GL libraries keep memory until the process ends, which a sanitized build's leak
  // check would report as the game's.
  ASSERT_TRUE(game.start({}, env({"DISPLAY=" + x.name(), "SDL_VIDEODRIVER=x11", "WAYLAND_DISPLAY",
                                  "ASAN_OPTIONS=detect_leaks=0"})));
  // The start-up prints once the window is open; a refused window would end the game.
  ASSERT_TRUE(game.waitForLine(30000)) << game.output();
  EXPECT_EQ(game.exitWithin(500), std::nullopt) << game.output();
  game.signal(SIGTERM);
  EXPECT_EQ(game.exitWithin(20000), 0) << game.output();
}

// A daily puzzle from a loopback content server, end to end: the map's daily button opens the
// calendar, today's cell opens the board, the solved puzzle returns to the map, and the calendar
// shows today's stars as newly earned (the setting that asked for it is then gone).
TEST_F(Game, TodaysDailyPuzzleIsPlayedFromTheCalendarAndItsStarsShowOnReturn) {
  onlinetest::ContentPeer content;
  const platform::Json record{{"id", "2024-05-14"}, {"type", 5}, {"rows", 1}, {"cols", 3}, {"letters", "بحر"},
                              {"clues", {{{"a", "بحر"}, {"r", 1}, {"c", 3}, {"d", 1}}}}};
  content.set("/d/2024-05-14", {200, onlinetest::scramble(record.dump()), "application/octet-stream"});
  const std::string deployment = file(
      "deployment.json", platform::Json{{"dailyLink", content.url("/d/")},
                                        {"imgBaseLink", content.url("/i/")},
                                        {"base64Positions", onlinetest::kPositions}}
                             .dump());
  // Level 30 reached; the first-time popups of the map already seen.
  fs::create_directories(fs::path(data) / "documents");
  std::ofstream(fs::path(data) / "documents" / "settings1")
      << R"({"maxSolvedLevelKey":29,"dailyExp2":true,"updatePopupShown8":true,"wheelStartShown":true,"treasureExp":true})";
  const std::string out = (dir / "shots").string();
  auto r = runGame({"--headless", "--now", "2024-05-14T12:00:00", "--device", "iphone-x", "--out", out, "--script",
                    file("daily.txt",
                         "wait-until-name start 8000\ntap-name start\nwait 4000\nshot daily-available\n"
                         "tap-name dailyButton\nwait-until-name calendar 3000\nwait 2000\nshot calendar\n"
                         "tap-name day14\nwait 3000\nexpect-scene scene_board\nwait 4000\ntap-text روعة\nwait 1500\n"
                         "drag-names letter:ب letter:ح letter:ر 900\nwait-until-text رائــع 8000\nwait 500\n"
                         "tap-text رائــع\nwait 2500\nexpect-scene scene_map\nwait-until-name calendar 6000\n"
                         "wait 3000\nshot calendar-new-stars\nkey back\nwait 3000\nshot daily-solved\n")},
                   env({"PELORVANSK_DEPLOYMENT=" + deployment}));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"daily-available", "calendar", "calendar-new-stars", "daily-solved"})
    EXPECT_TRUE(fs::exists(fs::path(out) / (std::string(shot) + ".png"))) << shot;
  const auto log = content.log();
  EXPECT_NE(std::find(log.begin(), log.end(), "/d/2024-05-14"), log.end());
  std::ifstream in(fs::path(data) / "documents" / "settings1");
  const std::string settings{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(settings.find("\"lastStars\""), std::string::npos) << "shown as new, then removed: " << settings;
  EXPECT_NE(settings.find("\"dailyPuzzOpened\""), std::string::npos) << settings;
}

// On a World Cup day the world map's daily button opens the World Cup map, whose level opens on
// the board and whose board's map button comes back to it.
TEST_F(Game, TheWorldCupMapOpensFromTheDailyButtonAndItsLevelComesBackToIt) {
  fs::create_directories(fs::path(data) / "documents");
  std::ofstream(fs::path(data) / "documents" / "settings1")
      << R"({"maxSolvedLevelKey":40,"dailyExp2":true,"updatePopupShown8":true,"wheelStartShown":true,)"
      << R"("treasureExp":true,"WorldcupExplained":2,"appLaunchCount":3,"userId":"local","fbLoginDialogShown":100000})";
  const std::string out = (dir / "shots").string();
  // The built-in worldcupStart is 18 Nov 2022 20:00: 30 Nov at noon is day 12.7.
  auto r = runGame({"--headless", "--now", "2022-11-30T12:00:00", "--out", out, "--script",
                    file("worldcup.txt",
                         "wait-until-name start 8000\ntap-name start\nwait 4000\nexpect-scene scene_map\n"
                         "tap-name dailyButton\nwait 4000\nexpect-scene scene_worldcup_map\nshot worldcup\n"
                         "tap-name level:1\nwait 3000\nexpect-scene scene_board\nwait 4000\ntap-text روعة\n"
                         "wait 1500\ntap-name map\nwait 3000\nexpect-scene scene_worldcup_map\nshot worldcup-again\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"worldcup.png", "worldcup-again.png"})
    EXPECT_TRUE(fs::exists(fs::path(out) / shot)) << shot;
}

// On a day of Ramadan, level 1 of the Ramadan map (its built-in puzzle, four words on a grid)
// is opened from the map, solved, and the way back flies its three stars into the star bar (the
// last lands 3550 ms after the map's show; a plain "3" may show sooner on the player's own head,
// which carries the event's stars).
TEST_F(Game, ARamadanLevelSolvedFromTheEventMapFliesItsStarsIntoTheBar) {
  fs::create_directories(fs::path(data) / "documents");
  std::ofstream(fs::path(data) / "documents" / "settings1")
      << R"({"maxSolvedLevelKey":40,"dailyExp2":true,"updatePopupShown8":true,"wheelStartShown":true,)"
      << R"("treasureExp":true,"fbLoginDialogShown":100000,"RamadanExplained":2,"appLaunchCount":3,"firstOpenDay":"2026-01-20"})";
  const std::string out = (dir / "shots").string();
  auto r = runGame({"--headless", "--now", "2026-02-22T12:00:00", "--device", "iphone-x", "--out", out, "--script",
                    file("ramadan.txt",
                         "wait-until-name start 8000\ntap-name start\nwait 4000\ntap-name dailyButton\nwait 4000\n"
                         "expect-scene scene_ramadan_map\nexpect-text-in starsCount 0\ntap-name level:1\nwait 3000\n"
                         "expect-scene scene_board\ntap-text روعة\nwait 1500\n"
                         "drag-names tile:1,1 tile:2,2 tile:2,3 900\nwait 1000\n"
                         "drag-names tile:2,1 tile:3,2 tile:3,1 tile:4,1 900\nwait 1000\n"
                         "drag-names tile:4,2 tile:4,3 tile:3,3 tile:4,4 900\nwait 1000\n"
                         "drag-names tile:1,2 tile:1,3 tile:1,4 tile:2,4 tile:3,4 900\n"
                         "wait-until-text رائــع 8000\nwait 500\ntap-text رائــع\nwait 1500\n"
                         "expect-scene scene_ramadan_map\nexpect-text-in starsCount 0\n"
                         "wait 4000\nexpect-text-in starsCount 3\nshot ramadan-stars\n")},
                   env());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(fs::path(out) / "ramadan-stars.png"));
}

// The deployment's desktop test identity signs in through the test backend's session
// exchange: the home screen's Google button reaches the signed-in profile.
TEST_F(Game, TheDesktopTestIdentitySignsInThroughTheBackend) {
  namespace tb = testing_support::test_backend;
  if (!tb::available() || tb::env("PV_TEST_AUTH_KEY").empty())
    GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  const std::string uid = "desk-" + std::to_string(::getpid());
  platform::Json identity{{"uid", uid},
                          {"name", "Tester"},
                          {"keyFile", tb::env("PV_TEST_AUTH_KEY")},
                          {"kid", tb::env("PV_TEST_AUTH_KID")},
                          {"issuer", tb::env("PV_TEST_AUTH_ISSUER")},
                          {"audience", tb::env("PV_TEST_AUTH_AUDIENCE")}};
  const std::string deployment = file(
      "deployment.json", platform::Json{{"graphicsPoint", tb::env("PV_TEST_PARSE_URL")},
                                        {"renderToken", tb::env("PV_TEST_PARSE_APP_ID")},
                                        {"desktopTestIdentity", identity}}
                             .dump());
  const std::string out = (dir / "shots").string();
  auto r = runGame({"--headless", "--out", out, "--script",
                    file("signin.txt", "wait 6000\nexpect-scene scene_main_menu\ntap-text لا\nwait 1000\n"
                                       "tap-name google\nwait 8000\nexpect-text ID: " + uid + "\nexpect-text تسجيل الخروج\n")},
                   env({"PELORVANSK_DEPLOYMENT=" + deployment}));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("startup: the desktop signs in the deployment's test identity"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("backend session opened"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("no identity token"), std::string::npos) << r.output;

  // A key that does not read signs nobody in.
  identity["keyFile"] = (dir / "missing.pem").string();
  file("deployment.json", platform::Json{{"desktopTestIdentity", identity}}.dump());
  auto bad = runGame({"--headless", "--script", file("quit.txt", "wait 300\n")}, env({"PELORVANSK_DEPLOYMENT=" + deployment}));
  EXPECT_NE(bad.output.find("desktopTestIdentity wants a uid and a readable keyFile"), std::string::npos) << bad.output;
}

}  // namespace
