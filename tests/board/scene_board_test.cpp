// The board scene: entry parameters, the screen contract's call order, the ways out, and
// what a visit leaves behind.
#include "board_scene_fixture.hpp"

#include "board/level_title.hpp"
#include "platform/display/stage.hpp"
#include "board/board_header.hpp"
#include "foundation/config/app_configuration.hpp"
#include "puzzle/model/puzzle.hpp"

namespace boardtest {
namespace {

// One way into the board: the parameters handed to the scene, then the level index, the flags and
// the way back expected from them.
struct EntryCase {
  const char* what;
  Json params;
  int index;
  bool dated, online, event;
  const char* returnTo;
  Json returnParams;  // null: none handed on
};

TEST_F(BoardTest, EntryParametersSetTheLevelAndTheWayBack) {
  // Dated puzzles are numbered from 1000000 upwards, with the monthly level added: day 7 of a
  // monthly island is 1000007, and a plain calendar day stays at 1000000. A monthly level makes
  // the visit an event, which leads back to an event map instead of the world map.
  const std::vector<EntryCase> cases = {
      {"a map level", {{"puzzleIndex", 5}}, 5, false, false, false, "scene_map", nullptr},
      {"an online level", {{"puzzleIndex", 9}, {"puzzData", dayRecord(9, "online-9")}}, 9, false, true, false,
       "scene_map", nullptr},
      {"a calendar day", {{"daily", true}, {"puzzData", dayRecord(5, "2024-03-10")}}, 1000000, true, false, false,
       "scene_map", nullptr},
      {"a Ramadan day",
       {{"daily", true}, {"localDaily", true}, {"puzzData", ramadanDay(4, "2026-02-21")}, {"ramadanLevel", 4},
        {"monthlyLevel", 4}},
       1000004, true, false, true, "scene_ramadan_map", {{"isRamadan", true}}},
      {"a World Cup day",
       {{"daily", true}, {"localDaily", true}, {"puzzData", worldcupDay(2, "2022-11-19")}, {"worldcupLevel", 2},
        {"monthlyLevel", 2}},
       1000002, true, false, true, "scene_worldcup_map", {{"isWorldcup", true}}},
      {"a monthly-island day",
       {{"daily", true}, {"puzzData", dayRecord(5, "2024-03-07")}, {"monthlyLevel", 7}}, 1000007, true, false, true,
       "scene_ramadan_map", {{"isRamadan", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Something an event map left behind must never reach the world map.
    rt->scenes().returnParams = Json{{"isRamadan", true}};
    auto* b = open(c.params);
    ASSERT_TRUE(b && b->puzzle());
    EXPECT_EQ(b->levelIndex(), c.index);
    EXPECT_EQ(b->isDated(), c.dated);
    EXPECT_EQ(b->isOnline(), c.online);
    EXPECT_EQ(b->isEvent(), c.event);
    EXPECT_EQ(b->puzzle()->isDaily, c.dated);
    EXPECT_EQ(b->puzzle()->isOnline, c.online);
    EXPECT_EQ(b->screenOptions().puzzleIndex, c.index);
    EXPECT_EQ(rt->scenes().returnTo, c.returnTo);
    EXPECT_EQ(rt->scenes().returnParams, c.returnParams);
    // Only undated levels are checked against the remembered one, which is what the board reopens
    // when it gets no parameters.
    if (!c.dated) { EXPECT_EQ(app_settings::get(app_settings::lastOpenedLevelKey), c.index); }
    if (c.online) { EXPECT_TRUE(b->puzzle()->timers.is_null()); }

    // moveBack leads where the back key does, with the same parameters.
    b->moveBack();
    rt->advance(400);
    EXPECT_EQ(rt->scenes().currentSceneName(), c.returnTo);
    // A null set of return parameters arrives at the next scene as an empty object.
    EXPECT_EQ(*opened[c.returnTo], c.returnParams.is_null() ? Json::object() : c.returnParams);
    // The board is destroyed on leaving, not kept hidden, so a later visit builds a new one.
    EXPECT_EQ(rt->scenes().getScene(scene_board::kName), nullptr);
  }
}

TEST_F(BoardTest, WithoutParametersTheLastOpenedLevelReopens) {
  // The stored level is the only hint the board gets here, since the parameters are an empty
  // object.
  app_settings::set(app_settings::lastOpenedLevelKey, 7);
  auto* b = open(Json::object());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->levelIndex(), 7);
  EXPECT_EQ(b->puzzle()->type, Puzzle::Type::Syllable);
}

TEST_F(BoardTest, LocalEventDaysTakeTheirPicturesFromTheEventFolder) {
  auto* b = open({{"daily", true}, {"localDaily", true}, {"puzzData", ramadanDay(4, "2026-02-21")},
                  {"ramadanLevel", 4}, {"monthlyLevel", 4}});
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->puzzle()->isLocalDaily);
  // Compares just the beginning of the path, as rfind from 0 finds nothing further on.
  EXPECT_EQ(b->puzzle()->image.rfind("x/ram/", 0), 0u) << b->puzzle()->image;
  ASSERT_TRUE(b->puzzle()->date);
  EXPECT_EQ(b->puzzle()->date->fmt("%Y-%m-%d"), "2026-02-21");
}

TEST_F(BoardTest, APastDayIsPaidSilentlyOnlyWhenTheBalanceCoversIt) {
  int events = 0;
  // Counts change events, because the payment must leave the balance lower without announcing it.
  rt->bus().addListener(coinsManager::kChangedEvent, [&](const Json&) { ++events; });
  setCoins(30);
  const Json day = {{"daily", true}, {"puzzData", dayRecord(5, "2024-03-09")}, {"forCoins", 25}, {"day", "2024-03-09"}};
  auto* b = open(day);
  ASSERT_TRUE(b && b->puzzle());
  // The day costs 25 of the 30 coins.
  EXPECT_EQ(coinsManager::coins(), 5);
  EXPECT_EQ(events, 0);
  // The purchase is stored under the day with a two-digit year, unlike the four digits in the
  // parameters.
  EXPECT_EQ(app_settings::get(app_settings::dailyBought), (Json{{"24-03-09", true}}));
  b->moveBack();
  rt->advance(400);

  // 5 coins do not pay for another one: the balance stays, the day does not open.
  Json other = day;
  other["puzzData"] = dayRecord(5, "2024-03-08");
  other["day"] = "2024-03-08";
  // The price is still 25 against a balance of 5. The returned board is not used, as the visit is
  // expected to end on the map, with nothing charged and no purchase noted.
  open(other, 500);
  EXPECT_EQ(coinsManager::coins(), 5);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_map");
  EXPECT_FALSE(app_settings::get(app_settings::dailyBought).contains("24-03-08"));
}

TEST_F(BoardTest, StarredDaysKeepTheirProgressAndNewDaysStartAfresh) {
  // Stands for progress saved earlier. Whether it survives the opening shows if the day was
  // treated as fresh.
  app_settings::set(app_settings::timerStatus, Json{{"x", 1}});
  Json rec = dayRecord(5, "2024-03-10");
  rec["newDay"] = true;
  rec["timers"] = Json{{"1", 30}};
  auto* b = open({{"daily", true}, {"puzzData", rec}, {"hasStars", true}});
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->puzzle()->alreadyHasStars);
  EXPECT_TRUE(b->puzzle()->timers.is_null());  // no countdowns for a day that has its stars
  EXPECT_FALSE(app_settings::get(app_settings::timerStatus).is_null());
  b->moveBack();
  rt->advance(400);

  // The same record without hasStars: now the newDay mark takes effect, the saved status is wiped
  // and the countdowns are kept.
  b = open({{"daily", true}, {"puzzData", rec}});
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->puzzle()->timers.is_null());
  EXPECT_TRUE(app_settings::get(app_settings::timerStatus).is_null());
}

TEST_F(BoardTest, TheScreenSeesTheContractsOrder) {
  setCoins(100);
  auto* b = open({{"puzzleIndex", 5}}, 1600);  // the intro band has left
  ASSERT_TRUE(b && screen);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"new", "showIntroAnim"}));
  // Coins were hidden before the grid showed: level 5's two words, one coin each.
  EXPECT_EQ(screen->coinTiles(), 2);
  b->hintClicked();
  screen->exposes = false;
  // The screen now answers that it has nothing to expose. It is still asked, so the log shows
  // exposeNext twice, but only the first hint is paid for: 100 - 10 = 90.
  b->hintClicked();
  EXPECT_EQ(coinsManager::coins(), 90);  // the refused step cost nothing
  b->pause();
  b->resume();
  b->stop();
  b->puzzleFinished();
  b->hintClicked();  // after the solve, hints are ignored
  // A second owner of the screen, so that its log can still be read after the board has gone.
  auto s = screen;
  b->moveBack();
  rt->advance(400);
  // The log holds no third exposeNext, which proves that the hint after the solve never reached
  // the screen.
  EXPECT_EQ(s->calls, (std::vector<std::string>{"new", "showIntroAnim", "exposeNext", "exposeNext", "pause",
                                                "resume", "stop", "clearPuzzle"}));
}

