/*
 * Turns a card by narrowing the shown face, swapping visibility at the thinnest point and widening
 * the other one. Single flips, the double flip, taps and automatic flips all go through one entry
 * point, where the isFlipping flag refuses overlaps. Sequences are chained through completion
 * callbacks, each starting the next flip once the last has ended. A generation number lets a
 * stopped or restarted automatic sequence recognise that it is out of date.
 */
#include "ui/widgets/flip_card.hpp"

#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;

namespace {
constexpr double kNarrow = 0.002;         // a face's width at the middle of a flip
constexpr double kHiddenWidth = 0.01;     // the second face's width before its first flip
constexpr Ms kTwiceDelay = 1200;
constexpr Ms kDefaultTime = 500, kDefaultAutoDelay = 2000;
}  // namespace

Ref<FlipCard> FlipCard::create(const Ref<platform::Group>& parent, const Ref<platform::DisplayObject>& face1,
                               const Ref<platform::DisplayObject>& face2) {
  auto card = std::make_shared<FlipCard>();
  card->name = "flipCard";
  platform::display::place(card, parent);
  card->face1 = face1;
  card->face2 = face2;
  if (face1) card->insert(face1);
  if (face2) {
    card->insert(face2);
    face2->isVisible = false;
    face2->xScale = kHiddenWidth;
  }
  card->flipTwice();
  return card;
}

bool FlipCard::flip(FlipOptions o) {
  if (isFlipping || !face1 || !face2) return false;
  // Set before the delay starts, so the waiting time blocks other flips too.
  isFlipping = true;
  auto run = [this, o] {
    auto shown = currentFace == 1 ? face1 : face2;
    auto other = currentFace == 1 ? face2 : face1;
    if (!shown || !other) return;
    if (o.timeToFlip <= 0) {
      shown->isVisible = false;
      shown->xScale = kNarrow;
      other->isVisible = true;
      other->xScale = 1;
      finishFlip(o.onComplete);
      return;
    }
    const platform::Easing ease = o.easing ? o.easing : platform::Easing(platform::easing::inOutQuad);
    // The second half takes what is left, so both halves add up to timeToFlip even if the division
    // rounds.
    const Ms half = o.timeToFlip / 2, rest = o.timeToFlip - half;
    platform::tweenTo(shown, {prop::xScale(kNarrow)}, half)
        .ease(ease)
        .owner(*this)
        .then([this, shown, other, ease, rest, done = o.onComplete] {
          shown->isVisible = false;
          other->isVisible = true;
          platform::tweenTo(other, {prop::xScale(1)}, rest).ease(ease).owner(*this).then([this, done] {
            finishFlip(done);
          });
        });
  };
  if (o.delay > 0) {
    delay_ = platform::after(*this, o.delay, run);
  } else {
    run();
  }
  return true;
}

void FlipCard::finishFlip(const Done& onComplete) {
  // The state is settled before the callback runs, because callbacks start the next flip; with
  // isFlipping still set, that flip would be refused.
  currentFace = currentFace == 1 ? 2 : 1;
  isFlipping = false;
  if (onComplete) onComplete(*this);
}

bool FlipCard::flipToFace(int face, FlipOptions options) {
  if ((face != 1 && face != 2) || face == currentFace) return false;
  return flip(std::move(options));
}

void FlipCard::flipTwice(FlipOptions o) {
  FlipOptions first = o, second = o;
  // The caller's delay is replaced for both flips. The second starts inside the first one's
  // callback, so no tap can get in between.
  first.delay = second.delay = kTwiceDelay;
  second.onComplete = o.onComplete;
  first.onComplete = [second](FlipCard& card) { card.flip(second); };
  flip(first);
}

bool FlipCard::startAutoFlip(AutoFlipOptions o) {
  // A new number retires the callbacks of an earlier sequence, which still carry the old one.
  const unsigned generation = ++autoGeneration_;
  isAutoFlipping = true;
  autoStep(generation, o, 0);
  return true;
}

void FlipCard::autoStep(unsigned generation, const AutoFlipOptions& o, int done) {
  if (generation != autoGeneration_ || !isAutoFlipping) return;
  if (o.times > 0 && done >= o.times) {
    isAutoFlipping = false;
    if (o.onAllFlipsComplete) o.onAllFlipsComplete(*this);
    return;
  }
  const Ms time = o.timeToFlip.value_or(kDefaultTime);
  const Ms delay = o.delay.value_or(kDefaultAutoDelay);
  const bool toSecond = currentFace == 1;
  FlipOptions f;
  // The direction's own value wins, then the general one, then the default: with delay 1000 and
  // delay2to1 3000, face 1 waits 1000 and face 2 waits 3000.
  f.timeToFlip = (toSecond ? o.timeToFlip1to2 : o.timeToFlip2to1).value_or(time);
  f.delay = (toSecond ? o.delay1to2 : o.delay2to1).value_or(delay);
  const int count = done + 1;
  f.onComplete = [generation, o, count](FlipCard& card) {
    // This may stop or restart the sequence, so the generation is compared again afterwards on
    // both paths.
    if (o.onComplete) o.onComplete(card);
    if (o.times == 0 || count < o.times) {
      card.autoStep(generation, o, count);
    } else if (generation == card.autoGeneration_) {
      card.isAutoFlipping = false;
      if (o.onAllFlipsComplete) o.onAllFlipsComplete(card);
    }
  };
  if (!flip(std::move(f))) isAutoFlipping = false;  // another flip runs: the sequence ends here
}

void FlipCard::stopAutoFlip() {
  isAutoFlipping = false;
  ++autoGeneration_;
}

void FlipCard::enableTapToFlip(FlipOptions o) {
  // Drops an earlier handler first; otherwise one tap would reach two.
  disableTapToFlip();
  tapListener = addTapListener([this, o](const platform::TapEvent&) {
    flip(o);
    return true;
  });
}

void FlipCard::disableTapToFlip() {
  if (tapListener) removeTapListener(tapListener);
  tapListener = 0;
}

void FlipCard::destroy() {
  stopAutoFlip();
  disableTapToFlip();
  delay_.cancel();
  auto& tweens = platform::Runtime::current().tweens();
  for (auto* f : {&face1, &face2}) {
    if (!*f) continue;
    // Cancelled before the width is restored, or a running tween could narrow the face again.
    // Visibility is left as it is.
    tweens.cancelTarget(f->get());
    (*f)->xScale = 1;
    f->reset();
  }
  isFlipping = false;
}
