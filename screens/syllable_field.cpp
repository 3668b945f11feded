/*
 * Draws the answer field: a row of typed syllables, laid out from right to left over a background
 * image, with a clear sign beside them. InputField owns the image, the sign and a TextList, and
 * passes typing, removal and verdicts on to the list. TextList keeps the syllables in `strings`
 * and rebuilds its whole display row from them after a change. Verdict animations run on timers
 * and tweens, so a row can be edited or replaced while one is still under way; `fading_` and
 * `unified` carry the state between those steps.
 */
#include "screens/syllable_field.hpp"

#include <algorithm>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

// A colour that cannot be parsed gives opaque white, so a bad colour string leaves an image
// untinted rather than failing.
platform::Rgba rgbaOf(std::string_view hex) {
  auto c = colors::toRGB(hex);
  if (!c) return {1, 1, 1, 1};
  return {c->r, c->g, c->b, 1};
}

// Replaces only red, green and blue; the fill's own alpha is kept.
void setTint(platform::DisplayObject& obj, std::string_view hex) {
  const auto c = rgbaOf(hex);
  obj.fill = {c.r, c.g, c.b, obj.fill.a};
}

// The object's tint from `from` to `to` in `time` after `delay`.
void tintTween(const Ref<platform::DisplayObject>& obj, std::string_view from, std::string_view to, Ms time,
               Ms delay) {
  // The starting tint is applied at once, even when the tween itself waits for `delay`.
  setTint(*obj, from);
  const auto c = rgbaOf(to);
  platform::tweenTo(obj, {prop::fillR(c.r), prop::fillG(c.g), prop::fillB(c.b)}, time).delay(delay);
}

platform::Tweens& tweens() { return platform::Runtime::current().tweens(); }

std::optional<bool> hideX;
PV_TEST_RESET([] { hideX.reset(); })

}  // namespace

// --- TextList ----------------------------------------------------------------------------------

Ref<TextList> TextList::create(const Options& o) {
  auto list = std::make_shared<TextList>();
  list->name = "textList";
  list->maxWidth = o.maxWidth;
  list->textOptions_ = o.textOptions;
  list->color_ = o.color;
  platform::display::place(list, o.parent);
  return list;
}

Ref<platform::Text> TextList::makeText(const std::string& text) {
  platform::display::TextOptions t;
  t.text = text;
  t.parent = textGroup;
  t.font = textOptions_.font;
  t.fontSize = textOptions_.fontSize;
  t.align = platform::TextAlign::Right;
  auto label = platform::display::newText(t);
  label->anchorX = 1;
  label->y = textOptions_.y;
  setTint(*label, color_);
  return label;
}

// Rebuilds the row in a new group, so references to earlier labels, dots or the group no longer
// point at what is displayed. `strings` is left as it is: syllables shown joined can still be
// removed one by one.
void TextList::redraw(bool noDots) {
  if (textGroup) textGroup->removeSelf();
  textGroup = platform::display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
  textGroup->name = "row";
  texts.clear();
  dots.clear();
  std::vector<std::string> parts;
  // The first `unified` syllables form one label, clamped to the number present. With five
  // syllables and `unified` at 3 the row has three parts: the joined three, then the fourth and
  // the fifth.
  const std::size_t merged = unified ? std::min<std::size_t>(std::size_t(std::max(*unified, 0)), strings.size()) : 0;
  if (merged > 0) {
    std::string first;
    for (std::size_t i = 0; i < merged; ++i) first += strings[i];
    parts.push_back(first);
  }
  for (std::size_t i = merged; i < strings.size(); ++i) parts.push_back(strings[i]);

  double offset = 0;
  for (const auto& part : parts) {
    auto label = makeText(part);
    // Labels are anchored at their right edge and each starts where the previous part ended,
    // further left, so the first syllable stands rightmost.
    label->x = -offset;
    offset += label->width();
    texts.push_back(label);
    if (noDots) continue;
    offset += dotGap;
    auto dot = platform::display::newImage(textGroup, dotFile, platform::files::Dir::Resource);
    if (dot) {
      dot->x = -(offset + dotWidth / 2);
      dot->y = textOptions_.y;
      setTint(*dot, color_);
      dots.push_back(dot);
    }
    offset += dotWidth + dotGap;
  }
  rowWidth_ = offset;
  // The row spans from -offset to 0 in its group, so half the offset centres it: a single part 120
  // wide without dots gives x = 60 and runs from -60 to 60. With dots, the one after the last part
  // counts in the width too.
  textGroup->x = offset / 2;
}

