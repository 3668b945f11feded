// The README's table of names on screen, read against the game's own screens: the names it
// gives the home screen, the world map's buttons, the board's header and footer and the letter
// wheel are found in dumps of those screens played headless, so the table stays true.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/json.hpp"
#include "support/game_process.hpp"
#include "support/text_file.hpp"

namespace {

namespace fs = std::filesystem;
using platform::Json;

using testing_support::readTextFile;

// The names in backticks of the row of the README's names table whose object reads `object`.
std::vector<std::string> namesOfRow(const std::string& readme, const std::string& object) {
  const auto section = readme.find("### Names on screen");
  if (section == std::string::npos) return {};
  std::istringstream lines(readme.substr(section));
  const std::string head = "| " + object + " |";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(head, 0) != 0) continue;
    std::vector<std::string> names;
    const std::string cell = line.substr(head.size());
    static const std::regex tick("`([^`]+)`");
    for (std::sregex_iterator it(cell.begin(), cell.end(), tick), end; it != end; ++it) names.push_back((*it)[1]);
    return names;
  }
  return {};
}

void collect(const Json& node, std::set<std::string>& out) {
  if (!node.is_object()) return;
  if (node.contains("name") && node["name"].is_string()) out.insert(node["name"].get<std::string>());
  if (node.contains("children"))
    for (const auto& c : node["children"]) collect(c, out);
}

std::set<std::string> namesOfDump(const fs::path& file) {
  std::set<std::string> out;
  const Json dump = Json::parse(readTextFile(file), nullptr, false);
  for (const char* layer : {"tree", "overlay"})
    if (dump.is_object() && dump.contains(layer)) collect(dump[layer], out);
  return out;
}

// As scripts match names: the same name, or one that continues it after a ':'. A name with a
// placeholder (`level:<n>`) stands for every name that begins with what comes before it.
bool found(const std::set<std::string>& names, const std::string& wanted) {
  const auto hole = wanted.find('<');
  for (const auto& n : names) {
    if (hole != std::string::npos) {
      if (n.compare(0, hole, wanted, 0, hole) == 0 && n.size() > hole) return true;
    } else if (n == wanted || n.rfind(wanted + ":", 0) == 0) {
      return true;
    }
  }
  return false;
}

TEST(ReadmeNames, TheTableNamesWhatTheScreensShow) {
  if (!fs::exists(testing_support::gameBinary()))
    GTEST_SKIP() << "the game is not built: " << testing_support::gameBinary();
  const std::string readme = readTextFile(fs::path(PV_SOURCE_DIR) / "README.md");
  const fs::path dir = fs::path(::testing::TempDir()) / ("readme_names_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data" / "documents");
  // A player at level 21, a letter mix: no first-start questions, and the wheel on the board.
  std::ofstream(dir / "data" / "documents" / "settings1") << R"({"maxSolvedLevelKey": 20})";
  std::ofstream(dir / "play.txt") << "wait 6000\ndump home\ntap-name start\nwait 5000\ndump map\n"
                                     "tap-name level:21\nwait 8000\ndump board\n";
  const auto run = testing_support::runGame({"--headless", "--device", "iphone-x", "--now", "2026-12-29T11:00:00",
                                             "--data-dir", (dir / "data").string(), "--out", (dir / "shots").string(),
                                             "--script", (dir / "play.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // The sign-in buttons of the home screen depend on the device's services: not checked here.
  const auto signIn = namesOfRow(readme, "a sign-in button (home screen, profile) / its text / the guest sign-in / "
                                         "the social network's connect toggle / a signed-in profile's social-network "
                                         "button and its toggle");
  ASSERT_FALSE(signIn.empty()) << "the README has no row for the sign-in buttons";
  struct Row {
    const char* object;
    const char* dump;
  };
  const Row rows[] = {
      {"the home screen", "home"},
      {"the map's heads-up buttons", "map"},
      {"a level button on the map", "map"},
      {"the board's header and footer", "board"},
      {"a letter of the wheel / its touch area", "board"},
  };
  for (const Row& r : rows) {
    const auto wanted = namesOfRow(readme, r.object);
    EXPECT_FALSE(wanted.empty()) << "the README has no row \"" << r.object << "\"";
    const auto names = namesOfDump(dir / "shots" / (std::string(r.dump) + ".json"));
    for (const auto& w : wanted) {
      if (r.dump == std::string("home") && std::find(signIn.begin(), signIn.end(), w) != signIn.end()) continue;
      EXPECT_TRUE(found(names, w)) << "the README names `" << w << "` for \"" << r.object << "\", which the "
                                   << r.dump << " screen does not show";
    }
  }
  fs::remove_all(dir);
}

}  // namespace
