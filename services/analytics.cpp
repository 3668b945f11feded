/*
 * Turns game moments into analytics events: the public shapes build their JSON fields and hand
 * them to reportEvent, which reaches the native service only through the availability check. One
 * State, kept for the run, holds the outcome of that check. The answer of reportEvent drives the
 * once-only events and the level pair, so a refused event is neither remembered nor followed up.
 */
#include "services/analytics.hpp"

#include <string>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/analytics.hpp"
#include "services/crash_report.hpp"

namespace comm::firebase_analytics {
namespace {
struct State {
  bool started = false;
  bool dropped = false;  // found off in this run
};
State& state() {
  static State s;
  return s;
}

// The availability step: true when events may be sent.
bool available() {
  State& s = state();
  if (s.dropped) return false;
  if (app_configuration::get(app_configuration::firebaseAnalytics) == false) {
    // Clearing started too makes isStarted() answer false after a switch-off in mid-run, and the
    // next call returns at the dropped test without reading the configuration.
    s.dropped = true;
    s.started = false;
    return false;
  }
  if (!s.started) {
    s.started = true;
    platform::native::get<platform::native::Analytics>().start();
  }
  return true;
}
}  // namespace

void init() { available(); }

bool isStarted() { return state().started; }

bool reportEvent(const std::string& name, const platform::Json& fields) {
  if (!available()) return false;
  platform::native::get<platform::native::Analytics>().logEvent(name, fields);
  return true;
}

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace comm::firebase_analytics

namespace comm_analytics {

using comm::firebase_analytics::reportEvent;
using platform::Json;

bool report(std::string_view category, std::string_view action, std::string_view label, std::optional<double> num) {
  Json params{{"category", std::string(category)}, {"action", std::string(action)}};
  if (!label.empty()) params["label"] = std::string(label);
  // The optional is tested, not its value: a num of 0 is sent, only an absent one is left out.
  if (num) params["num"] = *num;
  return reportEvent("custom_event", params);
}

void reportOnce(std::string_view action, std::string_view label) {
  std::string name = "report_once_" + std::string(action);
  if (!label.empty()) name += "_" + std::string(label);
  if (comm_eventRecorder::hasOccured(name)) return;
  if (report("report_once", action, label)) comm_eventRecorder::record(name);
}

void showScene(std::string_view screenName) { reportEvent("screen_view", Json{{"screen_name", std::string(screenName)}}); }

void openPopup(std::string_view name) {
  // Popup "shop" is remembered as "report_once__open__shop". Changing this text would make popups
  // already recorded on an installation count as new.
  const std::string recorded = "report_once__open__" + std::string(name);
  if (comm_eventRecorder::hasOccured(recorded)) return;
  if (reportEvent("screen_view", Json{{"screen_name", std::string(name)}})) comm_eventRecorder::record(recorded);
}

void levelStarted(std::string_view levelName) { reportEvent("level_start", Json{{"level_name", std::string(levelName)}}); }

// The crash log keeps the level just finished, also while analytics are off.
void levelCompleted(int level) {
  // level_end follows only when level_up was accepted. Level 12 sends the number 12 first, then
  // the text "12", because level_name is a string in both overloads.
  if (reportEvent("level_up", Json{{"level", level}})) reportEvent("level_end", Json{{"level_name", std::to_string(level)}});
  comm::crash_report::setIntValue("level", level);
}

void levelCompleted(std::string_view levelName) {
  reportEvent("level_end", Json{{"level_name", std::string(levelName)}});
  // Shares the key "level" with the int overload, here with a text value.
  comm::crash_report::setStringValue("level", levelName);
}

void spendVirtualCurrency(std::string_view itemName, double value) {
  reportEvent("spend_virtual_currency",
              Json{{"item_name", std::string(itemName)}, {"virtual_currency_name", "coins"}, {"value", value}});
}

void earnVirtualCurrency(double value) {
  reportEvent("earn_virtual_currency", Json{{"virtual_currency_name", "coins"}, {"value", value}});
}

}  // namespace comm_analytics
