// The world map model: the bands built from the map data, the configuration and the player's
// level, and the lookups from a level to its band, spot and island.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "map/dynamic_island.hpp"
#include "map/game_map.hpp"
#include "map/map_data.hpp"
#include "map/model/map_fixture.hpp"
#include "platform/core/console.hpp"
#include "platform/services/json.hpp"

using map_spots::HeadSpot;
using map_spots::LevelSpot;
using map_tests::MapModelTest;
using platform::Json;

namespace {

// The shipped spots of band p, as the data file gives them.
Json shippedBand(int p) {
  // Reads through the resource root in force at the time of the call, so the expected values come
  // from the same spots file as the model, as long as a test has not moved the root.
  auto text = platform::files::readText("map/spots.json", platform::files::Dir::Resource);
  // Bands count from 1 and the array from 0, so band 2 is element 1.
  return platform::json::parse(*text).value()[p - 1];
}

// The bool records whether an entry has a third element, whatever its value: [x, y] gives false,
// [x, y, anything] gives true.
std::vector<LevelSpot> levelsOf(const Json& band) {
  std::vector<LevelSpot> out;
  for (const auto& s : band["levels"]) out.push_back({s[0].get<double>(), s[1].get<double>(), s.size() > 2});
  return out;
}

// These are raw file values. They equal the model's at content width 800; at another width the y
// values must first be multiplied by 800 / W, as the narrow screen test does.
std::vector<HeadSpot> headsOf(const Json& band) {
  std::vector<HeadSpot> out;
  for (const auto& s : band["heads"]) out.push_back({s[0].get<double>(), s[1].get<double>()});
  return out;
}

}  // namespace

// Odd bands are seas and even bands islands, with a sea at both ends, so 52 islands give 2 x 52 +
// 1 = 105 bands.
TEST_F(MapModelTest, DefaultMapHasEveryIslandBetweenItsSeas) {
  // An assertion that stops the test, because the loop below dereferences the result of part(p)
  // for every p up to 105.
  ASSERT_EQ(game_map::count(), 105);
  EXPECT_EQ(game_map::heldBackIsland(), "");
  // The level number the next band must start with; it grows by each band's spot count.
  int next = 1;
  for (int p = 1; p <= 105; ++p) {
    SCOPED_TRACE(p);
    const map_part& part = *game_map::part(p);
    EXPECT_EQ(part.partIndex, p);
    EXPECT_EQ(part.startingIndex, next);  // numbers run on without a gap
    EXPECT_EQ(part.levelsLocations.size(), part.headLocations.size());
    next += static_cast<int>(part.levelsLocations.size());
    if (p % 2 == 1) {
      EXPECT_EQ(part.island, "sea");
      EXPECT_FALSE(part.flag);
      EXPECT_FALSE(part.awardFor);
      EXPECT_EQ(part.partW, 800);
    } else {
      // Each island's award level lies in its own band.
      const auto& card = game_map::cards()[p / 2 - 1];
      // Band p pairs with card p / 2 - 1: band 2 with card 0, band 104 with card 51. Card order
      // must therefore follow island order.
      EXPECT_EQ(part.island, card.island);
      EXPECT_TRUE(part.flag);
      ASSERT_TRUE(part.awardFor);
      EXPECT_EQ(*part.awardFor, card.awardFor);
      EXPECT_EQ(part.awardToken, card.island);
      EXPECT_GE(*part.awardFor, part.startingIndex);
      EXPECT_LE(*part.awardFor, part.lastLevel());
    }
  }
  // After the loop next is one past the last level, 1641, hence the minus one.
  EXPECT_EQ(game_map::staticLevelCount(), next - 1);
  EXPECT_EQ(game_map::staticLevelCount(), 1640);
  // Sizes: islands as listed, the seas below china and italy 800, the closing sea 600.
  EXPECT_EQ(game_map::part(2)->partW, 850);
  EXPECT_EQ(game_map::part(2)->partH, 890);
  EXPECT_EQ(game_map::part(3)->partH, 565);
  EXPECT_EQ(game_map::getPart("china")->partIndex, 56);
  EXPECT_EQ(game_map::part(55)->partH, 800);
  EXPECT_EQ(game_map::part(63)->partH, 800);
  EXPECT_EQ(game_map::part(105)->partH, 600);
  // The special islands' levels.
  EXPECT_EQ(game_map::part(76)->island, "mystery");
  // Levels 1187 to 1200 make 14 spots. The scenery test relies on this range, since band 76's fish
  // change colour inside it and again just after it.
  EXPECT_EQ(game_map::part(76)->startingIndex, 1187);
  EXPECT_EQ(game_map::getPartMaxLevel(76), 1200);
  EXPECT_EQ(game_map::part(100)->startingIndex, 1542);
  EXPECT_EQ(game_map::getPartMaxLevel(100), 1562);
  // Flag spots with their stick and rotation.
  EXPECT_EQ(*game_map::getPart("castle")->flag, (map_spots::FlagSpot{443, 151, "small", 0}));
  EXPECT_EQ(*game_map::getPart("treasure")->flag, (map_spots::FlagSpot{286, 450, "none", 29}));
  // With no island held back, the call reports false and must leave the band count alone.
  EXPECT_FALSE(game_map::addHidden());
  EXPECT_EQ(game_map::count(), 105);
}

