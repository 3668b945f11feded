/*
 * Holds ad loads back until the SDK has started and consent allows ads, and passes the SDK's
 * events to the listener registered for their kind. A load that comes too early is stored by name
 * and unit, then replayed through the same name table once onInit or enableAds finds both
 * conditions met. One State, created on first use, holds the listeners, the queue, the banner's
 * actual and wanted state and the consent data. initFullscreen is the call that starts the SDK, so
 * queued loads wait for it; umpInit may come earlier, because its options are kept until the
 * start.
 */
#include "services/admob_wrapper.hpp"

#include <map>
#include <memory>
#include <optional>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

namespace comm_admobWrapper {
namespace {

using platform::native::AdEvent;
using platform::native::AdKind;
using platform::native::AdPhase;
using platform::native::Ads;
using platform::native::ConsentEvent;
using platform::native::ConsentStatus;

void print(const std::string& line) { platform::console::print("AdMob Wrapper: " + line); }

struct State {
  bool sdkStarted = false;
  bool inited = false;
  // Set by enableAds, or by onInit when ads are already allowed; once it is set, enableAds returns
  // without replaying the queue.
  bool consentFlowFinished = false;
  std::vector<std::pair<std::string, std::string>> pendingCalls;  // {operation, unit}
  // Options of an umpInit call made before the SDK started; a second early call overwrites the
  // first.
  std::optional<Json> pendingUmpInfo;
  AdListener interstitial, rewardedVideo, banner, rewardedInterstitial;
  ConsentListener ump;
  std::map<std::string, AdKind> shownAs;  // the kind each unit was last shown as
  // bannerStatus is what the banner is doing, bannerTarget what was last asked for; onBannerEvent
  // settles a load's result by comparing the two.
  BannerState bannerStatus = BannerState::Invisible;
  BannerState bannerTarget = BannerState::Invisible;
  std::optional<bool> nonPersonalized;  // as last told to the SDK
  platform::TimerHandle initTimeout;
  platform::Lifetime lifetime_;  // last: the time-out ends with the state
};
// The state sits behind a pointer so that a reset can destroy it whole, timer included; the next
// state() call builds a new one.
std::unique_ptr<State>& slot() {
  static std::unique_ptr<State> s;
  return s;
}
State& state() {
  auto& s = slot();
  if (!s) s = std::make_unique<State>();
  return *s;
}

Ads& sdk() { return platform::native::get<Ads>(); }

bool consentAllows(ConsentStatus status) { return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired; }

// A null value, as canRequestAds writes to clear the cache, equals neither text and so counts as
// no consent.
bool cachedAllows() {
  const Json cached = app_settings::get(app_settings::cachedConsentStatus);
  return cached == "obtained" || cached == "notRequired";
}

// Whether the player's consent covers personalised ads: the SDK's status, or the cached one
// while the SDK knows none yet. skipConsent never stands in for it.
bool personalisedAllowed() {
  const ConsentStatus status = sdk().consentStatus();
  if (consentAllows(status)) return true;
  return status == ConsentStatus::Unknown && cachedAllows();
}

// Every load the SDK sees says whether it may be personalised.
void sdkLoad(AdKind kind, const std::string& unitId) {
  const bool npa = !personalisedAllowed();
  State& s = state();
  // While the optional is empty it differs from both true and false, so the first load sends the
  // flag in either case; later loads send it only after a change.
  if (s.nonPersonalized != npa) {
    s.nonPersonalized = npa;
    sdk().setNonPersonalized(npa);
  }
  // The flag goes out before the load, so that this request already falls under it.
  sdk().load(kind, unitId);
}

void doLoadBanner(const std::string& unitId) {
  State& s = state();
  // Only an invisible banner starts a load; a repeated call while one is loading, loaded or on
  // screen does nothing.
  if (s.bannerStatus != BannerState::Invisible) return;
  s.bannerStatus = BannerState::Loading;
  // A wanted Visible is kept: showBanner sets it before loading, and lowering it to Loaded here
  // would keep the arriving banner off the screen.
  if (s.bannerTarget != BannerState::Visible) s.bannerTarget = BannerState::Loaded;
  sdkLoad(AdKind::Banner, unitId);
}

using Operation = void (*)(const std::string&);
// Maps the names carried by queued calls to the loads that run them. The entries go straight to
// the SDK, not through the gated public functions, so a replayed call can't land in the queue
// again.
const std::map<std::string, Operation, std::less<>>& callMap() {
  static const std::map<std::string, Operation, std::less<>> m{
      {"loadBanner", doLoadBanner},
      {"loadFullscreen", [](const std::string& u) { sdkLoad(AdKind::Interstitial, u); }},
      {"loadVideo", [](const std::string& u) { sdkLoad(AdKind::RewardedVideo, u); }},
      {"loadRewardedInterstitial", [](const std::string& u) { sdkLoad(AdKind::RewardedInterstitial, u); }},
  };
  return m;
}

// at() throws for a name missing from callMap, so each public load has to pass one of the table's
// keys.
void gated(const std::string& name, const std::string& unitId) {
  if (state().inited && canRequestAds()) {
    callMap().at(name)(unitId);
    return;
  }
  addPendingCall(name, unitId);
}

void onConsentEvent(const ConsentEvent& e) {
  // An Unknown status isn't stored, so an event without an answer leaves the last cached answer in
  // place.
  if (e.status != ConsentStatus::Unknown) {
    // Only a shortcut for the next start (which otherwise waits for this answer again): it goes
    // with the settings' next write instead of a write of its own a few frames after the start's.
    app_settings::setWithNextWrite(app_settings::cachedConsentStatus, platform::native::nameOf(e.status));
    print(std::string("Cached from UMP event: ") + platform::native::nameOf(e.status));
  }
  // Called through a copy, so a listener that replaces itself with umpInit isn't destroyed while
  // it runs.
  if (auto fn = state().ump) fn(e);
}

void startConsentUpdate(const Json& options) { sdk().updateConsent(options, onConsentEvent); }

// Runs for the SDK's Init event or for the one the time-out makes, whichever comes first; the
// inited check turns the other into nothing.
void onInit() {
  State& s = state();
  if (s.inited) return;
  s.inited = true;
  s.initTimeout.cancel();
  print("SDK Initialized");
  if (s.pendingUmpInfo) {
    const Json options = std::move(*s.pendingUmpInfo);
    // The slot is emptied before the update starts, so events raised by that call find no leftover
    // request.
    s.pendingUmpInfo.reset();
    startConsentUpdate(options);
  }
  if (canRequestAds()) {
    // The later enableAds call of the consent flow then returns early; the replay it would have
    // done happens below.
    s.consentFlowFinished = true;
    print("Cached consent found, enabling ads immediately");
  }
  runPendingCals();
}

// Settles the banner's status from a load result and the target at that moment. Example:
// showBanner on an invisible banner sets the target to Visible and the load sets the status to
// Loading, so the Loaded event shows it. If hideBanner came in between, the target is Invisible
// and the same event leaves the banner hidden.
void onBannerEvent(const AdEvent& e) {
  State& s = state();
  if (e.phase == AdPhase::Loaded || e.phase == AdPhase::Refreshed) {
    if (e.isError) {
      s.bannerStatus = BannerState::Invisible;
    } else if (s.bannerTarget == BannerState::Visible) {
      s.bannerStatus = BannerState::Visible;
      sdk().show(AdKind::Banner, e.unitId);
    } else if (s.bannerTarget == BannerState::Loaded) {
      s.bannerStatus = BannerState::Loaded;
    } else {
      s.bannerStatus = BannerState::Invisible;
    }
  } else if (e.phase == AdPhase::Failed) {
    // The target is kept after a failure, so a request to show still stands for the next load.
    s.bannerStatus = BannerState::Invisible;
  } else if (e.phase == AdPhase::Hidden) {
    // A hide reported by the SDK also drops the target, so a later refresh doesn't bring the
    // banner back.
    s.bannerStatus = s.bannerTarget = BannerState::Invisible;
  }
}

void onSdkEvent(const AdEvent& sdkEvent) {
  if (sdkEvent.phase == AdPhase::Init) {
    onInit();
    return;
  }
  if (!sdkEvent.kind) return;
  AdEvent e = sdkEvent;
  State& s = state();
  if (e.phase == AdPhase::Reward) {
    // The kind the SDK put on a reward is overwritten here, so the show functions have to call
    // remember before they call the SDK.
    auto it = s.shownAs.find(e.unitId);
    const bool ri = it != s.shownAs.end() && it->second == AdKind::RewardedInterstitial;
    e.kind = ri ? AdKind::RewardedInterstitial : AdKind::RewardedVideo;
  }
  AdListener listener;
  switch (*e.kind) {
    case AdKind::Interstitial: listener = s.interstitial; break;
    case AdKind::RewardedInterstitial: listener = s.rewardedInterstitial; break;
    case AdKind::RewardedVideo: listener = s.rewardedVideo; break;
    case AdKind::Banner:
      // The state is settled before the listener hears of the event, so a listener that calls
      // showBanner after a failure finds the status Invisible and can load again.
      onBannerEvent(e);
      listener = s.banner;
      break;
  }
  if (listener) listener(e);
}

void remember(const std::string& unitId, AdKind kind) { state().shownAs[unitId] = kind; }

}  // namespace

bool canRequestAds() {
  if (app_configuration::get(app_configuration::skipConsent) == Json(true)) return true;
  // The question has a side effect: with clearCachedConsent on, each call that gets this far wipes
  // the cached status, so only the SDK's own status can pass.
  if (app_configuration::get(app_configuration::clearCachedConsent) == Json(true))
    app_settings::set(app_settings::cachedConsentStatus, nullptr);
  return personalisedAllowed();
}

void runPendingCals() {
  State& s = state();
  if (!s.inited || !canRequestAds()) return;
  // The queue is moved out before the loop, so a call queued during the replay goes into the
  // emptied queue and doesn't disturb the iteration.
  auto calls = std::move(s.pendingCalls);
  s.pendingCalls.clear();
  for (const auto& [name, unit] : calls) callMap().at(name)(unit);
}

void addPendingCall(const std::string& name, const std::string& unitId) {
  // Names are checked on entry so that the at() lookup in runPendingCals can't throw.
  if (!callMap().count(name)) {
    print("Warning - Attempted to queue unknown function: " + name);
    return;
  }
  state().pendingCalls.emplace_back(name, unitId);
}

void enableAds() {
  State& s = state();
  if (s.consentFlowFinished) return;
  // Set even when the SDK hasn't started or consent refuses. The queue then stays as it is, and
  // onInit replays it if only the start was lacking.
  s.consentFlowFinished = true;
  runPendingCals();
}

void initFullscreen(AdListener listener, platform::native::AdsOptions options) {
  State& s = state();
  // Each call replaces the listener; the SDK's start and the time-out belong to the first call
  // only.
  s.interstitial = std::move(listener);
  if (s.sdkStarted) return;
  s.sdkStarted = true;
  sdk().init(options, onSdkEvent);
  const Json timeout = app_configuration::get(app_configuration::admobInitTimeout);
  // For "xxx", a value that isn't a number, zero or less, no timer is armed and the wrapper waits
  // for the SDK's own event without limit.
  if (timeout == "xxx" || !timeout.is_number() || timeout.get<double>() <= 0) return;
  // A silent SDK would hold the queue forever, so the timer sends an Init event through the normal
  // handler.
  s.initTimeout = platform::Runtime::current().after(platform::Owner(s.lifetime_), platform::Ms(timeout.get<double>()), [] {
    if (state().inited) return;
    print("Init timeout triggered");
    AdEvent bare;
    bare.phase = AdPhase::Init;
    onSdkEvent(bare);
  });
}

void initVideo(AdListener listener) { state().rewardedVideo = std::move(listener); }
void initRewardedInterstitial(AdListener listener) { state().rewardedInterstitial = std::move(listener); }

void showIDFA() { sdk().requestTracking(); }

void loadFullscreen(const std::string& unitId) { gated("loadFullscreen", unitId); }
void loadBanner(const std::string& unitId) { gated("loadBanner", unitId); }
void loadVideo(const std::string& unitId) { gated("loadVideo", unitId); }
void loadRewardedInterstitial(const std::string& unitId) { gated("loadRewardedInterstitial", unitId); }

void showFullscreen(const std::string& unitId) {
  remember(unitId, AdKind::Interstitial);
  sdk().show(AdKind::Interstitial, unitId);
}
void showVideo(const std::string& unitId) {
  remember(unitId, AdKind::RewardedVideo);
  sdk().show(AdKind::RewardedVideo, unitId);
}
void showRewardedInterstitial(const std::string& unitId) {
  remember(unitId, AdKind::RewardedInterstitial);
  sdk().show(AdKind::RewardedInterstitial, unitId);
}

bool isLoadedInterstitial(const std::string& unitId) { return sdk().isLoaded(AdKind::Interstitial, unitId); }
bool isAvailable(const std::string& unitId) { return sdk().isLoaded(AdKind::RewardedVideo, unitId); }
bool isLoadedRewardedInterstitial(const std::string& unitId) {
  return sdk().isLoaded(AdKind::RewardedInterstitial, unitId);
}

void showBanner(const std::string& unitId, AdListener listener, const std::string&) {
  State& s = state();
  remember(unitId, AdKind::Banner);
  s.banner = std::move(listener);
  s.bannerTarget = BannerState::Visible;
  // A loaded banner is shown now, one still loading is shown by onBannerEvent on arrival, and
  // otherwise a gated load is asked for. If that load is queued, the target stays Visible until it
  // runs.
  if (s.bannerStatus == BannerState::Loaded) {
    s.bannerStatus = BannerState::Visible;
    sdk().show(AdKind::Banner, unitId);
  } else if (s.bannerStatus != BannerState::Loading) {
    loadBanner(unitId);
  }
}

void hideBanner() {
  State& s = state();
  s.bannerTarget = s.bannerStatus = BannerState::Invisible;
  sdk().hideBanner();
}

platform::native::BannerHeight bannerHeight(const std::string& unitId) { return sdk().bannerHeight(unitId); }
BannerState bannerStatus() { return state().bannerStatus; }
BannerState bannerTargetStatus() { return state().bannerTarget; }

void umpInit(const Json& options, ConsentListener listener) {
  State& s = state();
  // Stored before the update starts, so that events raised during the call already reach it.
  s.ump = std::move(listener);
  if (s.inited) {
    startConsentUpdate(options);
  } else {
    s.pendingUmpInfo = options;
  }
}

void showConsentForm() { sdk().showConsentForm(); }
std::pair<platform::native::ConsentFormStatus, ConsentStatus> getConsentFormStatus() {
  return {sdk().consentFormStatus(), sdk().consentStatus()};
}
void loadConsentForm() { sdk().loadConsentForm(); }
void showPrivacyOptionsForm() { sdk().showPrivacyOptionsForm(); }

bool inited() { return state().inited; }
bool isConsentFlowFinished() { return state().consentFlowFinished; }
std::size_t pendingCount() { return state().pendingCalls.size(); }

void resetForTests() { slot().reset(); }
PV_TEST_RESET(resetForTests)

}  // namespace comm_admobWrapper
