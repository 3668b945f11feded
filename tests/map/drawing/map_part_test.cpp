// Drawing one band of the map: what goes in and in which order, where the drawing stops, the
// flag's state, the bobbing, the fences, the three modes and the heads.
#include <gtest/gtest.h>

#include "foundation/stores/app_settings.hpp"
#include "map/flag.hpp"
#include "map/level_button.hpp"
#include "map/map_part.hpp"
#include "map/sea_part.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/input/input.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "map/drawing/drawing_fixture.hpp"

namespace {

using map_spots::FlagSpot;
using map_spots::LevelSpot;
using map_tests::DrawingTest;
using Mode = PartDrawing::Mode;
using platform::Ref;

// Builds a band, draws it into the fixture's layer and checks the returned PartDrawing. island()
// and sea() make the part, draw() renders it and numbers() reduces its buttons to level numbers.
// The current level must be set before draw(), because the drawing takes its order, its flag state
// and its heads from it.
class MapPartTest : public DrawingTest {
 protected:
  // Morocco's band as the map has it: levels 6 to 10 here, award level 8, a flag.
  std::shared_ptr<map_part> island(int first = 6, int count = 5) {
    // The listener captures the fixture and writes to taps, so a test can see which part, level
    // and button a tap reached.
    auto p = map_part::create(2, "morocco", 850, 890, first, [this](map_part& part, int n, const Ref<platform::Group>& b) {
      taps.push_back({part.partIndex, n, b->name});
    });
    std::vector<LevelSpot> spots;
    // With the defaults, level 6 stands at (150, 700) and level 10 at (630, 300): each button is
    // 120 further right and 100 higher. Only the first spot is marked to bob.
    for (int i = 0; i < count; ++i) spots.push_back({150.0 + 120 * i, 700.0 - 100 * i, i == 0});
    // The extra spot is the one before the band's first level. Its y of 990 lies beyond the band's
    // height of 890, so it belongs to the band below.
    p->setLevels(spots, LevelSpot{400, 990});
    std::vector<map_spots::HeadSpot> heads;
    for (const auto& s : spots) heads.push_back({s.x + 40, s.y});
    p->setHeadLocations(heads, map_spots::HeadSpot{440, 990});
    p->setFlag(FlagSpot{710, 288, "", 0});
    // The award level follows the first level, so island() gives 8 and island(550, 5) gives 552.
    // It is the third button in either case.
    p->awardFor = first + 2;
    p->awardToken = "morocco";
    return p;
  }
  // A sea band has no tap listener, no spot before its first level, no flag and no award.
  std::shared_ptr<map_part> sea(int first, std::vector<LevelSpot> spots) {
    auto p = map_part::create(1, "sea", 800, 400, first, nullptr);
    p->setLevels(std::move(spots), std::nullopt);
    return p;
  }
  Ref<PartDrawing> draw(map_part& p, bool wavesOnly = false, Mode mode = Mode::Row) {
    return p.renderInGroup(layer(), wavesOnly, mode);
  }
  static std::vector<int> numbers(const PartDrawing& d) {
    std::vector<int> v;
    for (const auto& b : d.levels) v.push_back(b->level);
    return v;
  }
  struct Tap {
    int part, level;
    std::string button;
    // EXPECT_EQ compares whole vectors of taps, which needs this equality.
    bool operator==(const Tap&) const = default;
  };
  std::vector<Tap> taps;
};

// Level 7 lies inside the band of levels 6 to 10 but before the award level 8, so this drawing
// holds the current level while its flag has not been earned.
TEST_F(MapPartTest, AnIslandBandDrawsSeaIslandFlagButtonsThenHeads) {
  setCurrentLevel(7);
  auto p = island();
  p->nature = platform::Json::parse(R"([["image", "canada_tower.png", 600, 400], ["cloud", 1, 2]])");
  map_part::setLevelHeadsMaker([](map_part&, const Ref<platform::Group>& heads, const map_part::LevelHeads& at) {
    auto h = platform::display::newCircle(heads, at.headSpot.x, at.headSpot.y, 20);
    h->name = "head:" + std::to_string(at.level);
  });
  auto d = draw(*p);
  EXPECT_EQ(d->partIndex, 2);
  ASSERT_TRUE(d->waves && d->bg && d->flag);
  EXPECT_DOUBLE_EQ(d->bandHeight, 890);
  // The sea is centred on 800 units of width, not on the island's 850; its y is half the band's
  // height of 890.
  EXPECT_DOUBLE_EQ(d->waves->x, 400);
  EXPECT_DOUBLE_EQ(d->waves->y, 445);
  EXPECT_DOUBLE_EQ(std::static_pointer_cast<SeaPart>(d->waves)->water->alpha, 0.75);
  EXPECT_EQ(d->bg->file, "res/map2/morocco.png");
  EXPECT_DOUBLE_EQ(d->bg->width(), 850);
  EXPECT_DOUBLE_EQ(d->bg->height(), 890);
  EXPECT_DOUBLE_EQ(d->bg->effect->params.at("amplitude"), 1);
  EXPECT_EQ(d->island, "morocco");
  EXPECT_DOUBLE_EQ(d->flag->x, 710);
  EXPECT_EQ(numbers(*d), (std::vector<int>{6, 7, 8, 9, 10}));
  EXPECT_EQ(d->awardLevel, d->levels[2]);
  EXPECT_TRUE(d->holdsCurrentLevel);
  EXPECT_TRUE(d->complete);

  // Bottom to top: the sea, the island, the flag, the scenery below, the buttons, the heads.
  auto heads = p->headsGroup();
  ASSERT_TRUE(heads);
  // Three for sea, island and flag, one for the scenery image, five buttons and one heads group.
  // The cloud entry in nature adds no child to the band.
  ASSERT_EQ(d->numChildren(), 3 + 1 + 5 + 1);
  // Child indices start at 1, so the sea is the bottom child.
  EXPECT_EQ(d->indexOf(d->waves.get()), 1);
  EXPECT_EQ(d->indexOf(d->bg.get()), 2);
  EXPECT_EQ(d->indexOf(d->flag.get()), 3);
  EXPECT_EQ(std::static_pointer_cast<platform::Image>(d->child(4))->file, "res/map2/canada_tower.png");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(d->child(5 + i)->name.rfind("level:", 0), 0u);
  EXPECT_EQ(d->indexOf(heads.get()), 10);
  EXPECT_EQ(heads->numChildren(), 1);  // no leaderboard data: the current level only
  EXPECT_EQ(heads->child(1)->name, "head:7");
}

TEST_F(MapPartTest, ThePreviousLevelLiesAboveTheCurrentOne) {
  setCurrentLevel(9);
  // In a band starting at 6, levels[2] is 8, levels[3] is 9 and levels[4] is 10. Insertion order
  // alone would put 8 below 9, so the first check holds only if 8 was raised.
  auto d = draw(*island());
  EXPECT_GT(d->indexOf(d->levels[2].get()), d->indexOf(d->levels[3].get()));  // 8 above 9
  EXPECT_LT(d->indexOf(d->levels[3].get()), d->indexOf(d->levels[4].get()));  // 10 above 9, as inserted
  setCurrentLevel(6);  // the band's first level: nothing before it to bring up
  auto first = draw(*island());
  EXPECT_LT(first->indexOf(first->levels[0].get()), first->indexOf(first->levels[1].get()));
}

TEST_F(MapPartTest, DrawingEndsAtTheLastPlayableLevel) {
  const int last = static_cast<int>(puzzles::count());
  setCurrentLevel(last);
  // A maker is installed so that the absence of a heads group below comes from the band being cut
  // short, not from having nothing to make heads with.
  map_part::setLevelHeadsMaker([](map_part&, const Ref<platform::Group>&, const map_part::LevelHeads&) {});
  // Five spots ask for last - 2 to last + 2, but only three of those levels exist.
  auto p = island(last - 2, 5);
  auto d = draw(*p);
  EXPECT_EQ(numbers(*d), (std::vector<int>{last - 2, last - 1, last}));
  EXPECT_FALSE(d->complete);
  EXPECT_FALSE(p->headsGroup());  // a band cut short gets no heads

  // Two dynamic levels extend the end to last + 2 for a part marked dynamic. The fifth spot would
  // be last + 3 and stays undrawn.
  useRemote({{"dynamicLevels", "2"}});
  auto online = sea(last - 1, {{100, 100}, {200, 200}, {300, 300}, {400, 400}, {500, 500}});
  online->dynamic = true;
  EXPECT_EQ(numbers(*draw(*online)), (std::vector<int>{last - 1, last, last + 1, last + 2}));
}

TEST_F(MapPartTest, TheFlagStateByModeAndAward) {
  auto p = island();  // award level 8
  struct Case {
    Mode mode;
    int c, waitingCard;
    bool rises;
    platform::Ms delay;
  };
  // In a row the flag rises once the current level is past award level 8. A waiting card holds it
  // back at level 9, directly after the award, but no longer at level 10. Main never raises it,
  // and Postcard does so even at level 1, with a longer delay.
  const Case cases[] = {
      {Mode::Main, 30, 0, false, 0},    {Mode::Postcard, 1, 0, true, 1500}, {Mode::Row, 9, 3, false, 0},
      {Mode::Row, 9, 0, true, 700},     {Mode::Row, 10, 3, true, 700},      {Mode::Row, 8, 0, false, 0},
      {Mode::Row, 2, 0, false, 0},
  };
  for (const auto& c : cases) {
    app_settings::set(app_settings::awardCardNumKey, c.waitingCard);
    const auto s = p->flagState(c.mode, c.c);
    EXPECT_EQ(s.rises, c.rises) << c.c << " " << c.waitingCard;
    if (s.rises) {
      EXPECT_EQ(s.delay, c.delay);
      EXPECT_EQ(s.time, 500);
    }
  }
  // Without an award level no current level is high enough to raise the flag.
  p->awardFor.reset();
  EXPECT_FALSE(p->flagState(Mode::Row, 100).rises);

  // Drawn: hidden, or shown at once with the cloth rising after its delay.
  app_settings::set(app_settings::awardCardNumKey, 0);
  setCurrentLevel(12);
  auto risen = draw(*island());
  EXPECT_TRUE(risen->flag->isVisible);
  const double low = risen->flag->flag->y;
  // The 700 ms delay plus the 500 ms climb. A smaller y is higher on the screen.
  rt->advance(700 + 500);
  EXPECT_LT(risen->flag->flag->y, low);
  setCurrentLevel(7);
  EXPECT_FALSE(draw(*island())->flag->isVisible);
}

TEST_F(MapPartTest, SeaButtonsBobAfterTheirHeightTimesFive) {
  setCurrentLevel(1);
  // The delays are 20 * 5 = 100 ms and 200 * 5 = 1000 ms, so at 900 ms only the first button has
  // moved. At 2000 ms the second is 1000 ms into its bob and 3 units up.
  auto d = draw(*sea(1, {{100, 20}, {300, 200}}));
  rt->advance(900);
  EXPECT_LT(d->levels[0]->y, 20);
  EXPECT_DOUBLE_EQ(d->levels[1]->y, 200);  // its delay is 1000 ms
  rt->advance(1100);
  EXPECT_NEAR(d->levels[1]->y, 197, 1e-9);

  // On an island only the spots marked to bob do.
  auto i = draw(*island());
  const double y0 = i->levels[0]->y, y1 = i->levels[1]->y;
  // Long enough for both spots: 700 * 5 = 3500 ms and 600 * 5 = 3000 ms. The second button's
  // stillness therefore comes from its unmarked spot, not from a delay still running.
  rt->advance(6000);
  EXPECT_NE(i->levels[0]->y, y0);
  EXPECT_DOUBLE_EQ(i->levels[1]->y, y1);
}

TEST_F(MapPartTest, ModesMainPostcardAndWavesOnly) {
  setCurrentLevel(30);
  auto p = island();
  p->nature = platform::Json::parse(R"([["image", "canada_tower.png", 600, 400]])");
  // Level 30 is far past the award, so a row would show the flag; here the mode alone keeps it
  // hidden.
  auto main = draw(*p, false, Mode::Main);
  EXPECT_FALSE(main->waves);
  EXPECT_TRUE(main->levels.empty());
  EXPECT_FALSE(p->headsGroup());
  EXPECT_FALSE(main->flag->isVisible);
  EXPECT_TRUE(main->bg);
  EXPECT_EQ(main->numChildren(), 3);  // island, flag, the scenery

  setCurrentLevel(1);
  auto card = draw(*p, false, Mode::Postcard);
  EXPECT_TRUE(card->waves);
  EXPECT_TRUE(card->flag->isVisible);
  const double low = card->flag->flag->y;
  // Exactly the postcard's delay: the flag is already visible, but its cloth has not left the low
  // position.
  rt->advance(1500);
  EXPECT_DOUBLE_EQ(card->flag->flag->y, low);
  rt->advance(500);
  EXPECT_LT(card->flag->flag->y, low);

  auto waves = draw(*p, true);
  EXPECT_EQ(waves->numChildren(), 1);
  EXPECT_TRUE(waves->waves);
  EXPECT_TRUE(waves->levels.empty());
}

// Levels 557 and 558 play the shaking and bursting, 556 leaves the fences standing, and 559 draws
// them already gone. The band itself ends at 554, so the current level is outside it each time.
TEST_F(MapPartTest, FencesShakeAndBurstOnTheWayTo559) {
  auto p = island(550, 5);
  p->nature = platform::Json::parse(R"([["fence", 300, 700], ["fence", 470, 610]])");
  for (int c : {556, 557, 558, 559}) {
    setCurrentLevel(c);
    auto d = draw(*p);
    ASSERT_EQ(d->fences.size(), 2u);
    if (c == 556) {
      rt->advance(5000);
      EXPECT_DOUBLE_EQ(d->fences[1]->alpha, 1);
    } else if (c == 559) {
      EXPECT_DOUBLE_EQ(d->fences[0]->alpha, 0);
      EXPECT_DOUBLE_EQ(d->fences[1]->alpha, 0);
    } else {
      const double x = d->fences[0]->x;
      rt->advance(1500 + 100);  // fence 1 swings from 1500 ms, fence 2 from 2000 ms
      EXPECT_NE(d->fences[0]->x, x);
      EXPECT_DOUBLE_EQ(d->fences[1]->x, 470);
      // Now at 3000 ms: the first fence has finished its burst while the second is still visible.
      // The next 500 ms finish the second.
      rt->advance(1000 + 400);  // fence 1 bursts from 2500 ms for 500 ms
      EXPECT_DOUBLE_EQ(d->fences[0]->alpha, 0);
      EXPECT_GT(d->fences[1]->alpha, 0);
      rt->advance(500);
      EXPECT_DOUBLE_EQ(d->fences[1]->alpha, 0);
    }
    // The same part is drawn again in the next pass, so this drawing is taken out of the layer
    // first.
    d->removeSelf();
  }
}

TEST_F(MapPartTest, ATapOnAButtonReachesThePartListener) {
  setCurrentLevel(7);
  auto& player = platform::audio::Sounds::get();
  player.clearRecord();
  auto p = island();
  auto d = draw(*p);
  // levels[3] is level 6 + 3 = 9. Its origin is converted to content coordinates because the input
  // takes those.
  const auto at = d->levels[3]->localToContent(0, 0);
  rt->input().tapAt(at.x, at.y);
  EXPECT_EQ(taps, (std::vector<Tap>{{2, 9, "level:9"}}));
  ASSERT_FALSE(player.recorded().empty());
  EXPECT_EQ(player.recorded().back().file, "tap6.mp3");
}

TEST_F(MapPartTest, HeadsFanOutWithinThePart) {
  // Heads stand 120 apart, centred on x: three at 400 start at 400 - 120 = 280. Four at 700 would
  // run from 520 to 880 and move left by 140, so the last is at 740, 60 short of the edge. The
  // left limit wins when both cannot be kept.
  const struct {
    int n;
    double x, width;
    std::vector<double> xs;
  } cases[] = {
      {1, 400, 800, {400}},
      {3, 400, 800, {280, 400, 520}},
      {3, 20, 800, {60, 180, 300}},            // never left of 60
      {4, 700, 800, {380, 500, 620, 740}},     // 100 from the right edge: shifted left to end at 800
      {6, 400, 500, {60, 180, 300, 420, 540, 660}},  // too many for the part: still from 60
  };
  for (const auto& c : cases) EXPECT_EQ(map_part::spreadPositions(c.n, c.x, c.width), c.xs) << c.n << " at " << c.x;
}

TEST_F(MapPartTest, HeadsAreRebuiltForTheLevelsAsked) {
  setCurrentLevel(8);
  auto p = island();
  std::vector<map_part::LevelHeads> made;
  // Two groups are made per level, and only level 8's first one is marked isMe, so the child
  // counts below tell a kept head from a rebuilt one.
  map_part::setLevelHeadsMaker([&](map_part&, const Ref<platform::Group>& heads, const map_part::LevelHeads& at) {
    made.push_back(at);
    auto mine = platform::display::newGroup(heads);
    mine->userData["isMe"] = at.level == 8;
    platform::display::newGroup(heads);
  });
  auto d = draw(*p);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].level, 8);
  EXPECT_DOUBLE_EQ(made[0].prevHeadSpot->x, 150 + 120 + 40);
  EXPECT_DOUBLE_EQ(made[0].prevLevelSpot->y, 600);

  made.clear();
  p->showHeads(d, 8);  // the player's own head stays, the others go
  // The marked head is kept and the maker adds its two groups for level 8 again.
  EXPECT_EQ(p->headsGroup()->numChildren(), 1 + 2);
  made.clear();
  p->showHeads(d, 8, true);  // all: every level, every head anew
  EXPECT_EQ(made.size(), 5u);
  // Five levels with two groups each; the marked head was not kept this time, or there would be
  // 11.
  EXPECT_EQ(p->headsGroup()->numChildren(), 10);
  EXPECT_DOUBLE_EQ(made[0].prevHeadSpot->y, 990);  // the band below's last spot
  EXPECT_DOUBLE_EQ(made[0].prevLevelSpot->x, 400);

  map_part::setLeaderboardHasData([] { return true; });
  made.clear();
  // With leaderboard data the heads of all five levels are made even without the last argument.
  p->showHeads(d, 8);
  EXPECT_EQ(made.size(), 5u);

  // A postcard of the band while its row is shown: the heads come back in the row.
  made.clear();
  auto card = draw(*p, false, Mode::Postcard);
  EXPECT_EQ(p->headsGroup()->parent(), d.get());
  EXPECT_EQ(made.size(), 5u);
}

}  // namespace
