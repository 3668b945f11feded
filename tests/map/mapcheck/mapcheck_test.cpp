// The map data validator: the committed data passes, and each kind of fault in a copy of it is
// reported by name.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the map validator as a separate program and judges it by its exit code and printed text.
// The MapCheck fixture copies the committed map data to a temporary directory, where a test breaks
// one file with edit and then starts the program on the copy through run. Exit code 0 stands for
// accepted data and 1 for reported problems. The last test needs no validator: it reads the
// committed event maps itself and compares them with fixed values.
struct Outcome {
  int status = -1;
  std::string output;
};

// The command goes through the shell, which splits args into its separate options and joins the
// error stream to the output. If the program cannot be started, the status stays -1.
Outcome run(const std::string& args) {
  Outcome r;
  const std::string cmd = std::string(PV_MAPCHECK) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // Output is read in blocks until the stream ends, and only then is the process waited for.
  // Waiting first could hang, as the program stops when the pipe is full.
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int st = pclose(p);
  // pclose returns a wait status, from which the exit code must be taken out. A program ended by a
  // signal has no exit code and gives -1, which matches neither 0 nor 1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Throws on a file that is missing or not valid JSON, which fails the test that called it.
json load(const fs::path& f) { return json::parse(std::ifstream(f)); }
// The temporary stream is closed at the end of the statement, so the file is complete before the
// validator reads it.
void save(const fs::path& f, const json& j) { std::ofstream(f) << j.dump(1); }

// The members are public because the fault cases below are lambdas that call edit through a
// MapCheck reference. The committed files are only copied from, so a test may damage the copy
// freely.
class MapCheck : public ::testing::Test {
 public:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. An earlier directory of the
    // same name is removed first, so no old files mix with the copy.
    dir = fs::temp_directory_path() / ("pv_mapcheck_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "map");
    fs::copy(fs::path(PV_SOURCE_DIR) / "assets/map", dir / "map", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Changes one file of the copy.
  void edit(const std::string& file, const std::function<void(json&)>& change) {
    // Reads, changes and rewrites the whole file, so several edits to one file add up until the
    // next SetUp.
    json j = load(dir / "map" / file);
    change(j);
    save(dir / "map" / file, j);
  }
  fs::path dir;
};

}  // namespace

TEST_F(MapCheck, CommittedDataPasses) {
  // Runs on the source directory, not on the copy. The full counts are compared, so adding bands
  // or levels to the map means updating this text.
  const Outcome r = run("--map " + (fs::path(PV_SOURCE_DIR) / "assets/map").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("105 bands, 1640 level spots, 0 problem(s)"), std::string::npos) << r.output;
}

TEST_F(MapCheck, ReportsEachFault) {
  struct Case {
    const char* what;
    std::function<void(MapCheck&)> change;
    std::string message;
  };
  // JSON indexes start at 0 while the messages count from 1: j[2] is band 3. Band 2 ends at level
  // 22, so the first two spots of band 3 are levels 23 and 24. The award cases use the level just
  // past the end of the island, 23 after 22 and 31 after 30.
  const std::vector<Case> cases{
      {"a button on top of the one before it",
       [](MapCheck& t) { t.edit("spots.json", [](json& j) { j[2]["levels"][1] = j[2]["levels"][0]; }); },
       "band 3: the buttons of levels 23 and 24 overlap"},
      {"a sea's last button on the next island's first",
       [](MapCheck& t) {
         t.edit("spots.json", [](json& j) {
           json& last = j[2]["levels"].back();
           // Each band has its own coordinates. Adding 769 to y puts the first button of band 4
           // where the last one of band 3 lies, so the overlap is found only by comparing across
           // the edge.
           j[3]["levels"][0] = json::array({last[0], last[1].get<double>() + 769});
         });
       },
       "bands 3 and 4: the buttons of levels 31 and 32 overlap across the edge"},
      {"a head spot missing",
       [](MapCheck& t) { t.edit("spots.json", [](json& j) { j[6]["heads"].erase(0); }); },
       "band 7: 12 level spots but 11 head spots"},
      {"an award level beyond its island",
       [](MapCheck& t) { t.edit("cards.json", [](json& j) { j[0]["awardFor"] = 23; }); },
       "island morocco: award level 23 lies outside its band 2 (levels 6 to 22)"},
      {"a button off the screen",
       [](MapCheck& t) { t.edit("spots.json", [](json& j) { j[4]["levels"][0][0] = 10; }); },
       "band 5 level 1 (10, "},
      {"a button over the flag",
       [](MapCheck& t) { t.edit("spots.json", [](json& j) { j[1]["levels"][9] = json::array({720, 280}); }); },
       "band 2: the button of level 15 covers the flag of morocco"},
      {"a button of the sea above over the flag of the island below",
       [](MapCheck& t) { t.edit("spots.json", [](json& j) { j[18]["levels"][0] = json::array({230, 550}); }); },
       "covers the flag of sa"},
      {"a scenery entry of no kind",
       [](MapCheck& t) { t.edit("nature.json", [](json& j) { j["5"].push_back(json::array({"shp", 1, 2})); }); },
       "nature.json band 5: unknown entry [\"shp\",1,2]"},
      {"two Ramadan buttons on one spot",
       [](MapCheck& t) {
         // Levels run on through the parts: the Ramadan sea holds 6, so indexes 2 and 3 of the
         // second part are levels 9 and 10.
         t.edit("event_maps.json", [](json& j) { j["ramadan"]["parts"][1]["levels"][3] = j["ramadan"]["parts"][1]["levels"][2]; });
       },
       "event_maps.json ramadan part 2: the buttons of levels 9 and 10 overlap"},
      {"a World Cup head spot missing",
       [](MapCheck& t) { t.edit("event_maps.json", [](json& j) { j["worldcup"]["parts"][0]["heads"].erase(0); }); },
       "event_maps.json worldcup part 1: 9 level spots but 8 head spots"},
      {"a button over the Ramadan flag",
       [](MapCheck& t) {
         // Index 10 after the 6 levels of the sea is level 17.
         t.edit("event_maps.json", [](json& j) { j["ramadan"]["parts"][1]["levels"][10] = json::array({700, 330}); });
       },
       "event_maps.json ramadan part 2: the button of level 17 covers the flag"},
      {"a button over a team flag",
       [](MapCheck& t) {
         // The World Cup sea holds 9 levels, so index 9 of the island is level 19.
         t.edit("event_maps.json", [](json& j) { j["worldcup"]["parts"][1]["levels"][9] = json::array({560, 560}); });
       },
       "event_maps.json worldcup part 2: the button of level 19 covers team flag 9"},
      {"the award level outside its island",
       [](MapCheck& t) { t.edit("event_maps.json", [](json& j) { j["worldcup"]["cards"][0]["awardFor"] = 31; }); },
       "event_maps.json worldcup: award level 31 lies outside the part of worldcup (levels 10 to 30)"},
      {"an island part of the wrong height",
       [](MapCheck& t) { t.edit("event_maps.json", [](json& j) { j["ramadan"]["parts"][1]["height"] = 900; }); },
       "event_maps.json ramadan part 2: height 900 but the part is 918.76 high"},
      {"a monthly picture served from another machine",
       [](MapCheck& t) {
         t.edit("monthly_fixture.json",
                [](json& j) { j["monthly_2703"]["parts"][0][3][1] = "https://img.example.invalid/m2703_f.png"; });
       },
       "monthly_fixture.json monthly_2703: a picture address is not on this machine: \"https://img.example.invalid/m2703_f.png\""},
      {"a monthly island a day short",
       [](MapCheck& t) {
         t.edit("monthly_fixture.json", [](json& j) {
           // The same entry is removed from both lists. Otherwise the level and head spots would
           // differ in number, which is another fault than the missing day.
           j["monthly_2703"]["levelsLoc"][1].erase(5);
           j["monthly_2703"]["headLoc"][1].erase(5);
         });
       },
       "monthly_fixture.json monthly_2703: 30 level spots for 31 days"},
      {"a monthly button over its flag",
       [](MapCheck& t) {
         // Index 4 of the second part is level 11, which puts 6 levels in the part before it.
         t.edit("monthly_fixture.json", [](json& j) { j["monthly_2703"]["levelsLoc"][1][4] = json::array({720, 440}); });
       },
       "monthly_fixture.json monthly_2703 part 2: the button of level 11 covers the flag"},
      {"an online picture short of a level",
       [](MapCheck& t) { t.edit("online_islands.json", [](json& j) { j["pictures"][3]["levels"].erase(9); }); },
       "online_islands.json picture 4: needs 10 level and 10 head spots"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives every case a fresh copy, since the faults of earlier cases would otherwise remain and
    // could be reported as well.
    TearDown();
    SetUp();
    c.change(*this);
    const Outcome r = run("--map " + (dir / "map").string());
    EXPECT_EQ(r.status, 1) << r.output;
    // Looks for the message anywhere in the output, so a fault may bring further messages with it.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST_F(MapCheck, CatalogueMustFitTheMap) {
  // Writes a catalogue of n levels with the ids "1" to n beside the copied map, not inside it, and
  // runs the validator on both.
  const auto withLevels = [&](std::size_t n) {
    json cat = {{"levels", json::array()}};
    for (std::size_t i = 0; i < n; ++i) cat["levels"].push_back({{"id", std::to_string(i + 1)}});
    save(dir / "levels.json", cat);
    return run("--map " + (dir / "map").string() + " --catalogue " + (dir / "levels.json").string());
  };
  // Tests both sides of the limit: 1641 is one level too many and 1640 fits exactly. A shorter
  // catalogue is accepted too, with a note of how many levels it covers.
  Outcome r = withLevels(1641);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("the catalogue has 1641 levels but the map only 1640 level spots"), std::string::npos)
      << r.output;
  r = withLevels(1640);
  EXPECT_EQ(r.status, 0) << r.output;
  r = withLevels(100);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("the catalogue has 100 of the map's 1640 levels"), std::string::npos) << r.output;
}

TEST_F(MapCheck, EventMapsMatchTheirLevelLists) {
  // A Ramadan map one spot short of its 31 days.
  edit("event_maps.json", [](json& j) {
    // One spot goes from both lists, so the level and head counts still agree and the total of 6 +
    // 24 = 30 can be held against the list of 31 levels.
    j["ramadan"]["parts"][1]["levels"].erase(3);
    j["ramadan"]["parts"][1]["heads"].erase(3);
  });
  const Outcome r = run("--map " + (dir / "map").string() + " --event-lists " +
                        (fs::path(PV_SOURCE_DIR) / "assets/x").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("event_maps.json ramadan: 30 level spots but ramadan_levels.json holds 31 levels"),
            std::string::npos)
      << r.output;
  // The unchanged data must pass with the same option, which shows that the failure above came
  // from the edit.
  EXPECT_EQ(run("--map " + (fs::path(PV_SOURCE_DIR) / "assets/map").string() + " --event-lists " +
                (fs::path(PV_SOURCE_DIR) / "assets/x").string())
                .status,
            0);
}

// The event maps' spots: the rows that the maps' layout fixes, the counts and the bobbing
// buttons of each part.
TEST(EventMaps, PartsHoldTheirFixedSpots) {
  const json maps = load(fs::path(PV_SOURCE_DIR) / "assets/map/event_maps.json");
  // Part and index count from 1, hence the - 1 when they are looked up. The level is JSON because
  // a spot has either two numbers or two numbers and true, the mark of a bobbing button.
  struct Row {
    const char* map;
    int part, index;
    json level, head;
  };
  const std::vector<Row> rows{
      {"ramadan", 1, 1, {312, 354}, {365, 359}},          {"ramadan", 1, 6, {540, 46}, {557, 84}},
      {"ramadan", 2, 1, {587, 889, true}, {545, 877}},    {"ramadan", 2, 2, {671, 874, true}, {680, 909}},
      {"ramadan", 2, 15, {146, 361, true}, {105, 375}},   {"ramadan", 2, 24, {520, 370}, {521, 328}},
      {"ramadan", 2, 25, {600, -50}, {620, -110}},        {"worldcup", 1, 1, {402, 364}, {356, 360}},
      {"worldcup", 1, 9, {302, 10}, {345, 15}},           {"worldcup", 2, 1, {274, 980, true}, {230, 981}},
      {"worldcup", 2, 3, {246, 851, true}, {218, 808}},   {"worldcup", 2, 4, {315, 818}, {292, 772}},
      {"worldcup", 2, 18, {680, 153, true}, {705, 119}},  {"worldcup", 2, 21, {452, 34, true}, {407, 24}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.map) + " part " + std::to_string(r.part) + " spot " + std::to_string(r.index));
    // at throws on a missing key or index, so a shortened map fails the test with an exception,
    // where operator[] on constant data would be undefined.
    const json& part = maps.at(r.map).at("parts").at(r.part - 1);
    EXPECT_EQ(part.at("levels").at(r.index - 1), r.level);
    EXPECT_EQ(part.at("heads").at(r.index - 1), r.head);
  }
  // sea and island are the level counts of the first and second part: 6 + 25 = 31 for ramadan and
  // 9 + 21 = 30 for worldcup.
  struct Counts {
    const char* map;
    std::size_t sea, island;
    std::set<int> bob;
    json flag;
  };
  for (const Counts& c : {Counts{"ramadan", 6, 25, {1, 2, 15}, {687, 367}},
                          Counts{"worldcup", 9, 21, {1, 2, 3, 18, 19, 20, 21}, {-100, 169}}}) {
    SCOPED_TRACE(c.map);
    const json& parts = maps.at(c.map).at("parts");
    // Has to stop the test here, because the lines below index both parts without a check.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].at("height"), 740);
    EXPECT_EQ(parts[0].at("levels").size(), c.sea);
    EXPECT_EQ(parts[1].at("levels").size(), c.island);
    // Gathers the numbers, from 1, of the island spots marked as bobbing. The size is tested
    // first, since a plain spot has no third element to read.
    std::set<int> bob;
    for (std::size_t i = 0; i < parts[1].at("levels").size(); ++i)
      if (parts[1]["levels"][i].size() == 3 && parts[1]["levels"][i][2] == true) bob.insert(static_cast<int>(i) + 1);
    EXPECT_EQ(bob, c.bob);
    EXPECT_EQ(parts[1].at("flag"), c.flag);
  }
  // Compares the whole object, so an added or missing key fails too; the order of the keys does
  // not matter.
  EXPECT_EQ(maps.at("ramadan").at("islands").at(0),
            (json{{"key", "ramadan"}, {"image", "res/map2/ramadan.png"}, {"width", 808}, {"height", 918.76}}));
  EXPECT_EQ(maps.at("worldcup").at("islands").at(0),
            (json{{"key", "worldcup"}, {"image", "res/map2/worldcup.png"}, {"width", 915.24}, {"height", 1038}}));
  // The award sits on the last level of each map, 31 here and 30 for worldcup, so a change in the
  // number of levels touches this value as well.
  EXPECT_EQ(maps.at("ramadan").at("cards"), json::parse(R"([{"awardFor": 31, "island": "ramadan", "island_ar": "رمضان"}])"));
  EXPECT_EQ(maps.at("worldcup").at("cards"),
            json::parse(R"([{"awardFor": 30, "island": "worldcup", "island_ar": "كأس العالم"}])"));
}
