/*
 * Builds tiles out of sheet pieces and runs the letter tile's changes of colour, scale and
 * blending. A nine-slice tile asks its subclass for the piece names and redraws itself from them
 * on creation and on each change of size, so a subclass sets its fields before setUp. A letterTile
 * stacks a base, an optional overlay and a text, in that order from the back. Overlay and base
 * changes run as tweens that may overlap; the removing flag and the identity of the overlay decide
 * whether a finished fade still counts, and updateBlend then matches the letter to the surface in
 * front.
 */
#include "board/kit/tiles.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "board/kit/tile_sheets.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "platform/core/runtime.hpp"

using platform::Image;
using platform::Ref;
using platform::tweenTo;
namespace easing = platform::easing;
namespace prop = platform::prop;

namespace {

platform::Tweens& tweens() { return platform::Runtime::current().tweens(); }

// A colour that cannot be read becomes opaque black.
platform::Rgba rgbaOf(std::string_view hex) {
  auto c = colors::toRGB(hex);
  if (!c) return {0, 0, 0, 1};
  return {c->r, c->g, c->b, c->a};
}

}  // namespace

// --- Nine-slice tiles ------------------------------------------------------------------

void NineSliceTile::setUp(const Ref<NineSliceTile>& tile, const Ref<platform::Group>& parent, double w, double h,
                          double x, double y) {
  // The tile must already be owned by a shared pointer, because build takes one to itself as the
  // parent of the pieces.
  platform::display::place(tile, parent);
  tile->x = x;
  tile->y = y;
  tile->build(w, h);
}

void NineSliceTile::build(double w, double h) {
  // The asked size is kept apart from the drawn one: a tile asked for 50 high with edge 32 is
  // drawn 64 high, yet a later setWidth still passes on 50.
  askedW_ = w;
  askedH_ = h;
  while (numChildren() > 0) remove(1);
  const Pieces n = pieces();
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const double c = n.edge;
  // With w = 100 and edge 32 the middle is 36 wide and the corner centres lie at -34 and 34, so
  // the tile spans -50 to 50. With w = 50 the middle is 0, the corners meet at the origin and the
  // drawn width is 64.
  const double iw = std::max(0.0, w - 2 * c), ih = std::max(0.0, h - 2 * c);
  const double left = -(iw + c) / 2, right = (iw + c) / 2, top = -(ih + c) / 2, bottom = (ih + c) / 2;
  auto put = [&](const std::string& name, double x, double y, bool mirror, const double* sw, const double* sh) {
    Ref<Image> img = sw ? TilesSheet::newSizedImage(self, name, *sw, *sh, n.cross)
                        : TilesSheet::newImage(self, name, n.cross);
    // A piece that cannot be made is left out; the others and the drawn size are unaffected.
    if (!img) return;
    img->x = x;
    img->y = y;
    if (mirror) img->xScale = -1;
    if (n.multiply) img->blendMode = platform::BlendMode::Multiply;
  };
  // When mirroring, the right-hand names are not read, so a subclass may leave them empty.
  const bool m = n.mirrorRight;
  put(n.tl, left, top, false, nullptr, nullptr);
  put(m ? n.tl : n.tr, right, top, m, nullptr, nullptr);
  // Without a middle there is nothing to stretch, and a piece of size 0 is not created.
  if (iw > 0) {
    put(n.t, 0, top, false, &iw, &c);
    put(n.b, 0, bottom, false, &iw, &c);
  }
  put(n.bl, left, bottom, false, nullptr, nullptr);
  put(m ? n.bl : n.br, right, bottom, m, nullptr, nullptr);
  if (ih > 0) {
    put(n.l, left, 0, false, &c, &ih);
    put(m ? n.l : n.r, right, 0, m, &c, &ih);
  }
  if (iw > 0 && ih > 0) put(n.c, 0, 0, false, &iw, &ih);
  interW = iw;
  interH = ih;
  drawnW_ = iw + 2 * c;
  drawnH_ = ih + 2 * c;
}

// --- FillTile --------------------------------------------------------------------------

const std::vector<std::string> FillTile::Colors = {"orange1", "pink",   "cyan", "yellow", "orange2", "purple",
                                                   "green2",  "gold",   "red",  "blue",   "green1"};

