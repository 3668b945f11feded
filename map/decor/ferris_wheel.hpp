#pragma once
// A Ferris wheel turning on its stand, its twelve cabins upright while it turns. The
// fairground look (the amusement island) turns faster with every tap (10000, 5000, 2000,
// 1000 ms a turn), hides the "amusewheel" treasure (the toast at the second tap, the coins at
// the third) and at the fourth tap breaks off its stand and rolls away; the London look (the
// England island) only turns.
#include <vector>

#include "map/decor/treasure.hpp"
#include "platform/display/display.hpp"

class Wheel : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    double x = 0, y = 0;
    bool london = false;
  };
  static constexpr platform::Ms kStartTime = 10000, kRollTime = 2500;
  static constexpr double kScale = 1.2;
  static constexpr int kCabins = 12;

  static platform::Ref<Wheel> create(const Options& options);

  // From now on one clockwise turn every `time` ms (after delay), the cabins turning back as much.
  void setRotateSpeed(platform::Ms time, platform::Ms delay = 0);
  // One tap of the fairground wheel.
  void rotateAccelarate();
  void GiveBonus();

  bool london = false;
  platform::Ms rotationTime = kStartTime;
  platform::Ref<platform::Group> rotating;   // the wheel with its cabins
  platform::Ref<platform::Image> stand;
  std::vector<platform::Ref<platform::Image>> carts;
  treasure::Counter bonus{"amusewheel"};
  int tapCount() const { return bonus.tapCount; }

 private:
  void stopTurning();
  void breakOff();
  std::vector<platform::TweenHandle> turning_;
  double radius_ = 0;
};
