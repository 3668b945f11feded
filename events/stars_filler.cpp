/*
 * Draws the star bar of an event map and keeps the star count behind it. create builds the pieces
 * and grants the starting stars without animation; each later grantStars adds to the same count,
 * moves the fill and lights the milestones reached. build has to come first, because the fill's
 * geometry and the milestone table it sets up are what the other methods read. The drawn
 * milestones keep the requirements and coins read at that time, while willGrantAward and
 * getAwardInfo read the configuration again at each call.
 */
#include "events/stars_filler.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "events/monthly_popup.hpp"
#include "events/ramadan_popup.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;
namespace display = platform::display;

namespace {

constexpr const char* kFolder = "res/ui2/ramadan/map_ui/";
constexpr auto kRes = platform::files::Dir::Resource;
constexpr platform::Ms kFillMs = 600;
constexpr double kBarShare = 0.94;        // of the content width
constexpr double kShadowDy = 3;          // the count's dark copy lies this much lower
constexpr double kFallbackHeight = 60;    // the bar's height while its pictures are missing
constexpr std::string_view kLabelColor = "#004831";

Ref<platform::Image> piece(const Ref<platform::Group>& parent, const std::string& name) {
  return display::newImage(parent, std::string(kFolder) + name, kRes);
}

// A configured list of whole numbers; a value that is not one ends the list there, with one
// console line (the positions after it have no value).
std::vector<int> wholeNumbers(std::string_view member) {
  const platform::Json v = app_configuration::get(member);
  std::vector<int> out;
  if (!v.is_array()) {
    platform::console::print("StarsFiller: " + std::string(member) + " is not a list: " + v.dump());
    return out;
  }
  for (const auto& e : v) {
    // The type is tested first because get would throw on a string. 30.0 passes and 30.5 does not.
    if (!e.is_number() || std::floor(e.get<double>()) != e.get<double>() || e.get<double>() < 0) {
      platform::console::print("StarsFiller: " + std::string(member) + " holds " + e.dump() +
                               ", not a whole number; the list ends before it");
      // The list is cut, not closed up, because requirements and coins are matched by position.
      // From 30, "x", 90 only 30 remains; skipping the bad entry would move 90 to second place,
      // beside the wrong coins.
      break;
    }
    out.push_back(int(e.get<double>()));
  }
  return out;
}

std::vector<int> requirements() { return wholeNumbers(app_configuration::monthlyReqStars); }
std::vector<int> winCoins() { return wholeNumbers(app_configuration::monthlyWinCoins); }

Ref<platform::Text> number(const Ref<platform::Group>& parent, const std::string& s, double size,
                           std::string_view color) {
  display::TextOptions o;
  o.parent = parent;
  o.text = s;
  o.font = app_consts::numFont;
  o.fontSize = size;
  o.align = platform::TextAlign::Center;
  auto t = display::newText(o);
  // A colour that toRGB cannot read leaves the text with its default fill.
  if (auto c = colors::toRGB(color)) t->setFillColor(c->r, c->g, c->b);
  return t;
}

// The absolute value keeps a mirrored picture's width positive, and a missing picture takes no
// room in the layout.
double widthOf(const Ref<platform::Image>& img) { return img ? img->width() * std::abs(img->xScale) : 0; }

}  // namespace

// Building is a separate step after make_shared because build calls shared_from_this, which needs
// an owning shared_ptr and so cannot work inside a constructor.
Ref<StarsFiller> StarsFiller::create(const StarsFillerOptions& options) {
  auto self = std::make_shared<StarsFiller>();
  display::place(self, options.parent);
  self->name = "starsBar";
  self->x = options.x;
  self->y = options.y;
  self->isRamadan = options.isRamadan;
  self->build(options);
  // The starting count takes the same path as later stars, so milestones already reached are lit
  // at once, without sound or movement.
  self->grantStars(options.starsCount, false, 0);
  return self;
}

