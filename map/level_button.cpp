/*
 * Assembles a world map level button from layered children and starts its endless motions. The
 * state comes from comparing the button's level with the current one, and it steers the picture,
 * the glow, the scale and the animation. Children are added from back to front: glow, shadow,
 * picture, number, then the hidden hit area. The resting scale is settled after that, because the
 * pulse and the rocking swing around whatever scale the button has when they start. Bobbing is
 * started separately through shake, and then keeps itself going by chaining one move to the next.
 */
#include "map/level_button.hpp"

#include <algorithm>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "map/flag.hpp"
#include "map/levels_sheet.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/record_fields.hpp"
#include "ui/widgets/number_image.hpp"
#include "ui/widgets/sprite_anims.hpp"

using platform::Ref;
namespace prop = platform::prop;
using platform::files::Dir;

namespace {

constexpr const char* kTokenMask = "res/ui2/levels/token_mask2.png";
constexpr const char* kSpecFrame = "res/ui2/levels/spec_frame.png";

// A colour string that toRGB cannot read leaves the object's fill as it was.
void tint(const Ref<platform::DisplayObject>& obj, const char* hex) {
  if (auto c = colors::toRGB(hex)) obj->setFillColor(c->r, c->g, c->b);
}

}  // namespace

// The catalogue is asked only for n of 1 or more, since a negative n would turn into a huge index
// in the cast. A kind outside 1 to 5 becomes 1, so newLevelImage, which refuses such kinds, still
// gets one it can draw.
int LevelButton::displayKind(int n) {
  const platform::Json* record = n >= 1 ? puzzles::at(static_cast<std::size_t>(n)) : nullptr;
  if (!record) return 1;
  const int kind = puzzles::iconType(*record);
  return kind >= 1 && kind <= 5 ? kind : 1;
}

// On a notched screen a locked button stays fully opaque and shares the solved scale of 0.8.
// Elsewhere a solved level leaves the switch and takes the 0.88 at the end.
LevelButton::Look LevelButton::lookOf(State s, bool notched) {
  if (notched) return {s == State::Current ? 0.92 : 0.8, 1};
  switch (s) {
    case State::Current: return {0.95, 1};
    case State::Locked: return {0.8, 0.75};
    case State::Solved: break;
  }
  return {0.88, 1};
}

std::string LevelButton::specialIconFile() {
  const platform::Json v = app_configuration::get(app_configuration::specialIcon);
  std::string name = v.is_string() ? v.get<std::string>() : "";
  // The name becomes part of a file path, so one that isFlagKey rejects is replaced by the cup. An
  // empty or non-text setting does the same without a console line.
  if (!Flag::isFlagKey(name)) {
    if (!name.empty()) platform::console::print("LevelButton: specialIcon is not a plain name; the cup is shown");
    name = "cup";
  }
  return "res/ui2/levels/spec_" + name + ".png";
}

// The group is inserted into this button at once, so the call's place in the building order
// decides its layer. The documents picture is tried only when the resource is missing and the name
// is a bare file name.
Ref<platform::Group> LevelButton::tokenGroup(const std::string& token, const std::string& documentsToken) {
  auto g = std::make_shared<platform::Group>();
  insert(g);
  g->name = "token";
  auto pic = platform::display::newImage(g, "res/items/" + token + ".png", Dir::Resource, kTokenWidth, kTokenHeight);
  if (!pic && !documentsToken.empty() && platform::files::isBareName(documentsToken))
    pic = platform::display::newImage(g, documentsToken, Dir::Documents, kTokenWidth, kTokenHeight);
  if (pic) {
    pic->rotation = kTokenRotation;
    pic->y = -5;
    if (pic->setMask(kTokenMask, Dir::Resource)) {
      // The mask turns by minus 29 degrees against the picture's 29, so the cut-out stays upright
      // while the picture leans.
      pic->mask->rotation = -kTokenRotation;
      pic->mask->x = pic->mask->y = 3;
      pic->mask->scaleX = pic->mask->scaleY = 1.01;
    }
  } else {
    platform::console::print("LevelButton: no token picture for " + token);
  }
  // Added after the picture so that it lies over the picture's edge; it is drawn even when no
  // picture was found.
  platform::display::newImage(g, kSpecFrame, Dir::Resource);
  return g;
}

