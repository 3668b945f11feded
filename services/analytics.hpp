#pragma once
// Analytics: events by name with parameters for the analytics service, and the game's own
// shapes ("custom_event" with a category, an action, a label and a number; screen views;
// level start and end; currency spent and earned; events sent once per installation).
//
// Every sending operation first makes analytics available: while the configuration member
// firebaseAnalytics is on, the service is started the first time (once per run); once it is
// found off, analytics are dropped for the rest of the run, even if it is switched back on.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace comm::firebase_analytics {

// The availability step alone (start-up runs it when fbAnalyInit is on).
void init();
bool isStarted();
// Sends an analytics event with its fields; true when it was handed to the service.
bool reportEvent(const std::string& name, const platform::Json& fields = platform::Json::object());

// Tests only: back to not started.
void resetForTests();

}  // namespace comm::firebase_analytics

namespace comm_analytics {

// Sends "custom_event" {category, action, label, num} (an empty label and no num are left
// out); true when it was sent.
bool report(std::string_view category, std::string_view action, std::string_view label = {},
            std::optional<double> num = std::nullopt);

// report("report_once", action, label) once per installation: the event recorder remembers
// "report_once_<action>" (with "_<label>" when a label is given) once it was sent. Unsent
// (analytics off), it is not remembered and goes out on a later call.
void reportOnce(std::string_view action, std::string_view label = {});
// "screen_view" {screen_name}.
void showScene(std::string_view screenName);
// "screen_view" {screen_name} for a popup, once per installation.
void openPopup(std::string_view name);
// "level_start" {level_name}: a level number or a dated puzzle's date.
void levelStarted(std::string_view levelName);
// A map level ends: "level_up" {level}, then "level_end" {level_name}; the crash log keeps
// the level.
void levelCompleted(int level);
// A dated puzzle ends: "level_end" {level_name} with its date text; the crash log keeps it.
void levelCompleted(std::string_view levelName);
// "spend_virtual_currency" {item_name, virtual_currency_name "coins", value}.
void spendVirtualCurrency(std::string_view itemName, double value);
// "earn_virtual_currency" {virtual_currency_name "coins", value}.
void earnVirtualCurrency(double value);

}  // namespace comm_analytics
