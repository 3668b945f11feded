#pragma once
// Hidden coin treasures of the world map: decorations that pay a few coins once per
// installation when tapped a few times, and the map's payout, where coins fly from their start
// points into a coin counter at the top right. The first payout ever is followed by a popup
// that explains treasures, whose chest pays three coins more.
//
// The coins of a payout are credited in full (silently) when it starts; the flight only shows
// them landing one by one, and the balance is announced when the last one has landed or the
// map hides, so leaving the map mid-flight loses nothing.
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

class scene_map;

namespace treasures {

inline constexpr const char* kToast = "💰💰💰";
inline constexpr platform::Ms kToastTime = 1000;
inline constexpr const char* kChestKey = "treasure_tap";
inline constexpr int kChestCoins = 3;
inline constexpr const char* kExplainTitle = "إكتشفت كــنز !!";
inline constexpr const char* kExplainText = "\nأحسنت كشفت كنز من كنوز اللعبة\n\n\n\n\nبإنتظارك الكثير لتكتشفه!";
inline constexpr const char* kExplainButton = "رائــع 💰";
inline constexpr platform::Ms kStep = 250;          // between two coins popping in
inline constexpr platform::Ms kRewardedStep = 80;   // the same for the rewarded interstitial's coins

// What one treasure decoration hides: its key, when its taps show the toast and pay, and the
// restored level from which it pays nothing (the key is still recorded).
struct Rule {
  std::string key;
  int toastAt = 2;
  int payAt = 3;
  int paysBelow = 80;
};
// The rule of a treasure key ("ship", "fish", "windmill", "volcano", "pisa", "amusewheel",
// "car"); nothing for another key.
std::optional<Rule> ruleOf(const std::string& key);
// The coins of a decoration treasure from the configuration member secretCoins; nothing when
// the member has no number for it.
std::optional<int> secretCoins(const std::string& key);

// The tap counting of one treasure decoration. Made when the decoration is made: with the key
// already found, or without coins, it holds no treasure for the visit (hasTreasure false) and
// counts nothing.
class Counter {
 public:
  // coins: the decoration's coins (secretCoins of the key when not given). countWithoutMap:
  // count taps and record the key even when the world map scene does not exist (the fish).
  explicit Counter(Rule rule, std::optional<int> coins = std::nullopt, bool countWithoutMap = false);
  bool hasTreasure() const { return treasure_; }
  int taps() const { return taps_; }
  int coins() const { return coins_; }
  // One tap that the decoration's cool-down let through. At the toast tap shows the toast; at
  // the paying tap asks for the coins' start points (content units), records the key and,
  // while the restored level is below the rule's limit, pays them through the world map.
  // True when the tap was counted.
  bool tap(const std::function<std::vector<platform::Point>(int coins)>& startPoints);

 private:
  Rule rule_;
  int coins_ = 0;
  int taps_ = 0;
  bool treasure_ = false;
  bool countWithoutMap_ = false;
};

// The world map scene when it exists (a decoration elsewhere is not on the world map).
scene_map* worldMap();

// The payout: one coin per point, flying from the point into the counter; rewarded is true for
// the rewarded interstitial's coins (closer together, above every overlay, no explanation).
void giveCoins(scene_map& map, const std::vector<platform::Point>& points, bool rewarded);
// The coin counter of the map, made when missing; with onTop above every overlay.
platform::Ref<platform::Group> showCoins(scene_map& map, bool onTop);
// While the counter shows, a coin change elsewhere sets its number.
void updateCoins(scene_map& map, const platform::Json& change);
// The map hides: coins still in flight are announced with the balance.
void mapHidden(scene_map& map);
// The explanation popup, once per installation.
void showExplanation();

// Puts the payout into the map's hooks.
void install();

}  // namespace treasures
