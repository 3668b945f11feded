// The mystery island's fog and the war island's layers as the current level rises, drawn in
// their bands of the map on the generated art.
#include <gtest/gtest.h>

#include "map/decor/war_vehicles.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "map/game_map.hpp"
#include "map/map_scenery.hpp"
#include "map/special_islands.hpp"

namespace {

using platform::Ref;

// Fixture that draws a real band of the game map at a chosen level and then follows its island on
// the virtual clock. Tests call drawIsland, find the island object in the drawing, note where its
// mask starts, advance the time and compare. A test that draws several levels removes each drawing
// before the next.
class SpecialIslands : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    map_scenery::install();
  }
  // The band of the island, drawn as a map row at that current level.
  Ref<PartDrawing> drawIsland(const std::string& island, int level) {
    // The level must be set before the drawing, as the island's state is decided when it is
    // rendered.
    setCurrentLevel(level);
    map_part* p = game_map::getPart(island);
    EXPECT_TRUE(p) << island;
    // An ASSERT cannot be used in a function that returns a value, so a missing island gives null
    // and the caller asserts on the result.
    return p ? game_map::renderPart(p->partIndex, layer(), false) : nullptr;
  }
  // Returns the first direct child of that type, or null if there is none.
  template <class T>
  static Ref<T> find(const Ref<PartDrawing>& d) {
    for (const auto& c : d->children())
      if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
  }
  // Names the picture an item currently shows; an item without one gives an empty string, which
  // fails the comparison without a crash.
  static std::string pictureOf(const FoggedItem& f) { return f.img ? f.img->file : ""; }
};

TEST_F(SpecialIslands, BelowTheMysteryIslandEverythingStaysInTheFog) {
  auto d = drawIsland("mystery", 1186);
  auto m = find<MysteryIsland>(d);
  ASSERT_TRUE(m);
  ASSERT_EQ(m->fogItems.size(), 21u);
  ASSERT_TRUE(m->darkIsland && m->darkIsland->mask);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::Image>(m->darkIsland)->file, "res/map2/fog/mystery.png");
  const double start = m->darkIsland->mask->y;
  EXPECT_NEAR(start, m->darkIsland->height() / 368, 1e-9);
  // The mask is scaled to the island picture: a quarter of its width horizontally.
  EXPECT_NEAR(m->darkIsland->mask->scaleX, m->darkIsland->width() / 4, 1e-9);
  // Well beyond the 3400 ms that the fog needs when it does withdraw, so a late start would be
  // noticed.
  rt->advance(6000);
  EXPECT_DOUBLE_EQ(m->darkIsland->mask->y, start);
  for (const auto& f : m->fogItems) {
    EXPECT_TRUE(f->fogged) << f->item;
    EXPECT_EQ(pictureOf(*f), "res/map2/fog/" + f->item + "_fog.png");
  }
}

TEST_F(SpecialIslands, TheFogWithdrawsToTheCurrentLevel) {
  for (int level : {1187, 1194}) {
    auto d = drawIsland("mystery", level);
    auto m = find<MysteryIsland>(d);
    ASSERT_TRUE(m);
    // The expected line comes from the level's own spot on the map, independently of the island
    // object.
    const auto spot = game_map::getLevelPosInPart(m->partIndex, level);
    ASSERT_TRUE(spot);
    const double line = spot->y;  // a content width of 800
    EXPECT_DOUBLE_EQ(m->getCurrPosition(), line);
    const double H = m->darkIsland->height();
    const double start = m->darkIsland->mask->y;
    // The mask waits at least 1400 ms before it moves, and by 3400 ms it has arrived.
    rt->advance(1400);
    EXPECT_DOUBLE_EQ(m->darkIsland->mask->y, start);
    rt->advance(2000);
    // The mask moves up by the part of the picture below the line, less 50. With a height of 1000
    // and a line at 400 it would end at -550.
    EXPECT_NEAR(m->darkIsland->mask->y, -(H - line) + 50, 1e-6);
    // Objects lower on the band than the line turn dark 1.8 s after the drawing; the rest stay.
    int unfogged = 0;
    for (const auto& f : m->fogItems) {
      // The comparison is strict, so an object exactly on the line keeps its fog.
      EXPECT_EQ(f->fogged, !(f->y > line)) << f->item << " at " << f->y;
      if (!f->fogged) {
        ++unfogged;
        EXPECT_EQ(pictureOf(*f), "res/map2/fog/" + f->item + "_dark.png");
        EXPECT_NEAR(f->img->alpha, 1, 1e-9);
      }
    }
    // At this level the line runs through the island, so there must be objects on both sides of
    // it. For 1187 no such split is demanded.
    if (level == 1194) {
      EXPECT_GT(unfogged, 0);
      EXPECT_LT(unfogged, 21);
    }
    // The next level is drawn on the same layer, so the old drawing has to go first.
    d->removeSelf();
  }
}

