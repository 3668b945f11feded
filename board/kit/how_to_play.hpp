#pragma once
// The pointing hand of the tutorials: it taps a place a number of times, presses and lifts
// for a long press, or traces a word along grid cells again and again, and it can dim the
// screen around the grid so that the word's cells stand out.
//
// There is one hand and one set of pending hand steps for the whole game: every operation
// works on this module's state, and starting a new hand animation takes over the hand of the
// one before. stop() ends everything; it is safe at any time and any number of times.
#include <functional>
#include <optional>

#include "board/kit/grid.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

namespace HowToPlay {

inline constexpr platform::Ms stepTime = 800;                 // one move from cell to cell
inline constexpr platform::Ms cycleTime = stepTime + 2500;     // between two traces of a path
inline constexpr int traceCycles = 5;
inline constexpr double pointX = 0.35, pointY = 0.65;          // where on a tile the hand points
inline constexpr double dimAlpha = 0.3;

// The hand now in use (nullptr after stop), and the dimming rectangle now shown.
platform::Ref<platform::Sprite> finger();
// Makes `hand` the current hand (a screen that keeps the hand of longTap).
void setFinger(const platform::Ref<platform::Sprite>& hand);
platform::Ref<platform::Shape> backgroundOverlay();
// True while a tap series or a replayed tap runs.
bool isMoving();

// Traces the path through `cells` of `grid` five times, the cycles 3300 ms apart from
// `delay`, and hides the hand 3300 ms after the fifth began. Dims the screen around the grid
// from 1200 ms unless noOverlay. yFraction replaces 0.65 in the points on the tiles.
void showHelpForLevel(const grid::Cells& cells, const platform::Ref<grid::Grid>& grid, platform::Ms delay,
                      bool noOverlay = false, double yFraction = pointY);

struct TapOptions {
  int taps = 1;
  platform::Ms firstDelay = 0;
  platform::Ms interval = 0;
  std::function<void(int)> onTap{};  // with the tap's number, from 1
  std::function<void()> onDone{};
  bool keepVisible = false;        // no fade at the end (onDone at once)
};
// Taps at (x, y) of `parent`: the hand stands there from now, taps `taps` times from
// firstDelay every interval, then fades and calls onDone. Cancels the pending hand steps.
void tapPlace(const platform::Ref<platform::Group>& parent, double x, double y, TapOptions options);

// A hand in `parent` that presses at downAt and lifts at upAt (ms from now). It is not made
// the current hand: callers that want stop() to take it call setFinger.
platform::Ref<platform::Sprite> longTap(const platform::Ref<platform::Group>& parent, platform::Ms downAt,
                                        platform::Ms upAt);

// Replays a tap with the current hand (nothing without one).
void retap();

// Ends every hand animation and fades the dimming away.
void stop();

// Dims the screen around the grid after `delay` and brings the cells' tiles and the grid to
// the front.
void heighLightWord(const grid::Cells& cells, const platform::Ref<grid::Grid>& grid, platform::Ms delay);

}  // namespace HowToPlay
