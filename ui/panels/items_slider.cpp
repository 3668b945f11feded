/*
 * Lays items out on evenly spaced slots inside a scroll view and moves the view's content offset
 * to centre one of them. Touches, edge taps and index calls end in startScroll, which starts the
 * scroll and records the new index at once, while the per-frame update reads the offset back and
 * derives each item's scale from it. Removing an item moves its neighbours instead of the offset,
 * so that path forces the updates. Once destroyed_ is set, the methods that would move the row
 * return early.
 */
#include "ui/panels/items_slider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

using platform::Ms;
using platform::Ref;

namespace {

constexpr Ms kFlickTime = 500;     // a flick is quicker than this
constexpr double kFlickMin = 30;   // and travels further than this
constexpr double kNudge = 35;      // an edge tap at the end of the row
constexpr Ms kNudgeTime = 150;
constexpr Ms kCloseGapTime = 300;

platform::Runtime& rt() { return platform::Runtime::current(); }
double contentWidth() { return rt().stage().content().width; }

}  // namespace

Ref<ItemsSlider> ItemsSlider::create(Options options) {
  // Written as a negation so that a NaN height is refused as well.
  if (!(options.height > 0)) {
    platform::console::print("ItemsSlider: a carousel needs a height");
    return nullptr;
  }
  // Later code dereferences items without a check. Indices count what is left: with {a, null, b},
  // b becomes item 2.
  std::erase(options.items, nullptr);
  auto s = std::make_shared<ItemsSlider>();
  s->name = "itemsSlider";
  s->options_ = std::move(options);
  platform::display::place(s, s->options_.parent);
  s->options_.parent.reset();  // the tree holds it; a parent that keeps its slider is no cycle
  // build calls shared_from_this, which works only once a shared pointer owns the object, so it
  // can't run in the constructor.
  s->build();
  return s;
}

void ItemsSlider::build() {
  const double cw = contentWidth();
  auto& o = options_;
  const double width = o.width.value_or(cw);
  left_ = o.left;
  center_ = left_ + width / 2;
  itemPad_ = o.itemPad.value_or(0.65 * cw);
  distStartScale_ = o.distStartScale.value_or(0.76 * cw);
  items_ = std::move(o.items);
  o.items.clear();

  // Listeners of the slider's own parts, and the frame listener bound to it, run only while
  // the slider exists.

  platform::ScrollViewOptions so;
  so.left = left_;
  so.top = o.top;
  so.width = width;
  so.height = o.height;
  so.verticalScrollDisabled = true;
  so.hideBackground = true;
  so.hideScrollBar = true;
  so.isBounceEnabled = o.isBounceEnabled;
  so.leftPadding = o.leftPadding;
  so.rightPadding = o.rightPadding;
  so.listener = [this](const platform::ScrollEvent& e) { return onScroll(e); };
  view_ = platform::display::newScrollView(std::static_pointer_cast<Group>(shared_from_this()), so);

  // Item 1 on the right, the last one at the centre of the content.
  const int n = itemsCount();
  // With centre 500, a pad of 650 and three items, firstX_ is 1800 and the items stand at 1800,
  // 1150 and 500.
  firstX_ = center_ + (n - 1) * itemPad_;
  double tallest = 0;
  for (int i = 1; i <= n; ++i) {
    auto& item = items_[i - 1];
    view_->insert(item);
    item->x = firstX_ - (i - 1) * itemPad_;
    item->y = o.height / 2;
    item->alpha = 1;
    // A starting value only: the first per-frame update sets every item's scale through scaleAt,
    // which also applies baseScale.
    if (i > 1) item->xScale = item->yScale = o.minScale;
    tallest = std::max(tallest, item->height());
  }

  // Edge tap zones, at the screen's edges when the group sits at the screen's left edge.
  const double nextW = o.nextTapWidth.value_or(0.1 * cw);
  const double prevW = o.prevTapWidth.value_or(0.1 * cw);
  auto group = std::static_pointer_cast<Group>(shared_from_this());
  // Rectangles are placed by their centres: with a content width of 1000 and zones 100 wide, this
  // one covers 900 to 1000 and the other 0 to 100.
  nextZone_ = platform::display::newRect(group, cw - nextW / 2, o.height / 2 + o.top, nextW, tallest);
  prevZone_ = platform::display::newRect(group, prevW / 2, o.height / 2 + o.top, prevW, tallest);
  for (auto* z : {&nextZone_, &prevZone_}) {
    (*z)->isVisible = false;
    (*z)->isHitTestable = true;
  }
  nextZone_->name = "itemsSliderNext";
  prevZone_->name = "itemsSliderPrev";
  nextZone_->addTapListener([this](const platform::TapEvent&) {
    tapNext();
    return true;
  });
  prevZone_->addTapListener([this](const platform::TapEvent&) {
    tapPrev();
    return true;
  });

  // The start position is set directly, so onItemChanged does not report item 1. In an empty
  // slider the index is 1 too, but valid(1) is false and getCurrentItem gives null.
  if (n > 0) view_->setContentPosition(positionOf(1), 0);
  currItemIndex_ = 1;

  frameListener_ = rt().onEnterFrame(*this, [this](const platform::Json&) { update(); });
  // Removing the group from outside thus ends in the same clean-up as calling destroy directly.
  addFinalizeListener([this] { destroy(); });
}

