#pragma once
// A fish leaping out of the sea in arcs, again and again, with a splash ring where it leaves
// the water and one where it dives back in. A fish given coins hides the "fish" treasure: two
// taps pay them once in the player's life.
//
// A run is `steps` leaps, each starting 40 units beyond where the last one ended; then the
// fish starts again from its start. The first leap comes after startDelay, each next one 700 ms
// after the previous leap's second ring has ended.
#include <functional>
#include <optional>
#include <string>

#include "map/decor/treasure.hpp"
#include "platform/display/display.hpp"

class Fish : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    std::optional<double> x{};
    double y = 0;            // the water line
    std::optional<double> jump{};  // leap length; its sign gives the direction (absent: right)
    int steps = 1;
    double scale = 1.5;
    platform::Ms time = 1000;
    platform::Ms startDelay = 700;
    std::optional<int> n{};  // picture 1 to 23; default at random
    std::optional<std::string> color{};  // "#RRGGBB" of the rings; default the ocean colour
    std::optional<int> coins{};
  };
  // The options of a nature entry's record (x, y, jump, steps, scale, time, startDelay, n,
  // color, coins), with the parent given.
  static Options optionsFrom(const platform::Json& record, const platform::Ref<platform::Group>& parent);

  static constexpr double kHeight = 35, kStepGap = 40, kLow = 30, kTilt = 70;
  static constexpr platform::Ms kNextLeap = 700, kRingTime = 1000;

  // An empty group while the configuration member noFish is on.
  static platform::Ref<Fish> create(const Options& options);

  // One leap after delay; done runs when its second ring has ended.
  void jump(platform::Ms delay, std::function<void()> done);

  int direction = 1;
  int steps = 1;
  int step = 0;       // leaps left in the run
  double length = 80; // |jump|
  platform::Ms time = 1000;
  double lastEnd = 0;
  treasure::Counter bonus{"fish", 0, 80, 1, 2, false};
  platform::Ref<platform::Group> masked, fish;
  platform::Ref<platform::Image> picture;
  platform::Ref<platform::Shape> hitArea;

 private:
  void ring(double at, platform::Ms delay, std::function<void()> done);
  void leapOn();
  double ringR_ = 1, ringG_ = 1, ringB_ = 1;
};
