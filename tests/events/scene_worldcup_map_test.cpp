// The World Cup map scene, where it differs from the other event maps: its island, the finale
// held until the postcard closes, the level taps with the World Cup's list and keys, its star
// bar payments, introductions and farewell, the previous days, the clouds over level 30, and
// the world map's daily routing to it with the start-up hooks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "economy/coins_manager.hpp"
#include "events/monthly_cards.hpp"
#include "events/stars_filler.hpp"
#include "events/worldcup_map.hpp"
#include "events/worldcup_scene_fixture.hpp"
#include "friends/leaderboard.hpp"
#include "map/cloud_block.hpp"
#include "platform/core/console.hpp"
#include "ui/widgets/rotated_text.hpp"

namespace {

using platform::Json;
using platform::Ref;

class WorldcupMapScene : public events_tests::WorldcupScene {};

TEST_F(WorldcupMapScene, TheFirstVisitWithEveryDefault) {
  onDay(5.3);
  app_settings::set(app_settings::WorldcupExplained, nullptr);
  auto* s = open(false);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->island.isWorldcup);
  EXPECT_FALSE(s->isRamadan);
  // Two parts under the to-be-continued row (worldcupToBeCont is empty): 9 and 30 levels.
  EXPECT_EQ(s->maxPart, 2);
  EXPECT_EQ(s->maxVisibleLevel, 30);
  ASSERT_EQ(s->list->numRows(), 3);
  EXPECT_TRUE(s->toBeCont);
  EXPECT_DOUBLE_EQ(s->list->rowHeight(1), 0.35 * 1422);
  // The header in three words at 82, the day badge with the calendar icon and day 5.
  auto title = std::dynamic_pointer_cast<RotatedText>(find("headerTitle"));
  ASSERT_TRUE(title);
  ASSERT_EQ(title->texts.size(), 3u);
  EXPECT_EQ(title->texts[0]->text(), "جزيرة");
  EXPECT_EQ(title->texts[1]->text(), "كأس");
  EXPECT_EQ(title->texts[2]->text(), "العالم");
  EXPECT_DOUBLE_EQ(title->texts[0]->fontSize(), 82);
  auto badge = std::dynamic_pointer_cast<platform::Group>(find("dayBadge"));
  ASSERT_TRUE(badge);
  EXPECT_TRUE(findIn(badge, "calendarIcon"));
  std::vector<std::string> badgeTexts;
  collect(badge, badgeTexts);
  EXPECT_EQ(badgeTexts, std::vector<std::string>{"5"});
  EXPECT_TRUE(find("leaderboard"));
  EXPECT_TRUE(find("previousDays"));
  // The World Cup introduction, counted in its own key; the Ramadan's is untouched.
  EXPECT_EQ(app_settings::getInt(app_settings::WorldcupExplained), 1);
  EXPECT_TRUE(app_settings::get(app_settings::RamadanExplained).is_null());
  EXPECT_TRUE(rt->scenes().overlay());
  EXPECT_EQ(rt->scenes().returnTo, "scene_map");
}

TEST_F(WorldcupMapScene, LevelTwelveLocksByDayThenByOrderThenOpensOnItsDate) {
  struct Case {
    double day;
    int solved;
    std::string title;  // the popup, or "" when the board opens
  } cases[] = {{12.1, 10, "مرحلة مقفلة"}, {11.5, 11, "المرحلة مقفلة"}, {12.1, 11, ""}};
  for (const auto& c : cases) {
    onDay(c.day, {{"worldcupLockedLvl", "\"غداً\""}});
    solve(c.solved);
    flows_tests::opened().clear();
    auto* s = open();
    rt->advance(500);
    s->levelClicked(nullptr, 12);
    rt->advance(400);
    EXPECT_EQ(dialogTitle(), c.title) << c.day << " " << c.solved;
    if (c.day < 12) {
      EXPECT_EQ(dialogText(), "غداً");
    }
    if (!c.title.empty()) continue;
    ASSERT_TRUE(wasOpened("scene_board"));
    const Json p = flows_tests::opened().back().params;
    EXPECT_EQ(p.value("daily", false), true);
    EXPECT_EQ(p.value("localDaily", false), true);
    EXPECT_EQ(p.value("worldcupLevel", 0), 12);
    EXPECT_EQ(p.value("monthlyLevel", 0), 12);
    EXPECT_FALSE(p.contains("ramadanLevel"));
    ::date start = *eventCalendar::configuredDate(app_configuration::get(app_configuration::worldcupStart), "t");
    EXPECT_EQ(p["puzzData"].value("id", ""), start.adddays(12).fmt("%Y-%m-%d"));
  }
  // Without a configured text the day lock has its title and button only.
  onDay(11.5);
  auto* s = open();
  rt->advance(500);
  s->levelClicked(nullptr, 12);
  rt->advance(400);
  EXPECT_EQ(dialogTitle(), "المرحلة مقفلة");
  EXPECT_EQ(dialogText(), "");
}

