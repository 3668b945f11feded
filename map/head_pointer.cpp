/*
 * Builds a head pin from stacked pictures and animates its parts. create assembles the pin at its
 * head spot, derives the turn from the two spots and asks for the player's picture, which reaches
 * setAvatar through a callback. One angle drives the layout: thetaOf turns it back into a
 * direction, placesFor turns that into spots for badge, card and name, and the other methods apply
 * or animate them. finalRotation is the angle used by the name and the pop-out animations, so it
 * has to be set before they run.
 */
#include "map/head_pointer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "friends/player_image_handler.hpp"
#include "map/game_map.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "ui/widgets/flip_card.hpp"

using platform::Ms;
using platform::Point;
using platform::Ref;
namespace easing = platform::easing;
namespace prop = platform::prop;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
constexpr double kPinScale = 0.5;
// Where the tip lies in the pointer picture, as fractions of its size. Used as the anchor, it
// keeps the tip on the pin's origin while the pin turns and scales.
constexpr double kTipX = 0.8828125, kTipY = 0.9142857143;
constexpr double kAvatarSize = 70, kAvatarDown = 3, kMaskScale = 0.5;
constexpr double kBadgeW = 46.5, kBadgeH = 49.5, kFlagSize = 32, kFlagUp = 1.1, kCircleScale = 1.2;
constexpr double kTokenW = 50.49, kTokenH = 46.2, kStarW = 14.4, kStarH = 14, kStarsSize = 27.5;
constexpr double kCircleDistance = 50, kSoloDistance = 45;
constexpr double kPop = 0.01;
constexpr Ms kStayOut = 3400;
constexpr Ms kMoveWait = 1000, kMoveTime = 700;  // the move from the previous level
constexpr const char* kGuestName = "ضيف";
constexpr double kNameMargin = 8;  // between a name and the screen's edge
constexpr double kNameUnder = 70;  // a name with no room beside the head stands this far under it

double rad(double deg) { return deg * std::numbers::pi / 180; }
Point polar(double deg, double d) { return {d * std::cos(rad(deg)), d * std::sin(rad(deg))}; }
// The direction from the level spot to the head spot for a pin's rotation, in [0, 360).
double thetaOf(double rotation) {
  // fmod keeps the sign of its first operand, so a rotation below 125 comes out negative: 35 gives
  // -90, then 270, which is straight up because y grows downward.
  double t = std::fmod(rotation - 125, 360);
  return t < 0 ? t + 360 : t;
}

Ref<platform::Image> pointerImage(const Ref<platform::Group>& parent) {
  auto img = platform::display::newImage(parent, HeadPointer::kPointer, kRes);
  if (!img) return nullptr;
  img->anchorX = kTipX;
  img->anchorY = kTipY;
  img->xScale = img->yScale = kPinScale;
  return img;
}

void tint(const Ref<platform::DisplayObject>& o, std::string_view hex, double a = 1) {
  if (!o) return;
  if (auto c = colors::toRGB(hex)) o->setFillColor(c->r, c->g, c->b, a);
}

Ref<platform::Text> boldText(const Ref<platform::Group>& parent, const std::string& s, double size) {
  platform::display::TextOptions t;
  t.parent = parent;
  t.text = s;
  t.font = app_consts::bold;
  t.fontSize = size;
  t.align = platform::TextAlign::Center;
  return platform::display::newText(t);
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

}  // namespace

// atan2 gives -180 to 180, so the sum lies between -55 and 305 and one added turn is enough. A
// head straight above its level has direction -90 and gives 35; one to the right has 0 and gives
// 125.
double HeadPointer::rotationFor(Point head, Point level) {
  double r = 125 + std::atan2(head.y - level.y, head.x - level.x) * 180 / std::numbers::pi;
  if (r < 0) r += 360;
  return r;
}

// With cutting on, "One Two Three Four" becomes "One Two " and "Three Four". There is at least one
// line even for an empty name, and create reads lines[0] relying on that.
std::vector<std::string> HeadPointer::nameLines(const std::string& name, bool cut) {
  const auto first = name.find(' ');
  if (!cut || first == std::string::npos) return {name};
  const auto second = name.find(' ', first + 1);
  const auto at = second == std::string::npos ? first : second;
  return {name.substr(0, at + 1), name.substr(at + 1)};
}

