#pragma once
// A nine-piece frame from named image files: four corners at their natural size, edges and
// sides stretched along the frame, the centre stretched to fill. The group's origin is the
// centre of the frame.
#include <string>

#include "platform/display/display.hpp"

struct Bg9PartsOptions {
  platform::Ref<platform::Group> parent;  // none: the stage's top layer
  double x = 0, y = 0;
  double width = 0, height = 0;  // the whole frame
  std::string base;              // path prefix; each file is base + stem + ".png"
  // Piece stems: corners, top and bottom edges, left and right sides, centre. One stem may
  // serve several pieces.
  std::string tl, tr, bl, br, t, b, ls, rs, c;
  bool mirror_tl = false, mirror_tr = false, mirror_bl = false, mirror_br = false;
  bool mirror_ls = false, mirror_rs = false;
};

class Bg9Parts : public platform::Group {
 public:
  // A piece whose file does not load is left out (nullptr) with a console line.
  static platform::Ref<Bg9Parts> create(const Bg9PartsOptions& options);

  // The plain popup frame; with pad it is 100 larger each way. contentWidth and
  // contentHeight are the frame's size minus 100.
  static platform::Ref<Bg9Parts> newSimplePopup(const platform::Ref<platform::Group>& parent, double width,
                                                double height, bool pad);

  platform::Ref<platform::Image> tl, tr, bl, br, t, b, ls, rs, c;
  double contentWidth = 0, contentHeight = 0;  // set by newSimplePopup
};
