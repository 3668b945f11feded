/*
 * Draws a nine-piece frame from one of three constant tables that name each piece's image, turn
 * and mirroring. The usage value picks the table, the requested size gives the inner width and
 * height, and one helper loads, sizes, turns and places each piece. Corners keep their natural
 * size, while the other pieces are stretched and are skipped when they would have no area.
 */
#include "ui/widgets/dark_frame.hpp"

#include <algorithm>
#include <string>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

using platform::Image;
using platform::Ref;

namespace {

struct PieceArt {
  const char* name;
  double turn = 0;  // degrees, clockwise
  bool mirror = false;
};

// top-right, top-left, bottom-right, bottom-left, left, right, top, bottom, centre
struct Family {
  // The tables below fill these fields by position, so a change in the field order must be made in
  // each table too.
  const char* prefix;
  PieceArt tr, tl, br, bl, l, r, t, b, c;
};

// One corner image drawn for the top left and one side image drawn for the top edge serve the
// whole border; the turns bring them to the other places.
const Family kFill{"fill_board_",
                   {"corner", 90},
                   {"corner"},
                   {"corner", 180},
                   {"corner", 270},
                   {"side", 270},
                   {"side", 90},
                   {"side"},
                   {"side", 180},
                   {"center"}};
const Family kCross{"cross_panel_",
                    {"corner", 90},
                    {"corner"},
                    {"corner", 180},
                    {"corner", 270},
                    {"side", 270},
                    {"side", 90},
                    {"side"},
                    {"side", 180},
                    {"center"}};
// This family has separate art for top, bottom and both sides, so nothing is turned and only the
// right-hand corners are mirrored.
const Family kHint{"hint_",
                   {"corner_top", 0, true},
                   {"corner_top"},
                   {"corner_bottom", 0, true},
                   {"corner_bottom"},
                   {"side"},
                   {"side_right"},
                   {"top"},
                   {"bottom"},
                   {"center"}};

constexpr const char* kFolder = "res/ui2/DarkFrame/";

// A piece covering w x h at (x, y) once turned (a negative size keeps the natural size); a
// quarter turn is made with the stretch exchanged so that it covers the same area after
// turning.
Ref<Image> piece(const Ref<platform::Group>& parent, const char* prefix, const PieceArt& art, double w, double h,
                 double x, double y) {
  const std::string file = std::string(kFolder) + prefix + art.name + ".png";
  auto img = platform::display::newImage(parent, file, platform::files::Dir::Resource);
  if (!img) {
    platform::console::print("DarkFrame: piece \"" + file + "\" does not load");
    return nullptr;
  }
  if (w >= 0 && h >= 0) {
    // A left side covering 32 x 236 is set to 236 wide and 32 high, and the 270 degree turn stands
    // it upright. The test is exact, so a quarter turn must be written as 90 or 270, not as -90.
    const bool quarter = art.turn == 90 || art.turn == 270;
    img->setWidth(quarter ? h : w);
    img->setHeight(quarter ? w : h);
  }
  img->rotation = art.turn;
  if (art.mirror) img->xScale = -1;
  img->x = x;
  img->y = y;
  return img;
}

}  // namespace

Ref<DarkFrame> DarkFrame::create(const Ref<platform::Group>& parent, double width, double height, int usage) {
  auto g = std::make_shared<DarkFrame>();
  platform::display::place(g, parent);
  g->usage = usage == fillBg ? fillBg : usage == HintBg ? HintBg : CrossPanle;
  const Family& f = g->usage == fillBg ? kFill : g->usage == HintBg ? kHint : kCross;

  const double k = cornerSize;
  // Width 200 gives iw = 136, L = -84 and R = 84; a 32-unit corner at L then spans -100 to -68,
  // where the inner area begins.
  const double iw = std::max(0.0, width - 2 * k), ih = std::max(0.0, height - 2 * k);
  const double L = -0.5 * (iw + k), R = 0.5 * (iw + k), T = -0.5 * (ih + k), B = 0.5 * (ih + k);

  g->tl = piece(g, f.prefix, f.tl, -1, -1, L, T);
  g->tr = piece(g, f.prefix, f.tr, -1, -1, R, T);
  if (iw > 0) {
    g->t = piece(g, f.prefix, f.t, iw, k, 0, T);
    g->b = piece(g, f.prefix, f.b, iw, k, 0, B);
  }
  g->bl = piece(g, f.prefix, f.bl, -1, -1, L, B);
  g->br = piece(g, f.prefix, f.br, -1, -1, R, B);
  if (ih > 0) {
    g->ls = piece(g, f.prefix, f.l, k, ih, L, 0);
    g->rs = piece(g, f.prefix, f.r, k, ih, R, 0);
  }
  if (iw > 0 && ih > 0) g->c = piece(g, f.prefix, f.c, iw, ih, 0, 0);
  return g;
}
