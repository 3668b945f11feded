// The end of a level on the board: what a solve records for each source of level, the
// completion popup on the virtual clock, the intro band, and the coin tiles' pay rules and
// credits.
#include "board_scene_fixture.hpp"

#include "board/board_header.hpp"
#include "board/kit/game_message.hpp"
#include "board/kit/how_to_play.hpp"
#include "board/level_intro.hpp"
#include "board/puzzle_view.hpp"
#include "daily/daily_progress.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "map/cards.hpp"
#include "map/levels_sheet.hpp"
#include "platform/input/input.hpp"
#include "platform/native/cloud_store.hpp"
#include "platform/services/device.hpp"
#include "friends/leaderboard.hpp"
#include "puzzle/model/daily_stat.hpp"
#include "services/logo_promotion.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace boardtest {
namespace {

// Checks the end of a level by driving a real board scene on the test clock. A test opens a level
// with play or open, calls puzzleFinished with the popup's delay and, for dated puzzles, the stars
// won, then advances rt and reads back settings, coins, sounds and the named objects on screen.
// Results are recorded at the call itself, while the popup, the star coins and the counter follow
// with the clock, so the order of advances and checks matters. Settings live on between the cases
// of one test, so tables either reset them or count on the row before. Loops leave a board with
// moveBack and 400 ms before the next one opens.
class SolveTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    app_settings::set(app_settings::dailyExplained, true);  // no first-day help over the popup
    // The balances expected below are 100 plus what was paid, such as 110 for two stars or 103 for
    // three coin tiles.
    setCoins(100);
  }
  bool popupOpen() { return rt->scenes().overlayName() == popup_scene::kName; }
  std::string text(const std::string& name) {
    auto o = std::dynamic_pointer_cast<platform::Text>(shown(name));
    return o ? o->text() : "<none>";
  }
  // Opens a level and lets the intro band go.
  scene_board* play(const Json& params) { return open(params, 1600); }
};

