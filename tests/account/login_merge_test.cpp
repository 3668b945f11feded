// The login merge and the pull-and-merge against the tests' Parse server: whose progress stays
// for each gap between the device's level and the backend's, the question for a large gap,
// the fields the device and the backend each keep, a new account with its ids record, a
// failed fetch at sign-in with the player's choices, and the pull-and-merge's interval and
// failures, the sign-out's pull before its upload, the ids record retried by uploads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/current_user_store.hpp"
#include "account/parse_mod_base.hpp"
#include "account/sign_in_utils.hpp"
#include "account/sync_manager.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/sign_in.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "platform/services/http.hpp"
#include "support/test_backend.hpp"
#include "support/stage_query.hpp"
#include "ui/dialogs/popup_scene.hpp"

using platform::Json;
namespace native = platform::native;

namespace {

using testing_support::test_backend::env;

// An empty scene gives the stage something to show beneath the dialogs, so the texts a case looks
// for come from the dialogs themselves.
class Blank : public platform::Scene {};

// Runs the merge against the server with a virtual clock. The fixture stands in for the stores
// around the merge: its counters are the device's progress, and its vectors and `first` record
// what the merge announced, so a case reads the outcome from these fields and from the server's
// record.
class MergeTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-merge");
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    // The stores are forgotten after the data root has moved, so a store opened from here on
    // belongs to the new directory.
    comm_datasaver::forgetAll();
    // With no server running this is a closed port, so the cases about an unreachable backend
    // still run while the others skip themselves.
    useBackend(testing_support::test_backend::urlOrClosedPort());
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    rt->scenes().go("blank");
    rt->advance(1);
    // The installed object belongs to the platform layer. `auth` and `google` are plain pointers
    // kept for scripting the answers and must not be deleted here.
    auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    google = &native::install<native::GoogleSignIn>(std::make_unique<native::ScriptedGoogleSignIn>());
    // The merge reads and writes progress through these callbacks. They capture the fixture, so a
    // case sets `coins` before a sign-in and afterwards sees in the same field whose value stayed.
    CurrentUserData::ProgressSources s;
    s.coins = [this] { return coins; };
    s.spins = [this] { return spins; };
    s.totalStars = [this] { return stars; };
    s.dailyNeedsSync = [] { return false; };
    // A counter missing from the record keeps its value: with only coins 900 in it, the spins stay
    // as they are.
    s.setCounters = [this](const Json& v) {
      coins = v.value("coins", coins);
      spins = v.value("spins", spins);
    };
    // The daily stars are recorded, not merged, so a case can check both what was handed over and
    // how often.
    s.mergeDaily = [this](const Json& d) { mergedDaily.push_back(d); };
    CurrentUserData::setProgressSources(s);
    // Phases are kept in order and cases compare the whole list, so a repeated or unexpected
    // announcement fails as well as a missing one.
    rt->bus().addListener("SignEvent", [this](const Json& e) { events.push_back(e.value("phase", "")); });
    nextPlayer();
  }
  // A player of its own for each case: the server's records outlive the test.
  void nextPlayer() {
    static int n = 0;
    // The clock separates one run from the next, and the counter separates two players made within
    // the same clock tick.
    userId = "merge-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
             std::to_string(++n);
    // Only the traces of the last player are cleared. Coins, spins and the saved level carry over,
    // so a case that moves to a second player has to set the ones it depends on.
    events.clear();
    mergedDaily.clear();
    first.reset();
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  static bool backend() { return testing_support::test_backend::available(); }
  // Also called in the middle of a case, to cut the connection or bring it back. The session
  // opened before is not opened again afterwards.
  void useBackend(const std::string& url) {
    comm_parse::resetForTests();
    config_deployment::setForTests(backendDeployment(url));
  }
  // Real time passes for the real server while the virtual clock moves.
  template <class Done>
  void waitFor(Done done, int rounds = 2000, platform::Ms step = 5) {
    // The condition is tested before each step, so one that already holds costs no time. By
    // default it gives up after 2000 rounds, at least 10 s of real time and 10 s of virtual time,
    // and reports nothing, so the caller must check the outcome itself.
    for (int i = 0; i < rounds && !done(); ++i) {
      rt->advance(step);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The player's object of a class as the server holds it; null when there is none.
  Json serverObject(const char* className) const {
    // The first result is enough because `nextPlayer` gives each player an id of its own.
    const Json results = testing_support::test_backend::objectsOf(className, userId);
    return results.is_array() && !results.empty() ? results[0] : Json();
  }
  // The player's record as an earlier sign-in of its own left it on the backend.
  void seed(Json record) {
    // The record is posted directly and not through the game's own classes, so the device has
    // learnt nothing about it when the merge begins. A failed assertion here leaves only this
    // helper, and the case itself runs on.
    record["userId"] = userId;
    const auto [status, body] = testing_support::test_backend::asPlayer(
        testing_support::test_backend::sessionFor(userId), "POST", "classes/PV_User", record);
    ASSERT_EQ(status, 201) << body.dump();
  }
  // The setting holds the last solved level, one below the current level that records and dialogs
  // use: a player on level 30 has 29 stored.
  int solved() const { return app_settings::get(app_settings::maxSolvedLevelKey).get<int>(); }
  bool hasText(const std::string& t) { return testing_support::stageHasText(*rt, t); }
  void tap(const std::string& name) { ASSERT_TRUE(testing_support::tapNamed(*rt, name)) << name; }

  // Signs in as the test's player with the local level; the completion's flag lands in first.
  // The player's backend session, as the sign-in's exchange opens it.
  void openSession() {
    // Without a server there is nobody to issue a session, and the closed-port cases do without
    // one.
    if (backend()) ParseModBase::setSessionToken(testing_support::test_backend::sessionFor(userId));
  }
  // The local level has to be stored before `onLogin`, which compares it with the backend's.
  // Clearing `first` makes `completed` speak of this sign-in and not of an earlier one.
  void signIn(int localLevel, CurrentUserData::Identity identity = {"p@example.invalid", "", ""}) {
    app_settings::set(app_settings::maxSolvedLevelKey, localLevel - 1);
    first.reset();
    openSession();
    CurrentUserData::onLogin(userId, identity, [this](bool f) { first = f; });
  }
  // Both values of the flag mean that the sign-in has finished; only an empty optional means it is
  // still waiting.
  bool completed() const { return first.has_value(); }

  std::string root_, userId;
  native::ScriptedAuth* auth = nullptr;
  native::ScriptedGoogleSignIn* google = nullptr;
  int coins = 0, spins = 0, stars = 0;
  std::vector<Json> mergedDaily;
  std::vector<std::string> events;
  std::optional<bool> first;
};

// Gaps of six levels or fewer are settled without a question, and so is 3 against 40, because the
// device has hardly begun. The next case shows that 30 against 38 does ask.
TEST_F(MergeTest, TheGapDecidesWhoseProgressStays) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  struct Case {
    const char* what;
    int local;
    Json serverLevel;  // null: a record without a level
    int level;         // the current level afterwards
    // The flag handed to the completion. It is true in the rows where the device is ahead and its
    // progress is uploaded, and false where the backend's level is taken or the two are equal.
    bool firstSignIn;
  } cases[] = {
      {"a device near the start takes a far higher backend", 3, 40, 40, false},
      {"a small gap up takes the backend's", 30, 36, 36, false},
      {"a small gap down keeps the device's", 36, 30, 36, true},
      {"equal levels change nothing", 30, 30, 30, false},
      {"a record without a level counts as level 1", 3, nullptr, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nextPlayer();
    // The device's counters differ from the record's 900 and 7, so the value found afterwards
    // tells which side it came from.
    coins = 50;
    spins = 2;
    Json record{{"c", 900}, {"s", 7}, {"name", "Omar"}};
    // The field is left out altogether and not sent as null.
    if (!c.serverLevel.is_null()) record["level"] = c.serverLevel;
    seed(record);
    signIn(c.local);
    waitFor([&] { return completed(); });
    ASSERT_TRUE(completed());
    EXPECT_EQ(*first, c.firstSignIn);
    EXPECT_EQ(solved() + 1, c.level);
    // Equal levels count as not taken: at 30 against 30 the device keeps its 50 coins although the
    // backend holds 900, and neither side is changed.
    const bool taken = c.level != c.local;
    EXPECT_EQ(coins, taken ? 900 : 50) << "the coins follow the level";
    EXPECT_EQ(spins, taken ? 7 : 2);
    // Like the solved level this is one below the current one: taking level 40 stores 39.
    if (taken) { EXPECT_EQ(app_settings::get(app_settings::fbRestored), c.level - 1); }
    EXPECT_EQ(events, std::vector<std::string>{"signedIn"});
    // The player had a record before, so this stays false even in the rows where the completion's
    // flag is true.
    EXPECT_EQ(app_settings::get(app_settings::newSignedUser), false);
    // The backend holds the progress that stayed; a merge that took the backend's sends none.
    const Json server = serverObject("PV_User");
    EXPECT_EQ(server.value("level", 1), c.level);
    // 50 shows that the device's progress was uploaded, 900 that the seeded record was left alone.
    EXPECT_EQ(server["c"], c.firstSignIn ? 50 : 900);
    // The device's note of what the backend holds has to be right in the rows without an upload
    // too, where it comes from the fetched record.
    EXPECT_EQ(CurrentUserData::uploadedRecord().value("level", 1), c.level);
  }
}

TEST_F(MergeTest, ALargeGapAsksAndOffersTheHigherLevelFirst) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  seed(Json{{"level", 38}, {"c", 300}, {"s", 1}});
  signIn(30);
  waitFor([&] { return hasText("إختر تقدّمك"); });
  ASSERT_TRUE(hasText("إختر تقدّمك"));
  EXPECT_TRUE(hasText("هل تود إسترجاع تقدمك السابق (38)"));
  EXPECT_FALSE(completed()) << "the sign-in waits for the player";
  EXPECT_TRUE(events.empty());
  // Choosing the backend's level 38 stores 37 as solved and brings its coins along. The flag is
  // false because nothing of the device's progress replaced the record.
  tap("السابق (38)");
  waitFor([&] { return completed(); });
  EXPECT_EQ(solved(), 37);
  EXPECT_EQ(coins, 300);
  EXPECT_EQ(first, false);

  // The device ahead: its own level is the first offer, and keeping it uploads it.
  nextPlayer();
  seed(Json{{"level", 20}, {"c", 10}, {"s", 0}});
  // The device leads by 20 levels here. Keeping its level gives the flag true, leaves 39 as solved
  // and puts 40 in the record.
  signIn(40);
  waitFor([&] { return hasText("إختر تقدّمك"); });
  tap("الحالي (40)");
  waitFor([&] { return completed(); });
  EXPECT_EQ(first, true);
  EXPECT_EQ(solved(), 39);
  EXPECT_EQ(serverObject("PV_User")["level"], 40);
}

TEST_F(MergeTest, TheDeviceKeepsItsNameAndAvatarAndTheBackendFillsWhatItLacks) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  const Json daily = Json::array({-234881021, 3});
  // The levels are equal at 12, so no progress changes hands and the case is about the other
  // fields alone.
  seed(Json{{"level", 12}, {"c", 1}, {"s", 1}, {"name", "Omar"}, {"img", "av3"}, {"daily", daily}, {"country", "eg"}});
  // No name from the sign-in: the backend's name comes in; the avatar value names one.
  signIn(12, {"", "", "av7"});
  waitFor([&] { return completed(); });
  ASSERT_TRUE(completed());
  EXPECT_EQ(CurrentUserData::getName(), "Omar");
  EXPECT_EQ(CurrentUserData::getImage(), "av7") << "the device's avatar wins";
  // The value given at sign-in is the name of an avatar, so it must end up as the image and not as
  // the address of a photo.
  EXPECT_FALSE(CurrentUserData::getData().contains("photoUrl"));
  EXPECT_EQ(mergedDaily, std::vector<Json>{daily}) << "the daily stars go to their store's merge";
  const Json server = serverObject("PV_User");
  EXPECT_EQ(server["img"], "av7") << "and is uploaded";
  EXPECT_EQ(server["country"], "eg") << "no country saved on the device: the backend's stays";
  // What came from the backend is noted as held there, although the device's store took the stars
  // through its own merge.
  EXPECT_EQ(CurrentUserData::uploadedRecord()["daily"], daily);
}

