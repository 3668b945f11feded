// The map data validator: the committed data passes, and each kind of fault in a copy of it is
// reported by name.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Outcome {
  int status = -1;
  std::string output;
};

Outcome run(const std::string& args) {
  Outcome r;
  const std::string cmd = std::string(PV_MAPCHECK) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

json load(const fs::path& f) { return json::parse(std::ifstream(f)); }
void save(const fs::path& f, const json& j) { std::ofstream(f) << j.dump(1); }

class MapCheck : public ::testing::Test {
 public:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pv_mapcheck_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "map");
    fs::copy(fs::path(PV_SOURCE_DIR) / "assets/map", dir / "map", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Changes one file of the copy.
  void edit(const std::string& file, const std::function<void(json&)>& change) {
    json j = load(dir / "map" / file);
    change(j);
    save(dir / "map" / file, j);
  }
  fs::path dir;
};

}  // namespace

TEST_F(MapCheck, CommittedDataPasses) {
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
  const std::vector<Case> cases{
      {"a button on top of the one before it",
       [](MapCheck& t) { t.edit("spots.json", [](json& j) { j[2]["levels"][1] = j[2]["levels"][0]; }); },
       "band 3: the buttons of levels 23 and 24 overlap"},
      {"a sea's last button on the next island's first",
       [](MapCheck& t) {
         t.edit("spots.json", [](json& j) {
           json& last = j[2]["levels"].back();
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
      {"an online picture short of a level",
       [](MapCheck& t) { t.edit("online_islands.json", [](json& j) { j["pictures"][3]["levels"].erase(9); }); },
       "online_islands.json picture 4: needs 10 level and 10 head spots"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.change(*this);
    const Outcome r = run("--map " + (dir / "map").string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST_F(MapCheck, CatalogueMustFitTheMap) {
  const auto withLevels = [&](std::size_t n) {
    json cat = {{"levels", json::array()}};
    for (std::size_t i = 0; i < n; ++i) cat["levels"].push_back({{"id", std::to_string(i + 1)}});
    save(dir / "levels.json", cat);
    return run("--map " + (dir / "map").string() + " --catalogue " + (dir / "levels.json").string());
  };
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
