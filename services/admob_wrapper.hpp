#pragma once
// The one module that talks to the ads SDK. It holds back every load until the SDK has
// started (or admobInitTimeout has passed) and the player's consent allows ads, turns the
// SDK's events into ad events for the listener of their kind, and keeps the banner's state.
//
// An ad event is the SDK's event as the listeners see it: `unitId` is the placement's ad
// unit; a reward is routed by the kind its unit was last shown as (a unit never shown as a
// rewarded interstitial pays through the rewarded video's listener).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/ads.hpp"

namespace comm_admobWrapper {

using platform::Json;
using AdListener = std::function<void(const platform::native::AdEvent&)>;
using ConsentListener = std::function<void(const platform::native::ConsentEvent&)>;

enum class BannerState { Invisible = 1, Visible = 2, Loading = 3, Loaded = 4 };

// Whether ads may be requested now: skipConsent, or the SDK's consent status (else the
// cached one, used while the SDK's is "unknown") is "obtained" or "notRequired". A status
// "required" or "unknown" never passes, whatever is cached.
bool canRequestAds();
// Runs the held-back loads in order and empties the queue, when the SDK has started and
// canRequestAds() holds; else nothing.
void runPendingCals();
// Queues a load ("loadBanner", "loadFullscreen", "loadVideo", "loadRewardedInterstitial");
// another name is refused with a console line.
void addPendingCall(const std::string& name, const std::string& unitId);
// The end of the consent flow: the first call runs the held-back loads; later calls nothing.
void enableAds();

// Starts the SDK (once) with the wrapper's event handler and arms the init time-out;
// interstitial events go to `listener`.
void initFullscreen(AdListener listener, platform::native::AdsOptions options);
void initVideo(AdListener listener);
void initRewardedInterstitial(AdListener listener);

// The iOS tracking-permission request; nothing waits for its answer.
void showIDFA();

// Gated loads.
void loadFullscreen(const std::string& unitId);
void loadBanner(const std::string& unitId);
void loadVideo(const std::string& unitId);
void loadRewardedInterstitial(const std::string& unitId);

// Shows (not gated); each remembers the kind its unit was shown as.
void showFullscreen(const std::string& unitId);
void showVideo(const std::string& unitId);
void showRewardedInterstitial(const std::string& unitId);

bool isLoadedInterstitial(const std::string& unitId);
bool isAvailable(const std::string& unitId);
bool isLoadedRewardedInterstitial(const std::string& unitId);

// The banner always stands at the bottom of the screen, whatever `position` says.
void showBanner(const std::string& unitId, AdListener listener, const std::string& position = "bottom");
void hideBanner();
platform::native::BannerHeight bannerHeight(const std::string& unitId);
BannerState bannerStatus();
BannerState bannerTargetStatus();

// Consent form: umpInit hands `options` to the SDK now when it has started, else when it
// starts; its events go to `listener` (the consent status of each is cached first).
void umpInit(const Json& options, ConsentListener listener);
void showConsentForm();
std::pair<platform::native::ConsentFormStatus, platform::native::ConsentStatus> getConsentFormStatus();
void loadConsentForm();
void showPrivacyOptionsForm();

bool inited();
bool isConsentFlowFinished();
std::size_t pendingCount();

void resetForTests();

}  // namespace comm_admobWrapper
