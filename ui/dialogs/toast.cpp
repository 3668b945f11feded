#include "ui/dialogs/toast.hpp"

#include <algorithm>
#include <memory>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"

namespace Toast {

namespace {

constexpr double kFontSize = 45;
constexpr double kMaxWidthShare = 0.95;
constexpr double kSlotHeight = 100;
constexpr platform::Ms kFadeIn = 300;
constexpr platform::Ms kFadeOut = 100;

int stack = 0;

}  // namespace

int stackCount() { return stack; }
void resetForTests() { stack = 0; }
PV_TEST_RESET(resetForTests)

platform::Ref<platform::Group> show(const std::string& message, std::optional<ToastOptions> options) {
  ToastOptions o = options ? *options : ToastOptions{.duration = 500};
  const double duration = o.duration.value_or(1000);
  auto& rt = platform::Runtime::current();
  const auto& area = rt.stage().content();

  auto group = platform::display::newGroup(o.parent);
  group->name = "toast";
  group->x = area.width / 2;
  group->y = o.yOffset.value_or(area.height / 4) + kSlotHeight * stack;
  platform::console::print("Toast: " + message);

  platform::display::TextOptions to;
  to.text = message;
  to.fontSize = kFontSize;
  to.align = platform::TextAlign::Center;
  auto text = platform::display::newText(to);
  if (text->width() > kMaxWidthShare * area.width) text->setWrapWidth(kMaxWidthShare * area.width);
  text->setFillColor(0.7, 0.7, 0.7);
  const double tw = text->width(), th = text->height();
  auto box = platform::display::newRoundedRect(group, 0, 0, tw + 140, th + 60, th + 30);
  box->setFillColor(0.1, 0.1, 0.1);
  group->insert(text);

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
