// Progress restore: the decision table, the sources asked at once with their time-outs, the
// popups of each outcome and their buttons, the offline popup and a second request while one
// runs.
#include <gtest/gtest.h>

#include <functional>

#include "account/current_user.hpp"
#include "account/progress_loader.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/core/test_resets.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;
using ProgressLoader::Outcome;
namespace Source = ProgressLoader::RestoreSource;

class Blank : public platform::Scene {};

class RestoreTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    rt->scenes().go("blank");
    NetworkClock::reset();
    NetworkClock::setTimeSourceUrl(peer.url());
    rt->bus().addListener("SignEvent", [this](const Json& e) { events.push_back(e.value("phase", "")); });
    ProgressLoader::setSignInOpener([this] { ++signInOpened; });
  }
  void TearDown() override {
    NetworkClock::reset();
    UiTest::TearDown();
  }
  void sync() {
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    ASSERT_TRUE(NetworkClock::isSynced());
  }
  // Sources that answer at once with these highest solved levels (nothing: never answers).
  void sources(std::optional<int> backend, std::optional<int> game) {
    auto of = [](std::optional<int> v, bool backendForm) -> ProgressLoader::LevelSource {
      if (!v) return [](std::function<void(Json)>) {};
      return [v, backendForm](std::function<void(Json)> done) {
        done(backendForm ? Json{{"level", *v + 1}} : Json{{"score", *v}});
      };
    };
    ProgressLoader::setSources({of(backend, true), of(game, false)});
  }
  void restore(const char* source, int local) {
    app_settings::set(app_settings::maxSolvedLevelKey, local);
    ProgressLoader::restoreProgress(source);
    rt->advance(20);
  }
  bool hasText(const std::string& t) { return testing_support::stageHasText(*rt, t); }
  void tap(const std::string& name) { ASSERT_TRUE(testing_support::tapNamed(*rt, name)) << name; }
  int level() { return app_settings::get(app_settings::maxSolvedLevelKey).get<int>(); }

  timetest::TimePeer peer;
  std::vector<std::string> events;
  int signInOpened = 0;
};

TEST(RestoreDecision, GapTable) {
  struct Case {
    int local, best;
    bool seamless;
    Outcome expected;
  } cases[] = {
      {10, 11, false, Outcome::Applied},   {10, 11, true, Outcome::Applied},
      {10, 12, false, Outcome::Choice},    {10, 30, true, Outcome::Choice},
      {10, 10, false, Outcome::WhereYouAre}, {10, 5, false, Outcome::WhereYouAre},
      {0, 0, false, Outcome::NothingFound}, {10, 10, true, Outcome::Nothing},
      {0, 0, true, Outcome::Nothing},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgressLoader::decide(c.local, c.best, 1, c.seamless), c.expected) << c.local << "->" << c.best;
}

TEST_F(RestoreTest, SmallGapIsAppliedAndAnnounced) {
  sync();
  CurrentUserData::setUser(std::string("u1"));
  sources(11, 0);
  restore(Source::Popup, 10);
  EXPECT_TRUE(hasText("مبروك!"));
  EXPECT_TRUE(hasText("لقد تم نقلك الى مرحلة 12"));
  EXPECT_EQ(level(), 11);
  EXPECT_EQ(app_settings::get(app_settings::fbRestored), 11);
  EXPECT_EQ(events, std::vector<std::string>{"scoreChanged"});
  EXPECT_FALSE(ProgressLoader::isRestoring());
}

TEST_F(RestoreTest, LargeGapAsksEvenWhenSeamlessAndKeepsCount) {
  sync();
  sources(0, 30);
  restore(Source::Seamless, 10);
  EXPECT_TRUE(hasText("إختر تقدّمك"));
  EXPECT_TRUE(hasText("(مرحلة 31)"));
  tap("الحالي (11)");
  EXPECT_EQ(level(), 10);
  EXPECT_EQ(comm_eventRecorder::timesOccured("restoreKeepCurrent"), 1);
  restore(Source::Seamless, 10);
  tap("السابق (31)");
  EXPECT_EQ(level(), 30);
  EXPECT_EQ(comm_eventRecorder::timesOccured("restoreKeepCurrent"), 0);
  EXPECT_TRUE(hasText("تم الاستعادة!"));
}

