// The Ramadan event map: its model (parts, spots, lookups), the event part's level buttons
// (moon tiles, star badges, the award token, the release countdown), its pins and nature, the
// end rows, and a released row that leaves nothing running.
#include <gtest/gtest.h>

#include <cmath>

#include "daily/daily.hpp"
#include "events/event_calendar.hpp"
#include "events/monthly_cards.hpp"
#include "events/test_calendar.hpp"
#include "events/ramadan_map.hpp"
#include "events/ramadan_map_part.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/count_down.hpp"
#include "foundation/time/network_clock.hpp"
#include "friends/leaderboard.hpp"
#include "map/decor/fish.hpp"
#include "map/decor/map_decor.hpp"
#include "map/map_scenery.hpp"
#include "map/flag.hpp"
#include "map/head_pointer.hpp"
#include "map/map_heads.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/input/input.hpp"

namespace {

using platform::Json;
using platform::Ref;

using events_tests::TestCalendar;

// Fixture for the event map drawn onto the base fixture's layer. The tests first record solved
// days with solve, then draw a part with drawPart and pick single buttons out of it with button.
// Time moves only when a test advances the runtime, so pulses, countdowns and delayed sounds can
// be checked at exact moments.
class RamadanMap : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    eventCalendar::loadStars();
  }
  // Both ends are included, and a range with from above to solves nothing. The date is
  // dereferenced unchecked, so each number must be a day the calendar can turn into a date.
  void solve(int from, int to, int stars = 2) {
    for (int n = from; n <= to; ++n) Daily::dailySolved(*cal.dayToDate(n), stars);
  }
  // The drawn row stays in the layer until removeSelf is called on it, which is why tests that
  // draw the same part again remove the first drawing. With isRamadan false the part is drawn in
  // its monthly look.
  Ref<PartDrawing> drawPart(int p, bool isRamadan = true) {
    return ramadan_map::renderPart(p, layer(), false, isRamadan, cal);
  }
  // Gives the first button of that level, or null when the part has no such level or its button is
  // not an EventLevelButton. Callers that do not assert on the result rely on the level lying in
  // the part they drew.
  static Ref<EventLevelButton> button(const Ref<PartDrawing>& d, int level) {
    for (const auto& b : d->levels)
      if (b->level == level) return std::dynamic_pointer_cast<EventLevelButton>(b);
    return nullptr;
  }
  // Whether the number is drawn in front of the tile.
  static bool numberInFront(const EventLevelButton& b) {
    // Later children are drawn over earlier ones, so the higher index is the one in front.
    return b.indexOf(b.number.get()) > b.indexOf(b.levelBg.get());
  }
  // Compares red, green and blue within 1e-6 and ignores alpha. A null object or a colour that
  // does not parse gives false, so an EXPECT_FALSE on it also passes when the object is missing.
  static bool tinted(const Ref<platform::DisplayObject>& o, const char* hex) {
    const auto c = colors::toRGB(hex);
    return o && c && std::abs(o->fill.r - c->r) < 1e-6 && std::abs(o->fill.g - c->g) < 1e-6 &&
           std::abs(o->fill.b - c->b) < 1e-6;
  }
  std::vector<std::string> soundsPlayed() const {
    std::vector<std::string> out;
    for (const auto& r : platform::audio::Sounds::get().recorded()) out.push_back(r.file);
    return out;
  }
  // Shared by solve and drawPart, so the dates that are solved and the days that are drawn come
  // from one calendar. A test moves the current day by setting d before it draws.
  TestCalendar cal;
};

// --- The model ----------------------------------------------------------------------------