// The rows build on each other: the first raises the highest solved level from 4 to 5, and the two
// replays must then leave it at 5. The player stands at level 6 throughout, one above the highest
// solved.
TEST_F(SolveTest, AFirstSolveRaisesTheLevelAndAReplayOnlyReplays) {
  app_settings::set(app_settings::maxSolvedLevelKey, 4);
  struct Case {
    const char* what;
    Json params;
    int maxAfter;
    bool progress;        // mapShowProg set
    // A numbered level leaves its own index here even on a replay (3 in the second row), but a
    // random replay leaves null.
    Json showSp;          // showSpProg afterwards
    int leaderboardLevel; // where the player stands
  };
  const Case cases[] = {
      {"first solve", {{"puzzleIndex", 5}}, 5, true, 5, 6},
      {"replay", {{"puzzleIndex", 3}}, 5, false, 3, 6},
      {"random replay", {{"puzzleIndex", 2}, {"randomPuzzle", true}}, 5, false, nullptr, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both keys are cleared for each case, or what the first solve wrote would be taken for the
    // work of the replay after it.
    app_settings::set(app_settings::mapShowProg, nullptr);
    app_settings::set(app_settings::showSpProg, nullptr);
    auto* b = play(c.params);
    ASSERT_TRUE(b);
    b->puzzleFinished(300);
    EXPECT_EQ(app_settings::get(app_settings::maxSolvedLevelKey), c.maxAfter);
    // The key was just set to null, so a boolean here can only come from this solve.
    EXPECT_EQ(app_settings::get(app_settings::mapShowProg).is_boolean(), c.progress);
    EXPECT_EQ(app_settings::get(app_settings::showSpProg), c.showSp);
    EXPECT_EQ(Leaderboard::getInstance().getPlayers(c.leaderboardLevel), std::vector<std::string>{"local"});
    b->moveBack();
    rt->advance(400);
  }
}

// On an iPhone (achievements queue under "pva_" ids; the device cloud store is on): replaying
// the highest solved level is no first solve, only "double_check"; the cloud store takes every
// new level but commits only every fifth (pcdLevelCommitRate 5): 37 not, 40 yes.
TEST_F(SolveTest, TheHighestLevelReplayedAndTheCloudCommits) {
  // The profile has to be in place before comm_device reloads. Both are put back at the end of the
  // test, because they are global and would reach the tests that follow.
  platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
  comm_device::reload();
  auto& cloud = platform::native::install<platform::native::CloudStore>(
      std::make_unique<platform::native::MemoryCloudStore>());
  // A borrowed pointer: install took over the store's ownership. It is read only before resetAll.
  auto* memory = dynamic_cast<platform::native::MemoryCloudStore*>(&cloud);
  // A function, not a value, so that each check reads the queue afresh. The empty object as
  // default lets contains answer false when nothing has been queued yet.
  auto queued = [] { return comm_datasaver::create("aches")->get("achIdToInc", Json::object()); };
  // ASSERT_TRUE inside a lambda returns from the lambda alone, so the checks after a failed finish
  // still run.
  auto finish = [&](int level) {
    auto* b = play({{"puzzleIndex", level}});
    ASSERT_TRUE(b);
    b->puzzleFinished(300);
    b->moveBack();
    rt->advance(400);
  };
  // With 36 solved, 37 is the next new level and counts as a first solve.
  app_settings::set(app_settings::maxSolvedLevelKey, 36);
  finish(37);
  EXPECT_EQ(app_settings::get(app_settings::maxSolvedLevelKey), 37);
  EXPECT_EQ(memory->values["maxSolved"], "37");
  EXPECT_EQ(memory->log.count("synchronize"), 0);
  EXPECT_FALSE(queued().contains("pva_double_check"));

  // The first finish(37) has set this key. Cleared here, it shows whether the second one writes it
  // again.
  app_settings::set(app_settings::mapShowProg, nullptr);
  finish(37);
  EXPECT_EQ(app_settings::get(app_settings::maxSolvedLevelKey), 37);
  EXPECT_TRUE(app_settings::get(app_settings::mapShowProg).is_null()) << "no progress to show";
  EXPECT_TRUE(queued().contains("pva_double_check"));

  // Moves straight to 39 so that 40 is the next new level without playing 38 and 39.
  app_settings::set(app_settings::maxSolvedLevelKey, 39);
  finish(40);
  EXPECT_EQ(memory->values["maxSolved"], "40");
  // The log grows over the whole test. It held no synchronize after 37, so the one found here
  // belongs to 40.
  EXPECT_EQ(memory->log.count("synchronize"), 1);
  platform::native::resetAll();
  platform::device::reset();
  comm_device::reload();
}

// A dated solve clears the countdown state of its own kind: timerStatus2 for the clue kinds
// (crossword, letter mix), timerStatus for the others; and it never lowers lastPlayedLevel.
TEST_F(SolveTest, ADatedSolveClearsItsKindsCountdownState) {
  // Finds the first catalogue entry of a kind, counting from 1 and passing over entries with an
  // "mthl" key. It returns 0 when there is none, which the ASSERT_GT in the loop turns into a
  // failure.
  auto firstOfKind = [](int type) {
    for (int i = 1; i <= int(puzzles::count()); ++i)
      if (puzzles::at(i)->value("type", 0) == type && !puzzles::at(i)->contains("mthl")) return i;
    return 0;
  };
  struct Case {
    const char* what;
    int type;
    bool clears2;
  } cases[] = {{"scattered words", 1, false}, {"crossword", 3, true}, {"letter mix", 5, true}, {"word search", 4, false}};
  // Each case gets a day of its own, 10 to 13. Starting at 10 keeps the date at two digits, since
  // to_string adds no leading zero.
  int day = 10;
  app_settings::set(app_settings::lastPlayedLevel, 12);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int level = firstOfKind(c.type);
    ASSERT_GT(level, 0);
    // Both states are filled before the solve, so the two checks after it prove that one was
    // cleared and also that the other was left alone.
    app_settings::set(app_settings::timerStatus, "t1");
    app_settings::set(app_settings::timerStatus2, "t2");
    auto* b = play({{"daily", true}, {"puzzData", dayRecord(level, "2024-04-" + std::to_string(day++))}});
    ASSERT_TRUE(b);
    b->puzzleFinished(200, 1);
    EXPECT_EQ(app_settings::get(app_settings::timerStatus).is_null(), !c.clears2);
    EXPECT_EQ(app_settings::get(app_settings::timerStatus2).is_null(), c.clears2);
    b->moveBack();
    rt->advance(400);
  }
  EXPECT_EQ(app_settings::get(app_settings::lastPlayedLevel), 12);
  // Nothing is solved here: opening level 20 and leaving it is enough to raise lastPlayedLevel
  // from 12 to 20.
  play({{"puzzleIndex", 20}})->moveBack();
  rt->advance(400);
  EXPECT_EQ(app_settings::get(app_settings::lastPlayedLevel), 20);
  play({{"puzzleIndex", 15}})->moveBack();
  rt->advance(400);
  EXPECT_EQ(app_settings::get(app_settings::lastPlayedLevel), 20) << "a lower level leaves it";
}

