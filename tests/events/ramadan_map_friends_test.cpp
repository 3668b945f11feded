// The friends of the event map: the event leaderboard rebuilt from the friends' packed event
// scores, the passed-friend overlay, the friends-notification offer, the progress push (to the
// tests' backend), the sign-in and friend-request events, and the packed score the player keeps
// for the event that runs. The friends manager is the world map's friends double: each test
// says what it answers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/parse_mod_base.hpp"
#include "daily/daily.hpp"
#include "daily/daily_progress.hpp"
#include "events/monthly_utils.hpp"
#include "events/ramadan_map_friends.hpp"
#include "events/ramadan_utils.hpp"
#include "events/scene_ramadan_map.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/time/network_clock.hpp"
#include "friends/player.hpp"
#include "map/flows/flows_fixture.hpp"
#include "map/map_prompts.hpp"
#include "support/test_backend.hpp"

namespace {

using platform::Json;
namespace tb = testing_support::test_backend;

// A packed event score: event index x 1,000,000 + stars x 1,000 + levels solved.
std::int64_t score(int index, int stars, int solved) { return std::int64_t(index) * 1000000 + stars * 1000 + solved; }

class EventMapFriends : public flows_tests::FlowsTest {
 protected:
  // What the friends manager answers: its reply to a leaderboard ask, the friends' records.
  Json reply = Json::object();
  Json records = Json::array();
  platform::Ms answerAfter = 0;  // 0: a frame later, as from the cache
  int loads = 0;

