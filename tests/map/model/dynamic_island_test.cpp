// Online bands: layouts from their own seeded generator, the generated walk and heads, the
// scenery lists and the drawing of the small islands.
#include <gtest/gtest.h>

#include <set>

#include "map/dynamic_island.hpp"
#include "map/map_data.hpp"
#include "map/model/map_fixture.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/random.hpp"

using map_tests::MapModelTest;
using platform::Json;

namespace {

// Builds one band for the tests, 900 high for sea and 920 for an island; the callers keep to odd
// index numbers for sea and even ones for islands. The 900 matters further down, where the
// expected level positions are worked out from it.
std::shared_ptr<DynamicIsland> make(int index, bool isSea, int levels = 10) {
  return DynamicIsland::create({levels, isSea, index, (isSea ? 900.0 : 920.0)});
}

// The first chunk number from 2 on whose island layout has that type (and count of islands).
int findIsland(DynamicIsland::Type type, std::size_t islands) {
  for (int i = 2; i < 400; i += 2) {
    // Each candidate starts from the same walk state, so whether a number matches does not depend
    // on how many were tried before it.
    DynamicIsland::resetWalk();
    auto d = make(i, false);
    if (d->layout.type == type && d->layout.islands.size() == islands) return i;
  }
  // 0 can stand for "none found" because the search starts at 2; callers assert on it before they
  // build the band.
  return 0;
}

}  // namespace

TEST_F(MapModelTest, SameChunkSameLayoutWithoutTouchingTheGamesGenerator) {
  platform::random().seed(1234);
  // A twin with the same seed: its next number equals the shared generator's only if building the
  // twelve bands left that one alone.
  platform::Random expected(1234);
  std::vector<DynamicIsland::Layout> first;
  DynamicIsland::resetWalk();
  for (int c = 1; c <= 12; ++c) first.push_back(make(c, c % 2 == 1)->layout);
  EXPECT_EQ(platform::random().nextU64(), expected.nextU64());  // neither drawn from nor reseeded

  // The walk runs on from band to band, so the second pass has to start where the first did or the
  // level positions would differ.
  DynamicIsland::resetWalk();
  for (int c = 1; c <= 12; ++c) {
    SCOPED_TRACE(c);
    const auto again = make(c, c % 2 == 1)->layout;
    EXPECT_EQ(again.type, first[c - 1].type);
    EXPECT_EQ(again.islands, first[c - 1].islands);
    EXPECT_EQ(again.levels, first[c - 1].levels);
    EXPECT_EQ(again.heads, first[c - 1].heads);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(again.poses.size(), first[c - 1].poses.size());
    for (std::size_t i = 0; i < again.poses.size(); ++i) {
      EXPECT_EQ(again.poses[i].x, first[c - 1].poses[i].x);
      EXPECT_EQ(again.poses[i].y, first[c - 1].poses[i].y);
    }
  }
}

TEST_F(MapModelTest, TheWalkStaysInItsRange) {
  platform::Random rng(9);
  for (int i = 0; i < 2000; ++i) {
    const double x = DynamicIsland::walk(250, 250, 550, rng);
    ASSERT_GE(x - 250, 40);  // from the low edge always right by 40 to 80
    ASSERT_LE(x - 250, 80);
    // The mirror case: from the high edge the step always goes left.
    const double down = DynamicIsland::walk(550, 250, 550, rng);
    ASSERT_GE(550 - down, 40);
    ASSERT_LE(550 - down, 80);
  }
  // Each result is fed back in, as a chain of levels would do. The range is only 100 wide, so from
  // 400 a step of 80 would land on 480 or 320, both outside; the walk has to keep such steps in.
  double p = 400;
  for (int i = 0; i < 2000; ++i) {
    p = DynamicIsland::walk(p, 350, 450, rng);
    ASSERT_GE(p, 350);
    ASSERT_LE(p, 450);
  }
}

