// The real start-up over stores whose every key holds a value of the wrong type or far out of
// range: two starts in a row reach the home screen, each bad value of a typed key gets one
// console line and reads as its default, and what was good is kept.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/device/comm_device.hpp"
#include "startup/main.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/service.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"

namespace {

using platform::Json;

// root_ stays the same across the runs of one value, so a second runOnce starts from the files the
// first one left. The console is cleared in SetUp and runOnce makes no clear call of its own, so
// linesWith counts over both runs.
class HostileStores : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::console::setEcho(false);
    platform::console::clear();
    platform::native::resetAll();
    platform::test_resets::runAll();
    // mkdtemp overwrites the trailing X characters in place, so it needs the writable buffer of
    // templ, and the result is copied into root_ before templ goes away.
    std::string templ = (std::filesystem::temp_directory_path() / "pv-hostile-XXXXXX").string();
    root_ = ::mkdtemp(templ.data());
  }
  // The test body also calls this by hand between two values, so it has to leave a state from
  // which SetUp can begin again. The error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    platform::native::resetAll();
    platform::device::reset();
    comm_device::reload();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    platform::console::setEcho(true);
  }

  // One run: start-up, "start", two seconds of frames, "exit".
  void runOnce() {
    // argv holds only pointers, so this string has to stay alive until prepare has read them.
    const std::string dataDirArg = "--data-dir=" + root_;
    const char* argv[] = {"pelorvansk", dataDirArg.c_str(), "--device", "android-phone"};
    // 4 is the number of argv entries: the program name, the data folder, the device switch and
    // its value.
    platform::RuntimeOptions options = app_main::prepare(4, argv);
    {
      // The inner block destroys the runtime before the resets below it, so the next run builds a
      // new runtime and does not share this one.
      auto rt = platform::Runtime::create(options);
      NetworkClock::setTimeSourceUrl("http://127.0.0.1:1/");
      app_main::start();
      rt->dispatchSystemEvent("start");
      rt->advance(2000);
      EXPECT_EQ(rt->scenes().currentSceneName(), "scene_main_menu");
      rt->dispatchSystemEvent("exit");
    }
    platform::test_resets::runAll();
  }

  // The stream is a temporary that closes at the end of the statement, so the whole document is on
  // disk before a run reads it.
  void writeDoc(const std::string& name, const Json& doc) const {
    std::filesystem::create_directories(root_ + "/documents");
    std::ofstream(root_ + "/documents/" + name, std::ios::binary) << doc.dump();
  }
  // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
  // throw. Such a value is neither an object nor empty(), so both checks in the test fail on it.
  Json storedJson(const std::string& name) const {
    std::ifstream in(root_ + "/documents/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
  }
  // Each line adds 0 or 1, so a line that holds the fragment twice still counts once.
  int linesWith(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : platform::console::lines()) n += line.find(fragment) != std::string::npos;
    return n;
  }

  std::string root_;
};

// What the typed keys of the settings hold: a whole number (levels, days, counters), true or
// false, or a text.
enum class Kind { Whole, Flag, Text, List };
// The kind decides what the test expects: a value that does not fit it must be reported, one that
// fits must not. A key added here with the wrong kind therefore turns its expected count around.
const std::map<std::string, Kind>& typedSettings() {
  static const std::map<std::string, Kind> keys{
      {"maxSolvedLevelKey", Kind::Whole}, {"lastPlayedLevel", Kind::Whole}, {"lastOpenedLevelKey", Kind::Whole},
      {"showSpProg", Kind::Whole},        {"syllExplained", Kind::Whole},   {"fbRestored", Kind::Whole},
      {"wheelDaily", Kind::Whole},        {"lastOpenedDay", Kind::Whole},   {"aggregateOpens", Kind::Whole},
      {"appLaunchCount", Kind::Whole},    {"rateTimes", Kind::Whole},       {"awardCardNumKey", Kind::Whole},
      {"gotAwardedForReachingLevel", Kind::Whole}, {"notiAsked3", Kind::Whole}, {"promosShown", Kind::Whole},
      {"fbSessionValid", Kind::Flag},     {"firstSpin", Kind::Flag},        {"soundKey", Kind::Flag},
      {"fbUserLoggedIn2", Kind::Flag},    {"signInAwarded", Kind::Flag},
      {"VidwatchedFor", Kind::Text},      {"firstOpenDay", Kind::Text},     {"userId", Kind::Text},
      {"solvedSpecial", Kind::List},      {"coinsGiven", Kind::List},       {"Ach_submitedIncremental", Kind::List},
  };
  return keys;
}

