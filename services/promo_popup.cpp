#include "services/promo_popup.hpp"

#include <algorithm>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/random.hpp"
#include "services/ad_banner.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"

namespace promoPopup {

using platform::Ref;
namespace prop = platform::prop;

namespace {

constexpr double kWidth = 600, kHeight = 190;
constexpr double kIconSize = 104;
constexpr double kGap = 16;       // between the dialog above and the card, and under the card
constexpr double kMinScale = 0.75;  // a smaller band than this share of the card: no card
constexpr platform::Ms kRiseMs = 500;
// The texts stand between the button (left) and the icon (right).
constexpr double kTextX = 40, kTextWidth = 220;

std::weak_ptr<platform::Group>& shown() {
  static std::weak_ptr<platform::Group> g;
  return g;
}
PV_TEST_RESET([] { shown().reset(); })

platform::Runtime& rt() { return platform::Runtime::current(); }

Ref<platform::Group> defaultParent() {
  auto& scenes = rt().scenes();
  if (auto* o = scenes.overlay()) return o->view();
  if (auto* s = scenes.currentScene()) return s->view();
  return rt().stage().topLayer();
}

void dismiss(const Ref<platform::Group>& card) {
  if (!card || card->isRemoved()) return;
  rt().tweens().cancelTarget(card.get());
  comm::utils::addDismissTransition(card, {.remove = true});
}

// A game drawn from the list; when the one drawn has no link (the follow entry without a
// network app, a store page not configured), one of those that have.
std::optional<AdBanner::Game> pick() {
  auto game = AdBanner::pickGame();
  if (!game || game->getLink()) return game;
  std::vector<AdBanner::Game> linked;
  for (auto& g : AdBanner::getGameList(true))
    if (g.getLink()) linked.push_back(std::move(g));
  if (linked.empty()) return std::nullopt;
  return linked[std::size_t(platform::random().uniformInt(0, std::int64_t(linked.size()) - 1))];
}

}  // namespace

Ref<platform::Group> current() {
  auto g = shown().lock();
  return g && !g->isRemoved() ? g : nullptr;
}

Ref<platform::Group> show(Options o) {
  if (auto old = current()) old->removeSelf();
  const auto game = pick();
  if (!game) {
    platform::console::print("promoPopup: no game to advertise");
    return nullptr;
  }
  const auto& ca = rt().stage().content();
  const double top = o.avoidBottom + kGap;
  const double bottom = ca.height - o.bottomMargin - comm_device::safeAreaBottom() - kGap;
  const double scale = std::min({1.0, (bottom - top) / kHeight, 0.95 * ca.width / kWidth});
  if (scale < kMinScale) {
    platform::console::print("promoPopup: no room under the dialog");
    return nullptr;
  }

  auto card = platform::display::newGroup(o.parent ? o.parent : defaultParent());
  card->name = "promoPopup";
  card->xScale = card->yScale = scale;
  card->x = ca.centerX();
  const double restY = bottom - 0.5 * kHeight * scale;
  card->y = ca.height + kHeight;
  std::weak_ptr<platform::Group> weak = card;
  // The card takes its own touches; everything around it stays free.
  comm::utils::buildDialogBg(card, kWidth, kHeight, true, [weak](const auto&) {
    dismiss(weak.lock());
    return true;
  });
  card->addTouchListener([](const platform::TouchEvent&) { return true; });

  // Right to left: the icon, the name under a small line, the button.
  // The frame's close icon stands in the top right corner, above the icon.
  if (auto icon = game->getIcon(card, kIconSize)) {
    icon->x = 0.5 * kWidth - 0.5 * kIconSize - 30;
    icon->y = 22;
  }
  const bool follow = game->isQuenvik();
  auto line = popup::centredText(card, follow ? "تابع أخبارنا" : "من ألعابنا", app_consts::bold, 28, colors::textBlue);
  line->x = kTextX;
  line->y = -28;
  auto name = popup::centredText(card, game->getName(), app_consts::bold, 40, colors::darkBlue);
  name->name = "promoName";
  name->x = kTextX;
  name->y = 22;
  if (name->width() > kTextWidth) name->xScale = name->yScale = kTextWidth / name->width();

  PopupButtonOptions b;
  b.parent = card;
  b.width = 180;
  b.height = 74;
  b.color = "green";
  b.iconGroup = popup::centredText(nullptr, follow ? "تابعنا" : "جرّبها", app_consts::bold, 40, colors::white);
  b.onTap = [g = *game, weak](const platform::TapEvent&) {
    g.open();
    dismiss(weak.lock());
    return true;
  };
  if (auto button = PopupButton::create(b)) {
    button->name = "promoOpen";
    button->x = -0.5 * kWidth + 0.5 * b.width + 30;
    button->y = 12;
  }

  platform::tweenTo(card, {prop::y(restY)}, kRiseMs).ease(platform::easing::outBack).delay(o.delay);
  shown() = card;
  return card;
}

}  // namespace promoPopup
