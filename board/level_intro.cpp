/*
 * Builds and animates the band that announces a level before play. create stacks the dim layer,
 * background, bar, badge and title, then starts the entrance; shown becomes true when that ends
 * and unlocks the tap that calls hide. hide runs once, starts the exit tweens and calls onHide at
 * their start, not at their end. Callbacks that need the intro hold weak references, so a pending
 * tween or listener does not keep it alive.
 */
#include "board/level_intro.hpp"

#include <algorithm>

#include "board/puzzle_view.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "map/levels_sheet.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "ui/widgets/number_image.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
using platform::files::Dir;

namespace {

constexpr double kBadgeRadius = 40;

void tint(const Ref<platform::DisplayObject>& o, std::string_view hex, double alpha = 1) {
  // A colour that toRGB cannot read leaves the object's fill as it was.
  if (auto c = colors::toRGB(hex, alpha)) o->setFillColor(c->r, c->g, c->b, c->a);
}

// The badge: the map's level button of the kind (its shadow and open face from the level
// sheet) with the number in digits; drawn as a round face in the kind's colour when the sheet
// is missing.
Ref<platform::Group> badge(const Ref<platform::Group>& parent, int kind, const std::string& color, long long number) {
  auto g = platform::display::newGroup(parent);
  g->name = "levelBadge";
  // Height of the drawn fallback face, 2 x (40 - 7) = 66, which puts the digits 6.6 above the
  // centre. A sheet image replaces it with its own scaled height.
  double faceHeight = 2 * (kBadgeRadius - 7);
  auto shadow = LevelsSheet::newLevelShadow(g);
  auto face = LevelsSheet::newLevelImage(g, kind, true);
  if (face) {
    faceHeight = face->height() * face->yScale;
  } else {
    // The sheet's shadow belongs to the sheet's face, so it goes when the circles are drawn with a
    // shadow of their own.
    if (shadow) shadow->removeSelf();
    auto round = platform::display::newCircle(g, 0, 5, kBadgeRadius);
    round->setFillColor(0, 0, 0, 0.25);
    auto rim = platform::display::newCircle(g, 0, 0, kBadgeRadius);
    rim->setFillColor(1, 1, 1);
    auto plain = platform::display::newCircle(g, 0, 0, kBadgeRadius - 7);
    tint(plain, color);
  }
  NumberImageOptions n;
  n.parent = g;
  n.number = number;
  n.height = 25;
  n.space = -2;
  n.digitImage = [](const Ref<platform::Group>& p, int d, double w, double h) {
    return LevelsSheet::newNumberImage(p, d, w, h);
  };
  auto digits = NumberImage::create(n);
  digits->y = -0.1 * faceHeight;
  digits->name = "levelNumber";
  return g;
}

}  // namespace

std::string LevelIntro::colorFor(const Puzzle& p) {
  // Tested before the type, so a proverb gets this colour whatever its type says.
  if (puzzleView::isProverb(p)) return "#31e1c8";
  switch (p.type) {
    case Puzzle::Type::FillWord: return "#74d32c";
    case Puzzle::Type::Syllable: return "#a69cde";
    case Puzzle::Type::Crosswrod: return "#f7d629";
    case Puzzle::Type::Hollin: return "#ee3b6d";
    case Puzzle::Type::CookWords: return "#31e1c8";
  }
  return "#74d32c";
}

std::string LevelIntro::titleFor(const Puzzle& p, bool dated) {
  // The order decides: a Ramadan level wins over a World Cup level, and both ignore dated. Ramadan
  // levels up to 30 show their number and 31 onwards the Eid title.
  if (p.ramadanLevel) {
    return *p.ramadanLevel <= 30 ? "لغز " + std::to_string(*p.ramadanLevel) + " رمضان " : "لغز العيد";
  }
  if (p.worldcupLevel) {
    // Here 29 is the last numbered level; from 30 on the title is that of the final.
    return *p.worldcupLevel < 30 ? "لغز " + std::to_string(*p.worldcupLevel) + " - كأس العالم" : "لغز النهائي";
  }
  if (dated) return "لغز " + p.date.value_or(::date()).fmt("${Aarb}: ") + Puzzle::getTitle(p);
  return Puzzle::getTitle(p);
}

