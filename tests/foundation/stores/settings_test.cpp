/*
 * Checks the layer of typed settings over the "settings1" file, the event recorder kept in
 * "EventRecorder", and the constants that a deployment may fill in. A setting passes from set()
 * into an in-memory document, reaches the file when endFrame() runs, and is read from the file
 * again after restart(); get() falls back to the key's default, or to null where it has none. The
 * recorder takes the same path with two entries per event, a time and a count. Checks of file
 * contents therefore come after endFrame(), except after resetToDefaults(), which writes at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/config/app_consts.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "store_fixture.hpp"

using platform::Json;
namespace S = app_settings;

TEST_F(StoreTest, SettingsDefaultsAndStoredKeys) {
  struct Case {
    const char* key;
    const char* stored;
    Json def;
  };
  // Each row pairs a constant with the literal key used in the file and the value read while
  // nothing is stored. The two names can differ: soundOn is stored as "soundKey" and timerStatus
  // as "ticks". A null default means the key has none.
  const Case cases[] = {
      {S::maxSolvedLevelKey, "maxSolvedLevelKey", 0},
      {S::lastOpenedLevelKey, "lastOpenedLevelKey", 1},
      {S::solvedSpecial, "solvedSpecial", Json::array()},
      {S::timerStatus, "ticks", nullptr},
      {S::timerStatus2, "ticks2", nullptr},
      {S::lastSubmittedScore, "lastsco", 0},
      {S::yeardayawarded, "yeardayawarded", -1},
      {S::fbSessionValid, "fbSessionValid", false},
      {S::VidwatchedFor, "VidwatchedFor", "hint"},
      {S::firstSpin, "firstSpin", true},
      {S::coinsGiven, "coinsGiven", Json::array()},
      {S::Ach_submitedIncremental, "Ach_submitedIncremental", Json::array({0, 0, 0})},
      {S::dailyExp, "dailyExp2", nullptr},
      {S::updatePopupShown, "updatePopupShown8", nullptr},
      {S::soundOn, "soundKey", true},
      {S::associatedWith, "associatedWith2", nullptr},
      {S::fbUserLoggedIn, "fbUserLoggedIn2", false},
      {S::defeatedCheckMaxLevelR, "defeatedCheckMaxLevelR", 1},
      {S::googleSilentReauthCount, "googleSilentReauthCount\t", nullptr},
      {S::notiAsked, "notiAsked3", nullptr},
      {S::userCountryCode, "userCountryCode", nullptr},
  };
  for (const auto& c : cases) {
    // Compares the text of the key, not the pointer. Changing a stored name would leave values in
    // existing files unread, because get() looks only under the name it is given.
    EXPECT_STREQ(c.key, c.stored);
    EXPECT_EQ(S::get(c.key), c.def) << c.stored;
  }
  EXPECT_TRUE(S::get("notAKeyAtAll").is_null());

  // Defaults are fresh copies: changing one changes nothing stored.
  Json list = S::get(S::solvedSpecial);
  list.push_back(12);
  EXPECT_EQ(S::get(S::solvedSpecial), Json::array());
  // Reading defaults stores nothing, so no settings file exists yet.
  EXPECT_EQ(fileText("settings1"), "<missing>");
}

TEST_F(StoreTest, SettingsFalseAndNothingStayApart) {
  S::set(S::soundOn, false);
  EXPECT_EQ(S::get(S::soundOn), Json(false));
  // Null removes the entry, while false is a value like any other. soundOn therefore goes back to
  // its default true, and mapShowProg below, which has no default, goes back to null.
  S::set(S::soundOn, nullptr);
  EXPECT_EQ(S::get(S::soundOn), Json(true));
  S::set(S::mapShowProg, false);
  EXPECT_EQ(S::get(S::mapShowProg), Json(false));
  S::set(S::mapShowProg, nullptr);
  EXPECT_TRUE(S::get(S::mapShowProg).is_null());
  endFrame();
  // Both keys were removed before the frame ended, so the document is written as an empty object.
  EXPECT_EQ(fileText("settings1"), "{}");
}

TEST_F(StoreTest, SettingsFileReadsBackUnderItsStoredKeys) {
  S::set(S::soundOn, false);
  S::set(S::googleSilentReauthCount, 2);
  S::set(S::dailyPuzzOpened, Json{{"daynum", 739000}, {"dayfrc", 0.5}});
  EXPECT_EQ(S::inc(S::appLaunchCount), Json(1));  // fresh install: nothing counts as 0
  S::inc(S::lastOpenedLevelKey);                  // from its default 1
  endFrame();

  EXPECT_EQ(fileJson("settings1"),
            (Json{{"soundKey", false},
                  {"googleSilentReauthCount\t", 2},
                  {"dailyPuzzOpened", {{"daynum", 739000}, {"dayfrc", 0.5}}},
                  {"appLaunchCount", 1},
                  {"lastOpenedLevelKey", 2}}));

  // From here the values come from the file just checked, which shows that the key ending in a tab
  // survives being written and parsed.
  restart();
  EXPECT_EQ(S::get(S::soundOn), Json(false));
  EXPECT_EQ(S::get(S::googleSilentReauthCount), Json(2));
  EXPECT_EQ(S::get(S::appLaunchCount), Json(1));

  // A file written elsewhere with the odd key is read under the same key.
  restart();
  // Written after restart(), so the next get() opens the store from this text. The doubled
  // backslash puts a JSON escape in the file, and the parser turns it into the tab that ends the
  // key.
  writeFile("settings1", "{\"googleSilentReauthCount\\t\":5,\"lastsco\":120}");
  EXPECT_EQ(S::get(S::googleSilentReauthCount), Json(5));
  EXPECT_EQ(S::get(S::lastSubmittedScore), Json(120));
  // Without the tab it is a different key, with neither a stored value nor a default.
  EXPECT_TRUE(S::get("googleSilentReauthCount").is_null());
}

TEST_F(StoreTest, SettingsIncLeavesANonNumberAlone) {
  S::set(S::rateTimes, "x");
  platform::console::clear();
  // An empty result tells the caller that nothing was counted; the stored text stays as it was and
  // the console names the key.
  EXPECT_FALSE(S::inc(S::rateTimes).has_value());
  EXPECT_TRUE(platform::console::contains("app_settings: inc of \"rateTimes\""));
  EXPECT_EQ(S::get(S::rateTimes), Json("x"));
  S::set(S::wheelLastVid, 1.5);
  // Fractions are kept: 1.5 plus 1 gives 2.5, with no rounding to a whole number.
  EXPECT_EQ(S::inc(S::wheelLastVid), Json(2.5));
}

TEST_F(StoreTest, CoinsGivenPaysEachTreasureOnce) {
  std::vector<std::size_t> told;
  // The listener receives the number of treasures in the list after an addition. The repeated
  // island3_chest adds nothing and is not announced, so three calls give only 1 and 2.
  S::setSecretRevealedListener([&](std::size_t n) { told.push_back(n); });
  EXPECT_FALSE(S::getCoinsGiven("island3_chest"));
  S::setCoinsGiven("island3_chest");
  S::setCoinsGiven("island3_chest");
  S::setCoinsGiven("island7_chest");
  // The listener holds a reference to the local vector, so it has to be removed before the test
  // returns.
  S::setSecretRevealedListener(nullptr);
  endFrame();

  EXPECT_TRUE(S::getCoinsGiven("island3_chest"));
  EXPECT_EQ(told, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(fileJson("settings1")["coinsGiven"], Json::array({"island3_chest", "island7_chest"}));
}

TEST_F(StoreTest, ResetToDefaultsKeepsTheNamedKeys) {
  S::set(S::maxSolvedLevelKey, 88);
  S::set(S::solvedSpecial, Json::array({3, 9}));
  S::set(S::soundOn, false);
  S::set(S::wasGuest, true);
  S::setCoinsGiven("island1_chest");
  S::set(S::userCountryCode, "sa");
  S::set(S::updatePopupShown, true);
  S::set(S::associatedWith, Json{{"user", {{"id", "fb1"}}}});
  // signInAwarded is never set: it stays nothing.

  std::vector<std::string> written;
  // The file layer calls this hook for each atomic write just before the rename; returning false
  // lets the write go on. The values set above are still only in memory, so the single write
  // counted below carries the whole reset.
  platform::files::testing::setCrashBeforeRename([&](const std::string& path) {
    written.push_back(path);
    return false;
  });
  EXPECT_TRUE(S::resetToDefaults());
  EXPECT_EQ(written.size(), 1u);  // one write, never an empty file in between

  EXPECT_EQ(S::get(S::maxSolvedLevelKey), Json(0));
  EXPECT_EQ(S::get(S::solvedSpecial), Json::array());
  // Progress and the account link are dropped, while sound, the guest flag, the treasures already
  // paid, the country and the popup flag stay.
  EXPECT_TRUE(S::get(S::associatedWith).is_null());
  EXPECT_EQ(S::get(S::soundOn), Json(false));
  EXPECT_EQ(S::get(S::wasGuest), Json(true));
  EXPECT_TRUE(S::getCoinsGiven("island1_chest"));
  // Keys that were reset are absent from the file rather than stored with their defaults;
  // maxSolvedLevelKey reads as 0 only through get().
  EXPECT_EQ(fileJson("settings1"), (Json{{"soundKey", false},
                                         {"userCountryCode", "sa"},
                                         {"wasGuest", true},
                                         {"coinsGiven", {"island1_chest"}},
                                         {"updatePopupShown8", true}}));

  // On a fresh install the kept keys with defaults are stored with them.
  restart();
  // Removed between two restarts, so the reset below starts with neither a file nor values in
  // memory.
  std::filesystem::remove(docPath("settings1"));
  restart();
  S::resetToDefaults();
  // Of the kept keys only these two have a default to store; the others are null and get no entry.
  EXPECT_EQ(fileJson("settings1"), (Json{{"soundKey", true}, {"coinsGiven", Json::array()}}));
}

TEST_F(StoreTest, UnreadableSettingsReadAsDefaults) {
  writeFile("settings1", "{\"maxSolvedLevelKey\":");
  // This first read opens the store, which moves the cut-off file aside and starts with an empty
  // document, so the default is returned and the later set() writes a new file.
  EXPECT_EQ(S::get(S::maxSolvedLevelKey), Json(0));
  S::set(S::appLaunchCount, 3);
  endFrame();
  EXPECT_EQ(fileJson("settings1"), (Json{{"appLaunchCount", 3}}));
  EXPECT_EQ(fileText("settings1.unreadable"), "{\"maxSolvedLevelKey\":");
}

namespace R = comm_eventRecorder;

TEST_F(StoreTest, RecorderTimeWindows) {
  EXPECT_FALSE(R::lastOccur("gcWasRefused").has_value());
  EXPECT_FALSE(R::hasOccurredRecently("gcWasRefused", 300));
  EXPECT_EQ(R::timesOccured("gcWasRefused"), 0);
  EXPECT_FALSE(R::hasOccured("gcWasRefused"));

  const auto t0 = deviceSeconds();
  R::record("gcWasRefused");
  endFrame();
  // One record() stores the device time under the event's name and raises the count under the same
  // name with "_n" added.
  EXPECT_EQ(fileJson("EventRecorder"), (Json{{"gcWasRefused", t0}, {"gcWasRefused_n", 1}}));

  // The runtime counts milliseconds and the recorder seconds, so this is exactly 300 seconds. The
  // window includes its end: 300 still counts as recent, and one second more does not.
  rt->advance(300'000);  // the device clock follows the runtime's time
  EXPECT_EQ(R::lastOccur("gcWasRefused"), 300);
  EXPECT_TRUE(R::hasOccurredRecently("gcWasRefused", 300));
  rt->advance(1'000);
  EXPECT_FALSE(R::hasOccurredRecently("gcWasRefused", 300));

  // The device clock moved back makes it look recent again.
  setDeviceSeconds(t0 - 1000);
  EXPECT_TRUE(R::hasOccurredRecently("gcWasRefused", 300));
  // The elapsed time is a signed difference, now minus the recorded time, so a clock set back
  // gives -1000, which is below the 300-second limit.
  EXPECT_EQ(R::lastOccur("gcWasRefused"), -1000);
}

TEST_F(StoreTest, RecorderCounts) {
  for (int i = 0; i < 3; ++i) R::record("restoreKeepCurrent");
  EXPECT_EQ(R::timesOccured("restoreKeepCurrent"), 3);
  // Returns the count after the increase, 3 plus 1.
  EXPECT_EQ(R::incTimesOccured("restoreKeepCurrent"), 4);
  endFrame();
  const Json timeBefore = fileJson("EventRecorder")["restoreKeepCurrent"];

  // Only the count goes back to 0, and it is stored as 0 rather than removed. hasOccured() follows
  // the count and turns false, while hasOccurredRecently() follows the time, which is untouched.
  R::resetTimesOccured("restoreKeepCurrent");
  EXPECT_EQ(R::timesOccured("restoreKeepCurrent"), 0);
  EXPECT_FALSE(R::hasOccured("restoreKeepCurrent"));
  EXPECT_TRUE(R::hasOccurredRecently("restoreKeepCurrent", 60));
  endFrame();
  EXPECT_EQ(fileJson("EventRecorder")["restoreKeepCurrent"], timeBefore);
  EXPECT_EQ(fileJson("EventRecorder")["restoreKeepCurrent_n"], Json(0));

  // Counting alone starts from 0 for an unknown event and stores no time, so lastOccur() stays
  // empty.
  EXPECT_EQ(R::incTimesOccured("never"), 1);
  EXPECT_FALSE(R::lastOccur("never").has_value());

  // Kept across runs.
  restart();
  EXPECT_EQ(R::timesOccured("never"), 1);
}

TEST(AppConsts, Values) {
  EXPECT_EQ(app_consts::get(app_consts::appName), Json("بيلور فانسك"));
  EXPECT_EQ(app_consts::get(app_consts::dailyVersion), Json(3));
  for (const char* key : {app_consts::bold, app_consts::font, app_consts::tileFont,
                          app_consts::numFont, app_consts::questionText, app_consts::daily,
                          app_consts::rounded2, app_consts::googleFont}) {
    EXPECT_EQ(app_consts::get(key), Json(key));  // the game's font names
  }
  EXPECT_TRUE(app_consts::get("nope").is_null());
  // A built-in constant refuses a deployment value and keeps its own.
  EXPECT_FALSE(app_consts::setDeploymentValue(app_consts::appName, "x"));
  EXPECT_EQ(app_consts::get(app_consts::appName), Json("بيلور فانسك"));
}

TEST(AppConsts, DeploymentValuesOfTheirForm) {
  struct Case {
    const char* key;
    Json value;
    bool taken;
  };
  // The handshake cases take whole numbers of six digits and refuse five or seven digits, a
  // fraction, or digits given as text. The shadCount cases take 0 and 7 and refuse -1, 256, text
  // and null.
  const Case cases[] = {
      {app_consts::handshake, 123456, true},    {app_consts::handshake, 999999, true},
      {app_consts::handshake, 99999, false},    {app_consts::handshake, 1000000, false},
      {app_consts::handshake, 123456.5, false}, {app_consts::handshake, "123456", false},
      {app_consts::shadCount, 7, true},         {app_consts::shadCount, 0, true},
      {app_consts::shadCount, -1, false},       {app_consts::shadCount, 256, false},
      {app_consts::shadCount, "7", false},      {app_consts::shadCount, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    // Clears the value taken by the case before. Without it 99999 would be refused correctly, yet
    // get() would still return the earlier 999999 instead of null.
    platform::test_resets::runAll();
    platform::console::clear();
    EXPECT_EQ(app_consts::setDeploymentValue(c.key, c.value), c.taken);
    EXPECT_EQ(app_consts::get(c.key), c.taken ? c.value : Json());
    // A refusal names the key, never the value.
    if (!c.taken) { EXPECT_TRUE(platform::console::contains(std::string("deployment value ") + c.key + " is not")); }
    if (!c.taken && c.value.is_number()) { EXPECT_FALSE(platform::console::contains(c.value.dump())); }
  }
  // Leaves no deployment value behind for the tests that run afterwards.
  platform::test_resets::runAll();
}