TEST_F(MapModelTest, SpotsOfTheFirstBandsAndTheStepIntoTheNext) {
  const map_part& p1 = *game_map::part(1);
  const map_part& p2 = *game_map::part(2);
  EXPECT_EQ(p1.levelsLocations, (std::vector<LevelSpot>{{378, 392}, {390, 300}, {390, 206}, {392, 118}, {343, 44}}));
  EXPECT_EQ(p1.headLocations, (std::vector<HeadSpot>{{431, 395}, {448, 295}, {439, 206}, {442, 99}, {299, 73}}));
  // Nothing lies below band 1, so it has no spot to step up from.
  EXPECT_FALSE(p1.prevLevelLoc);
  EXPECT_FALSE(p1.prevHeadLoc);
  EXPECT_EQ(p2.levelsLocations[0], (LevelSpot{284, 882, true}));
  EXPECT_EQ(p2.levelsLocations[1], (LevelSpot{214, 846, true}));
  // The last spots of the band below, seen from this band: y grows by this band's height.
  EXPECT_EQ(*p2.prevLevelLoc, (LevelSpot{343, 44 + 890}));
  // The same shift as for the level spot: band 1's last head at y 73 becomes 73 + 890 = 963 in
  // band 2's coordinates.
  EXPECT_EQ(*p2.prevHeadLoc, (HeadSpot{299, 73 + 890}));
  // Bands 1 and 2 hold 5 and 17 spots, so band 2 covers levels 6 to 22; the lookup tests build on
  // these numbers.
  const std::vector<int> firstTen{5, 17, 9, 15, 11, 20, 12, 20, 12, 23};
  for (int p = 1; p <= 10; ++p) EXPECT_EQ(game_map::part(p)->levelsLocations.size(), firstTen[p - 1]) << p;
}

// Band and island are separate questions. The band follows from the spot counts, the island from
// the cards' award levels: levels 20 and 21 both lie in band 2, yet 20 still belongs to morocco
// and 21 already to algeria.
TEST_F(MapModelTest, LookupsFromALevel) {
  struct Case {
    int level;
    int part;
    std::optional<LevelSpot> spot;  // in that band
    std::string island, prevIsland;
  };
  // At the low end there is no earlier card, so level 1 has morocco as its previous island too.
  // Past the last card, both lookups stay on mountain.
  const std::vector<Case> cases{
      {1, 1, LevelSpot{378, 392}, "morocco", "morocco"},
      {5, 1, LevelSpot{343, 44}, "morocco", "morocco"},
      {6, 2, LevelSpot{284, 882, true}, "morocco", "morocco"},
      {20, 2, std::nullopt, "morocco", "morocco"},
      {21, 2, std::nullopt, "algeria", "morocco"},
      {46, 4, std::nullopt, "tunisia", "algeria"},
      {1200, 76, std::nullopt, "mystery", "netherlands"},
      {1622, 104, std::nullopt, "mountain", "jungle"},
      {1623, 104, std::nullopt, "mountain", "mountain"},  // beyond the last card
      {1640, 105, std::nullopt, "mountain", "mountain"},
      {5000, 105, std::nullopt, "mountain", "mountain"},  // beyond the last spot: the last band
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(game_map::getCurrentPart(c.level), c.part);
    EXPECT_EQ(game_map::levelToIsland(c.level), c.island);
    EXPECT_EQ(game_map::levelToPrevIsland(c.level), c.prevIsland);
    EXPECT_EQ(game_map::levelToCard(c.level)->island, c.island);
    const map_part& part = *game_map::part(c.part);
    const auto spot = game_map::getLevelPosInPart(c.part, c.level);
    ASSERT_TRUE(spot);
    // Cases without a literal spot are still checked below against the band's own list.
    if (c.spot) { EXPECT_EQ(*spot, *c.spot); }
    // Clamped to the band's last spot.
    const auto n = std::min<std::size_t>(c.level - part.startingIndex + 1, part.levelsLocations.size());
    // For level 21 in band 2, n = 21 - 6 + 1 = 16, which is element 15. For level 5000, n is cut
    // to the size of band 105's list.
    EXPECT_EQ(*spot, part.levelsLocations[n - 1]);
  }
  EXPECT_FALSE(game_map::getLevelPosInPart(2, 5));  // below the band's first level
  // Band numbers 0 and 106 sit just outside 1 to 105 and must give an empty result.
  EXPECT_FALSE(game_map::getLevelPosInPart(0, 5));
  EXPECT_FALSE(game_map::getLevelPosInPart(106, 5));
  EXPECT_EQ(game_map::getPartMaxLevel(1), 5);
  // First level 6 plus 17 spots, minus one.
  EXPECT_EQ(game_map::getPartMaxLevel(2), 22);
  EXPECT_EQ(game_map::getPart("nowhere"), nullptr);
  EXPECT_FALSE(game_map::hasIsland("nowhere"));
  EXPECT_TRUE(game_map::hasIsland("war"));
}

