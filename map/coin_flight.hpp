#pragma once
// Coins flying into a coin counter, as the world map's treasures and the event maps' rewards
// show them. The coins are always credited before they fly (the caller credits them): the
// counter reads the balance less the coins still to land (`pending`), so leaving a scene
// mid-flight loses nothing, and a coin change elsewhere while it shows keeps it true.
#include <functional>
#include <vector>

#include "platform/display/display.hpp"

namespace coin_flight {

inline constexpr platform::Ms kStep = 250;         // between two coins popping in
inline constexpr platform::Ms kRewardedStep = 80;  // the same for a rewarded video's coins

// The counter: the header coin, a plus under it and the number beside it.
class CoinCounter : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;
    double x = 0, y = 0;   // where the coin's centre stands, in the parent
    double scale = 1;      // its full size
    double fontSize = 48;  // of the number
    int pending = 0;       // coins credited already that the number does not show yet
    bool shadow = false;   // a dark copy under the number, for a light backdrop
  };
  // Grows in from a tenth of its size, transparent.
  static platform::Ref<CoinCounter> create(const Options& o);

  platform::Ref<platform::Image> coin;
  platform::Ref<platform::Text> number, numberShadow;
  int pending = 0;  // credited, not landed
  int flying = 0;   // coins on their way
  double fullScale = 1;

  // The number: the balance less the pending coins.
  void refresh();
  void show(int balance);
  // A coin change announced elsewhere (its balance `coins`): the number follows it and the
  // coin sound plays.
  void balanceChanged(const platform::Json& change);
  // Where the coins aim, in content units: the coin at full size.
  platform::Point target() const;
  // Shrinks to a tenth and fades over 250 ms after 150 ms, then removes itself.
  void hide();
};

struct Flight {
  platform::Ref<CoinCounter> counter;
  platform::Ref<platform::Group> layer;  // where the coins fly
  std::vector<platform::Point> points;   // start points in content units; coin i from point i mod |points|
  int repeats = 1;                       // |points| x repeats coins fly
  int coinsPerFlight = 1;                // what each landing takes off `pending`
  platform::Ms step = kStep;             // coin i pops in after i x step, the last after (n + 3.5) x step
  // After the last coin has landed and gone (not when the layer goes first).
  std::function<void()> done;
};
// Flies the coins (their count is added to `flying`; `pending` is the caller's). A coin
// without art lands at once. With none left to fly, done runs at once.
void fly(const Flight& f);

// The balance as it stands, announced once (the coins were credited silently).
void announceBalance();

}  // namespace coin_flight
