#pragma once
// The ad layers of the game on the platform's ads SDK: consent, the full-screen placements,
// the banner and the rewarded video. Each layer keeps its own state for the run; answers and
// ad events arrive later on the loop thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.hpp"

namespace Consent {

// Once per run: asks the consent service for the player's consent status and shows its form
// when the service says it is required.
void init();

// True when the player's consent status is "required" or "obtained": the home screen's side
// menu then offers the consent choices again.
bool shouldShowPrivacyButton();
// Loads the consent form again; the listener of init() shows it once it has loaded.
void showPrivacyOptions();

void resetForTests();

}  // namespace Consent

namespace comm_fullscreenAds {

// A full-screen ad network as the layer sees it.
class Network {
 public:
  virtual ~Network() = default;
  virtual std::string name() const = 0;
  // True when a showing ad of this network takes the back key.
  virtual bool onBackPressed() { return false; }
  virtual void pauseFullscreen() {}
  virtual void resumeFullscreen() {}
};

// The placements: "enterance" (the spelling is the placement's name), "P1", and on Android
// "BACK".
std::vector<std::string> placements();

// Initialises the networks; onShown gets the placement name each time one of its ads showed
// (the event "fullscreenAdShown" is recorded then).
void init(std::function<void(const std::string&)> onShown);
// Loads an ad for the placement unless one is loading or a fresh one is loaded. A name that is
// not a placement prints a line and does nothing.
void load(std::string_view placement);
// "", "loading" or "loaded".
std::string status(std::string_view placement);
bool isLoaded(std::string_view placement);
// Shows the placement's ad: a loaded one at once (a stale one, with checkFresh, is loaded
// again first and shows when ready); one not loaded is loaded and shown when ready, unless
// immediate, which then does nothing.
void show(std::string_view placement, bool immediate = false, bool checkFresh = false);
// When no full-screen ad showed within the last spanSec seconds: show(placement, true,
// checkFresh), and true.
bool showImmediateWithSpan(std::string_view placement, double spanSec, bool checkFresh = false);
void pause();
void resume();
bool isPaused();
// True when a showing full-screen ad consumed the back key.
bool onBackPressed();

// Adds a network behind the built-in one.
void addNetwork(std::shared_ptr<Network> network);

// The tracking-permission request before a placement, on iOS only: when the current level
// has reached idfaLevel (-1: never) and idfaPlacements names the placement, asks for the
// permission (the first time, when showMyIfdaPopup is on, after the game's own explanation,
// whose decline stops the requests for the run) and answers true; otherwise false.
bool showIDFA(std::string_view placement);

void resetForTests();

}  // namespace comm_fullscreenAds

namespace comm_bannerNetworks {

// The banner's height in content units (0 until the SDK told it).
double Height();
// Loads a banner without showing it, so a later show has one ready.
void load();
void show();
void hide();
bool isShowing();

// Pause or resume the banner of every banner network.
void pause();
void resume();
bool isPaused();

void resetForTests();

}  // namespace comm_bannerNetworks

namespace comm_videoNetworks {

// Once per run: initialises the rewarded-video network; onReward runs each time a video was
// watched to its reward.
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

// The placements of the rewarded interstitial ("P1").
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
// still open closes. Not loaded: it is loaded and, once loaded, plays without the offer.
void show(std::string_view placement);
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

namespace comm_offerwalls {

// Asks every configured offer wall for the coins earned there; onCoins gets each amount.
void refreshCoins(std::function<void(int)> onCoins);

// Configures every offer-wall network named by the configuration member offerwalls.
void configure();

// At least one offer-wall network is named by the configuration member offerwalls.
bool isEnabled();
// Gets the configured walls ready (configures them once per run).
void load();
// Opens the first configured wall; false when none opened.
bool show();

}  // namespace comm_offerwalls