TEST_F(RamadanMap, ModelLookups) {
  EXPECT_EQ(ramadan_map::count(), 2);
  // Levels 6 and 7 are the two sides of the border between the parts. Level 32 is past the last
  // level and still resolves to the last part.
  EXPECT_EQ(ramadan_map::getCurrentPart(6), 1);
  EXPECT_EQ(ramadan_map::getCurrentPart(7), 2);
  EXPECT_EQ(ramadan_map::getCurrentPart(32), 2);
  EXPECT_EQ(ramadan_map::getPartMaxLevel(1), 6);
  EXPECT_EQ(ramadan_map::getPartMaxLevel(2), 31);
  EXPECT_EQ(ramadan_map::getMaxLevel(), 31);
  // Level 5 lies on the sea part, yet its island is "ramadan" too, and so is that of a level far
  // out of range.
  EXPECT_EQ(ramadan_map::levelToIsland(5), "ramadan");
  EXPECT_EQ(ramadan_map::levelToIsland(99), "ramadan");
  EXPECT_EQ(ramadan_map::getPart("sea"), ramadan_map::part(1));
  EXPECT_EQ(ramadan_map::getPart("ramadan"), ramadan_map::part(2));
  EXPECT_EQ(ramadan_map::getPart("morocco"), nullptr);
  // Level 3 belongs to part 1, so asking part 2 for it gives no spot.
  EXPECT_FALSE(ramadan_map::getLevelPosInPart(2, 3));
  ASSERT_EQ(ramadan_map::cards().size(), 1u);
  EXPECT_EQ(ramadan_map::cards()[0].awardFor, 31);
  EXPECT_EQ(ramadan_map::cards()[0].island, "ramadan");
  EXPECT_EQ(ramadan_map::cards()[0].island_ar, "رمضان");
}

TEST_F(RamadanMap, PartsAndTellingSpotsAt800) {
  auto* sea = ramadan_map::part(1);
  auto* island = ramadan_map::part(2);
  ASSERT_TRUE(sea && island);
  EXPECT_EQ(sea->island, "sea");
  EXPECT_DOUBLE_EQ(sea->partH, 740);
  EXPECT_EQ(sea->startingIndex, 1);
  EXPECT_FALSE(sea->flag);
  EXPECT_EQ(island->island, "ramadan");
  EXPECT_EQ(island->imagePath, "res/map2/ramadan.png");
  EXPECT_DOUBLE_EQ(island->partW, 808);
  EXPECT_NEAR(island->partH, 918.76, 1e-9);
  EXPECT_EQ(island->startingIndex, 7);
  EXPECT_EQ(island->awardFor, 31);
  EXPECT_EQ(island->awardToken, "ramadan");
  ASSERT_TRUE(island->flag);
  EXPECT_DOUBLE_EQ(island->flag->x, 687);
  EXPECT_DOUBLE_EQ(island->flag->y, 367);

  // The index counts from 1 within the part, so with a starting index of 7 the island's index 1 is
  // level 7 and index 25 is level 31. The third value of a level spot marks a spot that bobs. The
  // last spot has a negative y: it stands above the part's top edge.
  struct Row {
    int part, index;
    map_spots::LevelSpot level;
    map_spots::HeadSpot head;
  } rows[] = {{1, 1, {312, 354}, {365, 359}},       {1, 6, {540, 46}, {557, 84}},
              {2, 1, {587, 889, true}, {545, 877}}, {2, 2, {671, 874, true}, {680, 909}},
              {2, 15, {146, 361, true}, {105, 375}}, {2, 24, {520, 370}, {521, 328}},
              {2, 25, {600, -50}, {620, -110}}};
  for (const auto& r : rows) {
    auto* p = ramadan_map::part(r.part);
    EXPECT_EQ(p->levelsLocations.at(r.index - 1), r.level) << r.part << "/" << r.index;
    EXPECT_EQ(p->headLocations.at(r.index - 1), r.head) << r.part << "/" << r.index;
  }
  // The three are the spots marked in the table above, indexes 1, 2 and 15, which are levels 7, 8
  // and 21; no other spot of the island may bob.
  int bobbing = 0;
  for (const auto& s : island->levelsLocations) bobbing += s.bobs;
  EXPECT_EQ(bobbing, 3);
  // The last spots of the sea part seen from the island's frame: the x stays and the island's
  // height is added to y, so 46 + 918.76 = 964.76 for the level and 84 + 918.76 = 1002.76 for the
  // head.
  ASSERT_TRUE(island->prevLevelLoc && island->prevHeadLoc);
  EXPECT_DOUBLE_EQ(island->prevLevelLoc->x, 540);
  EXPECT_NEAR(island->prevLevelLoc->y, 964.76, 1e-9);
  EXPECT_DOUBLE_EQ(island->prevHeadLoc->x, 557);
  EXPECT_NEAR(island->prevHeadLoc->y, 1002.76, 1e-9);
}

