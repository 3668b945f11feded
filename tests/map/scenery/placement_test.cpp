// The scenery placement of the ambient kinds: which pass makes what, the conversions of x and
// y, the decoration scale, and what the home backdrop and the postcard change.
#include <gtest/gtest.h>

#include "map/drawing/drawing_fixture.hpp"
#include "map/map_nature.hpp"
#include "map/map_part.hpp"
#include "map/map_scenery.hpp"

namespace {

using platform::Json;
using platform::Ref;
using Mode = PartDrawing::Mode;

// Fixture that feeds hand-written nature lists to the two drawing passes and inspects what lands
// in the drawing. A test makes a band, makes an empty drawing in the wanted mode, runs
// drawNatureBelow and drawNatureAbove on them, then looks children up by name. The scenery is
// installed before anything is drawn, and again after each restart.
class Placement : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    map_scenery::install();
  }
  // The band is built directly and not taken from the game map, so replacing its nature list
  // leaves the real map alone. The island name matters, because the home backdrop treats some
  // islands differently.
  std::shared_ptr<map_part> band(const std::string& island, const char* nature) {
    auto p = map_part::create(3, island, 800, 900, 20, nullptr);
    p->nature = Json::parse(nature);
    return p;
  }
  // The drawing starts without children, so child counts measure just what the passes add. The
  // mode is stored here and is also passed to each pass; a test must keep the two equal.
  Ref<PartDrawing> drawing(Mode mode = Mode::Row) {
    auto d = std::make_shared<PartDrawing>();
    d->mode = mode;
    platform::display::place(d, layer());
    return d;
  }
  // A null group gives an empty list, so a missing group shows up as a failed count and not as a
  // crash.
  static std::vector<Ref<platform::DisplayObject>> named(const Ref<platform::Group>& g, const std::string& name) {
    std::vector<Ref<platform::DisplayObject>> out;
    if (!g) return out;
    for (const auto& c : g->children())
      if (c->name == name) out.push_back(c);
    return out;
  }
  // Reads the first cloud of the cluster, after its random raise. The argument must be a cluster
  // group with at least one cloud.
  static double cloudSpeed(const Ref<platform::DisplayObject>& cluster, const char* axis) {
    auto g = std::dynamic_pointer_cast<platform::Group>(cluster);
    return g->child(1)->userData[axis].get<double>();
  }
};

TEST_F(Placement, EachPassMakesOnlyItsOwnKinds) {
  auto above = band("sea", R"([["cloud", 100, 300], ["birds", null, 200, 4], ["dino", 300, 10],
                               ["balloon", 500, 400, 1], ["snow", 400, 0, {"maxParticles": 10}]])");
  auto below = band("sea", R"([["lighthouse", 200, 300], ["coloumn", 500, 400], ["waterfall", 600, 100],
                               ["trees", [[1, 10, 10]]], ["nothing", 1, 2]])");
  auto d = drawing();
  // Each list first goes through the wrong pass, which must leave the drawing empty. Afterwards
  // the right passes fill the same drawing.
  map_nature::drawNatureBelow(*above, d, Mode::Row);
  EXPECT_EQ(d->numChildren(), 0);
  map_nature::drawNatureAbove(*below, d, Mode::Row, false);
  EXPECT_EQ(d->numChildren(), 0);

  map_nature::drawNatureAbove(*above, d, Mode::Row, false);
  EXPECT_EQ(named(d, "clouds").size(), 1u);
  EXPECT_EQ(named(d, "birds").size(), 1u);
  EXPECT_EQ(named(d, "dino").size(), 1u);
  EXPECT_EQ(named(d, "balloon").size(), 1u);
  // Clouds, birds, dinosaur, balloon and snow make five.
  EXPECT_EQ(d->numChildren(), 5);  // and the snow
  map_nature::drawNatureBelow(*below, d, Mode::Row);
  EXPECT_EQ(named(d, "lighthouse").size(), 1u);
  EXPECT_EQ(named(d, "coloumn").size(), 1u);
  EXPECT_EQ(named(d, "trees").size(), 1u);
  // Lighthouse, column, waterfall and trees add four to the five already there.
  EXPECT_EQ(d->numChildren(), 9);  // and the waterfall; the unknown kind makes nothing
}

TEST_F(Placement, PositionsAndTheDecorationScaleFollowTheWidth) {
  const char* nature = R"([["lighthouse", 400, 300], ["cloud", 500, 200, 1, 2, 0], ["balloon", 100, 400, 2],
                           ["trees", [[1, 100, 50]]]])";
  // k is the width divided by 800 and converts x. The decoration scale equals k on the wide
  // screen, but on the narrow one it shrinks far less: 0.94 against 0.8.
  const struct {
    double width, k, scale;
  } widths[] = {{800, 1, 1}, {640, 0.8, 0.94}, {960, 1.2, 1.2}};
  for (const auto& w : widths) {
    // The width belongs to the runtime, so a new one is started for each case, and the band and
    // drawing are made after it.
    restart(w.width);
    map_scenery::install();
    auto p = band("sea", nature);
    auto d = drawing();
    map_nature::drawNatureBelow(*p, d, Mode::Row);
    map_nature::drawNatureAbove(*p, d, Mode::Row, false);
    auto house = named(d, "lighthouse").at(0);
    // 400 becomes 320 at a width of 640 and 480 at 960.
    EXPECT_DOUBLE_EQ(house->x, 400 * w.k) << w.width;
    EXPECT_DOUBLE_EQ(house->y, 300) << "a map row keeps y";
    EXPECT_NEAR(house->xScale, w.scale, 1e-9) << w.width;
    auto cloud = named(d, "clouds").at(0);
    EXPECT_DOUBLE_EQ(cloud->x, 500 * w.k);
    EXPECT_NEAR(cloud->yScale, w.scale, 1e-9);
    auto balloon = named(d, "balloon").at(0);
    EXPECT_NEAR(balloon->yScale, w.scale, 1e-9);
    auto trees = std::dynamic_pointer_cast<platform::Group>(named(d, "trees").at(0));
    EXPECT_DOUBLE_EQ(trees->xScale, 1) << "trees are not scaled";
    // The places of trees are converted although their size is not: 100 becomes 80 or 120.
    EXPECT_DOUBLE_EQ(trees->child(1)->x, 100 * w.k);
  }
}

