#pragma once
// A single-line text field over the game (x, y, w, h, text, font, size, isVisible, hasBackground, return key "done") with the events began, editing {text}, submitted and ended.
// Operations (arguments -> answer):
//   "create": {x, y, w, h, text, font, size, isVisible, hasBackground, returnKey} -> {id}; later events {phase, text}
//   "setText": {id, text}
//   "setFocus": {id} or {} to clear
//   "remove": {id}
// The desktop answers "not available" for now: it needs the display.
#include "platform/native/service.hpp"

namespace platform::native {

class TextField : public OpService {
 public:
  static std::unique_ptr<TextField> makeDesktop();
};

using DesktopTextField = NotAvailable<TextField>;
using ScriptedTextField = ScriptedOps<TextField>;

inline std::unique_ptr<TextField> TextField::makeDesktop() { return std::make_unique<DesktopTextField>("text-field"); }

}  // namespace platform::native
