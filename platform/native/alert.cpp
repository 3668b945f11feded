#include "platform/native/alert.hpp"

#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace platform::native {

namespace {
std::function<void(const AlertRequest&, AlertReply)>& standIn() {
  static std::function<void(const AlertRequest&, AlertReply)> fn;
  return fn;
}
}  // namespace
PV_TEST_RESET([] { standIn() = nullptr; })

void setAlertStandIn(std::function<void(const AlertRequest& alert, AlertReply reply)> fn) { standIn() = std::move(fn); }

std::unique_ptr<Alert> Alert::makeDesktop() { return std::make_unique<DesktopAlert>(); }

void DesktopAlert::show(const AlertRequest& alert, AlertReply reply) {
  if (auto& fn = standIn()) {
    fn(alert, std::move(reply));
    return;
  }
  std::string buttons;
  // Buttons OK and No append " [OK] [No]" to the line; an empty list appends nothing.
  for (const auto& b : alert.buttons) buttons += " [" + b + "]";
  console::print("alert: " + alert.title + ": " + alert.message + buttons + " (no alert on this device)");
  // Index 0 means no button, since pressed ones count from 1. A null reply only skips the answer.
  if (reply) later([reply = std::move(reply)] { reply(AlertAnswer{0}); });
}

}  // namespace platform::native