TEST_F(MergeTest, ANewAccountGetsEverythingAndItsIdsRecordWaitsForTheGameService) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  // The game service answers 2 s after the 6 s time-out.
  CurrentUserData::setPlayerIdSource([this](int ms, CurrentUserData::PlayerIdAnswer onAnswer,
                                            CurrentUserData::PlayerIdAnswer onLate) {
    // Both answers are timers on the virtual clock: first no id when the given time is up, then
    // the id 2000 ms later through the second callback.
    rt->after(ms, [onAnswer] { onAnswer(std::nullopt); });
    rt->after(ms + 2000, [onLate] { onLate(std::string("gg-17")); });
  });
  // An id left from an earlier association. It is expected in the ids record as `oldUserId`.
  app_settings::set(app_settings::associatedWith, Json{{"user", {{"id", "fb-5"}, {"name", "Old"}}}});
  coins = 120;
  spins = 3;
  // Stored in capitals and uploaded as `dz`.
  app_settings::set(app_settings::userCountryCode, "DZ");
  signIn(9, {"p@example.invalid", "Lina", ""});
  waitFor([&] { return completed(); });
  ASSERT_TRUE(completed());
  EXPECT_EQ(first, true);
  EXPECT_EQ(app_settings::get(app_settings::newSignedUser), true);
  const Json server = serverObject("PV_User");
  EXPECT_EQ(server["level"], 9);
  EXPECT_EQ(server["c"], 120);
  EXPECT_EQ(server["s"], 3);
  EXPECT_EQ(server["name"], "Lina");
  EXPECT_EQ(server["country"], "dz");
  EXPECT_FALSE(server.contains("e")) << "the e-mail is not part of the public record";

  // Each round also queries the server, so larger steps are used: 200 rounds of 50 ms cover 10 s
  // of virtual time, enough for the time-out at 6 s and the late answer at 8 s.
  waitFor([&] { return serverObject("PV_IDs").is_object(); }, 200, 50);
  Json ids = serverObject("PV_IDs");
  ASSERT_TRUE(ids.is_object());
  EXPECT_EQ(ids["e"], "p@example.invalid");
  EXPECT_EQ(ids["oldUserId"], "fb-5");
  EXPECT_FALSE(ids.contains("ggsId")) << "the first record goes out at the time-out";
  waitFor([&] { return serverObject("PV_IDs").contains("ggsId"); }, 200, 50);
  ids = serverObject("PV_IDs");
  EXPECT_EQ(ids["ggsId"], "gg-17") << "the late id follows in a second save";
  // The second save must add the late id without losing the e-mail from the first.
  EXPECT_EQ(ids["e"], "p@example.invalid");
  // False once the ids record is saved; while it is true, later uploads send that record again.
  EXPECT_EQ(comm_datasaver::create(CurrentUserData::detail::storeNameOf(userId))->get("failedSaveEmail"), false);
}

