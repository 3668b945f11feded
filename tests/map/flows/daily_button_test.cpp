// The daily button: its status by rule order (before and after the clock's sync), the sync it
// asks for, the solved countdown across the calendar's day boundary, the event looks with
// their titles, plate and countdowns, the monthly island's warnings, the shared tap debounce,
// its popups and destory.
#include <gtest/gtest.h>

#include <regex>

#include "daily/calendar_view.hpp"
#include "daily/daily.hpp"
#include "daily/daily_progress.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "map/daily_view.hpp"
#include "map/map_daily.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/scene/scene.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;
using platform::Ref;
namespace native = platform::native;
using Status = DailyView::Status;

// An empty scene is enough here, as the views hang in a group on its view and no map is opened.
struct Blank : platform::Scene {};

// Builds DailyView objects directly, without the map around them. Remote values, the time peer and
// the map_daily hooks are the inputs; the view's own fields, its named children, calendars and
// scenes are what the tests read back.
class DailyButton : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    // Ownership goes to install, and remote is a plain pointer into the installed object, so it
    // must not be used once TearDown has called resetAll.
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    rt->scenes().go("blank");
    rt->advance(1);
    parent = platform::display::newGroup(rt->scenes().currentScene()->view());
    // The level counts as one more than the last solved one, so 40 stands for level 41, well past
    // the opening level 30. Tests of the lock lower it to 28.
    app_settings::set(app_settings::maxSolvedLevelKey, 40);
    rt->advance(5000);  // clear of any earlier test's tap
  }
  void TearDown() override {
    // Hooks, clock and remote config outlive the fixture object, so whatever a test set here would
    // otherwise reach the next one.
    map_daily::setHooks({});
    NetworkClock::reset();
    platform::test_resets::runAll();
    native::resetAll();
    UiTest::TearDown();
  }
  // The values are staged first, then a fetch is started and answered as successful;
  // completeFetches needs a fetch under way to answer. Running until idle lets the consequences
  // settle before the test builds or reads a view.
  void setRemote(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->runUntilIdle();
  }
  // The wall clock on a whole second: a date written to the second then counts down exactly (a
  // fraction left over would read a second less once setting the remote values moved the clock on).
  void toWholeSecond() {
    // With 250 ms left over the clock moves on 750 ms; on a whole second it stays put.
    if (const auto ms = rt->clock().wallUnixMs() % 1000; ms > 0) rt->advance(1000 - ms);
  }
  // The answer must be set before the request goes out. The ASSERT at the end leaves this helper
  // alone, not the test that called it, so a failed sync still lets the caller's later lines run.
  void sync(const std::string& httpDate = "Tue, 14 May 2024 12:00:00 GMT") {
    peer.answer(200, httpDate);
    NetworkClock::setTimeSourceUrl(peer.url());
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    ASSERT_TRUE(NetworkClock::isSynced());
  }
  // Works on its own copy of the options and fills in the two recording callbacks where the test
  // gave none; the parent is overwritten in any case. Views made earlier stay in the same group
  // until destory, so a test that looks for texts on the whole stage has to remove the old one
  // first.
  Ref<DailyView> make(DailyView::Options o = {}) {
    o.parent = parent;
    if (!o.onCalendar) o.onCalendar = [this] { ++calendars; };
    if (!o.openScene) o.openScene = [this](const std::string& s, const Json&) { scenes.push_back(s); };
    return DailyView::create(o);
  }
  // An empty optional means the event is not on. The whole set of hooks is replaced, so events(16)
  // after a World Cup call leaves no World Cup day behind. The days are fixed values that do not
  // move with the clock.
  void events(std::optional<double> ramadan, std::optional<double> worldcup = std::nullopt,
              std::optional<double> monthLeft = std::nullopt, std::optional<double> monthDay = std::nullopt) {
    map_daily::Hooks h;
    h.ramadanDay = [ramadan] { return ramadan; };
    h.worldcupDay = [worldcup] { return worldcup; };
    h.monthTimeToEnd = [monthLeft] { return monthLeft; };
    h.monthlyDay = [monthDay] { return monthDay; };
    // The day is cut to a whole number and wrapped over eight pictures: 15.5 gives 15 % 8 + 1 = 8,
    // and 16 gives 1.
    h.moonImage = [](double day) { return "res/ui2/ramadan/moons/" + std::to_string(int(day) % 8 + 1) + ".png"; };
    map_daily::setHooks(h);
  }
  static Ref<platform::DisplayObject> in(const Ref<platform::DisplayObject>& root, const std::string& name) {
    return testing_support::findNamed(root, name);
  }
  static std::string text(const Ref<DailyView>& v, const std::string& name) {
    auto t = std::dynamic_pointer_cast<platform::Text>(in(v, name));
    return t ? t->text() : "<none>";
  }
  static std::string face(const Ref<DailyView>& v) { return v->button && v->button->btn ? v->button->btn->file : ""; }
  // Taps at the button's own origin, converted to content coordinates. The 400 ms that follow
  // count towards the one-second tap debounce, which tests with several taps have to reckon with.
  void tap(const Ref<DailyView>& v) {
    const auto p = v->button->localToContent(0, 0);
    rt->input().tapAt(p.x, p.y);
    rt->advance(400);
  }
  bool shows(const std::string& s) { return testing_support::stageHasText(*rt, s); }

  timetest::TimePeer peer;
  native::ScriptedRemoteConfig* remote = nullptr;
  Ref<platform::Group> parent;
  int calendars = 0;
  std::vector<std::string> scenes;
};

