/*
 * Builds a short-lived text group behind a button and drives it by scheduled animations alone, so
 * the caller need not hide it. show checks the parent and the optional chance, has buildText make
 * the text, then queues the pop-out, a timed opacity change and the shrink back, which ends by
 * removing the group.
 */
#include "ui/dialogs/tooltip.hpp"

#include <memory>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/random.hpp"

namespace Tooltip {

namespace {

constexpr double kFontSize = 38;
constexpr platform::Ms kMoveTime = 600;

platform::Ref<platform::Text> line(const platform::Ref<platform::Group>& parent, const std::string& text,
                                   double width) {
  platform::display::TextOptions o;
  o.text = text;
  o.parent = parent;
  o.font = app_consts::bold;
  o.fontSize = kFontSize;
  o.width = width;
  o.align = platform::TextAlign::Center;
  return platform::display::newText(o);
}

}  // namespace

platform::Ref<platform::Group> buildText(const TooltipTextOptions& options) {
  auto group = platform::display::newGroup(options.parent);
  // The shadow goes in first so that the text is drawn over it; the same text and width make both
  // wrap alike.
  auto shadow = line(group, options.text, options.width);
  shadow->setFillColor(0.2, 0.2, 0.2, 0.2);
  shadow->x = 2;
  shadow->y = 2;
  auto text = line(group, options.text, options.width);
  if (auto c = colors::toRGB(colors::white)) text->setFillColor(c->r, c->g, c->b);
  return group;
}

platform::Ref<platform::Group> show(const TooltipOptions& options) {
  if (!options.parent) {
    platform::console::print("Tooltip: shown without a parent");
    return nullptr;
  }
  auto group = std::make_shared<platform::Group>();
  group->name = "tooltip";
  options.parent->insert(1, group);  // behind the button it comes out of
  // A draw above prob leaves the empty group in the parent: for prob 30, draws 1 to 30 show the
  // tooltip and 31 to 100 do not.
  if (options.prob && platform::random().uniformInt(1, 100) > *options.prob) return group;
  if (!options.text.empty()) buildText({.parent = group, .text = options.text, .width = options.width});
  group->xScale = 0.1;
  group->alpha = 0;

  auto& tw = platform::Runtime::current().tweens();
  platform::TweenParams out;
  out.set(platform::prop::y, options.dy).set(platform::prop::xScale, 1);
  out.delay = options.delay;
  out.time = kMoveTime;
  out.transition = platform::easing::outBack;
  tw.to(group, std::move(out));
  // The opacity jumps to 0.6 as the pop-out starts and goes on to 1 with it.
  auto& rt = platform::Runtime::current();
  rt.after(group, options.delay, [g = group] {
    g->alpha = 0.6;
    platform::TweenParams fade;
    fade.set(platform::prop::alpha, 1);
    fade.time = kMoveTime;
    fade.transition = platform::easing::outBack;
    platform::Runtime::current().tweens().to(g, std::move(fade));
  });
  platform::TweenParams back;
  back.set(platform::prop::y, 0).set(platform::prop::xScale, 0.1).set(platform::prop::alpha, 0.5);
  // Counted from the call, not from the pop-out: with delay 0 and hideAfter 4000 the text stands
  // in place from 600 to 4000 ms. A hideAfter below delay + 600 starts the shrink while the
  // pop-out still runs.
  back.delay = options.hideAfter;
  back.time = kMoveTime;
  back.transition = platform::easing::inBack;
  back.onComplete = [group] { group->removeSelf(); };
  tw.to(group, std::move(back));
  return group;
}

}  // namespace Tooltip
