/*
 * Assembles the strip at the top of the board and runs its slide animations. BoardHeader::create()
 * lays out the children in the header's own coordinates, with y = 0 at the middle of the strip,
 * and records the measurements that hide(), show() and keepTitleClear() use afterwards. The
 * header's hidden flag changes when a slide is requested, not when it ends, and both toggle() and
 * the map button's tap handler go by it. StarsBar keeps a hidden flag of its own and adds a series
 * of stars through a chain of callbacks, each finished star starting the next.
 */
#include "board/board_header.hpp"

#include <algorithm>
#include <cmath>

#include "board/puzzle_view.hpp"
#include "economy/coins_manager.hpp"
#include "events/moon.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "map/map_button.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

using platform::Json;
using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;
using platform::files::Dir;

namespace {
constexpr double kStarGap = 6;

void tint(const Ref<platform::DisplayObject>& obj, std::string_view hex, double alpha = 1) {
  if (!obj) return;
  if (auto c = colors::toRGB(hex, alpha)) obj->setFillColor(c->r, c->g, c->b, c->a);
}
}  // namespace

// --- Stars bar ---------------------------------------------------------------------------

Ref<StarsBar> StarsBar::create(const Ref<platform::Group>& parent, double x, double y) {
  auto bar = std::make_shared<StarsBar>();
  bar->name = "starsBar";
  if (parent) parent->insert(bar);
  bar->x = x;
  bar->y = y;
  return bar;
}

void StarsBar::hide(platform::Ms delay) {
  hidden = true;
  tweenTo(shared_from_this(), {prop::alpha(0)}, 300).delay(delay);
  // The stars stay at 0.7 after the fade; show() is what puts them back to full size.
  for (auto& s : stars) tweenTo(s, {prop::xScale(0.7), prop::yScale(0.7)}, 300).delay(delay);
}

void StarsBar::show() {
  if (!hidden) return;
  hidden = false;
  // Sizes are restored in one step, before the fade-in, so the stars do not grow while the bar
  // appears.
  for (auto& s : stars) {
    s->xScale = 1;
    s->yScale = 1;
  }
  tweenTo(shared_from_this(), {prop::alpha(1)}, 100);
}

// The new star starts on top of the last one. The old stars then move half a step left and the new
// one half a step right, which leaves a full step between neighbours and the row centred on x = 0.
// With stars 30 wide, half a step is 18: two stars end at -18 and 18, three at -36, 0 and 36. The
// sum starts from the last star's current x, so it presumes that the previous move has ended.
void StarsBar::addStar(std::function<void()> done) {
  show();
  const double lastX = stars.empty() ? 0 : stars.back()->x;
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  platform::Ref<platform::DisplayObject> star =
      platform::display::newImage(self, "res/daily/star_small.png", Dir::Resource);
  auto rays = platform::display::newImage(self, "res/daily/star_big_rays.png", Dir::Resource);
  if (!star) star = platform::display::newCircle(self, 0, 0, 15);  // the star still counts
  star->name = "star";
  star->x = lastX;
  const double shift = (kStarGap + star->width()) / 2;
  if (!stars.empty()) {
    for (auto& s : stars) tweenTo(s, {prop::x(-shift)}).relative();
    tweenTo(star, {prop::x(shift)}).relative();
  }
  stars.push_back(star);
  if (rays) {
    // The rays do not travel with the star: they are put at once where it will come to rest. The
    // new star is already in the list here, so a size of 1 means it stays where it is.
    rays->x = star->x + (stars.size() > 1 ? shift : 0);
    rays->toBack();
    rays->xScale = rays->yScale = 0.1;
    rays->alpha = 0.6;
    // The callbacks are held by the tween on the rays, so they keep a weak reference and do not
    // own the object being animated.
    std::weak_ptr<platform::Image> wr = rays;
    tweenTo(rays, {prop::xScale(0.6), prop::yScale(0.6)}, 400).then([wr, done] {
      auto r = wr.lock();
      if (!r) return;
      tweenTo(r, {prop::xScale(0.2), prop::yScale(0.2), prop::alpha(0)}, 200).then([wr, done] {
        if (auto r2 = wr.lock()) r2->removeSelf();
        if (done) done();
      });
    });
  } else {
    // Without the rays image, done still comes after 600 ms, the same 400 + 200 that the ray
    // animation takes, so a series of stars keeps its pace.
    if (done) platform::after(*this, 600, done);
  }
}

