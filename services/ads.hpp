#pragma once
// The ad layers of the game on the ads SDK wrapper: consent, the network adapters and the
// placements, the full-screen ads, the banner waterfall, the rewarded video, the rewarded
// interstitial and the offer walls. Each layer keeps its own state for the run; answers and
// ad events arrive later on the loop thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.hpp"
#include "services/admob_wrapper.hpp"

namespace Consent {

// Once per run: asks the SDK for the player's consent status (through the wrapper, once the
// SDK has started) and shows its form when one is available and the status is not ruled out
// by consentConsiderStatus. The flow ends, whatever happens, by enabling ads in the wrapper:
// when the form is dismissed or hidden, fails, or at its time-outs (no status within 15 s, no
// form within 15 s, a form still open after 60 s, and 30 s after the start in any case).
void init();

// True when the player's consent status is "required" or "obtained": the home screen's side
// menu then offers the consent choices again.
bool shouldShowPrivacyButton();
// Loads the consent form again; the listener of init() shows it once it has loaded.
void showPrivacyOptions();

void resetForTests();

}  // namespace Consent

// An ad network as the placements and the facades see it: one set of operations whatever the
// network behind it. Every operation does nothing (or answers no) unless the network has it.
class AdNetwork {
 public:
  using OnFail = std::function<void(const std::string& network)>;
  virtual ~AdNetwork() = default;
  virtual std::string name() const = 0;
  // First call only: the network's full-screen events go to `listener`.
  virtual void init(comm_admobWrapper::AdListener) {}
  virtual void loadBanner(const std::string&) {}
  // onFail(name()) when the banner fails to come.
  virtual void showBanner(const std::string&, OnFail, const std::string&) {}
  virtual void hideBanner() {}
  virtual void resumeBanner() {}
  virtual void pauseBanner() {}
  virtual platform::native::BannerHeight heightInPixels(const std::string&) { return {}; }
  virtual void showIDFA(const std::string&) {}
  virtual void showFullscreen(const std::string&) {}
  virtual void loadFullscreen(const std::string&) {}
  virtual bool isloadedFullscreen(const std::string&) { return false; }
  // True when a showing ad of this network takes the back key.
  virtual bool onBackPressed() { return false; }
  virtual void pauseFullscreen() {}
  virtual void resumeFullscreen() {}
  virtual void initRewardedInterstitial(comm_admobWrapper::AdListener) {}
  virtual void loadRewardedInterstitial(const std::string&) {}
  virtual bool isLoadedRewardedInterstitial(const std::string&) { return false; }
  virtual void showRewardedInterstitial(const std::string&) {}
};

namespace comm_admobNetwork {
// The AdMob adapter ("Comm_AdMob"), on the wrapper.
std::shared_ptr<AdNetwork> get();
}  // namespace comm_admobNetwork

namespace comm_placement {

struct Entry {
  std::shared_ptr<AdNetwork> network;
  std::string id;  // the ad unit
  std::string status;
};

// A named slot with the networks and units to try, in order.
struct Placement {
  std::string name;
  std::vector<Entry> interstitials;
  std::size_t index = 1;  // the current entry, from 1
  bool toShow = false;    // shown as soon as it has loaded
  std::string status;     // "", "loading", "loaded" or "closed"

  // The entry at index, nullptr past the end.
  const Entry* getCurrent() const;
  void moveToNext() { ++index; }
  void moveToFirst() { index = 1; }
  bool includes(const std::string& unitId) const;
  std::vector<std::shared_ptr<AdNetwork>> getNetworks() const;
};

std::shared_ptr<Placement> create(std::string name, std::vector<std::pair<std::shared_ptr<AdNetwork>, std::string>> list);

}  // namespace comm_placement

