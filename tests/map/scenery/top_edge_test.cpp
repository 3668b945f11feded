// The top of the world map: the star lock, the to-be-continued decision and the top row, and
// what the list's motion does near the top and around the special islands (the curtain, the
// notices, the dark water), driven from simulated content positions.
#include <gtest/gtest.h>

#include "foundation/config/colors.hpp"
#include "map/cloud_block.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "map/map_scenery.hpp"
#include "map/map_top_edge.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "puzzle/catalogue/puzzles.hpp"

namespace {

using platform::Json;
using platform::Ref;
using platform::ScrollEvent;
using platform::TouchPhase;
namespace top = map_top_edge;

// The fixture runs the real map scene and feeds the list listener by hand, so no drag has to be
// simulated: a test opens the map with openMap, places the list with at, and reads the result from
// the scene, from the visit record behind notice, or from recorded hook calls.
class TopEdge : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    registerScenes();
  }
  void registerScenes() {
    scene_map::registerScene();
    scene_reference::registerScene();
    rt->scenes().registerScene("scene_board", [] { return std::make_unique<platform::Scene>(); });
    rt->scenes().registerScene("scene_main_menu", [] { return std::make_unique<platform::Scene>(); });
    map_scenery::install();
    top::install();
  }
  void TearDown() override {
    // The flows are static and outlive the scene and the runtime of a single test, so they are
    // reset here before the base fixture takes its own state down.
    scene_map::flows() = {};
    DrawingTest::TearDown();
  }
  // Opens the map at a level and gives the live scene, or null if the map did not come up, which
  // is why callers assert on it. The level is set before the change of scene because the map's
  // extent is worked out for the level it opens on.
  scene_map* openMap(int level) {
    if (map()) {
      // A map that is already up is left first by way of the reference scene, so the second go is
      // a new visit with its own limits and not a call to the scene already showing.
      rt->scenes().go(scene_reference::kName);
      rt->advance(50);
    }
    setCurrentLevel(level);
    rt->scenes().go(scene_map::kName);
    rt->advance(50);
    return map();
  }
  // Null when the scene is not there or is of another type; openMap uses that to tell whether
  // there is a visit to leave.
  scene_map* map() { return dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName)); }

  // The list at offset o, then one list event.
  static void at(scene_map& m, double o, bool ended = false) {
    // Offset 0 is the top of the map, positive offsets are a pull past it and negative ones lie
    // down in the map. The position goes in before the listener runs, since the event built below
    // carries no offset of its own.
    m.list->setContentPosition(0, o);
    ScrollEvent e;
    e.phase = ended ? TouchPhase::Ended : TouchPhase::Moved;
    // Ended and motionEnded go together here: ended = true stands for a list that was let go and
    // has come to rest. Tests that need other combinations, a direction or a reached limit build
    // the event themselves.
    e.motionEnded = ended;
    e.direction = platform::ScrollDirection::Down;
    scene_map::flows().listListener(m, e);
  }
  // Null both when the map has no visit record and when the visit has no notice, so EXPECT_FALSE
  // on it covers either case.
  static Ref<platform::Group> notice(const scene_map& m) {
    const auto* v = top::visitOf(m);
    return v ? v->notice : nullptr;
  }
  // Searches depth first and passes over empty texts, so a notice can be recognised by its first
  // line however deeply that is nested. A null object or a tree without text gives an empty
  // string.
  static std::string firstText(const Ref<platform::DisplayObject>& o) {
    if (auto t = std::dynamic_pointer_cast<platform::Text>(o)) return t->text();
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (const auto& c : g->children())
        if (auto s = firstText(c); !s.empty()) return s;
    return "";
  }
};