// The order matters: the position first, since the name's spot is measured on the screen; then the
// groups, which rotateImage uses without a null test; the picture request last, because its
// callback works on them.
Ref<HeadPointer> HeadPointer::create(const Ref<platform::Group>& parent, std::shared_ptr<social::Player> player,
                                     Point headSpot, Point levelSpot, Ready ready) {
  auto pin = std::make_shared<HeadPointer>();
  platform::display::place(pin, parent);
  pin->player = std::move(player);
  pin->name = "head:" + (pin->player ? pin->player->id : std::string());
  pin->isMe = pin->player && pin->player->isMe();
  pin->headSpot = headSpot;
  pin->levelSpot = levelSpot;
  pin->ready_ = std::move(ready);
  pin->x = headSpot.x;
  pin->y = headSpot.y;
  pin->alpha = 0;

  // Depth copies, each behind the ones with a lower number.
  pin->sideGroup = platform::display::newGroup(pin);
  // Inserting at 1 puts the newest copy at the back, so copy k ends up as child n - k + 1, an
  // order that placeDepthCopies and transitionFrom rely on. They read the number of children, so a
  // loop stopped early does no harm.
  for (int k = 1; k <= kDepthCopies; ++k) {
    auto copy = pointerImage(pin->sideGroup);
    if (!copy) break;
    pin->sideGroup->insert(1, copy);
    // Copies 1 to 5 form the coloured side; 6 to 9 are a black shade thinning from 0.27 to 0.18.
    if (k <= 5) {
      tint(copy, pin->isMe ? kMeSide : kOtherSide);
    } else {
      copy->setFillColor(0, 0, 0);
      copy->alpha = 0.3 - 0.03 * (k - 5);
    }
  }
  pin->pointer = pointerImage(pin);
  if (pin->isMe) tint(pin->pointer, kMeTint);

  auto& bubble = pin->additionalCircles = platform::display::newGroup(pin);
  bubble->name = "additionalCircles";
  bubble->x = kHeadX;
  bubble->y = kHeadY;
  const social::Player* p = pin->player.get();

  if (p && !p->country.empty()) {
    pin->countryGroup = platform::display::newGroup(bubble);
    pin->countryGroup->name = "countryGroup";
    platform::display::newImage(pin->countryGroup, kFlagFrame, kRes, kBadgeW, kBadgeH);
    if (const std::string flag = PlayerHead::flagFile(lower(p->country)); !flag.empty()) {
      if (auto f = platform::display::newImage(pin->countryGroup, flag, kRes, kFlagSize, kFlagSize)) f->y = -kFlagUp;
    }
    pin->countryGroup->xScale = pin->countryGroup->yScale = kCircleScale;
  }

  if (p && p->stars > 0 && p->level > 0) {
    Ref<platform::DisplayObject> island = platform::display::newImage(
        nullptr, "res/items/" + game_map::levelToPrevIsland(p->level) + ".png", kRes, kTokenW, kTokenH);
    // An empty group stands in for a picture that does not load, so the card still gets two sides.
    if (!island) island = platform::display::newGroup();
    auto stars = platform::display::newGroup();
    auto book = platform::display::newImage(stars, kBook, kRes, kBadgeW, kBadgeH);
    const double bw = book ? book->width() : kBadgeW, bh = book ? book->height() : kBadgeH;
    if (auto icon = platform::display::newImage(stars, kStarsIcon, kRes, kStarW, kStarH)) {
      icon->x = 0.3 * bw;
      icon->y = 0.22 * bh;
    }
    pin->starsNum = boldText(stars, std::to_string(p->stars), kStarsSize);
    pin->starsNum->y = -2;
    pin->leftItem = FlipCard::create(bubble, island, stars);
    pin->leftItem->name = "leftItem";
    pin->leftItem->xScale = pin->leftItem->yScale = kCircleScale;
    pin->leftItem->enableTapToFlip();
  }

  pin->playerName = platform::display::newGroup(bubble);
  pin->playerName->name = "playerName";
  std::string shown = p ? p->getName() : std::string();
  if (shown.empty() && pin->isMe) shown = kGuestName;
  const bool cut = app_configuration::get(app_configuration::mapCutNames) == platform::Json(true);
  const auto lines = nameLines(shown, cut);
  if (lines.size() == 2) {
    auto l1 = boldText(pin->playerName, lines[0], 35);
    auto l2 = boldText(pin->playerName, lines[1], 32);
    const double h1 = l1->height();
    l1->y = -0.15 * h1;
    l2->y = 0.4 * h1;
  } else {
    boldText(pin->playerName, lines[0], 34);
  }

  // Set before rotateImage, which ends in placeName, and that reads finalRotation, not the angle
  // passed in.
  pin->finalRotation = rotationFor(headSpot, levelSpot);
  pin->rotateImage(pin->finalRotation);
  pin->placeCircles(pin->finalRotation);

  if (pin->player) {
    // A captured Ref would keep the pin alive for as long as the request holds the callback; the
    // plain pointer does not, and relies on the Owner binding.
    HeadPointer* raw = pin.get();
    PlayerImageHandler::getImagePath(*pin->player, false,
                                     platform::Owner(*pin).bind([raw](const PlayerImageHandler::Picture& pic, bool) {
                                       raw->setAvatar(pic.filename, pic.baseDirectory);
                                     }));
  }
  return pin;
}