TEST_F(BoardTest, SystemEventsReachTheScreenOnlyWhileTheBoardIsCurrent) {
  auto* b = open({{"puzzleIndex", 5}});
  ASSERT_TRUE(b);
  // Drops the calls made while opening, so that the log below holds only what happens under the
  // overlay.
  screen->calls.clear();
  rt->scenes().showOverlay(popup_scene::kName);
  b->pause();  // an overlay leaves the board current
  rt->scenes().hideOverlay();
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"pause"}));
}

TEST_F(BoardTest, TheBackKeyClearsThePuzzleAndGoesToTheMapItCameFrom) {
  auto* b = open({{"daily", true}, {"localDaily", true}, {"puzzData", ramadanDay(31, "2026-03-19")},
                  {"ramadanLevel", 31}, {"monthlyLevel", 31}});
  ASSERT_TRUE(b && screen);
  auto& sm = rt->scenes();
  EXPECT_EQ(sm.onBackId, "board");
  ASSERT_TRUE(sm.onBack);
  // The handler does its clearing and returns false, which leaves the change of scene to the
  // manager and its returnTo.
  EXPECT_FALSE(sm.onBack());  // declines, so the chain goes on to returnTo
  EXPECT_EQ(screen->calls.back(), "clearPuzzle");
  EXPECT_EQ(sm.returnTo, "scene_ramadan_map");
  // Level 31 of the Ramadan days has the title of the feast instead of a date and a number.
  EXPECT_EQ(b->header->title.title->text(), "لغز العيد");
}

