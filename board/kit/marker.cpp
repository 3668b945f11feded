/*
 * Lays tinted sprites of a word over a parent group and animates each one in, followed by three
 * pulses. The tweens run from a starting state to the mark's current values, so position, scale
 * and alpha are set before any tween is made.
 */
#include "board/kit/marker.hpp"

#include <algorithm>

#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;

namespace Marker {

namespace {

// Three pulses from `start`, each a rise and a fall of alpha and scale.
void pulse(const Ref<platform::Image>& mark, Ms start) {
  constexpr Ms rise = 300, gap = 50, pause = 100;
  for (int k = 0; k < pulses; ++k) {
    // One pulse takes 300 + 50 + 300 + 100 = 750 ms. The changes are relative and the fall undoes
    // the rise, so a mark ends with the alpha and scale it had.
    const Ms at = start + k * (rise + gap + rise + pause);
    platform::tweenTo(mark, {prop::alpha(0.2), prop::xScale(0.005), prop::yScale(0.005)}, rise).delay(at).relative();
    platform::tweenTo(mark, {prop::alpha(-0.2), prop::xScale(-0.005), prop::yScale(-0.005)}, rise)
        .delay(at + rise + gap)
        .relative();
  }
}

}  // namespace

std::vector<Ref<platform::Image>> markWord(const Ref<platform::Group>& parent, const std::string& word,
                                           wordDrawUtils::HiddenWordMap& wordMap, const Options& o) {
  std::vector<Ref<platform::Image>> marks;
  const auto info = wordMap.getWordInfo(word);
  if (!info || !parent) return marks;
  auto sheet = wordMap.getSheet();
  if (!sheet) return marks;
  const int count = int(info->sprites.size());
  // Sprite numbers count from 1 and are cut to the range that exists: with 5 sprites, 0 to 9
  // becomes 1 to 5. A start beyond the end gives no marks.
  const int from = std::max(1, o.fromSprite.value_or(1));
  const int to = std::min(count, o.toSprite.value_or(count));
  const auto tint = colors::toRGB(info->color).value_or(colors::RGBA{1, 0, 0, 1});
  for (int i = from; i <= to; ++i) {
    auto mark = platform::display::newImage(parent, sheet, info->sprites[std::size_t(i - 1)]);
    if (!mark) continue;
    mark->name = "mark:" + word + ":" + std::to_string(i);
    mark->setFillColor(tint.r, tint.g, tint.b);
    mark->alpha = info->alpha;
    mark->x = o.x;
    mark->y = o.y;
    mark->xScale = mark->yScale = o.scale;
    const double w = mark->width(), h = mark->height();
    if (o.animate) {
      // Staggered by sprite number, not by position in the chosen range, so a range starting at 3
      // waits three steps first.
      const Ms at = o.delay + letterStep * i;
      platform::tweenFrom(mark, {prop::width(2 * w), prop::height(2 * h), prop::yScale(2), prop::xScale(0)}, 400)
          .delay(at)
          .ease(platform::easing::inOutSine);
      platform::tweenFrom(mark, {prop::rotation(-5)}, 400).delay(at);
      platform::tweenFrom(mark, {prop::alpha(0)}, 200).delay(at);
      // Based on the last sprite, so all marks pulse together, 100 ms after the last one's 400 ms
      // entrance ends.
      pulse(mark, o.delay + letterStep * to + 500);
    } else {
      platform::tweenFrom(mark, {prop::width(0), prop::height(0), prop::xScale(0.8), prop::yScale(0.8)}, 500)
          .delay(o.delay)
          .ease(comm::utils::inOutCubicOvershoot2);
      platform::tweenFrom(mark, {prop::alpha(0)}, 300).delay(o.delay);
      pulse(mark, o.delay + 1000);
    }
    marks.push_back(mark);
  }
  return marks;
}

}  // namespace Marker
