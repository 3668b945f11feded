// The World Cup event map: its model (parts, spots, lookups), the World Cup part's level
// buttons (kind tiles before and after release, the release countdown, the ball on the current
// level), the team flags and the stacking of the buttons, the pins, and the finale row.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "daily/daily.hpp"
#include "events/event_calendar.hpp"
#include "events/flags_array.hpp"
#include "events/worldcup_map.hpp"
#include "events/worldcup_utils.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/count_down.hpp"
#include "friends/leaderboard.hpp"
#include "friends/player.hpp"
#include "map/flag.hpp"
#include "map/head_pointer.hpp"
#include "map/levels_sheet.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/event_puzzles.hpp"

namespace {

using platform::Json;
using platform::Ref;

// Fixture for the map's cases. A case sets the day with onDay, marks levels solved with solve,
// then draws a part and looks through its children. The state comes before the drawing because the
// buttons, pins and flag are checked as drawn from it; a case that changes the state draws the
// part again.
class WorldcupMap : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    eventCalendar::loadStars();
  }
  // The World Cup runs its day d now (worldcupStart d - 1 days ago).
  void onDay(double d, std::map<std::string, std::string> more = {}) {
    // The day may be fractional: onDay(12.5) puts the start 11.5 days back, so level 12 is out and
    // level 13 is half a day away. The format keeps the time of day, which the countdown needs.
    // The value is dumped as JSON text, so it carries its own quotes. These two keys overwrite the
    // same keys in the caller's map.
    more["worldcupStart"] = Json(::date().adddays(-(d - 1)).fmt("%d %h %Y %T")).dump();
    more["worldcupEnabled"] = "true";
    useRemote(more);
  }
  static void solve(int from, int to, int stars = 2) {
    // Both ends are included, and each level is recorded under its calendar day. The date is
    // dereferenced unchecked, so every number in the range must have one.
    for (int n = from; n <= to; ++n) Daily::dailySolved(*WorldcupUtils::worldcupDayToDate(n), stars);
  }
  Ref<PartDrawing> drawPart(int p, PartDrawing::Mode mode = PartDrawing::Mode::Row) {
    return worldcup_map::renderPart(p, layer(), false, mode);
  }
  // Null means either that the part has no button for the level or that its button is of another
  // type, so callers assert the result before using it.
  static Ref<WorldcupLevelButton> button(const Ref<PartDrawing>& d, int level) {
    for (const auto& b : d->levels)
      if (b->level == level) return std::dynamic_pointer_cast<WorldcupLevelButton>(b);
    return nullptr;
  }
  // A missing object or an unreadable colour counts as not tinted. The channels are compared with
  // a small tolerance because they are floating-point fractions.
  static bool tinted(const Ref<platform::DisplayObject>& o, const char* hex) {
    const auto c = colors::toRGB(hex);
    return o && c && std::abs(o->fill.r - c->r) < 1e-6 && std::abs(o->fill.g - c->g) < 1e-6 &&
           std::abs(o->fill.b - c->b) < 1e-6;
  }
  // Pins are not direct children of the part: they sit in its child group named "heads". They come
  // back in child order, which is back to front.
  static std::vector<Ref<HeadPointer>> pins(const Ref<PartDrawing>& d) {
    std::vector<Ref<HeadPointer>> out;
    for (const auto& c : d->children())
      if (auto g = std::dynamic_pointer_cast<platform::Group>(c); g && g->name == "heads")
        for (const auto& p : g->children())
          if (auto h = std::dynamic_pointer_cast<HeadPointer>(p)) out.push_back(h);
    return out;
  }
  // The kind a level's record asks for: 5 for a proverb record, else its type.
  static int recordKind(int level) {
    // The level number itself is the index into the list. A missing record and a record without a
    // type both give 0, and "mthl" is tested first, so it wins over any type the record also has.
    const Json* r = worldcupPuzzles::at(std::size_t(level));
    if (!r) return 0;
    if (r->contains("mthl")) return 5;
    return r->value("type", 0);
  }
  static bool letterMix(int level) {
    // The raw type is read here because recordKind cannot tell the two apart: it gives 5 for a
    // proverb record as well as for type 5.
    const Json* r = worldcupPuzzles::at(std::size_t(level));
    return r && r->value("type", 0) == 5;
  }
};

