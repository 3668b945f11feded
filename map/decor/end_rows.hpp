#pragma once
// The rows above the highest band of the world map. While islands are still to come, the
// to-be-continued row: a configured message, or a countdown to the day the next island opens
// ("Date:" followed by the date in toBeContText). At the end of the catalogue, the last row:
// a button that plays a random solved level, or the finale with fireworks and the flags of
// the first eighteen islands.
//
// Both draw into a table-view row and end with it: the countdown, the random draw and the
// fireworks are bound to the row's content.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

class countDown;
class Flag;
class PopupButton;

namespace end_rows {

inline constexpr const char* kRevealText = "سيتم كشف جزيرة جديدة بعد";
inline constexpr const char* kDaysWord = " أيام و ";
inline constexpr const char* kRandomLabel = "إلعب  لغز  عشوائي";
inline constexpr platform::Ms kDrawTick = 70;
inline constexpr int kDrawTicks = 19, kShownDraws = 13;
inline constexpr platform::Ms kFireworkEvery = 2200;

// The countdown's day count and clock ("%02d:%02d:%02d") for r seconds left.
struct Remaining {
  int days = 0;
  std::string clock;
};
Remaining split(long long seconds);
// The stars line for N daily stars.
std::string starsLine(int stars);
// The daily stars that open the band above the last shown island (starLockMap at
// lastIsland x 2 + 1), when the lock names it.
std::optional<int> starsNeeded();
// Where the finale's flags stand on a content width W in a row h high at scale s, in order.
std::vector<platform::Point> flagSpots(double W, double h, double s, int count);
// The finale's flag keys, in order.
const std::vector<std::string>& finaleFlags();

// The content of the to-be-continued row.
class ToBeCont : public platform::Group {
 public:
  platform::Ref<platform::Shape> band;
  platform::Ref<platform::Text> message, reveal, daysWord, dayCount, clock, stars;
  std::shared_ptr<::countDown> countDown;  // while a countdown runs
  bool empty = false;                      // a countdown already over: nothing shown
  void tick(long long secondsLeft);
};

class LastPart;
// The finale's own pictures over the shared sea, fireworks, sound and birds (content width W,
// row height h, picture scale s): the world map's flags when none is given.
using FinaleDressing = std::function<void(LastPart& row, double W, double h, double s)>;

// The content of the last row.
class LastPart : public platform::Group {
 public:
  platform::Ref<platform::Group> waves;
  // "random"
  platform::Ref<PopupButton> button;
  platform::Ref<platform::Text> label, text;
  bool drawing = false;  // the random draw has been started
  int drawn = 0;         // the level drawn last
  platform::TimerHandle drawTimer;
  // the finale
  std::vector<platform::Ref<Flag>> flags;
  platform::Ref<platform::Image> all, allText;
  int fireworks = 0;     // fireworks shot so far
  // Where the finale's fireworks go off (y range) and its birds fly; a dressing may move them.
  int fireworkTop = 300, fireworkBottom = 1200;
  double flockY = 800;

  void startDraw();

 private:
  void drawTick(int tick);
  void firework();
  friend platform::Ref<LastPart> renderLastPart(const platform::Ref<platform::Group>&, bool, const std::string&,
                                                std::optional<double>, FinaleDressing);
};

// The finale's flock of birds, made by the scenery's flocks (parent, y); none: no flock.
using FlockMaker = std::function<void(const platform::Ref<platform::Group>& parent, double y)>;
void setFlockMaker(FlockMaker maker);

// Where the to-be-continued row's text comes from: the world map's toBeContText, or the
// event maps' member, whose plain message is a little larger.
struct ToBeContOptions {
  std::string textMember = "toBeContText";
  double messageSize = 64;
};
// The plain top row of a map: three wire fences across its middle, 50 below its top.
void drawFenceRow(const platform::Ref<platform::Group>& row);

// Draws the to-be-continued row into the row group; onElapsed runs when its countdown ends.
platform::Ref<ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& row, std::function<void()> onElapsed,
                                       const ToBeContOptions& options = {});

// Draws the last row: kind "random" or the finale (any other); height: the row's height (the
// content height when not given).
platform::Ref<LastPart> renderLastPart(const platform::Ref<platform::Group>& row, bool wavesOnly,
                                       const std::string& kind, std::optional<double> height = std::nullopt,
                                       FinaleDressing dressing = {});

}  // namespace end_rows
