#pragma once
// The world map's payout of hidden coin treasures (the decorations that hide them count their
// own taps, see map/decor): coins fly from their start points into a coin counter at the top
// right, one coin per point (map/coin_flight). The rewarded interstitial's coins come the same way. The first
// payout ever is followed by a popup that explains treasures, whose chest pays three coins more.
//
// The coins of a payout are credited in full (silently) when it starts; the flight only shows
// them landing one by one, and the balance is announced when the last one has landed or the
// map hides, so leaving the map mid-flight loses nothing.
#include <vector>

#include "map/coin_flight.hpp"
#include "platform/display/display.hpp"

class scene_map;

namespace treasures {

inline constexpr const char* kChestKey = "treasure_tap";
inline constexpr int kChestCoins = 3;
inline constexpr const char* kExplainTitle = "إكتشفت كــنز !!";
inline constexpr const char* kExplainText = "\nأحسنت كشفت كنز من كنوز اللعبة\n\n\n\n\nبإنتظارك الكثير لتكتشفه!";
inline constexpr const char* kExplainButton = "رائــع 💰";
using coin_flight::kRewardedStep;  // for the rewarded interstitial's coins
using coin_flight::kStep;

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