void HeadPointer::rotateImage(double r) {
  rotation = r;
  if (avatar) avatar->rotation = -r;
  additionalCircles->rotation = -r;
  placeDepthCopies(r);
  placeName();
}

// The offset (sin r, cos r) inside a pin turned by r comes out as (0, 1) on the screen, so the
// copies stack straight down at any turn. At r = 90 copy 4 has the inner offset (3, 0), which the
// turn brings to (0, 3).
void HeadPointer::placeDepthCopies(double r) {
  const int n = sideGroup->numChildren();
  for (int k = 1; k <= n; ++k) {
    auto copy = sideGroup->child(n - k + 1);
    copy->x = (k - 1) * std::sin(rad(r));
    copy->y = (k - 1) * std::cos(rad(r));
  }
}

// Angles between 180 and 360 point up the screen. There badge and card stand on either side of the
// head's direction, the badge on the lower side: t = 225 puts the badge at about (-35, 35) and the
// card at (35, -35). For other angles both take fixed spots below the centre.
HeadPointer::Places HeadPointer::placesFor(double rotation) const {
  const double t = thetaOf(rotation);
  Places p;
  if (t > 180 && t < 360) {
    const Point a = polar(t + 90, kCircleDistance), b = polar(t - 90, kCircleDistance);
    const bool aLower = a.y >= b.y - 1e-9;  // level: the first one
    p.badge = aLower ? a : b;
    p.card = aLower ? b : a;
    p.name = polar(t, 65 + 25 * std::abs(std::cos(rad(t))));
  } else {
    p.badge = polar(45, kCircleDistance);
    p.card = polar(135, kCircleDistance);
    p.name = leftItem ? Point{0, 70} : polar(t, 65);
  }
  return p;
}

// Takes the angle as an argument because transitionFrom passes angles between the old turn and the
// new. A badge standing alone stays where goSolo left it.
void HeadPointer::placeCircles(double rotation) {
  const Places p = placesFor(rotation);
  if (countryGroup && !isFlagSolo) {
    countryGroup->x = p.badge.x;
    countryGroup->y = p.badge.y;
  }
  if (leftItem) {
    leftItem->x = p.card.x;
    leftItem->y = p.card.y;
  }
}

Point HeadPointer::nameSpot() const {
  const Point at = placesFor(finalRotation).name;
  const platform::Bounds own = playerName->localBounds();
  if (own.xMax <= own.xMin) return at;
  const Point c = additionalCircles->localToContent(0, 0);
  const double s = additionalCircles->localToContent(1, 0).x - c.x;  // the bubble stands upright
  if (s <= 0) return at;
  const double W = platform::Runtime::current().stage().content().width;
  // How far a name at x passes the screen's edges (negative: move it right).
  auto overflow = [&](double x) {
    // With a width of 768 the right limit is 760. At s = 1 and c.x = 720, a name reaching from -60
    // to 60 ends at 780, so the result is 20 and the fallback moves it to x = -20. The right side
    // decides for a name that passes both limits.
    const double left = c.x + s * (x + own.xMin), right = c.x + s * (x + own.xMax);
    if (right > W - kNameMargin) return (right - (W - kNameMargin)) / s;
    if (left < kNameMargin) return (left - kNameMargin) / s;
    return 0.0;
  };
  if (overflow(at.x) == 0) return at;
  // No room beside the head towards the edge: the name goes under the head, kept inside.
  Point under{0, kNameUnder};
  under.x -= overflow(under.x);
  return under;
}

