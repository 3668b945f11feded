#pragma once
// A small card that turns between two display objects like a coin turning on its vertical
// axis: the shown face narrows to nothing, the other widens in its place. The head pins of the
// maps and the friends' views show a player's last island and stars on one.
//
// Made with an opening double flip (to the second face after 1200 ms, back after another
// 1200 ms, ending at 3400 ms). A flip counts as running from the moment it is accepted, its
// delay included, and every other flip asked for meanwhile is refused.
#include <functional>
#include <optional>

#include "platform/core/easing.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

class FlipCard;

struct FlipCardOptions {
  platform::Ms timeToFlip = 500;
  platform::Ms delay = 0;
  platform::Easing easing;  // empty: in-out quad
  std::function<void(FlipCard&)> onComplete;
};
struct FlipCardAutoOptions {
  int times = 0;  // 0: without end
  // Each direction's duration and delay; unset: timeToFlip (then 500) and delay (then 2000).
  std::optional<platform::Ms> timeToFlip, timeToFlip1to2, timeToFlip2to1;
  std::optional<platform::Ms> delay, delay1to2, delay2to1;
  std::function<void(FlipCard&)> onComplete;          // after every flip
  std::function<void(FlipCard&)> onAllFlipsComplete;  // once the given number of flips is done
};

class FlipCard : public platform::Group {
 public:
  using Done = std::function<void(FlipCard&)>;
  using FlipOptions = FlipCardOptions;
  using AutoFlipOptions = FlipCardAutoOptions;

  // The faces move into the card, the first below the second; the second starts hidden and
  // narrowed. Starts the opening double flip.
  static platform::Ref<FlipCard> create(const platform::Ref<platform::Group>& parent,
                                        const platform::Ref<platform::DisplayObject>& face1,
                                        const platform::Ref<platform::DisplayObject>& face2);

  // One flip; false (and nothing happens) while another one runs.
  bool flip(FlipOptions options = {});
  // False for a face other than 1 or 2 and for the face already shown; else flip's answer.
  bool flipToFace(int face, FlipOptions options = {});
  int getCurrentFace() const { return currentFace; }

  bool startAutoFlip(AutoFlipOptions options = {});
  // No further automatic flips; a flip under way ends normally.
  void stopAutoFlip();

  // A tap on either face flips the card with these options and is consumed.
  void enableTapToFlip(FlipOptions options = {});
  void disableTapToFlip();

  // A flip after 1200 ms and, when it ends, one back after another 1200 ms; then the options'
  // onComplete. Duration and easing apply to both.
  void flipTwice(FlipOptions options = {});

  // Stops everything, gives both faces their full width back and lets go of them.
  void destroy();

  platform::Ref<platform::DisplayObject> face1, face2;
  int currentFace = 1;
  bool isFlipping = false;
  bool isAutoFlipping = false;
  int tapListener = 0;  // the tap handler's id while tap-to-flip is on

 private:
  void autoStep(unsigned generation, const AutoFlipOptions& options, int done);
  void finishFlip(const Done& onComplete);

  platform::TimerHandle delay_;
  unsigned autoGeneration_ = 0;
};
