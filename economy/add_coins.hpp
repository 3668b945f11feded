#pragma once
// Ways to get coins and spins outside play: the purchase dialog of the coin and spin packs
// (over the store layer, economy/iap.hpp), the coin rewards for rating the game, sharing it
// and signing in, the choice between the get-coins offers and the purchase dialog (go), and
// the cool-down of the wheel's video spin.
//
// Every coin reward is credited through coinsManager::update without a source. A reward that
// is paid after a wait (the rating's 10 s, the share's 9 s, the follow's 10 s) is written to
// the store "rewardsDue" the moment it is earned and taken off when it is paid, so a game
// killed inside the wait pays it at the next start (creditDueRewards).
#include <functional>
#include <optional>
#include <string>

#include "economy/hint_utils.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

namespace shareDialog {
class Dialog;
}

namespace AddCoins {

inline constexpr const char* kGetHintsOverlay = "popup_GetHints";
inline constexpr const char* kDueStore = "rewardsDue";
inline constexpr platform::Ms kRateRewardDelayMs = 10000;
inline constexpr platform::Ms kShareRewardDelayMs = 9000;
inline constexpr platform::Ms kFollowRewardDelayMs = 10000;

// --- Where to get coins --------------------------------------------------------------------

// Whether go opens the get-coins overlay: more than 2 offers open, or more than 1 while no
// rewarded video is ready.
bool offersBeatBuying(int offers, bool videoReady);
// The get-coins overlay (popup_GetHints, modal, no transition, method "all") when
// offersBeatBuying with HintUtils::countHintButtons(); else the purchase dialog over `group`.
void go(const platform::Ref<platform::Group>& group);
// The get-coins overlay, modal, without transition time; false when it is not there.
bool openGetHints();

// --- The purchase dialog -------------------------------------------------------------------

// The dialog of the four packs over `group` (dimmed at 0.3), its top at a sixth of the screen
// height. A price button buys its pack (iap::purchase); the pack is credited by the store
// layer, and here the reveal sound plays. The dialog stays open after a purchase; the close
// icon and the back key remove it. While it shows it holds the back key; closing it gives the
// key back to the screen's own handler.
class BuyDialog : public platform::Group {
 public:
  platform::Ref<platform::Shape> dim;
  platform::Ref<platform::Group> dialog;  // the frame and the rows, scaled by scale
  double scale = 1;
  double width = 670;  // before scale
  void close();

 private:
  friend platform::Ref<BuyDialog> showBuyDialog(const platform::Ref<platform::Group>& group);
  bool closed_ = false;
  // The screen's back-key handler while the dialog holds the key; given back at close.
  std::function<bool()> screenOnBack_;
  std::string screenOnBackId_;
};
platform::Ref<BuyDialog> showBuyDialog(const platform::Ref<platform::Group>& group);
// The price text of a pack: the store's localized price once known, else "$ " and the list
// price.
std::string priceText(int packIndex);
// The dialog's scale on this screen: 1, or 0.4 + 0.6 x content width / 800 under 720 units.
double dialogScale();

// --- Rewards -------------------------------------------------------------------------------

// The amount of coins as the reward texts word it ("30 قطعة ذهبية", "5 قطع ذهبية").
std::string coinsText(int amount);

// The rating request. With `direct`: only the platform's review prompt, while the player has
// not rated. Otherwise a dialog; with a reward (dropped while begLevel is 0) it promises that
// many coins for a five-star rating, paid once, 10 s after the positive answer.
void showRate(std::optional<int> reward = std::nullopt, bool direct = false);

// The share-the-game dialog over `parent`. With forCoins, the first share pays
// socialHintAward coins 9 s after the player picks a network (facebook is left out while
// fbNoInc is on). `onClosed` runs when the dialog's close icon is tapped.
platform::Ref<shareDialog::Dialog> showShareDialog(const platform::Ref<platform::Group>& parent, bool forCoins,
                                                   platform::Ref<platform::DisplayObject> dim = {},
                                                   std::function<void()> onClosed = {});

// The player profile popup that signIn opens: open(onClosed) shows it and calls onClosed
// once it has closed; playerName gives the signed-in player's name (empty: none). The friends
// subsystem installs them.
struct ProfilePopup {
  std::function<void(std::function<void()> onClosed)> open;
  std::function<std::string()> playerName;
};
void setProfilePopup(ProfilePopup popup);
// Opens the installed profile popup (onClosed once it has closed); false when none is
// installed.
bool showProfilePopup(std::function<void()> onClosed = {});
// Sign-in through the profile popup. When it closes with a player signed in: an account that
// was new on the server gets, once per installation, the congratulation (and the reward when
// one is given); anyone else a welcome back with their name.
void signIn(std::optional<int> reward = std::nullopt);

// A reward paid `delay` ms from now (and, should the game end first, at the next start):
// `kind` names it in the console and in the store of due rewards.
void payLater(const std::string& kind, int coins, platform::Ms delay);
// Start-up: pays the rewards a previous run earned and did not live to pay.
void creditDueRewards();

// --- The wheel's video spin ------------------------------------------------------------------

// Stores the time of the wheel video just shown (the network clock's local time, the
// device's before the first sync) in the setting wheelLastVid, written "%F-%T".
void recordWheelVideo();

// Nothing while the network clock has not synced. A zero span when no wheel video was
// recorded or wheelVideoSpan hours (default 2) have passed since; otherwise the negative
// span elapsed - cool-down, whose seconds callers negate for the wait. A recorded time later
// than now (the clock was moved back) counts as now and is stored so, so the wait is never
// longer than the cool-down.
std::optional<date> timeToWheelVideo();

// A player is signed in to the game's account (not the local guest).
bool isSignedIn();

void resetForTests();

}  // namespace AddCoins