TEST_F(SpecialIslands, PastTheMysteryIslandItTurnsGreen) {
  auto d = drawIsland("mystery", 1201);
  auto m = find<MysteryIsland>(d);
  ASSERT_TRUE(m);
  // With the island passed the line is at the top, 0, so the fog formula gives -H + 50.
  EXPECT_DOUBLE_EQ(m->getCurrPosition(), 0);
  // Compares the objects themselves: no separate dark picture is made here, unlike at the lower
  // levels.
  EXPECT_EQ(m->darkIsland, d->bg) << "the island's own picture withdraws under the green one";
  const double H = m->darkIsland->height();
  rt->advance(3400);
  EXPECT_NEAR(m->darkIsland->mask->y, -H + 50, 1e-6);
  for (const auto& f : m->fogItems) {
    EXPECT_FALSE(f->fogged);
    EXPECT_EQ(pictureOf(*f), "res/map2/fog/" + f->item + "_green.png") << "the green picture is on top";
    EXPECT_NEAR(f->img->alpha, 1, 1e-9);
  }
}

TEST_F(SpecialIslands, AnObjectOnTheFogLineStaysFogged) {
  auto item = FoggedItem::create({layer(), "well", 100, 300, true});
  // The item stands at y 300, exactly on this line, and is left alone. Half a unit higher, 300 >
  // 299.5 holds and it is unfogged.
  item->fogLine(300);
  EXPECT_TRUE(item->fogged);
  item->fogLine(299.5, 0);
  // The flag changes during the call, while the new picture is checked only after time has passed.
  EXPECT_FALSE(item->fogged);
  rt->advance(1000);
  EXPECT_EQ(item->img->file, "res/map2/fog/well_dark.png");
  item->unfog(0);  // once only
  // A repeated unfog must not stack a third picture on the two already there.
  EXPECT_EQ(item->numChildren(), 2);
}

TEST_F(SpecialIslands, TheWarIslandsLayersFollowTheLevel) {
  // Before the island's levels count, the mask rests; within them it stops at the current level;
  // past them it goes all the way.
  const struct {
    int level;
    bool moves, passed;
  } cases[] = {{1541, false, false}, {1550, true, false}, {1563, true, true}};
  for (const auto& c : cases) {
    auto d = drawIsland("war", c.level);
    ASSERT_TRUE(d);
    auto* war = map_scenery::warIslandOf(*d);
    ASSERT_TRUE(war) << c.level;
    EXPECT_EQ(warIslandPassed(), c.passed);
    ASSERT_TRUE(war->peaceIsland);
    // The offsets must match the background exactly, so that the layers lie on the island's
    // picture.
    EXPECT_EQ(war->offsetX, d->bg->x);
    EXPECT_EQ(war->offsetY, d->bg->y);
    // The peace layer lies beneath the war layer, which holds the burning tree.
    auto dark = std::dynamic_pointer_cast<platform::Group>(war->darkIsland);
    ASSERT_TRUE(dark && dark->mask);
    // Children are drawn in index order, so the lower index lies beneath.
    EXPECT_LT(war->indexOf(war->peaceIsland.get()), war->indexOf(dark.get()));
    bool fire = false;
    for (const auto& ch : dark->children()) fire = fire || ch->name == "treeFire";
    EXPECT_TRUE(fire);
    // The start is read before the clock moves, as each level makes a new mask.
    const double start = dark->mask->y, H = d->bg->height();
    // 500 ms of waiting and 2000 ms of moving, a shorter wait than on the mystery island.
    rt->advance(500 + 2000);
    if (!c.moves) {
      EXPECT_DOUBLE_EQ(dark->mask->y, start) << c.level;
    } else {
      // Once passed, the line is 0 and the mask ends at -H + 50.
      const double line = c.passed ? 0 : war->getCurrPosition();
      EXPECT_NEAR(dark->mask->y, -(H - line) + 50, 1e-6) << c.level;
    }
    d->removeSelf();
  }
}

TEST_F(SpecialIslands, TheWarIslandsVehiclesAndPlaneFollowItsPeace) {
  for (int level : {1550, 1563}) {
    auto d = drawIsland("war", level);
    ASSERT_TRUE(d);
    auto* war = map_scenery::warIslandOf(*d);
    ASSERT_TRUE(war);
    auto dark = std::dynamic_pointer_cast<platform::Group>(war->darkIsland);
    // The tank is a Car too, so the type alone cannot tell the two apart; the layer searched and
    // the name do that.
    auto carIn = [](const Ref<platform::Group>& g) -> Ref<Car> {
      for (const auto& c : g->children())
        if (auto car = std::dynamic_pointer_cast<Car>(c)) return car;
      return nullptr;
    };
    // Both vehicles exist at both levels, one in the war layer and one in the peace layer.
    auto tank = carIn(dark), car = carIn(war->peaceIsland);
    ASSERT_TRUE(tank && car) << level;
    EXPECT_EQ(tank->name, "tank");
    EXPECT_EQ(car->name, "1");
    Ref<Plane> plane;
    // The plane is a child of the whole drawing and not of either island layer.
    for (const auto& c : d->children())
      if (auto p = std::dynamic_pointer_cast<Plane>(c)) plane = p;
    ASSERT_TRUE(plane);
    // Level 1563 is the first at peace in this test, for the plane as well as for the flock below.
    EXPECT_EQ(plane->isWar, level < 1563) << level;
    bool flock = false;
    // The birds are part of the peace layer, but they are added only once the war is over.
    for (const auto& c : war->peaceIsland->children()) flock = flock || c->name == "birds";
    EXPECT_EQ(flock, level >= 1563) << level;
    d->removeSelf();
  }
}

}  // namespace
