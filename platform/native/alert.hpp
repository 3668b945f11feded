#pragma once
// A native alert (title, message, buttons) answering the index of the pressed button.
// Operations (arguments -> answer):
//   "show": {title, message, buttons [..]} -> {index} (1-based)
// The desktop answers "not available" for now: the in-game dialog belongs to the UI kit.
#include "platform/native/service.hpp"

namespace platform::native {

class Alert : public OpService {
 public:
  static std::unique_ptr<Alert> makeDesktop();
};

using DesktopAlert = NotAvailable<Alert>;
using ScriptedAlert = ScriptedOps<Alert>;

inline std::unique_ptr<Alert> Alert::makeDesktop() { return std::make_unique<DesktopAlert>("alert"); }

}  // namespace platform::native