TEST_F(RamadanMap, NarrowScreenStoresYScaledAndKeepsThePreviousSpotsInPlace) {
  restart(657);
  // About 1.2177. Stored y values are multiplied by it while x stays in design units, so -50
  // becomes about -60.88.
  const double k = 800.0 / 657;
  // Level 40 does not exist; a level beyond the end gets the last level's spot, (600, -50) in the
  // design.
  const auto last = ramadan_map::getLevelPosInPart(2, 40);
  ASSERT_TRUE(last);
  EXPECT_DOUBLE_EQ(last->x, 600);
  EXPECT_NEAR(last->y, -50 * k, 1e-9);
  auto* island = ramadan_map::part(2);
  // Only the width follows the screen, 808 * 0.82125 = 663.57; the height stays as it is at 800.
  EXPECT_NEAR(island->partW, 808 * 657.0 / 800, 1e-9);
  EXPECT_NEAR(island->partH, 918.76, 1e-9);
  // Level 6 drawn from the island's frame stands the island's height below its own spot.
  EXPECT_NEAR(island->prevLevelLoc->y / k, 46 + 918.76, 1e-9);
}

TEST_F(RamadanMap, LevelTapsGoToTheListenerWhileOneIsSet) {
  auto d = drawPart(2);
  std::vector<int> taps;
  ramadan_map::Listener l;
  l.levelClicked = [&](const Ref<platform::Group>& b, int level) {
    taps.push_back(level);
    EXPECT_EQ(b->name, "level:" + std::to_string(level));
  };
  auto b8 = button(d, 8);
  rt->runUntilIdle();
  // The touch area's own origin in stage coordinates, which is where the tap has to land.
  const auto at = b8->touchArea->localToContent(0, 0);
  rt->input().tapAt(at.x, at.y);
  rt->runUntilIdle();
  // The first tap comes before a listener is set. It must be dropped, not kept for later: the
  // final list holds a single 8, from the second tap.
  EXPECT_TRUE(taps.empty());
  ramadan_map::setListener(l);
  rt->input().tapAt(at.x, at.y);
  rt->runUntilIdle();
  EXPECT_EQ(taps, std::vector<int>{8});
}

// --- The event part's buttons -------------------------------------------------------------

