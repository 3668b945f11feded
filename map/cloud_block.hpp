#pragma once
// The curtain of clouds that closes the top of a map beyond the last level it shows, with the
// head pins of the friends already further ahead hanging in it. Four cloud pictures rest just
// outside the screen's edges; show slides them in and lets the curtain breathe, hide slides
// them out again. The players are read once, when the curtain is made.
//
// A tap on the curtain while the board is the current scene removes it; any other tap passes on.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

class HeadPointer;

class CloudBlock : public platform::Group {
 public:
  static constexpr const char* kBottom = "res/ui2/map/cloud_bottom.png";
  static constexpr const char* kLeft = "res/ui2/map/cloud_left.png";
  static constexpr const char* kRight = "res/ui2/map/cloud_right.png";
  static constexpr const char* kTop = "res/ui2/map/cloud_top.png";
  static constexpr double kPinScale = 1.5;
  static constexpr double kPinGap = 20;

  struct Options {
    platform::Ref<platform::Group> parent;  // required
    double y = 0;
    int maxLevel = 0;       // the last level the map shows
    bool ramadan = false;   // either: the players of the event maps' leaderboard
    bool worldcup = false;
    bool pushup = false;    // the bottom cloud 60 and the left one 20 higher
    // Above 0: the lowest y, in the parent's units, the clouds may reach, so that what stands
    // below it (the map's topmost level button) stays clear; the bottom and side clouds are
    // lifted to it, the top cloud and the pins stay.
    double foot = 0;
  };
  static platform::Ref<CloudBlock> create(const Options& options);

  // Nothing while showing. The side clouds slide in over slideTime after the delay.
  void show(platform::Ms delay = 0, platform::Ms slideTime = 500);
  void hide(platform::Ms delay = 0, std::function<void()> done = {});

  bool isShown = false;    // from the bottom cloud's fade-in until the next hide
  bool isShowing = false;  // from show until hide
  std::vector<std::string> players;  // ids above maxLevel, lowest level first
  std::vector<platform::Ref<HeadPointer>> playerViews;
  platform::Ref<platform::DisplayObject> bottom, left, right, top;

 private:
  void rest();
  void showPins();
  double screenW() const;

  bool pushup_ = false;
  double foot_ = 0;
  double bottomY_ = 0, leftY_ = 0, rightY_ = 0;  // where the lower clouds hang
  platform::TweenHandle breathing_;
};
