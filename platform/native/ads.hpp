#pragma once
// The ads SDK: init with a handler of events {type, phase, provider, data, isError}; load, show and isLoaded per type; the banner; consent and the iOS tracking request.
// Operations (arguments -> answer):
//   "init": {options} -> events
//   "load": {type}
//   "show": {type}
//   "isLoaded": {type} -> {result}
//   "hide": {type}
//   "height": {} -> {result}
//   "consentUpdate": {options} -> {status}
//   "consentLoadForm": {}
//   "consentShowForm": {} -> {status}
//   "privacyOptionsForm": {}
//   "requestTracking": {} -> {status}
// The desktop answers "not available" for now: the placeholder ad scene needs the display.
#include "platform/native/service.hpp"

namespace platform::native {

class Ads : public OpService {
 public:
  static std::unique_ptr<Ads> makeDesktop();
};

using DesktopAds = NotAvailable<Ads>;
using ScriptedAds = ScriptedOps<Ads>;

inline std::unique_ptr<Ads> Ads::makeDesktop() { return std::make_unique<DesktopAds>("ads"); }

}  // namespace platform::native
