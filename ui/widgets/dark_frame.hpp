#pragma once
// The dark nine-piece frame with 32-unit corners, in three fixed families of pieces (the
// boards of the puzzle screens and the game messages). The group's origin is the centre of
// the frame.
#include "platform/display/display.hpp"

class DarkFrame : public platform::Group {
 public:
  // The piece families. Any other value draws the cross-panel family.
  enum Usage : int { fillBg = 1, CrossPanle = 2, HintBg = 3 };
  static constexpr double cornerSize = 32;

  // Builds the frame inside parent (none: the stage's top layer). A frame asked smaller
  // than 64 x 64 is drawn 64 x 64 from its corners alone. A piece that does not load is
  // left out with a console line.
  static platform::Ref<DarkFrame> create(const platform::Ref<platform::Group>& parent, double width, double height,
                                         int usage = 0);

  int usage = CrossPanle;  // the family drawn
  // Pieces that are not drawn (no inner width or height) stay nullptr.
  platform::Ref<platform::Image> tl, tr, bl, br, t, b, ls, rs, c;
};
