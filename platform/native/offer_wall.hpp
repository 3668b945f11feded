#pragma once
// The Android offer wall: configure(appId, token), show(), and coins earned.
// Operations (arguments -> answer):
//   "configure": {appId, token}
//   "show": {} -> {coins}
//   "coins": {} -> {coins}    the coins earned there since the last ask
// The desktop answers "not available" for now: there is no offer wall on the desktop.
#include "platform/native/service.hpp"

namespace platform::native {

class OfferWall : public OpService {
 public:
  static std::unique_ptr<OfferWall> makeDesktop();
};

using DesktopOfferWall = NotAvailable<OfferWall>;
using ScriptedOfferWall = ScriptedOps<OfferWall>;

inline std::unique_ptr<OfferWall> OfferWall::makeDesktop() { return std::make_unique<DesktopOfferWall>("offer-wall"); }

}  // namespace platform::native