void StarsFiller::build(const StarsFillerOptions&) {
  const double W = kBarShare * platform::Runtime::current().stage().content().width;
  bar = display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
  bar->name = "bar";

  // Backgrounds, the fill, then the frames over them.
  auto backs = display::newGroup(bar);
  backs->name = "barBack";
  auto fill = display::newGroup(bar);
  fill->name = "fill";
  auto frames = display::newGroup(bar);
  double capL = 0, capR = 0, height = 0;
  for (const auto& [group, kind] : {std::pair{backs, "bg"}, std::pair{frames, "frame"}}) {
    const std::string base = std::string("bar_stars_") + kind + "_";
    auto left = piece(group, base + "L.png");
    auto right = piece(group, base + "R.png");
    const double l = widthOf(left), r = widthOf(right);
    if (left) {
      left->anchorX = 0;
      left->x = -W / 2;
      height = std::max(height, left->height());
    }
    if (right) {
      right->anchorX = 1;
      right->x = W / 2;
      height = std::max(height, right->height());
    }
    if (auto middle = piece(group, base + "M.png")) {
      middle->anchorX = 0;
      middle->x = -W / 2 + l;
      height = std::max(height, middle->height());
      // The middle fills what the caps leave: with W 600 and caps of 40 it runs 520 wide from -260
      // to 260. The lower bound stops a negative width when the caps are wider than the bar.
      middle->setWidth(std::max(0.0, W - l - r));
    }
    capL = std::max(capL, l);
    capR = std::max(capR, r);
  }
  if (height <= 0) height = kFallbackHeight;

  // The fill is centred, so the right cap's width is taken off both ends. The extra 2 tucks one
  // unit under each cap: with W 600 and capR 40 the fill is 522 wide, from -261 to 261.
  fillWidth = W - 2 * capR + 2;
  fillStart = -fillWidth / 2;
  // The left end stands before fillStart, the middle grows from it, the right end rides on the
  // middle's end; no stars show no fill.
  fillLeft = piece(fill, "bar_stars_fill_L.png");
  fillMiddle = piece(fill, "bar_stars_fill_M.png");
  fillRight = piece(fill, "bar_stars_fill_R.png");
  if (fillLeft) {
    fillLeft->anchorX = 1;
    fillLeft->x = fillStart;
  }
  if (fillMiddle) {
    fillMiddle->anchorX = 0;
    fillMiddle->x = fillStart;
    fillMiddle->setWidth(0);
  }
  if (fillRight) {
    fillRight->anchorX = 0;
    fillRight->x = fillStart;
  }
  // A middle of width 0 is not enough to show an empty bar, since the two end pieces keep their
  // own width; the whole group is hidden.
  fill->isVisible = false;

  // The count and "/ 90" over the bar's left end, each over a dark copy a little lower: the
  // two together stay within the fill's height, centred on it.
  auto counts = display::newGroup(bar);
  counts->name = "counts";
  const double fillH = fillMiddle ? fillMiddle->height() : fillLeft ? fillLeft->height() : 0.6 * height;
  // The last bound leaves room for the shadow's offset and a margin of 2: with a bar 60 high and a
  // fill 30 high the choice is between 32, 36 and 25, so the size is 25.
  const double countX = fillStart + 44, size = std::min({32.0, 0.6 * height, fillH - kShadowDy - 2});
  auto pair = [&](const std::string& s, double anchorX, double x) {
    auto shadow = number(counts, s, size, "#1d2b3a");
    auto shown = number(counts, s, size, colors::white);
    for (const auto& t : {shadow, shown}) {
      t->anchorX = anchorX;
      t->x = x;
      // Raising both copies by half the shadow's offset centres the pair: the text lands at -1.5
      // and its shadow at 1.5.
      t->y = -kShadowDy / 2;
    }
    shadow->translate(2, kShadowDy);
    shadow->alpha = 0.6;
    return std::pair{shown, shadow};
  };
  // The count is anchored at its right edge and the total at its left, so the gap of 6 between
  // them holds however many digits the count has.
  std::tie(countText, countShadow) = pair("0", 1, countX);
  std::tie(totalText, totalShadow) = pair("/ 90", 0, countX + 6);
  countText->name = "starsCount";
  totalText->name = "starsTotal";

  // The milestones, unlit.
  const auto req = requirements();
  const auto coins = winCoins();
  for (int i = 0; i < 3; ++i) {
    Milestone& m = stars[std::size_t(i)];
    m.position = i + 1;
    // A milestone needs an entry in both lists. One that is left out has no group, which is how
    // grantStars knows to pass over it.
    if (std::size_t(i) >= req.size() || std::size_t(i) >= coins.size()) {
      platform::console::print("StarsFiller: no requirement or coins for milestone " + std::to_string(i + 1) +
                               "; it is left out");
      continue;
    }
    m.required = req[std::size_t(i)];
    m.coins = coins[std::size_t(i)];
    m.group = display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
    m.group->name = "milestone:" + std::to_string(m.position);
    m.empty = piece(m.group, "milestone_" + std::to_string(m.position) + "_empty.png");
    const double starW = widthOf(m.empty);
    const double starH = m.empty ? m.empty->height() : height;
    // The place is proportional to the requirement: at half the full count it is the bar's centre,
    // x 0, moved right by a fifth of the star's width.
    m.group->x = fillStart + m.required / kFullCount * fillWidth + 0.2 * starW;
    if (m.required < kFullCount) {
      auto label = number(m.group, std::to_string(m.required), 30, kLabelColor);
      label->name = "required";
      label->y = starH / 2 + 16;
    }
    // Something to press while the pictures are missing.
    if (!m.empty) {
      auto spot = display::newRect(m.group, 0, 0, height, height);
      spot->isVisible = false;
      spot->isHitTestable = true;
    }
    comm::utils::addTouchEffects(m.group);
    const int position = m.position;
    m.group->addTapListener([this, position](const platform::TapEvent&) {
      // The milestone is looked up at the tap, so tapped sees whether it has been lit by then.
      tapped(stars[std::size_t(position - 1)]);
      return true;
    });
  }
}

void StarsFiller::tapped(const Milestone& m) const {
  if (m.isGranted) return;
  if (isRamadan) {
    RamadanPopup::showRewardInfo(m.required, m.position, m.coins);
  } else {
    MonthlyPopup::showRewardInfo(m.required, m.position, m.coins);
  }
}