TEST_F(WorldcupMapScene, ASkippedDayIsFetchedWhileTheOthersAreBuiltIn) {
  onDay(8.5, {{"worldcupSkipLocal", R"(["5"])"}});
  solve(5);
  auto* s = open();
  rt->advance(500);
  s->levelClicked(nullptr, 4);
  rt->advance(400);
  ASSERT_TRUE(wasOpened("scene_board"));
  EXPECT_EQ(flows_tests::opened().back().params.value("localDaily", false), true);
  s = open();
  rt->advance(500);
  flows_tests::opened().clear();
  s->levelClicked(platform::display::newGroup(s->view()), 5);
  EXPECT_TRUE(s->downloadPending);  // through the daily service
  for (int i = 0; i < 400 && s->downloadPending; ++i) {
    rt->advance(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(wasOpened("scene_board"));  // no daily server here: the failure popup
  rt->advance(300);
  EXPECT_EQ(dialogTitle(), "حاول لاحقاً");
}

TEST_F(WorldcupMapScene, SolvingLevel30HoldsTheFinaleUntilThePostcardCloses) {
  onDay(31.5);
  solve(30);
  monthlyCards::levelFinished(30, false, true);
  ASSERT_TRUE(monthlyCards::cardToAward());
  auto* s = open();
  ASSERT_TRUE(s && s->allLevelsSolved);
  EXPECT_EQ(s->showingDialog, "island");
  ASSERT_TRUE(wasOpened("scene_postcard"));
  EXPECT_EQ(flows_tests::opened().back().params, (Json{{"monthly", true}, {"isWorldcup", true}}));
  ASSERT_TRUE(s->theWorldCupRow);
  EXPECT_EQ(s->theWorldCupRow->numChildren(), 0);  // the finale waits
  monthlyCards::cardAwarded();
  s->awardCardClosed("worldcup", nullptr);
  EXPECT_FALSE(s->theWorldCupRow);
  auto row = s->list->rowGroup(1);
  ASSERT_TRUE(row);
  EXPECT_GT(row->numChildren(), 0);  // the cup finale
  rt->advance(2000);  // the flag is up: the reveal with the clouds
  EXPECT_TRUE(s->cloudsBlock);
  // A later visit without a waiting card draws the finale at once.
  s = open();
  EXPECT_FALSE(s->theWorldCupRow);
  EXPECT_GT(s->list->rowGroup(1)->numChildren(), 0);
}

TEST_F(WorldcupMapScene, UniqueGiftsPayTheWorldCupTiersAgainAfterAnotherIsland) {
  onDay(16.5, {{"worldcupToBeCont", "\"xxx\""}, {"monthlyUniqueGifts", "true"}});
  solve(14);  // 28 stars
  Daily::dailySolved(*WorldcupUtils::worldcupDayToDate(15), 3);
  app_settings::set(app_settings::showMonthlyProg, 15);
  app_settings::set(app_settings::WorldcupGiven, 1);
  app_settings::set(app_settings::prizeGrantedFor, "ramadan");
  const int balance = coinsManager::coins();
  auto* s = open();
  ASSERT_TRUE(s && s->starsFiller);
  EXPECT_FALSE(s->starsFiller->isRamadan);
  EXPECT_EQ(s->starsFiller->starsCount, 28);
  const auto first = s->starsFiller->getAwardInfo(1);
  ASSERT_TRUE(first);
  ASSERT_LE(first->required, 31);
  rt->advance(400);
  EXPECT_EQ(coinsManager::coins(), balance + first->award);
  EXPECT_EQ(app_settings::getInt(app_settings::WorldcupGiven), 1);
  EXPECT_EQ(app_settings::get(app_settings::prizeGrantedFor), Json("worldcup"));
  EXPECT_TRUE(app_settings::get(app_settings::RamadanGiven).is_null());
  // Paid for this island now: the same tier again pays nothing.
  rt->advance(6000);
  app_settings::set(app_settings::showMonthlyProg, 15);
  open();
  rt->advance(400);
  EXPECT_EQ(coinsManager::coins(), balance + first->award);
}

TEST_F(WorldcupMapScene, TheFarewellCountsTheDaysLeftThenTheNewsComes) {
  // worldcupAfterDays unset: the farewell counts the after-World-Cup button's days
  // (ramadanAfterDays, 7 built in).
  struct Case {
    std::map<std::string, std::string> config;
    double days;
  } cases[] = {{{}, 7}, {{{"ramadanAfterDays", "10"}}, 10}, {{{"worldcupAfterDays", "3"}}, 3}};
  for (const auto& c : cases) {
    useRemote(c.config);
    EXPECT_DOUBLE_EQ(scene_worldcup_map::afterDays(), c.days);
  }
  onDay(33.4, {{"worldcupAfterDays", "7"}});
  app_settings::set(app_settings::AfterWorldcupExp, 0);
  open(false);
  EXPECT_EQ(app_settings::getInt(app_settings::AfterWorldcupExp), 1);
  bool remain5 = false;
  for (const auto& t : texts()) remain5 |= t.find("5") != std::string::npos;
  EXPECT_TRUE(remain5);
  open(false);
  EXPECT_EQ(app_settings::getInt(app_settings::AfterWorldcupExp), 2);
  // The third visit: no farewell; the news once worldcupUpdate goes up.
  onDay(33.4, {{"worldcupUpdate", "2"}, {"worldcupTitle", "\"جديد\""}, {"worldcupText", "\"نص الخبر\""}});
  open(false);
  EXPECT_EQ(app_settings::getInt(app_settings::WorldcupUpdateShown), 2);
  EXPECT_TRUE(shows("نص الخبر"));
  EXPECT_TRUE(app_settings::get(app_settings::RamadanUpdateShown).is_null());
  open(false);
  EXPECT_FALSE(rt->scenes().overlay());
}

TEST_F(WorldcupMapScene, ThePreviousDaysFollowTheirSwitch) {
  app_settings::set(app_settings::rateTimes, 1);  // no rating request at level 7
  // On: the button shows, and before every released day is solved the calendar is refused in
  // the World Cup's words.
  onDay(6.5);
  solve(4);
  auto* s = open();
  rt->advance(500);
  EXPECT_TRUE(find("previousDays"));
  s->showCalendar();
  rt->advance(300);
  EXPECT_EQ(dialogTitle(), "الالغاز اليومية");
  const std::string text = dialogText(), tail = "(6 من كأس العالم)";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // Off: no button, and the calendar entry does nothing even once every day is solved.
  onDay(6.5, {{"worldcupShowPrev", "false"}});
  solve(6);
  s = open();
  rt->advance(500);
  EXPECT_FALSE(find("previousDays"));
  s->showCalendar();
  rt->advance(300);
  EXPECT_EQ(dialogTitle(), "");
}

TEST_F(WorldcupMapScene, TheCloudsShowOnlyPlayersWhoSolvedEveryLevel) {
  onDay(12.5);
  auto& board = Leaderboard::getInstance(true);
  board.addUserScore("all30", 31, 80);
  board.addUserScore("half", 16, 30);
  auto* s = open();
  rt->advance(3000);
  // The top clouds block reaches level 1000: nobody stands above it.
  ASSERT_TRUE(s->cloudsBlock);
  EXPECT_TRUE(s->cloudsBlock->players.empty());
  s->cloudsBlock->removeSelf();
  s->cloudsBlock = nullptr;
  platform::ScrollEvent e;
  e.phase = platform::TouchPhase::Moved;
  e.direction = platform::ScrollDirection::Down;
  e.target = s->list;
  s->onScroll(e);
  ASSERT_TRUE(s->cloudsBlock);
  EXPECT_EQ(s->cloudsBlock->players, std::vector<std::string>{"all30"});
}

TEST_F(WorldcupMapScene, AVisitWhileTheWorldCupIsOffGoesBackToTheWorldMap) {
  onDay(5.3);
  useRemote({{"worldcupEnabled", "false"}});
  setCurrentLevel(40);
  platform::SceneOptions o;
  o.params = Json{{"isWorldcup", true}};
  rt->scenes().go(scene_worldcup_map::kName, o);
  rt->advance(800);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_map");
  EXPECT_TRUE(platform::console::contains("the World Cup island is not running"));
}

TEST_F(WorldcupMapScene, TheDailyRoutingReachesTheWorldCupWithTheStartUpHooks) {
  scene_worldcup_map::install();
  onDay(12.7);
  ASSERT_TRUE(map_daily::currentHooks().worldcupDay);
  EXPECT_NEAR(*map_daily::currentHooks().worldcupDay(), 12.7, 0.01);
  auto* m = openMap(40);
  ASSERT_TRUE(m);
  m->showCalendar(false);
  rt->advance(600);
  EXPECT_EQ(rt->scenes().currentSceneName(), scene_worldcup_map::kName);
  ASSERT_TRUE(scene());
  EXPECT_TRUE(scene()->island.isWorldcup);
}

}  // namespace