Ref<LevelButton> LevelButton::newLevelButton(int n, int c, bool award, const std::string& token, bool online) {
  auto b = std::make_shared<LevelButton>();
  b->name = "level:" + std::to_string(n);
  b->level = n;
  b->state = stateOf(n, c);
  b->dynamic = online;
  b->isAward = award;
  const bool current = b->state == State::Current;
  const bool unlocked = b->state != State::Locked;

  b->addGlowAndShadow(current);

  if (award) {
    // Only n < c gives the token; an award level that is current or locked still shows the special
    // icon.
    if (b->state == State::Solved) {
      b->levelBg = b->tokenGroup(token);
    } else {
      auto icon = platform::display::newImage(b, specialIconFile(), Dir::Resource);
      if (icon) icon->rotation = kSpecialRotation;
      b->levelBg = icon;
    }
    const platform::Json last = app_settings::get(app_settings::showSpProg);
    // When the saved level is this one, the icon goes on top and the picture beneath is kept at
    // opacity 0. specialSolved tells the map that this button is in that condition.
    if (puzzleRecord::wholeNumber(last) == n) {
      b->levelBg2 = platform::display::newImage(b, specialIconFile(), Dir::Resource);
      if (b->levelBg2) b->levelBg2->rotation = kSpecialRotation;
      if (b->levelBg) b->levelBg->alpha = 0;
      b->specialSolved = true;
    }
  } else {
    auto face = LevelsSheet::newLevelImage(b, displayKind(n), unlocked);
    const platform::Json* record = n >= 1 ? puzzles::at(static_cast<std::size_t>(n)) : nullptr;
    // The tint goes by the record's own type, not by the icon kind that chose the face, so a level
    // missing from the catalogue is never tinted.
    if (face && record && puzzleRecord::wholeNumber(record->value("type", platform::Json())) == 5)
      tint(face, unlocked ? kLetterMixOpen : kLetterMixLocked);
    b->levelBg = face;

    NumberImageOptions o;
    o.parent = b;
    o.digitImage = LevelsSheet::newNumberImage;
    o.number = n;
    o.height = 25;
    // Numbers of three digits or more are drawn closer together.
    o.space = n >= 100 ? -1.6 : 0;
    b->number = NumberImage::create(o);
    const double h = face ? face->height() : 0;
    // The number sits above the centre by a share of the face's height: 100 units high gives -11
    // when unlocked and -14 when locked. Without a face it stays at 0.
    b->number->y = (unlocked ? -0.11 : -0.14) * h;
  }

  b->addTouchArea();

  double scale = 1;
  if (award) {
    scale = unlocked ? 0.83 : 0.78;
    b->xScale = b->yScale = scale;
    if (b->state == State::Solved) b->rock();
  } else {
    const Look look = lookOf(b->state, comm_device::isIphoneX());
    scale = look.scale;
    b->alpha = look.alpha;
    b->xScale = b->yScale = scale;
    // Level 1000 is enlarged and beats until it becomes the current level; then it is left out,
    // because pulse animates the same scale. Solved on a screen without a notch, it rests at 0.88
    // x 1.22 = 1.0736.
    if (n == 1000 && !current) {
      b->xScale = b->yScale = scale * 1.22;
      comm::utils::smoothBeating(b, 1000, 1.1, 1000);
    }
  }
  // Comes last and receives the settled scale, since pulse resets both scales to its base before
  // it starts.
  if (current) b->pulse(scale);
  return b;
}

// The glow is inserted before the shadow and so lies behind it. shared_from_this needs a button
// already owned by a shared pointer, so this cannot be called from a constructor.
void LevelButton::addGlowAndShadow(bool current) {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  if (current) {
    glow = glow::showSprite(self, 2, 2);
    if (glow) {
      glow->name = "glow";  // shines behind the button and the player's pin, and holds no text
      glow->blendMode = platform::BlendMode::Add;
      glow->alpha = 0.3;
    }
  }
  shadow = LevelsSheet::newLevelShadow(self, current);
}

// The rectangle is not drawn but still takes touches through isHitTestable. It scales with the
// button: at 0.8 the 95 units cover 76.
void LevelButton::addTouchArea() {
  touchArea = platform::display::newRect(std::static_pointer_cast<platform::Group>(shared_from_this()), 0, 0,
                                         kTouchSize, kTouchSize);
  touchArea->name = "touchArea";
  touchArea->isVisible = false;
  touchArea->isHitTestable = true;
}

// The tween's delta supplies the fixed 0.01 and the easing adds the sine. With a base of 0.95 the
// scale runs between 0.93 and 0.99.
void LevelButton::pulse(double base) {
  // scale = base + 0.01 + 0.03 x sin(2 pi t / 2100 ms), for ever.
  xScale = yScale = base;
  platform::TweenParams p;
  p.set(prop::xScale, 0.01).set(prop::yScale, 0.01);
  p.delta = true;
  p.time = kPulsePeriod;
  p.iterations = 0;
  p.transition = comm::utils::easeSin(1, 0.03);
  platform::Runtime::current().tweens().to(shared_from_this(), std::move(p));
}

// Both tweens have a delta of 0, so the easing's sine alone moves the button around its present
// rotation and scale. They drive different properties and can run together; the scale swings twice
// for each full rock.
void LevelButton::rock() {
  // +-6 degrees in 2600 ms and +-0.03 of scale in 1300 ms, for ever.
  platform::TweenParams r;
  r.set(prop::rotation, 0);
  r.delta = true;
  r.time = 2600;
  r.iterations = 0;
  r.transition = comm::utils::easeSin(1, 6);
  platform::Runtime::current().tweens().to(shared_from_this(), std::move(r));
  platform::TweenParams s;
  s.set(prop::xScale, 0).set(prop::yScale, 0);
  s.delta = true;
  s.time = 1300;
  s.iterations = 0;
  s.transition = comm::utils::easeSin(1, 0.03);
  platform::Runtime::current().tweens().to(shared_from_this(), std::move(s));
}

// The moves are relative, so the bobbing keeps to the place the map gave the button: from y 200 it
// rises to 197 and returns. The delay applies to this first rise only.
void LevelButton::shake(platform::Ms delay) {
  platform::tweenTo(shared_from_this(), {prop::y(-kBobRise)}, kBobTime)
      .relative()
      .ease(platform::easing::inOutSine)
      .delay(delay)
      .then([this] { bob(false); });
}

// Each finished move starts the opposite one, and the steps of -3 and +3 cancel out, so the button
// does not drift however long it runs.
void LevelButton::bob(bool up) {
  platform::tweenTo(shared_from_this(), {prop::y(up ? -kBobRise : kBobRise)}, kBobTime)
      .relative()
      .ease(platform::easing::inOutSine)
      .then([this, up] { bob(!up); });
}