TEST_F(BoardTest, LeavingCancelsTheVisitAndTheNextVisitIsFresh) {
  // Left before the grid could show: nothing of the first visit reaches its screen later.
  platform::SceneOptions o;
  o.params = Json{{"puzzleIndex", 5}};
  // Goes to the scene directly and lets no time pass, so the visit is left before its intro can
  // start.
  rt->scenes().go(scene_board::kName, o);
  auto first = screen;
  scene_board* b1 = board();
  ASSERT_TRUE(b1);
  b1->moveBack();
  // Time enough for anything the first visit had scheduled to fire. Its log must still lack
  // showIntroAnim.
  rt->advance(5000);
  EXPECT_EQ(first->calls, (std::vector<std::string>{"new", "clearPuzzle"}));
  EXPECT_EQ(rt->scenes().getScene(scene_board::kName), nullptr);

  // A coin change after the visit touches nothing of it.
  coinsManager::update(Json{{"coins", 5}});
  auto* b2 = open({{"puzzleIndex", 5}});
  ASSERT_TRUE(b2);
  EXPECT_NE(screen, first);
  EXPECT_EQ(b2->hintsCount(), 0);
}

TEST_F(BoardTest, AKindWithoutAScreenOpensWithTheNotYetNotice) {
  // With the registry empty no kind has a screen, so the board must open without one.
  boardScreens::clear();
  auto* b = open({{"puzzleIndex", 4}});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->screen(), nullptr);
  ASSERT_TRUE(b->notYet());
  // Both calls would normally be passed to the screen; with none there they must do nothing and
  // leave the board usable.
  b->hintClicked();
  b->pause();
  b->moveBack();
  rt->advance(400);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_map");
}