TEST_F(RamadanMap, RamadanDay6Point4WithSixSolved) {
  // The next day comes out at ramadanStart's time of day: 90 s from now.
  useRemote({{"ramadanStart", Json(::date().addseconds(90).fmt("%d %h %Y %T")).dump()}});
  // With six solved, the sea part holds only finished levels and level 7, the first on the island,
  // is the current one that waits for its day.
  solve(1, 6);
  auto sea = drawPart(1);
  auto d = drawPart(2);
  for (int n = 1; n <= 6; ++n) {
    auto b = button(sea, n);
    ASSERT_TRUE(b) << n;
    EXPECT_FALSE(b->moonTile) << n;
    ASSERT_TRUE(b->number) << n;
    EXPECT_TRUE(numberInFront(*b)) << n;
    ASSERT_TRUE(b->badge) << n;
    EXPECT_EQ(std::static_pointer_cast<platform::Image>(b->badge)->file, "res/ui2/ramadan/map_ui/ramadan_2stars.png");
    EXPECT_DOUBLE_EQ(b->xScale, 0.88) << n;
    EXPECT_FALSE(b->glow) << n;
  }
  auto b7 = button(d, 7);
  ASSERT_TRUE(b7);
  EXPECT_TRUE(b7->glow);
  EXPECT_TRUE(b7->moonTile);
  ASSERT_TRUE(b7->number);
  // While the moon covers the tile the number lies behind it; it comes to the front once the day
  // is out.
  EXPECT_FALSE(numberInFront(*b7));
  ASSERT_TRUE(b7->timerGroup && b7->countDown);
  EXPECT_DOUBLE_EQ(b7->timerGroup->y, 35);
  // The badge is wider than the tile: its button lies over every other button of the row.
  for (const auto& other : d->levels)
    if (other != b7) {
      EXPECT_GT(d->indexOf(b7.get()), d->indexOf(other.get())) << "over level " << other->level;
    }
  // Days after the current one show only the moon, with neither number nor countdown. The range
  // stops at 30 because level 31 is the award level, checked separately below.
  for (int n = 8; n <= 30; ++n) {
    auto b = button(d, n);
    EXPECT_TRUE(b->moonTile) << n;
    EXPECT_FALSE(b->number) << n;
    EXPECT_FALSE(b->timerGroup) << n;
  }
  auto award = button(d, 31);
  EXPECT_FALSE(award->moonTile);
  EXPECT_FALSE(award->number);
  EXPECT_DOUBLE_EQ(award->xScale, 0.78);
  EXPECT_EQ(std::static_pointer_cast<platform::Image>(award->levelBg)->file, "res/ui2/levels/spec_cup.png");

  // The current level pulses about 0.95 + 0.01.
  double lo = 10, hi = 0;
  // 42 samples 50 ms apart cover 2100 ms. The extremes start at 10 and 0 so that the first sample
  // replaces both, and the tolerance below allows for a peak that falls between two samples.
  for (int t = 0; t < 2100; t += 50) {
    rt->advance(50);
    lo = std::min(lo, b7->xScale);
    hi = std::max(hi, b7->xScale);
  }
  EXPECT_NEAR(lo, 0.93, 0.005);
  EXPECT_NEAR(hi, 0.99, 0.005);

  // The day comes out: the plain open tile, the number in front.
  const int left = b7->countDown->remainTicks();
  // The 2100 ms of sampling used up two of the 90 seconds. The margin covers the start being
  // written to the whole second and the time spent drawing.
  EXPECT_NEAR(left, 90 - 2, 2);
  EXPECT_EQ(b7->timerText->text(), EventLevelButton::clockText(left));
  // The remaining seconds in milliseconds, plus 400 ms for the tile to change and the countdown to
  // fade out.
  rt->advance(platform::Ms(left) * 1000 + 400);
  EXPECT_FALSE(b7->moonTile);
  EXPECT_TRUE(numberInFront(*b7));
  EXPECT_NEAR(b7->timerGroup->alpha, 0, 1e-9);
  EXPECT_EQ(b7->timerText->text(), "00:00");
}

TEST_F(RamadanMap, TwoSolvedLeaveLockedTilesAtFullSize) {
  solve(1, 2);
  auto sea = drawPart(1);
  EXPECT_TRUE(button(sea, 3)->glow);
  // Level 3 is unsolved and current, so these are locked behind it. They still show the ordinary
  // tile with the number in front, at full size and opacity, not a moon.
  for (int n = 4; n <= 6; ++n) {
    auto b = button(sea, n);
    EXPECT_EQ(b->state, LevelButton::State::Locked) << n;
    EXPECT_FALSE(b->moonTile) << n;
    EXPECT_DOUBLE_EQ(b->xScale, 1) << n;
    EXPECT_DOUBLE_EQ(b->alpha, 1) << n;
    EXPECT_TRUE(numberInFront(*b)) << n;
    EXPECT_FALSE(b->badge) << n;
  }
}

TEST_F(RamadanMap, MonthlyMapGreysTheDaysToCome) {
  solve(1, 6);
  auto sea = drawPart(1, false);
  auto d = drawPart(2, false);
  // A solved level serves as the counterexample, showing that the grey belongs to the days to come
  // and not to the whole monthly map.
  EXPECT_FALSE(tinted(button(sea, 6)->levelBg, "#aeaeae"));
  // The range starts at 7, so the level next in line is greyed as well.
  for (int n = 7; n <= 30; ++n) {
    auto b = button(d, n);
    EXPECT_FALSE(b->moonTile) << n;
    EXPECT_TRUE(tinted(b->levelBg, "#aeaeae")) << n;
    ASSERT_TRUE(b->number) << n;
    EXPECT_TRUE(tinted(b->number, "#ebebeb")) << n;
    EXPECT_FALSE(numberInFront(*b)) << n;
  }
}