// --- The model ----------------------------------------------------------------------------

TEST_F(WorldcupMap, ModelLookups) {
  EXPECT_EQ(worldcup_map::count(), 2);
  EXPECT_EQ(worldcup_map::getMapName(), "كأس العالم");
  // Levels 9 and 10 are the two sides of the border between the parts; 31 lies past the last level
  // and still falls in part 2.
  const struct {
    int level, part;
  } parts[] = {{1, 1}, {9, 1}, {10, 2}, {30, 2}, {31, 2}};
  for (const auto& c : parts) EXPECT_EQ(worldcup_map::getCurrentPart(c.level), c.part) << c.level;
  EXPECT_EQ(worldcup_map::getPartMaxLevel(1), 9);
  EXPECT_EQ(worldcup_map::getPartMaxLevel(2), 30);
  EXPECT_EQ(worldcup_map::getMaxLevel(), 30);
  // A level past the end gets the part's last spot, the one of level 30, while level 5, which lies
  // before this part's first level 10, gets none.
  const auto last = worldcup_map::getLevelPosInPart(2, 40);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, (map_spots::LevelSpot{452, 34, true}));
  EXPECT_FALSE(worldcup_map::getLevelPosInPart(2, 5));
  // The island name does not follow the part: level 1 stands in the sea part and still gives
  // "worldcup", as does 99, beyond the last level.
  for (int level : {1, 30, 99}) EXPECT_EQ(worldcup_map::levelToIsland(level), "worldcup");
  EXPECT_EQ(worldcup_map::getPart("sea"), worldcup_map::part(1));
  EXPECT_EQ(worldcup_map::getPart("worldcup"), worldcup_map::part(2));
  EXPECT_EQ(worldcup_map::getPart("ramadan"), nullptr);
  ASSERT_EQ(worldcup_map::cards().size(), 1u);
  EXPECT_EQ(worldcup_map::cards()[0].awardFor, 30);
  EXPECT_EQ(worldcup_map::cards()[0].island, "worldcup");
  EXPECT_EQ(worldcup_map::cards()[0].island_ar, "كأس العالم");
}

