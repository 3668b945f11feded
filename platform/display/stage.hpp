#pragma once
// The stage: the root of the display tree, in three layers from the bottom: objects placed
// behind everything (the ocean backdrop), the scene layer (scenes, then the overlay), and the
// top layer (toasts without a parent, flashes, flying coins, lenses).
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/display/text_metrics.hpp"

namespace platform {

class Tweens;

struct ContentArea {
  double width = 800, height = 1422;
  double screenOriginX = 0, screenOriginY = 0;  // letterbox: where the screen's corner lies
  double actualWidth = 800, actualHeight = 1422;
  double pixelsPerUnit = 1;  // device pixels per content unit
  double centerX() const { return width / 2; }
  double centerY() const { return height / 2; }
};

class Stage {
 public:
  Stage(Tweens& tweens, double contentWidth, double contentHeight);
  ~Stage();

  const Ref<Group>& root() const { return root_; }
  const Ref<Group>& behindLayer() const { return behind_; }
  const Ref<Group>& sceneLayer() const { return scenes_; }
  const Ref<Group>& topLayer() const { return top_; }

  ContentArea& content() { return content_; }
  const ContentArea& content() const { return content_; }

  void setImageProvider(std::shared_ptr<ImageProvider> p) { images_ = std::move(p); }
  ImageProvider* imageProvider() const { return images_.get(); }
  void setTextMetrics(std::shared_ptr<TextMetrics> m);
  TextMetrics& textMetrics() const { return *metrics_; }
  // Bumped whenever the metrics back end changes, so texts re-measure.
  std::uint64_t metricsGeneration() const { return metricsGen_; }

  // Objects under a content point that have listeners of the given kind, front-most first.
  std::vector<Ref<DisplayObject>> hitTest(double x, double y, bool taps) const;

  // Removal of a subtree: detaches it, cancels its tweens silently, drops its listeners and
  // focus, runs each object's finalize listeners once. Freeing waits for releaseRemoved().
  void removeSubtree(const Ref<DisplayObject>& obj);
  void releaseRemoved() { graveyard_.clear(); }
  // Hook the input layer uses to drop the touch focus held by a removed object.
  void setRemovalObserver(std::function<void(DisplayObject*)> fn) { onRemoved_ = std::move(fn); }

  // Sprites advance once per frame.
  void registerSprite(const Ref<Sprite>& s) { sprites_.push_back(s); }
  void updateSprites(Ms now);
  bool hasPlayingSprites() const;

 private:
  void hitCollect(const Ref<DisplayObject>& obj, double x, double y, bool taps,
                  std::vector<Ref<DisplayObject>>& out) const;
  void markRemoved(DisplayObject* obj);

  Tweens& tweens_;
  Ref<Group> root_, behind_, scenes_, top_;
  ContentArea content_;
  std::shared_ptr<ImageProvider> images_;
  std::shared_ptr<TextMetrics> metrics_;
  std::uint64_t metricsGen_ = 1;
  std::vector<Ref<DisplayObject>> graveyard_;
  std::vector<WeakRef<Sprite>> sprites_;
  std::function<void(DisplayObject*)> onRemoved_;
};

}  // namespace platform