// Recursion through the callback: showStars(3) adds a star and, when that one is done, calls
// showStars(2), then showStars(1). Just the last step looks at hideDelay. A count below 1 does
// nothing, not even hiding. The callback uses this, which is why it is bound to the bar as its
// owner.
void StarsBar::showStars(int count, std::optional<platform::Ms> hideDelay) {
  if (count < 1) return;
  addStar(platform::Owner(*this).bind([this, count, hideDelay] {
    if (count > 1) {
      showStars(count - 1, hideDelay);
    } else if (hideDelay) {
      hide(*hideDelay);
    }
  }));
}

// --- Header ------------------------------------------------------------------------------

Ref<BoardHeader> BoardHeader::create(const Options& o) {
  auto h = std::make_shared<BoardHeader>();
  h->name = "header";
  if (o.parent) o.parent->insert(h);
  const auto& ca = platform::Runtime::current().stage().content();
  const double W = ca.width;
  const double H = o.height;
  const bool notch = comm_device::isIphoneX();
  h->height_ = H;
  h->notchOffset_ = notch ? 12 : 0;
  // The header's y is the centre of the strip. With height 77 and no inset it rests at 38.5; with
  // a notch and a top inset of 44 it rests at 38.5 + 22 + 12 = 72.5.
  h->shownY_ = H / 2 + comm_device::safeAreaTop() / 2 + h->notchOffset_;
  h->x = 0;
  h->y = h->shownY_;
  // The puzzle is required: it is dereferenced without a test, although the option defaults to
  // null.
  const Puzzle& p = *o.puzzle;
  h->keepsHeader_ = puzzleView::keepsHeader(p);
  const auto sub = puzzleView::subtitle(p);
  h->movable_ = !notch || sub || p.type == Puzzle::Type::Hollin;

  // The band behind it.
  if (notch) {
    h->headerBg = platform::display::newRect(h, W / 2, 4, W, H - 16);
  } else {
    // The band's lower edge falls at H / 2 in header coordinates, and the band reaches far above
    // the screen. For H = 77 without an inset it spans -115.5 to 38.5, so a header that swings
    // below its resting place still has band above it.
    h->headerBg = platform::display::newRect(h, W / 2, -H / 2 - comm_device::safeAreaTop() / 2, W,
                                             2 * H + comm_device::safeAreaTop());
  }
  tint(h->headerBg, colors::headerBg, 0.35);
  h->headerBg->name = "headerBg";

  // The map button, by the map the level came from.
  MapButton::Options mb;
  mb.parent = h;
  // The handler belongs to a child of the header, so a strong reference here would form a cycle
  // and keep the header alive. While the header is hidden, a tap on the button brings it back
  // instead of leaving the level.
  mb.onTap = [w = std::weak_ptr<BoardHeader>(h), cb = o.onMapButton](const platform::TapEvent&) {
    auto self = w.lock();
    if (!self) return true;
    if (self->hidden) {
      self->show();
      return true;
    }
    if (cb) cb();
    return true;
  };
  std::string iconTint;
  double iconMirror = 1, iconScale = 1;
  // The first match wins, so a puzzle with both a ramadan and a World Cup level gets the ramadan
  // button.
  if (p.ramadanLevel) {
    mb.shape = "ramadan";
    auto moon = Moon::getMoonRes(*p.ramadanLevel);
    mb.icon = moon.image;
    iconMirror = moon.sign;
    iconTint = colors::ultraDarkYellow;
  } else if (p.worldcupLevel) {
    mb.shape = "worldcup";
    mb.icon = "res/ui2/worldcup/icon_worldcup.png";
    iconScale = 0.98;
  } else if (p.monthlyLevel) {
    mb.shape = "map";
    mb.icon = "res/daily/icon_calendar.png";
    iconMirror = -1;
    iconTint = colors::ultraDarkYellow;
  } else {
    mb.shape = "map";
    mb.icon = "res/ui2/icon_map.png";
  }
  auto button = MapButton::create(mb);
  button->name = "map";
  if (button->icon) {
    // A negative horizontal scale mirrors the picture: the calendar icon is drawn with xScale -1
    // and yScale 1.
    button->icon->xScale = iconScale * iconMirror;
    button->icon->yScale = iconScale;
    if (!iconTint.empty()) tint(button->icon, iconTint);
  }
  const double bs = notch ? 0.82 : 0.93;
  button->xScale = button->yScale = bs;
  // 96 stands in when the button reports no width, so the positions derived from it below stay
  // usable.
  const double bw = button->width() > 0 ? button->width() : 96;
  button->x = 0.55 * bw;
  button->y = 24;
  h->mapButton = button;

  // The coin counter at the right end.
  auto cg = platform::display::newGroup(h);
  cg->name = "coins";
  h->coinsGroup = cg;
  auto coin = platform::display::newImage(cg, "res/ui2/coin_header.png", Dir::Resource);
  auto plus = platform::display::newImage(cg, "res/ui2/plus.png", Dir::Resource);
  const double coinW = coin ? coin->width() : 60;
  if (coin) h->coinIcon = coin;
  if (plus) {
    plus->x = coinW * 0.3;
    plus->y = coinW * 0.3;
  }
  if (!notch) {
    if (coin) coin->xScale = coin->yScale = 0.8;
    if (plus) plus->xScale = plus->yScale = 0.8;
  }
  platform::display::TextOptions ct;
  ct.parent = cg;
  ct.text = std::to_string(coinsManager::coins());
  ct.font = app_consts::numFont;
  ct.fontSize = 50;
  h->hintCountText = platform::display::newText(ct);
  h->hintCountText->name = "coinCount";
  // Anchored at its right edge, the number stays next to the coin and grows to the left, towards
  // the title. That is why a changed count calls for keepTitleClear().
  h->hintCountText->anchorX = 1;
  h->hintCountText->x = -coinW * 0.8 / 2 - 6;
  tint(h->hintCountText, colors::lightBlue);
  if (notch) cg->xScale = cg->yScale = 0.82;
  // Half of the coin at 0.8 scale plus a margin of 14: a coin 60 wide puts the group's origin 38
  // from the right edge.
  const double coinsRightMargin = coinW * 0.8 / 2 + 14;
  cg->x = W - coinsRightMargin;
  cg->y = 0;
  comm::utils::TouchAreaOptions ta;
  ta.object = cg;
  ta.parent = h;
  ta.widthMult = 1.2;
  ta.heightMult = 1.2;
  ta.onTap = [cb = o.onCoinCounter](const platform::TapEvent&) {
    if (cb) cb();
    return true;
  };
  if (auto area = comm::utils::addTouchArea(ta)) area->name = "coinCounter";

  // The title texts; the level start writes and fits them.
  const bool bigNotch = notch;
  platform::display::TextOptions tt;
  tt.parent = h;
  tt.text = "مرحلة ";
  tt.font = app_consts::bold;
  tt.fontSize = bigNotch ? 52 : 58;
  tt.x = W / 2;
  tt.y = 0;
  h->title.title = platform::display::newText(tt);
  h->title.title->name = "levelTitle";
  platform::display::TextOptions tn;
  tn.parent = h;
  tn.font = app_consts::numFont;
  tn.fontSize = bigNotch ? 50 : 52;
  tn.x = W / 2;
  h->title.number = platform::display::newText(tn);
  h->title.number->name = "levelTitleNum";
  for (auto* t : {h->title.title.get(), h->title.number.get()}) tint(t->shared_from_this(), colors::white);

  // The stars bar of dated puzzles with countdowns.
  const bool hasTimers = !p.timers.is_null() && !p.timers.empty();
  if (hasTimers) h->starsBar = StarsBar::create(h, W / 2, 46);
  if (sub) {
    platform::display::TextOptions ts;
    ts.parent = h;
    ts.text = *sub;
    ts.font = app_consts::questionText;
    ts.fontSize = 30;
    ts.x = W / 2 + puzzleView::titleDx(p);
    // With a stars bar the subtitle goes 30 below it, at 76. Otherwise it sits at 34, or at 29
    // with a notch.
    ts.y = hasTimers ? 46 + 30 : 30 + 4 - (notch ? 5 : 0);
    h->title.subtitle = platform::display::newText(ts);
    h->title.subtitle->name = "levelTitleType";
    tint(h->title.subtitle, colors::white);
  }

  // The width left for the title between the map button and the counter.
  const double mapRight = button->x + bw * bs / 2;
  const double counterW = cg->width() * cg->xScale;
  // W cancels out, leaving cg->x - counterW - mapRight: 602 - 120 - 97.44 = 384.56 for a counter
  // 120 wide. It reflects the coin count at creation, while keepTitleClear() measures the counter
  // again each time.
  h->HeaderAvailWidth = W - mapRight - (counterW + (W - cg->x));
  h->titleLeft_ = mapRight;
  return h;
}