TEST_F(WorldcupMap, PartsAndTellingSpotsAt800) {
  auto* sea = worldcup_map::part(1);
  auto* island = worldcup_map::part(2);
  ASSERT_TRUE(sea && island);
  EXPECT_EQ(sea->island, "sea");
  EXPECT_DOUBLE_EQ(sea->partH, 740);
  EXPECT_EQ(sea->startingIndex, 1);
  EXPECT_EQ(sea->levelsLocations.size(), 9u);
  EXPECT_EQ(sea->headLocations.size(), 9u);
  EXPECT_FALSE(sea->flag);
  EXPECT_FALSE(sea->awardFor);
  EXPECT_EQ(island->island, "worldcup");
  EXPECT_EQ(island->imagePath, "res/map2/worldcup.png");
  EXPECT_NEAR(island->partW, 915.24, 1e-9);
  EXPECT_NEAR(island->partH, 1038, 1e-9);
  // Starting at 10 with 21 spots, the part ends at 10 + 21 - 1 = level 30, the level its award is
  // for.
  EXPECT_EQ(island->startingIndex, 10);
  EXPECT_EQ(island->levelsLocations.size(), 21u);
  EXPECT_EQ(island->awardFor, 30);
  EXPECT_EQ(island->awardToken, "worldcup");
  ASSERT_TRUE(island->flag);
  EXPECT_DOUBLE_EQ(island->flag->x, -100);
  EXPECT_DOUBLE_EQ(island->flag->y, 169);

  // The index counts from 1 within the part, so in part 2 index 4 is level 13 and index 21 is
  // level 30. The optional third value of a level spot is its bobs flag.
  const struct {
    int part, index;
    map_spots::LevelSpot level;
    map_spots::HeadSpot head;
  } rows[] = {{1, 1, {402, 364}, {356, 360}},       {1, 9, {302, 10}, {345, 15}},
              {2, 1, {274, 980, true}, {230, 981}}, {2, 3, {246, 851, true}, {218, 808}},
              {2, 4, {315, 818}, {292, 772}},       {2, 18, {680, 153, true}, {705, 119}},
              {2, 21, {452, 34, true}, {407, 24}}};
  for (const auto& r : rows) {
    auto* p = worldcup_map::part(r.part);
    EXPECT_EQ(p->levelsLocations.at(r.index - 1), r.level) << r.part << "/" << r.index;
    EXPECT_EQ(p->headLocations.at(r.index - 1), r.head) << r.part << "/" << r.index;
  }
  // Collected as 1-based indexes like the table above: 1 to 3 are levels 10 to 12, and 18 to 21
  // are levels 27 to 30.
  std::vector<int> bobbing;
  for (std::size_t i = 0; i < island->levelsLocations.size(); ++i)
    if (island->levelsLocations[i].bobs) bobbing.push_back(int(i) + 1);
  EXPECT_EQ(bobbing, (std::vector<int>{1, 2, 3, 18, 19, 20, 21}));
  // Level 9's spots, moved down by the island part's height.
  ASSERT_TRUE(island->prevLevelLoc && island->prevHeadLoc);
  // The sea row begins where the island row ends, so in the island's own coordinates level 9's
  // button lies below its bottom edge, at y 10 + 1038 = 1048, and its pin at 1053.
  EXPECT_DOUBLE_EQ(island->prevLevelLoc->x, 302);
  EXPECT_NEAR(island->prevLevelLoc->y, 10 + 1038, 1e-9);
  EXPECT_DOUBLE_EQ(island->prevHeadLoc->x, 345);
  EXPECT_NEAR(island->prevHeadLoc->y, 15 + 1038, 1e-9);

  const Json seaNature = Json::parse(
      R"([["birds", null, 50, 1], ["fish", {"x": 0, "y": 250, "steps": 5, "jump": 70, "startDelay": 1200}]])");
  const Json islandNature = Json::parse(R"([["ship", 450, 150, -1], ["ship", 480, 850, 1], ["birds", null, 100, 2]])");
  EXPECT_EQ(sea->nature, seaNature);
  EXPECT_EQ(island->nature, islandNature);
}

TEST_F(WorldcupMap, LevelTapsGoToTheListener) {
  // With levels 1 and 2 solved on day 3.5, level 3 is released and is the one to play.
  onDay(3.5);
  solve(1, 2);
  std::vector<int> tapped;
  worldcup_map::setListener(worldcup_map::Listener{[&](const Ref<platform::Group>&, int level) { tapped.push_back(level); }});
  auto sea = drawPart(1);
  auto b = button(sea, 3);
  ASSERT_TRUE(b);
  // The touch area's origin is turned into content coordinates because the tap is given in those.
  // The point is kept so that the second tap hits the same place.
  const auto at = b->touchArea->localToContent(0, 0);
  rt->input().tapAt(at.x, at.y);
  rt->advance(50);
  EXPECT_EQ(tapped, std::vector<int>{3});
  // The listener holds the local vector by reference, so it is taken away before the vector goes
  // out of scope. The same tap then adds nothing.
  worldcup_map::setListener(std::nullopt);
  rt->input().tapAt(at.x, at.y);
  rt->advance(50);
  EXPECT_EQ(tapped.size(), 1u);
}

// --- Level buttons ------------------------------------------------------------------------

