/*
 * Paints one crossword cell from four state flags and its letter. A setter stores its flag and
 * calls updateColor, which takes the colour from myColor and compares it with defaultColor to
 * choose between a coloured overlay and the pale layer. Scale animations share scaleTween_, and a
 * new one cancels the one before it, so quick changes of state do not pull the cell two ways. Code
 * that writes a flag directly must call updateColor afterwards, as clearLetter does.
 */
#include "screens/crossword_tile.hpp"

#include <algorithm>
#include <map>

#include "foundation/config/colors.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"

using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

double CrosswordTile::glyphOffset(std::string_view letter) {
  // The transparent comparator lets a string_view be looked up without building a string first.
  static const std::map<std::string, double, std::less<>> table = {
      {"ر", -3}, {"ز", -3}, {"د", 3}, {"ذ", 3}, {"ه", 3}, {"ة", 3}, {"و", -1}, {"ا", 5}, {"أ", 5}, {"ك", 5},
  };
  auto it = table.find(letter);
  return it == table.end() ? 0 : it->second;
}

Ref<CrosswordTile> CrosswordTile::create(const Options& o) {
  auto t = std::make_shared<CrosswordTile>();
  letterTile::Options l;
  l.letter = o.letter;
  l.width = o.width;
  l.height = o.height;
  l.fsize = o.fsize;
  l.textOffset = baseTextOffset;
  l.tileColor = States::empty;
  l.textColor = std::string(o.golden ? colors::ultraDarkYellow : colors::ultraDarkBlue);
  l.parent = o.parent;
  build(t, l);
  // The letter at the tile's own size, whatever the letter.
  t->setTextPos(glyphOffset(o.letter), 0);
  FillTile::Options f;
  f.parent = t;
  f.width = o.width;
  f.height = o.height;
  f.color = "empty2";
  t->bglayer = FillTile::create(f);  // over the letter and the overlays laid behind it
  // A cell without a letter does not start gold, even when the golden option has already chosen
  // its text colour.
  t->isGolden = o.golden && !o.letter.empty();
  t->updateColor();
  return t;
}

std::string CrosswordTile::myColor() const {
  if (isWrong) return States::wrong;
  if (isGolden) return States::gold;
  if (isCurrent) return States::current;
  if (!isEmpty()) return States::entered;
  if (isSelected) return States::selected;
  return States::empty;
}

std::string CrosswordTile::shownColor() const { return markRect ? markRect->color : defaultColor; }

void CrosswordTile::updateColor() {
  const std::string c = myColor();
  if (c == defaultColor) {
    setBgColor(std::nullopt);
    if (bglayer) bglayer->alpha = emptyLayerAlpha;
  } else {
    if (!markRect || markRect->color != c) setBgColor(c);
    if (bglayer) bglayer->alpha = 0;
  }
}

void CrosswordTile::settle(const platform::Easing& ease) {
  scaleTween_.cancel();
  scaleTween_ = platform::tweenTo(shared_from_this(), {prop::xScale(1), prop::yScale(1)}).ease(ease);
}

// Dropping the mark leaves the scale alone, so a cell that is still selected stays at markScale,
// which both marks share.
void CrosswordTile::setIsCurrent(bool flag) {
  isCurrent = flag;
  updateColor();
  if (flag) {
    scaleTween_.cancel();
    scaleTween_ =
        platform::tweenTo(shared_from_this(), {prop::xScale(markScale), prop::yScale(markScale)}).ease(easing::outBack);
  }
}

void CrosswordTile::setIsSelected(bool flag) {
  isSelected = flag;
  updateColor();
  scaleTween_.cancel();
  const double s = flag ? markScale : 1;
  scaleTween_ = platform::tweenTo(shared_from_this(), {prop::xScale(s), prop::yScale(s)})
                    .ease(flag ? platform::Easing(easing::outBack) : platform::Easing(easing::inBack));
}

void CrosswordTile::setIsWrong(bool flag) {
  isWrong = flag;
  updateColor();
  settle(easing::outBack);
}

// The text is set before updateColor because myColor reads it through isEmpty.
void CrosswordTile::setLetter(const std::string& letter, bool golden, bool noAnim) {
  setText(letter);
  if (hasBadge()) {
    auto badge = timerGroup;
    platform::Runtime::current().tweens().cancelTarget(badge.get());
    if (!letter.empty()) {
      // With textOffset at the base of -8 this gives -12 - (-8) = -4. The per-letter glyph offset
      // is not applied while a badge is there.
      setTextPos(badgeTextOffset - textOffset, 0);
      platform::tweenTo(badge, {prop::xScale(0.8), prop::yScale(0.8), prop::alpha(0.7), prop::y(orgY)});
    } else {
      setTextPos(0, 0);
      platform::tweenTo(badge, {prop::xScale(1), prop::yScale(1), prop::alpha(1), prop::y(orgY + 3)});
    }
  } else {
    setTextPos(glyphOffset(letter), 0);
  }
  if (!noAnim) settle(letter.empty() ? platform::Easing(easing::inBack) : platform::Easing(easing::outBack));
  setTextColor(golden ? colors::ultraDarkYellow : colors::ultraDarkBlue);
  isGolden = golden;
  updateColor();
  // Scripts find a cell by its letter: "tile:<row>,<col>:<letter>".
  if (name.rfind("tile:", 0) == 0) {
    // The search starts after the colon of "tile:", so a letter already appended is replaced:
    // "tile:2,3:x" becomes "tile:2,3:" when the cell is emptied.
    const auto second = name.find(':', 5);
    name = (second == std::string::npos ? name : name.substr(0, second)) + ":" + letter;
  }
}

void CrosswordTile::clearLetter(bool resetMarks) {
  if (resetMarks) {
    isCurrent = false;
    isSelected = false;
  }
  if (!isGolden) setLetter(EMPTY_LETTER);
  // Needed for a gold cell, which skips setLetter and would otherwise keep the colour of the marks
  // just dropped.
  updateColor();
}
