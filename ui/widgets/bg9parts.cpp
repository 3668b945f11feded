/*
 * Builds a frame from nine images around an inner rectangle centred on the group's origin. The
 * corners' natural sizes are taken off the requested size to get that rectangle, then the corners
 * are set against it and the edges, sides and centre stretched to fit. The popup variant only
 * fills in the options and the content size, and leaves the drawing to the general builder.
 */
#include "ui/widgets/bg9parts.hpp"

#include <algorithm>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

using platform::Image;
using platform::Ref;

namespace {

Ref<Image> piece(const Ref<platform::Group>& parent, const std::string& file) {
  auto img = platform::display::newImage(parent, file, platform::files::Dir::Resource);
  if (!img) platform::console::print("Bg9Parts: piece \"" + file + "\" does not load");
  return img;
}

double naturalW(const Ref<Image>& i) { return i ? i->naturalWidth : 0; }
double naturalH(const Ref<Image>& i) { return i ? i->naturalHeight : 0; }

void stretch(const Ref<Image>& i, double w, double h, double x, double y, bool mirror = false) {
  if (!i) return;
  i->setWidth(w);
  i->setHeight(h);
  i->x = x;
  i->y = y;
  if (mirror) i->xScale = -1;
}

}  // namespace

Ref<Bg9Parts> Bg9Parts::create(const Bg9PartsOptions& o) {
  auto g = std::make_shared<Bg9Parts>();
  g->x = o.x;
  g->y = o.y;
  platform::display::place(g, o.parent);

  auto file = [&](const std::string& stem) { return o.base + stem + ".png"; };
  // Children added later are drawn above earlier ones, so the centre comes first and the corners
  // last, on top of the stretched pieces.
  g->c = piece(g, file(o.c));
  g->t = piece(g, file(o.t));
  g->b = piece(g, file(o.b));
  g->ls = piece(g, file(o.ls));
  g->rs = piece(g, file(o.rs));
  g->tl = piece(g, file(o.tl));
  g->tr = piece(g, file(o.tr));
  g->bl = piece(g, file(o.bl));
  g->br = piece(g, file(o.br));

  // The top-left width is taken off for both sides, so the layout relies on left and right corners
  // of equal width.
  const double tlw = naturalW(g->tl), tlh = naturalH(g->tl), blh = naturalH(g->bl), trw = naturalW(g->tr);
  // A frame asked smaller than its corners is drawn from the corners alone.
  const double iw = std::max(0.0, o.width - 2 * tlw);
  const double ih = std::max(0.0, o.height - tlh - blh);

  // Width 400 with corners 50 wide: iw is 300 and the corners sit at x = -175 and 175, reaching
  // out to -200 and 200.
  const double leftX = -0.5 * iw - 0.5 * tlw, rightX = -leftX;
  const double topY = -0.5 * ih - 0.5 * tlh, bottomY = 0.5 * ih + 0.5 * blh;
  auto corner = [](const Ref<Image>& i, double x, double y, bool mirror) {
    if (!i) return;
    i->x = x;
    i->y = y;
    if (mirror) i->xScale = -1;
  };
  corner(g->tl, leftX, topY, o.mirror_tl);
  corner(g->tr, rightX, topY, o.mirror_tr);
  corner(g->bl, leftX, bottomY, o.mirror_bl);
  corner(g->br, rightX, bottomY, o.mirror_br);

  stretch(g->t, iw, tlh, 0, topY);
  stretch(g->b, iw, blh, 0, bottomY);
  stretch(g->ls, tlw, ih, -0.5 * iw - 0.5 * tlw, 0, o.mirror_ls);
  stretch(g->rs, trw, ih, 0.5 * iw + 0.5 * trw, 0, o.mirror_rs);
  stretch(g->c, iw, ih, 0, 0);
  return g;
}

Ref<Bg9Parts> Bg9Parts::newSimplePopup(const Ref<platform::Group>& parent, double width, double height, bool pad) {
  if (pad) {
    width += 100;
    height += 100;
  }
  Bg9PartsOptions o;
  o.parent = parent;
  o.width = width;
  o.height = height;
  o.base = "res2/popup/popup_simple_";
  o.tl = o.tr = "corner_top";
  o.bl = o.br = "corner_bottom";
  o.t = "top";
  o.b = "bottom";
  o.ls = o.rs = "side";
  o.c = "center";
  o.mirror_tr = o.mirror_br = o.mirror_rs = true;
  auto g = create(o);
  // Width 400 gives a 500 frame with content 400 when padded, and a 400 frame with content 300
  // when not.
  g->contentWidth = width - 100;
  g->contentHeight = height - 100;
  return g;
}
