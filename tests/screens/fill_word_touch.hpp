#pragma once
// Touches over the scattered-words grid, shared by its screen and tutorial tests.

#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "screens/fill_word.hpp"

namespace fillwordtest {

inline platform::Point centre(FillWord* s, Cell c) {
  auto tile = s->getTileAt(c);
  return tile ? tile->localToContent(0, 0) : platform::Point{};
}

// One finger from the middle of the first cell through the middles of the others.
inline void trace(platform::Runtime& rt, FillWord* s, const std::vector<Cell>& cells) {
  auto& in = rt.input();
  auto p = centre(s, cells.front());
  in.touch(platform::TouchPhase::Began, p.x, p.y);
  for (std::size_t i = 1; i < cells.size(); ++i) {
    auto q = centre(s, cells[i]);
    for (int k = 1; k <= 6; ++k) {
      rt.advance(16);
      in.touch(platform::TouchPhase::Moved, p.x + (q.x - p.x) * k / 6, p.y + (q.y - p.y) * k / 6);
    }
    p = q;
  }
  rt.advance(16);
  in.touch(platform::TouchPhase::Ended, p.x, p.y);
  rt.advance(16);
}

}  // namespace fillwordtest
