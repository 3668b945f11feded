#include "platform/native/alert.hpp"

#include "platform/core/console.hpp"

namespace platform::native {

std::unique_ptr<Alert> Alert::makeDesktop() { return std::make_unique<DesktopAlert>(); }

void DesktopAlert::show(const AlertRequest& alert, AlertReply reply) {
  std::string buttons;
  for (const auto& b : alert.buttons) buttons += " [" + b + "]";
  console::print("alert: " + alert.title + ": " + alert.message + buttons + " (no alert on this device)");
  if (reply) later([reply = std::move(reply)] { reply(AlertAnswer{0}); });
}

}  // namespace platform::native