  void SetUp() override {
    FlowsTest::SetUp();
    popup_scene::registerScene(rt->scenes());
    scene_ramadan_map::registerScene();
    rt->scenes().registerScene(scene_ramadan_map::kName, [] { return std::make_unique<scene_ramadan_map>(); });
    NetworkClock::trustWallClock();
    NetworkClock::sync();
    rt->runUntilIdle();
    overtaken::setSources({[this](bool, std::function<void(const Json&)> done) {
                             ++loads;
                             auto answer = [done = std::move(done), r = reply] { done(r); };
                             if (answerAfter > 0)
                               rt->after(answerAfter, std::move(answer));
                             else
                               rt->post(std::move(answer));
                           },
                           [this](std::function<void(bool)> answer) {
                             rt->post([answer = std::move(answer), has = !records.empty()] { answer(has); });
                           },
                           [this] { return records; }});
    CurrentUserData::setUser("me");
    app_settings::set(app_settings::notiAsked, 2);  // no offer unless a test asks
    app_settings::set(app_settings::RamadanExplained, 2);
    app_settings::set(app_settings::AfterRamadanExp, 2);
    app_settings::set(app_settings::lastRateAt, 100000);
    app_settings::set(app_settings::rateTimes, 1);
  }
  void TearDown() override {
    ParseModBase::setSessionToken("");
    config_deployment::setForTests(Json::object());
    FlowsTest::TearDown();
  }
  // Ramadan day `day` runs and its first `solved` levels have 2 stars each.
  void ramadan(double day, int solved, std::map<std::string, std::string> more = {}) {
    more["ramadanStart"] = Json(::date().adddays(-(day - 1)).fmt("%d %h %Y %T")).dump();
    more["ramadanEnabled"] = "true";
    useRemote(more);
    for (int n = 1; n <= solved; ++n) Daily::dailySolved(*RamadanUtils::ramadanDayToDate(n), 2, n);
  }
  void befriend(const std::string& id, std::int64_t ram, const std::string& name = "") {
    records.push_back(Json{{"userId", id}, {"ram", ram}, {"name", name}});
    if (!name.empty()) social::Player::get(id)->setData(Json{{"name", name}});
  }
  // A new visit of the Ramadan map (a slide of `slide` ms, the answer of the friends coming
  // within its first frame), `wait` ms after it began.
  scene_ramadan_map* visit(platform::Ms wait = 50, platform::Ms slide = 0) {
    closeOverlay();
    if (scene()) {
      rt->scenes().go(scene_reference::kName);
      rt->advance(50);
    }
    flows_tests::opened().clear();
    platform::SceneOptions o;
    o.params = Json{{"isRamadan", true}};
    if (slide > 0) {
      o.effect = platform::SceneEffect::SlideLeft;
      o.time = slide;
    }
    rt->scenes().go(scene_ramadan_map::kName, o);
    if (wait > 0) rt->advance(wait);
    return scene();
  }
  scene_ramadan_map* scene() {
    return dynamic_cast<scene_ramadan_map*>(rt->scenes().getScene(scene_ramadan_map::kName));
  }
  const flows_tests::Opened* overlay() {
    for (const auto& o : flows_tests::opened())
      if (o.name == overtaken::kDefeatScene) return &o;
    return nullptr;
  }
  static std::pair<int, int> standing(const std::string& id) {
    const Leaderboard& board = Leaderboard::getInstance(true);
    for (const auto& e : board.getLevelTable())
      if (e.userId == id) return {e.level, e.stars};
    return {0, 0};
  }
};

TEST_F(EventMapFriends, FriendsStandOnTheEventMapByTheirRamadanScores) {
  ramadan(9.5, 7);
  befriend("ahead", score(11, 20, 8));
  befriend("other", score(12, 45, 12));  // another event's score
  befriend("none", 0);
  records.push_back(Json{{"userId", "noScore"}});
  ASSERT_TRUE(visit());
  struct Case {
    const char* id;
    int level, stars;
  } cases[] = {{"me", 8, 14}, {"ahead", 9, 20}, {"other", 1, 0}, {"none", 1, 0}, {"noScore", 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(standing(c.id), std::make_pair(c.level, c.stars)) << c.id;
  EXPECT_TRUE(Leaderboard::getInstance(true).hasData());
  EXPECT_TRUE(find("head:ahead")) << "the heads are drawn from the rebuilt board";
  EXPECT_EQ(Leaderboard::getInstance().getPlayers(9), std::vector<std::string>{}) << "the world map's board is not the event's";

  // A failed answer keeps the board as it stands.
  reply = Json{{"error", "offline"}};
  records = Json::array();
  ASSERT_TRUE(visit());
  EXPECT_EQ(standing("ahead"), std::make_pair(9, 20));

  // Signed out: the player alone.
  reply = Json::object();
  befriend("ahead", score(11, 20, 8));
  CurrentUserData::setUser(std::nullopt);
  ASSERT_TRUE(visit());
  ASSERT_EQ(Leaderboard::getInstance(true).getLevelTable().size(), 1u);
  EXPECT_EQ(Leaderboard::getInstance(true).getLevelTable()[0].level, 8);
}

TEST_F(EventMapFriends, PassingAFriendOpensTheOverlayOnceAtThatLevel) {
  ramadan(9.5, 7);  // event level 8
  befriend("sara", score(11, 12, 6), "Sara");  // on level 7
  befriend("top", score(11, 30, 9));           // on level 10
  scene_ramadan_map* s = visit(16);
  ASSERT_TRUE(s);
  rt->advance(700);
  EXPECT_FALSE(overlay()) << "800 ms after the load";
  rt->advance(150);
  const auto* o = overlay();
  ASSERT_TRUE(o);
  EXPECT_EQ(o->params["loser"], (Json{{"id", "sara"}, {"name", "Sara"}}));
  EXPECT_EQ(o->params["me"]["id"], "me");
  EXPECT_EQ(o->params["levelNum"], 8);
  EXPECT_EQ(o->params["myRank"], 2);
  EXPECT_EQ(o->params["loserRank"], 3);
  EXPECT_EQ(o->params["isRamadan"], true);
  EXPECT_EQ(s->showingDialog, "defeat");
  EXPECT_EQ(app_settings::get(app_settings::defeatedCheckMaxLevelR), 8);
  EXPECT_EQ(app_settings::get(app_settings::defeatedCheckMaxLevel), 1) << "the world map's check is its own";

  visit(1000);
  EXPECT_FALSE(overlay()) << "shown at level 8 already";
}

// The postcard keeps the overlay back, whether it opened before the friends' answer or after
// it (a cached answer comes before the show's end); the next visit tries again. A map that has
// begun to hide opens nothing.
TEST_F(EventMapFriends, TheOverlayYieldsToThePostcardAndToAHidingMap) {
  ramadan(9.5, 7);
  befriend("sara", score(11, 12, 6));
  for (platform::Ms checkedAfter : {0, 50}) {
    scene_ramadan_map* s = visit(checkedAfter);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->friends.defeatChecked, checkedAfter > 0);
    s->showingDialog = "island";  // the postcard opens
    rt->advance(1000);
    EXPECT_FALSE(overlay()) << checkedAfter;
    EXPECT_TRUE(s->friends.defeatChecked);
    EXPECT_EQ(app_settings::get(app_settings::defeatedCheckMaxLevelR), 1) << checkedAfter;
  }
  visit(300);
  rt->scenes().go(scene_reference::kName);  // left before the 800 ms
  rt->advance(1500);
  EXPECT_FALSE(overlay());
  visit(1000);
  EXPECT_TRUE(overlay()) << "still to be shown at level 8";
}

TEST_F(EventMapFriends, TheNotificationOfferFollowsItsLevels) {
  app_settings::set(app_settings::notiAsked, nullptr);
  app_settings::set(app_settings::fbLoginDialogShownR, 0);
  struct Case {
    int level;
    bool offered;
  } cases[] = {{12, true}, {15, false}, {20, true}};  // facebookLoginSuggestR {5, 10, 20}
  for (const auto& c : cases) {
    ramadan(c.level + 0.5, c.level - 1);
    scene_ramadan_map* s = visit(1000);
    ASSERT_TRUE(s);
    EXPECT_EQ(dialogTitle() == map_prompts::kNotiTitle, c.offered) << c.level;
    EXPECT_EQ(s->showingDialog, c.offered ? "notif" : "") << c.level;
    if (c.offered) {
      EXPECT_EQ(app_settings::get(app_settings::fbLoginDialogShownR), c.level);
    }
    EXPECT_EQ(app_settings::get(app_settings::fbLoginDialogShown), 100000) << "the world map's offer level stays";
  }
}

TEST_F(EventMapFriends, TheOfferIsMadeAtTheShowAfterTheCheckOrWaitsForItAndYieldsToTheOverlay) {
  app_settings::set(app_settings::notiAsked, nullptr);
  ramadan(12.5, 11);
  // The friends answer during the slide: the check has run when the show ends, so the offer
  // comes at once.
  app_settings::set(app_settings::fbLoginDialogShownR, 0);
  scene_ramadan_map* s = visit(100, 300);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->friends.defeatChecked);
  EXPECT_EQ(dialogTitle(), "");
  rt->advance(250);
  EXPECT_EQ(dialogTitle(), map_prompts::kNotiTitle);

  // The answer comes after the show and opens the overlay: the offer is dropped.
  app_settings::set(app_settings::fbLoginDialogShownR, 0);
  befriend("sara", score(11, 12, 10));
  answerAfter = 200;
  s = visit(100);
  EXPECT_TRUE(s->friends.askForNoti);
  rt->advance(1000);
  EXPECT_TRUE(overlay());
  EXPECT_FALSE(s->friends.askForNoti);
  EXPECT_EQ(app_settings::get(app_settings::fbLoginDialogShownR), 0);
}

TEST_F(EventMapFriends, SignInsAndAcceptedRequestsLoadTheFriendsAgain) {
  ramadan(5.5, 4);
  ASSERT_TRUE(visit());
  ASSERT_EQ(loads, 1);
  auto& bus = rt->bus();
  struct Step {
    const char* name;
    Json event;
    int loadsAfter;
    bool toast;
  } steps[] = {{"SignEvent", {{"phase", "popupClosed"}}, 1, false},
               {"SignEvent", {{"phase", "signedIn"}}, 1, false},
               {"SignEvent", {{"phase", "popupClosed"}}, 2, true},
               {"SignEvent", {{"phase", "popupClosed"}, {"data", {{"nameChanged", true}}}}, 2, false},
               {"SignEvent", {{"phase", "imageChanged"}}, 2, false},
               {"SignEvent", {{"phase", "signedOut"}}, 2, false},
               {"SignEvent", {{"phase", "popupClosed"}}, 2, false},
               {"NotificationAction", {{"action", "rejectFR"}}, 2, false},
               {"NotificationAction", {{"action", "acceptFR"}}, 3, false}};
  for (const auto& st : steps) {
    bus.dispatch(st.name, st.event);
    rt->advance(20);
    EXPECT_EQ(loads, st.loadsAfter) << st.name << " " << st.event.dump();
    EXPECT_EQ(shows(scene_map::kSignedInToast), st.toast) << st.event.dump();
    rt->advance(3000);  // the toast goes
  }
  rt->scenes().go(scene_reference::kName);
  rt->advance(50);
  bus.dispatch("NotificationAction", Json{{"action", "acceptFR"}});
  bus.dispatch("SignEvent", Json{{"phase", "signedIn"}});
  bus.dispatch("SignEvent", Json{{"phase", "popupClosed"}});
  rt->advance(20);
  EXPECT_EQ(loads, 3) << "a hidden map listens no more";
}

// The push at the scheduled solved counts: once per count of the event (stored with the event's
// index, so last year's Ramadan or the world map's own count hold nothing back), none with the
// frequency 0.
TEST_F(EventMapFriends, TheProgressPushGoesOutOncePerScheduledCountOfTheEvent) {
  befriend("sara", score(11, 12, 6));
  app_settings::set(app_settings::progNotifyCount, 30);  // the world map's push at 30
  struct Case {
    const char* freq;
    int solved;
    Json stored;
    bool sent;
  } cases[] = {{"50", 29, nullptr, false},
               {"0", 30, nullptr, false},
               {"50", 30, score(10, 0, 30), true},
               {"50", 30, score(11, 0, 30), false}};
  for (const auto& c : cases) {
    app_settings::set(app_settings::progNotifyCountR, c.stored);
    ramadan(c.solved + 1.5, c.solved, {{"progNotifyFreq", c.freq}});
    ASSERT_TRUE(visit(100));
    EXPECT_EQ(app_settings::get(app_settings::progNotifyCountR), c.sent ? Json(score(11, 0, 30)) : c.stored)
        << c.freq << " " << c.solved;
  }
}

TEST_F(EventMapFriends, ThePushReachesTheFriendsWithTheSenderOfTheSession) {
  if (!tb::available()) GTEST_SKIP() << "the test backend is not running";
  const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const Json lina = tb::newPlayer("ramPusher" + run, {{"name", "Lina"}});
  const Json sara = tb::newPlayer("ramFriend" + run, {{"name", "Sara"}, {"pushToken", "tok-" + run}});
  ASSERT_NE(lina["objectId"], "");
  ASSERT_NE(sara["objectId"], "");
  ASSERT_TRUE(tb::befriend(lina, sara));
  ASSERT_TRUE(tb::befriend(sara, lina));
  Json d = Json::object();
  d["graphicsPoint"] = tb::env("PV_TEST_PARSE_URL");
  d["renderToken"] = tb::env("PV_TEST_PARSE_APP_ID");
  config_deployment::setForTests(d);
  comm_parse::resetForTests();
  ParseModBase::setSessionToken(lina["session"]);
  CurrentUserData::setUser(lina["uid"].get<std::string>());
  befriend(sara["uid"], score(11, 3, 1));
  ramadan(31.5, 30);
  const std::size_t before = tb::pushes().size();

  auto toSara = [&] {
    Json found = Json::array();
    const Json all = tb::pushes();
    for (std::size_t k = before; k < all.size(); ++k)
      for (const auto& u : all[k].value("userIds", Json::array()))
        if (u == sara["uid"]) found.push_back(all[k]);
    return found;
  };
  ASSERT_TRUE(visit(0));
  for (int i = 0; i < 400 && toSara().empty(); ++i) {
    rt->advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(toSara().size(), 1u) << "no push reached the friend";
  const std::string alert = toSara()[0]["data"].value("alert", "");
  EXPECT_EQ(alert.rfind("Lina وصل إلى المستوى 30", 0), 0u) << alert;

  visit(0);
  for (int i = 0; i < 60; ++i) {
    rt->advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(toSara().size(), 1u) << "told at 30 already";
}

// The player keeps and uploads the packed score of the event that runs, so friends on the
// monthly island stand where they are; a friend whose score is Ramadan's stands on level 1 there.
TEST_F(EventMapFriends, TheScoreKeptIsTheRunningEventsAndTheMonthlyMapReadsItsOwn) {
  dailyProgress::setEventScoreMaker(ramadan_map_friends::eventScore);
  ramadan(4.5, 3);
  EXPECT_EQ(dailyProgress::getRamadanData(), score(11, 6, 3));

  // Ramadan over and a monthly island running: its levels make the score, with its index
  // (the whole months from December 2019 to its start, plus 1).
  dailyProgress::reset();
  const ::date from = ::date().adddays(-5.5);
  const std::string start = from.fmt("%d %h %Y %T");
  const std::string end = ::date().adddays(20).fmt("%d %h %Y %T");
  useRemote({{"ramadanEnabled", "false"},
             {"monthlyEnabled", "true"},
             {"monthlyIslands", Json::array({Json::array({start, end, "mi_info"})}).dump()},
             {"mi_info", Json{{"parts", Json::array()}}.dump()}});
  ASSERT_TRUE(MonthlyUtils::GetMonthlyInfo());
  const int index = ((std::stoi(from.fmt("%Y")) - 2019) * 12 + std::stoi(from.fmt("%m")) - 12 + 1) % 1000;
  for (int n = 1; n <= 2; ++n) Daily::dailySolved(*MonthlyUtils::ramadanDayToDate(n), 3, n);
  EXPECT_EQ(&ramadan_map_friends::scoredCalendar(), &eventCalendars::monthly());
  EXPECT_EQ(dailyProgress::getRamadanData(), score(index, 6, 2));

  ramadan_map_friends::rebuildLeaderboard(
      eventCalendars::monthly(),
      Json::array({Json{{"userId", "ramadanOnly"}, {"ram", score(11, 45, 12)}},
                   Json{{"userId", "monthly"}, {"ram", score(index, 9, 4)}}}));
  EXPECT_EQ(standing("me"), std::make_pair(3, 6));
  EXPECT_EQ(standing("ramadanOnly"), std::make_pair(1, 0));
  EXPECT_EQ(standing("monthly"), std::make_pair(5, 9));
}

}  // namespace
