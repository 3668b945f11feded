#pragma once
// The to-and-fro of the map's vehicles (ships, the war island's car and tank, the war plane):
// a trip to a target at constant speed, a pause, a turn made by negating the horizontal scale,
// and, 150 ms later, the trip back to where the trip began, for ever unless told to move once.
#include <functional>

#include "platform/display/display.hpp"

namespace shuttle {

inline constexpr platform::Ms kSetOut = 150;

struct Rule {
  std::function<platform::Ms(double distance)> tripTime;
  // The pause before the turn, given the vehicle where the trip ended.
  std::function<platform::Ms(const platform::DisplayObject& vehicle)> pause;
  platform::Ms turnTime = 400;
  std::function<void()> beforeTrip;  // each trip's start (the plane resets its dip)
  std::function<void()> turned;      // after each turn
  std::function<bool()> oneMove;     // stop at the first target
};

// Whether x lies at or beyond either edge of the content width.
bool atEdge(double x);

// One trip of obj to target after delay; edgeX becomes where it began.
void moveTo(const platform::Ref<platform::DisplayObject>& obj, double& edgeX, double target, platform::Ms delay,
            const std::shared_ptr<const Rule>& rule);

}  // namespace shuttle