TEST_F(RamadanMap, JustSolvedLevelShowsItsBadgesInTurnAndBeats) {
  solve(1, 4);
  solve(5, 5, 3);
  // Names the level whose solving is to be shown. It has to be set before the part is drawn, as
  // the drawing starts the badge sequence.
  app_settings::set(app_settings::showMonthlyProg, 5);
  platform::audio::Sounds::get().clearRecord();
  // Taken before drawing, so the sound times below count from the moment the row is built.
  const platform::Ms t0 = rt->now();
  auto b5 = button(drawPart(1), 5);
  ASSERT_TRUE(b5);
  rt->advance(3000);
  const auto& rec = platform::audio::Sounds::get().recorded();
  std::vector<std::pair<platform::Ms, std::string>> stars;
  // A prefix test, which also catches "Star Gained.mp3"; that is why three stars give four
  // entries. The star sounds come 300 ms apart from 800 ms on, and the closing one follows at
  // about 1700 ms.
  for (const auto& r : rec)
    if (r.file.rfind("Star", 0) == 0) stars.push_back({r.time - t0, r.file});
  ASSERT_EQ(stars.size(), 4u);
  EXPECT_EQ(stars[0], (std::pair<platform::Ms, std::string>{800, "Star-1.mp3"}));
  EXPECT_EQ(stars[1], (std::pair<platform::Ms, std::string>{1100, "Star-2.mp3"}));
  EXPECT_EQ(stars[2], (std::pair<platform::Ms, std::string>{1400, "Star-3.mp3"}));
  EXPECT_EQ(stars[3].second, "Star Gained.mp3");
  EXPECT_NEAR(double(stars[3].first), 1700, 20);
  // Only the three-star badge is left standing.
  int badges = 0;
  // The name ending matches a badge of any star count, so a one-star or two-star badge left behind
  // would raise the count above 1.
  for (const auto& c : b5->children())
    if (auto img = std::dynamic_pointer_cast<platform::Image>(c))
      if (img->file.find("stars.png") != std::string::npos) {
        ++badges;
        EXPECT_EQ(img->file, "res/ui2/ramadan/map_ui/ramadan_3stars.png");
        EXPECT_DOUBLE_EQ(img->alpha, 1);
      }
  EXPECT_EQ(badges, 1);
}

TEST_F(RamadanMap, AwardLevelJustSolvedAndItsFlag) {
  solve(1, 31);
  cal.d = 31.2;
  // A waiting card keeps the flag down; with none waiting the flag is up within 1500 ms.
  struct Case {
    int waiting;
    bool flagRises;
  } cases[] = {{1, false}, {0, true}};
  for (const auto& c : cases) {
    app_settings::set(app_settings::showMonthlyProg, 31);
    // Clears the card left by the round before. Without it the second round would still have a
    // card waiting and its flag would stay down.
    monthlyCards::cardAwarded();
    if (c.waiting) monthlyCards::levelFinished(31, true, false);  // the island's card waits
    auto d = drawPart(2);
    auto award = button(d, 31);
    ASSERT_TRUE(award);
    EXPECT_TRUE(award->specialSolved);
    ASSERT_TRUE(award->levelBg && award->levelBg2);
    EXPECT_EQ(award->levelBg->name, "token");
    // Read before any time has passed: the token is already there but still invisible.
    EXPECT_DOUBLE_EQ(award->levelBg->alpha, 0);
    EXPECT_EQ(d->specLevel, award);
    EXPECT_DOUBLE_EQ(award->yScale, 0.83);
    ASSERT_TRUE(d->flag);
    rt->advance(1500);
    EXPECT_EQ(d->flag->isVisible, c.flagRises) << c.waiting;
    d->removeSelf();
  }
}

TEST_F(RamadanMap, CountdownTextsAndScales) {
  // Hours appear only when there are any: 12307 seconds give three fields, 3599 seconds only two.
  EXPECT_EQ(EventLevelButton::clockText(3 * 3600 + 25 * 60 + 7), "03:25:07");
  EXPECT_EQ(EventLevelButton::clockText(59 * 60 + 59), "59:59");
  EXPECT_EQ(EventLevelButton::clockText(0), "00:00");
  EXPECT_DOUBLE_EQ(EventLevelButton::scaleOf(true, false, true), 0.92);
  EXPECT_DOUBLE_EQ(EventLevelButton::scaleOf(false, true, true), 0.8);
  EXPECT_DOUBLE_EQ(EventLevelButton::scaleOf(false, false, true), 0.8);
  // With the last argument false these are the scales seen on the drawn tiles: 0.95 as the base of
  // the current level's pulse, 0.88 for a solved level and 1 for a locked one.
  EXPECT_DOUBLE_EQ(EventLevelButton::scaleOf(true, false, false), 0.95);
  EXPECT_DOUBLE_EQ(EventLevelButton::scaleOf(false, true, false), 0.88);
  EXPECT_DOUBLE_EQ(EventLevelButton::scaleOf(false, false, false), 1);
}

