// Analytics: the availability step (started by the first event, dropped for the run once
// switched off), the events sent once per installation, screen views, level ends and
// currency events.
#include <gtest/gtest.h>

#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/analytics.hpp"
#include "platform/native/crash_log.hpp"
#include "services/analytics.hpp"
#include "services/crash_report.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

// Drives the analytics calls against a scripted service and compares the events it received, in
// order, with exact text. SetUp clears registered state and saved data before installing that
// service, and both ends of a test do the clearing, because the once-only marks are stored and
// would silence the same event in the next test. The tests read two results: the service's call
// list, through sent(), and the marks held by the event recorder.
class AnalyticsTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-analytics");
    platform::test_resets::runAll();
    comm_datasaver::forgetAll();
    // Installed after the resets, so nothing later in SetUp can replace the object whose address
    // the tests keep.
    service = &native::install<native::Analytics>(std::make_unique<native::ScriptedAnalytics>());
  }
  void TearDown() override {
    platform::test_resets::runAll();
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  // "name {params}" of every event sent, in order.
  std::vector<std::string> sent() const {
    // Other operations, such as "start", are filtered out. The expected strings rely on dump()
    // writing keys alphabetically: action, category, label.
    std::vector<std::string> out;
    for (const auto& c : service->calls.calls())
      if (c.op == "logEvent") out.push_back(c.args["name"].get<std::string>() + " " + c.args["params"].dump());
    return out;
  }
  std::string root_;
  // Not owned here: the unique_ptr was handed to install, so this is usable only while that object
  // stays installed.
  native::ScriptedAnalytics* service = nullptr;
};

// Eight calls give six events: the second "No-coins" and the second popup are dropped, while a
// scene is sent on every showing.
TEST_F(AnalyticsTest, SentOnceAndRememberedApart) {
  comm_analytics::reportOnce("No-coins");
  comm_analytics::reportOnce("No-coins");
  comm_analytics::reportOnce("a", "b");
  comm_analytics::reportOnce("a");
  comm_analytics::openPopup("popup_GetHints");
  comm_analytics::openPopup("popup_GetHints");
  comm_analytics::showScene("scene_friends");
  comm_analytics::showScene("scene_friends");
  EXPECT_EQ(service->calls.count("start"), 1) << "the first event starts the service";
  EXPECT_EQ(sent(), (std::vector<std::string>{
                        R"(custom_event {"action":"No-coins","category":"report_once"})",
                        R"(custom_event {"action":"a","category":"report_once","label":"b"})",
                        R"(custom_event {"action":"a","category":"report_once"})",
                        R"(screen_view {"screen_name":"popup_GetHints"})",
                        R"(screen_view {"screen_name":"scene_friends"})",
                        R"(screen_view {"screen_name":"scene_friends"})",
                    }));
  // The label is part of the mark, so "a" with "b" is kept as report_once_a_b and does not block
  // plain "a", kept as report_once_a. Popups share the same prefix.
  EXPECT_TRUE(comm_eventRecorder::hasOccured("report_once_No-coins"));
  EXPECT_TRUE(comm_eventRecorder::hasOccured("report_once_a_b"));
  EXPECT_TRUE(comm_eventRecorder::hasOccured("report_once_a"));
  EXPECT_TRUE(comm_eventRecorder::hasOccured("report_once__open__popup_GetHints"));
}

TEST_F(AnalyticsTest, LevelEndsAndCurrencies) {
  // Finishing a level also writes to the crash log, so a scripted one is installed and switched on
  // before configure() runs.
  auto& crash = native::install<native::CrashLog>(std::make_unique<native::ScriptedCrashLog>());
  setRemote({{"useCrashLog2", "true"}});
  comm::crash_report::configure();
  comm_analytics::levelCompleted(12);
  comm_analytics::levelCompleted(std::string_view("2025-03-01"));
  comm_analytics::levelStarted("13");
  comm_analytics::spendVirtualCurrency("hint", 10);
  comm_analytics::earnVirtualCurrency(25);
  // A numeric level gives level_up and level_end, a dated one only level_end. level_name is text
  // either way, and whole amounts go out as floating numbers: 10 becomes 10.0.
  EXPECT_EQ(sent(), (std::vector<std::string>{
                        R"(level_up {"level":12})",
                        R"(level_end {"level_name":"12"})",
                        R"(level_end {"level_name":"2025-03-01"})",
                        R"(level_start {"level_name":"13"})",
                        R"(spend_virtual_currency {"item_name":"hint","value":10.0,"virtual_currency_name":"coins"})",
                        R"(earn_virtual_currency {"value":25.0,"virtual_currency_name":"coins"})",
                    }));
  std::vector<Json> levels;
  // Values are compared with their type, number 12 and a date string. Starting level 13 adds no
  // entry.
  for (const auto& c : crash.calls.calls())
    if (c.op == "setValue" && c.args["key"] == "level") levels.push_back(c.args["value"]);
  EXPECT_EQ(levels, (std::vector<Json>{12, "2025-03-01"}));
}

TEST_F(AnalyticsTest, SwitchedOffMidRunItStaysOffForTheRun) {
  EXPECT_TRUE(comm::firebase_analytics::reportEvent("randomPuzzle"));
  setRemote({{"firebaseAnalytics", "false"}});
  EXPECT_FALSE(comm::firebase_analytics::reportEvent("randomPuzzle"));
  comm_analytics::reportOnce("leader-clicked");
  EXPECT_FALSE(comm_eventRecorder::hasOccured("report_once_leader-clicked")) << "unsent: sent in a later run";
  // Switching the setting back on does not revive the service: reports stay refused and "start" is
  // still counted once.
  setRemote({{"firebaseAnalytics", "true"}});
  EXPECT_FALSE(comm::firebase_analytics::reportEvent("randomPuzzle"));
  EXPECT_FALSE(comm::firebase_analytics::isStarted());
  EXPECT_EQ(sent(), std::vector<std::string>{"randomPuzzle {}"});
  EXPECT_EQ(service->calls.count("start"), 1);
}

}  // namespace