TEST_F(SolveTest, TheLevelsStoredProgressIsDeletedAndALetterMixIsListedOnce) {
  app_settings::set(app_settings::maxSolvedLevelKey, 20);
  int mix = 0;
  // Stops at the first letter mix. The entry is tested for null before it is read.
  for (int i = 1; i < 60 && !mix; ++i)
    if (puzzles::at(i) && puzzles::at(i)->value("type", 0) == int(Puzzle::Type::CookWords)) mix = i;
  ASSERT_GT(mix, 0) << "the catalogue has a letter-mix level";
  // The second round is a replay. Listing without a check for duplicates would give [mix, mix]
  // instead of [mix].
  for (int round = 0; round < 2; ++round) {
    auto* b = play({{"puzzleIndex", mix}});
    ASSERT_TRUE(b);
    b->puzzleFinished();
    b->moveBack();
    rt->advance(400);
  }
  EXPECT_EQ(app_settings::get(app_settings::solvedSpecial), Json::array({mix}));
}

TEST_F(SolveTest, ThePopupOpensAfterTheScreensDelayAndItsButtonGoesBackToTheMap) {
  auto* b = play({{"puzzleIndex", 2}});
  ASSERT_TRUE(b);
  // The second call asks for a delay of 10 ms. Were it obeyed, the popup would be open long before
  // the check at 1999, so that check also proves the call was ignored.
  b->puzzleFinished(2000);
  b->puzzleFinished(10);  // once per solve
  rt->advance(1999);
  EXPECT_FALSE(popupOpen());
  rt->advance(1);
  ASSERT_TRUE(popupOpen());
  EXPECT_EQ(shown("stars"), nullptr);  // a map level has no star row
  clearPlayedSounds();
  rt->advance(679);
  EXPECT_EQ(shown("fireworks"), nullptr);
  rt->advance(50);  // its first particles are out
  EXPECT_TRUE(shown("fireworks"));
  EXPECT_FALSE(playedSounds().empty());
  EXPECT_EQ(shown("التـالي !"), nullptr);  // the button shows 1430 ms after opening
  // Brings the clock to 1829 ms after the opening (679 + 50 + 1100), which is 399 ms past the
  // moment the button appears.
  rt->advance(1430 + 400 - 730);
  auto next = shown("التـالي !");
  ASSERT_TRUE(next);
  EXPECT_EQ(text("levelNumber"), "2");
  // Taken before the tap, so that the last call on this board's screen can still be read when the
  // map has replaced the scene.
  auto s = screen;
  next->deliverTap({});
  rt->advance(1000);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_map");
  EXPECT_EQ(s->calls.back(), "clearPuzzle");
  EXPECT_EQ(rt->scenes().getScene(scene_board::kName), nullptr);
}