TEST_F(WorldcupMap, Day12Point5WithElevenSolved) {
  onDay(12.5);
  solve(1, 11);
  auto sea = drawPart(1);
  auto island = drawPart(2);
  auto at = [&](int n) { return button(n <= 9 ? sea : island, n); };
  // Stops at 29 because level 30 shows the cup in place of a kind tile and is checked on its own
  // below.
  for (int n = 1; n <= 29; ++n) {
    auto b = at(n);
    ASSERT_TRUE(b) << n;
    SCOPED_TRACE("level " + std::to_string(n));
    EXPECT_EQ(b->kind, recordKind(n));
    ASSERT_TRUE(b->levelBg);
    // Day 12.5 gives four borders to check: numbers up to 12, badges up to the last solved level
    // 11, the glow and ball on 12, and the countdown on 13.
    const bool released = n <= 12;
    EXPECT_DOUBLE_EQ(b->levelBg->xScale, released ? 0.95 : 0.85);
    EXPECT_EQ(bool(b->number), released);
    if (b->number) { EXPECT_GT(b->indexOf(b->number.get()), b->indexOf(b->levelBg.get())); }
    EXPECT_EQ(bool(b->badge), n <= 11);
    // Applies just to records of type 5; the case that makes its buttons directly checks the tints
    // whatever the list holds.
    if (!released && letterMix(n)) { EXPECT_TRUE(tinted(b->levelBg, "#a0a0ff")); }
    EXPECT_EQ(bool(b->timerGroup), n == 13);
    EXPECT_EQ(bool(b->glow), n == 12);
    EXPECT_EQ(bool(b->ball), n == 12);
  }
  auto award = at(30);
  ASSERT_TRUE(award);
  EXPECT_FALSE(award->number);
  EXPECT_EQ(std::static_pointer_cast<platform::Image>(award->levelBg)->file, "res/ui2/levels/spec_cup.png");

  // The countdown runs to the next worldcupStart time of day: 12 hours from now.
  auto b13 = at(13);
  ASSERT_TRUE(b13->countDown);
  // The start lies 11.5 days back, so its time of day comes round again in half a day, 43200
  // one-second ticks. The margin of 2 allows for the clock moving on while the part is drawn.
  EXPECT_NEAR(b13->countDown->remainTicks(), 12 * 3600, 2);

  // The ball drops onto level 12 after 2 s, in 1 s.
  auto ball = at(12)->ball;
  // y grows downwards, so the waiting ball has a much smaller y than this. It is still up at 2000
  // ms, between the two heights at 2500 ms and exactly at rest at 3000 ms.
  const double rest = -50;
  EXPECT_LT(ball->y, rest - 1000);
  EXPECT_DOUBLE_EQ(ball->x, -8);
  rt->advance(2000);
  EXPECT_LT(ball->y, rest - 1000);
  const double high = ball->y;
  rt->advance(500);
  EXPECT_GT(ball->y, high);
  EXPECT_LT(ball->y, rest);
  rt->advance(500);
  EXPECT_DOUBLE_EQ(ball->y, rest);
}

TEST_F(WorldcupMap, UnreleasedLetterMixTilesAreTintedAndOthersAreNot) {
  // The built-in list holds no letter-mix level today: the buttons are made directly.
  const struct {
    int level, current;
    bool letterMix;
    const char* tint;  // nullptr: the face's own colour
  } cases[] = {{15, 20, true, "#65a5ff"}, {15, 12, true, "#a0a0ff"}, {15, 12, false, nullptr},
               {11, 12, true, nullptr}};  // released
  for (const auto& c : cases) {
    EventLevelButton::Facts f;
    f.level = c.level;
    f.current = c.current;
    f.day = 12.5;
    auto b = WorldcupLevelButton::create(f, c.letterMix ? 5 : 1, c.letterMix);
    ASSERT_TRUE(b && b->levelBg);
    if (c.tint) {
      EXPECT_TRUE(tinted(b->levelBg, c.tint)) << c.level << " at " << c.current;
    } else {
      EXPECT_TRUE(tinted(b->levelBg, "#ffffff")) << c.level << " at " << c.current;
    }
  }
}

