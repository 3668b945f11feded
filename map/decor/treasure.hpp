#pragma once
// The coin treasures hidden in the map's decorations. Every treasure decoration counts the
// taps on itself; one counted tap shows the toast "💰💰💰" for 1000 ms and a later one records
// the treasure's key in coinsGiven and, while the world map scene exists and the level
// restored from a backup (fbRestored) is below the decoration's threshold, hands the map's
// giveCoins one start point per coin. A recorded key never pays again, on any decoration.
#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

class scene_map;

namespace treasure {

inline constexpr const char* kToast = "💰💰💰";
inline constexpr platform::Ms kToastTime = 1000;

// The coins of a treasure key in the configuration member secretCoins (0 when missing).
int secretCoins(const std::string& key);
// Whether the key is in coinsGiven.
bool paid(const std::string& key);
// The world map scene, while it exists (nullptr otherwise).
scene_map* mapScene();
// The level a backup restore wrote (0 when none).
int fbRestored();
void showToast();
// Records the key; then pays the points through the map scene when it exists and fbRestored
// is below the threshold. True when coins were handed on.
bool pay(const std::string& key, const std::vector<platform::Point>& points, int threshold);

// The counted taps of one decoration.
struct Counter {
  std::string key;
  int coins = 0;       // the treasure's coin count, read when the decoration is made
  int threshold = 80;  // fbRestored must be below this to pay
  int toastTap = 2, payTap = 3;
  bool needsScene = true;  // taps count only while the map scene exists
  int tapCount = 0;

  // Whether the decoration holds a treasure now (coins above 0, key unpaid).
  bool live() const;
  // Counts one tap when the rule lets it: the toast at toastTap, the payout at payTap from the
  // points `where` gives (called with the coin count). Returns the tap's number (0: not counted).
  int tap(const std::function<std::vector<platform::Point>(int coins)>& where);
};

// The small coin a treasure decoration shows on itself while its treasure is there
// ("res/ui2/coin_header.png" at scale 0.48, alpha 0.8); nullptr when it does not load.
platform::Ref<platform::Image> hintCoin(const platform::Ref<platform::Group>& parent, double x, double y);
// A counted tap: the coin hops (grows by 0.5, 30 right and 30 up, and back, in 600 ms).
void hop(const platform::Ref<platform::DisplayObject>& coin);
// The paying tap: the coin flies off (shrinks by 1, 110 right and 50 up, fading, 600 ms) and
// is removed.
void flyOff(const platform::Ref<platform::DisplayObject>& coin);

// The content point of a local point of obj.
platform::Point contentPoint(const platform::Ref<platform::DisplayObject>& obj, double lx = 0, double ly = 0);

}  // namespace treasure