void HeadPointer::placeName() {
  const Point at = nameSpot();
  playerName->x = at.x;
  playerName->y = at.y;
}

void HeadPointer::setColor(const std::string& hex) {
  for (const auto& line : playerName->children()) tint(line, hex);
}

void HeadPointer::showNameWithAnimation(Ms delay) {
  // Drops a hide still waiting out its delay as well as a running one; the timer below may hold an
  // earlier pop.
  platform::Runtime::current().tweens().cancelTarget(playerName.get());
  nameTimer_.cancel();
  playerName->x = playerName->y = 0;
  playerName->xScale = playerName->yScale = kPop;
  playerName->isVisible = true;
  // Its place is taken when it pops, where the pin stands by then (it may still be moving in).
  auto pop = [this] {
    const Point at = nameSpot();
    platform::tweenTo(playerName, {prop::x(at.x), prop::y(at.y), prop::xScale(1), prop::yScale(1)})
        .ease(easing::outBack)
        .then([this] { hideNameWithAnimation(kStayOut); });
  };
  if (delay <= 0)
    pop();
  else
    nameTimer_ = platform::after(*this, delay, pop);
}

void HeadPointer::hideNameWithAnimation(Ms delay) {
  nameTimer_.cancel();
  platform::tweenTo(playerName, {prop::x(0), prop::y(0), prop::xScale(kPop), prop::yScale(kPop)})
      .delay(delay)
      .ease(easing::inBack)
      .then([this] { playerName->isVisible = false; });
}

void HeadPointer::showCirclesWithAnimation(Ms delay) {
  auto& tweens = platform::Runtime::current().tweens();
  isFlagSolo = false;
  const Places p = placesFor(finalRotation);
  auto pop = [&](const Ref<platform::DisplayObject>& o, Point at) -> platform::TweenCall {
    // Stops what still runs on the part, such as a delayed hide of the card or the badge's slide
    // from goSolo, which would pull against the new tween.
    tweens.cancelTarget(o.get());
    o->x = o->y = 0;
    o->xScale = o->yScale = kPop;
    o->alpha = 0;
    return platform::tweenTo(o, {prop::x(at.x), prop::y(at.y), prop::xScale(kCircleScale), prop::yScale(kCircleScale),
                                 prop::alpha(1)})
        .delay(delay)
        .ease(easing::outBack);
  };
  if (leftItem) platform::TweenHandle card = pop(leftItem, p.card);
  if (countryGroup) pop(countryGroup, p.badge).then([this] { hideCirclesWithAnimation(kStayOut); });
}

void HeadPointer::hideCirclesWithAnimation(Ms delay) {
  // With no card there is no tween to wait for, so a timer holds goSolo back for the same delay.
  if (!leftItem) {
    platform::after(*this, delay, [this] { goSolo(); });
    return;
  }
  platform::tweenTo(leftItem, {prop::x(0), prop::y(0), prop::xScale(kPop), prop::yScale(kPop), prop::alpha(0)})
      .delay(delay)
      .ease(easing::inBack)
      .then([this] { goSolo(); });
}

void HeadPointer::goSolo() {
  isFlagSolo = true;
  // A badge more than 10 units below the centre stays. For a head above its level the badge rests
  // 50 * |cos t| below it, so it slides only for t within about 11.5 degrees of 270: at 265 from
  // about (-50, 4) to (-45, 0), at 270 from (50, 0) to (45, 0).
  if (!countryGroup || countryGroup->y > 10) return;
  const double t = thetaOf(finalRotation);
  const double angle = t <= 180 ? t : t < 270 ? 180 : 0;
  const Point at = polar(angle, kSoloDistance);
  platform::tweenTo(countryGroup, {prop::x(at.x), prop::y(at.y)}, 400).ease(easing::inOutSine);
}

