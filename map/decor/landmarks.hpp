#pragma once
// Three landmarks of the map's islands that answer taps and hide a coin treasure each: the
// windmill ("windmill"), the volcano ("volcano") and the leaning tower ("pisa"). In each the
// second counted tap shows the toast and the third pays, once in the player's life.
//
//   landmark   cool-down  coin start points around its origin (coin i from 1)   pays below fbRestored
//   windmill   1000 ms    a circle of radius 80, coin i at i x 36 degrees        80
//   volcano    1500 ms    a column going up, coin i 5 i above the centre         80
//   pisa       1000 ms    a column, coin i 80 - 15 i below the centre            1025
#include "map/decor/treasure.hpp"
#include "platform/display/display.hpp"

class Landmark : public platform::Group {
 public:
  treasure::Counter bonus;
  bool coolingDown = false;
  int tapCount() const { return bonus.tapCount; }

 protected:
  // Starts the cool-down; false when one is running.
  bool cool(platform::Ms time);
  // The treasure rule of one accepted tap.
  void GiveBonus();
  virtual std::vector<platform::Point> coinPoints(int coins) const = 0;
};

class Windmill : public Landmark {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    double x = 0, y = 0;
  };
  static constexpr platform::Ms kStartTime = 3000, kFastest = 500, kCoolDown = 1000;
  static platform::Ref<Windmill> create(const Options& options);

  platform::Ref<platform::Image> tower, blades;
  platform::Ms rotationTime = kStartTime;

 private:
  void turn();
  void tapped();
  std::vector<platform::Point> coinPoints(int coins) const override;
  platform::TweenHandle turning_;
};

class Volcano : public Landmark {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    double x = 0, y = 0;
  };
  static constexpr double kMaxFire = 2.5;
  static constexpr platform::Ms kCoolDown = 1500;
  static platform::Ref<Volcano> create(const Options& options);

  double fireScale = 1;
  std::vector<platform::Ref<platform::DisplayObject>> fires;
  platform::Ref<platform::DisplayObject> smoke;
  platform::Ref<platform::Shape> hitArea;

 private:
  void addFire();
  void tapped();
  std::vector<platform::Point> coinPoints(int coins) const override;
};

class pisa : public Landmark {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    double x = 0, y = 0;
  };
  static constexpr double kRest = -3, kPushed = 4, kLast = -8, kStep = 4;
  static constexpr platform::Ms kCoolDown = 1000, kSwayTime = 20000;
  static platform::Ref<pisa> create(const Options& options);

  platform::Ref<platform::Image> tower;
  bool pushed = false;  // the first tap has stopped the sway

 private:
  void tapped();
  std::vector<platform::Point> coinPoints(int coins) const override;
};