// Gives the offset that brings slot `index` to the centre. With left 0, centre 500, a pad of 650
// and three items, the results are -1300, -650 and 0: higher indices need larger offsets.
double ItemsSlider::positionOf(int index) const {
  // Items rest on fixed slots; one closing a gap is already headed for its slot.
  const double slotX = firstX_ - (index - 1) * itemPad_;
  return center_ - slotX - left_;
}

double ItemsSlider::contentOffset() const { return view_ ? view_->getContentPosition().x : 0; }

// Falls linearly from 1 at the centre to minScale at distStartScale_ and stays there beyond it,
// all times baseScale. With minScale 0.7 and a distance of 760, d = 380 gives 0.85. The test for a
// positive distance also prevents a division by zero.
double ItemsSlider::scaleAt(double d) const {
  const double minScale = options_.minScale;
  double s = minScale;
  if (d <= distStartScale_ && distStartScale_ > 0) s = minScale + (distStartScale_ - d) / distStartScale_ * (1 - minScale);
  return s * options_.baseScale;
}

ItemsSlider::DisplayRef ItemsSlider::getCurrentItem() const {
  return valid(currItemIndex_) ? items_[currItemIndex_ - 1] : nullptr;
}

void ItemsSlider::update() {
  if (destroyed_ || !view_) return;
  const double s = contentOffset();
  // lastOffset_ is empty on the first frame, so that pass always runs. While a gap closes the
  // items move under an unchanged offset, and only forceUpdate_ keeps the scales following them.
  if (lastOffset_ && *lastOffset_ == s && !forceUpdate_) return;
  lastOffset_ = s;

  int largest = 0;
  double largestScale = -1;
  for (int i = 1; i <= itemsCount(); ++i) {
    auto& item = items_[i - 1];
    const double sc = scaleAt(std::abs(center_ - item->x - (s + left_)));
    if (item->xScale != sc || item->yScale != sc) item->xScale = item->yScale = sc;
    // The strict comparison gives a tie to the lower index.
    if (sc > largestScale) {
      largestScale = sc;
      largest = i;
    }
  }
  if (options_.onItemOnFocusChange && largest > 0) {
    const auto& item = items_[largest - 1];
    // Compares the item, not its index: after a removal another item can be largest at the same
    // index and still has to be reported.
    if (lastFocused_.lock() != item) {
      lastFocused_ = item;
      auto fn = options_.onItemOnFocusChange;
      fn(largest);
    }
  }
  // Ends the forced updates once no move is active, without depending on the completion callback
  // set in removeCurrent.
  if (forceUpdate_ && std::none_of(moves_.begin(), moves_.end(), [](auto& m) { return m.second.isActive(); })) {
    forceUpdate_ = false;
    moves_.clear();
  }
}