TEST_F(MapModelTest, GeneratedPathsClimbEvenlyWithTheHeadRule) {
  DynamicIsland::resetWalk();
  auto sea = make(1, true, 10);
  ASSERT_EQ(sea->layout.type, DynamicIsland::SEA);
  EXPECT_TRUE(sea->layout.islands.empty());
  const auto& levels = sea->getLevelPos();
  const auto& heads = sea->getHeadPos();
  ASSERT_EQ(levels.size(), 10u);
  ASSERT_EQ(heads.size(), 10u);
  const double step = 900.0 / 10;
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    const auto& l = levels[i - 1];
    // The levels sit in the middle of equal strips, counted from the bottom: with a step of 90,
    // level 1 is at 900 - 90 + 45 = 855 and level 10 at 45.
    EXPECT_DOUBLE_EQ(l.y, 900 - step * i + step / 2);
    EXPECT_GE(l.x, 250);
    EXPECT_LE(l.x, 550);
    EXPECT_EQ(heads[i - 1].x, i % 3 == 0 ? l.x - 46 : l.x + 46);  // every third head on the left
    EXPECT_EQ(heads[i - 1].y, l.y + 1);
  }
  // The walk carries on into the next generated band.
  auto next = make(3, true, 4);
  // 80 is the walk's longest step, so a band that started afresh instead of from the last level
  // could land farther away.
  EXPECT_LE(std::abs(next->getLevelPos()[0].x - levels.back().x), 80);

  // Two islands: the narrow range.
  const int two = findIsland(DynamicIsland::MANY, 2);
  ASSERT_NE(two, 0);
  // The search has moved the walk on, so it is reset to rebuild the band from the state in which
  // it was found.
  DynamicIsland::resetWalk();
  auto many = make(two, false);
  for (const auto& l : many->getLevelPos()) {
    EXPECT_GE(l.x, 350);
    EXPECT_LE(l.x, 450);
  }
  // The two islands lie 320 to either side of x 400, which is also the middle of the narrow range.
  EXPECT_EQ(many->layout.poses[0].x, 80);
  EXPECT_EQ(many->layout.poses[1].x, 720);
  EXPECT_EQ(many->layout.scales[0].x, 0.75);
}

TEST_F(MapModelTest, ALoneIslandUsesItsPicturesPaths) {
  const int single = findIsland(DynamicIsland::SINGLE, 1);
  ASSERT_NE(single, 0);
  auto d = make(single, false, 4);
  ASSERT_EQ(d->layout.pictures.size(), 1u);
  // Picture numbers count from 1 and the table from 0.
  const auto& pic = map_data::get().online[d->layout.pictures[0] - 1];
  ASSERT_EQ(d->getLevelPos().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // With 4 levels asked for, the band takes the first 4 points of the picture's path unchanged,
    // and none is generated by the walk.
    EXPECT_EQ(d->getLevelPos()[i], (map_spots::LevelSpot{pic.levels[i].x, pic.levels[i].y, false}));
    EXPECT_EQ(d->getHeadPos()[i], (map_spots::HeadSpot{pic.heads[i].x, pic.heads[i].y}));
  }
  EXPECT_EQ(d->layout.id, "i" + std::to_string(d->layout.pictures[0]));
  EXPECT_EQ(d->layout.poses[0].x, 400);
  EXPECT_EQ(d->layout.poses[0].y, 460);
  // Picture 1's paths as shipped.
  const auto& one = map_data::get().online[0];
  EXPECT_EQ(one.levels[0].x, 397);
  EXPECT_EQ(one.levels[9].y, 40);
  EXPECT_EQ(one.heads[9].x, 564);
}