TEST_F(MapModelTest, StoredFormOnANarrowScreen) {
  // The width differs from the fixture's 800, so this also creates a new runtime before the map is
  // built.
  freshStart({}, 640);  // k = 0.8
  const map_part& p2 = *game_map::part(2);
  EXPECT_DOUBLE_EQ(p2.partW, 850 * 0.8);
  EXPECT_DOUBLE_EQ(p2.partH, 890);  // islands keep their listed height
  EXPECT_DOUBLE_EQ(game_map::part(1)->partW, 640);
  EXPECT_DOUBLE_EQ(game_map::part(1)->partH, 565);
  // Every y of a spot times 800 / W, once.
  EXPECT_EQ(p2.levelsLocations[0], (LevelSpot{284, 882 * 1.25, true}));
  EXPECT_EQ(p2.headLocations.back().y, headsOf(shippedBand(2)).back().y * 1.25);
  // For the flag, as for the spots, y is stretched by 800 / 640 = 1.25 while x keeps its listed
  // value.
  EXPECT_EQ(p2.flag->y, 288 * 1.25);
  EXPECT_EQ(p2.flag->x, 710);
  // The step up from band 1: stored y + partH x 800 / W.
  EXPECT_DOUBLE_EQ(p2.prevLevelLoc->y, 44 * 1.25 + 890 * 1.25);
}