bool ItemsSlider::onScroll(const platform::ScrollEvent& e) {
  if (destroyed_) return false;
  if (e.phase == platform::TouchPhase::Began) {
    touchStart_ = rt().now();
    newMove_ = true;
    return true;
  }
  if (e.phase == platform::TouchPhase::Moved) {
    if (options_.onStartMove && newMove_) {
      const double off = contentOffset();
      // With no offset remembered, a Moved event only records one; onStartMove needs the row to be
      // at least 1 unit away from it.
      if (!rememberedOffset_ || std::abs(off - *rememberedOffset_) < 1) {
        rememberedOffset_ = off;
      } else {
        newMove_ = false;
        auto fn = options_.onStartMove;
        fn();
      }
    }
    return true;
  }
  // Ended, or cancelled when a view around the slider took the touch over: settle on an item.
  const bool cancelled = e.phase == platform::TouchPhase::Cancelled;
  // An end without a recorded start is not handled. Resetting touchStart_ below makes a second end
  // of the same touch fall out here.
  if ((e.phase != platform::TouchPhase::Ended && !cancelled) || !touchStart_) return false;
  const Ms lasted = rt().now() - *touchStart_;
  touchStart_.reset();
  const int n = itemsCount();
  if (n == 0) return true;
  const double travel = e.x - e.xStart;
  // With a content width of 1000, 120 units in 200 ms is a flick and moves one item on. Travel of
  // 500 or more is not, as the row may have passed several items, so the nearest one is taken
  // instead. A flick past either end also settles on the nearest.
  const bool flick = !cancelled && lasted < kFlickTime && std::abs(travel) > kFlickMin &&
                     std::abs(travel) < contentWidth() / 2;
  // The finger moving right brings the item on the left (the next one) to the centre.
  if (flick && travel > 0 && currItemIndex_ < n) {
    scrollToItemIndex(currItemIndex_ + 1);
  } else if (flick && travel < 0 && currItemIndex_ > 1) {
    scrollToItemIndex(currItemIndex_ - 1);
  } else {
    scrollToItemIndex(nearestIndex());
    rememberedOffset_.reset();
  }
  return true;
}

// Offsets grow evenly with the index, so the distance falls and then rises, and the search can
// stop at the first rise. For offsets -1300, -650 and 0 with the row at -500, the distances 800,
// 150 and 500 give item 2. Callers must rule out an empty row first, since the result is at least
// 1.
int ItemsSlider::nearestIndex() const {
  const double off = contentOffset();
  int best = 1;
  double bestD = std::abs(positionOf(1) - off);
  for (int i = 2; i <= itemsCount(); ++i) {
    const double d = std::abs(positionOf(i) - off);
    if (d > bestD) break;
    if (d < bestD) {
      best = i;
      bestD = d;
    }
  }
  return best;
}

void ItemsSlider::startScroll(int index, double position, ScrollOptions o) {
  if (destroyed_ || !view_) return;
  platform::ScrollToOptions so;
  so.x = position;
  so.time = o.time;
  so.delay = o.delay;
  so.transition = std::move(o.transition);
  so.onComplete = std::move(o.onComplete);
  scroll_ = view_->scrollToPosition(std::move(so));
  // The index changes as the scroll starts, not when it ends, so getCurrentItem and onItemChanged
  // already refer to the target while the row is moving.
  setCurrent(index, o.skipCallback);
}

void ItemsSlider::setCurrent(int index, bool silent) {
  const int old = currItemIndex_;
  currItemIndex_ = index;
  if (silent || !options_.onItemChanged) return;
  if (options_.reportAllChanges || old != index) {
    // Calling a copy keeps the callable alive for the whole call, even if the callback releases
    // the slider's own.
    auto fn = options_.onItemChanged;
    fn(old, index);
  }
}

void ItemsSlider::scrollToItemIndex(int index, std::function<void()> onComplete, Ms delay) {
  ScrollOptions o;
  o.delay = delay;
  o.onComplete = std::move(onComplete);
  scrollToItemIndexOptions(index, std::move(o));
}

void ItemsSlider::scrollToItemIndexOptions(int index, ScrollOptions options) {
  if (destroyed_) return;
  // A bad index leaves the row and the index as they are, and the onComplete passed with it is not
  // called.
  if (!valid(index)) {
    platform::console::print("ItemsSlider: no item at index " + std::to_string(index));
    return;
  }
  startScroll(index, positionOf(index), std::move(options));
}

void ItemsSlider::moveToItemIndex(int index, double dx) {
  if (destroyed_ || !view_) return;
  if (!valid(index)) {
    platform::console::print("ItemsSlider: no item at index " + std::to_string(index));
    return;
  }
  view_->setContentPosition(positionOf(index) + dx, view_->getContentPosition().y);
  setCurrent(index, true);
}