TEST_F(SolveTest, AGameOfTheMakerIsAdvertisedUnderThePopupAndTheHomeTagGoesAsTheLevelOpens) {
  config_deployment::setForTests(Json{{"storeDetailsUrl", "https://store.example.invalid/details"},
                                      {"storeCampaignUrl", "https://store.example.invalid/app/id"}});
  // The tag is shown and asserted first. Otherwise the later isVisible check would pass even if
  // opening a level did nothing to it.
  logoPromotion::show(1000, 0);
  rt->advance(400);
  ASSERT_TRUE(logoPromotion::isVisible());
  auto* b = play({{"puzzleIndex", 2}});
  ASSERT_TRUE(b);
  rt->advance(600);
  EXPECT_FALSE(logoPromotion::isVisible());

  b->puzzleFinished(10);
  // The popup's delay, then the button's 1430 ms, then a second for the button and the card to
  // settle before their bounds are compared.
  rt->advance(10 + 1430 + 1000);
  auto card = shown("promoPopup");
  auto next = shown("التـالي !");
  ASSERT_TRUE(card && next);
  EXPECT_GT(card->contentBounds().yMin, next->contentBounds().yMax) << "under the popup's button";
  // The button answers a finger at its middle, over everything the card brought.
  const auto at = next->contentBounds();
  // tapAt sends the finger through the input system by position, unlike deliverTap, which hands
  // the tap to the object itself. A card lying over the button would therefore make this test
  // fail.
  rt->input().tapAt((at.xMin + at.xMax) / 2, (at.yMin + at.yMax) / 2);
  rt->advance(1000);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_map");
  // The configuration is global, so the two addresses must not stay set for later tests.
  config_deployment::setForTests(Json::object());
}

TEST_F(SolveTest, LeavingWithinTheDelayKeepsTheResultAndOpensNoPopup) {
  auto* b = play({{"puzzleIndex", 3}});
  ASSERT_TRUE(b);
  b->puzzleFinished(1000);
  b->moveBack();
  // Three times the popup's delay: a timer left running after moveBack would have fired by now.
  rt->advance(3000);
  EXPECT_FALSE(popupOpen());
  EXPECT_EQ(app_settings::get(app_settings::maxSolvedLevelKey), 3);
}

