#include "services/analytics.hpp"

#include <string>

#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/core/test_resets.hpp"
#include "services/crash_report.hpp"
#include "platform/native/analytics.hpp"

namespace comm::firebase_analytics {
namespace {
bool& started() {
  static bool s = false;
  return s;
}
}  // namespace

void init() {
  if (started()) return;
  started() = true;
  platform::native::get<platform::native::Analytics>().start();
}

bool isStarted() { return started(); }

void reportEvent(const std::string& name, const platform::Json& fields) {
  if (started()) platform::native::get<platform::native::Analytics>().logEvent(name, fields);
}

void resetForTests() { started() = false; }
PV_TEST_RESET(resetForTests)

}  // namespace comm::firebase_analytics

namespace comm_analytics {

bool report(std::string_view category, std::string_view action, std::string_view label,
            std::optional<double> num) {
  if (!comm::firebase_analytics::isStarted()) return false;
  platform::Json params{{"category", std::string(category)},
                        {"action", std::string(action)},
                        {"label", std::string(label)}};
  if (num) params["num"] = *num;
  platform::native::get<platform::native::Analytics>().logEvent("custom_event", std::move(params));
  return true;
}

void reportOnce(std::string_view action, std::string_view label) {
  std::string name = "report_once_" + std::string(action);
  if (!label.empty()) name += "_" + std::string(label);
  if (comm_eventRecorder::hasOccured(name)) return;
  if (report("report_once", action, label)) comm_eventRecorder::record(name);
}

void levelStarted(std::string_view levelName) {
  if (!comm::firebase_analytics::isStarted()) return;
  platform::native::get<platform::native::Analytics>().logEvent("level_start",
                                                                platform::Json{{"level_name", std::string(levelName)}});
}

// The crash log keeps the level just finished, also while analytics are off.
void levelCompleted(int level) {
  comm::crash_report::setIntValue("level", level);
  if (!comm::firebase_analytics::isStarted()) return;
  auto& a = platform::native::get<platform::native::Analytics>();
  a.logEvent("level_up", platform::Json{{"level", level}});
  a.logEvent("level_end", platform::Json{{"level_name", std::to_string(level)}});
}

void levelCompleted(std::string_view levelName) {
  comm::crash_report::setStringValue("level", levelName);
  if (!comm::firebase_analytics::isStarted()) return;
  platform::native::get<platform::native::Analytics>().logEvent("level_end",
                                                                platform::Json{{"level_name", std::string(levelName)}});
}

}  // namespace comm_analytics