// Pushes the row dx past the item, then scrolls back. Only the way out is silent; the way back
// keeps the same index, so it is reported only with reportAllChanges.
void ItemsSlider::nudge(int index, double dx) {
  ScrollOptions o;
  o.time = kNudgeTime;
  o.skipCallback = true;
  // The scroll view is the slider's own: its scrolls never complete once it was removed.
  o.onComplete = [this, index] {
    // Items may have been removed during the push, so the index is checked again.
    if (valid(index)) scrollToItemIndex(index);
  };
  startScroll(index, positionOf(index) + dx, std::move(o));
}

// Serves the right-hand zone, where the lower indices lie, so it goes down by one; tapPrev goes
// up.
void ItemsSlider::tapNext() {
  if (destroyed_ || itemsCount() == 0) return;
  if (currItemIndex_ > 1)
    scrollToItemIndex(currItemIndex_ - 1);
  else
    nudge(1, -kNudge);
}

void ItemsSlider::tapPrev() {
  if (destroyed_ || itemsCount() == 0) return;
  const int n = itemsCount();
  if (currItemIndex_ < n)
    scrollToItemIndex(currItemIndex_ + 1);
  else
    nudge(n, kNudge);
}

void ItemsSlider::removeCurrent() { removeCurrent(RemoveOptions{}); }

void ItemsSlider::removeCurrent(RemoveOptions o) {
  if (destroyed_ || !valid(currItemIndex_)) return;
  const int index = currItemIndex_;
  DisplayRef item = items_[index - 1];
  items_.erase(items_.begin() + (index - 1));
  // An item still closing an earlier gap must stop before it leaves, and its raw pointer key must
  // not outlive it in the map.
  if (auto m = moves_.find(item.get()); m != moves_.end()) {
    m->second.cancel();
    moves_.erase(m);
  }

  if (o.removeAnim) {
    o.removeAnim(item);
  } else {
    platform::TweenParams p;
    p.set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2).set(platform::prop::alpha, 0);
    p.time = o.time;
    p.transition = platform::easing::inBack;
    p.onComplete = [item] { item->removeSelf(); };
    rt().tweens().to(item, std::move(p));
  }

  const int n = itemsCount();
  if (n == 0) return;

  // The index stays and now names the item moving into the gap. With five items and item 2
  // removed, the old items 3 to 5 become 2 to 4 and each moves right by itemPad_. firstX_ is kept,
  // so positionOf stays correct for the remaining indices.
  if (index <= n) {
    // The later items each move one slot to the right.
    const int generation = ++moveGeneration_;
    forceUpdate_ = true;
    for (int k = index; k <= n; ++k) {
      auto& later = items_[k - 1];
      if (auto m = moves_.find(later.get()); m != moves_.end()) m->second.cancel();
      platform::TweenParams p;
      p.set(platform::prop::x, firstX_ - (k - 1) * itemPad_);
      p.delay = o.itemsMoveDelay;
      p.time = kCloseGapTime;
      p.transition = platform::easing::inOutSine;
      // All moves share one delay and duration, so a single completion serves for the whole group.
      // The generation check drops a completion that belongs to an earlier removal.
      if (k == index) {
        p.owner = *this;
        p.onComplete = [this, generation] {
          if (destroyed_ || generation != moveGeneration_) return;
          update();  // the last rescale at the final places
          forceUpdate_ = false;
          // The index is unchanged here, so onItemChanged hears of it only with reportAllChanges.
          setCurrent(currItemIndex_, false);
        };
      }
      moves_[later.get()] = rt().tweens().to(later, std::move(p));
    }
  } else {
    // The last item went: the row comes back to the new last one.
    scrollToItemIndex(n);
  }
}

// May run twice, by a direct call and again from the finalize listener; the flag makes the second
// run do nothing. The slider's group itself is not removed here.
void ItemsSlider::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (frameListener_) {
    // Uses the lookup that can return null, since the slider may be torn down when no runtime is
    // current.
    if (auto* r = platform::Runtime::currentOrNull()) r->bus().removeListener(frameListener_);
    frameListener_ = 0;
  }
  scroll_.cancel();
  for (auto& m : moves_) m.second.cancel();
  moves_.clear();
  for (const Ref<DisplayObject>& o : {Ref<DisplayObject>(view_), Ref<DisplayObject>(nextZone_), Ref<DisplayObject>(prevZone_)})
    if (o && !o->isRemoved()) o->removeSelf();
}
