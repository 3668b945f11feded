#pragma once
// Ramadan decorations that hang from the top of a screen or a popup: lanterns, stars and a
// crescent, each on a rope, dropping in with a bounce.
//
// A hanging decoration is a group whose origin is its hanging point (x, L) in its parent: the
// rope picture stretched to its width x (L + 30) hangs from the parent's top line through that
// point, and the shape hangs from its top centre (the crescent from a point near its upper
// tip), so the rope's last 30 units lie over it.
#include <array>
#include <string>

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

struct Hanging {
  platform::Ref<platform::Group> group;
  platform::Ref<platform::Image> shape, rope;
  double ropeLen = 0;  // the length in use (longer on notched iPhones)
};

// One decoration at x units from the parent's left edge. Drop-in after `delay`: the shape grows
// from no height while it falls from L above its place (1000 ms, bouncing) and swings in from
// 50 degrees and 30 units to the left; the rope grows down from the top line. Missing pictures
// leave their part out.
Hanging hang(const platform::Ref<platform::Group>& parent, const Item& item, double x, platform::Ms delay);

// A row of decorations across `width` units of the parent, all dropping in after `delay`.
platform::Ref<platform::Group> hangRow(const platform::Ref<platform::Group>& parent, const std::array<Item, 7>& row,
                                       double width, platform::Ms delay);

}  // namespace RamadanDecor
