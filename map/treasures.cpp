#include "map/treasures.hpp"

#include <algorithm>
#include <cmath>

#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "map/map_button.hpp"
#include "map/map_flows.hpp"
#include "map/scene_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/stage.hpp"
#include "services/ads.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "ui/widgets/sprite_anims.hpp"

using platform::Json;
using platform::Ms;
using platform::Point;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace treasures {
namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

// The counter at the top right while coins fly: the number shows the balance less the coins
// credited but not landed yet.
class CoinCounter : public platform::Group {
 public:
  Ref<platform::Image> coin;
  Ref<platform::Text> number;
  int pending = 0;   // credited, not landed
  int flying = 0;    // coins on their way
  bool onTop = false;

  void show() {
    if (number) number->setText(std::to_string(std::max(0, coinsManager::coins() - pending)));
  }
};

Ref<CoinCounter> counterOf(scene_map& map) { return std::dynamic_pointer_cast<CoinCounter>(map.coinsGroup); }

// The balance as it stands now, announced once the payout's coins are all shown (or dropped).
void announceBalance() { coinsManager::update(Json{{"coins", 0}}, "coinTile"); }

void removeCounter(scene_map& map, const Ref<CoinCounter>& c) {
  if (map.coinsGroup == c) map.coinsGroup = nullptr;
  platform::tweenTo(c, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, 250)
      .delay(150)
      .ease(easing::inBack)
      .then([c] { c->removeSelf(); });
}

// The world map scene when it exists.
scene_map* worldMap() { return dynamic_cast<scene_map*>(rt().scenes().getScene(scene_map::kName)); }

}  // namespace

Ref<platform::Group> showCoins(scene_map& map, bool onTop) {
  if (auto c = counterOf(map)) return c;
  const auto& ca = rt().stage().content();
  auto parent = onTop ? rt().stage().topLayer() : map.view();
  auto c = std::make_shared<CoinCounter>();
  parent->insert(c);
  c->name = "coinCounter";
  c->onTop = onTop;
  const auto dir = platform::files::Dir::Resource;
  c->coin = platform::display::newImage(c, "res/ui2/coin_header.png", dir);
  const double coinW = c->coin ? c->coin->width() : 60, coinH = c->coin ? c->coin->height() : 60;
  if (auto plus = platform::display::newImage(c, "res/ui2/plus.png", dir)) plus->y = coinH * 0.45;
  platform::display::TextOptions t;
  t.parent = c;
  t.font = app_consts::numFont;
  t.fontSize = 48;
  c->number = platform::display::newText(t);
  c->number->name = "coinCount";
  c->number->anchorX = 1;
  c->number->x = -coinW / 2 - 10;
  c->show();
  const double s = comm_device::isTall() ? 0.82 : 1;
  // Level with the settings button's top, as far from the right edge as that is from the left.
  double top = comm_device::safeAreaTop() + 10;
  if (map.settingsIcon) top = map.settingsIcon->contentBounds().yMin;
  c->x = ca.width - 20 - coinW * s / 2;
  c->y = top + coinH * s / 2;
  if (map.dailyView && !onTop) {
    // The daily button holds the corner: the counter stands beside it.
    const auto b = map.dailyView->contentBounds();
    c->x = b.xMin - 16 - coinW * s / 2;
  }
  c->xScale = c->yScale = 0.1 * s;
  c->alpha = 0;
  platform::tweenTo(c, {prop::xScale(s), prop::yScale(s), prop::alpha(1)}, 300).ease(easing::outBack);
  map.coinsGroup = c;
  return c;
}

