/*
 * Shows a count on a tag that pops in and hides. Being hidden is expressed by alpha 0 together
 * with the text "0"; create() sets up exactly that state, so its closing setNumber() can start the
 * first pop-in.
 */
#include "ui/widgets/badge.hpp"

#include <string>

#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

Ref<badge> badge::create(const Ref<platform::Group>& parent, double x, double y, double size, int number,
                         platform::Ms delay) {
  auto g = std::make_shared<badge>();
  g->x = x;
  g->y = y;
  g->alpha = 0;
  g->delay = delay;
  platform::display::place(g, parent);

  g->tag = platform::display::newImage(g, tagFile, platform::files::Dir::Resource, 2 * size, 2 * size);
  if (!g->tag) platform::console::print(std::string("badge: tag \"") + tagFile + "\" does not load");

  platform::display::TextOptions t;
  t.text = "0";
  t.parent = g;
  t.y = -2;
  auto font = app_consts::get(app_consts::numFont);
  if (font.is_string()) t.font = font.get<std::string>();
  t.fontSize = size;
  g->text = platform::display::newText(t);
  comm::utils::fixTextSize(g->text, size, 2 * size, 2 * size);

  g->setNumber(number);
  return g;
}

void badge::setNumber(int n) {
  if (isRemoved()) return;
  // The text tells a hidden badge from one waiting out its delay, where alpha is 0 too: after 3, a
  // quick 5 changes the number without restarting the pop-in. A negative n changes only the text.
  if (n > 0 && alpha == 0 && text->text() == "0") {
    // The scale of the badge itself, not one a pending pop-in left behind.
    if (!popIn_.isActive()) {
      ownXScale_ = xScale;
      ownYScale_ = yScale;
    }
    popIn_.cancel();
    xScale = yScale = 0.1;
    platform::TweenParams p;
    p.set(platform::prop::xScale, ownXScale_).set(platform::prop::yScale, ownYScale_).set(platform::prop::alpha, 1);
    p.delay = delay;
    p.transition = comm::utils::inOutCubicOvershoot;
    popIn_ = platform::Runtime::current().tweens().to(shared_from_this(), std::move(p));
  } else if (n == 0) {
    if (popIn_.isActive()) {
      // Cancelling leaves the scale somewhere between 0.1 and its own value, so it is put back for
      // the next pop-in to remember.
      popIn_.cancel();
      xScale = ownXScale_;
      yScale = ownYScale_;
    }
    alpha = 0;
  }
  // Must come last, as the test above reads the previous text.
  text->setText(std::to_string(n));
}