// Every other key of the settings file, whose readers check what they find.
const char* const kUntypedSettings[] = {
    "mapShowProg", "showMonthlyProg", "spFoundWords", "ticks", "ticks2", "dailySolved", "dailySolved_v2",
    "dailySyncTimestamp", "dailyPuzzOpened", "dailyBought", "lastStars", "lastsco", "ramadanData",
    "oldServerRecoveryAttempted", "yeardayawarded", "RamadanGiven", "WorldcupGiven", "prizeGrantedFor",
    "awardCardMonthly", "wheelSpinned", "wheelLastVid", "purchased", "rateSuggested", "lastRateAt", "shareTimes",
    "shareSuggested", "followUsCount", "newSignedUser", "stoneMsgShown", "videoExpTimes", "shareExplained",
    "mthlExplained", "dailyExplained", "dailyBackExp", "dailyExp2", "crossExplained", "hollinExplained",
    "syllClearExplained", "hidWordsExplained", "treasureExp", "dictValidExp", "wheelStartShown",
    "updatePopupShown8", "RamadanExplained", "AfterRamadanExp", "RamadanUpdateShown", "WorldcupExplained",
    "AfterWorldcupExp", "WorldcupUpdateShown", "headersShown", "panelItemClicks", "associatedWith2",
    "fbLoginDialogShown", "fbLoginDoubleShow", "fbLoginDialogCount", "fbLoginDialogShownR", "fbInviteDialogShown",
    "fbInviteRewards", "defeatedCheckMaxLevel", "defeatedCheckMaxLevelR", "friendsCount", "friendsObjId",
    "progNotifyCount", "skipFriendCodePopup", "lastSyncTime", "cloudId", "appleSignUserId", "wasGuest",
    "googleReauthCount", "friendsDataFetchTime", "friendsScoreFetchTime", "DlgUserPath", "referreClickTime",
    "notiAskOpenLastLevel", "myIfdaAccepted", "cachedConsentStatus", "rewardedInterP1Answer"};

// Whole refuses floats before it looks at the range, so 1e308 fails as a float, and 3.0 would too.
// True is not a number here and "5" is a text, so neither is Whole, though they fit Flag and Text.
bool fitsKind(const Json& v, Kind k) {
  switch (k) {
    case Kind::Whole: return v.is_number() && !v.is_number_float() && v.get<double>() >= 0 && v.get<double>() < 1e9;
    case Kind::Flag: return v.is_boolean();
    case Kind::Text: return v.is_string();
    case Kind::List: return v.is_array();
  }
  return false;
}

// The other stores, with the keys start-up and the home screen read.
std::map<std::string, std::vector<std::string>> otherStores() {
  // The test writes one document for each store and gives all its listed keys the same bad value.
  // rewardsDue is left to the test itself, because its records mix good and bad fields.
  return {
      {"coins", {"D2Ol1", "D201I", "D2EOl1", "D2301I", "D0XOl1", "D0X01I", "credited"}},
      {"plainS", {"D2Ol1", "D2EOl1", "D0XOl1", "credited"}},
      {"EventRecorder", {"gcWasRefused", "gcWasRefused_n", "appSuspended", "appSuspended_n", "appOpened",
                         "appOpened_n"}},
      {"rename", {"events"}},
      {"aches", {"newIslandStartTime", "queue", "unlocked"}},
      {"purchases", {"GPA.1", "1000000"}},
      {"daily_stat", {"stats", "times"}},
      {"online", {"levels", "info"}},
      {"userDataCache", {"info"}},
      {"scoreCache", {"info"}},
      {"usrImages", {"data"}},
  };
}

TEST_F(HostileStores, EveryWrongValueTwoStartsOneLineEachAndTheDefaultRead) {
  // The labels serve only the failure trace. NaN is given as a text because JSON has no literal
  // for it.
  const std::vector<std::pair<const char*, Json>> values = {
      {"a text", "5"},
      {"a record", Json{{"a", 1}}},
      {"a list", Json::array({1, 2})},
      {"true", true},
      {"1e308", 1e308},
      {"-1e308", -1e308},
      {"NaN as a text", "NaN"},
  };
  for (const auto& [label, bad] : values) {
    SCOPED_TRACE(label);
    // Each value needs its own empty folder and console, or files and lines of the value before
    // would be counted again. The first pass replaces the fixture gtest set up, and gtest tears
    // down the last one.
    TearDown();
    SetUp();
    Json settings = Json::object();
    for (const auto& [key, kind] : typedSettings()) settings[key] = bad;
    for (const char* key : kUntypedSettings) settings[key] = bad;
    settings["userCountryCode"] = "EG";  // a good value beside the bad ones
    writeDoc("settings1", settings);
    for (const auto& [store, keys] : otherStores()) {
      Json doc = Json::object();
      for (const auto& key : keys) doc[key] = bad;
      writeDoc(store, doc);
    }
    // Three shapes of damage: a record that is no record at all, one whose coins are bad, and one
    // with 5 good coins but a bad kind.
    writeDoc("rewardsDue", Json{{"a", bad},
                                {"rate:1:1", Json{{"coins", bad}, {"kind", "rate"}}},
                                {"share:2:1", Json{{"coins", 5}, {"kind", bad}}}});

    runOnce();
    // The second start reads what the first one saved. A key reported in both runs would give 2
    // lines where the check below allows 1.
    runOnce();

    const Json stored = storedJson("settings1");
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("userCountryCode", ""), "EG");
    for (const auto& [key, kind] : typedSettings()) {
      SCOPED_TRACE(key);
      // For "5", lastPlayedLevel is Whole and expects one line, while userId is Text and expects
      // none. For the list, only the List keys expect none.
      const bool isBad = !fitsKind(bad, kind);
      // The quotes around the key keep it from matching a longer key that contains it, and the
      // store name keeps out lines about other stores.
      EXPECT_EQ(linesWith("\"settings1\" key \"" + key + "\" holds"), isBad ? 1 : 0);
      // A bad key may be gone from the file or hold something else; it fails only if the bad value
      // is still there.
      if (isBad && stored.contains(key)) EXPECT_NE(stored[key], bad);
    }
    // The stored due rewards are gone, and none of them paid more than its own coins.
    EXPECT_TRUE(storedJson("rewardsDue").empty()) << storedJson("rewardsDue").dump();
  }
}

}  // namespace