TEST_F(MapModelTest, SkippedLevelsCutLevelAndHeadSpotsAlike) {
  // The untouched lists from the file, against which the shortened ones are compared by index.
  const auto band2 = shippedBand(2);
  const auto levels = levelsOf(band2);
  const auto heads = headsOf(band2);
  struct Case {
    std::string skipped;
    std::function<void()> check;
  };
  // The checks run after the restart, so they must look the bands up themselves. In the last case
  // 1641 is one past the last level, and the other entries are below 1 or not whole numbers; none
  // of them cuts anything.
  const std::vector<Case> cases{
      // Levels 10 and 11 of the unskipped map are band 2's 5th and 6th spots.
      {"[10, 10]", [&] {
         const map_part& p2 = *game_map::part(2);
         EXPECT_EQ(p2.startingIndex, 6);
         ASSERT_EQ(p2.levelsLocations.size(), 15u);
         ASSERT_EQ(p2.headLocations.size(), 15u);
         for (std::size_t i = 0; i < 15; ++i) {
           // Level 10 is element 4 of band 2, which starts at level 6. Once it is gone, the old
           // level 11 is number 10 and goes too, so from the fifth spot on the source index is two
           // higher.
           const std::size_t from = i < 4 ? i : i + 2;
           EXPECT_EQ(p2.levelsLocations[i], levels[from]) << i;
           EXPECT_EQ(p2.headLocations[i], heads[from]) << i;
         }
         // The cut moves later bands down: 6 + 15 = 21 instead of 23.
         EXPECT_EQ(game_map::part(3)->startingIndex, 21);
         EXPECT_EQ(game_map::staticLevelCount(), 1638);
       }},
      // Each entry counts on the lists as the earlier ones left them: 5 removes band 1's last
      // spot, then 5 is band 2's first.
      {"[5, 5]", [&] {
         EXPECT_EQ(game_map::part(1)->levelsLocations.size(), 4u);
         EXPECT_EQ(game_map::part(2)->startingIndex, 5);
         // Band 2's first spot is gone, so its list now begins with the file's second one.
         EXPECT_EQ(game_map::part(2)->levelsLocations[0], levels[1]);
         EXPECT_EQ(game_map::part(2)->headLocations[0], heads[1]);
       }},
      {"[1641, 0, -1, \"3\", 2.5]", [&] { EXPECT_EQ(game_map::staticLevelCount(), 1640); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skipped);
    freshStart({{"skippedLevels", c.skipped}});
    c.check();
  }
}

TEST_F(MapModelTest, ShownIslandsAndTheHeldBackOne) {
  struct Case {
    std::string lastIsland, toBeContText;
    int shown;
    std::string heldBack;
  };
  // A lastIsland above the 52 listed islands is capped, and a date already past adds nothing when
  // all 52 are shown.
  const std::vector<Case> cases{
      {"", "", 52, ""},  // the built-in 53 shows all 52
      {"60", "", 52, ""},
      {"40", "xxx", 40, "japan"},
      {"40", "Date:17 Feb 2001 20:00:00", 41, "sweets"},  // a date already past: one more
      {"40", "Date: 17 Feb 2099 20:00:00", 40, "japan"},  // still ahead
      {"52", "Date:17 Feb 2001 20:00:00", 52, ""},
      {"0", "", 0, "morocco"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastIsland + " / " + c.toBeContText);
    std::map<std::string, std::string> remote;
    // An empty text in a case means the key is not staged at all, rather than staged with an empty
    // value.
    if (!c.lastIsland.empty()) remote["lastIsland"] = c.lastIsland;
    if (!c.toBeContText.empty()) remote["toBeContText"] = c.toBeContText;
    freshStart(remote);
    // 40 shown islands give 81 bands: 40 islands, the 40 seas below them and the closing sea.
    EXPECT_EQ(game_map::count(), 2 * c.shown + 1);
    EXPECT_EQ(game_map::heldBackIsland(), c.heldBack);
    const map_part& closing = *game_map::part(game_map::count());
    EXPECT_EQ(closing.island, "sea");
    EXPECT_EQ(closing.partH, 600);
    // The closing sea takes the spots of the sea above the last shown island.
    EXPECT_EQ(closing.levelsLocations, levelsOf(shippedBand(2 * c.shown + 1)));
    EXPECT_EQ(game_map::cards().size(), 52u);  // the card table keeps every card
  }
}

TEST_F(MapModelTest, AddHiddenRevealsTheHeldBackIslandOnce) {
  freshStart({{"lastIsland", "40"}});
  ASSERT_EQ(game_map::count(), 81);
  EXPECT_FALSE(game_map::hasIsland("japan"));
  // Taken before the reveal, so the later comparison shows that the new island's numbering
  // continues from the map as it stood.
  const int after81 = game_map::part(81)->lastLevel() + 1;
  EXPECT_TRUE(game_map::addHidden());
  // One call adds two bands, the island and a new closing sea.
  ASSERT_EQ(game_map::count(), 83);
  const map_part& old = *game_map::part(81);
  const map_part& island = *game_map::part(82);
  const map_part& closing = *game_map::part(83);
  EXPECT_EQ(old.partH, 600);  // the old closing sea stays below the new island
  EXPECT_EQ(island.island, "japan");
  EXPECT_EQ(island.partH, 1069.95);
  EXPECT_EQ(*island.flag, (map_spots::FlagSpot{697, 217, "", 0}));
  EXPECT_EQ(*island.awardFor, 1280);
  EXPECT_EQ(island.startingIndex, after81);
  EXPECT_EQ(island.levelsLocations, levelsOf(shippedBand(82)));
  EXPECT_EQ(island.headLocations, headsOf(shippedBand(82)));
  EXPECT_EQ(closing.island, "sea");
  EXPECT_EQ(closing.partH, 600);
  EXPECT_EQ(closing.levelsLocations, levelsOf(shippedBand(83)));
  EXPECT_TRUE(game_map::hasIsland("japan"));
  // The reveal does not queue up the next island: nothing is held back afterwards, so the second
  // call returns false.
  EXPECT_EQ(game_map::heldBackIsland(), "");
  EXPECT_FALSE(game_map::addHidden());
  EXPECT_EQ(game_map::count(), 83);
}

TEST_F(MapModelTest, OnlineBandsBeyondTheCatalogue) {
  freshStart({{"dynamicLevels", "25"}});
  const int S = game_map::staticLevelCount();
  ASSERT_EQ(S, 1640);
  ASSERT_EQ(game_map::count(), 108);
  struct Expect {
    const char* island;
    std::size_t levels;
    double partH;
  };
  // Online levels fill bands of ten, sea and island in turn, and the last band takes the rest: 25
  // = 10 + 10 + 5, hence 105 + 3 = 108 bands.
  const std::vector<Expect> bands{{"sea", 10, 900}, {"dynamic", 10, 920}, {"sea", 5, 900}};
  int next = S + 1;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const map_part& p = *game_map::part(106 + static_cast<int>(i));
    EXPECT_EQ(p.island, bands[i].island);
    EXPECT_TRUE(p.dynamic);
    ASSERT_TRUE(p.dynamicIsland);
    // Online bands have their own count from 1, so band 106 is number 1.
    EXPECT_EQ(p.dynamicIsland->dynamicIndex, static_cast<int>(i) + 1);
    EXPECT_EQ(p.levelsLocations.size(), bands[i].levels);
    EXPECT_EQ(p.levelsLocations, p.dynamicIsland->getLevelPos());
    EXPECT_EQ(p.partH, bands[i].partH);
    EXPECT_EQ(p.startingIndex, next);
    EXPECT_FALSE(p.awardFor);  // online bands carry no award level
    EXPECT_TRUE(p.nature.empty());
    next += static_cast<int>(bands[i].levels);
  }
  ASSERT_EQ(game_map::cards().size(), 53u);
  const auto& online = game_map::cards().back();
  // The award is the last level of band 107: 1641 to 1650 lie in the sea below, 1651 to 1660 on
  // the island.
  EXPECT_EQ(online.awardFor, S + 20);
  EXPECT_EQ(online.island, "dynamic");
  EXPECT_EQ(online.island_ar, "ما وراء البحار");
  // Level 1641 is in a sea band, but it is past mountain's award level, so it already counts
  // towards the online island.
  EXPECT_EQ(game_map::levelToIsland(S + 1), "dynamic");
  EXPECT_EQ(game_map::levelToPrevIsland(S + 1), "mountain");
  EXPECT_EQ(game_map::getCurrentPart(S + 25), 108);

  freshStart({{"dynamicLevels", "15"}});
  ASSERT_EQ(game_map::count(), 107);
  // Fifteen levels leave five for the island, which ends at 1655, short of the card's 1660.
  EXPECT_EQ(game_map::part(107)->levelsLocations.size(), 5u);
  EXPECT_EQ(game_map::cards().back().awardFor, S + 20);  // a level no online level reaches
  // A wider screen: online bands grow with the width.
  freshStart({{"dynamicLevels", "12"}}, 1000);
  // The factor is 1000 / 800, giving 1125 here and 1150 for the next band.
  EXPECT_DOUBLE_EQ(game_map::part(106)->partH, 900 * 1.25);
  EXPECT_DOUBLE_EQ(game_map::part(107)->partH, 920 * 1.25);
}

