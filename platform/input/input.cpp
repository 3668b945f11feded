/*
 * Routes touches, taps, keys and text entry to display objects and listeners. Each touch id has a
 * record in touches_ from its began phase to its ended or cancelled one, and that record decides
 * the route: a scroll view's takeover first, then the focus, then hit-tested objects, then the
 * global listeners. A tap is worked out last, once the record is gone. Listeners may change all
 * this state while they run, so the code works on copies and looks records up again after calling
 * out.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/scroll_view.hpp"
#include "platform/display/stage.hpp"

namespace platform {

Input::Input(Runtime& rt) : rt_(rt) {}

void Input::touch(TouchPhase phase, double x, double y, int id) {
  rt_.markBusy();
  if (phase == TouchPhase::Began) {
    TouchRecord fresh;
    fresh.xStart = x;
    fresh.yStart = y;
    fresh.start = rt_.now();
    // A second began phase with the same id starts over: the old focus, holder and began list are
    // dropped.
    touches_[id] = std::move(fresh);
  }
  auto it = touches_.find(id);
  if (it == touches_.end()) return;  // a phase of a touch that never began
  TouchRecord& rec = it->second;

  TouchEvent ev;
  ev.phase = phase;
  ev.x = x;
  ev.y = y;
  ev.xStart = rec.xStart;
  ev.yStart = rec.yStart;
  ev.time = rt_.now();
  ev.id = id;

  auto beganOn = [&](const Ref<DisplayObject>& o) {
    return std::any_of(rec.beganOn.begin(), rec.beganOn.end(), [&](auto& w) { return w.lock() == o; });
  };

  // A takeover uses up this moved phase: the old holder has had its cancel, so nothing else is
  // offered the move.
  if (phase == TouchPhase::Moved && !rec.takeoverDecided && offerTakeover(rec, ev)) return;

  bool consumed = false;
  if (rec.focusSet) {
    // A focused touch goes to its object only; if that object is gone, to nobody.
    if (auto f = rec.focus.lock(); f && !f->isRemoved()) {
      ev.target = f;
      ev.beganOnTarget = beganOn(f);
      f->deliverTouch(ev);
    }
    consumed = true;
  } else {
    auto hits = rt_.stage().hitTest(x, y, false);
    // Kept for the whole touch, so later phases can tell a target whether the touch also began on
    // it.
    if (phase == TouchPhase::Began)
      for (auto& h : hits) rec.beganOn.push_back(h);
    for (auto& h : hits) {
      // The hit list was made before any listener ran; an earlier listener may have removed or
      // hidden this object.
      if (h->isRemoved() || !h->isHittableChain()) continue;
      ev.target = h;
      ev.beganOnTarget = phase == TouchPhase::Began || beganOn(h);
      if (h->deliverTouch(ev)) {
        consumed = true;
        if (phase == TouchPhase::Began) {
          // Looked up again because the listener may have ended this touch and erased its record.
          auto again = touches_.find(id);
          if (again != touches_.end()) again->second.holder = h;
        }
        break;
      }
      // The focus may have been set by a listener that did not answer true.
      auto again = touches_.find(id);
      if (again != touches_.end() && again->second.focusSet) {
        consumed = true;
        break;
      }
    }
  }
  if (!consumed) {
    ev.target.reset();
    ev.beganOnTarget = false;
    // The copy keeps each function alive even if it removes itself while running. Listeners added
    // meanwhile wait for the next phase, and the check against the live list skips those removed
    // meanwhile.
    auto snapshot = touchListeners_;
    for (auto& [lid, fn] : snapshot) {
      bool still = std::any_of(touchListeners_.begin(), touchListeners_.end(), [lid = lid](auto& e) { return e.first == lid; });
      if (!still) continue;
      if (guardedBool("touch listener", [&ev, fn = fn] { return (*fn)(ev); })) break;
    }
  }

  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    auto r = touches_.find(id);
    double xs = r != touches_.end() ? r->second.xStart : x;
    double ys = r != touches_.end() ? r->second.yStart : y;
    bool takenOver = r != touches_.end() && r->second.takenOver;
    // Erased before the tap goes out, so tap listeners find no active touch under this id.
    if (r != touches_.end()) touches_.erase(r);
    // Only the two end points count, not the path: from (0, 0) to (6, 8) is exactly 10 and still
    // taps with the default tapSlop.
    if (phase == TouchPhase::Ended && !takenOver && std::hypot(x - xs, y - ys) <= tapSlop) deliverTap(x, y);
  }
}

// Walks up from the holder to the first scroll view that accepts the direction moved. While there
// is no holder or no view accepts, takeoverDecided stays false and the next move asks again.
bool Input::offerTakeover(TouchRecord& rec, const TouchEvent& ev) {
  Ref<DisplayObject> holder = rec.focusSet ? rec.focus.lock() : rec.holder.lock();
  if (!holder || holder->isRemoved()) return false;
  const double dx = ev.x - rec.xStart, dy = ev.y - rec.yStart;
  // The innermost scroll view, the holder itself included, that scrolls the way the finger
  // went; a holder that scrolls that way keeps the touch.
  for (DisplayObject* o = holder.get(); o; o = o->parent()) {
    auto* view = dynamic_cast<ScrollView*>(o);
    if (!view || o->isRemoved()) continue;
    if (!view->scrollsAlong(dx, dy)) continue;
    // Settled for the rest of the touch, also when the holder is itself the matching view and
    // keeps it.
    rec.takeoverDecided = true;
    if (o == holder.get()) return false;
    // The strong reference and the copied id and start time outlive the cancel below, whose
    // listener may drop both the view and the record.
    auto keep = std::static_pointer_cast<ScrollView>(view->shared_from_this());
    const int id = ev.id;
    const Ms began = rec.start;
    // Set before the cancel is delivered, so a touch ended from inside that listener makes no tap
    // either.
    rec.takenOver = true;
    TouchEvent cancel = ev;
    cancel.phase = TouchPhase::Cancelled;
    cancel.target = holder;
    cancel.beganOnTarget = true;
    holder->deliverTouch(cancel);
    // The holder's listener may have ended the touch or removed the view.
    auto it = touches_.find(id);
    if (it == touches_.end() || keep->isRemoved()) return true;
    it->second.focus = keep;
    // From here touch() takes its focus branch, and later phases reach the view alone.
    it->second.focusSet = true;
    TouchEvent mine = ev;
    mine.target = keep;
    mine.beganOnTarget = false;
    keep->takeOver(mine, began);
    return true;
  }
  return false;
}

// Each tap is compared with the one before it, not with the first of the series: with the default
// window, taps at one point at 0, 300 and 600 count 1, 2 and 3.
void Input::deliverTap(double x, double y) {
  Ms now = rt_.now();
  if (now - lastTapTime_ <= multiTapWindow && std::hypot(x - lastTapX_, y - lastTapY_) <= tapSlop * 2)
    ++tapCount_;
  else
    tapCount_ = 1;
  lastTapTime_ = now;
  lastTapX_ = x;
  lastTapY_ = y;
  TapEvent ev{tapCount_, x, y, {}};
  auto hits = rt_.stage().hitTest(x, y, true);
  for (auto& h : hits) {
    if (h->isRemoved() || !h->isHittableChain()) continue;
    ev.target = h;
    if (h->deliverTap(ev)) break;
  }
}

void Input::tapAt(double x, double y, int id) {
  touch(TouchPhase::Began, x, y, id);
  touch(TouchPhase::Ended, x, y, id);
}

void Input::drag(double x1, double y1, double x2, double y2, int steps, int id) {
  touch(TouchPhase::Began, x1, y1, id);
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    // The last step lands on the end point: 0 to 100 in 4 steps moves to 25, 50, 75 and 100. A
    // drag no longer than tapSlop can still end as a tap.
    double t = double(i) / steps;
    touch(TouchPhase::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, id);
  }
  touch(TouchPhase::Ended, x2, y2, id);
}

bool Input::key(const std::string& keyName, KeyPhase phase) {
  rt_.markBusy();
  KeyEvent ev{keyName, phase};
  bool consumed = false;
  auto snapshot = keyListeners_;
  for (auto& [lid, fn] : snapshot) {
    bool still = std::any_of(keyListeners_.begin(), keyListeners_.end(), [lid = lid](auto& e) { return e.first == lid; });
    if (!still) continue;
    if (guardedBool("key listener", [&ev, fn = fn] { return (*fn)(ev); })) {
      consumed = true;
      break;
    }
  }
  // The platform's own back action leaves the app.
  if (!consumed && phase == KeyPhase::Down && (keyName == "back" || keyName == "escape")) rt_.requestExit();
  return consumed;
}

// The up phase is sent even when the down phase was consumed or asked for the exit; its own result
// is dropped.
bool Input::pressBack() {
  bool consumed = key("back", KeyPhase::Down);
  key("back", KeyPhase::Up);
  return consumed;
}

// Works only between a touch's began and ended phases; at other times the call is ignored. A null
// object returns the touch to hit-testing.
void Input::setFocus(const Ref<DisplayObject>& obj, int touchId) {
  auto it = touches_.find(touchId);
  if (it == touches_.end()) return;
  it->second.focus = obj;
  it->second.focusSet = obj != nullptr;
}

Ref<DisplayObject> Input::focus(int touchId) const {
  auto it = touches_.find(touchId);
  if (it == touches_.end()) return nullptr;
  return it->second.focus.lock();
}

void Input::objectRemoved(DisplayObject*) {
  // Focus is held weakly and checked on every phase; a removed object simply stops getting
  // the touch (and so does everybody else for the rest of it).
}

int Input::addTouchListener(TouchListener fn) {
  int id = nextId_++;
  touchListeners_.emplace_back(id, std::make_shared<TouchListener>(std::move(fn)));
  return id;
}
// The owner's callback holds the token weakly. Once the listener is removed or this Input is
// destroyed the token is gone, and the callback never touches `this`.
int Input::addTouchListener(const Owner& owner, TouchListener fn) {
  if (!owner.alive()) return 0;
  int id = addTouchListener(std::move(fn));
  auto token = std::make_shared<int>(id);
  std::weak_ptr<int> weak = token;
  Bound b;
  b.token = token;
  b.link = owner.onEnd([this, weak] {
    if (auto t = weak.lock()) removeTouchListener(*t);
  });
  bound_.emplace(id, std::move(b));
  return id;
}
void Input::removeTouchListener(int id) {
  if (auto b = bound_.find(id); b != bound_.end()) {
    // Taken out of the map before the link is released, so bound_ no longer lists the id at that
    // point.
    auto entry = std::move(b->second);
    bound_.erase(b);
    entry.link.release();
  }
  std::erase_if(touchListeners_, [id](auto& e) { return e.first == id; });
}
int Input::setTextReceiver(const Owner& owner, TextReceiver fn, std::function<void()> onLost) {
  if (!owner.alive()) return 0;
  // Read before the fields are overwritten: onLost is due only if the previous receiver was still
  // live.
  auto lost = hasTextReceiver() ? std::move(receiverLost_) : std::function<void()>{};
  const std::optional<Owner> lostOwner = receiverOwner_;
  receiverOwner_ = owner;
  receiver_ = std::make_shared<TextReceiver>(std::move(fn));
  receiverLost_ = std::move(onLost);
  const int id = receiverId_ = nextId_++;
  // Runs last because it may itself set or clear a receiver; the local id still names the one
  // installed by this call.
  if (lost && lostOwner && lostOwner->alive()) guarded("text receiver", lost);
  return id;
}

void Input::clearTextReceiver(int id) {
  // An id that has been replaced does nothing, so a former receiver cannot clear its successor.
  // Clearing does not run onLost.
  if (id == 0 || id != receiverId_) return;
  receiver_.reset();
  receiverLost_ = nullptr;
  receiverId_ = 0;
}

bool Input::hasTextReceiver() const { return receiver_ && receiverOwner_ && receiverOwner_->alive(); }

// True means that a receiver was there, not that it made use of the entry.
bool Input::deliverEntry(const TextEntry& entry) {
  rt_.markBusy();
  if (!hasTextReceiver()) return false;
  auto fn = receiver_;  // the receiver may clear itself while it runs
  guarded("text receiver", [&] { (*fn)(entry); });
  return true;
}

bool Input::typeText(const std::string& utf8) { return deliverEntry({utf8, std::nullopt, false}); }

bool Input::editKey(EditKey key, bool shift) { return deliverEntry({"", key, shift}); }

int Input::addKeyListener(KeyListener fn) {
  int id = nextId_++;
  keyListeners_.emplace_back(id, std::make_shared<KeyListener>(std::move(fn)));
  return id;
}
void Input::removeKeyListener(int id) {
  std::erase_if(keyListeners_, [id](auto& e) { return e.first == id; });
}

}  // namespace platform