TEST_F(BoardTest, ScreenOptionsPerKind) {
  struct Case {
    Puzzle::Type type;
    int rows;
    double pictureWidth;
    // The heights follow one sum: the 800 between picture and footer, plus twice the difference of
    // interPad and verPad. Crossword: 800 + 2 * (13 - 6) = 814; syllables: 800 + 2 * (0 - 12) =
    // 776; nine rows of cook words: 800 + 2 * (13 + 6) = 838. The fill-word board takes a tenth of
    // its 816. Where 26 is added to a width, it is interPad on both sides.
    double top, width, height, interPad, verPad;
  };
  // W 800, picture bottom 500, footer top 1300.
  const Case cases[] = {
      {Puzzle::Type::FillWord, 4, 600, 505, 0.94 * 800 + 26, 0.1 * 816, 13, 5},
      {Puzzle::Type::Syllable, 3, 600, 500, 600, 776, 0, 12},
      {Puzzle::Type::Syllable, 3, 900, 500, 0.95 * 800, 776, 0, 12},
      {Puzzle::Type::Crosswrod, 5, 600, 506, 626, 814, 13, 6},
      {Puzzle::Type::Hollin, 6, 0, 500, 0.93 * 800 + 26, 814, 13, 6},
      {Puzzle::Type::CookWords, 9, 0, 494, 0.95 * 800 + 26, 838, 13, -6},
      {Puzzle::Type::CookWords, 8, 0, 500, 0.95 * 800 + 26, 826, 13, 0},
      {Puzzle::Type::CookWords, 4, 0, 506, 0.95 * 800 + 26, 814, 13, 6},
  };
  for (const auto& c : cases) {
    Json rec = *puzzles::at(c.type == Puzzle::Type::FillWord ? 5 : c.type == Puzzle::Type::Syllable ? 7
                            : c.type == Puzzle::Type::Crosswrod ? 4 : c.type == Puzzle::Type::Hollin ? 3 : 6);
    auto p = Puzzle::create(rec);
    ASSERT_TRUE(p);
    // Set after creation, so that the row count of the case is used and not the one from the
    // catalogue level.
    p->rows = c.rows;
    auto o = scene_board::screenOptionsFor(*p, {800, 500, c.pictureWidth, 1300, false});
    // Type and rows in one number; the two syllable cases share theirs and differ only in the
    // expected width.
    SCOPED_TRACE(int(c.type) * 100 + c.rows);
    EXPECT_DOUBLE_EQ(o.top, c.top);
    EXPECT_DOUBLE_EQ(o.width, c.width);
    EXPECT_DOUBLE_EQ(o.height, c.height);
    EXPECT_DOUBLE_EQ(o.interPad, c.interPad);
    EXPECT_DOUBLE_EQ(o.verPad, c.verPad);
    EXPECT_DOUBLE_EQ(o.bottom, 1300);
  }
}

