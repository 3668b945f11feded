#pragma once
// Ships sailing the map's seas: slowly from one side to the other and back, rocking on a strip
// of moving waves. A tap plays the kind's sound; three taps on one ship pay the "ship"
// treasure once in the player's life.
//
// Shuttling: a leg from the current x to a target at 20 units a second; at its end, unless
// oneMove, a wait (none at or beyond a screen edge, else 700 ms), a turn by mirroring in
// 400 ms, and the leg back to where this one started, 150 ms later, for ever.
#include <optional>
#include <string>

#include "map/decor/treasure.hpp"

namespace shuttle {
struct Rule;
}
#include "platform/display/display.hpp"

class Ship : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    std::optional<double> x{}, toX{};
    double y = 0;
    std::optional<int> direction{};
    std::string n{};  // kind: "1" to "6", "pirate", "vike", "italy", "war"; empty: "1" to "5" at random
    bool oneMove = false;
    bool showCoin = false;
    bool onDark = false;             // registered for colorShipWaves
    std::optional<std::string> seaColor{};  // "#RRGGBB" of the waves; default the ocean colour
  };

  static constexpr double kSpeed = 0.02;  // units per ms
  static constexpr platform::Ms kEdgeWait = 700, kTurnTime = 400;
  static constexpr platform::Ms kCoolDown = 1200;
  static constexpr platform::Ms kWaveTime = 2500, kRockTime = 1000, kColorTime = 1000;

  static platform::Ref<Ship> create(const Options& options);

  // One leg of sailing to the target, after delay ms.
  void moveTo(double target, platform::Ms delay);
  // The waves of every registered ship into the dark ocean colour (or back), in 1000 ms or
  // at once; ships already in the wanted state are left alone.
  static void colorShipWaves(bool dark, bool atOnce);

  // The sound a kind's tap plays (empty for none).
  static std::string soundOf(const std::string& kind);

  int direction = 1;  // 1 sails right; anything else sails left
  std::string name;
  bool oneMove = false;
  bool onDark = false;
  double edgeX = 0;
  bool coolingDown = false;
  treasure::Counter bonus{"ship"};
  platform::Ref<platform::Image> ship, waves, hintCoin;

 private:
  bool tapped();
  std::shared_ptr<const shuttle::Rule> rule_;
};