TEST_F(SolveTest, DatedPuzzlesRecordTheirStars) {
  struct Case {
    const char* what;
    Json params;
    // An empty value is not the same as 0. Both record one star, but 0 comes with a star row in
    // the popup and an empty value comes without one.
    std::optional<int> passed;  // by the screen
    int recorded;               // stars of the day afterwards
    bool row;                   // the popup shows a star row
  };
  const Case cases[] = {
      {"no star won counts as one", {{"daily", true}, {"puzzData", dayRecord(5, "2024-03-10")}}, 0, 1, true},
      {"two stars", {{"daily", true}, {"puzzData", dayRecord(5, "2024-03-11")}}, 2, 2, true},
      {"World Cup days always earn three",
       {{"daily", true}, {"localDaily", true}, {"puzzData", worldcupDay(4, "2024-03-12")}, {"worldcupLevel", 4},
        {"monthlyLevel", 4}},
       1, 3, true},
      // Without countdowns the day still counts as solved before its progress goes.
      {"no countdowns", {{"daily", true}, {"puzzData", dayRecord(5, "2024-03-13")}}, std::nullopt, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* b = play(c.params);
    ASSERT_TRUE(b);
    const ::date day = *b->puzzle()->date;
    b->puzzleFinished(200, c.passed);
    // Read before the clock moves: the day's stars are stored by puzzleFinished, not by the popup.
    EXPECT_EQ(dailyProgress::getDateStars(day), c.recorded);
    EXPECT_EQ(app_settings::get(app_settings::lastStars), day.fmt("%Y-%m-%d"));
    // The delay was 200, so the popup has been open for 600 ms here and for 1200 ms at the ball
    // check.
    rt->advance(800);
    ASSERT_TRUE(popupOpen());
    EXPECT_EQ(shown("stars") != nullptr, c.row);
    rt->advance(600);  // the first ball of a World Cup day is up by now
    EXPECT_EQ(shown("ball") != nullptr, b->puzzle()->worldcupLevel.has_value());
    b->moveBack();
    rt->advance(400);
  }
  // The 4 comes from the World Cup row, the one case with a monthlyLevel. The plain day after it
  // leaves the value alone.
  EXPECT_EQ(app_settings::get(app_settings::showMonthlyProg), 4);
  // Dated solves do not touch the highest solved level, so it is still unset or zero.
  EXPECT_TRUE(app_settings::get(app_settings::maxSolvedLevelKey).is_null() ||
              app_settings::get(app_settings::maxSolvedLevelKey) == 0);
}

TEST_F(SolveTest, AnEventIslandsAwardLevelLeavesItsCardWaiting) {
  struct Case {
    const char* what;
    Json params;
    // The award level differs by event: Ramadan day 30 leaves no card and 31, the feast, does,
    // while the World Cup already awards at 30, its final.
    int waiting;  // awardCardMonthly afterwards
  };
  const Case cases[] = {
      {"a Ramadan day before the feast", {{"daily", true}, {"localDaily", true}, {"puzzData", ramadanDay(30, "2026-03-18")},
        {"ramadanLevel", 30}, {"monthlyLevel", 30}}, 0},
      {"the feast's puzzle", {{"daily", true}, {"localDaily", true}, {"puzzData", ramadanDay(31, "2026-03-19")},
        {"ramadanLevel", 31}, {"monthlyLevel", 31}}, 1},
      {"the World Cup final", {{"daily", true}, {"localDaily", true}, {"puzzData", worldcupDay(30, "2026-07-19")},
        {"worldcupLevel", 30}, {"monthlyLevel", 30}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this reset the feast's card would still be waiting when the World Cup case starts.
    app_settings::set(app_settings::awardCardMonthly, 0);
    auto* b = play(c.params);
    ASSERT_TRUE(b);
    b->puzzleFinished(200, 2);
    // The waiting card is kept with its event and island: {kind, island, index}.
    const Json stored = app_settings::get(app_settings::awardCardMonthly);
    // The setting has two shapes: the plain 0 from the reset when no card was won, or an object
    // when one was. Calling get<int> on the object would throw, so the shape is tested first.
    EXPECT_EQ(stored.is_object() ? stored.value("index", 0) : stored.get<int>(), c.waiting);
    b->moveBack();
    rt->advance(400);
  }
}

TEST_F(SolveTest, ARamadanDayDressesItsPopup) {
  auto* b = play({{"daily", true}, {"localDaily", true}, {"puzzData", ramadanDay(12, "2026-02-28")},
                  {"ramadanLevel", 12}, {"monthlyLevel", 12}});
  ASSERT_TRUE(b);
  b->puzzleFinished(100, 2);
  rt->advance(700);
  ASSERT_TRUE(popupOpen());
  EXPECT_EQ(shown("glow"), nullptr);
  EXPECT_NE(shown("ramadanFrame"), nullptr);
  EXPECT_EQ(text("caption"), "12 رمضان");
  // The band waits off screen, then slides to the middle at 0.8 of the screen's height.
  EXPECT_EQ(shown("decoBottom"), nullptr);
  // From 600 to 2900 ms after the popup opened, enough for the band to arrive and come to rest.
  rt->advance(2300);
  auto band = shown("decoBottom");
  ASSERT_TRUE(band);
  const auto& ca = rt->stage().content();
  // The band's origin is converted to content coordinates, so the check does not depend on which
  // group holds it. One unit of tolerance absorbs rounding.
  EXPECT_NEAR(band->localToContent(0, 0).x, ca.centerX(), 1);
  EXPECT_NEAR(band->localToContent(0, 0).y, 0.8 * ca.height, 1);
  // Seven decorations hang from the top of the screen, the longest rope 200 units.
  auto row = std::dynamic_pointer_cast<platform::Group>(shown("ramadanDecor"));
  ASSERT_TRUE(row);
  ASSERT_EQ(row->children().size(), 7u);
  double lowest = 0;
  // y grows downwards, so the largest y among the children is the end of the longest rope.
  for (const auto& d : row->children()) lowest = std::max(lowest, d->localToContent(0, 0).y);
  EXPECT_NEAR(lowest, 200, 1);
  EXPECT_NEAR(row->children()[0]->localToContent(0, 0).x, 0.17 * ca.width, 1);
  shoot("ramadan_completion.png");
}

TEST_F(SolveTest, ADayThatHadItsStarsRecordsNothingAndShowsNoStars) {
  auto rec = dayRecord(5, "2024-03-20");
  // Gives the day three stars beforehand. If the solve below were recorded, its 0 would count as
  // one star, and the check for 3 and the untouched lastStars would show it.
  dailyProgress::dailySolved(*::date::parse("2024-03-20"), 3);
  dailyStat::setTimers("2024-03-20", Json{{"ticks", 5}});
  auto* b = play({{"daily", true}, {"puzzData", rec}, {"hasStars", true}});
  ASSERT_TRUE(b);
  // A crossword passes 0 for a starred day: still no row, no coins.
  b->puzzleFinished(200, 0);
  rt->advance(3000);
  ASSERT_TRUE(popupOpen());
  EXPECT_EQ(shown("stars"), nullptr);
  EXPECT_EQ(coinsManager::coins(), 100);
  EXPECT_EQ(dailyProgress::getDateStars(*::date::parse("2024-03-20")), 3);
  EXPECT_TRUE(app_settings::get(app_settings::lastStars).is_null());
  EXPECT_TRUE(dailyStat::getTimers("2024-03-20").has_value());  // its stored state stays
}

TEST_F(SolveTest, StarCoinsArePaidWhenThePopupOpensAndShownStarByStar) {
  auto* b = play({{"daily", true}, {"puzzData", dayRecord(5, "2024-03-11")}});
  ASSERT_TRUE(b);
  b->puzzleFinished(100, 2);
  rt->advance(100);
  ASSERT_TRUE(popupOpen());
  EXPECT_EQ(coinsManager::coins(), 110);  // 5 + 5, all of it at the opening
  // The balance is already 110, but the header still shows 100: it follows the stars' animation
  // and not the account.
  EXPECT_EQ(b->header->hintCountText->text(), "100");
  // Counted from the opening, the first star's coins show at 900 ms and the second's at 1500. One
  // millisecond before the first, the label is there but blank.
  rt->advance(899);
  EXPECT_EQ(text("starCoins"), "");
  rt->advance(1);
  EXPECT_EQ(text("starCoins"), "5");
  EXPECT_EQ(b->header->hintCountText->text(), "105");
  rt->advance(600);
  EXPECT_EQ(text("starCoins"), "10");
  EXPECT_EQ(b->header->hintCountText->text(), "110");
}

TEST_F(SolveTest, LeavingBeforeTheThirdStarsCoinsShowLosesNothing) {
  auto* b = play({{"daily", true}, {"puzzData", dayRecord(5, "2024-03-14")}});
  ASSERT_TRUE(b);
  b->puzzleFinished(100, 3);
  // This is 1830 ms after the opening. The first two stars' coins have shown (at 900 and 1500),
  // and at the same step of 600 the third's would come at 2100, after the player has left.
  rt->advance(100 + 1430 + 400);
  auto great = shown("رائــع");
  ASSERT_TRUE(great);
  great->deliverTap({});
  rt->advance(2000);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_map");
  EXPECT_EQ(coinsManager::coins(), 120);  // 5 + 5 + 10
}

TEST_F(SolveTest, TheIntroBandLeavesAtItsTimeOrOnATapOnceItHasArrived) {
  // Uses open with 10 ms instead of play, to catch the band while it is still sliding in.
  auto* b = open({{"puzzleIndex", 6}}, 10);
  ASSERT_TRUE(b && b->intro);
  auto band = b->intro->band;
  EXPECT_EQ(std::dynamic_pointer_cast<platform::Text>(b->intro->title)->text(), Puzzle::getTitle(*b->puzzle()));
  band->deliverTap({});  // still sliding in: swallowed
  rt->advance(100);
  EXPECT_FALSE(b->intro->hiding);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"new"}));
  // 10 + 100 + 1389 makes 1499 ms, the last moment before the band goes by itself at 1500. The
  // whole call list is compared, so an extra or early call fails too.
  rt->advance(1389);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"new"}));
  rt->advance(1);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"new", "showIntroAnim"}));
  rt->advance(400);
  EXPECT_EQ(b->intro->numChildren(), 0) << "the band and its dim layer are gone";
  b->moveBack();
  rt->advance(400);

  b = open({{"puzzleIndex", 6}}, 900);  // arrived
  b->intro->band->deliverTap({});
  // No time passes between the tap and this check: a tap on the arrived band calls showIntroAnim
  // at once.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"new", "showIntroAnim"}));
  rt->advance(2000);  // the timer was cancelled: no second call
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"new", "showIntroAnim"}));
}

