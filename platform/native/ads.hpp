#pragma once
// The ads SDK: the banner, the interstitial (full-screen), the rewarded video and the
// rewarded interstitial, each by ad unit id; the consent form; and the iOS tracking request.
//
// The SDK is started once with one listener, which hears every ad event from then on, later,
// on the loop thread: Init once the SDK is ready, then per unit Loaded or Failed after a
// load, Displayed, Reward (the rewarded kinds), Closed after a show; the banner also
// Refreshed and Hidden. isLoaded() and bannerHeight() answer at once.
//
// The consent form is the SDK's own: updateConsent() asks for the player's consent status
// and answers on its listener with Refreshed (or Failed); consentStatus() and
// consentFormStatus() then tell whether a form is needed; loadConsentForm() answers Loaded
// (isError when it could not), showConsentForm() answers Dismissed or Hidden.
//
// The desktop is an SDK without ads: it starts, needs no consent, and every load fails (no
// fill). Tests install ScriptedAds, which records the calls and sends the events they say.
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/native/service.hpp"

namespace platform::native {

enum class AdKind { Interstitial, Banner, RewardedVideo, RewardedInterstitial };
// "interstitial", "banner", "rewardedVideo", "rewardedInterstitial".
const char* nameOf(AdKind kind);

enum class AdPhase { Init, Loaded, Failed, Displayed, Reward, Closed, Refreshed, Hidden, Dismissed, Other };
// "init", "loaded", "failed", "displayed", "reward", "closed", "refreshed", "hidden",
// "dismissed", "other".
const char* nameOf(AdPhase phase);

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
// "unknown", "required", "notRequired", "obtained".
const char* nameOf(ConsentStatus status);

enum class ConsentFormStatus { Unknown, Available, Unavailable };

struct AdEvent {
  AdPhase phase = AdPhase::Other;
  std::optional<AdKind> kind;  // none for Init
  std::string unitId;
  std::string provider = "admob";
  bool isError = false;
  std::string errorMessage;
};

struct ConsentEvent {
  AdPhase phase = AdPhase::Refreshed;  // Refreshed, Loaded, Dismissed, Hidden or Failed
  bool isError = false;
  ConsentStatus status = ConsentStatus::Unknown;  // the status the SDK knows now
};

struct AdsOptions {
  bool testMode = false;
};

// The banner's height as the SDK reports it for a unit (content units); `extra` is the
// second value some SDKs give beside it, 0 when none.
struct BannerHeight {
  double height = 0;
  double extra = 0;
};

using AdListener = std::function<void(const AdEvent&)>;
using ConsentListener = std::function<void(const ConsentEvent&)>;

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void init(const AdsOptions& options, AdListener listener) = 0;
  virtual void load(AdKind kind, const std::string& unitId) = 0;
  // Shows a loaded ad of that kind at once; the banner stands at the bottom of the screen.
  virtual void show(AdKind kind, const std::string& unitId) = 0;
  virtual bool isLoaded(AdKind kind, const std::string& unitId) const = 0;
  virtual void hideBanner() = 0;
  virtual BannerHeight bannerHeight(const std::string& unitId) const = 0;

  virtual void updateConsent(const Json& formOptions, ConsentListener listener) = 0;
  virtual ConsentStatus consentStatus() const = 0;
  virtual ConsentFormStatus consentFormStatus() const = 0;
  virtual void loadConsentForm() = 0;
  virtual void showConsentForm() = 0;
  virtual void showPrivacyOptionsForm() = 0;
  // Asks iOS for the tracking permission; nothing waits for the answer.
  virtual void requestTracking() = 0;
  // Later loads ask for ads that are not personalised (on) or may be (off).
  virtual void setNonPersonalized(bool on) = 0;

  static std::unique_ptr<Ads> makeDesktop();
};

class DesktopAds : public Ads {
 public:
  void init(const AdsOptions& options, AdListener listener) override;
  void load(AdKind kind, const std::string& unitId) override;
  void show(AdKind kind, const std::string& unitId) override;
  bool isLoaded(AdKind, const std::string&) const override { return false; }
  void hideBanner() override {}
  BannerHeight bannerHeight(const std::string&) const override { return {}; }
  void updateConsent(const Json& formOptions, ConsentListener listener) override;
  ConsentStatus consentStatus() const override { return ConsentStatus::NotRequired; }
  ConsentFormStatus consentFormStatus() const override { return ConsentFormStatus::Unavailable; }
  void loadConsentForm() override;
  void showConsentForm() override;
  void showPrivacyOptionsForm() override;
  void requestTracking() override {}
  void setNonPersonalized(bool) override {}

 private:
  EventSink<AdEvent> listener_;
  EventSink<ConsentEvent> consent_;
};

// Records every call in `log` ("init", "load" {kind, unit}, "show" {kind, unit}, "hideBanner",
// "updateConsent" {options}, "loadConsentForm", "showConsentForm", "showPrivacyOptionsForm",
// "requestTracking"); the test sends the SDK's events. Loaded and Displayed events keep
// isLoaded() true and false as a real SDK would.
class ScriptedAds : public Ads {
 public:
  void init(const AdsOptions& options, AdListener listener) override;
  void load(AdKind kind, const std::string& unitId) override;
  void show(AdKind kind, const std::string& unitId) override;
  bool isLoaded(AdKind kind, const std::string& unitId) const override { return loaded.count({kind, unitId}) != 0; }
  void hideBanner() override { log.record("hideBanner"); }
  BannerHeight bannerHeight(const std::string&) const override { return banner; }
  void updateConsent(const Json& formOptions, ConsentListener listener) override;
  ConsentStatus consentStatus() const override { return status; }
  ConsentFormStatus consentFormStatus() const override { return formStatus; }
  void loadConsentForm() override { log.record("loadConsentForm"); }
  void showConsentForm() override { log.record("showConsentForm"); }
  void showPrivacyOptionsForm() override { log.record("showPrivacyOptionsForm"); }
  void requestTracking() override { log.record("requestTracking"); }
  void setNonPersonalized(bool on) override { nonPersonalized = on; }

  // Sends an ad event to the init listener (false before init).
  bool send(AdEvent event);
  bool send(AdPhase phase, AdKind kind, const std::string& unitId, bool isError = false);
  // Sends a consent event to the updateConsent listener; it carries `status`.
  bool sendConsent(AdPhase phase, bool isError = false);
  // How many calls of op ("load", "show") were made for that kind.
  int count(const std::string& op, AdKind kind) const;

  CallLog log;
  std::set<std::pair<AdKind, std::string>> loaded;
  BannerHeight banner;
  ConsentStatus status = ConsentStatus::Unknown;
  ConsentFormStatus formStatus = ConsentFormStatus::Unknown;
  bool nonPersonalized = false;  // as the last setNonPersonalized said

 private:
  EventSink<AdEvent> listener_;
  EventSink<ConsentEvent> consent_;
};

}  // namespace platform::native
