#pragma once
// The home screen's carousel of the maker's games: the cross-promotion list (AdBanner,
// shuffled) as icons in frames in a row, the current one in the middle at full size and the
// others at 0.8, arrows at both sides, the current game's name under it and the title
// "العاب كوينفيك" over it (hidden until showUp).
//
// A finger that moves more than 5 units to the right on a game goes to the previous game,
// more than 5 to the left to the next (one move a touch); a touch that ends without a move
// opens the current game's link, or goes towards the game touched. The first game stands on
// the left. The current one starts as the second (the first when there is only one).
#include <functional>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"
#include "platform/display/scroll_view.hpp"
#include "services/ad_banner.hpp"

struct AppsSliderShowUp {
  platform::Ms time = 500;
  std::function<void()> onComplete;
};

class AppsSlider : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;  // none: the top layer
  };
  // The carousel's origin is the middle of its row of games.
  static platform::Ref<AppsSlider> create(const Options& options);

  // Moves the carousel so that the bottom of the name text is at y (of the parent).
  void setBottom(double y);
  // The top of the title (of the scroll view when there is no title), in the parent's space.
  double getTop() const;
  // The entrance, after delay ms, over options.time ms.
  void showUp(platform::Ms delay = 0, AppsSliderShowUp options = {});

  // 1-based; moves do nothing past either end.
  int current() const { return current_; }
  void next() { moveTo(current_ + 1); }
  void previous() { moveTo(current_ - 1); }
  void moveTo(int index);

  std::vector<AdBanner::Game> games;
  std::vector<platform::Ref<platform::Group>> gameViews;
  platform::Ref<platform::ScrollView> scrollView;
  platform::Ref<platform::Text> title, currGameText;
  platform::Ref<platform::DisplayObject> leftArrow, rightArrow;

 private:
  void build();
  void showName(bool animated);
  bool touchGame(int index, const platform::TouchEvent& e);
  double s_ = 0;
  int current_ = 0;
  bool movedThisTouch_ = false;
};