// The width is known only after drawing, so the syllable is added, measured and, if the row
// exceeds `maxWidth`, taken out again with a second redraw. On false the list holds what it held
// before.
bool TextList::append(const std::string& text) {
  strings.push_back(text);
  redraw();
  if (rowWidth_ > maxWidth) {
    strings.pop_back();
    redraw();
    return false;
  }
  return true;
}

// Removes the first equal syllable and returns how many remain; a text that is not there changes
// nothing and returns the current count.
int TextList::removeText(const std::string& text) {
  auto it = std::find(strings.begin(), strings.end(), text);
  if (it == strings.end()) return int(strings.size());
  const int place = int(it - strings.begin());
  strings.erase(it);
  // Taking a syllable out of the joined part splits it back into single syllables. With `unified`
  // at 3, removing place 1 resets it, while removing place 3 leaves the joined part whole.
  if (unified && place < *unified) unified.reset();
  redraw();
  return int(strings.size());
}

void TextList::clear() {
  fading_ = false;
  strings.clear();
  unified.reset();
  redraw();
}

std::string TextList::getText() const {
  std::string out;
  for (const auto& s : strings) out += s;
  return out;
}

void TextList::highlight(FieldVerdict verdict, const std::string& color, std::function<void()> onDone) {
  switch (verdict) {
    case FieldVerdict::Correct: correctAnim(color, std::move(onDone)); break;
    case FieldVerdict::Part: partCorrectAnim(color, std::move(onDone)); break;
    case FieldVerdict::Wrong: wrongAnim(color, std::move(onDone)); break;
  }
}

// The answer animations call back on the list's own timers, not on their tweens: a tap that
// clears the field meanwhile rebuilds the row, and the caller still hears the end.
void TextList::correctAnim(const std::string& color, std::function<void()> onDone) {
  // After this step the list holds the whole word as one string, so `getText` still gives the same
  // text but `removeText` no longer finds the single syllables.
  platform::after(*this, 100, [this, color] {
    const std::string word = getText();
    strings = {word};
    unified.reset();
    redraw(true);
    for (const auto& t : texts) {
      setTint(*t, color);
      // The merged word grows about its centre.
      t->anchorX = 0.5;
      t->x += t->width() / 2;
      platform::tweenTo(t, {prop::xScale(1.1), prop::yScale(1.1)}, 500).delay(100).ease(easing::outBack);
    }
    platform::tweenTo(textGroup, {prop::alpha(0.5)}, 200).delay(450);
  });
  platform::after(*this, correctTime, [onDone = std::move(onDone)] {
    if (onDone) onDone();
  });
}

void TextList::partCorrectAnim(const std::string&, std::function<void()> onDone) {
  platform::after(*this, 100, [this, onDone = std::move(onDone)] {
    // The count is read when the timer fires, so syllables added within those 100 ms are joined
    // too.
    unified = int(strings.size());
    // A redraw during the wrong animation would put a fresh, fully visible row in place of the
    // fading one; the new `unified` then shows at the next redraw.
    if (!fading_) redraw();
    if (onDone) onDone();
  });
}

void TextList::wrongAnim(const std::string& color, std::function<void()> onDone) {
  // No row exists until the first redraw, and the tweens below need one.
  if (!textGroup) redraw();
  fading_ = true;
  for (const auto& t : texts) tintTween(t, colors::white, color, 100, 50);
  for (const auto& d : dots) tintTween(d, colors::white, color, 100, 50);
  // The tint is complete at 150 ms and the fade runs from 600 to 800 ms. Only the display fades:
  // `strings` keeps the syllables until the caller clears them.
  platform::tweenTo(textGroup, {prop::alpha(0)}, 200).delay(600);
  platform::after(*this, wrongTime, [this, onDone = std::move(onDone)] {
    fading_ = false;
    if (onDone) onDone();
  });
}

// --- InputField --------------------------------------------------------------------------------

bool InputField::hideClearSign() {
  if (!hideX) {
    const platform::Json v = app_configuration::get(app_configuration::sylHideX);
    hideX = v.is_boolean() && v.get<bool>();
  }
  return *hideX;
}

