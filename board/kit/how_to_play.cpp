/*
 * Shows a hand that traces a word's cells, taps a spot or presses and lifts, and can dim the
 * screen around the word. One shared State keeps the hand, the overlay, the flags and the queued
 * timers, and each timer ends with the display object that owns it. showHelpForLevel, tapPlace and
 * longTap clear the stopped flag and queue steps; stop sets it, removes the hand and cancels the
 * queue.
 */
#include "board/kit/how_to_play.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "ui/widgets/sprite_anims.hpp"

using platform::Ms;
using platform::Ref;
using platform::Sprite;
namespace prop = platform::prop;

namespace HowToPlay {

namespace {

// finger and overlay may refer to objects already off the screen, so read them through current()
// or an alive() test. moving is set by tapPlace and retap, not by traces.
struct State {
  Ref<Sprite> finger;
  Ref<platform::Shape> overlay;
  bool stopped = false;
  bool moving = false;
  std::vector<platform::TimerHandle> pending;
};

State& st() {
  static State s;
  return s;
}

PV_TEST_RESET([] { st() = State{}; })

platform::Runtime& rt() { return platform::Runtime::current(); }

bool alive(const Ref<platform::DisplayObject>& o) { return o && !o->isRemoved(); }

Ref<Sprite> current() { return alive(st().finger) ? st().finger : nullptr; }

// A pending hand step, ending with `owner` (the hand, or where it would stand) when that
// leaves the screen first.
void schedule(const platform::Owner& owner, Ms delay, std::function<void()> fn) {
  auto& pending = st().pending;
  // Drops handles that are no longer active, so the list does not grow with every step queued.
  std::erase_if(pending, [](const platform::TimerHandle& h) { return !h.isActive(); });
  pending.push_back(platform::after(owner, std::max<Ms>(0, delay), std::move(fn)));
}

void cancelPending() {
  for (auto& h : st().pending) h.cancel();
  st().pending.clear();
}

// The hand a step bound to it was given (steps end with their hand, so it is there).
Ref<Sprite> handOf(Sprite* h) { return std::static_pointer_cast<Sprite>(h->shared_from_this()); }

void play(const Ref<Sprite>& hand, const char* sequence) {
  if (alive(hand)) hand_tap::playSeq(hand, sequence);
}

void fadeOut(const Ref<Sprite>& hand, Ms delay, std::function<void()> done) {
  if (!alive(hand)) {
    // With no hand to fade, done still runs, at once, so the caller's sequence goes on.
    if (done) done();
    return;
  }
  platform::tweenTo(hand, {prop::alpha(0)}, 80).delay(delay).then(std::move(done));
}

// The current hand moved into parent (its running moves end: it is taken over), or a new one.
Ref<Sprite> takeHand(const Ref<platform::Group>& parent, double x, double y) {
  if (auto hand = current()) {
    rt().tweens().cancelTarget(hand.get());
    if (parent && hand->parent() != parent.get()) parent->insert(hand);
    return hand;
  }
  return hand_tap::showSprite(parent, x, y);
}

void letOverlayGo() {
  auto old = st().overlay;
  // Cleared before the fade, so dim can store a new overlay while the old one is still fading out.
  st().overlay = nullptr;
  if (!alive(old)) return;
  // The fade-in may still be waiting out its delay and would work against the fade-out.
  rt().tweens().cancelTarget(old.get());
  platform::tweenTo(old, {prop::alpha(0)}, 300).then([o = old.get()] { o->removeSelf(); });
}

void dim(const Ref<grid::Grid>& g, Ms delay) {
  letOverlayGo();
  const auto& content = rt().stage().content();
  // The rect is a child of the grid, so the grid's y is taken off: content 1200 high and a grid at
  // 700 give -100, which is 600 in the grid's parent.
  auto rect = platform::display::newRect(g, 0, content.height / 2 - g->y, content.width, content.height);
  rect->setFillColor(0, 0, 0);
  rect->alpha = 0;
  platform::tweenTo(rect, {prop::alpha(dimAlpha)}, 200).delay(delay);
  st().overlay = rect;
}

void bringForward(const grid::Cells& cells, const Ref<grid::Grid>& g) {
  for (const auto& c : cells)
    if (auto tile = g->getTileAt(c)) tile->toFront();
}

// One pass of the hand along the points, in the hand's parent's coordinates. The moves end
// with the hand.
void traceStep(Sprite* handPtr, std::shared_ptr<std::vector<platform::Point>> points, std::size_t i) {
  if (st().stopped || !handPtr || handPtr->isRemoved()) return;
  auto hand = std::static_pointer_cast<Sprite>(handPtr->shared_from_this());
  const auto& p = *points;
  // Each move's end calls the next step: three points give the moves 0 to 1 and 1 to 2, then i = 2
  // lifts and fades the hand.
  if (i + 1 >= p.size()) {
    play(hand, "up");
    fadeOut(hand, 400, {});
    return;
  }
  if (i == 0) play(hand, "down");
  hand->x = p[i].x;
  hand->y = p[i].y;
  platform::tweenTo(hand, {prop::x(p[i + 1].x), prop::y(p[i + 1].y)}, stepTime)
      .delay(300)
      .ease(platform::easing::inOutSine)
      .then([h = hand.get(), points, i] { traceStep(h, points, i + 1); });
}

void trace(const grid::Cells& cells, grid::Grid& g, double yFraction) {
  auto hand = current();
  if (st().stopped || !hand) return;
  auto points = std::make_shared<std::vector<platform::Point>>();
  for (const auto& c : cells) {
    auto tile = g.getTileAt(c);
    if (!tile) continue;
    // Converted through content coordinates, because the hand may stand in a parent other than the
    // grid.
    platform::Point content = g.localToContent(tile->x + pointX * tile->width(), tile->y + yFraction * tile->height());
    auto* parent = hand->parent();
    points->push_back(parent ? parent->contentToLocal(content.x, content.y) : content);
  }
  if (points->empty()) return;
  rt().tweens().cancelTarget(hand.get());  // a trace still running gives way to the new cycle
  hand->x = points->front().x;
  hand->y = points->front().y;
  hand->alpha = 1;
  hand->isVisible = true;
  traceStep(hand.get(), points, 0);
}

}  // namespace

Ref<Sprite> finger() { return current(); }

void setFinger(const Ref<Sprite>& hand) { st().finger = hand; }

Ref<platform::Shape> backgroundOverlay() { return alive(st().overlay) ? st().overlay : nullptr; }

bool isMoving() { return current() && st().moving; }

void showHelpForLevel(const grid::Cells& cells, const Ref<grid::Grid>& g, Ms delay, bool noOverlay, double yFraction) {
  if (!alive(g)) return;
  auto hand = current();
  if (!hand) {
    hand = hand_tap::showSprite(g, 0, 0);
    if (hand) hand->isVisible = false;
    st().finger = hand;
  }
  st().stopped = false;
  if (!noOverlay) dim(g, 1200);
  // Order matters: the new overlay covers the tiles, then the word's tiles rise above it, then the
  // hand above them.
  bringForward(cells, g);
  if (hand) hand->toFront();
  g->toFront();
  grid::Grid* onGrid = g.get();  // the cycles end with the grid
  // Tile positions are read when a pass starts, not here, so a tile that has moved since is still
  // met.
  for (int k = 1; k <= traceCycles; ++k)
    schedule(*g, delay + cycleTime * (k - 1), [cells, onGrid, yFraction] { trace(cells, *onGrid, yFraction); });
  schedule(*g, delay + cycleTime * traceCycles, [] {
    if (auto h = current()) h->isVisible = false;
  });
}

void tapPlace(const Ref<platform::Group>& parent, double x, double y, TapOptions o) {
  st().stopped = false;
  // Steps left from an earlier call would otherwise tap or fade the hand taken over here.
  cancelPending();
  auto hand = takeHand(parent, x, y);
  if (hand) {
    hand->x = x;
    hand->y = y;
    hand->alpha = 1;
    hand->isVisible = true;
  }
  st().finger = hand;
  st().moving = true;
  // The taps end with the hand, or with the place it should stand in when it has no art.
  const platform::Owner owner = hand ? platform::Owner(hand) : platform::Owner(parent);
  Sprite* h = hand.get();
  // With firstDelay 500, interval 1000 and three taps, the taps come at 500, 1500 and 2500 and the
  // closing step at 3500. onTap and onDone run even without a hand.
  for (int k = 1; k <= o.taps; ++k)
    schedule(owner, o.firstDelay + o.interval * (k - 1), [h, k, onTap = o.onTap] {
      if (onTap) onTap(k);
      // onTap may have called stop(), which removes the hand, so the flag is tested before the
      // bare pointer is used.
      if (!st().stopped && h) play(handOf(h), "allWay");
    });
  schedule(owner, o.firstDelay + o.interval * o.taps, [h, onDone = o.onDone, keep = o.keepVisible] {
    st().moving = false;
    if (keep) {
      if (onDone) onDone();
      return;
    }
    fadeOut(h ? handOf(h) : nullptr, 0, onDone);
  });
}

// Leaves the position to the caller: a new hand stands at 0, 0 and a reused one keeps its x and y.
// Both times count from this call.
Ref<Sprite> longTap(const Ref<platform::Group>& parent, Ms downAt, Ms upAt) {
  st().stopped = false;
  Ref<Sprite> hand;
  if (auto h = current()) {
    if (parent && h->parent() != parent.get()) parent->insert(h);
    hand = h;
  } else {
    hand = hand_tap::showSprite(parent, 0, 0);
  }
  if (!hand) return nullptr;
  Sprite* h = hand.get();
  schedule(*hand, downAt, [h] { play(handOf(h), "down"); });
  schedule(*hand, upAt, [h] { play(handOf(h), "up"); });
  return hand;
}

// Works only with a hand still on screen, such as one tapPlace left there with keepVisible.
void retap() {
  auto hand = current();
  if (!hand) return;
  hand->alpha = 1;
  hand->isVisible = true;
  st().moving = true;
  play(hand, "allWay");
  schedule(*hand, 1500, [h = hand.get()] {
    st().moving = false;
    fadeOut(handOf(h), 0, {});
  });
}

void stop() {
  // Comes before the early return because heighLightWord can put up an overlay without clearing
  // stopped; a repeated stop must still take it down.
  letOverlayGo();
  if (st().stopped) return;
  st().stopped = true;
  if (auto hand = current()) hand->removeSelf();
  st().finger = nullptr;
  st().moving = false;
  cancelPending();
}

void heighLightWord(const grid::Cells& cells, const Ref<grid::Grid>& g, Ms delay) {
  if (!alive(g)) return;
  dim(g, delay);
  bringForward(cells, g);
  g->toFront();
}

}  // namespace HowToPlay
