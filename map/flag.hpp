#pragma once
// An island's flag on its pole: hidden until the island's award level is solved, then it
// rises. The cloth waves by the renderer's vertex effect "myWobble" (the free edge swings
// by up to 4.1 units, the pole edge stays) and has a soft glow behind it (at 1.2 of its size,
// blended by screen: the blend is its group's, `glow` is the picture inside).
//
// The flag's origin is the foot of its pole. Pictures: "res/ui2/flags/<country>.png" for
// the cloth; the plain pole "res/ui2/flags/flag_pole.png" (14 wide) or, with a stick, the
// castle pole "res/ui2/flags/castle_pole.png" (35 wide); the glow "res/ui2/flags/glow.png".
//
// Keys and file names can come from downloaded event data, so they are checked: a country
// key is [a-z0-9_-] only, a flagRes a bare file name inside the documents folder; anything
// else shows the default flag instead, with one console line. A flag whose cloth does not
// load at all is taken out again, pole and all.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

class Flag : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};  // required
    std::string country{};                    // the picture's key: an island key, "ramadan", a team
    std::string stick{};                      // set: the castle pole; "none": no pole shown
    double rotation = 0;                    // degrees
    std::string flagRes{};                    // a documents file tried when the built-in picture fails
  };

  static constexpr const char* kDefaultCountry = "default";
  static constexpr const char* kEffect = "myWobble";
  static constexpr platform::Ms kRiseTime = 750;
  static constexpr double kDrop = 0.35;    // of the pole's height
  static constexpr double kNarrow = 0.2;   // of the cloth's width

  // The flag in its place, visible with the cloth at the top; nullptr when no cloth loads.
  static platform::Ref<Flag> create(const Options& options);

  // A picture key from outside: [a-z0-9_-] only (a flagRes is checked as a bare file name).
  static bool isFlagKey(const std::string& key);

  // After delay: the cloth climbs from kDrop x the pole's height lower in time ms (in-out
  // sine) while it widens from kNarrow of its width in time + 250 ms (in-sine); onComplete
  // when it is full width. The flag is made visible at once.
  void rise(platform::Ms delay = 0, platform::Ms time = kRiseTime, std::function<void()> onComplete = {});
  // The reverse, and the glow fades out in time ms.
  void down(platform::Ms delay = 0, platform::Ms time = kRiseTime, std::function<void()> onComplete = {});
  // Mirrors cloth and pole, keeping the cloth on the pole's outer side; the glow follows.
  void flip();
  // Where pole and cloth stand on the screen once the cloth is up, whatever it does now.
  platform::Bounds upBounds() const;

  platform::Ref<platform::Image> pole, flag, glow;

 private:
  void settle(double clothY, double clothScale);
  double clothTop_ = 0;      // the cloth's y when up
  double clothScale_ = 1;    // its x scale when full width (negative once flipped)
  double poleHeight_ = 0;
};