// crossTile has to be set before margin() is asked. A pureSize width of 100 becomes 126 on the
// main sheet and 106 on the cross sheet, and getTileWidth gives 100 again.
Ref<FillTile> FillTile::create(const Options& o) {
  auto t = std::make_shared<FillTile>();
  t->color = o.color;
  t->crossTile = o.crossTile;
  t->blending = o.blending.value_or(o.color == "empty");
  const double grow = o.pureSize ? t->margin() : 0;
  setUp(t, o.parent, o.width + grow, o.height + grow, o.x, o.y);
  return t;
}

NineSliceTile::Pieces FillTile::pieces() const {
  const std::string& k = color;
  Pieces p;
  p.tl = "corner_top_" + k;
  p.t = "top_" + k;
  p.b = "bottom_" + k;
  p.bl = "corner_bottom_" + k;
  p.l = "side_" + k;
  p.c = "center_" + k;
  p.cross = crossTile;
  p.edge = edge();
  p.multiply = blending;
  return p;
}

// --- EmptyTile -------------------------------------------------------------------------

Ref<EmptyTile> EmptyTile::create(const Options& o) {
  auto t = std::make_shared<EmptyTile>();
  t->color = o.color;
  const double grow = o.pureSize ? paddingSize : 0;
  setUp(t, o.parent, o.width + grow, o.height + grow, o.x, o.y);
  return t;
}

NineSliceTile::Pieces EmptyTile::pieces() const {
  // Filled by position, so this list must follow the field order of Pieces. The three flags are
  // mirrorRight, cross and multiply, with the edge size before the last.
  return {"corner_top_left_stone",    "corner_top_right_stone",    "top_stone",       "bottom_stone",
          "corner_bottom_left_stone", "corner_bottom_right_stone", "side_left_stone", "side_right_stone",
          "center_stone",             false,                       false,             edgeSize,
          false};
}

// --- letterTile ------------------------------------------------------------------------