TEST_F(WorldcupMap, ACountdownReachingZeroLeavesTheLockedKindTileAtFullSize) {
  // onDay takes one day off, so the start lies 12 days less 10 seconds back and day 13 begins when
  // those seconds have passed.
  onDay(13 - 10.0 / 86400);  // level 13 comes out in 10 s
  solve(1, 11);
  auto island = drawPart(2);
  auto b = button(island, 13);
  ASSERT_TRUE(b && b->timerGroup && b->countDown);
  // Read from the button rather than taken as 10, since whole seconds may round either way. The
  // wait below is built from it, with 400 ms to spare for the last tick.
  const int left = b->countDown->remainTicks();
  EXPECT_NEAR(left, 10, 1);
  EXPECT_FALSE(b->number);
  rt->advance(platform::Ms(left) * 1000 + 400);
  EXPECT_TRUE(b->timerGroup->isRemoved());
  auto tile = std::dynamic_pointer_cast<platform::Image>(b->levelBg);
  ASSERT_TRUE(tile);
  // A second tile made by the sheet gives the expected file, frame and scale, so the case follows
  // the sheet instead of repeating its numbers.
  auto fresh = LevelsSheet::newLevelImage(layer(), recordKind(13), false);
  EXPECT_DOUBLE_EQ(tile->xScale, fresh->xScale);  // the face as the sheet makes it, not at 0.85
  // Reaching zero does not turn the drawn button into a released one: it still has no number.
  EXPECT_FALSE(b->number);
  EXPECT_EQ(tile->file, fresh->file);
  EXPECT_EQ(tile->frame, fresh->frame);
}

// --- The island row -----------------------------------------------------------------------

TEST_F(WorldcupMap, TeamFlagsLieOverTheIslandAndTheButtonsStackFromTheTopDown) {
  onDay(12.5);
  solve(1, 11);
  for (auto mode : {PartDrawing::Mode::Row, PartDrawing::Mode::Postcard}) {
    auto d = drawPart(2, mode);
    ASSERT_TRUE(d->bg);
    Ref<FlagsArray> flags;
    for (const auto& c : d->children())
      if (auto f = std::dynamic_pointer_cast<FlagsArray>(c)) flags = f;
    ASSERT_TRUE(flags);
    // A higher child index is drawn later and so lies in front. From back to front the order is
    // the island picture, the team flags, then the island's own flag.
    EXPECT_GT(d->indexOf(flags.get()), d->indexOf(d->bg.get()));
    ASSERT_TRUE(d->flag);
    EXPECT_LT(d->indexOf(flags.get()), d->indexOf(d->flag.get()));
    ASSERT_EQ(d->levels.size(), 21u);
    for (std::size_t i = 0; i < d->levels.size(); ++i) EXPECT_EQ(d->levels[i]->level, 10 + int(i));
    // The last button, level 30, is the lowest in the stack checked below, so having it over the
    // team flags puts the other buttons over them too.
    EXPECT_LT(d->indexOf(flags.get()), d->indexOf(d->levels.back().get()));
    // Level 13's countdown badge is wider than its tile: that button lies over all the others,
    // which stack from the top down.
    std::vector<Ref<LevelButton>> stacked;
    for (const auto& b : d->levels)
      if (b->level != 13) stacked.push_back(b);
    // Index 3 is level 10 + 3 = 13, the next day's level on day 12.5 and so the one with the
    // countdown.
    for (const auto& b : stacked)
      EXPECT_GT(d->indexOf(d->levels[3].get()), d->indexOf(b.get())) << "the countdown over level " << b->level;
    // Comparing neighbours is enough to prove the whole order: each level lies over the next
    // higher one.
    for (std::size_t i = 0; i + 1 < stacked.size(); ++i)
      EXPECT_GT(d->indexOf(stacked[i].get()), d->indexOf(stacked[i + 1].get()))
          << "level " << stacked[i]->level << " lies over level " << stacked[i + 1]->level;
    d->removeSelf();
  }
}

TEST_F(WorldcupMap, TheIslandFlagRisesOnceAllThirtyAreSolvedAndNoCardWaits) {
  onDay(31.5);
  // Solved days add up from row to row and are not taken back, so the rows must go from 29 to 30.
  // The last two differ just in the waiting card.
  const struct {
    int solved, waiting;
    bool rises;
  } cases[] = {{29, 0, false}, {30, 1, false}, {30, 0, true}};
  for (const auto& c : cases) {
    solve(1, c.solved);
    app_settings::set(app_settings::awardCardMonthly, c.waiting);
    auto d = drawPart(2);
    ASSERT_TRUE(d->flag);
    EXPECT_EQ(d->flag->flag->file, "res/ui2/flags/worldcup.png");
    // The flag gets time to rise before it is looked at; without the wait, a hidden flag would
    // prove nothing.
    rt->advance(1500);
    EXPECT_EQ(d->flag->isVisible, c.rises) << c.solved << " solved, card " << c.waiting;
    d->removeSelf();
  }
}

