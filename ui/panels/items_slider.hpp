#pragma once
// A right-to-left carousel on the platform's horizontal scroll view: one item centred, its
// neighbours smaller at the sides. Item 1 is on the right and later items follow to the
// left. Drags and flicks of the row, or taps at the screen's edges, always leave one item
// centred; items grow as they near the centre and shrink as they leave it. Indices are
// 1-based.
//
// The carousel is a display group holding the scroll view and two invisible tap zones. A
// per-frame update rescales the items while the row moves; it runs until destroy() or until
// the group is removed.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/event_bus.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"
#include "platform/display/scroll_view.hpp"

class ItemsSlider : public platform::Group {
 public:
  using DisplayRef = platform::Ref<platform::DisplayObject>;

  struct Options {
    platform::Ref<platform::Group> parent;  // null: the stage's top layer
    std::vector<DisplayRef> items;          // taken into the scroll view, in order
    std::optional<double> width;            // default: the content width
    double height = 0;                      // required (> 0)
    double top = 0, left = 0;               // the scroll view's frame in the carousel group
    std::optional<double> itemPad;          // between neighbouring centres; 0.65 x content width
    double minScale = 0.7;
    std::optional<double> distStartScale;   // 0.76 x content width
    double baseScale = 1;
    bool isBounceEnabled = true;
    double leftPadding = 0, rightPadding = 0;
    std::optional<double> nextTapWidth, prevTapWidth;  // right and left tap zones; 0.1 x content width
    bool reportAllChanges = false;                     // report index settings that change nothing
    std::function<void(int oldIndex, int newIndex)> onItemChanged;
    std::function<void(int index)> onItemOnFocusChange;  // a new largest item
    std::function<void()> onStartMove;                   // once per touch, when the row starts to move
  };

  struct ScrollOptions {
    platform::Ms time = 300;
    platform::Ms delay = 0;
    platform::Easing transition;  // empty: the scroll view's own
    std::function<void()> onComplete;
    bool skipCallback = false;  // set the index without reporting it
  };

  struct RemoveOptions {
    platform::Ms itemsMoveDelay = 200;
    std::function<void(const DisplayRef&)> removeAnim;  // takes the leaving item away itself
    platform::Ms time = 250;
  };

  // Builds the carousel with item 1 centred. nullptr (and a console line) without a height.
  static platform::Ref<ItemsSlider> create(Options options);

  void scrollToItemIndex(int index, std::function<void()> onComplete = {}, platform::Ms delay = 0);
  void scrollToItemIndexOptions(int index, ScrollOptions options);
  // Jumps to the item's place shifted by dx, setting the index without reporting it.
  void moveToItemIndex(int index, double dx = 0);
  // Takes the centred item away; later items close the gap.
  void removeCurrent(RemoveOptions options);
  void removeCurrent();

  int getCurrentItemIndex() const { return currItemIndex_; }
  DisplayRef getCurrentItem() const;
  const std::vector<DisplayRef>& getItems() const { return items_; }
  int itemsCount() const { return int(items_.size()); }

  // Stops the per-frame update, cancels a running scroll and removes the scroll view and
  // the tap zones.
  void destroy();

  // The content offset that centres item `index`, and the one the row stands at now.
  double positionOf(int index) const;
  double contentOffset() const;
  double center() const { return center_; }
  const platform::Ref<platform::ScrollView>& scrollView() const { return view_; }
  const platform::Ref<platform::Shape>& nextTapZone() const { return nextZone_; }
  const platform::Ref<platform::Shape>& prevTapZone() const { return prevZone_; }
  // The scale an item gets at distance d from the centre.
  double scaleAt(double distance) const;

  ItemsSlider() = default;

 private:
  void build();
  void update();
  bool onScroll(const platform::ScrollEvent& e);
  void startScroll(int index, double position, ScrollOptions options);
  void setCurrent(int index, bool silent);
  int nearestIndex() const;
  void tapNext();
  void tapPrev();
  void nudge(int index, double dx);
  bool valid(int index) const { return index >= 1 && index <= itemsCount(); }

  Options options_;
  std::vector<DisplayRef> items_;
  platform::Ref<platform::ScrollView> view_;
  platform::Ref<platform::Shape> nextZone_, prevZone_;
  int currItemIndex_ = 1;
  double center_ = 0, left_ = 0, itemPad_ = 0, distStartScale_ = 0, firstX_ = 0;
  platform::ScrollHandle scroll_;
  platform::EventBus::ListenerId frameListener_ = 0;
  std::optional<double> lastOffset_;  // seen by the per-frame update
  std::weak_ptr<DisplayObject> lastFocused_;
  bool forceUpdate_ = false;
  int moveGeneration_ = 0;
  std::map<DisplayObject*, platform::TweenHandle> moves_;
  // Touch on the row.
  std::optional<platform::Ms> touchStart_;
  bool newMove_ = false;
  std::optional<double> rememberedOffset_;
  bool destroyed_ = false;
};