TEST_F(MapModelTest, SceneryValuesSettledAtBuildTime) {
  // Looks the band up at each call, so it keeps working after a restart has replaced the model.
  const auto nature = [](int p) { return game_map::part(p)->nature; };
  // Returns a null value when the band has no entry of that kind, which the checks below must tell
  // apart from an entry without coins or colour.
  const auto firstOfKind = [&](int p, const std::string& kind) {
    for (const auto& e : nature(p))
      if (e[0] == kind) return e;
    return Json();
  };
  // shipCoins has no built-in value: the three treasure entries carry no coins.
  EXPECT_TRUE(firstOfKind(3, "ship")[4].is_null());
  EXPECT_TRUE(firstOfKind(46, "fish")[1]["coins"].is_null());
  freshStart({{"shipCoins", "25"}});
  // The configured text "25" arrives in the scenery as a number.
  EXPECT_EQ(firstOfKind(3, "ship")[4], 25);
  EXPECT_EQ(firstOfKind(89, "ship")[4], 25);
  EXPECT_EQ(firstOfKind(46, "fish")[1]["coins"], 25);

  struct Case {
    int level;
    Json clouds75, fish76, fish100;
  };
  // The two fish colours switch at different points: band 76's at 1201, one past its last level,
  // but band 100's at 1562, its last level itself. A null stands for an entry without a colour.
  const std::vector<Case> cases{
      {1, "#273D43", "#2b4147", "#624D38"},
      {1192, "#273D43", "#2b4147", "#624D38"},
      {1193, "#273D43", "#2c302a", "#624D38"},
      {1200, "#273D43", "#2c302a", "#624D38"},
      {1201, Json(), "#57c4a7", "#624D38"},
      {1561, Json(), "#57c4a7", "#624D38"},
      {1562, Json(), "#57c4a7", "#57c4a7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The map is built on the first lookup after the restart, so the level must be stored by then.
    setCurrentLevel(c.level);
    freshStart();
    int clouds = 0;
    for (const auto& e : nature(75))
      if (e[0] == "cloud") {
        ++clouds;
        // A cloud's colour is its seventh element; a shorter entry counts as having none.
        EXPECT_EQ(e.size() > 6 ? e[6] : Json(), c.clouds75);
      }
    // Without this count the loop would also pass on a band with no clouds.
    EXPECT_EQ(clouds, 2);
    EXPECT_EQ(firstOfKind(76, "fish")[1].value("color", Json()), c.fish76);
    EXPECT_EQ(firstOfKind(100, "fish")[1].value("color", Json()), c.fish100);
  }
  // The empty lists, and none for the closing sea.
  for (int p : {1, 56, 57, 59, 105}) EXPECT_TRUE(nature(p).empty()) << p;
}

TEST_F(MapModelTest, TapsReachTheListenerWhileOneIsSet) {
  std::vector<std::string> heard;
  map_part& p = *game_map::part(7);
  p.partListener(p, 80, nullptr);  // nobody set: dropped
  p.headListener(80);
  game_map::setListener(game_map::Listener{
      [&](int level, const platform::Ref<platform::Group>&) { heard.push_back("level " + std::to_string(level)); },
      [&](int level) { heard.push_back("heads " + std::to_string(level)); }});
  p.partListener(p, 80, nullptr);
  p.headListener(81);
  // Clearing the listener must stop delivery again, so the tap on 82 below is lost.
  game_map::setListener(std::nullopt);
  p.partListener(p, 82, nullptr);
  // Level 80 was tapped twice but is heard once: the tap made before a listener was set is
  // dropped, not kept for later.
  EXPECT_EQ(heard, (std::vector<std::string>{"level 80", "heads 81"}));
}

TEST_F(MapModelTest, BrokenOrMissingDataStillBuildsAMap) {
  // A private resource root inside the test's data root, so the broken file does not touch the
  // source tree.
  const std::string res = root_ + "/res";
  std::filesystem::create_directories(res + "/map");
  for (const char* f : {"islands.json", "seas.json", "cards.json", "nature.json", "online_islands.json"})
    std::filesystem::copy_file(std::string(PV_SOURCE_DIR) + "/assets/map/" + f, res + "/map/" + f);
  // The JSON is cut off in the middle. The temporary stream closes at the end of this statement,
  // so the text is on disk before the map is built.
  std::ofstream(res + "/map/spots.json") << "[{\"levels\": [[1, 2]";
  platform::files::setResourceRoot(res);
  freshStart();
  // The number of bands does not depend on the spots, so all of them are still built, with empty
  // lists.
  ASSERT_EQ(game_map::count(), 105);
  EXPECT_TRUE(platform::console::contains("game_map: map data map/spots.json is malformed; not used"));
  EXPECT_EQ(game_map::staticLevelCount(), 0);
  // With no spots, level 1 is already beyond the last one, and the lookup falls back to the last
  // band.
  EXPECT_EQ(game_map::getCurrentPart(1), 105);
  EXPECT_FALSE(game_map::getLevelPosInPart(1, 1));
  // Islands are found through the cards, which are still intact here.
  EXPECT_EQ(game_map::levelToIsland(20), "morocco");

  std::filesystem::remove(res + "/map/islands.json");
  std::filesystem::remove(res + "/map/cards.json");
  freshStart();
  EXPECT_EQ(game_map::count(), 1);  // the closing sea alone
  EXPECT_TRUE(platform::console::contains("game_map: no map data map/islands.json"));
  // With no cards there is nothing to fall back on: the card lookup gives null and the island name
  // is empty.
  EXPECT_EQ(game_map::levelToCard(20), nullptr);
  EXPECT_EQ(game_map::levelToIsland(20), "");
  // The fallback to the last band still holds when the closing sea is band 1.
  EXPECT_EQ(game_map::getCurrentPart(20), 1);
}