// A lock map is either an array whose n-th entry belongs to part n, or an object keyed by part. In
// "[null, 10, 5]" part 2 asks for 10 stars and part 3 for 5: with 7 stars part 3 is open and part
// 2 still locks. A part opens when the stars equal its demand, so 10 stars leave no lock.
TEST_F(TopEdge, StarLockTable) {
  const struct {
    const char* lockMap;
    int stars;
    int part, need;  // part 0: no lock
  } cases[] = {
      {"[]", 0, 0, 0},
      {"[null, 10, 5]", 4, 2, 10},       // the lowest band that asks for more
      {"[null, 10, 5]", 7, 2, 10},
      {"[null, 10, 5]", 10, 0, 0},       // enough stars for both
      {R"({"60": 30, "40": 20, "1200": 99})", 25, 60, 30},  // 40 is open; 1200 is no band
      {R"({"60": 30, "40": 20})", 19, 40, 20},
  };
  for (const auto& c : cases) {
    auto lock = top::lowestLock(Json::parse(c.lockMap), c.stars);
    // A missing lock is folded to part 0, so one comparison checks both whether there is a lock
    // and which part it is on.
    EXPECT_EQ(lock ? lock->part : 0, c.part) << c.lockMap << " " << c.stars;
    if (lock) { EXPECT_EQ(lock->stars, c.need); }
  }
}

// Placeholder, empty and null texts give no row and a plain text does. A text starting with
// "Date:" gives a row just while its date lies ahead, so 2001 and an unreadable date both give
// none.
TEST_F(TopEdge, ToBeContinuedTextsAndDarkWindow) {
  const struct {
    Json text;
    bool row;
  } texts[] = {{"xxx", false}, {"", false}, {nullptr, false}, {"جزر جديدة قريبا", true},
               {"Date:2001-01-01", false}, {"Date:2099-06-01", true}, {"Date:nonsense", false}};
  for (const auto& t : texts) EXPECT_EQ(top::toBeContinued(t.text), t.row) << t.text.dump();

  // A row at 1000, 900 high: dark from 300 above it until 100 above its bottom.
  const struct {
    double o;
    bool dark;
  } offsets[] = {{-1800, false}, {-1799, true}, {-1200, true}, {-701, true}, {-700, false}, {0, false}};
  // The window is open at both ends. For this row the upper edge is -(1000 - 300) = -700 and the
  // lower one -(1000 + 900 - 100) = -1800; both edges themselves are light, and one unit inside
  // either is dark.
  for (const auto& c : offsets) EXPECT_EQ(top::darkWindow(c.o, 1000, 900), c.dark) << c.o;
}

TEST_F(TopEdge, TopRowChoice) {
  // The catalogue's size is read and not written as a number, so the cases around its end stay
  // right when puzzles are added.
  const int N = static_cast<int>(puzzles::count());
  const struct {
    bool toBeCont, allSolved;
    int level;
    const char* online;
    // The to-be-continued flag is decided before the solved flag: with both set the row is
    // ToBeCont or OnlineText, never LastPart. The online text takes over from two levels past the
    // catalogue, so N + 1 still gives ToBeCont, and the text "xxx" turns it off.
    top::TopRow row;
  } cases[] = {
      {true, false, 300, nullptr, top::TopRow::ToBeCont},
      {true, true, N + 1, nullptr, top::TopRow::ToBeCont},
      {true, true, N + 2, nullptr, top::TopRow::OnlineText},
      {true, true, N + 2, "xxx", top::TopRow::ToBeCont},
      {false, true, N, nullptr, top::TopRow::LastPart},
      {false, false, 300, nullptr, top::TopRow::Fences},
  };
  for (const auto& c : cases) {
    // Nothing puts the remote value back after the row that sets it, so the N + 2 row that relies
    // on the default has to stand before the "xxx" row.
    if (c.online) useRemote({{"onlineToBeCont", c.online}});
    // A bare scene object is enough here, because the choice is made from fields set by hand and
    // from the remote values; no list or stage is built.
    scene_map m;
    m.toBeCont = c.toBeCont;
    m.allLevelsSolved = c.allSolved;
    m.currentLevel = c.level;
    EXPECT_EQ(top::topRowOf(m), c.row) << c.level;
  }
  // Beyond the catalogue the online text drops into the top row after a second.
  useRemote({{"onlineToBeCont", "مراحل جديدة قريبا"}});
  scene_map m;
  m.toBeCont = true;
  m.currentLevel = N + 5;
  auto row = platform::display::newGroup(layer());
  ASSERT_TRUE(scene_map::flows().renderTopRow(m, row));
  // Children are counted from 1, so this is the first object that renderTopRow put into the row.
  auto text = std::dynamic_pointer_cast<platform::Text>(row->child(1));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "مراحل جديدة قريبا");
  EXPECT_FALSE(text->isVisible);
  // The text is made at once but hidden; 1500 ms covers the one-second wait and the drop, so that
  // its resting place can be checked: 0.35 * 1422 - 100 = 397.7.
  rt->advance(1500);
  EXPECT_TRUE(text->isVisible);
  EXPECT_NEAR(text->y, 0.35 * 1422 - 100, 1e-6);
  m.currentLevel = 300;  // the to-be-continued row is the scene's own
  EXPECT_FALSE(scene_map::flows().renderTopRow(m, row));
}

