#include "ui/panels/panel.hpp"

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

using platform::Ms;
using platform::Point;
using platform::Ref;

Ref<Panel> Panel::newPanel(Options o) {
  auto& rt = platform::Runtime::current();
  const auto& c = rt.stage().content();
  if (o.location != "top" && o.location != "bottom" && o.location != "left" && o.location != "right") {
    platform::console::print("Panel: unknown location \"" + o.location + "\", using \"top\"");
    o.location = "top";
  }
  const bool vertical = o.location == "top" || o.location == "bottom";
  const double w = o.width.value_or(vertical ? c.width : c.width / 3);
  const double h = o.height.value_or(vertical ? c.height / 3 : c.height);
  o.width = w;
  o.height = h;
  if (o.speed < 0) o.speed = 0;

  auto panel = std::make_shared<Panel>(w, h);
  panel->name = "panel";
  panel->options_ = std::move(o);
  // The screen's visible rectangle in content units.
  const double ox = c.screenOriginX, oy = c.screenOriginY;
  const double sw = c.actualWidth, sh = c.actualHeight;
  const std::string& loc = panel->options_.location;
  if (loc == "left") {
    // Right edge on the screen's left edge, top at the top of the content area.
    panel->hidden_ = {ox - w / 2, h / 2};
    panel->shown_ = {ox + w / 2, h / 2};
  } else if (loc == "right") {
    panel->hidden_ = {sw + w / 2, c.height / 2};
    panel->shown_ = {sw - w / 2, c.height / 2};
  } else if (loc == "top") {
    panel->hidden_ = {c.width / 2, oy - h / 2};
    panel->shown_ = {c.width / 2, oy + h / 2};
  } else {
    panel->hidden_ = {c.width / 2, sh + h / 2};
    panel->shown_ = {c.width / 2, sh - h / 2};
  }
  panel->x = panel->hidden_.x;
  panel->y = panel->hidden_.y;
  platform::display::place(panel, nullptr);
  return panel;
}

Ref<Panel> Panel::newPanel() { return newPanel(Options{}); }

void Panel::show() { slide(shown_, options_.speed, options_.inEasing, "shown"); }

void Panel::hide(bool fast) { slide(hidden_, fast ? 200 : options_.speed, options_.outEasing, "hidden"); }

void Panel::slide(Point to, Ms time, const platform::Easing& easing, const char* state) {
  if (isRemoved()) return;
  auto& tweens = platform::Runtime::current().tweens();
  // One slide at a time: a slide still running when the next one starts would otherwise
  // write its end place after the newer slide is done.
  slide_.cancel();
  if (options_.onComplete) completeState = state;
  platform::TweenParams p;
  p.set(platform::prop::x, to.x).set(platform::prop::y, to.y);
  p.time = time;
  p.transition = easing ? easing : platform::Easing(platform::easing::linear);
  if (options_.onComplete) {
    // The panel's own tween: it never completes once the panel was removed.
    p.onComplete = [this] {
      auto fn = options_.onComplete;
      if (fn) fn(*this);
    };
  }
  slide_ = tweens.to(shared_from_this(), std::move(p));
}
