#pragma once
// Ramadan decorations that hang from the top of a screen or a popup: lanterns, stars and a
// crescent, each on a rope, dropping in with a bounce.
//
// A hanging decoration is a group whose origin is its hanging point (x, L) in its parent: the
// rope picture stretched to its width x (L + 30) hangs from the parent's top line through that
// point, and the shape hangs from its top centre (the crescent from a point near its upper
// tip), so the rope's last 30 units lie over it.
//
// On the home screen during Ramadan the seven decorations hang across the top (showFanooses)
// and swing when touched, and three paper borders hang around the logo and along the bottom
// (showPapers).
#include <array>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"  // platform::Ms
#include "platform/display/display.hpp"

namespace RamadanDecor {

struct Item {
  const char* kind;  // "thisthing" (a lantern), "star" or "moon"
  double ropeWidth;
  double ropeLen;
  double x;  // fraction of the row's width
  double scale;
};

// The seven decorations along the top of the screen, left to right.
inline constexpr std::array<Item, 7> kScreenRow{{{"thisthing", 5, 170, 0.17, 0.6},
                                                 {"star", 5, 60, 0.25, 0.6},
                                                 {"moon", 8, 60, 0.36, 1},
                                                 {"star", 5, 60, 0.52, 1},
                                                 {"thisthing", 5, 120, 0.7, 1},
                                                 {"star", 5, 200, 0.81, 0.6},
                                                 {"thisthing", 5, 70, 0.86, 0.55}}};

// How a decoration drops in. Popup: the shape grows from no height while it falls L units and
// the rope grows down from the top line. Home: the shape falls L plus its picture's height at
// its own size and the rope slides down 2 L at its own length.
enum class Drop { Popup, Home };

struct Hanging {
  platform::Ref<platform::Group> group;
  platform::Ref<platform::Image> shape, rope;
  double ropeLen = 0;  // the length in use (longer on notched iPhones)
};

// One decoration at x units from the parent's left edge. Drop-in after `delay` (1000 ms,
// bouncing; see Drop): the shape swings in from 50 degrees and 30 units to the left, the rope
// from 30 degrees (popup) or 20 (home). Missing pictures leave their part out.
Hanging hang(const platform::Ref<platform::Group>& parent, const Item& item, double x, platform::Ms delay,
             Drop drop = Drop::Popup);

// A row of decorations across `width` units of the parent, all dropping in after `delay`.
platform::Ref<platform::Group> hangRow(const platform::Ref<platform::Group>& parent, const std::array<Item, 7>& row,
                                       double width, platform::Ms delay);

// The home screen's seven decorations across the content width, in a new group ("fanooses") of
// the parent whose top line is the screen's, dropping in after `delay`. They become the swing
// list, in place of the previous call's: any touch event on any of them (its shape or rope, in
// every phase) swings every decoration of the list, and passes on to what lies beneath.
void showFanooses(const platform::Ref<platform::Group>& parent, platform::Ms delay);
// The decorations that swing now (those of the latest showFanooses that still exist).
std::vector<Hanging> swingList();
// One swing: the shape flies out to the left and up (by L / 150 x (100, 40)) turning to 30
// degrees while the rope turns to 40 (500 ms, back-out), and 650 ms after the touch comes back
// (500 ms, back-in). Running tweens go on; a new swing starts on top of them.
void swing(const Hanging& item);

struct Point {
  double x = 0, y = 0;
};
inline constexpr const char* kPaperBottom = "res/ui2/ramadan/home/deco_bottom.png";
inline constexpr const char* kPaperRight = "res/ui2/ramadan/home/deco_right.png";
inline constexpr const char* kPaperLeft = "res/ui2/ramadan/home/deco_left.png";
// The paper borders in a new group ("papers") of the parent, points in the parent's units: the
// bottom border along the screen's bottom edge (20 higher on tall screens; stretched to the width
// of a screen wider than its picture), sliding in from two
// content widths to the right 500 ms after `delay` (800 ms); the right corner piece with its
// top-left corner on rightCorner and the left one with its top-right corner on leftCorner, both
// dropping from one content width above after `delay` (500 ms). All linear.
void showPapers(const platform::Ref<platform::Group>& parent, platform::Ms delay, Point rightCorner, Point leftCorner);

}  // namespace RamadanDecor