Ref<InputField> InputField::create(const Options& o) {
  auto f = std::make_shared<InputField>();
  f->name = "inputField";
  platform::display::place(f, o.parent);
  auto self = std::static_pointer_cast<platform::Group>(f);
  f->textArea = platform::display::newImage(self, fieldFile, platform::files::Dir::Resource);
  if (!f->textArea) {
    platform::console::print("InputField: the field image is missing");
    f->textArea = platform::display::newImage(self, fieldFile, platform::files::Dir::Resource, 540, 90);
  }
  const double w = f->fieldWidth();
  f->fieldX = platform::display::newImage(self, clearFile, platform::files::Dir::Resource);
  if (f->fieldX) {
    f->fieldX->name = "clearSign";
    // For a field 540 wide and a sign 30 wide this gives -226.8 + 15 = -211.8.
    f->fieldX->x = -0.42 * w + f->fieldX->width() / 2;
    f->fieldX->alpha = 0;
  }
  TextList::Options t;
  t.parent = self;
  t.textOptions.font = app_consts::get(app_consts::tileFont).get<std::string>();
  t.textOptions.fontSize = 50;
  t.textOptions.y = -2;
  t.color = std::string(colors::lightBlue);
  t.maxWidth = rowWidthShare * w;
  f->textList = TextList::create(t);
  if (f->textArea) {
    f->textArea->name = "answerField";
    comm::utils::addTouchEffects(f->textArea);
    // The listener is held by the image, which the field itself holds; a raw pointer avoids an
    // ownership cycle that would keep both alive. A tap anywhere on the field image clears it, not
    // just one on the sign.
    f->textArea->addTapListener([raw = f.get()](const platform::TapEvent&) {
      raw->shakeAndClear();
      return true;
    });
  }
  return f;
}

// Returns false, with a shake, when the row has no room; the caller must then not treat the
// syllable as typed.
bool InputField::append(const std::string& text) {
  if (!textList->append(text)) {
    shake();
    return false;
  }
  if (fieldX && !hideClearSign()) {
    // A fade-out left from an earlier removal or verdict would otherwise compete with this
    // fade-in.
    tweens().cancelTarget(fieldX.get());
    platform::tweenTo(fieldX, {prop::alpha(clearAlpha)}).delay(0);
  }
  return true;
}

int InputField::removeText(const std::string& text) {
  const int left = textList->removeText(text);
  if (left == 0 && fieldX) {
    tweens().cancelTarget(fieldX.get());
    platform::tweenTo(fieldX, {prop::alpha(0)}, 100).delay(50);
  }
  return left;
}

void InputField::clear() { textList->clear(); }

void InputField::shake(std::function<void()> onDone) {
  // The resting place is taken only when no shake is marked as running, because x is displaced
  // during one. At rest 100 and currently 104, a second shake still starts from 100.
  if (!shaking_) restX_ = x;
  shaking_ = true;
  shake_.cancel();
  x = restX_;
  comm::utils::oscillate(std::static_pointer_cast<platform::DisplayObject>(shared_from_this()), 2, shakeWidth,
                         shakeTime);
  platform::after(*this, shakeTime, [this, onDone = std::move(onDone)] {
    x = restX_;
    shaking_ = false;
    if (onDone) onDone();
  });
}

// The callback runs after the list is emptied, so it already sees an empty field. It belongs to
// this path alone: `clear` by itself does not call it.
void InputField::shakeAndClear() {
  shake();
  clear();
  if (onCleared) onCleared();
}

// `onDone` is called by the list, at a time that depends on the verdict: 100 ms for Part,
// `correctTime` or `wrongTime` for the others.
void InputField::highlight(FieldVerdict verdict, std::function<void()> onDone) {
  if (fieldX) {
    tweens().cancelTarget(fieldX.get());
    platform::tweenTo(fieldX, {prop::alpha(0)}, 300).delay(0);
  }
  const std::string color(verdict == FieldVerdict::Wrong ? colors::red : colors::lightGreen);
  // Part leaves the background untinted. For the others the tint runs from 0 to 250 ms and the
  // return to white from 500 to 750 ms, so the two tweens on the same channels do not overlap.
  if (verdict != FieldVerdict::Part && textArea) {
    tintTween(textArea, colors::white, color, 250, 0);
    const auto white = rgbaOf(colors::white);
    platform::tweenTo(textArea, {prop::fillR(white.r), prop::fillG(white.g), prop::fillB(white.b)}, 250).delay(500);
  }
  textList->highlight(verdict, color, std::move(onDone));
}
