/*
 * Keeps a centred column of buttons in step with a list of entries, each carrying a wanted state
 * (isVisible) and a drawn state (isShown). The setters change the wanted state, and layout()
 * compares the two to choose between popping in, moving, shrinking or hiding. The handles of the
 * tweens started here stay in the entry, so each new animation first cancels the one before it. A
 * null group_ marks a destroyed manager, which add(), layout(), firstShow() and destroy() test
 * before anything else.
 */
#include "ui/panels/vertical_button_manager.hpp"

#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

using platform::Ms;
using platform::Ref;
using platform::TweenParams;

namespace {

platform::Tweens& tweens() { return platform::Runtime::current().tweens(); }

constexpr Ms kMoveTime = 400;
constexpr Ms kMoveDelay = 10;
constexpr Ms kShrinkTime = 270;
constexpr double kPopScale = 0.1;

}  // namespace

std::shared_ptr<VerticalButtonManager> VerticalButtonManager::create(Options o) {
  // Plain new, because std::make_shared cannot reach the private constructor.
  std::shared_ptr<VerticalButtonManager> m(new VerticalButtonManager());
  m->group_ = platform::display::newGroup(o.parent);
  m->group_->name = "verticalButtons";
  m->group_->x = o.x;
  m->group_->y = o.y;
  m->anchorY_ = o.anchorY;
  return m;
}

std::shared_ptr<VerticalButtonManager> VerticalButtonManager::create() { return create(Options{}); }

void VerticalButtonManager::add(const Ref<platform::DisplayObject>& button, AddOptions o) {
  if (!group_ || !button) return;
  Entry e;
  e.id = std::move(o.id);
  e.obj = button;
  e.margin = o.margin;
  e.isVisible = o.isVisible;
  e.isShown = false;
  // Only yScale is read, and it becomes the resting scale of both axes, so a button should be
  // scaled uniformly before it is added.
  e.targetScale = button->yScale;
  group_->insert(button);
  button->isVisible = false;
  entries_.push_back(std::move(e));
}

// With duplicate ids the first added entry wins. The pointer goes stale once add() grows entries_,
// so it must not be kept.
VerticalButtonManager::Entry* VerticalButtonManager::find(const std::string& id) {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

const VerticalButtonManager::Entry* VerticalButtonManager::entry(const std::string& id) const {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

void VerticalButtonManager::setVisible(const std::string& id, bool visible, bool animate) {
  Entry* e = find(id);
  if (!e) {
    platform::console::print("WARNING: VerticalButtonManager could not find button with id: " + id);
    return;
  }
  // An unchanged flag returns before any layout. After setVisible(id, false, false), a call of
  // setVisible(id, false, true) therefore moves nothing; updateLayout() applies the waiting
  // change.
  if (e->isVisible == visible) return;
  e->isVisible = visible;
  if (animate) layout(true);
}

void VerticalButtonManager::setMargin(const std::string& id, double margin, bool animate) {
  Entry* e = find(id);
  if (!e) {
    platform::console::print("WARNING: VerticalButtonManager could not find button with id to set margin: " + id);
    return;
  }
  if (e->margin == margin) return;
  e->margin = margin;
  if (animate) layout(true);
}

void VerticalButtonManager::updateLayout() { layout(true); }

void VerticalButtonManager::stopTweens(Entry& e) {
  for (auto& h : e.tweens) h.cancel();
  e.tweens.clear();
}

// The y tween starts from wherever the button stands, so it pops in on the spot only if it was
// placed there beforehand, as firstShow() does.
void VerticalButtonManager::popIn(Entry& e, double y, Ms delay) {
  stopTweens(e);
  auto& o = *e.obj;
  o.isVisible = true;
  o.xScale = o.yScale = kPopScale * e.targetScale;
  o.alpha = 0;
  TweenParams p;
  p.set(platform::prop::y, y).set(platform::prop::xScale, e.targetScale).set(platform::prop::yScale, e.targetScale).set(platform::prop::alpha, 1);
  p.time = kMoveTime;
  p.delay = delay;
  p.transition = comm::utils::inOutCubicOvershoot;
  e.tweens.push_back(tweens().to(e.obj, std::move(p)));
}

void VerticalButtonManager::layout(bool animate) {
  if (!group_) return;
  double total = 0;
  const Entry* lastVisible = nullptr;
  for (auto& e : entries_) {
    if (!e.isVisible) continue;
    // Measured at the resting scale, not the animated one, so a layout made in the middle of a
    // pop-in yields the same places.
    total += e.obj->height() * e.targetScale + e.margin;
    lastVisible = &e;
  }
  if (lastVisible) total -= lastVisible->margin;

  // Two buttons 100 high with margin 20 give total 220. With anchorY 0.5, top starts at -110, the
  // centres fall at -60 and 60, and the block spans -110 to 110.
  double top = -total * anchorY_;
  for (auto& e : entries_) {
    const double h = e.obj->height() * e.targetScale;
    const double y = top + 0.5 * h;
    e.targetY = y;
    e.obj->userData["targetY"] = y;
    if (e.isVisible) {
      if (animate && !e.isShown) {
        popIn(e, y, 0);
      } else if (animate) {
        stopTweens(e);
        // A button still popping in finishes growing on its way.
        e.obj->isVisible = true;
        TweenParams p;
        p.set(platform::prop::y, y).set(platform::prop::xScale, e.targetScale).set(platform::prop::yScale, e.targetScale).set(platform::prop::alpha, 1);
        p.time = kMoveTime;
        p.delay = kMoveDelay;
        p.transition = comm::utils::inOutCubicOvershoot;
        e.tweens.push_back(tweens().to(e.obj, std::move(p)));
      } else {
        stopTweens(e);
        e.obj->y = y;
        e.obj->xScale = e.obj->yScale = e.targetScale;
        e.obj->alpha = 1;
        e.obj->isVisible = true;
      }
      e.isShown = true;
      top += h + e.margin;
    } else {
      // A shrink still running is cut short here: isShown is already false, so a second layout
      // hides the button at once.
      stopTweens(e);
      if (animate && e.isShown) {
        TweenParams p;
        p.set(platform::prop::xScale, kPopScale).set(platform::prop::yScale, kPopScale).set(platform::prop::alpha, 0);
        p.time = kShrinkTime;
        p.transition = platform::easing::inBack;
        // Holds the button itself, not the entry, whose address can change when entries_ grows.
        p.onComplete = [o = e.obj] { o->isVisible = false; };
        e.tweens.push_back(tweens().to(e.obj, std::move(p)));
      } else {
        e.obj->isVisible = false;
      }
      e.isShown = false;
    }
  }
}

void VerticalButtonManager::firstShow(Ms startDelay, Ms step) {
  if (!group_) return;
  // Puts the buttons at their final places first, so that the pop-ins below have targetY and don't
  // travel.
  layout(false);
  for (auto& e : entries_) {
    e.obj->alpha = 0;
    e.isShown = false;
  }
  Ms delay = startDelay;
  for (auto& e : entries_) {
    // Buttons outside the stack use up no step: with startDelay 0 and step 150, the third visible
    // button starts at 300 ms wherever it stands in the list.
    if (!e.isVisible) continue;
    popIn(e, e.targetY, delay);
    e.isShown = true;
    delay += step;
  }
}

void VerticalButtonManager::destroy() {
  if (!group_) return;
  for (auto& e : entries_) {
    stopTweens(e);
    // Also ends tweens on the button that were started elsewhere and have no handle in the entry.
    tweens().cancelTarget(e.obj.get());
  }
  entries_.clear();
  group_->removeSelf();
  group_.reset();
}
