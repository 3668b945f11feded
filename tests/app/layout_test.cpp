// Every screen, dialog and overlay the headless scripts reach, judged from its display tree on
// the phone and tablet profiles: texts inside their frames and the screen, no texts over each
// other, nothing drawn over a text, no touch area under another, nothing to touch off the
// screen. The scripts are tests/app/layout/*.txt; each `dump NAME` in them is a screen to
// judge. A script's first lines may give the game more arguments ("# args: --open-level 1635")
// and the settings it starts with ("# settings: {"maxSolvedLevelKey": 150}").
// Set PV_LAYOUT_SHOTS to a folder to get a shot beside every dump there, and PV_LAYOUT_ONLY to
// a comma-separated list of script names to run only those.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/layout_check.hpp"
#include "platform/services/json.hpp"
#include "support/game_process.hpp"

namespace {

namespace fs = std::filesystem;
using platform::Json;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Json parse(const std::string& text) { return Json::parse(text, nullptr, false); }

// --- the judge itself, on small trees -----------------------------------------------------

Json node(const char* kind, std::vector<double> box, Json more = Json::object()) {
  Json n = {{"kind", kind}, {"bounds", box}, {"alpha", 1}, {"visible", true}, {"touchable", false}};
  for (auto& [k, v] : more.items()) n[k] = v;
  return n;
}
Json text(const char* s, std::vector<double> ink) {
  return node("text", ink, {{"text", s}, {"ink", ink}});
}
// A dialog of 400 x 300 at (100, 100) on a 600 x 800 screen, with a title, a body, a close
// mark and a button; `widen` makes the title that much wider on each side.
Json dialog(double widen = 0, double closeLeft = 440) {
  Json frame = node("group", {100, 100, 500, 400},
                    {{"children", Json::array({node("image", {100, 100, 150, 400}, {{"file", "side.png"}}),
                                               node("image", {150, 100, 450, 400}, {{"file", "center.png"}}),
                                               node("image", {450, 100, 500, 400}, {{"file", "side.png"}})})}});
  Json button = node("group", {250, 330, 350, 380},
                     {{"name", "ok"},
                      {"touchable", true},
                      {"children", Json::array({node("image", {250, 330, 350, 380}), text("ok", {280, 340, 320, 370})})}});
  Json close = node("image", {closeLeft, 110, closeLeft + 40, 150}, {{"name", "close"}, {"touchable", true}});
  // The close mark's larger touch area, centred on it and unseen: it covers no button.
  Json closeArea = node("rect", {closeLeft - 24, 86, closeLeft + 64, 174},
                        {{"name", "touchArea"}, {"touchable", true}, {"visible", false}});
  Json popup = node("group", {100, 100, 500, 400},
                    {{"name", "popupView"},
                     {"children", Json::array({frame, text("title", {160 - widen, 115, 440 + widen, 150}),
                                               text("body", {130, 170, 470, 300}), button, close, closeArea})}});
  Json root = node("group", {0, 0, 600, 800},
                   {{"children", Json::array({node("rect", {0, 0, 600, 800}, {{"alpha", 0.6}, {"touchable", true}}), popup})}});
  return {{"content", {{"width", 600}, {"height", 800}}}, {"tree", root}};
}

std::string all(const std::vector<layout_check::Finding>& f) {
  std::string s;
  for (const auto& x : f) s += x.rule + ": " + x.message + "\n";
  return s;
}

TEST(LayoutCheck, ADialogThatFitsPasses) {
  auto f = layout_check::check(dialog(), "dialog", "test");
  EXPECT_TRUE(f.empty()) << all(f);
}

TEST(LayoutCheck, AWidenedTitleIsNamedWithItsFrameAndBoxes) {
  auto f = layout_check::check(dialog(80), "dialog", "iphone-x");
  ASSERT_FALSE(f.empty());
  const std::string s = all(f);
  EXPECT_NE(s.find("holder: dialog on iphone-x: text \"title\" in popupView ink [80 115 520 150] crosses the edge of "
                   "what holds it, group in popupView [100 100 500 400]"),
            std::string::npos)
      << s;
  // Wider still, it reaches past the screen.
  EXPECT_NE(all(layout_check::check(dialog(200), "dialog", "x")).find("passes the screen's edges [0 0 600 800]"),
            std::string::npos);
}

TEST(LayoutCheck, FindsCoversOverlapsAndTouchesOffTheScreen) {
  struct Case {
    const char* what;
    Json dump;
    const char* says;
  };
  Json overTitle = dialog(0, 420);  // the close mark over the title's last letters
  // The frame's own close mark, drawn before the title as the dialogs draw it.
  Json underTitle = dialog(0, 420);
  auto& kids = underTitle["tree"]["children"][1]["children"];
  Json mark = kids[kids.size() - 2];
  kids.erase(kids.size() - 2);
  kids.insert(kids.begin() + 1, mark);
  Json overlap = dialog();
  overlap["tree"]["children"][1]["children"].push_back(text("second", {300, 120, 380, 180}));
  Json offScreen = dialog();
  offScreen["tree"]["children"][1]["children"].push_back(
      node("image", {560, 500, 600, 540}, {{"name", "edge"}, {"touchable", true}, {"extent", {560, 500, 660, 540}}}));
  Json touchUnder = dialog();
  touchUnder["tree"]["children"][1]["children"].push_back(
      node("rect", {240, 320, 360, 390}, {{"name", "shield"}, {"touchable", true}, {"alpha", 0.2}}));
  // A title picture on a header ribbon (176 high: its band runs from 64 to 132), hanging
  // below the band onto the body.
  Json offRibbon = dialog();
  offRibbon["tree"]["children"][1]["children"].push_back(
      node("image", {150, 60, 450, 236}, {{"file", "res/ui2/popup/common/popup_header_blue.png"}}));
  offRibbon["tree"]["children"][1]["children"].push_back(node("image", {200, 100, 400, 160}, {{"file", "title.png"}}));
  const Case cases[] = {
      {"title off its ribbon", offRibbon, "ribbon: d on p: image (title.png) in popupView [200 100 400 160] stands off "
                                          "the band [171 64 429 132] of its ribbon image"},
      {"close over title", overTitle, "covered: d on p: text \"title\" in popupView ink [160 115 440 150] lies partly "
                                      "under image close in popupView [420 110 460 150]"},
      {"close under title", underTitle, "closeMark: d on p: image close in popupView [420 110 460 150] stands on "
                                        "text \"title\" in popupView ink [160 115 440 150]"},
      {"two texts", overlap, "overlap: d on p: text \"title\""},
      {"off the screen", offScreen, "touchOutside: d on p: image edge in popupView [560 500 600 540] takes touches "
                                    "past the screen's edges, reaching [560 500 660 540]"},
      {"touch under touch", touchUnder, "touchCovered: d on p: group ok in popupView [250 330 350 380] is covered by "
                                        "rect shield in popupView [240 320 360 390]"},
  };
  for (const auto& c : cases) {
    const std::string s = all(layout_check::check(c.dump, "d", "p"));
    EXPECT_NE(s.find(c.says), std::string::npos) << c.what << "\n" << s;
  }
}

// A caption under its button's rays and a game's name over the bottom bunting lie on the
// screen, not in what shines or hangs behind them, though that reaches past the screen's edges;
// a plate that the edges cut still holds its text.
TEST(LayoutCheck, GlowsAndDecorationsHoldNoText) {
  struct Case {
    const char* what;
    Json behind;
    std::vector<double> caption;
    bool found;
  } cases[] = {
      {"rays", node("image", {450, 0, 600, 300}, {{"file", "res/daily/bttn_rays.png"}, {"extent", {450, -20, 750, 300}}}),
       {500, 220, 560, 260}, false},
      {"bunting", node("group", {0, 700, 600, 800},
                       {{"name", "papers"},
                        {"children", Json::array({node("image", {0, 700, 600, 800}, {{"extent", {-100, 700, 700, 800}}}),
                                                  node("image", {0, 100, 80, 300}, {{"extent", {-110, 100, 80, 300}}})})}}),
       {200, 720, 400, 760}, false},
      {"plate", node("image", {450, 700, 600, 800}, {{"file", "plate.png"}, {"extent", {450, 700, 700, 800}}}),
       {500, 720, 560, 760}, true},
  };
  for (const auto& c : cases) {
    Json root = node("group", {0, 0, 600, 800}, {{"children", Json::array({c.behind, text("caption", c.caption)})}});
    const std::string s = all(layout_check::check({{"content", {{"width", 600}, {"height", 800}}}, {"tree", root}}, "d", "p"));
    EXPECT_EQ(s.find("holderCut: d on p: text \"caption\"") != std::string::npos, c.found) << c.what << "\n" << s;
  }
}

// --- every screen the scripts reach --------------------------------------------------------

const char* const kProfiles[] = {"iphone-x", "android-tall-narrow", "desktop", "ipad"};

struct Script {
  std::string name;
  std::vector<std::string> args;
  std::string settings;  // the settings store's first contents, or empty
  std::string body;
};

std::vector<Script> scripts() {
  std::vector<Script> out;
  const char* only = std::getenv("PV_LAYOUT_ONLY");
  const std::string wanted = only ? "," + std::string(only) + "," : "";
  for (const auto& e : fs::directory_iterator(fs::path(PV_TEST_DIR) / "layout")) {
    if (e.path().extension() != ".txt") continue;
    if (only && wanted.find("," + e.path().stem().string() + ",") == std::string::npos) continue;
    Script s{e.path().stem().string(), {}, {}, readFile(e.path())};
    std::istringstream lines(s.body);
    for (std::string line; std::getline(lines, line) && line.rfind("#", 0) == 0;)
      if (line.rfind("# args:", 0) == 0) {
        std::istringstream words(line.substr(7));
        for (std::string w; words >> w;) s.args.push_back(w);
      } else if (line.rfind("# settings:", 0) == 0) {
        s.settings = line.substr(11);
      }
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const Script& a, const Script& b) { return a.name < b.name; });
  return out;
}

