/*
 * Reveals a text step by step, either by rewriting one text object with a growing prefix or by
 * popping in one text object per line. Both modes first measure the complete text with a temporary
 * object, since the layout has to be fixed before the first step shows. Character mode is then
 * driven by timers and line mode by tweens with staggered delays.
 */
#include "ui/widgets/incremental_text.hpp"

#include <memory>

#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/text_metrics.hpp"
#include "platform/services/codecs.hpp"

using platform::Ref;
using platform::Text;

namespace {

platform::TextAlign platformAlign() {
  return comm_device::isiOS() ? platform::TextAlign::Right : platform::TextAlign::Left;
}

// Size of the text as one text object with no wrap width.
platform::TextSize measureWhole(const Ref<platform::Group>& g, const IncrementalTextOptions& o) {
  platform::display::TextOptions t;
  t.text = o.text;
  t.parent = g;
  t.font = o.font;
  t.fontSize = o.fontSize;
  auto probe = platform::display::newText(t);
  platform::TextSize size{probe->measuredWidth(), probe->measuredHeight()};
  // The probe is a real child of the group; left in place, it would show the whole text at once.
  probe->removeSelf();
  return size;
}

void applyColor(const Ref<Text>& t, const IncrementalTextOptions& o) {
  if (!o.color) return;
  if (auto c = colors::toRGB(*o.color)) t->setFillColor(c->r, c->g, c->b, c->a);
}

void byChar(const Ref<IncrementalText>& g, const IncrementalTextOptions& o) {
  auto chars = std::make_shared<std::vector<std::string>>(platform::utf8::chars(o.text));
  const double w = measureWhole(g, o).width;

  platform::display::TextOptions t;
  t.parent = g;
  // The box is as wide as the finished text from the start, so the growing text is aligned within
  // a fixed width.
  t.width = w;
  t.font = o.font;
  t.fontSize = o.fontSize;
  t.align = platformAlign();
  g->text = platform::display::newText(t);
  applyColor(g->text, o);
  if (chars->empty()) return;

  // Step k (from 1) shows the first k characters at delay + 68 x (k - 1). The timers end
  // with the text.
  auto text = g->text;
  auto show = [text, chars](std::size_t k) {
    std::string s;
    for (std::size_t i = 0; i < k && i < chars->size(); ++i) s += (*chars)[i];
    text->setText(std::move(s));
  };
  // Five characters leave 4 repeats: the event counts 1 to 4 show 2 to 5 characters, the last one
  // 272 ms after the first.
  const int rest = int(chars->size()) - 1;
  platform::after(text, o.delay, [text, show, rest] {
    show(1);
    if (rest <= 0) return;
    platform::Runtime::current().timers().after(
        text, IncrementalText::charStep, [show](const platform::TimerEvent& e) { show(std::size_t(e.count) + 1); },
        rest);
  });
}

void byLine(const Ref<IncrementalText>& g, const IncrementalTextOptions& o) {
  std::vector<std::string> lines;
  std::string::size_type from = 0;
  for (;;) {
    auto at = o.text.find('\n', from);
    // Empty lines are kept, and an empty text still gives one line, so the division by the line
    // count below is never by zero.
    lines.push_back(o.text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  const double n = double(lines.size());
  const double H = measureWhole(g, o).height;
  const double h = H / n;

  auto& tweens = platform::Runtime::current().tweens();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    platform::display::TextOptions t;
    t.text = lines[i];
    t.parent = g;
    t.width = o.width;
    t.font = o.font;
    t.fontSize = o.fontSize;
    t.align = platformAlign();
    // Three lines with a total height of 60 get a slot of 20 each and y = -20, 0 and 20.
    t.y = double(i) * h - H / 2 + h / 2;
    auto line = platform::display::newText(t);
    line->anchorY = 0;
    applyColor(line, o);
    g->lineTexts.push_back(line);

    platform::TweenParams p;
    // These are starting values: the tween runs from them to the state the line has now, so its
    // final look must be set before this.
    p.set(platform::prop::xScale, 0.85).set(platform::prop::yScale, 0.85).set(platform::prop::alpha, 0);
    p.time = o.lineTransitionTime;
    // With the default times the lines start at 400, 700 and 1000 ms, each as the one before it
    // ends.
    p.delay = o.delay + o.lineDelay * platform::Ms(i);
    p.transition = o.lineTransition;
    tweens.from(line, std::move(p));
  }
}

}  // namespace

Ref<IncrementalText> IncrementalText::create(const IncrementalTextOptions& o) {
  auto g = std::make_shared<IncrementalText>();
  platform::display::place(g, o.parent);
  // Any value other than "line" selects character mode.
  if (o.animateBy == "line")
    byLine(g, o);
  else
    byChar(g, o);
  return g;
}