// --- Pins and nature ----------------------------------------------------------------------

TEST_F(RamadanMap, SpreadGeometry) {
  // Pins stand 80 apart, centred on x: three at 300 start at 300 - 80 = 220. Seven at 700 would
  // run from 460 to 940, so they move left until the last is at 808 - 40 = 768, which puts the
  // first at 768 - 480 = 288.
  struct Case {
    int n;
    double x, width;
    std::vector<double> xs;
  } cases[] = {
      {1, 300, 808, {300}},
      {3, 300, 808, {220, 300, 380}},
      {7, 700, 808, {288, 368, 448, 528, 608, 688, 768}},  // shifted left to end inside the part
      {7, 60, 808, {40, 120, 200, 280, 360, 440, 520}},    // never left of 40
  };
  for (const auto& c : cases) EXPECT_EQ(ramadan_map_part::spreadPositions(c.n, c.x, c.width), c.xs) << c.n;
}

TEST_F(RamadanMap, PinsWithAndWithoutTheEventLeaderboard) {
  solve(1, 2);
  auto sea = drawPart(1);
  // Collects the head pointers from the groups named "heads" directly under the part; each pin
  // carries its level in its user data.
  auto pins = [](const Ref<PartDrawing>& d) {
    std::vector<Ref<HeadPointer>> out;
    for (const auto& c : d->children())
      if (auto g = std::dynamic_pointer_cast<platform::Group>(c); g && g->name == "heads")
        for (const auto& p : g->children())
          if (auto h = std::dynamic_pointer_cast<HeadPointer>(p)) out.push_back(h);
    return out;
  };
  auto mine = pins(sea);
  ASSERT_EQ(mine.size(), 1u);
  // With no leaderboard data the player's own pin is still drawn, on level 3, the first one
  // unsolved.
  EXPECT_EQ(mine[0]->userData.value("level", 0), 3);
  sea->removeSelf();

  // The argument true selects the event's board. It has to be filled before the part is drawn
  // again for the others' pins to appear.
  auto& board = Leaderboard::getInstance(true);
  board.addUserScore("a", 2, 5);
  board.addUserScore("b", 2, 4);
  board.addUserScore("c", 5, 9);
  board.setFilled();
  EXPECT_EQ(Leaderboard::getInstance().hasData(), false);  // the world map's board is another
  sea = drawPart(1);
  auto all = pins(sea);
  std::map<int, int> perLevel;
  for (const auto& p : all) ++perLevel[p->userData.value("level", 0)];
  EXPECT_EQ(perLevel[2], 2);
  EXPECT_EQ(perLevel[3], 1);  // the player
  EXPECT_EQ(perLevel[5], 1);
  // The list counts from 0, so entry 1 is the head spot of level 2, where two users share a place.
  const auto& spot = ramadan_map::part(1)->headLocations[1];
  Ref<HeadPointer> a;
  for (const auto& p : all)
    if (p->userData.value("level", 0) == 2 && !a) a = p;
  // One millisecond short of two seconds the pins still lie on top of each other. Two pins 80
  // apart around the spot leave neither at its x, so looking at just the first one found is
  // enough.
  rt->advance(1999);
  EXPECT_DOUBLE_EQ(a->x, spot.x);
  rt->advance(1000);
  EXPECT_NE(a->x, spot.x);  // fanned out 80 apart
}

