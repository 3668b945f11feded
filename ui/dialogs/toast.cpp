#include "ui/dialogs/toast.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"

namespace Toast {

namespace {

constexpr double kFontSize = 45;
constexpr double kMaxWidthShare = 0.95;
constexpr double kSideMargin = 20;  // between a pill and the content area's edge
constexpr double kBoxPadX = 140, kBoxPadY = 60;
// Slots are 100 apart while the pills fit in that; taller pills (more lines, or a font with a
// taller line, as the game's Arabic fonts are) keep a small gap between them instead of
// running into each other.
constexpr double kSlotHeight = 100;
constexpr double kPillGap = 6;
constexpr platform::Ms kFadeIn = 300;
constexpr platform::Ms kFadeOut = 100;

int stack = 0;

// The toast that last took each slot, where it stands and how high its pill is.
struct Slot {
  std::weak_ptr<platform::Group> toast;
  double y = 0, yOffset = 0, height = 0;
};
std::vector<Slot> slots;

double stepBetween(double upper, double lower) { return std::max(kSlotHeight, (upper + lower) / 2 + kPillGap); }

// The y of slot k for a pill h high: below the toast showing in the slot above, or where that
// slot would be for a pill like this one.
double slotY(int k, double h, double yOffset) {
  if (k == 0) return yOffset;
  const Slot* above = std::size_t(k - 1) < slots.size() ? &slots[k - 1] : nullptr;
  auto shown = above ? above->toast.lock() : nullptr;
  if (shown && !shown->isRemoved()) return above->y - above->yOffset + yOffset + stepBetween(above->height, h);
  return slotY(k - 1, h, yOffset) + stepBetween(h, h);
}

}  // namespace

int stackCount() { return stack; }
void resetForTests() {
  stack = 0;
  slots.clear();
}
PV_TEST_RESET(resetForTests)

platform::Ref<platform::Group> show(const std::string& message, std::optional<ToastOptions> options) {
  ToastOptions o = options ? *options : ToastOptions{.duration = 500};
  const double duration = o.duration.value_or(1000);
  auto& rt = platform::Runtime::current();
  const auto& area = rt.stage().content();

  auto group = platform::display::newGroup(o.parent);
  group->name = "toast";
  group->x = area.width / 2;
  platform::console::print("Toast: " + message);

  // A pill never wider than the content area less a margin on each side: a longer message
  // wraps at the same size.
  platform::display::TextOptions to;
  to.text = message;
  to.fontSize = kFontSize;
  to.align = platform::TextAlign::Center;
  auto text = platform::display::newText(to);
  const double wrapAt = std::min(kMaxWidthShare * area.width, area.width - 2 * kSideMargin - kBoxPadX);
  if (text->width() > wrapAt) text->setWrapWidth(wrapAt);
  text->setFillColor(0.7, 0.7, 0.7);
  const double tw = text->width(), th = text->height();
  auto box = platform::display::newRoundedRect(group, 0, 0, tw + kBoxPadX, th + kBoxPadY, th + 30);
  box->setFillColor(0.1, 0.1, 0.1);
  group->insert(text);

  const double yOffset = o.yOffset.value_or(area.height / 4);
  group->y = slotY(stack, th + kBoxPadY, yOffset);
  if (slots.size() <= std::size_t(stack)) slots.resize(stack + 1);
  slots[stack] = Slot{group, group->y, yOffset, th + kBoxPadY};

  // The slot is given back when the toast goes, also when its parent takes it away early.
  const int slot = stack;
  ++stack;
  group->addFinalizeListener([slot] { stack = std::min(stack, slot); });
  group->alpha = o.alpha;

  using platform::prop::alpha;
  // The toast goes when its fade ends, and also when the fade is cancelled (a screen that
  // cancels every tween as it hides): never a toast left standing with its slot taken.
  auto remove = [group] { group->removeSelf(); };
  platform::tweenFrom(group, {alpha(0)}, kFadeIn).onCancel(remove);
  platform::tweenTo(group, {alpha(0)}, kFadeOut)
      .delay(kFadeIn + static_cast<platform::Ms>(duration))
      .onCancel(remove)
      .then(remove);
  return group;
}

}  // namespace Toast