// The intro band's badge is the map's level button of the kind: the level sheet's shadow and
// open face (a proverb level's of kind 5), not a drawn circle.
TEST_F(SolveTest, TheIntroBadgeIsTheLevelButtonOfTheKind) {
  // Parent for the reference image built below, so that it is not added to the badge being
  // examined.
  auto scratch = platform::display::newGroup();
  for (int level : {2, 15}) {
    SCOPED_TRACE(level);
    auto* b = open({{"puzzleIndex", level}}, 300);
    ASSERT_TRUE(b && b->intro && b->intro->level);
    const auto& g = *b->intro->level;
    // The children are read by index and child 2 is cast to Image without a check of its own, so
    // their number and kind must be asserted first.
    ASSERT_GE(g.numChildren(), 3);
    ASSERT_EQ(g.child(1)->kind(), platform::Kind::Image);
    ASSERT_EQ(g.child(2)->kind(), platform::Kind::Image);
    const bool proverb = puzzleView::isProverb(*b->puzzle());
    EXPECT_EQ(proverb, level == 15);
    auto face = LevelsSheet::newLevelImage(scratch, proverb ? 5 : int(b->puzzle()->type), true);
    ASSERT_TRUE(face);
    EXPECT_EQ(static_cast<const platform::Image&>(*g.child(2)).file, face->file);
    EXPECT_DOUBLE_EQ(g.child(2)->height(), face->height());
    b->moveBack();
    rt->advance(400);
  }
}

