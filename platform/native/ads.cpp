/*
 * Gives the ad enums their text names and implements two ad services behind one interface.
 * DesktopAds answers requests itself with fixed events, while ScriptedAds only logs requests and
 * leaves the events to the test's send() and sendConsent(). In both, init() and updateConsent()
 * set the listeners that later events go to, so they come first.
 */
#include "platform/native/ads.hpp"

#include "platform/core/console.hpp"

namespace platform::native {

const char* nameOf(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Banner: return "banner";
    case AdKind::RewardedVideo: return "rewardedVideo";
    case AdKind::RewardedInterstitial: return "rewardedInterstitial";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new enumerator has no name here.
  return "?";
}

const char* nameOf(AdPhase phase) {
  switch (phase) {
    case AdPhase::Init: return "init";
    case AdPhase::Loaded: return "loaded";
    case AdPhase::Failed: return "failed";
    case AdPhase::Displayed: return "displayed";
    case AdPhase::Reward: return "reward";
    case AdPhase::Closed: return "closed";
    case AdPhase::Refreshed: return "refreshed";
    case AdPhase::Hidden: return "hidden";
    case AdPhase::Dismissed: return "dismissed";
    case AdPhase::Other: return "other";
  }
  return "?";
}

const char* nameOf(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::NotRequired: return "notRequired";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "?";
}

std::unique_ptr<Ads> Ads::makeDesktop() { return std::make_unique<DesktopAds>(); }

void DesktopAds::init(const AdsOptions&, AdListener listener) {
  console::print("ads: no ads on this device; every load fails");
  // The listener has to be in place before Init is sent, as that event goes to it.
  listener_.set(std::move(listener));
  AdEvent ready;
  ready.phase = AdPhase::Init;
  listener_.send(ready);
}

// The failure carries the kind and unit of the request, so a listener can match it to its load.
void DesktopAds::load(AdKind kind, const std::string& unitId) {
  listener_.send(AdEvent{AdPhase::Failed, kind, unitId, "admob", true, "no fill"});
}

void DesktopAds::show(AdKind kind, const std::string&) {
  console::print(std::string("ads: no ") + nameOf(kind) + " to show");
}

void DesktopAds::updateConsent(const Json&, ConsentListener listener) {
  consent_.set(std::move(listener));
  consent_.send(ConsentEvent{AdPhase::Refreshed, false, ConsentStatus::NotRequired});
}

// Answers on the listener given to updateConsent(); the error flag says that there is no form to
// load.
void DesktopAds::loadConsentForm() { consent_.send(ConsentEvent{AdPhase::Loaded, true, ConsentStatus::NotRequired}); }

void DesktopAds::showConsentForm() { consent_.send(ConsentEvent{AdPhase::Dismissed, false, ConsentStatus::NotRequired}); }

void DesktopAds::showPrivacyOptionsForm() { notAvailable("ads", "the privacy options form"); }

// No Init event follows by itself: the test has to send one.
void ScriptedAds::init(const AdsOptions& options, AdListener listener) {
  log.record("init", Json{{"testMode", options.testMode}});
  listener_.set(std::move(listener));
}

// Recording a load does not make the unit loaded; only a Loaded event passed to send() does.
void ScriptedAds::load(AdKind kind, const std::string& unitId) {
  log.record("load", Json{{"kind", nameOf(kind)}, {"unit", unitId}});
}

void ScriptedAds::show(AdKind kind, const std::string& unitId) {
  log.record("show", Json{{"kind", nameOf(kind)}, {"unit", unitId}});
}

void ScriptedAds::updateConsent(const Json& formOptions, ConsentListener listener) {
  log.record("updateConsent", Json{{"options", formOptions}});
  consent_.set(std::move(listener));
}

// `loaded` is updated before the listener hears the event, so isLoaded() called from inside it
// already gives the new answer. A Loaded event with isError adds nothing, and events without a
// kind, such as Init, leave the set alone.
bool ScriptedAds::send(AdEvent event) {
  if (event.kind) {
    const std::pair<AdKind, std::string> unit{*event.kind, event.unitId};
    if (event.phase == AdPhase::Loaded && !event.isError) loaded.insert(unit);
    if (event.phase == AdPhase::Displayed || event.phase == AdPhase::Failed) loaded.erase(unit);
  }
  return listener_.send(std::move(event));
}

bool ScriptedAds::send(AdPhase phase, AdKind kind, const std::string& unitId, bool isError) {
  return send(AdEvent{phase, kind, unitId, "admob", isError, isError ? "scripted failure" : ""});
}

// Carries `status` as it stands at the call, so a test sets that field first.
bool ScriptedAds::sendConsent(AdPhase phase, bool isError) {
  return consent_.send(ConsentEvent{phase, isError, status});
}

int ScriptedAds::count(const std::string& op, AdKind kind) const {
  int n = 0;
  // Each comparison adds 0 or 1. The kind is read only when op matches, since calls such as
  // "hideBanner" are logged without one: two banner loads and one banner show give 2 for "load".
  for (const auto& c : log.calls()) n += c.op == op && c.args.value("kind", std::string()) == nameOf(kind);
  return n;
}

}  // namespace platform::native
