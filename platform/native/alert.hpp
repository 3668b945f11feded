#pragma once
// The system's alert: a title, a message and its buttons; the answer is the button pressed.
//
// The desktop has no system alert: it hands the alert to the stand-in the UI kit installs at
// start (its own dialog, which answers the button pressed); without one it prints the alert
// and answers "no button" (a device's alert that was dismissed answers the same). Tests install
// a ScriptedAlert and press a button.
#include <string>
#include <vector>

#include "platform/native/service.hpp"

namespace platform::native {

struct AlertRequest {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  Json toJson() const { return Json{{"title", title}, {"message", message}, {"buttons", buttons}}; }
};

struct AlertAnswer {
  int index = 0;  // the pressed button, counted from 1; 0: none (dismissed, or no alert)
};

using AlertReply = std::function<void(const AlertAnswer&)>;

class Alert {
 public:
  virtual ~Alert() = default;
  virtual void show(const AlertRequest& alert, AlertReply reply) = 0;
  static std::unique_ptr<Alert> makeDesktop();
};

// The desktop alert's stand-in: shows the alert and calls the reply once, with the button
// pressed (0: closed without one). nullptr removes it.
void setAlertStandIn(std::function<void(const AlertRequest& alert, AlertReply reply)> standIn);

class DesktopAlert : public Alert {
 public:
  void show(const AlertRequest& alert, AlertReply reply) override;
};

// Records each alert as "show" {title, message, buttons}; press() answers the oldest one.
class ScriptedAlert : public Alert {
 public:
  void show(const AlertRequest& alert, AlertReply reply) override {
    log.record("show", alert.toJson());
    waiting_.add(std::move(reply));
  }
  bool press(int index) { return waiting_.answer(AlertAnswer{index}); }
  std::size_t waiting() const { return waiting_.size(); }

  CallLog log;

 private:
  Waiting<AlertAnswer> waiting_;
};

}  // namespace platform::native