Ref<LevelIntro> LevelIntro::create(const Options& o) {
  auto& rt = platform::Runtime::current();
  const auto& ca = rt.stage().content();
  const double W = ca.width;

  auto self = std::make_shared<LevelIntro>();
  self->name = "levelIntro";
  self->onHide_ = o.onHide;
  if (o.parent) o.parent->insert(self);

  // The dim layer takes drags but lets taps through to what lies under it.
  self->dim = platform::display::newRect(self, ca.centerX(), ca.centerY(), ca.width, ca.height);
  self->dim->name = "introDim";
  self->dim->setFillColor(0, 0, 0, 0.4);
  self->dim->alpha = 0;
  // The listener is stored in dim, which the intro owns; a strong reference in it would form a
  // cycle and keep both alive.
  std::weak_ptr<LevelIntro> weakSelf = self;
  self->dim->addTouchListener([weakSelf](const platform::TouchEvent&) {
    auto s = weakSelf.lock();
    return s && !s->hiding;  // a leaving band lets the board have the touches
  });
  self->dim->addTapListener([](const platform::TapEvent&) { return false; });
  platform::tweenTo(self->dim, {prop::alpha(1)}, dimTime).delay(dimTime);

  auto band = self->band = platform::display::newGroup(self);
  band->name = "introBand";
  band->x = ca.centerX();
  band->y = ca.centerY();
  const std::string color = colorFor(*o.puzzle);
  if (o.puzzle->monthlyLevel) {
    if (auto deco = platform::display::newImage(band, "res/ui2/ramadan/home/deco_bottom.png", Dir::Resource)) {
      deco->y = -ca.centerY() + deco->height() / 2;
    }
  }
  double barH = 180;
  // Loaded without a parent because its height is needed to place the background, and inserted
  // only after it so that it lies on top. If the image is missing, the height of 180 stands in.
  auto bar = platform::display::newImage(nullptr, "res/ui2/level_intro_bar_white.png", Dir::Resource);
  if (bar) {
    barH = bar->height();
    bar->setWidth(W);
  }
  if (auto bg = platform::display::newImage(band, "res/ui2/level_intro_bg.png", Dir::Resource)) {
    bg->setWidth(W);
    bg->setHeight(bandHeight);
    // With a bar 180 high the background sits (256 - 180) / 4 = 19 below the band's centre.
    bg->y = (bandHeight - barH) / 4;
    tint(bg, color);
  } else {
    auto plain = platform::display::newRect(band, 0, (bandHeight - barH) / 4, W, bandHeight);
    tint(plain, color);
  }
  if (bar) band->insert(bar);

  // A dated puzzle shows its day of the month, or 1 when it carries no date; others show the level
  // index.
  const long long number = o.dated ? (o.puzzle->date ? o.puzzle->date->getday() : 1) : o.levelIndex;
  const int kind = puzzleView::isProverb(*o.puzzle) ? 5 : static_cast<int>(o.puzzle->type);
  self->level = badge(band, kind, o.dated || !puzzleView::isProverb(*o.puzzle) ? color : "#31e1c8", number);
  self->level->y = -0.2 * barH;

  platform::display::TextOptions t;
  t.parent = band;
  t.text = titleFor(*o.puzzle, o.dated);
  t.font = app_consts::tileFont;
  t.fontSize = 65;
  t.align = platform::TextAlign::Center;
  self->title = platform::display::newText(t);
  self->title->name = "introTitle";
  self->title->y = 0.15 * barH;
  tint(self->title, colors::darkBlue);
  // A long title keeps inside the screen.
  if (self->title->width() > W - 40) self->title->xScale = self->title->yScale = (W - 40) / self->title->width();

  // Overrides the centred position set above so the tween has a distance to cover. The band
  // arrives 800 ms after creation, 100 of delay plus 700 of movement.
  band->y = ca.centerY() - enterRise;
  std::weak_ptr<LevelIntro> weak = self;
  platform::tweenTo(band, {prop::y(ca.centerY())}, enterTime)
      .delay(enterDelay)
      .ease(platform::easing::outQuad)
      .then([weak] {
        if (auto s = weak.lock()) s->shown = true;
      });
  band->addTapListener([weak](const platform::TapEvent&) {
    auto s = weak.lock();
    // Before arrival the tap does nothing but is still consumed, so it does not reach the board
    // behind the band.
    if (s && s->shown) s->hide();
    return true;  // before its arrival a tap is swallowed
  });
  return self;
}

void LevelIntro::hide() {
  if (hiding) return;
  // Set before anything else, so a call to hide from inside onHide returns at once. It also makes
  // the dim layer stop taking touches while the band is still leaving.
  hiding = true;
  auto& rt = platform::Runtime::current();
  const auto& ca = rt.stage().content();
  std::weak_ptr<LevelIntro> weak = std::static_pointer_cast<LevelIntro>(shared_from_this());
  if (dim) {
    // The tween holds its own reference to the dim layer, so the layer can be removed after its
    // fade even if the intro is gone by then.
    auto d = dim;
    platform::tweenTo(d, {prop::alpha(0)}, dimTime).then([d] { d->removeSelf(); });
  }
  if (band) {
    // The target is 300 below the bottom edge, more than half the band's height of 256, so the
    // band is out of sight before it is removed.
    platform::tweenTo(band, {prop::y(ca.height + exitDrop)}, exitTime)
        .ease(platform::easing::inQuad)
        .then([weak] {
          if (auto s = weak.lock()) s->removeSelf();
        });
  }
  if (onHide_) {
    // The callback is moved to a local and called last, so it can run only once, and no member is
    // used after it should it release the intro.
    auto cb = std::move(onHide_);
    onHide_ = nullptr;
    cb();
  }
}