namespace config_placements {

using Table = std::map<std::string, std::shared_ptr<comm_placement::Placement>, std::less<>>;
// Built once on first use from interstitialNetworks (picked once per run): "admob" adds the
// AdMob units; other names are skipped. Full-screen "enterance" and "P1" (and on Android
// "BACK", on crossBackPlacement); rewarded interstitial "P1".
const Table& fsPlacements();
const Table& rewardInterPlacements();
// The configuration member of a placement's parameter ("prob", "prob2"), "" when none.
std::string remoteConfParam(std::string_view placement, std::string_view param);
// The settings key of a placement's parameter ("answer"), "" when none.
std::string settingParam(std::string_view placement, std::string_view param);

void resetForTests();

}  // namespace config_placements

namespace comm_fullscreenAds {

// A full-screen ad network as the layer sees it.
using Network = AdNetwork;

// The placements: "enterance" (the spelling is the placement's name), "P1", and on Android
// "BACK".
std::vector<std::string> placements();

// Initialises every network of the placements; onShown gets the placement name each time
// one of its ads showed (the event "fullscreenAdShown" is recorded then).
void init(std::function<void(const std::string&)> onShown);
// Loads an ad for the placement unless one is loading or a fresh one is loaded; a failed load
// falls through to the placement's next network. A name that is not a placement prints a
// line and does nothing.
void load(std::string_view placement);
// "", "loading", "loaded" or "closed".
std::string status(std::string_view placement);
bool isLoaded(std::string_view placement);
// Shows the placement's ad: a loaded one at once (a stale one, with checkFresh, is loaded
// again first and shows when ready); one not loaded is loaded and shown when ready, unless
// immediate, which then does nothing. While another show waits for its load, the request is
// queued (not when immediate); the queue empties when an ad shows.
void show(std::string_view placement, bool immediate = false, bool checkFresh = false);
// When no full-screen ad showed within the last spanSec seconds: show(placement, true,
// checkFresh), and true.
bool showImmediateWithSpan(std::string_view placement, double spanSec, bool checkFresh = false);
// Whether a show waits for its load, and the placements queued behind it.
bool inFlight();
std::vector<std::string> queue();
void pause();
void resume();
bool isPaused();
// True when a showing full-screen ad consumed the back key.
bool onBackPressed();
// Called with the placement after each closed ad.
void setOnAdClosed(std::function<void(const comm_placement::Placement&)> hook);

// Adds a network behind the built-in ones.
void addNetwork(std::shared_ptr<Network> network);

// The tracking-permission request before a placement, on iOS only: when the current level
// has reached idfaLevel (-1: never) and idfaPlacements names the placement, asks for the
// permission (the first time, when showMyIfdaPopup is on, after the game's own explanation,
// whose decline stops the requests for the run) and answers true; otherwise false.
bool showIDFA(std::string_view placement);

void resetForTests();

}  // namespace comm_fullscreenAds

namespace comm_bannerNetworks {

// The waterfall's show is under way or done.
bool calledShowBanner();
// The banner's height in content units: by adsBannerCalc ("screen": the remote key
// banner_h_<pixel width>_<pixel height> over the pixel height; "legacy" on iOS: by the
// device), else the SDK's height plus adsBannerMargin.
double Height();
// Loads the first network's banner without showing it, so a later show has one ready.
void load();
// Shows a banner from the first network, falling through to the next one that does not fail;
// nothing while a show is under way.
void show(const std::string& position = "bottom");
void hide();
bool isVisible();

// Pause or resume the banner of every banner network.
void pause();
void resume();
bool isPaused();

void resetForTests();

}  // namespace comm_bannerNetworks

namespace comm_videoNetworks {

// Once per run: initialises the rewarded-video network; onReward runs each time a video was
// watched to its reward. A failed load is tried again while fewer than three errors came
// since the last shown video.
void init(std::function<void()> onReward);
// A video is loaded and ready to show.
bool isAvailable();
// Loads the next video unless one is loaded.
void load();
// Shows the loaded video; nothing when none is available.
void show();
// Called once, when the next shown video closes: whether it paid its reward.
void setCloseListener(std::function<void(bool rewarded)> onClosed);
void pause();
void resume();
bool isPaused();

void resetForTests();

}  // namespace comm_videoNetworks