TEST_F(MergeTest, AFailedFetchAtSignInAsksAndGoingOnPullsBeforeTheNextUpload) {
  // Nothing listens on this port, so the failures need no server and the first half of the case
  // runs anywhere.
  useBackend(testing_support::test_backend::kClosedPort);
  coins = 70;
  signIn(14);
  waitFor([&] { return hasText("لم يتم العثور على بيانات سابقة"); });
  ASSERT_TRUE(hasText("لم يتم العثور على بيانات سابقة"));
  tap("محاولة أخرى");
  waitFor([&] { return hasText("خطأ في الإتصال"); });
  ASSERT_TRUE(hasText("خطأ في الإتصال")) << "a second failure offers signing out";
  // Going on with the current progress first tries the pull again, since uploading unseen could
  // overwrite a better record on the backend.
  tap("التقدم الحالي");
  waitFor([&] { return completed(); });
  ASSERT_TRUE(completed()) << "the pull before the upload failed again: the sign-in completes locally";
  EXPECT_EQ(first, true);
  EXPECT_EQ(events, std::vector<std::string>{"signedIn"});
  EXPECT_EQ(solved(), 13);
  // This flag outlasts the sign-in and makes the next upload fetch before it sends.
  EXPECT_EQ(comm_datasaver::create(CurrentUserData::detail::storeNameOf(userId))->get("failedToFetch"), true);

  if (!backend()) return;
  // Back online: the next progress upload fetches (nothing there yet) and sends everything.
  useBackend(env("PV_TEST_PARSE_URL"));
  Json reply;
  UserDataSyncManager::getInstance().forceSync([&](const Json& r) { reply = r; });
  waitFor([&] { return !reply.is_null(); });
  EXPECT_EQ(reply["isError"], false) << reply;
  EXPECT_EQ(comm_datasaver::create(CurrentUserData::detail::storeNameOf(userId))->get("failedToFetch"), false);
  // The fetch found no record, so the device's 70 coins were sent and the flag above could be
  // cleared.
  EXPECT_EQ(serverObject("PV_User")["c"], 70);
}

