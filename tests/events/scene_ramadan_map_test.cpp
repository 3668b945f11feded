// The event map scene on the Ramadan island: its rows and top row, the scroll-in, the buttons
// and badges, the clouds and the solve-more banner, the explanation, news and rating popups,
// the calendar entry, what it leaves behind when it hides, a visit while the event is off, and
// the world map's daily routing with the hooks installed at start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "daily/calendar_view.hpp"
#include "daily/daily.hpp"
#include "events/monthly_cards.hpp"
#include "events/monthly_map.hpp"
#include "events/monthly_utils.hpp"
#include "economy/coins_manager.hpp"
#include "events/ramadan_map.hpp"
#include "events/ramadan_utils.hpp"
#include "events/scene_ramadan_map.hpp"
#include "events/stars_filler.hpp"
#include "foundation/time/network_clock.hpp"
#include "map/cloud_block.hpp"
#include "map/flag.hpp"
#include "map/level_button.hpp"
#include "event_map_fixture.hpp"
#include "map/flows/flows_fixture.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "support/content_peer.hpp"
#include "ui/widgets/rotated_text.hpp"

namespace {

using platform::Json;
using platform::Ref;
using event_map_tests::EventMapScene;

TEST_F(EventMapScene, TheRamadanIslandShowsBothPartsUnderItsTopRow) {
  const double H = 1422;
  // The remote text chooses the top row. An empty text or a date still ahead gives the
  // to-be-continued row, 0.35 x 1422 = 497.7 high. A date already past, or a text that is no date,
  // gives the fence, 300 high.
  struct Case {
    const char* text;
    std::string row;
    double height;
  } cases[] = {{"", "toBeCont", 0.35 * H},
               {"xxx", "fence", 300},
               {"Date:1 Jan 2020 00:00:00", "fence", 300},
               {"Date:1 Jan 2099 00:00:00", "toBeCont", 0.35 * H}};
  for (const auto& c : cases) {
    // The remote value is read as JSON, so dump() puts the text in quotes: xxx is sent as "xxx",
    // and the empty text as a pair of quotes.
    ramadanDay(5.3, {{"ramadanToBeCont", Json(c.text).dump()}});
    auto* s = open();
    ASSERT_TRUE(s) << c.text;
    EXPECT_EQ(s->maxPart, 2);
    // One top row and one row for each visible part. Row 1 is the top row, row 2 holds part 2, and
    // row 3 at the bottom holds part 1.
    ASSERT_EQ(s->list->numRows(), 3);
    EXPECT_EQ(s->toBeCont, c.row == "toBeCont") << c.text;
    EXPECT_DOUBLE_EQ(s->list->rowHeight(1), c.height) << c.text;
    EXPECT_NEAR(s->list->rowHeight(2), 918.76, 1e-9);
    EXPECT_DOUBLE_EQ(s->list->rowHeight(3), 740);
    if (c.row == "fence") {
      EXPECT_EQ(count("fence"), 3) << c.text;
    }
  }
  // Every level solved: the finale, as high as the screen.
  ramadanDay(32.2);
  // 31 is the island's last level. With it solved, row 1 grows from 497.7 to the full 1422.
  solve(31);
  auto* s = open();
  EXPECT_TRUE(s->allLevelsSolved);
  EXPECT_DOUBLE_EQ(s->list->rowHeight(1), H);
}

// The rules behind the map's choices, called directly with plain numbers, so no scene has to be
// opened. Only the previous-days rule needs remote values set before it.
TEST_F(EventMapScene, Decisions) {
  // Two parts show from the start and each collected card adds two more, up to the parts that
  // exist: 1 card gives 2 + 2 = 4, while 3 cards would give 8 but stop at 6.
  struct Reveal {
    int cards, parts, visible;
  } reveals[] = {{0, 6, 2}, {1, 6, 4}, {2, 6, 6}, {3, 6, 6}, {0, 2, 2}};
  for (const auto& r : reveals) EXPECT_EQ(scene_ramadan_map::maxPartFor(r.cards, r.parts), r.visible) << r.cards;

  // The current level has to end at 0.35 x 1422 = 497.7. The glide covers the distance but is held
  // between 200 and 600: from 400 only 97.7 is missing, so it glides 200. From -1000 the distance
  // is 1497.7, so 897.7 is jumped at once and the last 600 glide.
  struct Scroll {
    double y, jump, glide;
  } scrolls[] = {{354, 0, 200}, {400, 0, 200}, {0, 0, 0.35 * 1422}, {-1000, 0.35 * 1422 + 1000 - 600, 600}};
  for (const auto& c : scrolls) {
    const auto s = scene_ramadan_map::scrollInFor(c.y, 1422);
    EXPECT_NEAR(s.jump, c.jump, 1e-9) << c.y;
    EXPECT_NEAR(s.glide, c.glide, 1e-9) << c.y;
  }

  // The monthly limit counts whole days and includes its last one: with 6, day 6.9 still shows the
  // previous days and day 7.0 does not. A day before the start or no day at all hides them.
  // Ramadan does not follow this limit, so its day 12 passes.
  useRemote({{"monthlyShowPrev", "6"}});
  struct Prev {
    bool ramadan;
    std::optional<double> day;
    bool shows;
  } prevs[] = {{false, 6.9, true}, {false, 7.0, false}, {false, -0.5, false}, {false, std::nullopt, false},
               {true, 12, true}};
  // The -99 only labels a failure for the case without a day; the function itself gets the empty
  // optional.
  for (const auto& p : prevs)
    EXPECT_EQ(scene_ramadan_map::showsPrevDays(p.ramadan, p.day), p.shows) << p.day.value_or(-99);
  // Ramadan has its own switch, which hides the previous days whatever the day: day 12 passed just
  // above and fails here.
  useRemote({{"ramadanShowPrev", "false"}});
  EXPECT_FALSE(scene_ramadan_map::showsPrevDays(true, 12));

  EXPECT_EQ(scene_ramadan_map::headerWords("رمضان"), (std::vector<std::string>{"جزيرة", "رمضان"}));
  // The double blank must not produce an empty word: the two words of the name and the word put in
  // front of them make three. Three words take the smaller size 82, two words take 92.
  const auto two = scene_ramadan_map::headerWords("جزر  القمر");
  EXPECT_EQ(two.size(), 3u);
  EXPECT_DOUBLE_EQ(scene_ramadan_map::headerSize(two), 82);
  EXPECT_DOUBLE_EQ(scene_ramadan_map::headerSize(scene_ramadan_map::headerWords("رمضان")), 92);
  // A name that already begins with the word for island does not get it a second time.
  EXPECT_EQ(scene_ramadan_map::headerWords("جزيرة الربيع"), (std::vector<std::string>{"جزيرة", "الربيع"}));
}

// The bottom row reaches under the star bar when its lowest level would end, after the
// scroll-in's least glide of 200, less than 70 above the bar's top.
TEST_F(EventMapScene, TheBottomRowMakesRoomForLevelOneAboveTheStarBar) {
  // The room is how far the level's end lies below the bar's top less 70, and 0 when it ends
  // higher. Second case: 1482 - (1340 - 70) = 212. Third case: 1374.75 - (1250 - 70) = 194.75. In
  // the first, 1182 is above 1270, so nothing is added.
  const struct {
    double W, lowest, barTop, room;
  } cases[] = {
      {800, 300, 1340, 0},         // ends at 1422 - 740 + 300 + 200 = 1182
      {800, 600, 1340, 212},       // ends at 1482
      {657, 600, 1250, 194.75},    // the spot at 600 x 657 / 800 = 492.75: ends at 1374.75
      {800, 0, 1340, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(scene_ramadan_map::roomUnderLevels(1422, c.W, 740, {c.lowest / 2, c.lowest}, c.barTop), c.room, 1e-9)
        << c.W << " " << c.lowest;
}

TEST_F(EventMapScene, TheScrollInBringsTheCurrentLevelUp) {
  ramadanDay(22.5, {{"ramadanToBeCont", "\"xxx\""}});
  // Level 21 lies in part 2, so the list has to scroll to row 2 and not rest on the bottom row.
  solve(20);  // level 21, half way up the island
  auto* s = open();
  ASSERT_TRUE(s && s->list);
  EXPECT_EQ(s->currPart, 2);
  // Long enough for the scroll-in to come to rest; the position read below would still be changing
  // before that.
  rt->advance(2600);
  EXPECT_TRUE(s->list->isVisible);
  const auto spot = ramadan_map::getLevelPosInPart(2, 21);
  // The level's place on the screen: the list's scroll offset, plus the top of its row in the
  // content, plus the spot inside the row.
  const double y = s->list->getContentPosition().y + s->list->rowTop(2) + spot->y;
  EXPECT_NEAR(y, 0.35 * 1422, 1);
  // The player's map button, the day badge (the day's moon), the header, the star bar.
  EXPECT_TRUE(find("map"));
  EXPECT_TRUE(find("dayBadge"));
  EXPECT_TRUE(find("previousDays"));
  EXPECT_TRUE(s->starsFiller);
  // solve() gives 2 stars a level, so 20 levels make 40.
  EXPECT_EQ(s->starsFiller->starsCount, 40);
  EXPECT_TRUE(shows("جزيرة"));
  // Leaving to the world map is allowed here because no stars are flying; during a flight this
  // target stays empty.
  EXPECT_EQ(rt->scenes().returnTo, "scene_map");
}

TEST_F(EventMapScene, PullingPastTheTopShowsTheBannerThatFadesWhenTheListRests) {
  ramadanDay(5.3, {{"ramadanToBeCont", "\"xxx\""}});
  auto* s = open();
  rt->advance(3000);
  // The banner hangs on a pull of 100: 150 brings it, 90 takes it away again, and 120 brings a new
  // one.
  s->onScroll(moved(*s, 150));
  ASSERT_TRUE(s->solveToCont);
  EXPECT_DOUBLE_EQ(s->solveToCont->y, 350);
  EXPECT_TRUE(s->cloudsBlock && s->cloudsBlock->isShowing);
  s->onScroll(moved(*s, 90));
  EXPECT_FALSE(s->solveToCont);  // back under 100
  s->onScroll(moved(*s, 120));
  // Holding a reference of its own lets the test read the banner's state and position after the
  // scene has removed it.
  auto banner = s->solveToCont;
  ASSERT_TRUE(banner);
  // The list coming to rest is told by an ended phase together with motionEnded, here sent by hand
  // in place of a real scroll.
  platform::ScrollEvent rest;
  rest.phase = platform::TouchPhase::Ended;
  rest.motionEnded = true;
  rest.target = s->list;
  s->onScroll(rest);
  rt->advance(1100);
  EXPECT_TRUE(banner->isRemoved());
  EXPECT_NEAR(banner->y, 250, 1);
}

TEST_F(EventMapScene, FarewellAndNewsCountersAreSharedAcrossVisits) {
  ramadanDay(33.4, {{"ramadanAfterDays", "7"}});
  // The farewell counter lives in the settings and not in the scene, so it is set to 0 for a known
  // start. Each of the first two visits raises it by one, and at 2 the explanation stays away.
  app_settings::set(app_settings::AfterRamadanExp, 0);
  open(false);
  EXPECT_EQ(app_settings::getInt(app_settings::AfterRamadanExp), 1);
  EXPECT_TRUE(rt->scenes().overlay());
  bool remain5 = false;
  for (const auto& t : texts()) remain5 |= t.find("5") != std::string::npos;
  EXPECT_TRUE(remain5);
  open(false);
  EXPECT_EQ(app_settings::getInt(app_settings::AfterRamadanExp), 2);
  // The third visit: no explanation; the news once ramadanUpdate goes up.
  ramadanDay(33.4, {{"ramadanUpdate", "2"}, {"ramadanTitle", "\"جديد\""}, {"ramadanText", "\"نص\""}});
  open(false);
  // The shown update number is stored, so the news appears only while the remote number is higher.
  // The next visit compares 2 with 2 and opens no popup.
  EXPECT_EQ(app_settings::getInt(app_settings::RamadanUpdateShown), 2);
  EXPECT_TRUE(shows("نص"));
  closeOverlay();
  open(false);
  EXPECT_FALSE(rt->scenes().overlay());
}

TEST_F(EventMapScene, TheCalendarOpensOnceEveryReleasedDayIsSolved) {
  ramadanDay(5.3);
  // On day 5.3 five levels are released. With four solved, day 5 is still open, so the calendar is
  // refused and the popup names that day.
  solve(4);
  auto* s = open();
  rt->advance(500);
  s->showCalendar();
  rt->advance(300);
  EXPECT_EQ(dialogTitle(), "الالغاز اليومية");
  auto* p = dynamic_cast<popup_scene*>(rt->scenes().overlay());
  ASSERT_TRUE(p);
  const std::string text = p->options().text;
  const std::string tail = "(5 من رمضان)";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_FALSE(CalendarView::current());
  // The fifth solve closes the last released day; the same call now opens the calendar.
  solve(5);
  s = open();
  rt->advance(500);
  s->showCalendar();
  rt->advance(300);
  EXPECT_TRUE(CalendarView::current());
}

TEST_F(EventMapScene, TheRatingRequestReturnsAtLevel7UntilAccepted) {
  ramadanDay(8.2);
  // Six solved levels make level 7 the current one, which is when the request appears. Merely
  // seeing it does not count: it returns on the second visit, and only the positive answer raises
  // rateTimes and ends it.
  solve(6);
  open();
  EXPECT_EQ(dialogTitle(), scene_ramadan_map::kRateTitle);
  open();
  EXPECT_EQ(dialogTitle(), scene_ramadan_map::kRateTitle);
  answer("positive");
  EXPECT_EQ(app_settings::getInt(app_settings::rateTimes), 1);
  open();
  EXPECT_EQ(dialogTitle(), "");
}

TEST_F(EventMapScene, HidingLeavesNothingBehind) {
  ramadanDay(5.3);  // level 6's countdown runs; the to-be-continued row too
  auto* s = open();
  rt->advance(3000);
  ASSERT_TRUE(s->list);
  EXPECT_TRUE(ramadan_map_part::tableView());
  setCurrentLevel(5);
  rt->scenes().go(scene_reference::kName);
  // The wait lets the scene change finish and gives a timer left running, such as the countdown,
  // time to fire after the scene is gone.
  rt->advance(2500);
  EXPECT_FALSE(scene());
  // The table view and the model's listener are reached without the scene, so either one left set
  // would outlast the scene it belongs to.
  EXPECT_FALSE(ramadan_map_part::tableView());
  EXPECT_FALSE(ramadan_map::model().listener);
}

TEST_F(EventMapScene, AVisitWhileTheEventIsOffGoesBackToTheWorldMap) {
  ramadanDay(5.3, {{"ramadanEnabled", "false"}});
  useRemote({{"ramadanEnabled", "false"}});
  setCurrentLevel(5);
  platform::SceneOptions o;
  o.params = Json{{"isRamadan", true}};
  rt->scenes().go(scene_ramadan_map::kName, o);
  // Time for two changes: into the event scene, then back out of it to the world map.
  rt->advance(800);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_map");
  EXPECT_TRUE(platform::console::contains("scene_ramadan_map: the Ramadan island is not running"));
}

TEST_F(EventMapScene, TheDailyRoutingReachesTheEventIslandWithTheStartUpHooks) {
  // install() connects the world map's daily button to the event; the scene is registered
  // separately, and the route needs both.
  scene_ramadan_map::install();
  rt->scenes().registerScene(scene_ramadan_map::kName, [] { return std::make_unique<scene_ramadan_map>(); });
  ramadanDay(3.5);
  auto* m = openMap(30);
  ASSERT_TRUE(m);
  m->showCalendar(false);
  rt->advance(600);
  EXPECT_EQ(rt->scenes().currentSceneName(), scene_ramadan_map::kName);
  ASSERT_TRUE(scene());
  EXPECT_TRUE(scene()->isRamadan);
  // The clock moves on while the scenes change, so the day is compared within 0.01, about 14
  // minutes.
  EXPECT_NEAR(*map_daily::currentHooks().ramadanDay(), 3.5, 0.01);
}

TEST_F(EventMapScene, LevelTapsOpenReleasedLevelsInOrder) {
  // Day 5.3 releases levels 1 to 5, and three are solved, so level 4 is next. Listing 3 as skipped
  // keeps the built-in puzzle from being used for it.
  ramadanDay(5.3, {{"ramadanSkipLocal", R"(["3"])"}});
  solve(3);
  auto* s = open();
  rt->advance(500);
  struct Case {
    int level;
    // The two titles tell the reasons apart: 6 and 7 are not released yet, while 5 is released but
    // waits for level 4.
    std::string title;  // the popup, or "" when the board opens
  } cases[] = {{6, "المرحلة مقفلة"}, {5, "مرحلة مقفلة"}, {7, "المرحلة مقفلة"}};
  for (const auto& c : cases) {
    closeOverlay();
    s->levelClicked(nullptr, c.level);
    rt->advance(300);
    EXPECT_EQ(dialogTitle(), c.title) << c.level;
  }
  closeOverlay();
  EXPECT_FALSE(wasOpened("scene_board"));

  // Level 4, built in: the board with the day's entry under its date.
  s->levelClicked(nullptr, 4);
  rt->advance(400);
  ASSERT_TRUE(wasOpened("scene_board"));
  const Json p = flows_tests::opened().back().params;
  EXPECT_EQ(p.value("daily", false), true);
  EXPECT_EQ(p.value("localDaily", false), true);
  EXPECT_EQ(p.value("monthlyLevel", 0), 4);
  EXPECT_EQ(p.value("ramadanLevel", 0), 4);
  EXPECT_EQ(p.value("hasStars", true), false);
  // The puzzle's id is the calendar date of the level's day, not the level number.
  EXPECT_EQ(p["puzzData"].value("id", ""), RamadanUtils::ramadanDayToDate(4)->fmt("%Y-%m-%d"));
  EXPECT_TRUE(app_settings::get(app_settings::dailyPuzzOpened).is_object());

  // Level 3 is skipped in the built-in list: it is fetched, and a failed fetch says so.
  s = open();
  rt->advance(500);
  // Forgets the board opened for level 4; otherwise the last check would find that one.
  flows_tests::opened().clear();
  // A plain group stands in for the level button. The spinner is added to it, so an empty group at
  // the end shows that the spinner was removed.
  auto button = platform::display::newGroup(s->view());
  s->levelClicked(button, 3);
  EXPECT_TRUE(s->downloadPending);
  // The fetch needs real time as well as test time, so each round moves the test clock by 50 ms
  // and sleeps 2 ms. The limit of 400 rounds, 20 s on the test clock, keeps the test from hanging.
  for (int i = 0; i < 400 && s->downloadPending; ++i) {
    rt->advance(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  rt->advance(300);
  EXPECT_FALSE(s->downloadPending);
  EXPECT_EQ(dialogTitle(), "حاول لاحقاً");
  EXPECT_EQ(button->numChildren(), 0);  // the spinner went
  EXPECT_FALSE(wasOpened("scene_board"));
}

TEST_F(EventMapScene, TheSolvedLevelsStarsFlyIntoTheBarOnTheirTimes) {
  ramadanDay(12.5, {{"ramadanToBeCont", "\"xxx\""}});
  solve(10);  // 2 stars each: 20 stars
  // Level 11 is solved with 3 stars and named in showMonthlyProg, which makes the next visit play
  // its show: the bar opens at 20 and ends at 23.
  Daily::dailySolved(*RamadanUtils::ramadanDayToDate(11), 3);
  app_settings::set(app_settings::showMonthlyProg, 11);
  const int balance = coinsManager::coins();
  auto* s = open();
  ASSERT_TRUE(s && s->starsFiller);
  EXPECT_EQ(s->starsFiller->starsCount, 20);  // the new stars are still to fly in
  EXPECT_TRUE(s->flightLock);
  EXPECT_EQ(rt->scenes().returnTo, "");
  // The back key waits for the stars: the scene's onBack takes it, and no back target is set.
  ASSERT_TRUE(rt->scenes().onBack);
  // Returning true means the key was taken, so the runtime does not go on to handle it.
  EXPECT_TRUE(rt->scenes().onBack());
  rt->advance(100);
  const platform::Ms t0 = rt->now() - 150;  // the show, 50 ms into the visit
  std::vector<platform::Ms> landed;
  int count = s->starsFiller->starsCount;
  // Steps of 10 ms fix each landing closely enough for the tolerance of 20. One entry is stored
  // per change of the count, so three entries mean the stars landed one at a time.
  while (rt->now() < t0 + 5000) {
    rt->advance(10);
    if (s->starsFiller->starsCount != count) {
      count = s->starsFiller->starsCount;
      landed.push_back(rt->now() - t0);
    }
  }
  ASSERT_EQ(landed.size(), 3u);
  // The first star lands at 2750 ms, the others at about 3150 and 3550.
  EXPECT_NEAR(double(landed[0]), 300 + 500 + 1950, 20);
  EXPECT_NEAR(double(landed[1] - landed[0]), 400, 20);
  EXPECT_NEAR(double(landed[2] - landed[0]), 800, 20);
  // The mark is cleared once the show has played, so the next visit does not repeat it.
  EXPECT_TRUE(app_settings::get(app_settings::showMonthlyProg).is_null());
  // 23 stars reach no milestone: nothing paid, the lock released.
  EXPECT_EQ(coinsManager::coins(), balance);
  EXPECT_FALSE(s->flightLock);
  EXPECT_EQ(rt->scenes().returnTo, "scene_map");
}

TEST_F(EventMapScene, AMilestoneIsPaidInFullWhenTheStarsReachIt) {
  ramadanDay(16.5, {{"ramadanToBeCont", "\"xxx\""}});
  solve(14);  // 28 stars
  Daily::dailySolved(*RamadanUtils::ramadanDayToDate(15), 3);
  app_settings::set(app_settings::showMonthlyProg, 15);
  const int balance = coinsManager::coins();
  auto* s = open();
  ASSERT_TRUE(s && s->starsFiller);
  const auto first = s->starsFiller->getAwardInfo(1);
  ASSERT_TRUE(first);
  ASSERT_LE(first->required, 31);  // the three stars reach the first milestone
  rt->advance(400);
  // The coins arrive well before the first star lands, so leaving in the middle of the show cannot
  // lose them.
  EXPECT_EQ(coinsManager::coins(), balance + first->award);  // credited at once
  // The number of milestones already paid. It is what stops the second payment when the show for
  // level 15 is played again below.
  EXPECT_EQ(app_settings::getInt(app_settings::RamadanGiven), 1);
  rt->advance(4000);
  EXPECT_TRUE(rt->scenes().overlay() || s->flightLock);  // the reward popup
  // Leaving keeps the coins and releases the lock.
  rt->scenes().go(scene_reference::kName);
  rt->advance(500);
  EXPECT_EQ(coinsManager::coins(), balance + first->award);
  // Paid once: the same milestone again pays nothing.
  app_settings::set(app_settings::showMonthlyProg, 15);
  s = open();
  rt->advance(400);
  EXPECT_EQ(coinsManager::coins(), balance + first->award);
}

TEST_F(EventMapScene, TheClosingPostcardsItemFliesIntoTheAwardLevelAndTheMapScrolls) {
  ramadanDay(31.5, {{"ramadanToBeCont", "\"xxx\""}});
  solve(31);
  monthlyCards::levelFinished(31, true, false);
  app_settings::set(app_settings::showMonthlyProg, 31);
  auto* s = open();
  ASSERT_TRUE(s && s->list);
  rt->advance(3000);
  Ref<PartDrawing> island;
  // Only rows now drawn have a group, so the island's drawing is looked for among those rows'
  // children.
  for (int row : s->list->drawnRows())
    if (auto g = s->list->rowGroup(row))
      for (const auto& c : g->children())
        if (auto d = std::dynamic_pointer_cast<PartDrawing>(c); d && d->island == "ramadan") island = d;
  ASSERT_TRUE(island && island->specLevel && island->flag);
  EXPECT_FALSE(island->flag->isVisible);  // the card waited
  // The postcard awards its card as it shows. No postcard opens here, so the test does it, and the
  // map then finds no card waiting.
  monthlyCards::cardAwarded();
  auto item = platform::display::newImage(s->view(), "res/items/ramadan.png", platform::files::Dir::Resource);
  ASSERT_TRUE(item);
  item->x = 400;
  item->y = 700;
  // The item is handed over already lying in the map's view, as the postcard leaves it when it
  // closes.
  s->awardCardClosed("ramadan", item);
  rt->advance(800);
  EXPECT_TRUE(item->isRemoved());
  // The award level's two backgrounds have changed places: the first is fully shown and the second
  // is gone.
  EXPECT_DOUBLE_EQ(island->specLevel->levelBg->alpha, 1);
  EXPECT_DOUBLE_EQ(island->specLevel->levelBg2->alpha, 0);
  EXPECT_TRUE(island->flag->isVisible);
  rt->advance(1500);  // the flag is up: the reveal begins
  EXPECT_TRUE(s->cloudsBlock);
  // An item for an island without a drawn row is dropped.
  auto other = platform::display::newGroup(s->view());
  // With no drawn island to fly to, the item must still be removed, or it would stay on the
  // screen.
  s->awardCardClosed("nowhere", other);
  EXPECT_TRUE(other->isRemoved());
}

// A monthly island of three islands (six parts), its pictures already in the documents folder.
class MonthlyEventMapScene : public EventMapScene {
 protected:
  void SetUp() override {
    EventMapScene::SetUp();
    Json parts = Json::array(), levels = Json::array(), heads = Json::array();
    for (const char* key : {"mi_a", "mi_b", "mi_c"}) {
      const std::string address = std::string("https://pictures.invalid/") + key + ".png";
      // The file is written under the name the map looks up for this key, kind and address, so the
      // setup finds it without a download.
      platform::files::writeWhole(monthly_map::pictureFile(key, 'i', address), onlinetest::pngBytes());
      parts.push_back(Json::array({key, 700, 800, Json::array({address})}));
      // 2 + 3 = 5 levels an island, which is why the cards below are awarded for 5, 10 and 15.
      for (int part = 0; part < 2; ++part) {  // a sea of two levels, an island of three
        Json l = Json::array(), h = Json::array();
        for (int i = 0; i < 2 + part; ++i) {
          l.push_back(Json::array({200 + 150 * i, 600 - 150 * i}));
          h.push_back(Json::array({240 + 150 * i, 600 - 150 * i}));
        }
        levels.push_back(l);
        heads.push_back(h);
      }
    }
    info_ = Json{{"parts", parts},
                 {"levelsLoc", levels},
                 {"headLoc", heads},
                 {"cards", Json::array({Json{{"awardFor", 5}, {"island", "mi_a"}, {"island_ar", "جزر القمر"}},
                                        Json{{"awardFor", 10}, {"island", "mi_b"}, {"island_ar", "ب"}},
                                        Json{{"awardFor", 15}, {"island", "mi_c"}, {"island_ar", "ج"}}})}};
    // Nine and a half days back puts today in the event's tenth day, the highest day the tests
    // solve.
    const std::string start = ::date().adddays(-9.5).fmt("%d %h %Y %T");
    const std::string end = ::date().adddays(20).fmt("%d %h %Y %T");
    useRemote({{"monthlyEnabled", "true"},
               {"monthlyIslands", Json::array({Json::array({start, end, "mi_info"})}).dump()},
               {"mi_info", info_.dump()}});
    bool built = false;
    monthly_map::setup(info_, [&](const std::string& a) { built = a.empty(); });
    // The callback writes to a local variable, so it has to run before SetUp returns.
    rt->runUntilIdle();
    ASSERT_TRUE(built);
  }
  scene_ramadan_map* openMonthly() {
    closeOverlay();
    app_settings::set(app_settings::RamadanExplained, 2);
    // An open map is left first so that the visit builds a new scene and works out its parts
    // again. A pointer from an earlier call must not be used after this.
    if (scene()) {
      rt->scenes().go(scene_reference::kName);
      rt->advance(50);
    }
    platform::SceneOptions o;
    o.params = Json{{"isRamadan", false}};
    rt->scenes().go(scene_ramadan_map::kName, o);
    rt->advance(50);
    return scene();
  }
  void solveMonthly(int to) {
    for (int n = 1; n <= to; ++n) Daily::dailySolved(*MonthlyUtils::ramadanDayToDate(n), 3);
  }
  Json info_;
};

TEST_F(MonthlyEventMapScene, EachCollectedCardUncoversTheNextIsland) {
  struct Case {
    int solved, visible;
  } cases[] = {{0, 2}, {5, 4}, {9, 4}, {10, 6}};
  // The cases share one store and solved days are not undone, so they must run in rising order. A
  // card comes with levels 5 and 10; nine solved levels still leave four parts.
  for (const auto& c : cases) {
    solveMonthly(c.solved);
    auto* s = openMonthly();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->eventOff);
    EXPECT_EQ(s->maxPart, c.visible) << c.solved;
    EXPECT_EQ(s->list->numRows(), c.visible + 1) << c.solved;
    EXPECT_EQ(s->toBeCont, c.visible == 6) << c.solved;  // asked once every part shows
    if (c.visible == 6) {
      EXPECT_DOUBLE_EQ(s->list->rowHeight(1), 0.35 * 1422);
    }
  }
  // The day badge is the calendar-day badge; the header names the island in three words.
  EXPECT_TRUE(find("calendarIcon"));
  // The two words of the first card's name, with the word for island before them, make three and
  // so take size 82.
  auto title = std::dynamic_pointer_cast<RotatedText>(find("headerTitle"));
  ASSERT_TRUE(title);
  ASSERT_EQ(title->texts.size(), 3u);
  EXPECT_DOUBLE_EQ(title->texts[0]->fontSize(), 82);
}

}  // namespace
