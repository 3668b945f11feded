#pragma once
// The e-mail compose sheet; callers fall back to a "mailto:" link through openURL.
// Operations (arguments -> answer):
//   "canShow": {} -> {result bool}
//   "show": {to, subject, body} -> {sent bool}
// The desktop answers "not available" for now: there is no compose sheet.
#include "platform/native/service.hpp"

namespace platform::native {

class Mail : public OpService {
 public:
  static std::unique_ptr<Mail> makeDesktop();
};

using DesktopMail = NotAvailable<Mail>;
using ScriptedMail = ScriptedOps<Mail>;

inline std::unique_ptr<Mail> Mail::makeDesktop() { return std::make_unique<DesktopMail>("mail"); }

}  // namespace platform::native