TEST_F(SolveTest, IntroTitlesOfDatedPuzzles) {
  auto p = Puzzle::create(*puzzles::at(5));
  ASSERT_TRUE(p);
  p->ramadanLevel = 12;
  EXPECT_EQ(LevelIntro::titleFor(*p, true), "لغز 12 رمضان ");
  p->ramadanLevel = 31;
  EXPECT_EQ(LevelIntro::titleFor(*p, true), "لغز العيد");
  // Each level field is cleared before the next is set, so that a title can come from one source
  // alone.
  p->ramadanLevel.reset();
  p->worldcupLevel = 29;
  EXPECT_EQ(LevelIntro::titleFor(*p, true), "لغز 29 - كأس العالم");
  p->worldcupLevel = 30;
  EXPECT_EQ(LevelIntro::titleFor(*p, true), "لغز النهائي");
  p->worldcupLevel.reset();
  p->date = ::date::parse("2024-03-11");
  EXPECT_EQ(LevelIntro::titleFor(*p, true), "لغز " + p->date->fmt("${Aarb}: ") + Puzzle::getTitle(*p));
  // With false the date is left out, although the puzzle still has one.
  EXPECT_EQ(LevelIntro::titleFor(*p, false), Puzzle::getTitle(*p));
}

// Two tiles pay one coin each or nothing. With 10 as the highest solved level, 11 pays and 9 does
// not. A special level goes by the solvedSpecial list instead: 8 pays although it lies below 10,
// and 7 does not because it is listed. A dated day pays even when it has its stars. No case calls
// puzzleFinished, so these settings hold for the whole table.
TEST_F(SolveTest, CoinTilesPayByTheLevelsRule) {
  app_settings::set(app_settings::maxSolvedLevelKey, 10);
  app_settings::set(app_settings::solvedSpecial, Json::array({7}));
  struct Case {
    const char* what;
    Json params;
    bool special;
    int paid;
  };
  const Case cases[] = {
      {"a new level", {{"puzzleIndex", 11}}, false, 2},
      {"a replay", {{"puzzleIndex", 9}}, false, 0},
      {"a letter mix not yet finished", {{"puzzleIndex", 8}}, true, 2},
      {"a letter mix already paid", {{"puzzleIndex", 7}}, true, 0},
      {"a dated day, solved or not", {{"daily", true}, {"puzzData", dayRecord(5, "2024-03-15")}, {"hasStars", true}}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setCoins(100);
    auto* b = play(c.params);
    ASSERT_TRUE(b);
    b->AddCoins({{100, 700}, {200, 700}}, false, c.special);
    EXPECT_EQ(coinsManager::coins(), 100 + c.paid);  // credited at the call
    rt->advance(3000);
    // Checked again once the coins have landed, since a landing may move the counter but must not
    // credit a second time.
    EXPECT_EQ(coinsManager::coins(), 100 + c.paid);
    EXPECT_EQ(b->header->hintCountText->text(), std::to_string(100 + c.paid));
    b->moveBack();
    rt->advance(400);
  }
}

TEST_F(SolveTest, CoinsLandInTheCounterOneByOne) {
  auto* b = play({{"puzzleIndex", 12}});
  ASSERT_TRUE(b);
  clearPlayedSounds();
  b->AddCoins({{100, 800}, {300, 800}, {500, 800}}, false);
  EXPECT_EQ(coinsManager::coins(), 103);
  EXPECT_EQ(b->header->hintCountText->text(), "100");
  EXPECT_TRUE(playedSounds().empty());
  // Milliseconds after AddCoins: the first coin lands at 1250 and the others follow 150 apart.
  const int landings[] = {1250, 1400, 1550};
  platform::Ms now = 0;
  for (int i = 0; i < 3; ++i) {
    // Stops one millisecond short of the landing, which makes the advances 1249, 149 and 149. The
    // counter must still show the old number there and the new one a millisecond later.
    rt->advance(landings[i] - 1 - now);
    EXPECT_EQ(b->header->hintCountText->text(), std::to_string(100 + i)) << i;
    rt->advance(1);
    now = landings[i];
    EXPECT_EQ(b->header->hintCountText->text(), std::to_string(101 + i)) << i;
  }
  EXPECT_EQ(playedSounds().size(), 3u);
  rt->advance(200);
  EXPECT_EQ(shown("flyingCoin"), nullptr);

  // Coins still flying when the player leaves were the player's all the same.
  b->AddCoins({{100, 800}, {300, 800}}, true);
  // Leaves with both coins in the air. The balance goes from 103 to 105 because the credit was
  // given at the call.
  b->moveBack();
  rt->advance(3000);
  EXPECT_EQ(coinsManager::coins(), 105);
}

}  // namespace
}  // namespace boardtest