// The same lock is tried on both sides of the level limit: at 39 it has no effect, and at 40, the
// limit itself, it cuts the map. Part 5 then becomes the topmost part, and the highest visible
// level is the last one of that part.
TEST_F(TopEdge, TheStarLockEndsTheMapFromItsLevelOn) {
  useRemote({{"starLockMap", R"({"5": 5})"}, {"starsLimitOnLevel", "40"}});
  scene_map* m = openMap(39);
  ASSERT_TRUE(m);
  EXPECT_GT(m->maxPart, 5);
  EXPECT_FALSE(m->reqStars);
  // The pointer is taken anew because openMap ends the first visit; the lock is worked out for the
  // level the new visit opens on.
  m = openMap(40);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->maxPart, 5);
  EXPECT_EQ(m->reqStars, 5);
  // One row more than the five parts that are left.
  EXPECT_EQ(m->list->numRows(), 6);
  EXPECT_EQ(m->maxVisibleLevel, game_map::getPartMaxLevel(5));
}

// Without a star lock the notice rides along with the list, 200 units below its offset: 150 gives
// 350 and 180 gives 380. It has two ways out: dropping back under 100 removes it at once, while
// letting go starts a fade.
TEST_F(TopEdge, APullPastTheTopBringsANoticeThatFollowsAndFades) {
  scene_map* m = openMap(30);
  ASSERT_TRUE(m);
  at(*m, 150);
  auto n = notice(*m);
  ASSERT_TRUE(n);
  EXPECT_EQ(firstText(n), top::kSolveMore);
  EXPECT_DOUBLE_EQ(n->y, 350);
  at(*m, 180);
  EXPECT_EQ(notice(*m), n) << "made once";
  EXPECT_DOUBLE_EQ(n->y, 380);
  at(*m, 90);  // back under 100: gone at once
  // The reference held by the test keeps the object readable after its removal, so the old group
  // and the visit's empty slot can be checked separately.
  EXPECT_TRUE(n->isRemoved());
  EXPECT_FALSE(notice(*m));
  at(*m, 150);
  n = notice(*m);
  ASSERT_TRUE(n);
  at(*m, 150, true);  // let go: it fades towards 250 and goes
  // The visit lets go of the notice as soon as the motion ends, although the group stays on the
  // stage until its fade is over. A new pull in that time therefore does not find the old notice.
  EXPECT_FALSE(notice(*m));
  rt->advance(1000);
  EXPECT_TRUE(n->isRemoved());
}