TEST_F(RamadanMap, AFishDrawnTwiceLeapsFromTheSameX) {
  restart(657);
  map_decor::install();
  auto fishX = [this] {
    auto d = drawPart(1);
    // Stays -1 when no fish is drawn. The check that the first result is not negative matters,
    // because two drawings without a fish would otherwise compare equal.
    double x = -1;
    for (const auto& c : d->children())
      if (std::dynamic_pointer_cast<Fish>(c)) x = c->x;
    d->removeSelf();
    return x;
  };
  const double first = fishX();
  EXPECT_GE(first, 0);
  EXPECT_DOUBLE_EQ(fishX(), first);
}

TEST_F(RamadanMap, ARemovedRowLeavesNothingRunning) {
  solve(1, 6);
  // Gives the island another user's pin, so the row under test also has leaderboard heads in it.
  Leaderboard::getInstance(true).addUserScore("a", 8, 5);
  Leaderboard::getInstance(true).setFilled();
  map_decor::install();
  map_scenery::install();
  auto row = platform::display::newGroup(layer());
  auto d = ramadan_map::renderPart(2, row, false, true, cal);
  auto b7 = button(d, 7);
  ASSERT_TRUE(b7 && b7->countDown);
  rt->advance(100);
  // Shows that something was running at all; otherwise the zero counts below would prove nothing.
  EXPECT_GT(rt->timers().activeCount(), 0u);
  EXPECT_GT(rt->tweens().activeCount(), 0u);
  row->removeSelf();
  // The test's own references are dropped too, so that they cannot keep the part or its button
  // alive while the counts are read.
  d.reset();
  b7.reset();
  rt->advance(100);
  EXPECT_EQ(rt->timers().activeCount(), 0u);
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
}

TEST_F(RamadanMap, CancelCountDownStopsTheReleaseCountdowns) {
  solve(1, 6);
  auto b7 = button(drawPart(2), 7);
  ASSERT_TRUE(b7 && b7->countDown);
  auto cd = b7->countDown;
  // Three seconds would normally take three ticks off, so an unchanged count shows the countdown
  // has stopped. The moon stays on the tile because the release is never reached.
  const int left = cd->remainTicks();
  ramadan_map::canelCountDown();
  rt->advance(3000);
  EXPECT_EQ(cd->remainTicks(), left);
  EXPECT_TRUE(b7->moonTile);
}

// --- End rows -----------------------------------------------------------------------------

TEST_F(RamadanMap, ToBeContinuedRows) {
  // The default "" is a row with an empty text that still comes in and beats.
  auto row = platform::display::newGroup(layer());
  auto c = ramadan_map::renderToBeCont(row, true, nullptr);
  ASSERT_TRUE(c && c->message);
  EXPECT_EQ(c->message->text(), "");
  EXPECT_FALSE(c->isVisible);
  rt->advance(1000);
  EXPECT_TRUE(c->isVisible);
  rt->advance(600);
  // 0.35 * 1422 - 100 = 397.7, the resting place after the row has come in.
  EXPECT_NEAR(c->y, 0.35 * 1422 - 100, 1e-6);
  double top = 0;
  // Samples 1500 ms of the beat and keeps the largest scale, which should reach about 1.04.
  for (int i = 0; i < 30; ++i) {
    rt->advance(50);
    top = std::max(top, c->xScale);
  }
  EXPECT_NEAR(top, 1.04, 0.005);
  row->removeSelf();

  // A date 2 days 23:59:59 ahead, and 40 stars asked for at element 107.
  Json lock = Json::object();
  // The star lock is keyed by the element number written as a string.
  lock["107"] = 40;
  // The clock on the runtime's time, which only the test moves.
  NetworkClock::trustWallClock();
  NetworkClock::sync();
  rt->runUntilIdle();
  // On a whole second: the date is written to the second, and a fraction left over would count
  // down a second less once setting the remote values has moved the clock a few frames on.
  if (const int ticks = NetworkClock::localTime().getticks(); ticks > 0) rt->advance((1000000 - ticks + 999) / 1000);
  // The wait above counts in microseconds and rounds up to whole milliseconds. From 250400 it
  // advances 750 ms and stands 400 microseconds into the next second, never just short of it.
  date when = NetworkClock::localTime();
  // Three days less one second is 259199 seconds, which reads as 2 days and 23:59:59.
  when.addseconds(3 * 86400 - 1);
  useRemote({{"ramadanToBeCont", Json("Date:" + when.fmt("%Y-%m-%d %H:%M:%S")).dump()}, {"starLockMap", lock.dump()}});
  bool elapsed = false;
  row = platform::display::newGroup(layer());
  c = ramadan_map::renderToBeCont(row, true, [&] { elapsed = true; });
  ASSERT_TRUE(c->dayCount && c->clock && c->stars && c->countDown);
  EXPECT_EQ(c->dayCount->text(), "2");
  EXPECT_EQ(c->clock->text(), "23:59:59");
  EXPECT_EQ(c->stars->text(), "(وعليك تجميع 40 نجمة في الألغاز اليومية)");
  rt->advance(1000);
  EXPECT_EQ(c->clock->text(), "23:59:58");
  EXPECT_FALSE(elapsed);
  row->removeSelf();

  // A date already past leaves the row empty.
  useRemote({{"ramadanToBeCont", Json("Date:" + ::date().adddays(-1).fmt("%d %h %Y %T")).dump()}});
  row = platform::display::newGroup(layer());
  c = ramadan_map::renderToBeCont(row, true, nullptr);
  // A date in the past still returns an object, but one marked empty and without children, so
  // callers test the flag and not for null.
  EXPECT_TRUE(c->empty);
  EXPECT_EQ(c->numChildren(), 0);
}

