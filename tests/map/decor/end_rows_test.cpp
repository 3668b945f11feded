// The rows above the last band: the to-be-continued countdown and message, the random-level
// button of the last row (its draw, its single use, the level it opens) and the finale.
#include <set>

#include "foundation/time/date.hpp"
#include "foundation/time/network_clock.hpp"
#include "map/decor/decor_fixture.hpp"
#include "map/decor/end_rows.hpp"
#include "map/flag.hpp"
#include "map/map_scenery.hpp"
#include "map/scene_reference.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "ui/buttons/popup_button.hpp"

using platform::Json;
using platform::Ref;

namespace {

class EndRowsTest : public map_tests::DecorTest {
 protected:
  static Ref<platform::DisplayObject> childNamed(const platform::Group& g, const std::string& name) {
    for (const auto& c : g.children())
      if (c->name == name) return c;
    return nullptr;
  }
  Ref<platform::Group> row() { return platform::display::newGroup(layer()); }
  // "Date:" followed by the time `seconds` from now. The date is written to the second, so the
  // clock is first moved on to a whole second: a fraction left over would count down a second
  // less once setting the remote values has moved the clock a few frames on.
  std::string dateIn(double seconds) {
    const int ticks = NetworkClock::localTime().getticks();
    if (ticks > 0) rt->advance((1000000 - ticks + 999) / 1000);
    date when = NetworkClock::localTime();
    when.addseconds(seconds);
    return "Date:" + when.fmt("%Y-%m-%d %H:%M:%S");
  }
};

TEST_F(EndRowsTest, CountdownTextsAndFlagRows) {
  struct Case {
    long long seconds;
    int days;
    const char* clock;
  };
  const Case cases[] = {{93784, 1, "02:03:04"}, {59, 0, "00:00:59"}, {86400, 1, "00:00:00"}, {3 * 86400 - 1, 2, "23:59:59"}};
  for (const auto& c : cases) {
    const auto r = end_rows::split(c.seconds);
    EXPECT_EQ(r.days, c.days) << c.seconds;
    EXPECT_EQ(r.clock, c.clock) << c.seconds;
  }

  // 800 wide: six flags a row, three rows 150 apart.
  const auto spots = end_rows::flagSpots(800, 1422, 1, 18);
  std::set<double> ys;
  for (const auto& p : spots) ys.insert(p.y);
  EXPECT_EQ(ys, (std::set<double>{952, 1102, 1252}));
  EXPECT_NEAR(spots[5].x, 0.75 * 800 / 7 + 5 * 800 / 7.0, 1e-9);
  EXPECT_NEAR(spots[6].x, 0.75 * 800 / 7, 1e-9);
}

TEST_F(EndRowsTest, ToBeContinuedCountsDownToTheNextIsland) {
  // The clock on the runtime's time, which only the test moves (unsynced, it reads the
  // machine's clock, which a loaded machine moves on between the date and the drawing).
  NetworkClock::trustWallClock();
  NetworkClock::sync();
  rt->runUntilIdle();
  useRemote({{"toBeContText", dateIn(93784)}, {"starLockMap", R"({"107": 45})"}});
  int elapsed = 0;
  auto c = end_rows::renderToBeCont(row(), [&elapsed] { ++elapsed; });
  ASSERT_TRUE(c->dayCount && c->clock && c->band);
  EXPECT_EQ(c->dayCount->text(), "1");
  EXPECT_EQ(c->clock->text(), "02:03:04");
  ASSERT_TRUE(c->stars);  // lastIsland 53: the lock of band 107
  EXPECT_EQ(c->stars->text(), end_rows::starsLine(45));
  EXPECT_FALSE(c->isVisible);  // enters after 1000 ms
  rt->advance(1000);
  EXPECT_TRUE(c->isVisible);
  EXPECT_EQ(c->clock->text(), "02:03:03");
  rt->advance(500);
  EXPECT_DOUBLE_EQ(c->y, 0.35 * 1422 - 100);

  restart(800);
  useRemote({{"toBeContText", dateIn(3)}});
  auto soon = end_rows::renderToBeCont(row(), [&elapsed] { ++elapsed; });
  EXPECT_FALSE(soon->stars);  // no lock for band 107
  rt->advance(3000);
  EXPECT_EQ(elapsed, 1);
  EXPECT_FALSE(soon->countDown);
  EXPECT_EQ(soon->clock->text(), "00:00:00");
  rt->advance(5000);
  EXPECT_EQ(elapsed, 1);
}

TEST_F(EndRowsTest, PastDateLeavesTheRowEmptyAndOtherTextsShowAsTheyAre) {
  useRemote({{"toBeContText", dateIn(-60)}});
  auto r = row();
  auto past = end_rows::renderToBeCont(r, [] { FAIL() << "nothing to count"; });
  EXPECT_TRUE(past->empty);
  EXPECT_EQ(past->numChildren(), 0);
  EXPECT_EQ(r->numChildren(), 1);  // no band
  rt->advance(3000);
  EXPECT_TRUE(past->isVisible);
  EXPECT_DOUBLE_EQ(past->xScale, 1);  // no entrance, no beat

  restart(800);
  useRemote({{"toBeContText", "جزر جديدة قريباً"}});
  auto text = end_rows::renderToBeCont(row(), {});
  ASSERT_TRUE(text->message);
  EXPECT_EQ(text->message->text(), "جزر جديدة قريباً");
  EXPECT_DOUBLE_EQ(text->message->wrapWidth(), 0.8 * 800);
  EXPECT_FALSE(text->countDown);
}

TEST_F(EndRowsTest, FinaleRaisesEighteenFlagsAndSoundsTwelveFireworks) {
  auto p = end_rows::renderLastPart(row(), false, "finale", 1422);
  ASSERT_EQ(p->flags.size(), 18u);
  ASSERT_TRUE(p->all && p->allText);
  EXPECT_TRUE(p->waves);
  EXPECT_DOUBLE_EQ(p->flags[0]->y, 1422 - 470);
  rt->advance(13 * end_rows::kFireworkEvery + 10);
  EXPECT_EQ(p->fireworks, 13);
  int fireworkSounds = 0;
  for (const char* f : {"f1.mp3", "f3.mp3", "f4.mp3", "f5.mp3"}) fireworkSounds += played(f);
  EXPECT_EQ(fireworkSounds, 12);  // fireSoundTimes
  EXPECT_EQ(played("tada.mp3"), 1);
  EXPECT_FALSE(childNamed(*p, "birds"));  // no scenery installed: no flock

  // With the scenery's kinds in place, the finale has its flock at y 800.
  map_scenery::install();
  auto withBirds = end_rows::renderLastPart(row(), false, "finale", 1422);
  auto flock = childNamed(*withBirds, "birds");
  ASSERT_TRUE(flock);
  EXPECT_DOUBLE_EQ(flock->y, 800);

  auto waves = end_rows::renderLastPart(row(), true, "finale", 1422);
  EXPECT_TRUE(waves->waves);
  EXPECT_TRUE(waves->flags.empty());
}

// --- The random level, on the world map ---------------------------------------------------

struct BoardStandIn : platform::Scene {
  static inline Json lastParams;
  void create(const Json& params) override { lastParams = params; }
};

TEST_F(EndRowsTest, RandomButtonDrawsOnceAndOpensTheLevelDrawnLast) {
  scene_map::registerScene();
  scene_reference::registerScene();
  rt->scenes().registerScene("scene_board", [] { return std::make_unique<BoardStandIn>(); });
  rt->scenes().registerScene("scene_main_menu", [] { return std::make_unique<platform::Scene>(); });
  BoardStandIn::lastParams = nullptr;
  const int last = int(puzzles::count());
  setCurrentLevel(last + 1);
  rt->scenes().go(scene_map::kName);
  rt->advance(3000);
  auto* m = dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName));
  ASSERT_TRUE(m && m->allLevelsSolved);
  EXPECT_DOUBLE_EQ(m->list->rowHeight(1), 1422 / 1.9);
  m->list->scrollToIndex(1, 0);
  rt->advance(100);
  auto top = m->list->rowGroup(1);
  ASSERT_TRUE(top && top->numChildren() > 0);
  auto p = std::dynamic_pointer_cast<end_rows::LastPart>(top->child(1));
  ASSERT_TRUE(p && p->button && p->label);

  tap(p->button);
  EXPECT_TRUE(p->drawing);
  rt->advance(end_rows::kDrawTick);
  auto label = std::static_pointer_cast<platform::Text>(p->label);
  EXPECT_DOUBLE_EQ(label->fontSize(), 52);
  rt->advance(12 * end_rows::kDrawTick);
  const int drawn = p->drawn;
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, last);
  EXPECT_EQ(label->text(), std::to_string(drawn));
  tap(p->button);  // a second tap does nothing
  EXPECT_EQ(p->drawTimer.count(), 13);
  rt->advance(6 * end_rows::kDrawTick);
  EXPECT_EQ(p->drawn, drawn);  // ticks 14 to 19 draw nothing
  rt->advance(800 + 1200 + 500);
  ASSERT_TRUE(BoardStandIn::lastParams.is_object());
  EXPECT_EQ(BoardStandIn::lastParams.value("puzzleIndex", 0), drawn);
  EXPECT_EQ(BoardStandIn::lastParams.value("randomPuzzle", false), true);
}

}  // namespace