TEST_F(MergeTest, SigningOutFromTheConnectionErrorCompletesTheMergeWithoutASignIn) {
  useBackend(testing_support::test_backend::kClosedPort);
  // Gives the sign-out a signed-in user to work on.
  auth->user = native::AuthUser{userId, "", "", ""};
  signIn(5);
  waitFor([&] { return hasText("محاولة أخرى"); });
  tap("محاولة أخرى");
  waitFor([&] { return hasText("إلغاء التسجيل"); });
  // Another sign-in meanwhile waits for this merge, which signing out completes.
  const std::string firstId = userId;
  // This also clears `events` and `first`, so what the first merge does from here on can be told
  // apart from what happened before.
  nextPlayer();
  bool secondDone = false;
  // `onLogin` is called directly, because `signIn` would change the saved level and write to
  // `first`, which must go on reporting the first player.
  CurrentUserData::onLogin(userId, {"", "Two", ""}, [&](bool) { secondDone = true; });
  EXPECT_EQ(CurrentUserData::getId(), firstId);
  tap("إلغاء التسجيل");
  rt->advance(1000);
  EXPECT_FALSE(completed());
  EXPECT_EQ(events, std::vector<std::string>{"signedOut"});
  // Unlike going on with the current progress, signing out leaves no pull owed for this player.
  EXPECT_EQ(comm_datasaver::create(CurrentUserData::detail::storeNameOf(firstId))->get("failedToFetch"), false);
  // The waiting sign-in has started its own merge (asking again, the backend still unreachable).
  EXPECT_EQ(CurrentUserData::getId(), userId);
  waitFor([&] { return hasText("محاولة أخرى"); });
  EXPECT_TRUE(hasText("محاولة أخرى"));
  EXPECT_FALSE(secondDone);
}