// The cases with 28 and 29 solved sit on both sides of the opening level: 28 means level 29 and is
// early, 29 means level 30 and is available. The "soon" cases show that this rule beats both the
// missing sync and the level.
TEST_F(DailyButton, TheStatusFollowsTheRulesInOrder) {
  struct Case {
    const char* what;
    bool synced;
    int maxSolved;
    std::string live;
    bool solvedToday;
    Status status;
  };
  const std::vector<Case> cases{
      {"before the sync", false, 40, "here", false, Status::Init},
      {"soon wins also before the sync", false, 40, "soon", false, Status::Soon},
      {"level 29 with dailyOpen 30", true, 28, "here", false, Status::Early},
      {"soon over early", true, 28, "soon", false, Status::Soon},
      {"level 30", true, 29, "here", false, Status::Available},
      {"today solved", true, 40, "here", true, Status::Solved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case before may have synced the clock, so it starts unsynced again; the synced cases then
    // replace the failing answer inside sync().
    NetworkClock::reset();
    peer.answer(500, std::nullopt);  // the button's own sync request fails
    if (c.synced) sync();
    setRemote({{"dailyIsLive", c.live}});
    app_settings::set(app_settings::maxSolvedLevelKey, c.maxSolved);
    // Needs the clock and remote values set above, since they decide which day the calendar calls
    // today.
    if (c.solvedToday) dailyProgress::dailySolved(CalendarView::calendarTodayNow(), 2);
    auto v = make();
    EXPECT_EQ(v->status, c.status);
    // Init belongs to neither group: it has a gray face like the locked ones, but no lock and no
    // rays.
    const bool locked = c.status == Status::Soon || c.status == Status::Early;
    EXPECT_EQ(bool(in(v, "dailyLock")), locked);
    EXPECT_EQ(bool(in(v, "dailyRays")), c.status == Status::Available);
    const bool open = c.status == Status::Available || c.status == Status::Solved;
    EXPECT_EQ(face(v), open ? "res/ui2/bttn_green.png" : "res/ui2/bttn_gray.png");
    v->destory();
    rt->advance(600);
    // Without this the solved day would still be there in the next case.
    dailyProgress::reset();
  }
}

TEST_F(DailyButton, ATapExplainsTheLockOrTheComingSoon) {
  sync();
  app_settings::set(app_settings::maxSolvedLevelKey, 28);
  auto v = make();
  tap(v);
  EXPECT_TRUE(shows("عليك الوصول للمرحلة 30 لتدخل التحدي اليومي"));
  EXPECT_EQ(calendars, 0);
  rt->scenes().hideOverlay();
  // Moves past the one-second debounce, or the second tap below would be swallowed.
  rt->advance(1200);

  setRemote({{"dailyIsLive", "soon"}, {"doUpdate", "true"}});
  // The existing view is brought up to date instead of building another, so this also covers the
  // change from Early to Soon.
  v->refresh();
  tap(v);
  EXPECT_TRUE(shows("تحديث"));
  EXPECT_TRUE(shows("رجاءً قم بتحديث اللعبة لفتح اللغز اليومي"));
  EXPECT_TRUE(shows("رائــع"));
}

// No sync is made, as Soon does not need one. Fifty hours is two days and two hours: the caption
// rounds it to two days, while the countdown shows the full hours because it is under three days.
TEST_F(DailyButton, AComingSoonDateCountsDown) {
  toWholeSecond();
  date opens;
  opens.addseconds(50 * 3600);
  setRemote({{"dailyIsLive", "soon"}, {"dailySoonShort", "\"يفتح بعد Date:" + opens.fmt("%Y-%m-%d %H:%M:%S") + "\""}});
  auto v = make();
  EXPECT_EQ(v->status, Status::Soon);
  EXPECT_TRUE(std::regex_match(text(v, "dailyCountdown"), std::regex("(50:00:00|50:00:01)"))) << text(v, "dailyCountdown");
  // rfind with position 0 tests for a prefix, so the caption may go on after the days.
  EXPECT_EQ(text(v, "dailyCaptionText").rfind("يفتح بعد\n2 أيام", 0), 0u) << text(v, "dailyCaptionText");
  v->destory();

  // A date already past: the words alone.
  date past;
  past.addseconds(-3600);
  setRemote({{"dailySoonShort", "\"يفتح بعد Date:" + past.fmt("%Y-%m-%d %H:%M:%S") + "\""}});
  v = make();
  EXPECT_FALSE(in(v, "dailyCountdown"));
  EXPECT_EQ(text(v, "dailyCaptionText"), "يفتح بعد");
}

TEST_F(DailyButton, ASyncIsAskedForUntilOneSucceeds) {
  peer.answer(500, std::nullopt);
  NetworkClock::setTimeSourceUrl(peer.url());
  auto v = make();
  EXPECT_EQ(v->status, Status::Init);
  EXPECT_TRUE(v->requestingSync);
  rt->runUntilIdle(20000);
  // The number of requests is not fixed, as a failure may be tried again; what matters is that the
  // tap below adds none.
  const int asked = peer.hits();
  EXPECT_GE(asked, 1);
  EXPECT_EQ(v->status, Status::Init) << "a failed sync leaves it waiting";
  EXPECT_TRUE(v->requestingSync);
  tap(v);
  rt->runUntilIdle(20000);
  EXPECT_EQ(peer.hits(), asked) << "no second request while one is pending";

  // A later sync (the one of a resume) that succeeds refreshes it.
  peer.answer(200, "Tue, 14 May 2024 12:00:00 GMT");
  // Called on the clock and not through the button, so the view has to notice the success by
  // itself.
  NetworkClock::sync();
  rt->runUntilIdle(20000);
  EXPECT_EQ(v->status, Status::Available);
  EXPECT_FALSE(v->requestingSync);
  EXPECT_TRUE(in(v, "dailyRays"));
}

TEST_F(DailyButton, TheSolvedCountdownEndsWhenTheCalendarsDayChanges) {
  sync();
  // The calendar's day begins 20 seconds from now.
  date start = NetworkClock::localTime();
  start.addseconds(20);
  setRemote({{"dailyStartTime", "\"" + start.fmt("%H:%M:%S") + "\""}});
  // Comes after the start time is set, because that setting decides which day is today; asked
  // earlier, it could mark a different day as solved.
  dailyProgress::dailySolved(CalendarView::calendarTodayNow(), 3);
  auto v = make();
  // A second view with the same state, destroyed halfway, to compare with the one that lives on.
  auto gone = make();
  ASSERT_EQ(v->status, Status::Solved);
  EXPECT_FALSE(in(v, "dailyRays"));
  const auto span = Daily::tillNextPuzzle();
  ASSERT_TRUE(span);
  // Rounded up as the display does: 19.3 seconds left reads as 20. The range below leaves room for
  // time used up during the setup.
  const long long left = (long long)std::ceil(span->spanseconds());
  ASSERT_GE(left, 18);
  ASSERT_LE(left, 20);
  EXPECT_TRUE(std::regex_match(text(v, "dailyCountdown"), std::regex(R"(\d\d:\d\d:\d\d)")));
  EXPECT_EQ(text(v, "dailyCountdown"), DailyView::countdownText(left));
  rt->advance(1000);
  EXPECT_EQ(text(v, "dailyCountdown"), DailyView::countdownText(left - 1));
  // This reference keeps the text object alive after destory, so its last content can still be
  // read.
  auto goneCount = std::dynamic_pointer_cast<platform::Text>(in(gone, "dailyCountdown"));
  ASSERT_TRUE(goneCount);
  const std::string frozen = goneCount->text();
  gone->destory();

  // At the next dailyStartTime the calendar today is a new, unsolved day.
  rt->advance(platform::Ms((left + 1) * 1000));
  // One second had passed already and left + 1 more follow: with left at 20 that makes 22 seconds,
  // safely over the boundary.
  EXPECT_EQ(v->status, Status::Available);
  EXPECT_TRUE(in(v, "dailyRays"));
  EXPECT_EQ(goneCount->text(), frozen) << "a destroyed button ticks no more";
  EXPECT_EQ(gone->status, Status::Solved) << "and refreshes no more";
}

TEST_F(DailyButton, CountdownTexts) {
  struct Case {
    long long seconds;
    std::string text;
  };
  // Three full days, 259200 seconds, is where days take over; one second less reads 71:59:59.
  // Hours run on past 24, so 50 hours is not split into days.
  for (const Case& c : {Case{4 * 86400, "4 أيام"}, Case{3 * 86400, "3 أيام"}, Case{50 * 3600, "50:00:00"},
                        Case{3 * 86400 - 1, "71:59:59"}, Case{65, "00:01:05"}, Case{0, "00:00:00"}})
    EXPECT_EQ(DailyView::countdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(DailyButton, RamadanFromTheTeaserDaysToTheMirroredMoon) {
  sync();
  // 50 hours before the configured start: the teaser with its titles, plate and countdown.
  toWholeSecond();
  date start;
  start.addseconds(50 * 3600);
  setRemote({{"ramadanStart", "\"" + start.fmt("%Y-%m-%d %H:%M:%S") + "\""}});
  // Day 1 begins at the start, so fifty hours before it is about -2.1 + 1 = -1.1.
  events(-1.1);
  auto v = make();
  EXPECT_TRUE(v->preRamadan);
  EXPECT_FALSE(v->isRamadan);
  EXPECT_TRUE(shows("جزيرة") && shows("رمضان"));
  EXPECT_TRUE(in(v, "dailyPlate"));
  EXPECT_TRUE(std::regex_match(text(v, "dailyCountdown"), std::regex("(50:00:00|50:00:01)")))
      << text(v, "dailyCountdown");
  EXPECT_EQ(face(v), "res/ui2/bttn_green.png");
  v->destory();

  // Ramadan itself: its face, the moon (mirrored from day 16), an empty caption under the
  // titles without the plate; a tap opens the Ramadan map.
  for (double day : {15.5, 16.0}) {
    SCOPED_TRACE(day);
    events(day);
    auto r = make();
    EXPECT_TRUE(r->isRamadan);
    EXPECT_EQ(face(r), "res/ui2/bttn_ramadan.png");
    ASSERT_TRUE(r->button->icon);
    EXPECT_EQ(r->button->icon->file.rfind("res/ui2/ramadan/moons/", 0), 0u);
    EXPECT_EQ(r->button->icon->xScale < 0, day >= 16);
    EXPECT_TRUE(in(r, "dailyTitle2"));
    EXPECT_FALSE(in(r, "dailyPlate"));
    EXPECT_EQ(text(r, "dailyCaptionText"), "");
    // The debounce is shared by all views, so the tap of the round before would block this one
    // without the wait.
    rt->advance(1100);
    tap(r);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "scene_ramadan_map");
    r->destory();
  }

  // The Ramadan map's own button keeps the calendar and its map's calendar.
  rt->advance(1100);
  DailyView::Options o;
  // The hooks still say day 16, so this option alone makes the difference.
  o.skipRamadan = true;
  auto own = make(o);
  EXPECT_FALSE(own->isRamadan);
  EXPECT_EQ(own->button->icon->file, "res/daily/icon_calendar.png");
  scenes.clear();
  tap(own);
  EXPECT_EQ(calendars, 1);
  EXPECT_TRUE(scenes.empty());
}

TEST_F(DailyButton, TheTeaserCountdownEndsInTheRamadanButton) {
  sync();
  date start;
  start.addseconds(5);
  setRemote({{"ramadanStart", "\"" + start.fmt("%Y-%m-%d %H:%M:%S") + "\""}});
  map_daily::Hooks h;
  // Worked out anew at each call, unlike the fixed days of events(): five seconds before the start
  // it is just under 1, and a second after it just over 1, which turns the teaser into the event.
  h.ramadanDay = [start] { return std::optional<double>(date::diff(date(), start).spandays() + 1); };
  h.moonImage = [](double) { return std::string("res/ui2/ramadan/moons/1.png"); };
  map_daily::setHooks(h);
  auto v = make();
  ASSERT_TRUE(v->preRamadan);
  EXPECT_TRUE(in(v, "dailyPlate"));
  rt->advance(6000);
  EXPECT_TRUE(v->isRamadan);
  EXPECT_EQ(face(v), "res/ui2/bttn_ramadan.png");
  EXPECT_EQ(v->button->icon->file, "res/ui2/ramadan/moons/1.png");
  EXPECT_TRUE(in(v, "dailyTitle2"));
  EXPECT_FALSE(in(v, "dailyPlate"));
  EXPECT_FALSE(in(v, "dailyCountdown"));
}

TEST_F(DailyButton, TheWorldCupTeaserAndButton) {
  sync();
  date start;
  // The spare minute keeps the rest above four full days while the setup runs. The countdown comes
  // from this date; the 0.5 from the hook merely says that the event has not begun.
  start.addseconds(4 * 86400 + 60);
  setRemote({{"worldcupStart", "\"" + start.fmt("%Y-%m-%d %H:%M:%S") + "\""}});
  events(std::nullopt, 0.5);
  auto v = make();
  EXPECT_TRUE(v->preWorldcup);
  EXPECT_TRUE(shows("كأس العالم"));
  EXPECT_EQ(text(v, "dailyCountdown"), "4 أيام");
  v->destory();
  events(std::nullopt, 3);
  auto w = make();
  EXPECT_EQ(face(w), "res/ui2/bttn_worldcup.png");
  EXPECT_EQ(w->button->icon->file, "res/ui2/worldcup/icon_worldcup.png");
}

TEST_F(DailyButton, TheMonthlyIslandWarnsOfItsEnd) {
  sync();
  setRemote({{"monthlyEnabled", "true"}});
  // Days and hours stand in the caption itself here, with no separate countdown; the extra two
  // minutes keep the hours at 5.
  events(std::nullopt, std::nullopt, 10 * 86400 + 5 * 3600 + 120, 12);
  auto v = make();
  EXPECT_TRUE(v->monthToEnd);
  EXPECT_EQ(text(v, "dailyCaptionText"), "تختفي بعد\n10ي 5س");
  EXPECT_FALSE(in(v, "dailyCountdown"));
  v->destory();

  // With less than a day left the warning splits into words and a running clock. The hook returns
  // a constant, so exactly 20:00:00 can be expected.
  events(std::nullopt, std::nullopt, 20 * 3600, 29);
  v = make();
  EXPECT_EQ(text(v, "dailyCaptionText"), "تنتهي بعد");
  EXPECT_EQ(text(v, "dailyCountdown"), "20:00:00");
  v->destory();

  // Beyond monthlyAlertEnd no warning; a new island is announced on its first two days.
  events(std::nullopt, std::nullopt, 26 * 86400, 2);
  v = make();
  EXPECT_FALSE(v->monthToEnd);
  EXPECT_EQ(text(v, "dailyCaptionText"), "جزيرة جديدة!");
}

TEST_F(DailyButton, OneTapASecondOverAllButtonsAndThePastDaysExplainedOnce) {
  sync();
  setRemote({{"dailyOpenBack", "2"}});
  auto a = make();
  auto b = make();
  // Moved apart so that a tap on one cannot land on the other.
  b->y = 300;
  rt->advance(2500);
  tap(a);
  EXPECT_EQ(calendars, 1);
  EXPECT_TRUE(shows("يمكنك فتح جميع الألغاز اليومية!"));
  EXPECT_EQ(app_settings::get(app_settings::dailyBackExp), true);
  rt->scenes().hideOverlay();
  rt->advance(100);  // 500 ms after the first
  tap(b);
  EXPECT_EQ(calendars, 1) << "within 1000 ms of the other button's tap";
  // The first tap is now 1500 ms back: 400 and 100 before the refused tap, 400 within it and 600
  // here.
  rt->advance(600);
  tap(b);
  EXPECT_EQ(calendars, 2);
  EXPECT_FALSE(shows("يمكنك فتح جميع الألغاز اليومية!")) << "once";
}

}  // namespace