namespace comm_rewardedInterstitial {

// Initialises every network of the placements (the module does so itself on first use).
void init(std::function<void(const std::string&)> onShown);

// The placements of the rewarded interstitial ("P1"). A failed load falls through to the
// placement's next network, as the full-screen ads do.
void load(std::string_view placement);
bool isLoaded(std::string_view placement);
// Whether the offer may be made now: not below the configured level, not within the spans
// after the last offer or full-screen ad; then yes when no full-screen ad is loaded, else
// by the placement's chances.
bool shouldShow(std::string_view placement, bool fullscreenLoaded);

inline constexpr const char* kOfferTitle = "مساعدات مجانيّة";
inline constexpr const char* kOfferCountdown = "الفيديو سيبدأ بعد %d...";
inline constexpr const char* kOfferDecline = "لا أريد";
inline constexpr platform::Ms kOfferTick = 900;
inline constexpr const char* kRewardTitle = "مبروك";
inline constexpr const char* kRewardText = "حصلت على %d قطعة ذهبية";
inline constexpr const char* kRewardButton = "إستلـم";
// Offers the placement's loaded ad: a popup that counts down (ticks of 900 ms over
// rewardedPreShowTime seconds) to the video, which then starts with the popup left open under
// it; its accepting button starts the video at once, its declining one records the refusal.
// When the ad paid its reward and has closed, the reward popup: its button hands the reward
// (rewardedInterVal coins) to the reward listener, or with no listener credits the coins
// itself (source "rewardedInterstitial") and closes the popup; without a reward the offer
// still open closes. Not loaded: it is loaded and, once loaded, plays without the offer
// (unless immediate); a show while another waits for its load is queued behind it.
void show(std::string_view placement, bool immediate = false, bool checkFresh = false);
// When no full-screen ad showed within the last spanSec seconds: show(placement, true,
// checkFresh).
void showImmediateWithSpan(std::string_view placement, double spanSec, bool checkFresh = false);
// The offer popup alone (show makes it for a loaded ad).
void preShow(std::string_view placement);
// The taker of the reward (its coin amount); nothing clears it.
void setRewardListener(std::function<void(int coins)> listener);
// A reward taken through the listener has been given: closes the reward popup.
void onRewardGranted();
// How the layer credits a reward itself (the coin balance lives above this layer; start-up
// installs it).
void setCoinsCreditor(std::function<void(int coins)> credit);

void resetForTests();

}  // namespace comm_rewardedInterstitial

// An offer-wall network.
class OfferWallNetwork {
 public:
  virtual ~OfferWallNetwork() = default;
  virtual std::string name() const = 0;
  virtual void configure() {}
  // False when the wall did not open.
  virtual bool show() { return false; }
  virtual void load() {}
  virtual void refreshCoins(std::function<void(int)>) {}
};

namespace comm_fyber {
// The "fyber" wall ("Fyber"): acts on Android only.
std::shared_ptr<OfferWallNetwork> get();
}  // namespace comm_fyber

namespace comm_offerwalls {

// The walls named by the configuration member offerwalls ("fyber"; others are skipped),
// fixed for the run on first use, each operation writing "offerwall <operation>".

// Asks every configured offer wall for the coins earned there; onCoins gets each amount
// above 0.
void refreshCoins(std::function<void(int)> onCoins);
// Configures every configured wall.
void configure();
// At least one wall is configured.
bool isEnabled();
// Every configured wall's load (configuring them first, once per run).
void load();
// Opens one wall, chosen by the cumulative weights of offerwallProb (in the order of
// offerwalls) against a draw from [0, 1); false when none was chosen or it did not open.
bool show();

void resetForTests();

}  // namespace comm_offerwalls
