// The real start-up on the desktop services, headless, in a fresh documents folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/device/comm_device.hpp"
#include "startup/main.hpp"
#include "foundation/stores/app_settings.hpp"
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

class MainEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::console::setEcho(false);
    platform::console::clear();
    platform::native::resetAll();
    platform::test_resets::runAll();
    std::string templ = (std::filesystem::temp_directory_path() / "pv-main-e2e-XXXXXX").string();
    root_ = ::mkdtemp(templ.data());
  }
  void TearDown() override {
    platform::files::testing::setCrashBeforeRename(nullptr);
    platform::native::resetAll();
    platform::device::reset();
    comm_device::reload();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    platform::console::setEcho(true);
  }

  // One run of the game: start-up, the system event "start", a second of frames,
  // `whileRunning` before the system event "exit" and `afterExit` right after it, while the
  // process would still hold its stores.
  void runOnce(const std::function<void(platform::Runtime&)>& whileRunning = nullptr,
               const std::function<void()>& afterExit = nullptr) {
    const std::string dataDirArg = "--data-dir=" + root_;
    const char* argv[] = {"pelorvansk", dataDirArg.c_str(), "--device", "android-phone"};
    platform::RuntimeOptions options = app_main::prepare(4, argv);
    EXPECT_EQ(options.contentWidth, comm_device::contentArea().width);
    {
      auto rt = platform::Runtime::create(options);
      NetworkClock::setTimeSourceUrl("http://127.0.0.1:1/");
      NetworkClock::trustWallClock();  // as a time given on the command line: synced at once
      app_main::start();
      rt->dispatchSystemEvent("start");
      rt->advance(1000);
      EXPECT_EQ(rt->scenes().currentSceneName(), "scene_main_menu");
      if (whileRunning) whileRunning(*rt);
      rt->dispatchSystemEvent("exit");
      if (afterExit) afterExit();
    }
    platform::test_resets::runAll();
  }

  std::string docPath(const std::string& name) const { return root_ + "/documents/" + name; }
  void writeDoc(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(root_ + "/documents");
    std::ofstream(docPath(name), std::ios::binary) << text;
  }
  std::string docText(const std::string& name) const {
    std::ifstream in(docPath(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  platform::Json storedJson(const std::string& name) const {
    std::ifstream in(docPath(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return platform::Json::parse(ss.str(), nullptr, false);
  }

  std::string root_;
};

TEST_F(MainEndToEnd, StartsHeadlessAndStoresSettingsOnExit) {
  runOnce();
  ASSERT_TRUE(std::filesystem::exists(docPath(app_settings::fileName))) << "no settings file";
  const platform::Json stored = storedJson(app_settings::fileName);
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored.value(app_settings::appLaunchCount, 0), 1);
  EXPECT_EQ(stored.value(app_settings::fbSessionValid, true), false);
  EXPECT_TRUE(stored.value(app_settings::firstOpenDay, platform::Json()).is_string());
  EXPECT_GT(stored.value(app_settings::wheelDaily, 0), 0);
}

// Start-up writes what it changed once when it ends (no frame has run yet), and the first
// frame once more; a store is never rewritten per key, and the exit of a first start has
// nothing new to write.
TEST_F(MainEndToEnd, FirstStartWritesEachStoreAtMostOnceAfterStartUpAndOnceInAFrame) {
  std::map<std::string, int> writes;
  platform::files::testing::setCrashBeforeRename([&](const std::string& path) {
    ++writes[path.substr(path.rfind('/') + 1)];
    return false;
  });
  std::map<std::string, int> beforeExit, atExit;
  platform::Json storedAtExit;
  runOnce([&](platform::Runtime&) { beforeExit = writes; },
          [&] {
            atExit = writes;
            storedAtExit = storedJson(app_settings::fileName);
          });
  ASSERT_GE(beforeExit[app_settings::fileName], 1);
  for (const auto& [name, count] : beforeExit) EXPECT_LE(count, 2) << name;
  // fbSessionValid, which the exit stores, went with the start's settings: the exit writes
  // nothing more.
  EXPECT_EQ(atExit, beforeExit);
  EXPECT_EQ(storedAtExit.value(app_settings::fbSessionValid, true), false);
}

// Every store file of the game, and the local remote configuration, holding 100,000 levels
// of nesting (at the top or inside a value): the game still starts, and each file is moved
// aside with one console line when it is first opened.
TEST_F(MainEndToEnd, DeeplyNestedFilesAreKeptAsideAndTheGameStarts) {
  const char* const stores[] = {"settings1", "EventRecorder", "rename", "coins", "plainS", "aches", "daily_stat",
                                "hint_status1", "hint_status2", "hint_status4", "puzzles_stats_file",
                                "puzzles_stats_file_1", "hollin_s", "online", "daily", "ud_statenil", "leaders",
                                "parse_objects_id", "userDataCache", "scoreCache", "usrImages"};
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::map<std::string, std::string> written;
  bool top = true;
  for (const char* name : stores) {
    written[name] = top ? deep : R"({"soundKey":false,"x":)" + deep + "}";
    top = !top;
  }
  written["remote_config.json"] = R"({"videoAward":)" + deep + "}";
  for (const auto& [name, text] : written) writeDoc(name, text);

  runOnce([&](platform::Runtime&) {
    for (const char* name : stores) comm_datasaver::create(name);  // the ones start-up left closed
  });

  for (const auto& [name, text] : written) {
    int lines = 0;
    for (const auto& line : platform::console::lines()) {
      if (line.find("\"" + name + "\" does not decode (byte ") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1) << name;
    EXPECT_EQ(docText(name + ".unreadable"), text) << name;
  }
}

int linesWith(const std::string& fragment) {
  int n = 0;
  for (const auto& line : platform::console::lines()) n += line.find(fragment) != std::string::npos;
  return n;
}

// What the typed keys of the settings hold: a whole number (levels, days, counters), true or
// false, or a text.
enum class Kind { Whole, Flag, Text, List };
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
    "fbInviteRewards", "defeatedCheckMaxLevel", "defeatedCheckMaxLevelR", "defeatedCheckMaxLevelW", "friendsCount",
    "friendsIds", "friendsObjId",
    "progNotifyCount", "progNotifyCountR", "skipFriendCodePopup", "lastSyncTime", "cloudId", "appleSignUserId", "wasGuest",
    "googleReauthCount", "friendsDataFetchTime", "friendsScoreFetchTime", "DlgUserPath", "referreClickTime",
    "notiAskOpenLastLevel", "myIfdaAccepted", "cachedConsentStatus", "rewardedInterP1Answer", "gotAwardedForEventCards",
    "shareRewardsPending"};

bool fitsKind(const platform::Json& v, Kind k) {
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

// Stores whose every key holds a value of the wrong type or far out of range: two starts in a
// row reach the home screen, each bad value of a typed key gets one console line and reads as
// its default, and what was good is kept.
TEST_F(MainEndToEnd, EveryWrongStoredValueTwoStartsOneLineEachAndTheDefaultRead) {
  const std::vector<std::pair<const char*, platform::Json>> values = {
      {"a text", "5"},
      {"a record", platform::Json{{"a", 1}}},
      {"a list", platform::Json::array({1, 2})},
      {"true", true},
      {"1e308", 1e308},
      {"-1e308", -1e308},
      {"NaN as a text", "NaN"},
  };
  for (const auto& [label, bad] : values) {
    SCOPED_TRACE(label);
    TearDown();
    SetUp();
    platform::Json settings = platform::Json::object();
    for (const auto& [key, kind] : typedSettings()) settings[key] = bad;
    for (const char* key : kUntypedSettings) settings[key] = bad;
    settings["userCountryCode"] = "EG";  // a good value beside the bad ones
    writeDoc("settings1", settings.dump());
    for (const auto& [store, keys] : otherStores()) {
      platform::Json doc = platform::Json::object();
      for (const auto& key : keys) doc[key] = bad;
      writeDoc(store, doc.dump());
    }
    writeDoc("rewardsDue", platform::Json{{"a", bad},
                                {"rate:1:1", platform::Json{{"coins", bad}, {"kind", "rate"}}},
                                {"share:2:1", platform::Json{{"coins", 5}, {"kind", bad}}}}
                               .dump());

    runOnce();
    runOnce();

    const platform::Json stored = storedJson("settings1");
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("userCountryCode", ""), "EG");
    for (const auto& [key, kind] : typedSettings()) {
      SCOPED_TRACE(key);
      const bool isBad = !fitsKind(bad, kind);
      EXPECT_EQ(linesWith("\"settings1\" key \"" + key + "\" holds"), isBad ? 1 : 0);
      if (isBad && stored.contains(key)) { EXPECT_NE(stored[key], bad); }
    }
    // The stored due rewards are gone, and none of them paid more than its own coins.
    EXPECT_TRUE(storedJson("rewardsDue").empty()) << storedJson("rewardsDue").dump();
  }
}

}  // namespace