void StarsFiller::grantStars(int n, bool animate, platform::Ms delay) {
  // n is a difference, not a new total, and a negative one cannot take the count below 0. The
  // count may pass the full count; only the fill and the number shown are capped. A milestone once
  // lit stays lit if the count falls, as light works in one direction only.
  starsCount = std::max(0, starsCount + n);
  fillTo(std::min(starsCount, int(kFullCount)), animate, delay);
  for (Milestone& m : stars)
    if (m.group && m.required <= starsCount) light(m, animate, delay);
}

void StarsFiller::fillTo(int count, bool animate, platform::Ms delay) {
  const double length = count / kFullCount * fillWidth;
  auto fill = fillMiddle ? fillMiddle->parentRef() : fillLeft ? fillLeft->parentRef() : nullptr;
  const int from = currentFill;
  // The new value is stored before any animation has run, so a call made during one counts on from
  // its target, not from the number on screen.
  currentFill = count;
  if (!animate) {
    for (const auto& t : {countText, countShadow}) t->setText(std::to_string(count));
    if (fillMiddle) fillMiddle->setWidth(length);
    if (fillRight) fillRight->x = fillStart + length;
    if (fill) fill->isVisible = count > 0;
    return;
  }
  Sounds::play(Sounds::ramadanStarInFill);
  if (fill && count > 0) {
    if (delay > 0) {
      // Showing the group waits for the same delay as the growth; otherwise the end pieces would
      // appear on an empty bar before it starts.
      platform::after(platform::Owner(*fill), delay, [fill] { fill->isVisible = true; });
    } else {
      fill->isVisible = true;
    }
  }
  // Width and right end must share distance, delay, duration and easing, or the end piece would
  // drift off the middle's edge while the bar grows.
  if (fillMiddle) tweenTo(fillMiddle, {prop::width(length)}, kFillMs).delay(delay).ease(platform::easing::linear);
  if (fillRight) tweenTo(fillRight, {prop::x(fillStart + length)}, kFillMs).delay(delay).ease(platform::easing::linear);
  for (const auto& t : {countText, countShadow})
    comm::utils::showScore(t, from, count, platform::easing::linear, kFillMs, delay);
}

void StarsFiller::light(Milestone& m, bool animate, platform::Ms delay) {
  if (m.isGranted) return;
  // Set before the picture is loaded, so the milestone counts as granted, and ignores taps, even
  // when its lit picture is missing.
  m.isGranted = true;
  m.filled = piece(m.group, "milestone_" + std::to_string(m.position) + "_fill.png");
  if (!m.filled) return;  // the unlit picture stays while the lit one is missing
  // The lit picture goes directly above the unlit one. Left at the end of the group, where it was
  // created, it would cover the required number.
  m.group->insert(m.empty ? m.group->indexOf(m.empty.get()) + 1 : 1, m.filled);
  if (!animate) {
    if (m.empty) m.empty->removeSelf();
    m.empty = nullptr;
    return;
  }
  m.filled->xScale = m.filled->yScale = 0.01;
  // The local reference keeps the unlit picture for the callback while the member is already
  // cleared. It is removed only after the lit one has grown over it, so the place is never bare.
  auto empty = m.empty;
  m.empty = nullptr;
  tweenTo(m.filled, {prop::xScale(1), prop::yScale(1)}, -1)
      .delay(delay)
      .ease(comm::utils::inOutCubicOvershoot2)
      .then([empty] {
        if (empty) empty->removeSelf();
      });
}

// Measured in the bar's own coordinates from its centre: fillStart with no stars, 0 at half the
// full count. It follows the count, not the animation, so right after an animated grant it already
// gives the end position.
double StarsFiller::getNextFillPos() const { return fillStart + starsCount / kFullCount * fillWidth; }

// Gives the 1-based position of the milestone that n more stars would reach. Ask before
// grantStars, which adds n to the count. The search runs from the last requirement down and
// expects ascending values, and the first one met decides. With 30, 60, 90 and 28 stars, 3 more
// give 1, while 35 more give 2 and do not report the first. With 31 stars, 3 more give nothing, as
// 30 was met before.
std::optional<int> StarsFiller::willGrantAward(int n) const {
  const auto req = requirements();
  for (int i = int(req.size()) - 1; i >= 0; --i) {
    if (req[std::size_t(i)] <= starsCount + n) {
      if (starsCount < req[std::size_t(i)]) return i + 1;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<StarsFiller::AwardInfo> StarsFiller::getAwardInfo(int i) const {
  const auto req = requirements();
  const auto coins = winCoins();
  // Positions count from 1, and one without an entry in both lists has no award.
  if (i < 1 || std::size_t(i) > coins.size() || std::size_t(i) > req.size()) return std::nullopt;
  // A fourth entry is withheld when the third already asks for 90 stars; with another third
  // requirement it is returned like the rest, although build draws only three milestones.
  if (i == 4 && req.size() >= 3 && req[2] == 90) return std::nullopt;
  return AwardInfo{req[std::size_t(i - 1)], coins[std::size_t(i - 1)]};
}