TEST_F(WorldcupMap, WithoutLeaderboardDataOnlyThePlayersNamelessPinWithTheStarsSoFar) {
  onDay(7.5);
  solve(1, 6, 3);
  auto sea = drawPart(1);
  auto mine = pins(sea);
  ASSERT_EQ(mine.size(), 1u);
  // Six solved levels put the player at level 7, whose pin spot is index 6 of the sea part. At 3
  // stars each they make the 18 stars checked below.
  EXPECT_EQ(mine[0]->userData.value("level", 0), 7);
  const auto& spot = worldcup_map::part(1)->headLocations[6];
  EXPECT_DOUBLE_EQ(mine[0]->x, spot.x);
  EXPECT_DOUBLE_EQ(mine[0]->y, spot.y);
  ASSERT_TRUE(mine[0]->player);
  EXPECT_EQ(mine[0]->player->id, "local");
  EXPECT_EQ(mine[0]->player->stars, 18);
  EXPECT_EQ(mine[0]->player->level, 0);  // no level card
  ASSERT_TRUE(mine[0]->playerName);
  EXPECT_EQ(mine[0]->playerName->numChildren(), 0);

  // The same day 7.5 with the stars switched off. The setting bears Ramadan's name but acts on
  // this map's pin too: the six solved levels now count 0.
  useRemote({{"worldcupStart", Json(::date().adddays(-6.5).fmt("%d %h %Y %T")).dump()},
             {"RamadanShowStars", "false"}});
  sea->removeSelf();
  sea = drawPart(1);
  EXPECT_EQ(pins(sea).at(0)->player->stars, 0);
}

TEST_F(WorldcupMap, LeaderboardPlayersStandAtTheirLevelsAndTheLinkedAccountsPinIsKept) {
  onDay(7.5);
  solve(1, 2);
  app_settings::set(app_settings::associatedWith, Json{{"user", {{"id", "fb7"}, {"name", "Sami"}}}});
  auto& board = Leaderboard::getInstance(true);
  // The arguments are the player's id, the level to stand at and the stars. "fb7" is the linked
  // account's id and has 0 stars on the board.
  board.addUserScore("a", 2, 5);
  board.addUserScore("fb7", 2, 0);
  board.addUserScore("c", 5, 9);
  board.setFilled();
  auto sea = drawPart(1);
  std::map<int, int> perLevel;
  Ref<HeadPointer> linked;
  for (const auto& p : pins(sea)) {
    ++perLevel[p->userData.value("level", 0)];
    if (p->player->id == "fb7") linked = p;
  }
  EXPECT_EQ(perLevel[2], 2);
  EXPECT_EQ(perLevel[5], 1);
  ASSERT_TRUE(linked);
  EXPECT_TRUE(linked->userData.value("isMe", false));
  // Two levels solved at solve's default of 2 stars make 4.
  EXPECT_EQ(linked->player->stars, 4);  // none on the board: the World Cup stars so far

  // The pins made again keep the linked account's pin, in front of its level's others.
  worldcup_map::part(1)->showHeads(sea, false);
  Ref<HeadPointer> again, other;
  for (const auto& p : pins(sea)) {
    if (p->player->id == "fb7") again = p;
    if (p->player->id == "a") other = p;
  }
  // Compares the pointers: the linked account's pin must be the very same object after the pins
  // are made again, not an equal new one.
  EXPECT_EQ(again, linked);
  ASSERT_TRUE(other);
  const auto* heads = linked->parent();
  EXPECT_GT(heads->indexOf(linked.get()), heads->indexOf(other.get()));
}

// --- End rows -----------------------------------------------------------------------------