// Findings already known and waiting for their mending: "SCREEN PROFILE RULE" lines in
// layout/known_findings ("*" for every profile). They are printed, not failed; one that no
// longer shows fails until it leaves the list.
std::set<std::string> known() {
  std::set<std::string> k;
  std::istringstream in(readFile(fs::path(PV_TEST_DIR) / "layout" / "known_findings"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') k.insert(line);
  return k;
}

class Layout : public ::testing::TestWithParam<const char*> {};

TEST_P(Layout, EveryScreenHolds) {
  if (!fs::exists(testing_support::gameBinary()))
    GTEST_SKIP() << "the game is not built: " << testing_support::gameBinary();
  const std::string profile = GetParam();
  const fs::path dir = fs::path(::testing::TempDir()) / ("layout_" + profile + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const char* shots = std::getenv("PV_LAYOUT_SHOTS");
  const auto knownFindings = known();
  std::string failures;
  int screens = 0;
  std::set<std::string> judged, stillFound;
  for (const auto& s : scripts()) {
    SCOPED_TRACE(s.name);
    const fs::path work = dir / s.name;
    fs::create_directories(work);
    std::string body = s.body;
    if (shots) {
      std::string withShots;
      std::istringstream lines(body);
      for (std::string line; std::getline(lines, line);) {
        withShots += line + "\n";
        if (line.rfind("dump ", 0) == 0) withShots += "shot " + line.substr(5) + "\n";
      }
      body = withShots;
    }
    std::ofstream(work / "script.txt") << body;
    if (!s.settings.empty()) {
      fs::create_directories(work / "data" / "documents");
      std::ofstream(work / "data" / "documents" / "settings1") << s.settings;
    }
    const fs::path out = shots ? fs::path(shots) / profile : work / "out";
    std::vector<std::string> args = {"--headless", "--script", (work / "script.txt").string(), "--out",
                                     out.string(),  "--device", profile, "--data-dir", (work / "data").string()};
    args.insert(args.end(), s.args.begin(), s.args.end());
    auto run = testing_support::runGame(args, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.exitCode, 0) << s.name << " on " << profile << "\n" << run.output;
    std::istringstream lines(s.body);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("dump ", 0) != 0) continue;
      const std::string screen = line.substr(5);
      const Json dump = parse(readFile(out / (screen + ".json")));
      if (!dump.is_object()) continue;  // the script stopped before it (said above)
      ++screens;
      judged.insert(screen);
      for (const auto& f : layout_check::check(dump, screen, profile)) {
        const std::string mine = screen + " " + profile + " " + f.rule, every = screen + " * " + f.rule;
        if (knownFindings.count(mine) || knownFindings.count(every)) {
          std::cout << "[ known ] " << f.rule << ": " << f.message << "\n";
          stillFound.insert(knownFindings.count(mine) ? mine : every);
          continue;
        }
        failures += f.rule + ": " + f.message + "\n";
      }
    }
  }
  // A mended screen leaves the list, so that it cannot break again unnoticed.
  for (const auto& k : knownFindings) {
    std::istringstream words(k);
    std::string screen, who, rule;
    words >> screen >> who >> rule;
    if ((who == profile || who == "*") && !stillFound.count(k) && judged.count(screen))
      failures += "layout/known_findings lists \"" + k + "\", which " + profile + " no longer shows: take it off\n";
  }
  fs::remove_all(dir);
  EXPECT_GT(screens, 0);
  EXPECT_TRUE(failures.empty()) << failures;
}

INSTANTIATE_TEST_SUITE_P(Profiles, Layout, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