TEST_F(Placement, TheBackdropAndThePostcardChangeTheirScenery) {
  // The two clouds differ only in place, one above y 80 and one below it, which matters for the
  // postcard.
  const char* nature = R"([["cloud", 100, 50, 1, 3, 1], ["cloud", 300, 200, 1, 3, 1], ["birds", null, 300, 3],
                           ["lighthouse", 200, 500], ["coloumn", 400, 500], ["waterfall", 600, 500]])";
  // Home backdrop: no flocks; clouds drift at 80 and -30 (but on "russia"); the standing
  // decorations go into the nature group, their y converted.
  restart(640);
  map_scenery::install();
  auto home = drawing(Mode::Main);
  auto p = band("morocco", nature);
  map_nature::drawNatureBelow(*p, home, Mode::Main);
  map_nature::drawNatureAbove(*p, home, Mode::Main, false);
  EXPECT_TRUE(named(home, "birds").empty());
  ASSERT_TRUE(home->natGroup);
  EXPECT_EQ(named(home->natGroup, "lighthouse").size(), 1u);
  EXPECT_EQ(named(home->natGroup, "coloumn").size(), 1u);
  // The waterfall is the third.
  EXPECT_EQ(home->natGroup->numChildren(), 3);
  // At a width of 640 the factor is 0.8, so 500 becomes 400, whereas a map row would keep 500.
  EXPECT_DOUBLE_EQ(named(home->natGroup, "lighthouse")[0]->y, 500 * 0.8);
  // Clouds stay direct children of the drawing, even on the home backdrop.
  auto clouds = named(home, "clouds");
  ASSERT_EQ(clouds.size(), 2u);
  for (const auto& c : clouds) {
    // 80 and -30 replace the list's 3 and 1 before the random raise, so the speeds start at 93.3
    // and -35.
    EXPECT_GE(cloudSpeed(c, "xSpeed"), 80 * 7 / 6.0 - 1e-9);
    EXPECT_LE(cloudSpeed(c, "ySpeed"), -30 * 7 / 6.0 + 1e-9);
  }
  auto russia = band("russia", nature);
  auto cold = drawing(Mode::Main);
  map_nature::drawNatureAbove(*russia, cold, Mode::Main, false);
  // Here the list's 3 is kept, raised to 5 at most, far below the 93.3 of the other islands.
  EXPECT_LE(cloudSpeed(named(cold, "clouds").at(0), "xSpeed"), 3 * 10 / 6.0 + 1e-9);

  // The same band as a map row afterwards: the list's own values.
  auto row = drawing(Mode::Row);
  // Reuses the band already drawn as a backdrop: the replaced speeds must not have been written
  // into its list.
  map_nature::drawNatureAbove(*p, row, Mode::Row, false);
  EXPECT_LE(cloudSpeed(named(row, "clouds").at(0), "xSpeed"), 3 * 10 / 6.0 + 1e-9);
  EXPECT_EQ(named(row, "birds").size(), 1u);

  // Postcard: a cloud above 80 is left out.
  auto card = drawing(Mode::Postcard);
  map_nature::drawNatureAbove(*p, card, Mode::Postcard, false);
  auto cardClouds = named(card, "clouds");
  ASSERT_EQ(cardClouds.size(), 1u);
  // The cloud at y 50 is dropped. The other keeps its y of 200 although the screen is 640 wide.
  EXPECT_DOUBLE_EQ(cardClouds[0]->y, 200);
}

TEST_F(Placement, TheBandOfTheCurrentLevelHasSingleSlowClouds) {
  auto p = band("sea", R"([["cloud", 300, 200, 3, 5, 0]])");
  auto d = drawing();
  // The last argument marks the band as holding the current level.
  map_nature::drawNatureAbove(*p, d, Mode::Row, true);
  auto g = std::dynamic_pointer_cast<platform::Group>(named(d, "clouds").at(0));
  ASSERT_EQ(g->numChildren(), 1);
  // The list asks for three clouds at speed 5. One is made, at 5 / 5 = 1 and raised to 1.67 at
  // most; at full speed it would be at least 5.83.
  EXPECT_LE(g->child(1)->userData["xSpeed"].get<double>(), 1 * 10 / 6.0 + 1e-9);
}

}  // namespace
