// A tap on a calendar day: the past-day rule (order, free window, catch-up offers), the fetch,
// the update popup, and leaving for the board with the daily entry parameters. The daily
// puzzles come from a loopback content server.
#include <gtest/gtest.h>

#include "daily/calendar_view.hpp"
#include "daily/daily.hpp"
#include "daily/daily_progress.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/scene/scene.hpp"
#include "services/ads.hpp"
#include "support/ads_ready.hpp"
#include "support/content_peer.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "ui/dialogs/toast.hpp"

namespace {

using platform::Json;
using platform::Ref;
namespace native = platform::native;

// The board as the calendar reaches it: by its name, with the entry parameters.
struct BoardStandIn : platform::Scene {
  // The parameters of the latest entry. It is static because the scene registry builds the
  // instance through a factory and the tests hold no pointer to it; null means the board has not
  // been reached.
  static inline Json last;
  void show(platform::ScenePhase phase, const Json& params) override {
    if (phase == platform::ScenePhase::Will) last = params;
  }
};
// A neutral scene to start from and to return to between rounds, so that each entry to the board
// is a new one.
struct Blank : platform::Scene {};

// Builds a small valid record: one row of three letters with a single clue. Without a version the
// key is left out altogether, which RecordVersionsUpToThreeOpen treats as a case of its own.
Json mix(const std::string& id, std::optional<int> ver = std::nullopt) {
  Json r{{"id", id}, {"type", 5}, {"rows", 1}, {"cols", 3}, {"letters", "بحر"},
         {"clues", {{{"a", "بحر"}, {"r", 1}, {"c", 3}, {"d", 1}}}}};
  if (ver) r["ver"] = *ver;
  return r;
}

class DayOpening : public UiTest {
 protected:
  // The resets run before the scripted services and the configuration are put in place. The clock
  // comes last, since the calendar does not open until it has synced.
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    ads = &native::install<native::Ads>(std::make_unique<native::ScriptedAds>());
    config_deployment::setForTests(Json{{"base64Positions", onlinetest::kPositions},
                                        {"dailyLink", content.url("/d/")},
                                        {"admobVideo_unitId", "unit/v"}});
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    rt->scenes().registerScene("scene_board", [] { return std::make_unique<BoardStandIn>(); });
    rt->scenes().go("blank");
    rt->advance(1);
    BoardStandIn::last = nullptr;
    // A mid-month date keeps the days the tests tap in one month: even 6 days back from the 14th
    // is the 8th. That matters because tapDay finds a cell by its day number in the month shown.
    clock.answer(200, "Tue, 14 May 2024 12:00:00 GMT");
    NetworkClock::setTimeSourceUrl(clock.url());
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    ASSERT_TRUE(NetworkClock::isSynced());
    // Read only after the sync and from the calendar itself, so the tests count days back from the
    // same day as the view, whatever the time zone.
    today = CalendarView::calendarTodayNow();
  }
  void TearDown() override {
    Toast::resetForTests();
    NetworkClock::reset();
    platform::test_resets::runAll();
    native::resetAll();
    config_deployment::setForTests(Json::object());
    UiTest::TearDown();
  }
  // Staged values pass through a fetch and its completion before the app is run until idle to take
  // them up. All values are texts, numbers and booleans included, as in "3" or "false".
  void setRemote(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->runUntilIdle();
  }
  // Works on a new date made from the year, month and day, because adddays changes the object it
  // is called on; calling it on today would shift every later day of the test.
  date back(int days) const {
    date m(today.getyear(), today.getmonth(), today.getday());
    return m.adddays(-days);
  }
  void solve(int daysBack) { dailyProgress::dailySolved(back(daysBack), 2); }
  // The day's id serves both as the last part of the path and as the id inside the record. The
  // body is scrambled with the positions the configuration was given in SetUp.
  void servePuzzle(int daysBack, std::optional<int> ver = std::nullopt) {
    const std::string id = back(daysBack).fmt("%Y-%m-%d");
    content.set("/d/" + id, {200, onlinetest::scramble(mix(id, ver).dump()), "application/octet-stream"});
  }
  // Opens the calendar and taps the day so many days back (all within today's month here).
  void tapDay(int daysBack) {
    // An open calendar is reused, so several taps in one test act on the same view. After a change
    // of scene the calendar is gone and a new one is built, with 700 ms to come in before the tap.
    if (!CalendarView::current()) {
      parent = platform::display::newGroup(rt->scenes().currentScene()->view());  // under the dialogs
      ASSERT_TRUE(CalendarView::create({parent}));
      rt->advance(700);
    }
    ASSERT_TRUE(testing_support::tapNamed(*rt, "day" + std::to_string(back(daysBack).getday()), 50));
  }
  // Moves the app's clock in 16 ms steps and sleeps a real millisecond after each, since the
  // loopback server answers in real time, which advance alone would not give it. 1500 ms makes 93
  // steps.
  void settle(platform::Ms ms = 1500) {
    for (int i = 0; i < ms / 16; ++i) {
      rt->advance(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool shows(const std::string& text) { return testing_support::stageHasText(*rt, text); }
  bool onBoard() const { return BoardStandIn::last.is_object(); }
  // Taps a popup's button by its name, which is either its caption or a fixed name such as
  // "positive", and then leaves time for what follows from it.
  void answer(const std::string& button) {
    ASSERT_TRUE(testing_support::tapNamed(*rt, button, 400)) << button;
    settle(800);
  }

  timetest::TimePeer clock;
  onlinetest::ContentPeer content;
  // Neither pointer owns its service: install takes the object over and hands back a reference to
  // it. They are set anew in each SetUp.
  native::ScriptedRemoteConfig* remote = nullptr;
  native::ScriptedAds* ads = nullptr;
  Ref<platform::Group> parent;
  date today;
};

const std::string kOrder = "يمكنك فتح اللغز يومي! لكن عليك حلها بالترتيب من الجديد الى القديم.";
const std::string kVideoOnly = "يمكنك فتح الغاز قديمة مقابل مشاهدة فيديو قصير";

TEST_F(DayOpening, TodayOpensAndLeavesForTheBoard) {
  servePuzzle(0);
  tapDay(0);
  // Checked before settle, while the answer is still on its way: the calendar must not close on
  // the tap alone.
  EXPECT_TRUE(testing_support::findNamed(rt->stage().root(), "calendar")) << "still open while fetching";
  settle();
  ASSERT_TRUE(onBoard());
  EXPECT_EQ(BoardStandIn::last["daily"], true);
  EXPECT_EQ(BoardStandIn::last["hasStars"], false);
  EXPECT_EQ(BoardStandIn::last["puzzData"]["id"], back(0).fmt("%Y-%m-%d"));
  EXPECT_EQ(BoardStandIn::last["puzzData"]["newDay"], true);
  EXPECT_FALSE(BoardStandIn::last.contains("forCoins"));
  // Passes both when the calendar is already gone and when it still exists but has been closed.
  EXPECT_FALSE(CalendarView::current() && CalendarView::current()->isOpen);
  const auto opened = date::create(app_settings::get(app_settings::dailyPuzzOpened));
  ASSERT_TRUE(opened);
  EXPECT_TRUE(date::issameday(*opened, today));
}

TEST_F(DayOpening, TheDefaultsKeepTheOrderAndOfferTheVideoAlone) {
  // Today unsolved: any unsolved past day names today first; "موافق" opens today.
  servePuzzle(0);
  tapDay(3);
  settle(400);
  EXPECT_TRUE(shows(kOrder));
  EXPECT_TRUE(shows("لاحقاً")) << "today lies within the window of 0 days";
  answer("موافق");
  settle();
  ASSERT_TRUE(onBoard());
  EXPECT_EQ(BoardStandIn::last["puzzData"]["id"], back(0).fmt("%Y-%m-%d"));

  // Today solved, yesterday not: yesterday offers the video alone; an older day names
  // yesterday with "موافق" alone, which opens nothing.
  BoardStandIn::last = nullptr;
  rt->scenes().go("blank");
  rt->advance(600);
  // With today solved, yesterday becomes the newest unsolved day. It lies 1 day back, outside the
  // default window of 0 days, so it is offered for a video and does not open freely.
  solve(0);
  tapDay(1);
  settle(400);
  EXPECT_TRUE(shows(kVideoOnly));
  // A coin button would show its price with a minus sign, as TheCoinCatchUp checks, so this text
  // must be missing when only the video is offered.
  EXPECT_FALSE(shows("-20"));
  answer("positive");  // no video loaded
  EXPECT_TRUE(shows("لا يتوفر فيديو الآن"));
  answer("حسناً");
  tapDay(4);
  settle(400);
  EXPECT_TRUE(shows(kOrder));
  EXPECT_FALSE(shows("لاحقاً"));
  answer("موافق");
  settle();
  EXPECT_FALSE(onBoard());
}

TEST_F(DayOpening, TheFreeWindowAndItsLimits) {
  // Days up to 3 back are free. With today and yesterday solved, the newest unsolved day is 2
  // back, which is inside the window, so accepting the popup opens that day with no offer in
  // between.
  setRemote({{"dailyOpenBack", "3"}, {"backForCoins", "0"}});
  solve(0);
  solve(1);
  servePuzzle(2);
  // The newest unsolved day, 2 back: open. A day 5 back names it, with "لاحقاً".
  tapDay(5);
  settle(400);
  EXPECT_TRUE(shows(kOrder));
  EXPECT_TRUE(shows("لاحقاً"));
  answer("موافق");
  settle();
  ASSERT_TRUE(onBoard());
  EXPECT_EQ(BoardStandIn::last["puzzData"]["id"], back(2).fmt("%Y-%m-%d"));

  // With the newest unsolved day 4 back, it and every older one are outside the window.
  BoardStandIn::last = nullptr;
  rt->scenes().go("blank");
  rt->advance(600);
  // Solving days 2 and 3 moves the newest unsolved day to 4 back, one beyond the limit of 3. Day 6
  // gets the same message and not the one about the order, so the window is checked against the
  // newest unsolved day first.
  solve(2);
  solve(3);
  for (int d : {4, 6}) {
    tapDay(d);
    settle(400);
    EXPECT_TRUE(shows("حالياً يمكنك الرجوع حتى 3 أيام من لغز اليوم")) << d;
    answer("حسناً");
  }
  EXPECT_FALSE(onBoard());

}

TEST_F(DayOpening, TheCoinCatchUp) {
  setRemote({{"backWatchOnly", "false"}});
  solve(0);
  struct Case {
    int price;
    std::string text;
  };
  // The wording turns on the price: 9 takes the plural of the coin word, while 10 and 20 take the
  // singular, so 9 and 10 stand on either side of the change.
  for (const Case& c : {Case{9, "يمكنك فتح الغاز قديمة مقابل 9 قطع ذهبية أو مشاهدة فيديو قصير"},
                        Case{10, "يمكنك فتح الغاز قديمة مقابل 10 قطعة ذهبية أو مشاهدة فيديو قصير"},
                        Case{20, "يمكنك فتح الغاز قديمة مقابل 20 قطعة ذهبية أو مشاهدة فيديو قصير"}}) {
    // The calendar stays open from the second round on, so the new price must be read at the tap
    // and not when the calendar was built.
    setRemote({{"backForCoins", std::to_string(c.price)}});
    tapDay(1);
    settle(400);
    EXPECT_TRUE(shows(c.text)) << c.price;
    EXPECT_TRUE(shows("-" + std::to_string(c.price)));
    ASSERT_TRUE(testing_support::tapNamed(*rt, "close", 400));
  }
}

TEST_F(DayOpening, TheVideoCatchUpOpensWithoutChargeOrCredit) {
  testing_support::adsReady(*ads);
  int rewards = 0;
  comm_videoNetworks::init([&] { ++rewards; });
  // The scripted ads load nothing by themselves: the load is requested, then its success is sent
  // by hand, and the app is advanced for the event to arrive. Each round loads a video of its own.
  auto loadVideo = [&] {
    comm_videoNetworks::load();
    ASSERT_TRUE(ads->send(native::AdPhase::Loaded, native::AdKind::RewardedVideo, "unit/v"));
    rt->advance(1);
  };
  solve(0);
  // Two awards show that the amount plays no part: the balance stays at 5 and does not become 15
  // or 30.
  for (int award : {10, 25}) {
    SCOPED_TRACE(award);
    setRemote({{"videoAward", std::to_string(award)}});
    BoardStandIn::last = nullptr;
    rt->scenes().go("blank");
    rt->advance(600);
    coinsManager::setValues(Json{{"coins", 5}});
    loadVideo();
    servePuzzle(1);
    tapDay(1);
    settle(400);
    answer("positive");
    settle();
    // The setting records what the running video pays for. It is written when the video is chosen,
    // before any reward, and must be back at "hint" once the day has opened.
    EXPECT_EQ(app_settings::get(app_settings::VidwatchedFor), "dailyLevel");
    EXPECT_FALSE(onBoard()) << "not before the reward";
    for (auto phase : {native::AdPhase::Displayed, native::AdPhase::Reward, native::AdPhase::Closed})
      ASSERT_TRUE(ads->send(phase, native::AdKind::RewardedVideo, "unit/v"));
    settle();
    ASSERT_TRUE(onBoard());
    EXPECT_FALSE(BoardStandIn::last.contains("forCoins")) << "the video paid for the day";
    EXPECT_EQ(coinsManager::coins(), 5);
    EXPECT_EQ(app_settings::get(app_settings::VidwatchedFor), "hint") << "cleared";
  }
}

TEST_F(DayOpening, ARecordForANewerVersionAsksForAnUpdate) {
  // Version 4 is the first one refused, as RecordVersionsUpToThreeOpen shows 3 still opening. The
  // record is served and fetched as usual, so the refusal rests on its content.
  servePuzzle(0, 4);
  tapDay(0);
  settle();
  EXPECT_TRUE(shows("تحدّي اليوم يحوي ميزات جديدة"));
  EXPECT_FALSE(onBoard());
  answer("لاحقاً");
}

TEST_F(DayOpening, TheCoinButtonComparesTheBalanceAndLeavesWithThePrice) {
  setRemote({{"backWatchOnly", "false"}, {"backForCoins", "20"}});
  solve(0);
  servePuzzle(1);
  // 19 and then 20 coins against a price of 20 test both sides of the comparison: one coin short
  // is refused, an exact balance is enough.
  coinsManager::setValues(Json{{"coins", 19}});
  tapDay(1);
  settle(400);
  answer("positive");  // the coin button
  EXPECT_TRUE(shows("رصيدك غير كافي"));
  EXPECT_TRUE(shows("ليس لديك ما يكفي من القطع الذهبية"));
  // The balance is compared before the request, so a refused purchase never reaches the content
  // server.
  EXPECT_TRUE(content.log().empty()) << "nothing fetched";
  answer("حسناً");

  coinsManager::setValues(Json{{"coins", 20}});
  tapDay(1);
  settle(400);
  answer("positive");
  settle();
  ASSERT_TRUE(onBoard());
  EXPECT_EQ(BoardStandIn::last["forCoins"], 20);
  EXPECT_EQ(BoardStandIn::last["day"], back(1).fmt("%Y-%m-%d"));
  EXPECT_EQ(BoardStandIn::last["hasStars"], false);
  EXPECT_EQ(coinsManager::coins(), 20) << "the board takes the coins";
}

TEST_F(DayOpening, ADayBoughtBeforeOpensWithoutACharge) {
  setRemote({{"backWatchOnly", "false"}});
  solve(0);
  servePuzzle(1);
  // Bought days are keyed with %y, while puzzle ids and paths use %Y. A key written in the id's
  // format would not match the one the calendar looks up.
  app_settings::set(app_settings::dailyBought, Json{{back(1).fmt("%y-%m-%d"), true}});
  tapDay(1);
  // Looked for straight after the tap, because settle would run on until the board has replaced
  // the calendar.
  EXPECT_TRUE(shows("تم فتحه من قبل"));
  settle();
  ASSERT_TRUE(onBoard());
  EXPECT_FALSE(BoardStandIn::last.contains("forCoins"));
}

TEST_F(DayOpening, WithoutPastDaysOnlyTodayAndReplaysOpen) {
  // A value of -1 turns past days off altogether. Today is unsolved here, yet a tap on day 3
  // brings neither the order popup nor an offer.
  setRemote({{"dailyOpenBack", "-1"}});
  solve(2);
  servePuzzle(2);
  servePuzzle(0);
  tapDay(3);
  settle(400);
  EXPECT_FALSE(shows(kOrder));
  EXPECT_FALSE(shows(kVideoOnly));
  EXPECT_FALSE(onBoard());
  tapDay(2);
  settle();
  ASSERT_TRUE(onBoard()) << "a solved day replays";
  EXPECT_EQ(BoardStandIn::last["hasStars"], true);
  EXPECT_FALSE(BoardStandIn::last.contains("forCoins"));
  BoardStandIn::last = nullptr;
  rt->scenes().go("blank");
  rt->advance(600);
  tapDay(0);
  settle();
  EXPECT_TRUE(onBoard());
}

TEST_F(DayOpening, AVideoClosedBeforeItsRewardOpensNothing) {
  testing_support::adsReady(*ads);
  comm_videoNetworks::init([] {});
  comm_videoNetworks::load();
  ASSERT_TRUE(ads->send(native::AdPhase::Loaded, native::AdKind::RewardedVideo, "unit/v"));
  rt->advance(1);
  solve(0);
  servePuzzle(1);
  tapDay(1);
  settle(400);
  answer("positive");
  settle();
  // Makes sure the setting really was changed first; otherwise finding "hint" at the end would
  // prove nothing.
  ASSERT_EQ(app_settings::get(app_settings::VidwatchedFor), "dailyLevel");
  // The same events as in a paid viewing, but without Reward between Displayed and Closed: closing
  // alone must not count as payment.
  for (auto phase : {native::AdPhase::Displayed, native::AdPhase::Closed})
    ASSERT_TRUE(ads->send(phase, native::AdKind::RewardedVideo, "unit/v"));
  settle();
  EXPECT_FALSE(onBoard());
  EXPECT_EQ(app_settings::get(app_settings::VidwatchedFor), "hint") << "a later video pays for what it is meant to";
}

TEST_F(DayOpening, RecordVersionsUpToThreeOpen) {
  for (std::optional<int> ver : {std::optional<int>(), std::optional<int>(3)}) {
    SCOPED_TRACE(ver.value_or(-1));
    BoardStandIn::last = nullptr;
    rt->scenes().go("blank");
    rt->advance(600);
    // Both rounds use today's id, so what the first one fetched is flushed; otherwise the second
    // could open that puzzle and never look at the record with version 3.
    Daily::puzzleFlush();
    servePuzzle(0, ver);
    tapDay(0);
    settle();
    EXPECT_TRUE(onBoard());
  }
}

TEST_F(DayOpening, OneFetchAtATimeUntilItsAnswerOrItsTimeOut) {
  solve(2);
  // This text hides the fixture's date of the same name for the rest of the test.
  const std::string today = back(0).fmt("%Y-%m-%d");
  content.set("/d/" + today, {200, "", "text/plain", true});  // never answers
  servePuzzle(2);
  tapDay(0);
  settle(400);
  EXPECT_TRUE(CalendarView::isFetching());
  // A replay waits for nothing and fetches nothing; the rules' popups still show.
  tapDay(2);
  settle(400);
  tapDay(4);
  settle(400);
  EXPECT_TRUE(shows(kOrder));
  answer("لاحقاً");
  // The log must hold no path for day 2: its tap during the pending fetch was dropped, not queued
  // for later.
  for (const auto& path : content.log()) EXPECT_EQ(path.find(back(2).fmt("%Y-%m-%d")), std::string::npos) << path;
  EXPECT_FALSE(onBoard());

  // The guard time-out of 15 s answers with an error; the day can be tapped again.
  rt->advance(15000);
  settle(400);
  EXPECT_FALSE(CalendarView::isFetching());
  EXPECT_TRUE(shows("حاول لاحقاً"));
  answer("موافق");
  // The same day that was ignored during the fetch now opens, which shows that the time-out
  // released the lock.
  tapDay(2);
  settle();
  EXPECT_TRUE(onBoard());
  EXPECT_EQ(BoardStandIn::last["puzzData"]["id"], back(2).fmt("%Y-%m-%d"));
}

TEST_F(DayOpening, AFetchErrorShowsTheServicesMessage) {
  tapDay(0);  // no puzzle served for today
  settle();
  EXPECT_TRUE(shows("حاول لاحقاً"));
  EXPECT_FALSE(onBoard());
  EXPECT_FALSE(CalendarView::isFetching());
  EXPECT_TRUE(CalendarView::current() && CalendarView::current()->isOpen) << "the calendar stays";
}

}  // namespace