void giveCoins(scene_map& map, const std::vector<Point>& points, bool rewarded) {
  if (points.empty()) return;
  const int n = int(points.size());
  if (map.isHiding) {
    // No flight any more: the coins are credited all the same.
    coinsManager::update(Json{{"coins", n}}, "coinTile");
    return;
  }
  auto counter = std::static_pointer_cast<CoinCounter>(showCoins(map, rewarded));
  // Credited at once: the flight below only shows the coins arriving.
  coinsManager::update(Json{{"coins", n}}, "coinTile", true);
  counter->pending += n;
  counter->flying += n;
  counter->show();

  const Ms d = rewarded ? kRewardedStep : kStep;
  // The target: the counter's coin as it stands at full size.
  const double s = comm_device::isTall() ? 0.82 : 1;
  const Point target{counter->x + (counter->coin ? counter->coin->x : 0) * s, counter->y};
  auto layer = rewarded ? rt().stage().topLayer() : map.view();
  platform::SceneRef<scene_map> self(&map);
  for (int i = 1; i <= n; ++i) {
    const Point p = points[std::size_t(i - 1)];
    const bool last = i == n;
    auto coin = coins_flip::showSprite(layer, p.x, p.y);
    if (!coin) {
      // No coin art: the coin lands at once.
      counter->pending -= 1;
      counter->flying -= 1;
      continue;
    }
    coin->name = "flyingCoin";
    coin->play();
    coin->xScale = coin->yScale = 0.1;
    coin->alpha = 0;
    const Ms popAt = last ? Ms(std::lround((n + 3.5) * double(d))) : i * d;
    auto landed = [self, counter, coin, last, rewarded] {
      counter->pending = std::max(0, counter->pending - 1);
      counter->flying = std::max(0, counter->flying - 1);
      counter->show();
      Sounds::play(Sounds::coinTile);
      platform::tweenTo(coin, {prop::xScale(0.01), prop::yScale(0.01), prop::alpha(0)}, 100).then([=] {
        coin->removeSelf();
        if (!last) return;
        scene_map* m = self.get();
        if (counter->flying == 0) {
          if (m) removeCounter(*m, counter);
          announceBalance();
        }
        if (rewarded) {
          comm_rewardedInterstitial::onRewardGranted();
        } else if (m && !m->isHiding && app_settings::get(app_settings::treasureExp).is_null()) {
          showExplanation();
        }
      });
    };
    platform::tweenTo(coin, {prop::xScale(0.8), prop::yScale(0.8), prop::alpha(1)}, 50).delay(popAt).then([coin, p, target, landed] {
      // It backs away a little from the counter, then flies into it.
      const double bx = p.x - 0.04 * (target.x - p.x), by = p.y - 0.05 * (target.y - p.y);
      platform::tweenTo(coin, {prop::xScale(1.0), prop::yScale(1.0), prop::x(bx), prop::y(by)}, 150).ease(easing::inOutSine);
      platform::tweenTo(coin, {prop::x(target.x), prop::y(target.y)}, 800).delay(250).ease(easing::inOutSine).then(landed);
    });
  }
  if (counter->flying == 0) {
    removeCounter(map, counter);
    announceBalance();
  }
}

void updateCoins(scene_map& map, const Json& change) {
  auto c = counterOf(map);
  if (!c || !c->number) return;
  if (change.contains("coins") && change["coins"].is_number())
    c->number->setText(std::to_string(std::max(0, change["coins"].get<int>() - c->pending)));
  Sounds::play(Sounds::coinTile);
}

void mapHidden(scene_map& map) {
  auto c = counterOf(map);
  if (!c) return;
  map.coinsGroup = nullptr;
  c->removeSelf();
  if (c->pending > 0) announceBalance();  // credited already; only the show is cut short
}

void showExplanation() {
  if (!app_settings::get(app_settings::treasureExp).is_null()) return;
  app_settings::set(app_settings::treasureExp, true);
  const bool tall = comm_device::isTall();
  auto content = std::make_shared<platform::Group>();
  content->name = "treasureContent";
  auto chest = platform::display::newImage(content, "res/ui2/treasure.png", platform::files::Dir::Resource);
  if (chest) {
    chest->name = "treasureChest";
    const double s = tall ? 0.9 : 1;
    chest->y = 20;
    chest->xScale = 3 * s;
    chest->yScale = 2 * s;
    platform::tweenTo(chest, {prop::xScale(s), prop::yScale(s)}, 500).ease(easing::outBack).delay(300);
    platform::WeakRef<platform::Image> weak = chest;
    auto tapped = std::make_shared<bool>(false);
    chest->addTapListener([weak, tapped](const platform::TapEvent&) {
      auto c = weak.lock();
      if (!c || *tapped || app_settings::getCoinsGiven(kChestKey)) return true;
      *tapped = true;  // the chest pays once
      const Point at = c->localToContent(0, 0);
      platform::tweenTo(c, {prop::xScale(c->xScale * 1.05), prop::yScale(c->yScale * 1.05)}, 400).then([at] {
        auto& scenes = rt().scenes();
        if (auto* p = dynamic_cast<popup_scene*>(scenes.overlay())) p->dismissPopup();
        app_settings::setCoinsGiven(kChestKey);
        if (scene_map* m = worldMap(); m && !m->isHiding) m->giveCoins({at, at, at}, false);
      });
      return true;
    });
  }
  PopupOptions o;
  o.title = kExplainTitle;
  o.text = kExplainText;
  o.contentGroup = content;
  o.positiveText = kExplainButton;
  o.buttonWidth = 280;
  o.sound = std::string(Sounds::tada);
  popup::show(o);
  const auto& ca = rt().stage().content();
  if (auto fw = platform::display::newEmitter(rt().stage().topLayer(), "fireworks.json", platform::files::Dir::Resource)) {
    fw->name = "fireworks";
    fw->x = ca.centerX();
    fw->y = ca.centerY() - 200;
  }
}

void install() {
  auto& f = scene_map::flows();
  f.giveCoins = [](scene_map& m, const std::vector<Point>& points, bool rewarded) { giveCoins(m, points, rewarded); };
  f.updateCoins = [](scene_map& m, const Json& change) { updateCoins(m, change); };
  map_flows::onHide([](scene_map& m) { mapHidden(m); });
}

}  // namespace treasures