std::optional<letterTile::GlyphAdjust> letterTile::glyphAdjust(std::string_view letter) {
  // The whole string is the key, so a syllable of several letters gets no adjustment.
  static const std::map<std::string, GlyphAdjust, std::less<>> table = {
      {"د", {2, 3}},  {"ذ", {2, 3}}, {"و", {2, -1}}, {"ا", {2, 6}}, {"أ", {2, 6}}, {"ع", {2, -3}},
      {"ه", {3, 3}},  {"ة", {3, 3}}, {"ر", {3, 0}},  {"ز", {3, 0}}, {"ك", {0, 5}},
  };
  auto it = table.find(letter);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

Ref<letterTile> letterTile::create(const Options& o) {
  auto t = std::make_shared<letterTile>();
  build(t, o);
  return t;
}

// Size and crossTile are set before makeSurface, which reads them, and the base is made before the
// text so that the letter lies in front.
void letterTile::build(const Ref<letterTile>& t, const Options& o) {
  platform::display::place(t, o.parent);
  t->letter_ = o.letter;
  t->w_ = o.width;
  t->h_ = o.height;
  t->crossTile = o.crossTile;
  t->textOffset = o.textOffset;
  t->x = o.x;
  t->y = o.y;
  if (o.tileColor != "transparent") t->myRoundedRect = t->makeSurface(o.tileColor);

  platform::display::TextOptions text;
  text.parent = t;
  text.text = o.letter;
  text.align = platform::TextAlign::Center;
  text.font = o.font.empty() ? app_consts::get(app_consts::tileFont).get<std::string>() : o.font;
  if (o.fsize) {
    text.fontSize = *o.fsize;
    // For "ا" at size 40 and offset 0 this gives size 42 and offset 6. The offset is changed in
    // the tile itself, so setTextPos keeps the shift.
    if (auto adjust = glyphAdjust(o.letter)) {
      text.fontSize += adjust->size;
      t->textOffset += adjust->dy;
    }
  }
  t->fontSize_ = text.fontSize;
  text.y = t->textOffset;
  t->letterText = platform::display::newText(text);
  t->fitLetter();
  // Read back after fitting, so that setTextPos starts from a size that fits the tile.
  t->fontSize_ = t->letterText->fontSize();
  t->letterText->fill = rgbaOf(o.textColor);
  t->updateBlend();
}

void letterTile::setText(const std::string& letter) {
  letter_ = letter;
  if (letterText) letterText->setText(letter);
  // Fitting only makes smaller: a letter after a wide one keeps the reduced size.
  fitLetter();
}

void letterTile::fitLetter() {
  if (!letterText || letterText->text().empty() || w_ <= 0 || h_ <= 0) return;
  // The glyph's ink (marks and descenders too) stays inside the tile's face, a tenth of the
  // face's height and width clear of its edges; the size given is the largest it takes.
  constexpr double kRoom = 0.9;
  // Several passes, because the text's own y does not shrink with the font. With a height of 100
  // the limit is 45 from the centre; for y = 6 and ink reaching 54 below it, the reach goes from
  // 60 to 46.5 to about 45.2.
  for (int i = 0; i < 3; ++i) {
    const platform::Bounds ink = letterText->inkBounds();
    const double top = letterText->y + ink.yMin, bottom = letterText->y + ink.yMax;
    const double half = std::max({-top, bottom, 0.0});
    const double wide = std::max(std::abs(ink.xMin), std::abs(ink.xMax));
    const double scale = std::min({1.0, kRoom * 0.5 * h_ / std::max(half, 1e-6), kRoom * 0.5 * w_ / std::max(wide, 1e-6)});
    if (scale >= 0.999) return;
    letterText->setFontSize(letterText->fontSize() * scale);
  }
}

// The surface takes the tile's full size, margin included. Its depth is left to the caller.
Ref<FillTile> letterTile::makeSurface(const std::string& color) {
  FillTile::Options o;
  o.parent = std::static_pointer_cast<letterTile>(shared_from_this());
  o.width = w_;
  o.height = h_;
  o.color = color;
  o.crossTile = crossTile;
  return FillTile::create(o);
}

void letterTile::placeBehindLetter(const Ref<platform::DisplayObject>& obj) {
  // Inserting at the letter's index pushes the letter one place forward; sending the base to the
  // back then restores base, overlay, letter.
  int at = letterText ? indexOf(letterText.get()) : numChildren() + 1;
  insert(std::max(1, at), obj);
  if (myRoundedRect && myRoundedRect != obj) myRoundedRect->toBack();
}

// A new overlay's grow ends a pending shrink; a removal leaves the grow before it to finish.
void letterTile::grow(double scale, platform::Ms time) {
  growTween_.cancel();
  shrinkTween_.cancel();
  growTween_ = tweenTo(shared_from_this(), {prop::xScale(scale), prop::yScale(scale)}, time).ease(easing::outQuart);
}

void letterTile::shrink(platform::Ms delay) {
  // A second removal restarts the shrink with its own delay.
  shrinkTween_.cancel();
  shrinkTween_ = tweenTo(shared_from_this(), {prop::xScale(1), prop::yScale(1)}, overlayRemoveTime)
                     .ease(easing::outQuart)
                     .delay(delay);
}

void letterTile::setBgColor(std::optional<std::string> color, bool animated, std::optional<double> opacity,
                            std::optional<double> scale, std::optional<platform::Ms> time) {
  // Cancels the effect of a removal still fading; removeColor sets the flag again if this call is
  // itself an animated clearing. Only the animated paths touch the tile's scale.
  removing = false;
  if (markRect) {
    if (!color && animated) {
      removeColor(true, time);
    } else {
      // A replaced overlay goes at once, even when the new one fades in.
      markRect->removeSelf();
      markRect = nullptr;
    }
  }
  if (!color) {
    // While the old overlay is still fading, the letter keeps its blending; the end of the fade
    // updates it.
    if (!markRect) updateBlend();
    return;
  }
  if (animated) {
    // A base still fading in keeps the opacity it has reached.
    if (myRoundedRect) tweens().cancelTarget(myRoundedRect.get());
    markRect = makeSurface(*color);
    markRect->alpha = 0;
    placeBehindLetter(markRect);
    tweenTo(markRect, {prop::alpha(opacity.value_or(overlayAlpha))}, time.value_or(overlayFadeTime))
        .ease(easing::outQuart);
    // A given time sets both the fade and the grow; without it they take 400 and 100 ms.
    grow(scale.value_or(overlayScale), time.value_or(overlayGrowTime));
  } else {
    markRect = makeSurface(*color);
    placeBehindLetter(markRect);
  }
  updateBlend();
}

void letterTile::removeColor(bool animated, std::optional<platform::Ms> time, platform::Ms delay) {
  if (!markRect) return;
  if (!animated) {
    markRect->removeSelf();
    markRect = nullptr;
    removing = false;
    updateBlend();
    return;
  }
  removing = true;
  shrink(delay);
  // The fade ends with the overlay, which goes with the tile.
  tweenTo(markRect, {prop::alpha(0)}, time.value_or(overlayRemoveTime))
      .ease(easing::outQuart)
      .delay(delay)
      .then([this, fading = markRect.get()] {
        // The flag alone is not enough: if a new overlay was laid and is being removed too,
        // removing is true again, and only the pointer tells the older fade that it is out of
        // date. The pointer is compared, not followed.
        if (!removing || markRect.get() != fading) return;
        markRect->removeSelf();
        markRect = nullptr;
        removing = false;
        updateBlend();
      });
}

// The new base starts at 0.4 behind the old one, which fades out over it, so the tile does not go
// see-through in between. A tile made without a base gets one here.
void letterTile::solidColor(const std::string& color) {
  if (auto old = myRoundedRect) {
    tweens().cancelTarget(old.get());
    tweenTo(old, {prop::alpha(0)}, baseFadeTime).ease(easing::outQuart).then([o = old.get()] { o->removeSelf(); });
  }
  myRoundedRect = makeSurface(color);
  myRoundedRect->alpha = newBaseAlpha;
  myRoundedRect->toBack();
  tweenTo(myRoundedRect, {prop::alpha(1)}, baseFadeTime).ease(easing::outQuart);
  updateBlend();
}

void letterTile::setTextColor(std::string_view hex) {
  if (letterText) letterText->fill = rgbaOf(hex);
}

// Absolute, so repeating a call changes nothing: with textOffset 4, setTextPos(3, 2) gives y = 7
// each time, while adJustTextBy(3, 2) adds up.
void letterTile::setTextPos(double dy, double dsize) {
  if (!letterText) return;
  letterText->y = textOffset + dy;
  letterText->setFontSize(fontSize_ + dsize);
}

void letterTile::adJustTextBy(double dy, double dsize) {
  if (!letterText) return;
  letterText->y += dy;
  letterText->setFontSize(letterText->fontSize() + dsize);
}

void letterTile::keepLetterAbove(double limit, double gap) {
  if (!letterText || letterText->text().empty() || h_ <= 0) return;
  const double faceTop = -0.45 * h_;  // the room fitLetter leaves at the top of the face
  // For h_ = 100, limit 30, gap 2 and ink from -30 to 50, the excess is 22. The face allows 15 up,
  // and the other 7 come from scaling the font by 73/80. Shrinking also moves the ink's top, so
  // the next pass measures again, stopping within half a unit.
  for (int i = 0; i < 4; ++i) {
    const platform::Bounds ink = letterText->inkBounds();
    const double top = letterText->y + ink.yMin, bottom = letterText->y + ink.yMax;
    const double over = bottom - (limit - gap);
    if (over <= 0.5) break;
    const double up = std::min(over, std::max(0.0, top - faceTop));
    letterText->y -= up;
    if (up >= over - 0.5) break;
    const double tall = bottom - top, wanted = tall - (over - up);
    // Stops before the font size would reach zero or below.
    if (tall <= 0 || wanted <= 1) break;
    letterText->setFontSize(letterText->fontSize() * wanted / tall);
  }
}

// Laying or removing an overlay and changing the base call updateBlend, which overrides this.
void letterTile::setBlending(bool on) {
  if (!letterText) return;
  letterText->blendMode = on ? platform::BlendMode::Multiply : platform::BlendMode::Normal;
  letterText->alpha = on ? blendedLetterAlpha : 1;
}

void letterTile::updateBlend() {
  if (!letterText) return;
  auto plain = [](const Ref<FillTile>& t) { return t->color == "white" || t->color == "syl_norm"; };
  // An overlay decides alone, even while fading; a tile with neither surface counts as plain.
  bool normal = markRect ? plain(markRect) : (!myRoundedRect || plain(myRoundedRect));
  letterText->blendMode = normal ? platform::BlendMode::Normal : platform::BlendMode::Multiply;
  letterText->alpha = normal ? 1 : tintedLetterAlpha;
}

// Both surfaces are rebuilt, but the letter is not fitted again; fitLetter uses the new size when
// next called.
void letterTile::setWidth(double w) {
  w_ = w;
  if (myRoundedRect) myRoundedRect->setWidth(w);
  if (markRect) markRect->setWidth(w);
}

void letterTile::setHeight(double h) {
  h_ = h;
  if (myRoundedRect) myRoundedRect->setHeight(h);
  if (markRect) markRect->setHeight(h);
}