void BoardHeader::keepTitleClear() {
  constexpr double kGap = 10;
  // The level number and the coin count are both numbers: a wider gap keeps them from
  // reading as one ("1636 50").
  constexpr double kCounterGap = 30;
  if (!coinsGroup) return;
  // xMin is negative because the number lies left of the group's origin. With the group at 602,
  // xMin = -110 and scale 1, the counter starts at 492 and the title must end by 462.
  const double counterLeft = coinsGroup->x + coinsGroup->localBounds().xMin * coinsGroup->xScale;
  levelTitle::keepWithin(title, titleLeft_ + kGap, counterLeft - kCounterGap);
}

void BoardHeader::hide(platform::Ms delay) {
  // keepsHeader_ blocks hiding alone, while movable_ blocks show() as well. Leaving before hidden
  // is set keeps the flag true to what is on screen.
  if (keepsHeader_ || !movable_) return;
  hidden = true;
  const double inset = comm_device::isIphoneX() ? 0.87 * comm_device::safeAreaTop() : 0;
  // The map button (and a stars bar or subtitle) hang below the band: they go up out of view
  // with it.
  const double below = std::max(height_ / 2, localBounds().yMax);
  tweenTo(shared_from_this(), {prop::y(-below + inset)}, 350).delay(delay).ease(platform::easing::inBack);
}

void BoardHeader::show() {
  if (!movable_) return;
  hidden = false;
  const double inset = comm_device::isIphoneX() ? 0.6 * comm_device::safeAreaTop() : 0;
  const double target = comm_device::isIphoneX() ? height_ / 2 + inset : shownY_;
  tweenTo(shared_from_this(), {prop::y(target)}, 350).ease(comm::utils::inOutCubicOvershoot2);
}

// Because hidden changes at the request, a toggle during a slide turns the header round.
void BoardHeader::toggle() {
  if (hidden) {
    show();
  } else {
    hide(0);
  }
}

void BoardHeader::setCoins(int coins) {
  if (!hintCountText) return;
  hintCountText->setText(std::to_string(coins));
  // Must follow setText(), since the counter's bounds depend on the new number.
  keepTitleClear();
}
