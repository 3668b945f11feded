/*
 * Builds a row of game icons in a scroll view that the player cannot scroll directly: touches on
 * the games and arrows end in moveTo, which alone scrolls it after the build. build() lays
 * everything out from one unit, s_, the icon size, and the later placement and animation code
 * relies on the same unit. current_ is 1-based, 0 for an empty list, and ties together the scaled
 * game, the scroll position and the name shown.
 */
#include "services/apps_slider.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"

using namespace platform;

namespace {

constexpr const char* kTitle = "العاب كوينفيك";
constexpr const char* kTag = "res/ui/tag.png";
constexpr const char* kFrame = "res/ui2/home/moregames_frame.png";
constexpr const char* kArrow = "res/ui2/home/arrow.png";
constexpr double kGap = 50;       // between two games
constexpr double kMoveSlop = 5;   // a finger that moves further moves the carousel
constexpr double kSmall = 0.8;    // every game but the current one

}  // namespace

// The object must already be held by a shared pointer when build() runs, since build() calls
// shared_from_this(); that is why the work is not done in a constructor. The list is filled first
// because build() sizes the row from it.
Ref<AppsSlider> AppsSlider::create(const Options& options) {
  auto slider = std::make_shared<AppsSlider>();
  slider->name = "appsSlider";
  display::place(slider, options.parent);
  slider->games = AdBanner::getGameList();
  slider->build();
  return slider;
}

void AppsSlider::build() {
  auto& rt = Runtime::current();
  const double s = s_ = rt.stage().content().width / 5.2;
  // Room for three icons and the two gaps between them. A content width of 1040 gives s = 200, a
  // view 700 wide and 220 high, which leaves 10 units above and below the icons.
  const double viewW = 3 * s + 100, viewH = s + 20;
  auto self = std::static_pointer_cast<Group>(shared_from_this());

  ScrollViewOptions so;
  so.left = -viewW / 2;
  so.top = -viewH / 2;
  so.width = viewW;
  so.height = viewH;
  so.horizontalScrollDisabled = so.verticalScrollDisabled = true;
  so.hideBackground = true;
  so.hideScrollBar = true;
  so.isBounceEnabled = false;
  // One step of padding at each end lets the first and last game reach the middle of the view.
  so.leftPadding = so.rightPadding = s + kGap;
  so.takeoverDistance = -1;
  scrollView = display::newScrollView(self, so);

  // Gives 0 for no games, 1 for a single one and otherwise 2; the 0 is what keeps the scroll and
  // the name lookup below from indexing an empty list.
  current_ = std::min<int>(2, int(games.size()));
  for (int i = 1; i <= int(games.size()); ++i) {
    const auto& game = games[i - 1];
    auto g = display::newGroup(scrollView);
    g->name = "appsGame:" + std::to_string(i);
    g->x = 0.5 * s + (i - 1) * (s + kGap);
    g->y = 0.5 * s + 10;
    game.getIcon(g, s);
    if (auto tag = display::newImage(g, kTag, files::Dir::Resource, 0.5 * s, 0.5 * s)) {
      tag->x = 0.27 * s;
      tag->y = -0.26 * s;
    }
    display::newImage(g, kFrame, files::Dir::Resource, 1.2 * s, 1.2 * s);
    // Touches land on the whole frame, transparent corners too.
    auto area = display::newRect(g, 0, 0, 1.2 * s, 1.2 * s);
    area->isVisible = false;
    area->isHitTestable = true;
    if (i != current_) g->xScale = g->yScale = kSmall;
    g->addTouchListener([this, i](const TouchEvent& e) { return touchGame(i, e); });
    gameViews.push_back(g);
  }
  // Position 0 has the second game in the middle: with s = 200 its centre is at 100 + 250 = 350,
  // half of the 700 wide view. The first game, centred at 100, needs +250.
  if (current_ > 0) scrollView->setContentPosition(-(current_ - 2) * (s + kGap), 0);

  auto arrow = [&](bool forward) -> Ref<DisplayObject> {
    auto a = display::newImage(self, kArrow, files::Dir::Resource);
    // Without its image an arrow stays null, and showUp skips it.
    if (!a) return nullptr;
    a->x = (forward ? 1 : -1) * (0.5 * viewW + 50);
    if (!forward) a->rotation = 180;
    a->name = forward ? "appsNext" : "appsPrev";
    comm::utils::TouchAreaOptions t;
    t.object = a;
    t.widthMult = 3;
    // Stretches the touch area to the icon height whatever the image size: an arrow 50 high with s
    // = 200 gets a factor of 4. The lower limit of 1 avoids dividing by zero.
    t.heightMult = s / std::max(1.0, a->height());
    t.onTap = [this, forward](const TapEvent&) {
      forward ? next() : previous();
      return true;
    };
    comm::utils::addTouchArea(t);
    return a;
  };
  rightArrow = arrow(true);
  leftArrow = arrow(false);

  display::TextOptions name;
  name.parent = self;
  name.font = app_consts::bold;
  name.fontSize = 43;
  name.align = TextAlign::Center;
  currGameText = display::newText(name);
  currGameText->name = "appsGameName";
  showName(false);

  display::TextOptions t;
  t.parent = self;
  t.text = kTitle;
  t.font = app_consts::tileFont;
  t.fontSize = 46;
  t.align = TextAlign::Center;
  title = display::newText(t);
  title->y = -0.5 * s - 2 - 0.5 * title->height();
  title->isVisible = false;
}

