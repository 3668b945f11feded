/*
 * Swaps a text's content in two chained tweens. The first shrinks and fades the view by way of a
 * progress value; its completion changes the text, size and font while the view is fully
 * transparent, then starts the second tween, which grows it back.
 */
#include "ui/widgets/text_animations.hpp"

#include <memory>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"

namespace comm::text_animations {

void transitionTextScale(const TransitionTextScaleArgs& args) {
  const auto& view = args.textView;
  if (!view || view->isRemoved()) {
    platform::console::print("ERROR: Invalid textView passed to transitionTextScale");
    return;
  }
  // Read before the shrink starts, because that takes the view's alpha down to 0 and the value to
  // return to would be lost.
  const double finalAlpha = args.newText.alpha ? *args.newText.alpha : view->alpha;
  const double sx0 = view->xScale, sy0 = view->yScale, a0 = view->alpha;
  const double minScale = args.transition.minScale;
  using platform::prop::progress;

  // The shrink runs on a progress value rather than on the view, so that its end is seen
  // even when the view goes away meanwhile (a tween on a removed object ends silently).
  auto value = platform::TweenValues::of({progress(0)}, [t = view, sx0, sy0, a0, minScale](platform::TweenValues& v) {
    if (t->isRemoved()) return;
    const double p = v.get(progress);
    // From scale 1 to a minScale of 0.5, p = 0.5 gives 0.75, with the alpha at half its starting
    // value.
    t->xScale = sx0 + (minScale - sx0) * p;
    t->yScale = sy0 + (minScale - sy0) * p;
    t->alpha = a0 * (1 - p);
  });

  platform::TweenParams shrink;
  shrink.set(progress, 1);
  shrink.time = args.transition.duration;
  shrink.transition = args.transition.easing;
  // Everything needed later is copied into the callback, since args is a reference that may be
  // gone by the time the tween ends.
  shrink.onComplete = [t = view, newText = args.newText, transition = args.transition, done = args.onComplete,
                       finalAlpha] {
    if (t->isRemoved()) {
      platform::console::print("ERROR: textView was removed during animation!");
      return;
    }
    if (newText.text) t->setText(*newText.text);
    if (newText.fontSize) t->setFontSize(*newText.fontSize);
    if (newText.font) t->setFont(*newText.font);
    platform::TweenParams grow;
    grow.set(platform::prop::xScale, 1).set(platform::prop::yScale, 1).set(platform::prop::alpha, finalAlpha);
    grow.time = transition.duration;
    grow.transition = transition.easing;
    // Attached to a tween on the view itself, so a view removed while it grows back does not
    // trigger the callback.
    grow.onComplete = done;
    platform::Runtime::current().tweens().to(t, std::move(grow));
  };
  platform::Runtime::current().tweens().to(value, std::move(shrink));
}

}  // namespace comm::text_animations