TEST_F(TopEdge, UnderAStarLockTheNoticeNamesTheStarsAndLiftsTheDailyButton) {
  useRemote({{"starLockMap", R"({"5": 5})"}, {"starsLimitOnLevel", "40"}});
  std::vector<std::string> calls;
  // The hooks just record their calls, so the order of raise and lower can be compared as one
  // list.
  top::dailyButton().raise = [&](scene_map&, double) { calls.push_back("raise"); };
  top::dailyButton().lower = [&](scene_map&) { calls.push_back("lower"); };
  scene_map* m = openMap(40);
  ASSERT_TRUE(m);
  at(*m, 140);
  auto n = notice(*m);
  ASSERT_TRUE(n);
  EXPECT_EQ(firstText(n), top::kLockLine1);
  EXPECT_DOUBLE_EQ(n->y, 250) << "it stays put";
  at(*m, 200);
  EXPECT_DOUBLE_EQ(n->y, 250);
  // Two events past the top have gone by, yet there is a single raise: the button is lifted when
  // the notice is made, not on each event.
  EXPECT_EQ(calls, (std::vector<std::string>{"raise"}));
  at(*m, 200, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"raise", "lower"}));
  // 849 ms and then 2 more bracket the removal, which has to fall after 849 and by 851 ms from
  // letting go.
  rt->advance(849);
  EXPECT_FALSE(n->isRemoved());
  rt->advance(2);
  EXPECT_TRUE(n->isRemoved());
}

// The flags are changed on the open map, so the listener has to read them at each event. The last
// pull, with both cleared, does bring a notice, which shows that the flags held back the earlier
// ones and not the offset.
TEST_F(TopEdge, NoNoticesWithAToBeContinuedRowNorOnceEverythingIsSolved) {
  scene_map* m = openMap(30);
  ASSERT_TRUE(m);
  m->toBeCont = true;
  at(*m, 150);
  EXPECT_FALSE(notice(*m));
  m->toBeCont = false;
  m->allLevelsSolved = true;
  at(*m, 150);
  EXPECT_FALSE(notice(*m));
  m->allLevelsSolved = false;
  at(*m, 150);
  EXPECT_TRUE(notice(*m));
}

// The curtain is made on its first showing and kept for the visit. It goes at 30 units in, so -20
// keeps it and -30 hides it, but it can be hidden only once it is fully shown.
TEST_F(TopEdge, TheCurtainShowsAtTheTopAndGoesThirtyUnitsIn) {
  scene_map* m = openMap(30);
  ASSERT_TRUE(m);
  at(*m, -500);
  EXPECT_FALSE(m->cloudsBlock) << "nothing down in the map";
  at(*m, -2);
  ASSERT_TRUE(m->cloudsBlock);
  auto block = m->cloudsBlock;
  EXPECT_TRUE(block->isShowing);
  // Long enough for the curtain to finish showing. The hide at -30 depends on that, as the end of
  // the test shows by dragging back after just 100 ms.
  rt->advance(700);
  EXPECT_TRUE(block->isShown);
  at(*m, -20);
  EXPECT_TRUE(block->isShowing);
  at(*m, -30);
  EXPECT_FALSE(block->isShowing);
  at(*m, 0);
  EXPECT_TRUE(block->isShowing);
  EXPECT_EQ(m->cloudsBlock, block) << "one curtain a visit";
  // Not yet fully shown: a drag back does not hide it.
  rt->advance(100);
  at(*m, -40);
  EXPECT_TRUE(block->isShowing);
}

