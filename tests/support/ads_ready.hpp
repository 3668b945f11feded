#pragma once
// The ads SDK started and ready for loads: the wrapper starts it afresh, the SDK reports its
// start and needs no consent, so every load reaches the scripted SDK at once. Call it before
// the ad layers' init, which hand their listeners to the wrapper.
#include "platform/core/runtime.hpp"
#include "platform/native/ads.hpp"
#include "services/admob_wrapper.hpp"

namespace testing_support {

inline void adsReady(platform::native::ScriptedAds& ads) {
  comm_admobWrapper::resetForTests();
  ads.status = platform::native::ConsentStatus::NotRequired;
  comm_admobWrapper::initFullscreen(nullptr, {});
  platform::native::AdEvent started;
  started.phase = platform::native::AdPhase::Init;
  ads.send(started);
  platform::Runtime::current().advance(0);
}

}  // namespace testing_support
