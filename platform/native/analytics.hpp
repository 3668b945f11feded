#pragma once
// Analytics: started by start-up; events by name with parameters ("custom_event",
// "screen_view", "login", "level_up", "level_end", ...).
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void start() = 0;
  virtual void logEvent(const std::string& name, Json params) = 0;
  static std::unique_ptr<Analytics> makeDesktop();
};

// Desktop: events are console lines prefixed "analytics: " (only after start).
class ConsoleAnalytics : public Analytics {
 public:
  void start() override;
  void logEvent(const std::string& name, Json params) override;

 private:
  bool started_ = false;
};

class ScriptedAnalytics : public Analytics {
 public:
  void start() override { calls.record("start"); }
  void logEvent(const std::string& name, Json params) override {
    calls.record("logEvent", Json{{"name", name}, {"params", std::move(params)}});
  }
  CallLog calls;
};

}  // namespace platform::native
