// The calendar's grand total and its submission to the daily leaderboard, the rank badge with
// its count-down, and the game service's sign-in rule on Android and iOS.
#include <gtest/gtest.h>

#include "daily/calendar_view.hpp"
#include "daily/daily_progress.hpp"
#include "economy/game_center.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/game_services.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/device.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
using platform::Ref;
namespace native = platform::native;
using Phase = native::GameServicePhase;

class CalendarStars : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    useProfile("android-phone");
    parent = platform::display::newGroup(rt->stage().root());
    clock.answer(200, "Tue, 14 May 2024 12:00:00 GMT");
    NetworkClock::setTimeSourceUrl(clock.url());
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    ASSERT_TRUE(NetworkClock::isSynced());
    today = CalendarView::calendarTodayNow();
  }
  // The device profile is put back before comm_device reloads, so that the reload picks up the
  // default and the next test does not inherit an iPhone.
  void TearDown() override {
    comm_GGGameCenter::resetForTests();
    NetworkClock::reset();
    platform::test_resets::runAll();
    native::resetAll();
    platform::device::reset();
    comm_device::reload();
    UiTest::TearDown();
  }
  // Switches the device and has comm_device read it again, then drops the game centre's sign-in
  // state and installs a new scripted service. A test that needs another device must call this
  // before connect, since the sign-in belongs to the service replaced here.
  void useProfile(const std::string& id) {
    platform::device::setProfile(*platform::device::profileNamed(id));
    comm_device::reload();
    comm_GGGameCenter::resetForTests();
    games = &native::install<native::GameServices>(std::make_unique<native::ScriptedGameServices>());
  }
  void setRemote(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->runUntilIdle();
  }
  // Signs in and answers at once, with 1 ms for the answer to arrive. The log is then cleared, so
  // the tests count only the calls made after the sign-in.
  void connect() {
    comm_GGGameCenter::getInstance().login(false);
    ASSERT_TRUE(games->answerLogin(loggedIn()));
    rt->advance(1);
    games->log.clear();
  }
  static native::GameServiceEvent loggedIn() {
    native::GameServiceEvent e;
    // The two platforms report a sign-in with different phases, so the event must match the
    // profile in force when it is made.
    e.phase = comm_device::isiOS() ? Phase::Login : Phase::LoggedIn;
    return e;
  }
  // Without a rank the answer carries no score for the player at all, while a rank of 0 gives a
  // score that has no usable place. Both cases are tested, and neither may show a badge.
  static native::ScoresAnswer ranked(std::optional<int> rank) {
    native::ScoresAnswer a;
    if (rank) {
      native::LeaderboardScore s;
      s.value = 12;
      s.rank = *rank;
      s.player.id = "p1";
      a.localPlayerScore = s;
    }
    return a;
  }
  date back(int days) const {
    date m(today.getyear(), today.getmonth(), today.getday());
    return m.adddays(-days);
  }
  Ref<CalendarView> open() {
    auto c = CalendarView::create({parent});
    EXPECT_TRUE(c);
    return c;
  }
  // Returns a marker when the object is missing or is not a text, so a comparison fails with a
  // readable message instead of a null access.
  std::string text(const std::string& name) {
    auto t = std::dynamic_pointer_cast<platform::Text>(testing_support::findNamed(rt->stage().root(), name));
    return t ? t->text() : "<none>";
  }
  // The value last submitted, or -1 if there was no submission; a total of stars cannot be
  // negative, so the two are not confused.
  int submitted() const {
    const auto* c = games->log.last("submitScore");
    return c ? int(c->args["value"].get<long long>()) : -1;
  }

  timetest::TimePeer clock;
  native::ScriptedRemoteConfig* remote = nullptr;
  native::ScriptedGameServices* games = nullptr;
  Ref<platform::Group> parent;
  date today;
};

TEST_F(CalendarStars, TheGrandTotalCountsUpAndIsSubmittedAboveTheLastScore) {
  connect();
  // Stars in three months, the earliest long before today's.
  date older = back(0);
  // Counted from 14 May 2024 the days are 3 March 2023, 5 April 2024 and 13 May 2024, and their
  // stars add up to 3 + 2 + 1 = 6. The total therefore has to reach beyond the month shown and
  // beyond the year.
  older.addmonths(-14).setday(3);
  dailyProgress::dailySolved(older, 3);
  date lastMonth = back(0);
  lastMonth.addmonths(-1).setday(5);
  dailyProgress::dailySolved(lastMonth, 2);
  dailyProgress::dailySolved(back(1), 1);
  auto c = open();
  ASSERT_TRUE(c->totalGroup);
  EXPECT_EQ(text("totalStarsNumber"), "0") << "counting starts after 1000 ms";
  rt->advance(1600);
  EXPECT_EQ(text("totalStarsNumber"), "6");
  EXPECT_TRUE(testing_support::stageHasText(*rt, "المجموع الكلي"));
  EXPECT_EQ(submitted(), 6);
  c->hide();
  rt->advance(600);

  // Not above the last submitted score: nothing goes.
  app_settings::set(app_settings::lastSubmittedScore, 6);
  games->log.clear();
  open();
  rt->advance(1600);
  EXPECT_EQ(games->log.count("submitScore"), 0);
}

TEST_F(CalendarStars, ATotalOfZeroSubmitsNothing) {
  // The service is signed in, so only the total of zero can be what holds the submission back.
  connect();
  open();
  rt->advance(1600);
  EXPECT_EQ(text("totalStarsNumber"), "0");
  EXPECT_EQ(games->log.count("submitScore"), 0);
}