TEST_F(RestoreTest, NothingBetterIsToldExceptSeamlessly) {
  sync();
  sources(0, 5);  // the backend is not asked while nobody is signed in
  restore(Source::Seamless, 10);
  EXPECT_FALSE(hasText("تقدمك في اللعبة"));
  restore(Source::Panel, 10);
  EXPECT_TRUE(hasText("أنت في المرحلة 11"));
  tap("تسجيل");  // not signed in: the sign-in button opens the profile
  EXPECT_EQ(signInOpened, 1);
  sources(0, 0);
  restore(Source::Popup, 0);
  EXPECT_TRUE(hasText("للأسف!"));
}

TEST_F(RestoreTest, SilentSourcesTimeOutAndASecondRequestIsDropped) {
  sync();
  sources(std::nullopt, 12);  // the backend never answers
  CurrentUserData::setUser(std::string("u1"));
  restore(Source::Popup, 10);
  EXPECT_TRUE(ProgressLoader::isRestoring());
  EXPECT_TRUE(hasText("يرجى الانتظار"));
  ProgressLoader::restoreProgress(Source::Popup);  // dropped
  rt->advance(6900);
  EXPECT_TRUE(ProgressLoader::isRestoring());
  rt->advance(200);
  EXPECT_FALSE(ProgressLoader::isRestoring());
  rt->advance(1000);
  EXPECT_TRUE(hasText("إختر تقدّمك"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "scoreChanged"), 0);
}

TEST_F(RestoreTest, CancellingTheWaitDropsTheAnswersStillToCome) {
  sync();
  // Sources that answer when the test says, one call each per restore.
  std::vector<std::function<void(Json)>> backend, game;
  ProgressLoader::setSources({[&](std::function<void(Json)> done) { backend.push_back(std::move(done)); },
                              [&](std::function<void(Json)> done) { game.push_back(std::move(done)); }});
  CurrentUserData::setUser(std::string("u1"));
  restore(Source::Popup, 10);
  tap("الغاء");
  EXPECT_FALSE(ProgressLoader::isRestoring());
  // A new restore runs on its own; the first one's answers, late, move nothing and end nothing.
  restore(Source::Popup, 10);
  ASSERT_EQ(backend.size(), 2u);
  ASSERT_EQ(game.size(), 2u);
  backend[0](Json{{"level", 31}});
  game[0](Json{{"score", 30}});
  rt->advance(1000);
  EXPECT_TRUE(ProgressLoader::isRestoring());
  EXPECT_EQ(level(), 10);
  EXPECT_FALSE(hasText("إختر تقدّمك"));
  backend[1](Json{{"level", 12}});
  game[1](Json{{"score", 11}});
  rt->advance(1000);
  EXPECT_FALSE(ProgressLoader::isRestoring());
  EXPECT_EQ(level(), 11);
  // The first round's time-outs come and go without a word.
  rt->advance(8000);
  EXPECT_EQ(level(), 11);
  EXPECT_FALSE(hasText("إختر تقدّمك"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "scoreChanged"), 1);
}

TEST_F(RestoreTest, OfflineOffersARetryExceptSeamlessly) {
  peer.answer(200, std::nullopt);  // no Date header: the clock stays unsynced
  sources(0, 20);
  restore(Source::Seamless, 10);
  EXPECT_FALSE(hasText("إستعادة تقدمك"));
  restore(Source::Panel, 10);
  EXPECT_TRUE(hasText("إستعادة تقدمك"));
  EXPECT_FALSE(hasText("عن طريق الإعدادات بالأعلى"));
  EXPECT_FALSE(ProgressLoader::isRestoring());
}

}  // namespace