// Near the top the position decides and not the direction: -3 brings the curtain even when moving
// back into the map, and -4 does not. A touch that merely begins brings nothing, even at offset 0.
TEST_F(TopEdge, WhatBringsTheCurtain) {
  using Dir = platform::ScrollDirection;
  struct Case {
    const char* what;
    double o;
    TouchPhase phase;
    bool motionEnded;
    Dir direction;
    bool limitReached;
    bool shows;
  };
  const Case cases[] = {
      {"a drag near the top, back into the map", -3, TouchPhase::Moved, false, Dir::Up, false, true},
      {"a drag pushing past the top", 40, TouchPhase::Moved, false, Dir::Down, true, true},
      {"a flick come to rest on the top", 0, TouchPhase::Ended, true, Dir::Down, false, true},
      {"a drag four units into the map", -4, TouchPhase::Moved, false, Dir::Up, false, false},
      {"a drag towards the top in the middle of the map", -600, TouchPhase::Moved, false, Dir::Down, false, false},
      {"a flick towards the top that stops in the map", -600, TouchPhase::Ended, true, Dir::Down, false, false},
      {"a touch that begins at the top", 0, TouchPhase::Began, false, Dir::None, false, false},
  };
  scene_map* m = openMap(30);
  ASSERT_TRUE(m);
  for (const Case& c : cases) {
    // Each case has to start without a curtain. The scene's field may still hold the removed one,
    // so the check below also asks isRemoved, and a later case that shows needs a new curtain in
    // its place.
    if (m->cloudsBlock) m->cloudsBlock->removeSelf();
    m->list->setContentPosition(0, c.o);
    ScrollEvent e;
    e.phase = c.phase;
    e.motionEnded = c.motionEnded;
    e.direction = c.direction;
    e.limitReached = c.limitReached;
    scene_map::flows().listListener(*m, e);
    const bool shows = m->cloudsBlock && !m->cloudsBlock->isRemoved() && m->cloudsBlock->isShowing;
    EXPECT_EQ(shows, c.shows) << c.what;
  }
}

// The hook records each change of the water as a pair, dark and at once, so the length of the list
// counts the crossings. The visit keeps the island's place and the current state, and scrolling
// further on the same side of the edge adds no wave.
TEST_F(TopEdge, TheWaterDarkensOncePerCrossingOfTheMysteryIsland) {
  std::vector<std::pair<bool, bool>> waves;
  top::shipWaves() = [&](bool dark, bool atOnce) { waves.push_back({dark, atOnce}); };
  scene_map* m = openMap(1190);
  ASSERT_TRUE(m);
  // The row depends on the topmost part of this map as well as on the island's own part, so it is
  // worked out again after the map is reopened at another level.
  const int row = scene_map::rowOfPart(m->maxPart, game_map::getPart("mystery")->partIndex);
  const double y = m->list->rowTop(row), h = m->list->rowHeight(row);
  const auto* v = top::visitOf(*m);
  ASSERT_TRUE(v && v->mystery.drawn);
  EXPECT_DOUBLE_EQ(v->mystery.y, y);
  // The first scroll's test ran with the band above the island at the top of the view: still
  // light. The drift towards the level that follows ends inside the window: dark.
  EXPECT_FALSE(v->mystery.dark);
  EXPECT_TRUE(waves.empty());
  rt->advance(3600);
  ASSERT_TRUE(v->mystery.dark);
  EXPECT_EQ(waves, (std::vector<std::pair<bool, bool>>{{true, false}}));
  // The flag and the wave change at the crossing, but the background's colour fades; it is
  // compared only after a second more.
  rt->advance(1000);
  const auto dark = colors::toRGB(colors::darkOcean), ocean = colors::toRGB(colors::oceanColor);
  EXPECT_NEAR(m->bg->fill.r, dark->r, 1e-6);
  // Out of the window and further out: one change back.
  at(*m, -y + 400);
  at(*m, -y + 500);
  EXPECT_EQ(waves.size(), 2u);
  EXPECT_EQ(waves.back(), std::make_pair(false, false));
  rt->advance(1000);
  EXPECT_NEAR(m->bg->fill.b, ocean->b, 1e-6);
  // Half way down the island, inside the window again, so a third wave is recorded and it is a
  // dark one.
  at(*m, -y - h / 2);
  EXPECT_EQ(waves.size(), 3u);
  EXPECT_TRUE(waves.back().first);

  // Past the island the test moves to the war island, which is far away: no change.
  waves.clear();
  m = openMap(1201);
  ASSERT_TRUE(m);
  const int row2 = scene_map::rowOfPart(m->maxPart, game_map::getPart("mystery")->partIndex);
  // For a row more than 300 high this offset lies inside the mystery island's window, so a test
  // still tied to that island would record a wave.
  at(*m, -m->list->rowTop(row2) - 200);
  EXPECT_TRUE(waves.empty());
}

}  // namespace
