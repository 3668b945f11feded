#pragma once
// Analytics: the service is started once at start-up; the game's own events go out as the
// analytics event "custom_event" with a category, an action, a label and a number.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace comm::firebase_analytics {

// Starts the analytics service (later calls do nothing).
void init();
bool isStarted();
// Sends an analytics event with its fields; nothing while analytics is not started.
void reportEvent(const std::string& name, const platform::Json& fields = platform::Json::object());

// Tests only: back to not started.
void resetForTests();

}  // namespace comm::firebase_analytics

namespace comm_analytics {

// Sends "custom_event" {category, action, label, num}; nothing while analytics is not started.
// True when it was sent.
bool report(std::string_view category, std::string_view action, std::string_view label,
            std::optional<double> num = std::nullopt);

// report("report_once", action, label) once per installation: the event recorder remembers
// "report_once_<action>" (with "_<label>" when a label is given) once it was sent. Unsent
// (analytics not started), it is not remembered and goes out on a later call.
void reportOnce(std::string_view action, std::string_view label = {});
// "level_start" {level_name}: a level number or a dated puzzle's date.
void levelStarted(std::string_view levelName);
// A map level ends: "level_up" {level}, then "level_end" {level_name}.
void levelCompleted(int level);
// A dated puzzle ends: "level_end" {level_name} with its date text.
void levelCompleted(std::string_view levelName);

}  // namespace comm_analytics
