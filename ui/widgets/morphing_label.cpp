/*
 * Builds a text label and swaps its string by running two tweens side by side: a throwaway copy
 * with the old string fades out while the label, already holding the new one, fades in. Both are
 * driven by r, the ratio of new to old width. newLabel records the font, size and alignment, and
 * setFillColor the colour, that morphText later gives to the copy.
 */
#include "ui/widgets/morphing_label.hpp"

#include <cmath>

#include "platform/core/runtime.hpp"

using platform::Ref;
using platform::Text;

Ref<MorphingLabel> MorphingLabel::newLabel(const MorphingLabelOptions& o) {
  auto l = std::make_shared<MorphingLabel>();
  l->setText(o.text);
  l->setFont(o.font);
  l->setFontSize(o.fontSize);
  l->setWrapWidth(o.width);
  l->setBoxHeight(o.height);
  l->align = o.align;
  l->x = o.x;
  l->y = o.y;
  l->initializedWithWidth = o.width > 0;
  l->initialAlign = o.align;
  l->initialFont = o.font;
  l->initialFontSize = o.fontSize;
  platform::display::place(l, o.parent);
  return l;
}

void MorphingLabel::setFillColor(double r, double g, double b) {
  platform::Text::setFillColor(r, g, b);
  textColor = {r, g, b};
}

void MorphingLabel::setFillColor(double r, double g, double b, double a) {
  platform::Text::setFillColor(r, g, b, a);
  textColor = {r, g, b, a};
}

void MorphingLabel::morphText(const std::string& newText, platform::Ms time) {
  if (isRemoved() || newText == text()) return;
  const std::string oldText = text();
  const double w0 = width();
  setText(newText);
  // Measured after setText, so w0 and w1 belong to the old and new strings. With w0 = 100 and w1 =
  // 150, r is 1.5: the copy stretches to 1.5 and the label starts at s / 1.5.
  const double w1 = width();
  // An empty text on either side has no width to stretch from or to.
  const double r = (w0 > 0 && w1 > 0 && std::isfinite(w1 / w0)) ? w1 / w0 : 1;

  auto& tweens = platform::Runtime::current().tweens();
  // A morph that interrupts an earlier one drops that one's copy, so at most one old text is
  // fading.
  if (_copyLabel) _copyLabel->removeSelf();
  platform::display::TextOptions t;
  t.text = oldText;
  t.parent = parentRef();
  t.x = x;
  t.y = y;
  t.font = initialFont;
  t.fontSize = initialFontSize;
  t.align = initialAlign;
  if (initializedWithWidth) {
    t.width = width();
    t.height = height();
  }
  auto copy = platform::display::newText(t);
  copy->anchorX = anchorX;
  copy->anchorY = anchorY;
  if (textColor.size() >= 3)
    copy->setFillColor(textColor[0], textColor[1], textColor[2], textColor.size() > 3 ? textColor[3] : 1);
  _copyLabel = copy;

  platform::TweenParams fade;
  fade.set(platform::prop::alpha, 0).set(platform::prop::xScale, r);
  fade.time = time;
  // The copy goes at the end of its fade, also when the label has gone meanwhile.
  auto forget = platform::Owner(*this).bind([this, copy] {
    // A later morph may already have stored its own copy here, so the reference is cleared only if
    // it is still this one.
    if (_copyLabel == copy) _copyLabel.reset();
  });
  fade.onComplete = [copy, forget] {
    forget();
    copy->removeSelf();
  };
  tweens.to(copy, std::move(fade));

  labelTween_.cancel();
  // The target comes from yScale because a morph leaves it alone, while xScale may be halfway
  // through the tween just cancelled.
  const double s = yScale;
  alpha = 0;
  xScale = s / r;
  platform::TweenParams in;
  in.set(platform::prop::alpha, 1).set(platform::prop::xScale, s);
  in.time = time;
  labelTween_ = tweens.to(std::static_pointer_cast<MorphingLabel>(shared_from_this()), std::move(in));
}