TEST_F(MergeTest, ThePullAndMergeWaitsItsIntervalAndAFailureChangesNothing) {
  // Returns the pull's reply once it arrives. The reply starts as null, which is how the wait
  // knows that there is no answer yet.
  auto pull = [this](bool force) {
    Json reply;
    UserDataSyncManager::getInstance().syncWithServer([&](const Json& r) { reply = r; }, force);
    waitFor([&] { return !reply.is_null(); });
    return reply;
  };
  // No user has been set yet, and even a forced pull is refused.
  EXPECT_EQ(pull(true)["message"], "User is not valid");
  openSession();
  CurrentUserData::setUser(userId);
  app_settings::set(app_settings::maxSolvedLevelKey, 19);
  CurrentUserData::setName("Lina");

  // Unreachable backend: a failure, and nothing changed or announced.
  useBackend(testing_support::test_backend::kClosedPort);
  const Json failed = pull(true);
  EXPECT_EQ(failed["isError"], true);
  EXPECT_EQ(solved(), 19);
  EXPECT_TRUE(CurrentUserData::uploadedRecord().empty());
  EXPECT_TRUE(events.empty());
  // A failed pull does not start the interval, which is why the unforced pull further down may run
  // at once.
  EXPECT_TRUE(app_settings::get(app_settings::lastSyncTime).is_null());
  if (!backend()) return;

  useBackend(env("PV_TEST_PARSE_URL"));
  // The device stands at level 20 (19 solved), two below the record, so the merge takes 22 without
  // asking and 21 becomes the solved level.
  seed(Json{{"level", 22}, {"c", 5}, {"s", 0}});
  ASSERT_TRUE(UserDataSyncManager::getInstance().canSyncWithServer()) << "never synchronised";
  const Json ok = pull(false);
  EXPECT_EQ(ok["isError"], false) << ok;
  EXPECT_EQ(solved(), 21) << "a small gap up takes the backend's level";
  EXPECT_EQ(events, (std::vector<std::string>{"signedIn", "imageChanged"}));

  events.clear();
  EXPECT_EQ(pull(false)["message"], "Cannot sync with server yet");
  EXPECT_TRUE(events.empty());
  // Only the wall clock jumps, by 300,000 ms; no timers are run for that time.
  rt->clock().setWallUnixMs(rt->clock().wallUnixMs() + 300 * 1000);
  EXPECT_TRUE(UserDataSyncManager::getInstance().canSyncWithServer()) << "300 s later";
  // A negative interval switches unforced pulls off, however long ago the last one was.
  setRemote({{"minTimeBetweenSyncs", "-1"}});
  EXPECT_FALSE(UserDataSyncManager::getInstance().canSyncWithServer());
  EXPECT_EQ(pull(false)["message"], "Cannot sync with server yet");
  EXPECT_EQ(pull(true)["isError"], false) << "a forced pull still runs";
}

