/*
 * Creates one text object per piece, then places them from the right edge leftwards, tilting and
 * lowering each according to its distance from the middle. Two passes are needed because the
 * positions depend on the summed width. When animation is asked for, each piece pops in towards
 * the place it was just given.
 */
#include "ui/widgets/rotated_text.hpp"

#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"

using platform::Ref;

Ref<RotatedText> RotatedText::create(const RotatedTextOptions& o) {
  auto g = std::make_shared<RotatedText>();
  platform::display::place(g, o.parent);
  const std::optional<colors::RGBA> rgb = o.color ? colors::toRGB(*o.color) : std::nullopt;

  double total = 0;
  for (const auto& s : o.texts) {
    platform::display::TextOptions t;
    t.text = s;
    t.parent = g;
    t.font = o.font;
    t.fontSize = o.fontSize;
    auto text = platform::display::newText(t);
    if (rgb) text->setFillColor(rgb->r, rgb->g, rgb->b, rgb->a);
    total += text->width();
    g->texts.push_back(text);
  }
  const std::size_t n = g->texts.size();
  const double d = o.delta ? *o.delta : (n == 2 ? 18 : 10);

  auto& tweens = platform::Runtime::current().tweens();
  // Two pieces 40 wide with d = 18 give right = 40 + 9 = 49, so the centres fall at 29 and -29. At
  // factor 1 they tilt by 7.25 and -7.25 degrees.
  double right = total / 2 + double(n > 0 ? n - 1 : 0) * d / 2;
  for (std::size_t i = 0; i < n; ++i) {
    auto& t = g->texts[i];
    const double w = t->width();
    const double x = right - w / 2;
    t->x = x;
    t->rotation = total > 0 ? x / total * 20 * o.factor : 0;
    t->y = x * x / 2000 * o.factor;
    right -= w + d;
    if (o.animate) {
      platform::TweenParams p;
      p.set(platform::prop::alpha, 0).set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2);
      // The rightmost piece waits 60 ms, the next 120 ms, and so on.
      p.delay = 60 * platform::Ms(i + 1);
      p.transition = comm::utils::inOutCubicOvershoot2;
      tweens.from(t, std::move(p));
    }
  }
  return g;
}