namespace boardtest {
namespace {

TEST_F(SolveTest, TheHintHelpLightsTheFooterAndTheBoardStopsTheTutorialHandWhenItLeaves) {
  auto* b = open({{"puzzleIndex", 2}}, 10);  // level 2 presents the buttons after 2000 ms
  ASSERT_TRUE(b);
  // 1990 ms after opening, just short of the 2000 at which the buttons are presented. The next
  // advance reaches 2700, when the light and the bubble are both up.
  rt->advance(1980);
  EXPECT_EQ(b->spotlight, nullptr);
  rt->advance(710);
  ASSERT_TRUE(b->spotlight);
  ASSERT_TRUE(b->hintsMessage);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::Text>(b->hintsMessage->text)->text(),
            "لا تنسى إستعمال المساعدات المجانية!");
  // Keeps a pointer of its own, because the board sets spotlight to null when the layer goes and
  // isRemoved could not be asked any more.
  auto layer = b->spotlight;
  rt->advance(3000);  // the light has opened to the whole screen and the layer is gone
  EXPECT_TRUE(layer->isRemoved());
  EXPECT_EQ(b->spotlight, nullptr);
  rt->advance(600);  // 6000 ms after the call the bubble leaves
  EXPECT_EQ(b->hintsMessage, nullptr);

  // Five taps 2000 ms apart last far longer than the 400 ms given below, so a missing finger there
  // means that leaving the board stopped it, not that it had finished.
  HowToPlay::tapPlace(b->view(), 300, 300, {.taps = 5, .interval = 2000});
  ASSERT_TRUE(HowToPlay::finger());
  b->moveBack();
  rt->advance(400);
  EXPECT_EQ(HowToPlay::finger(), nullptr);
}

}  // namespace
}  // namespace boardtest