TEST_F(WorldcupMap, ToBeContinuedRowReadsItsOwnText) {
  // Both events' texts are set, to different words, so reading the wrong key would show in the
  // message.
  useRemote({{"worldcupToBeCont", "\"قريباً\""}, {"ramadanToBeCont", "\"رمضان\""}});
  auto row = platform::display::newGroup(layer());
  auto t = worldcup_map::renderToBeCont(row, {});
  ASSERT_TRUE(t && t->message);
  EXPECT_EQ(t->message->text(), "قريباً");
}

TEST_F(WorldcupMap, FinaleWithAndWithoutAWinner) {
  // No winner gives no flags but the balls still fall; "brazil" gives four pairs of flags;
  // "atlantis", a name without a flag, gives none, and there the balls are switched off.
  const struct {
    const char* winner;
    const char* balls;
    std::size_t flags, fallen;
  } cases[] = {{"", "true", 0, 16}, {"brazil", "true", 8, 16}, {"atlantis", "false", 0, 0}};
  for (const auto& c : cases) {
    restart(800);
    useRemote({{"wcWinner", Json(c.winner).dump()}, {"fallingballs", c.balls}});
    auto table = platform::display::newGroup(layer());
    // The row needs a parent of its own because falling balls move from the row's group into that
    // parent, where they are counted later.
    auto row = platform::display::newGroup(table);
    auto p = worldcup_map::renderLastPart(row, false);
    ASSERT_TRUE(p && p->all && p->allText) << c.winner;
    EXPECT_EQ(std::static_pointer_cast<platform::Image>(p->all)->file, "res/ui2/worldcup/bigcup.png");
    EXPECT_EQ(std::static_pointer_cast<platform::Image>(p->allText)->file, "res/daily/cong.png");
    ASSERT_EQ(p->flags.size(), c.flags) << c.winner;
    rt->advance(2600);
    const auto& cup = *std::static_pointer_cast<platform::Image>(p->all);
    EXPECT_DOUBLE_EQ(cup.x, 400);
    EXPECT_DOUBLE_EQ(cup.y, 1422 - 300);
    for (std::size_t i = 0; i < p->flags.size(); ++i) {
      const Flag& f = *p->flags[i];
      // Flags come in pairs, even indexes on the left and odd ones on the right, with 120 units
      // between pairs: flags 6 and 7 are pair 3, 360 below the first.
      const int pair = int(i) / 2;
      EXPECT_NEAR(f.y, cup.y - cup.height() / 4 + 120 * pair, 1e-9) << i;
      EXPECT_NEAR(f.x, i % 2 == 0 ? 400 - cup.width() / 1.2 : 400 + cup.width() / 1.2, 1e-9) << i;
      EXPECT_EQ(f.flag->xScale < 0, i % 2 == 0) << "the left flag of each pair is mirrored";
      EXPECT_EQ(f.flag->file, "res/ui2/flags/brazil.png");
    }
    // Ball i leaves the row for the rows below at 2500 + 400 i ms and is gone 3500 ms later.
    auto count = [](const Ref<platform::Group>& g) {
      std::size_t n = 0;
      for (const auto& ch : g->children()) n += ch->name == "fallingBall";
      return n;
    };
    EXPECT_EQ(count(p), c.fallen);
    // Balls count from 1, so the first leaves at 2500 + 400 = 2900 ms. At 2600 ms all 16 were
    // still in the row; at 2910 ms one is in the table and 15 remain.
    rt->advance(2900 + 10 - 2600);
    EXPECT_EQ(count(table), c.fallen ? 1u : 0u);
    EXPECT_EQ(count(p), c.fallen ? c.fallen - 1 : 0u);
    // Takes the total to 12400 ms: ball 16 leaves at 2500 + 6400 = 8900 ms and is gone 3500 ms
    // later. The 2910 ms already run are taken off.
    rt->advance(2500 + 400 * 16 + 3500 - 2910);
    EXPECT_EQ(count(table), 0u) << "landed balls are removed";
    EXPECT_EQ(count(p), 0u);
    EXPECT_EQ(p->fireworkTop, 600);
    EXPECT_EQ(p->fireworkBottom, 1300);
  }
}

}  // namespace