TEST_F(MapModelTest, SceneryListsOfOnlineBands) {
  const std::set<std::string> seaKinds{"fish", "ship", "cloud", "birds"};
  const std::set<std::string> islandKinds{"ship", "item", "fish", "trees", "cloud", "birds", "balloon"};
  DynamicIsland::resetWalk();
  auto first = make(1, true);
  auto later = make(3, true);
  int laterShips = 0;
  // The lists are asked for many times, so that an entry which turns up only in some of them would
  // still be caught.
  for (int i = 0; i < 300; ++i) {
    for (const auto& e : first->getNature()) {
      ASSERT_TRUE(seaKinds.count(e[0].get<std::string>()));
      ASSERT_NE(e[0], "ship");  // the first online sea never has ships
    }
    // This counts ship entries, not lists: a list with two ships adds 2.
    for (const auto& e : later->getNature()) laterShips += e[0] == "ship";
  }
  EXPECT_GT(laterShips, 200);

  for (int c = 2; c <= 40; c += 2) {
    DynamicIsland::resetWalk();
    auto island = make(c, false);
    const Json list = island->getNature();
    for (const auto& e : list) {
      ASSERT_TRUE(islandKinds.count(e[0].get<std::string>())) << e.dump();
      if (e[0] == "trees") {
        // Lower than any tree's y, so the first tree passes and each later one is compared with
        // the one before it.
        double lastY = -1e9;
        for (const auto& t : e[1]) {
          EXPECT_EQ(t[0], 1);
          EXPECT_GE(t[2].get<double>(), lastY);  // top first
          lastY = t[2].get<double>();
        }
      }
      if (e[0] == "item") { EXPECT_EQ(e[1], "res/map2/small_islands/l4.png"); }
    }
  }
  // A lone island's rocks: each an item with its fish beside it.
  const int single = findIsland(DynamicIsland::SINGLE, 1);
  auto lone = make(single, false);
  for (int i = 0; i < 50; ++i) {
    const Json list = lone->getNature();
    for (std::size_t k = 0; k < list.size(); ++k)
      if (list[k][0] == "item") {
        // The fish is read from the entry right after the item, so an item may not end the list.
        ASSERT_LT(k + 1, list.size());
        const Json& fish = list[k + 1][1];
        // The fish sits 15 left of its rock: for a rock at x 200 it is at 185.
        EXPECT_EQ(fish["x"], list[k][2].get<double>() - 15);
        EXPECT_EQ(fish["color"], "#64d6bf");
        EXPECT_EQ(list[k][4], 1.0);  // scale 1: q = 1
      }
  }
}

TEST_F(MapModelTest, SmallIslandsDrawnAtTheirScales) {
  // Stand-in pictures for the six small islands.
  const std::string res = root_ + "/res";
  // The picture names themselves begin with "res/", so that folder appears again below the
  // resource root.
  std::filesystem::create_directories(res + "/res/map2/small_islands");
  std::filesystem::create_directories(res + "/map");
  std::filesystem::copy(std::string(PV_SOURCE_DIR) + "/assets/map", res + "/map", std::filesystem::copy_options::recursive);
  for (int n = 1; n <= 6; ++n)
    std::filesystem::copy_file(std::string(PV_ASSETS_DIR) + "/res/ui2/levels/levels.png",
                               res + "/res/map2/small_islands/i" + std::to_string(n) + ".png");
  platform::files::setResourceRoot(res);
  const int two = findIsland(DynamicIsland::MANY, 2);
  for (double width : {640.0, 800.0, 1000.0}) {
    SCOPED_TRACE(width);
    freshStart({}, width);
    // Set after freshStart and before drawing, for each width, so that the stage in use loads the
    // copied pictures from the files.
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    DynamicIsland::resetWalk();
    auto d = make(two, false);
    auto group = platform::display::newGroup();
    d->draw(group);
    ASSERT_EQ(group->numChildren(), 2);
    // Only widths above 800 enlarge the islands: 640 and 800 give 1 and a scale of 0.75, while
    // 1000 gives 1.25 and 0.9375.
    const double m = width > 800 ? width / 800 : 1;
    for (int i = 0; i < 2; ++i) {
      // Children count from 1 and poses from 0; each island has a group of its own holding a
      // single picture.
      auto g = std::dynamic_pointer_cast<platform::Group>(group->child(i + 1));
      ASSERT_TRUE(g);
      ASSERT_EQ(g->numChildren(), 1);
      auto img = g->child(1);
      EXPECT_DOUBLE_EQ(img->xScale, 0.75 * m);
      // The factor applies to the scale alone; x is the layout's value as it stands.
      EXPECT_DOUBLE_EQ(img->x, d->layout.poses[i].x);
    }
  }
}