TEST_F(RamadanMap, EidFinaleAndItsFireworks) {
  platform::audio::Sounds::get().clearRecord();
  auto row = platform::display::newGroup(layer());
  auto p = ramadan_map::renderLastPart(row, false, true);
  ASSERT_TRUE(p && p->waves);
  ASSERT_EQ(p->flags.size(), 1u);
  ASSERT_TRUE(p->allText && p->all);
  EXPECT_EQ(std::static_pointer_cast<platform::Image>(p->allText)->file, "res/ui2/ramadan/eid-word.png");
  EXPECT_EQ(std::static_pointer_cast<platform::Image>(p->all)->file, "res/ui2/ramadan/eid.png");
  rt->advance(2600);  // the word and the flag have come in
  EXPECT_DOUBLE_EQ(p->flags[0]->x, 600);
  EXPECT_DOUBLE_EQ(p->flags[0]->y, 1422 - 770);
  EXPECT_DOUBLE_EQ(p->allText->y, 1422 - 700);
  EXPECT_DOUBLE_EQ(p->all->y, 1422 - 300);
  // Thirteen fireworks 2200 ms apart end at 28600 ms; 100 ms are added and the 2600 ms already
  // spent are taken off.
  rt->advance(13 * 2200 + 100 - 2600);
  int fireworkSounds = 0, tada = 0;
  for (const auto& r : platform::audio::Sounds::get().recorded()) {
    // Matches a six-character name that starts with f, one character between the f and ".mp3";
    // "tada.mp3" is counted on its own.
    if (r.file.size() == 6 && r.file[0] == 'f') ++fireworkSounds;
    if (r.file == "tada.mp3") ++tada;
  }
  EXPECT_EQ(p->fireworks, 13);
  EXPECT_EQ(fireworkSounds, 12);  // the 13th is silent
  EXPECT_EQ(tada, 1);
  const std::size_t timers = rt->timers().activeCount();
  row->removeSelf();
  p.reset();
  // Waits longer than one 2200 ms firework interval after the row is gone. Only a lower timer
  // count is asked for, not zero.
  rt->advance(2300);
  EXPECT_LT(rt->timers().activeCount(), timers);
}

TEST_F(RamadanMap, MonthEndFinaleWithoutDownloadsDrawsTheRest) {
  auto row = platform::display::newGroup(layer());
  // Calls the part's renderer directly with an empty last argument. The word is still drawn,
  // centred 150 below the middle at 711 + 150 = 861, while the flags and the big picture are left
  // out.
  auto p = ramadan_map_part::renderLastPart(row, false, false, {});
  ASSERT_TRUE(p && p->allText);
  rt->advance(2600);
  EXPECT_EQ(std::static_pointer_cast<platform::Image>(p->allText)->file, "res/daily/cong.png");
  EXPECT_DOUBLE_EQ(p->allText->y, 1422 / 2.0 + 150);
  EXPECT_TRUE(p->flags.empty());
  EXPECT_FALSE(p->all);
}

}  // namespace
