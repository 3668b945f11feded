/*
 * Writes crash records and analytics events to the console, one line per call. The crash log
 * prints whether or not start() has run, while analytics stays silent until its start() sets
 * started_. Printing happens within the call; only onReady goes through later().
 */
#include "platform/native/crash_log.hpp"

#include "platform/core/console.hpp"
#include "platform/native/analytics.hpp"
#include "platform/services/json.hpp"

namespace platform::native {

std::unique_ptr<CrashLog> CrashLog::makeDesktop() { return std::make_unique<ConsoleCrashLog>(); }

void ConsoleCrashLog::start(std::function<void()> onReady) {
  console::print("crash: started");
  if (onReady) later(std::move(onReady));
}
void ConsoleCrashLog::log(const std::string& message) { console::print("crash: " + message); }
void ConsoleCrashLog::setUserId(const std::string& id) { console::print("crash: user " + id); }
void ConsoleCrashLog::setValue(const std::string& key, Json value) {
  // Key level with value 3 prints "crash: level = 3".
  console::print("crash: " + key + " = " + json::encode(value));
}
void ConsoleCrashLog::recordError(const std::string& message, int code, Json frames) {
  console::print("crash: error " + std::to_string(code) + ": " + message + " " + json::encode(frames));
}

std::unique_ptr<Analytics> Analytics::makeDesktop() { return std::make_unique<ConsoleAnalytics>(); }

void ConsoleAnalytics::start() {
  started_ = true;
  console::print("analytics: started");
}
void ConsoleAnalytics::logEvent(const std::string& name, Json params) {
  // Events before start() are dropped, not held back for it.
  if (!started_) return;
  console::print("analytics: " + name + " " + json::encode(params));
}

}  // namespace platform::native
