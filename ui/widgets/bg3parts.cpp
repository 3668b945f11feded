/*
 * Lays out two side images and a stretched centre as one strip, inside a group that is placed
 * first so the pieces have a parent to go into. Positions are worked out in unscaled units from
 * the sides' natural sizes and then multiplied by the scale. A side that does not load counts as
 * zero wide, so the others close up.
 */
#include "ui/widgets/bg3parts.hpp"

#include <algorithm>

#include "foundation/config/colors.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

using platform::Image;
using platform::Ref;

namespace {

Ref<Image> piece(const Ref<platform::Group>& parent, const std::string& file) {
  auto img = platform::display::newImage(parent, file, platform::files::Dir::Resource);
  if (!img) platform::console::print("Bg3Parts: piece \"" + file + "\" does not load");
  return img;
}

}  // namespace

Ref<Bg3Parts> Bg3Parts::create(const Bg3PartsOptions& o) {
  auto g = std::make_shared<Bg3Parts>();
  g->x = o.x;
  g->y = o.y;
  platform::display::place(g, o.parent);

  g->left = piece(g, o.base + o.left);
  g->center = piece(g, o.base + o.center);
  g->right = piece(g, o.base + o.right);

  const double s = o.scale;
  const double lw = g->left ? g->left->naturalWidth : 0;
  const double rw = g->right ? g->right->naturalWidth : 0;
  // The left piece sets the height and the right one stands in for it; with neither, the centre
  // gets height 0.
  const double h = g->left ? g->left->naturalHeight : (g->right ? g->right->naturalHeight : 0);
  // A strip asked narrower than its two sides keeps the sides and has no centre.
  const double cw = std::max(0.0, o.pureWidth ? o.width : o.width - lw - rw);
  const double total = (cw + lw + rw) * s;

  // Width 300, sides 40 and 60, scale 0.5: the centre is 200 before scaling, total is 150, and the
  // pieces sit at -65, -5 and 60.
  const double leftX = -0.5 * total + 0.5 * lw * s;
  if (g->left) {
    g->left->xScale = o.mirrorLeft ? -s : s;
    g->left->yScale = s;
    g->left->x = leftX;
  }
  if (g->right) {
    g->right->xScale = o.mirrorRight ? -s : s;
    g->right->yScale = s;
    g->right->x = 0.5 * total - 0.5 * rw * s;
  }
  if (g->center) {
    g->center->setWidth(cw * s);
    g->center->setHeight(h * s);
    g->center->x = leftX + (0.5 * lw + 0.5 * cw) * s;
  }
  g->stripWidth = total;
  g->stripHeight = h * s;

  if (o.color) {
    if (auto c = colors::toRGB(*o.color))
      for (auto* p : {&g->left, &g->center, &g->right})
        if (*p) (*p)->setFillColor(c->r, c->g, c->b, c->a);
  }
  return g;
}
