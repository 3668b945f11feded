/*
 * Builds the fixed root and its layers, finds the objects under a point by walking that tree, and
 * takes subtrees out of it. Removal has two steps: markRemoved ends everything attached to an
 * object at once, while graveyard_ keeps the object itself alive until releaseRemoved or the
 * destructor clears it. Sprites sit outside this ownership, in a list of weak references that
 * updateSprites prunes and advances.
 */
#include "platform/display/stage.hpp"

#include <algorithm>

#include "platform/core/guard.hpp"
#include "platform/core/tween.hpp"

namespace platform {

Stage::Stage(Tweens& tweens, double w, double h)
    : tweens_(tweens), metrics_(std::make_shared<FixedTextMetrics>()) {
  content_.width = content_.actualWidth = w;
  content_.height = content_.actualHeight = h;
  root_ = std::make_shared<Group>();
  root_->name = "stage";
  behind_ = std::make_shared<Group>();
  behind_->name = "behind";
  scenes_ = std::make_shared<Group>();
  scenes_->name = "scenes";
  top_ = std::make_shared<Group>();
  top_->name = "top";
  root_->insert(behind_);
  root_->insert(scenes_);
  root_->insert(top_);
}

Stage::~Stage() {
  // Tear the tree down so every finalize listener runs and closures are released.
  onRemoved_ = nullptr;
  if (root_ && !root_->isRemoved()) {
    // Called directly because removeSubtree refuses the root.
    markRemoved(root_.get());
  }
  graveyard_.clear();
}

void Stage::setTextMetrics(std::shared_ptr<TextMetrics> m) {
  // Null is ignored, so textMetrics() can dereference metrics_ without a check.
  if (!m) return;
  metrics_ = std::move(m);
  ++metricsGen_;
}

// Appends in front-to-back order: the last child comes first, and a group follows its own
// children. An object that fails the visibility test hides its whole subtree from the walk.
void Stage::hitCollect(const Ref<DisplayObject>& obj, double x, double y, bool taps,
                       std::vector<Ref<DisplayObject>>& out) const {
  if (obj->isRemoved()) return;
  if (!((obj->isVisible && obj->alpha > 0) || obj->isHitTestable)) return;
  if (obj->isGroup()) {
    // A clipping container hides (and so does not hit) what lies outside its box.
    if (obj->clipsChildren() && !obj->hitsContentPoint(x, y)) return;
    auto g = std::static_pointer_cast<Group>(obj);
    auto kids = g->children();  // snapshot
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) hitCollect(*it, x, y, taps, out);
    bool has = taps ? obj->hasTapListeners() : obj->hasTouchListeners();
    if (has && obj->hitsContentPoint(x, y)) out.push_back(obj);
    return;
  }
  bool has = taps ? obj->hasTapListeners() : obj->hasTouchListeners();
  if (has && obj->hitsContentPoint(x, y)) out.push_back(obj);
}

std::vector<Ref<DisplayObject>> Stage::hitTest(double x, double y, bool taps) const {
  std::vector<Ref<DisplayObject>> out;
  hitCollect(root_, x, y, taps, out);
  return out;
}

void Stage::markRemoved(DisplayObject* obj) {
  if (obj->removed_) return;
  // Set before any listener runs, so a removal repeated from a finalize listener returns at once
  // and nothing is finalized twice. Descendants finish before their group does.
  obj->removed_ = true;
  if (obj->isGroup()) {
    auto* g = static_cast<Group*>(obj);
    auto kids = std::move(g->children_);
    g->children_.clear();
    for (auto& c : kids) {
      markRemoved(c.get());
      c->parent_ = nullptr;
    }
    // The children stay alive until the end of the current dispatch, like their group.
    graveyard_.insert(graveyard_.end(), kids.begin(), kids.end());
  }
  tweens_.dropTarget(obj);
  obj->touch_.clear();
  obj->tap_.clear();
  if (onRemoved_) onRemoved_(obj);
  // Moved out first, so the list being walked cannot change under a running listener.
  auto fins = std::move(obj->finalize_);
  obj->finalize_.clear();
  for (auto& f : fins) guarded("finalize", f);
  obj->lifetime_.end();
}

void Stage::removeSubtree(const Ref<DisplayObject>& obj) {
  if (!obj || obj->removed_) return;
  if (obj.get() == root_.get() || obj.get() == behind_.get() || obj.get() == scenes_.get() ||
      obj.get() == top_.get())
    return;  // the stage's own layers stay
  // Takes a reference before the parent drops its own, which may be the last one.
  graveyard_.push_back(obj);
  if (obj->parent_) obj->parent_->detach(obj.get());
  markRemoved(obj.get());
}

void Stage::updateSprites(Ms now) {
  std::erase_if(sprites_, [](const WeakRef<Sprite>& w) {
    auto s = w.lock();
    return !s || s->isRemoved();
  });
  // An update may register another sprite and so grow sprites_; walking a copy keeps the iteration
  // valid, and the newcomer starts with the next call.
  auto snapshot = sprites_;
  for (auto& w : snapshot)
    if (auto s = w.lock()) s->update(now);
}

bool Stage::hasPlayingSprites() const {
  for (auto& w : sprites_)
    if (auto s = w.lock(); s && s->isPlaying()) return true;
  return false;
}

}  // namespace platform
