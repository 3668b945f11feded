#pragma once
// Notifications. The start-up part: the notification that launched the app (launch data) and
// the events of notifications that arrive while it runs. The rest (push registration,
// permission, device token, scheduling local notifications) serves the ads-and-services
// subsystem.
#include <string>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/native/service.hpp"

namespace platform::native {

class Notifications {
 public:
  virtual ~Notifications() = default;
  // The notification that launched the app, or null.
  virtual Json launchData() = 0;
  // Arrival events while running: {type "local"|"remote", alert, custom, ...}.
  virtual void setListener(Reply listener) = 0;

  virtual void registerForPush() = 0;
  // options {permission, urgency, rationaleTitle, rationaleText} -> {granted [..]} later.
  virtual void requestPermission(Json options, Reply reply) = 0;
  virtual bool areEnabled() = 0;
  virtual std::string deviceToken() = 0;  // "unknown" when there is none
  virtual void cancelAll() = 0;
  // payload {alert, badge, sound, custom}
  virtual void schedule(double seconds, Json payload) = 0;
  static std::unique_ptr<Notifications> makeDesktop();
};

// Desktop: launch data from `--notification JSON`; scheduled notifications are logged and
// arrive as "local" events at their time (the in-game toast is the UI's); no push.
class DesktopNotifications : public Notifications {
 public:
  explicit DesktopNotifications(Json launch = nullptr) : launch_(std::move(launch)) {}
  ~DesktopNotifications() override { cancelAll(); }
  Json launchData() override { return launch_; }
  void setListener(Reply listener) override { *listener_ = std::move(listener); }
  void registerForPush() override {}
  void requestPermission(Json options, Reply reply) override;
  bool areEnabled() override { return true; }
  std::string deviceToken() override { return "unknown"; }
  void cancelAll() override;
  void schedule(double seconds, Json payload) override;
  static Json launchFromArgs(int argc, const char* const* argv);

 private:
  Json launch_;
  std::shared_ptr<Reply> listener_ = std::make_shared<Reply>();
  std::vector<TimerHandle> timers_;
};

class ScriptedNotifications : public Notifications {
 public:
  Json launchData() override {
    log.record("launchData");
    return launch;
  }
  void setListener(Reply listener) override {
    log.record("setListener");
    listener_ = std::move(listener);
  }
  void registerForPush() override { log.record("registerForPush"); }
  void requestPermission(Json options, Reply reply) override {
    log.record("requestPermission", std::move(options));
    permissions.add(std::move(reply));
  }
  bool areEnabled() override { log.record("areEnabled"); return enabled; }
  std::string deviceToken() override { log.record("deviceToken"); return token; }
  void cancelAll() override { log.record("cancelAll"); }
  void schedule(double seconds, Json payload) override {
    log.record("schedule", Json{{"seconds", seconds}, {"payload", std::move(payload)}});
  }
  // Delivers an arrival event to the listener.
  void arrive(Json event);

  CallLog log;
  Waiting<Json> permissions;  // requestPermission answers: {granted [..]}
  Json launch = nullptr;
  bool enabled = true;
  std::string token = "unknown";

 private:
  Reply listener_;
};

}  // namespace platform::native