TEST_F(BoardTest, CoinCellsFollowTheCoinRule) {
  struct Case {
    std::string member;
    Json rule;
    Json params;
    int expected;
  };
  // A rule is a letter and a number. Level 5 has two words, so two per word make 4 coins; 50
  // percent of its 9 cells is 4.5 and gives 5; a plain count of 99 stops at the 9 cells there are.
  // An unknown letter hides none. The member that holds the rule depends on the puzzle: ordinary
  // level, level 6, or a dated day.
  const Case cases[] = {
      {std::string(app_configuration::coinsLevel), Json::array({"w", 2}), {{"puzzleIndex", 5}}, 4},
      {std::string(app_configuration::coinsLevel), Json::array({"p", 50}), {{"puzzleIndex", 5}}, 5},  // 3 x 3
      {std::string(app_configuration::coinsLevel), Json::array({"c", 99}), {{"puzzleIndex", 5}}, 9},  // all candidates
      {std::string(app_configuration::coinsLevel), Json::array({"x", 1}), {{"puzzleIndex", 5}}, 0},
      {std::string(app_configuration::specialCoins), Json::array({"c", 2}), {{"puzzleIndex", 6}}, 2},
      {std::string(app_configuration::dailyCoins), Json::array({"c", 3}),
       {{"daily", true}, {"puzzData", dayRecord(5, "2024-03-10")}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member + c.rule.dump());
    // The rule is handed over as JSON text, not as an array, and must be in place before the board
    // opens, since the coins are hidden while it is being opened.
    remote({{c.member, c.rule.dump()}});
    auto* b = open(c.params);
    ASSERT_TRUE(b && screen);
    EXPECT_EQ(screen->coinTiles(), c.expected);
    b->moveBack();
    rt->advance(400);
  }
}

TEST_F(BoardTest, TitlesOfDatedPuzzles) {
  const ::date day(2026, 2, 21);
  // The second argument is the Ramadan level and the third the World Cup level. The last one of
  // each, 31 and 30, has a fixed title without a date; the others get the date and their number.
  EXPECT_EQ(levelTitle::datedTitle(day, 31, std::nullopt), "لغز العيد");
  EXPECT_EQ(levelTitle::datedTitle(day, std::nullopt, 30), "لغز النهائي");
  // The expected text uses the date's own formatting, so this checks how the title is put together
  // and not the month names.
  EXPECT_EQ(levelTitle::datedTitle(day, std::nullopt, 29), "لغز " + day.fmt("${Aarb} - ") + "29 - كأس العالم");
  EXPECT_EQ(levelTitle::datedTitle(day, 4, std::nullopt), "لغز " + day.fmt("${Aarb} - ") + "4 رمضان");
  EXPECT_EQ(levelTitle::datedTitle(day, std::nullopt, std::nullopt), "لغز " + day.fmt("${Aarb} - %d ${Barb}"));
}

// The title line on the real text metrics: what is dropped when it does not fit.
TEST_F(BoardTest, TitleFitting) {
  struct Case {
    const char* what;
    int level;
    std::string hollinTitle, subtitle;
    double avail;
    bool wordKept, numberKept;
    std::string subtitleText;
  };
  // What gives way depends on the kind. An over-long word-search title costs the word but not the
  // number; a syllable level with a subtitle loses its number even with room to spare. A subtitle
  // that fits is joined with a dash, while one that is far too long stands alone without the dash.
  const Case cases[] = {
      {"a short word-search title", 3, "البحر", "", 600, true, true, ""},
      {"a word-search title too long", 3, "وسائل النقل والمواصلات في المدينة الكبيرة", "", 360, false, true, ""},
      {"a syllable level with a subtitle", 7, "", "الطبيعة", 600, true, false, "الطبيعة"},
      {"a subtitle that fits", 4, "", "حيوانات", 600, true, true, " - حيوانات"},
      {"a subtitle far too long", 4, "", "حيوانات البر والبحر والجو في كل مكان", 200, false, false,
       "حيوانات البر والبحر والجو في كل مكان"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json rec = *puzzles::at(c.level);
    if (!c.hollinTitle.empty()) rec["title"] = c.hollinTitle;
    if (!c.subtitle.empty()) rec["header"] = c.subtitle;
    auto p = Puzzle::create(rec);
    ASSERT_TRUE(p);
    auto parent = platform::display::newGroup(rt->stage().sceneLayer());
    // The options are reused for each text: parent and font stay, and the text and size are
    // changed before the next call.
    platform::display::TextOptions o;
    o.parent = parent;
    o.font = "bold";
    o.fontSize = 58;
    o.text = "مرحلة ";
    levelTitle::Line line;
    line.title = platform::display::newText(o);
    o.text = std::to_string(c.level);
    o.fontSize = 52;
    line.number = platform::display::newText(o);
    // Without a subtitle the line's member stays empty, and the check below is skipped.
    if (!c.subtitle.empty()) {
      o.text = c.subtitle;
      o.fontSize = 30;
      line.subtitle = platform::display::newText(o);
    }
    levelTitle::fit(line, *p, parent, 400, c.avail);
    // A dropped part keeps its object and only has its text emptied, so the line's members can
    // still be read.
    EXPECT_EQ(!line.title->text().empty(), c.wordKept);
    EXPECT_EQ(!line.number->text().empty(), c.numberKept);
    if (line.subtitle) { EXPECT_EQ(line.subtitle->text(), c.subtitleText); }
    if (!c.hollinTitle.empty()) {
      // The test never makes this text itself; fit has to add it to the line from the puzzle's
      // title.
      ASSERT_TRUE(line.hollinTitle);
      EXPECT_EQ(line.hollinTitle->text(), "- " + c.hollinTitle);
      // Laid out right to left from the block's right edge: the word (when kept), the
      // number, then 10 units further the title.
      const double numberLeft = line.number->x - line.number->width() / 2;
      EXPECT_NEAR(line.hollinTitle->x + line.hollinTitle->width() / 2, numberLeft - 10, 0.5);
    }
    parent->removeSelf();
  }
}

}  // namespace
}  // namespace boardtest