TEST_F(CalendarStars, TheRankCountsDownToThePlayersPlace) {
  connect();
  struct Case {
    std::optional<int> rank;
    std::string from;  // empty: no badge
  };
  // The starting number depends on the size of the rank: 4 starts at ten times its value, 40 at
  // three times and 400 at twice. A rank of 0 and a missing score end without a badge.
  for (const Case& k : {Case{4, "40"}, Case{40, "120"}, Case{400, "800"}, Case{0, ""}, Case{std::nullopt, ""}}) {
    SCOPED_TRACE(k.rank.value_or(-1));
    auto c = open();
    ASSERT_EQ(games->log.count("loadScores"), 1);
    EXPECT_TRUE(c->rankGroup && !c->rankGroup->isVisible) << "hidden until the rank comes";
    ASSERT_TRUE(games->answerScores(ranked(k.rank)));
    // Advancing by 0 ms delivers the answer without moving the count-down, so the starting number
    // can still be read.
    rt->advance(0);
    if (k.from.empty()) {
      EXPECT_FALSE(c->rankGroup);
      EXPECT_FALSE(testing_support::findNamed(rt->stage().root(), "rank"));
    } else {
      ASSERT_TRUE(c->rankGroup);
      EXPECT_TRUE(c->rankGroup->isVisible);
      EXPECT_EQ(text("rankNumber"), k.from);
      rt->advance(1600);
      EXPECT_EQ(text("rankNumber"), std::to_string(*k.rank));
      EXPECT_TRUE(testing_support::stageHasText(*rt, "في المرتبة"));
      // A tap on the badge shows the daily leaderboard.
      ASSERT_TRUE(testing_support::tapNamed(*rt, "rank", 0));
      EXPECT_EQ(games->log.count("showLeaderboards"), 1);
    }
    c->hide();
    rt->advance(600);
    // The log is emptied for the next round, which expects exactly one loadScores of its own.
    games->log.clear();
  }
}

TEST_F(CalendarStars, TheLeaderboardIconShowsTheDailyLeaderboard) {
  useProfile("iphone-x");
  connect();
  open();
  rt->advance(800);
  ASSERT_TRUE(testing_support::tapNamed(*rt, "dailyLeaderboard", 1));
  ASSERT_EQ(games->log.count("showLeaderboards"), 1);
  EXPECT_EQ(games->log.last("showLeaderboards")->args["leaderboard"], "pelorvansk_daily");
}

TEST_F(CalendarStars, ARankThatComesAfterTheCalendarClosedIsIgnored) {
  connect();
  auto c = open();
  c->hide();
  // The request made on opening is still pending after hide, so its answer does reach the code;
  // the closed calendar must then leave the badge hidden.
  ASSERT_TRUE(games->answerScores(ranked(4)));
  rt->advance(600);
  EXPECT_FALSE(c->rankGroup && c->rankGroup->isVisible);
}

TEST_F(CalendarStars, WithoutTheRankSettingNoScoreIsLoaded) {
  connect();
  // Set before the calendar opens, because the scores are requested as it is created.
  setRemote({{"showDailyRank", "false"}});
  dailyProgress::dailySolved(back(1), 2);
  auto c = open();
  rt->advance(1600);
  EXPECT_EQ(games->log.count("loadScores"), 0);
  EXPECT_FALSE(c->rankGroup);
  EXPECT_EQ(submitted(), 2) << "the total still goes";
}

TEST_F(CalendarStars, AndroidSignsInForEachActionAndThenActs) {
  dailyProgress::dailySolved(back(1), 2);
  auto c = open();
  // No connect here: each of the two actions asks for a sign-in of its own, and both wait for it.
  EXPECT_EQ(games->log.count("login"), 2) << "the submission and the rank badge";
  EXPECT_EQ(games->log.last("login")->args["userInitiated"], true);
  EXPECT_EQ(games->log.count("submitScore"), 0);
  // One answer serves both waiting actions: the submission and the loading of the scores follow
  // from it.
  ASSERT_TRUE(games->answerLogin(loggedIn()));
  rt->advance(1);
  EXPECT_EQ(submitted(), 2);
  EXPECT_EQ(games->log.count("loadScores"), 1);
  ASSERT_TRUE(games->answerScores(ranked(7)));
  rt->advance(1);
  EXPECT_TRUE(c->rankGroup && c->rankGroup->isVisible);
}

TEST_F(CalendarStars, IosSignsInOnceAndActsTwoSecondsLater) {
  useProfile("iphone-x");
  dailyProgress::dailySolved(back(1), 2);
  auto c = open();
  EXPECT_EQ(games->log.count("init"), 1) << "one sign-in";
  // 1999 ms and then 1 ms more pin the delay to exactly 2000 ms. The sign-in is never answered in
  // this test, so the submission depends on the time alone.
  rt->advance(1999);
  EXPECT_EQ(games->log.count("submitScore"), 0);
  rt->advance(1);
  EXPECT_EQ(submitted(), 2) << "attempted whatever came of the sign-in";
  EXPECT_EQ(games->log.count("loadScores"), 0) << "the rank's action was dropped";
  EXPECT_FALSE(c->rankGroup);
  EXPECT_EQ(games->log.last("submitScore")->args["leaderboard"], "pelorvansk_daily");
}

}  // namespace
