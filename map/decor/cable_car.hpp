#pragma once
// A cable-car line on the mountain island: cabins travelling one closed loop of waypoints for
// ever, evenly spaced, each hanging from its point and swinging gently, drawn in front of the
// cable on the way down and behind it on the way up. Pure decoration: no taps.
#include <string>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

namespace cable_car_circular {

struct Options {
  platform::Ref<platform::Group> parent{};     // required
  std::vector<platform::Point> rawPath{};       // the loop, in design units (x times W / 800)
  std::vector<platform::Point> leftCablePath{}, rightCablePath{};
  int carCount = 2;
  double speed = 100;         // units a second
  double swingAmount = 3;     // degrees
  std::string smoothMovement = "continuous";  // "continuous" or "true": linear; "gentle": in-out sine; else in-out quad
  double spriteScale = 1;
  double offsetY = 0;
  double cableWidth = 3;
  platform::Rgba cableColor{0.2, 0.2, 0.2, 1};
  bool drawCable = true;
};

class Cabin : public platform::Group {
 public:
  platform::Ref<platform::Group> car;  // the picture's group, swinging about the hanging point
  int current = 1, next = 2;           // 1-based loop points
  double phase = 0;
  bool moving = false;
  bool destroyed = false;
  int carId = 1;

  void start();  // nothing while moving or after destroy
  void stop();
  void destroy();

 private:
  friend platform::Ref<class System> create(const Options& options);
  void stretch();
  std::vector<platform::Point> path_;
  double speed_ = 100, swing_ = 3;
  std::string smooth_;
  platform::TimerHandle swingTimer_, startTimer_;
};

class System : public platform::Group {
 public:
  platform::Ref<platform::Group> cables;
  std::vector<platform::Ref<Cabin>> cars;
  std::vector<platform::Point> path;  // the loop in content units
  bool destroyed = false;

  void start();
  void stop();
  void destroy();
  void toggleCables();
  void setCableVisibility(bool visible);
};

// Builds the cables and the cabins (each started at once) and returns the system.
platform::Ref<System> create(const Options& options);

// The mountain island's line: its loop, its cable and its options.
Options mountainLine(const platform::Ref<platform::Group>& parent);

}  // namespace cable_car_circular