void HeadPointer::transitionFrom(Point prevHead, Point prevLevel, std::function<void()> done) {
  double r1 = rotationFor(headSpot, levelSpot);
  double r0 = rotationFor(prevHead, prevLevel);
  // Keeps the turn within half a circle: from 350 to 10, r0 becomes -10 and the pin turns 20
  // degrees forward; from 10 to 350, r1 becomes -10. finalRotation may thus be negative, which
  // thetaOf allows for.
  if (r0 - r1 > 180) r0 -= 360;
  if (r1 - r0 > 180) r1 -= 360;
  finalRotation = r1;
  rotateImage(r0);
  placeCircles(r0);
  x = prevHead.x;
  y = prevHead.y;

  const int n = sideGroup->numChildren();
  // The copies' offsets depend on the turn, so they are tweened to the spots placeDepthCopies
  // gives for r1, with the same wait, time and easing as the turn.
  for (int k = 1; k <= n; ++k) {
    platform::tweenTo(sideGroup->child(n - k + 1), {prop::x((k - 1) * std::sin(rad(r1))), prop::y((k - 1) * std::cos(rad(r1)))},
                      kMoveTime)
        .delay(kMoveWait)
        .ease(easing::inOutSine);
  }
  platform::tweenTo(self(), {prop::rotation(r1)}, kMoveTime).delay(kMoveWait).ease(easing::inOutSine);
  for (const auto& upright : {avatar, additionalCircles}) {
    if (upright) platform::tweenTo(upright, {prop::rotation(-r1)}, kMoveTime).delay(kMoveWait).ease(easing::inOutSine);
  }
  glideTimer_.cancel();
  platform::after(*this, kMoveWait, [this, r0, r1] {
    const Ms start = platform::Runtime::current().now();
    // Badge and card can change sides as the angle moves, so their places are recomputed every 10
    // ms instead of tweened. t is capped at 700, so the last step uses the end angle and then
    // stops the timer. From -10 to 10, 350 ms in, the angle is 0.
    glideTimer_ = platform::after(*this, 10, [this, r0, r1, start] {
      const Ms t = std::min<Ms>(platform::Runtime::current().now() - start, kMoveTime);
      placeCircles(r0 + (r1 - r0) * double(t) / kMoveTime);
      if (t >= kMoveTime) glideTimer_.cancel();
    }, 0);
  });
  platform::tweenTo(self(), {prop::x(headSpot.x), prop::y(headSpot.y)}, kMoveTime)
      .delay(kMoveWait)
      .ease(easing::inOutSine)
      .then([done = std::move(done)] {
        if (done) done();
      });
  // The relative steps cancel out, so the pin keeps its scale. The rise ends at 1300 ms; the fall
  // runs from 1350 to 1700, when the glide ends too.
  platform::tweenTo(self(), {prop::xScale(0.2), prop::yScale(0.2)}, 295).delay(1005).relative().ease(easing::outSine);
  platform::tweenTo(self(), {prop::xScale(-0.2), prop::yScale(-0.2)}, 350).delay(1350).relative().ease(easing::inSine);
}

void HeadPointer::setAvatar(const std::string& file, platform::files::Dir dir) {
  if (isRemoved()) return;
  const bool first = !avatar;
  if (first) {
    avatar = platform::display::newGroup(self());
    avatar->name = "avatar";
    avatar->x = kHeadX;
    avatar->y = kHeadY;
    avatar->rotation = -rotation;
  }
  auto img = platform::display::newImage(avatar, file, dir, kAvatarSize, kAvatarSize);
  if (img) {
    img->y = kAvatarDown;
    if (img->setMask(kAvatarMask, kRes)) {
      // The mask's offset is relative to the picture, so it goes up by as much as the picture went
      // down and stays on the head's centre.
      img->mask->y = -kAvatarDown;
      img->mask->scaleX = img->mask->scaleY = kMaskScale;
    }
  }
  if (first) {
    avatarImage = img;
    // The avatar group was added after the bubble and would cover it.
    additionalCircles->toFront();
    // Runs for a first picture that did not load as well. The callback is moved out and cleared
    // before the call, so it runs once even if it leads back here.
    if (ready_) {
      auto ready = std::move(ready_);
      ready_ = nullptr;
      ready(*this);
    }
    return;
  }
  if (!img) return;
  // The tween holds its own reference to the old picture, since avatarImage already points to the
  // new one when the fade ends.
  if (auto old = avatarImage) {
    platform::tweenTo(old, {prop::alpha(0.3), prop::xScale(0.9), prop::yScale(0.9)}, 300)
        .ease(easing::inOutSine)
        .then([old] { old->removeSelf(); });
  }
  img->alpha = 0.3;
  platform::tweenTo(img, {prop::alpha(1)}, 300).delay(50).ease(easing::inOutSine);
  avatarImage = img;
}