TEST_F(MergeTest, SigningOutPullsTheBackendsRecordBeforeItsUpload) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  seed(Json{{"level", 25}, {"c", 400}, {"s", 1}});
  openSession();
  CurrentUserData::setUser(userId);
  auth->user = native::AuthUser{userId, "", "", ""};
  // 21 solved means level 22 against the backend's 25. An upload without the pull would put 22
  // over 25; with it the device first takes 25 and the 400 coins.
  app_settings::set(app_settings::maxSolvedLevelKey, 21);  // this device is behind the backend
  bool signedOut = false;
  SignInUtils::signOutFlow([&] { signedOut = true; });
  // The condition does work of its own: it answers the scripted Google sign-out, and the rounds
  // end when it reports success.
  waitFor([&] { return google->answerSignOut(); });
  rt->advance(10);
  EXPECT_TRUE(signedOut);
  EXPECT_FALSE(CurrentUserData::isValid());
  EXPECT_EQ(serverObject("PV_User")["level"], 25) << "the device's lower level did not overwrite the backend's";
  EXPECT_EQ(coins, 400);
}

TEST_F(MergeTest, UploadsRetryTheIdsRecordUntilItIsSaved) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  openSession();
  CurrentUserData::setUser(userId);
  auto store = comm_datasaver::create(CurrentUserData::detail::storeNameOf(userId));
  // The store is written directly to look as it does after a sign-in whose ids record could not be
  // saved.
  store->set("userData", Json{{"email", "p@example.invalid"}});
  store->set("failedSaveEmail", true);
  coins = 40;

  useBackend(testing_support::test_backend::kClosedPort);
  Json reply;
  UserDataSyncManager::getInstance().forceSync([&](const Json& r) { reply = r; });
  waitFor([&] { return !reply.is_null(); });
  // The condition never holds, so this simply lets 40 rounds pass, at least 200 ms on both clocks.
  waitFor([] { return false; }, 40);  // the ids record's save answers after the upload's
  EXPECT_EQ(store->get("failedSaveEmail"), true) << "a failed save keeps it waiting";

  useBackend(env("PV_TEST_PARSE_URL"));
  reply = nullptr;
  UserDataSyncManager::getInstance().forceSync([&](const Json& r) { reply = r; });
  // Waits for the flag and not for the upload's reply, which comes before the ids record has been
  // saved.
  waitFor([&] { return store->get("failedSaveEmail") == false; });
  EXPECT_EQ(store->get("failedSaveEmail"), false);
  EXPECT_EQ(serverObject("PV_IDs")["e"], "p@example.invalid");
}

}  // namespace