void AppsSlider::showName(bool animated) {
  if (!currGameText) return;
  currGameText->setText(current_ > 0 ? games[current_ - 1].getName() : "");
  // Placed after the text is set, since the position depends on the new height.
  currGameText->y = 0.5 * s_ + 0.45 * currGameText->height();
  if (!animated) return;
  // A quick second move can find the text part-way through its last tween, so the full values are
  // restored before tweenFrom takes them as its end.
  currGameText->alpha = 1;
  currGameText->xScale = currGameText->yScale = 1;
  tweenFrom(currGameText, {prop::alpha(0), prop::xScale(0.1), prop::yScale(0.1)}, 400)
      .ease(comm::utils::inOutCubicOvershoot);
}

bool AppsSlider::touchGame(int index, const TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      movedThisTouch_ = false;
      // The finger keeps to this game wherever it moves.
      if (auto target = e.target.lock()) Runtime::current().input().setFocus(target, e.id);
      return true;
    case TouchPhase::Moved:
      // The flag allows one move a touch: further travel is ignored, and the end of the touch then
      // neither opens a link nor moves again.
      if (!movedThisTouch_) {
        const double dx = e.x - e.xStart;
        if (dx > kMoveSlop) {
          movedThisTouch_ = true;
          previous();
        } else if (dx < -kMoveSlop) {
          movedThisTouch_ = true;
          next();
        }
      }
      return true;
    case TouchPhase::Ended:
      if (!movedThisTouch_ && e.beganOnTarget) {
        // A tap on a side game moves one step towards it, even when it is further away than that.
        if (index == current_)
          games[index - 1].open();
        else if (index < current_)
          previous();
        else
          next();
      }
      movedThisTouch_ = false;
      Runtime::current().input().clearFocus(e.id);
      return true;
    case TouchPhase::Cancelled:
      movedThisTouch_ = false;
      // The focus taken at the start is given back here too; otherwise this finger would stay
      // bound to the game after a cancelled touch.
      Runtime::current().input().clearFocus(e.id);
      return true;
  }
  return true;
}

void AppsSlider::moveTo(int index) {
  // With an empty list no index passes this test, so the lookups below always have a current game
  // to shrink.
  if (index < 1 || index > int(games.size()) || index == current_) return;
  auto old = gameViews[current_ - 1], now = gameViews[index - 1];
  tweenTo(old, {prop::xScale(kSmall), prop::yScale(kSmall)}, 400).ease(easing::outBack);
  tweenTo(now, {prop::xScale(1), prop::yScale(1)}, 300).ease(easing::inBack);
  // Set after the old view was fetched and before showName, which reads the name through current_.
  current_ = index;
  ScrollToOptions to;
  // The same formula as in build(): with s = 200, game 3 scrolls to -250.
  to.x = -(index - 2) * (s_ + kGap);
  to.time = 400;
  scrollView->scrollToPosition(to);
  showName(true);
}

void AppsSlider::setBottom(double yBottom) {
  if (!currGameText) return;
  // Solves for the origin: with s = 200 and a text 60 high the text sits at 127 and ends at 157,
  // so a bottom of 800 puts the carousel at 643.
  y = yBottom - (currGameText->y + 0.5 * currGameText->height());
}

double AppsSlider::getTop() const {
  if (title) return y + title->y - 0.5 * title->height();
  // s_ + 20 is the scroll view's height from build().
  return y - 0.5 * (s_ + 20);
}

void AppsSlider::showUp(Ms delay, AppsSliderShowUp o) {
  const Ms t = o.time;
  // onComplete hangs on this tween alone. With a time of 500 it runs at 500 after the delay, while
  // the title and the name, starting at 200, finish at 700.
  tweenFrom(scrollView, {prop::y(scrollView->y + 40), prop::alpha(0)}, t)
      .delay(delay)
      .ease(easing::outExpo)
      .then([done = std::move(o.onComplete)] {
        if (done) done();
      });
  for (auto& a : {leftArrow, rightArrow}) {
    if (!a) continue;
    const double out = a->x > 0 ? 30 : -30;
    tweenFrom(a, {prop::x(a->x + out), prop::alpha(0)}, Ms(0.8 * t)).delay(delay + 100).ease(easing::outExpo);
  }
  if (title) {
    title->isVisible = true;
    tweenFrom(title, {prop::y(title->y - 20), prop::xScale(0.5), prop::yScale(0.5), prop::alpha(0)}, t)
        .delay(delay + Ms(0.4 * t))
        .ease(easing::outExpo);
  }
  if (currGameText)
    tweenFrom(currGameText, {prop::y(currGameText->y + 20), prop::alpha(0)}, t)
        .delay(delay + Ms(0.4 * t))
        .ease(easing::outExpo);
}
