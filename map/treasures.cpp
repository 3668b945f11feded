/*
 * Pays out treasure coins on the world map and explains treasures the first time. giveCoins
 * credits the balance first and then starts a flight into a counter kept in the map's coinsGroup;
 * the flight's done callback removes the counter and announces the balance. The popup's chest
 * leads back to giveCoins through the map, and install connects these functions to the map's
 * hooks. A hiding map takes the counter away early, which costs only the show.
 */
#include "map/treasures.hpp"


#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "map/coin_flight.hpp"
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

using platform::Json;
using platform::Ms;
using platform::Point;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace treasures {
namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

using coin_flight::CoinCounter;

// Null both when the map has no counter and when coinsGroup holds some other kind of group.
Ref<CoinCounter> counterOf(scene_map& map) { return std::dynamic_pointer_cast<CoinCounter>(map.coinsGroup); }

// The slot is cleared only if it still holds this counter, since the map may have hidden and got a
// new one during the flight.
void removeCounter(scene_map& map, const Ref<CoinCounter>& c) {
  if (map.coinsGroup == c) map.coinsGroup = nullptr;
  c->hide();
}

// The world map scene when it exists.
scene_map* worldMap() { return dynamic_cast<scene_map*>(rt().scenes().getScene(scene_map::kName)); }

}  // namespace

// An existing counter is returned where it is; onTop matters only when a new one is made.
Ref<platform::Group> showCoins(scene_map& map, bool onTop) {
  if (auto c = counterOf(map)) return c;
  const auto& ca = rt().stage().content();
  CoinCounter::Options o;
  o.parent = onTop ? rt().stage().topLayer() : map.view();
  o.scale = comm_device::isTall() ? 0.82 : 1;
  auto c = CoinCounter::create(o);
  const double coinW = c->coin ? c->coin->width() : 60, coinH = c->coin ? c->coin->height() : 60;
  // Level with the settings button's top, as far from the right edge as that is from the left.
  double top = comm_device::safeAreaTop() + 10;
  if (map.settingsIcon) top = map.settingsIcon->contentBounds().yMin;
  // x is the coin's centre: at a content width of 800 with a coin 60 wide at scale 1 it is 800 -
  // 20 - 30 = 750.
  c->x = ca.width - 20 - coinW * o.scale / 2;
  c->y = top + coinH * o.scale / 2;
  if (map.dailyView && !onTop) {
    // The daily button holds the corner: the counter stands beside it.
    const auto b = map.dailyView->contentBounds();
    // With the daily button's left edge at 700 the same coin goes to 700 - 16 - 30 = 654.
    c->x = b.xMin - 16 - coinW * o.scale / 2;
  }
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
  // Added rather than set, because a second payout can share the counter of one still in flight.
  counter->pending += n;

  coin_flight::Flight f;
  f.counter = counter;
  f.layer = rewarded ? rt().stage().topLayer() : map.view();
  f.points = points;
  f.step = rewarded ? kRewardedStep : kStep;
  // The scene may be gone when the flight ends, so the callback holds a SceneRef and tests what it
  // yields.
  platform::SceneRef<scene_map> self(&map);
  f.done = [self, counter, rewarded] {
    scene_map* m = self.get();
    // While coins of another payout are still flying into this counter, its removal and the
    // announcement are left to the flight that finishes last.
    if (counter->flying == 0) {
      if (m) removeCounter(*m, counter);
      coin_flight::announceBalance();
    }
    // The reward is reported even when the map no longer exists; the explanation needs a map that
    // is still showing.
    if (rewarded) {
      comm_rewardedInterstitial::onRewardGranted();
    } else if (m && !m->isHiding && app_settings::get(app_settings::treasureExp).is_null()) {
      showExplanation();
    }
  };
  coin_flight::fly(f);
}

void updateCoins(scene_map& map, const Json& change) {
  if (auto c = counterOf(map)) c->balanceChanged(change);
}

void mapHidden(scene_map& map) {
  auto c = counterOf(map);
  if (!c) return;
  // Emptied so that the next payout makes a new counter instead of finding the removed one.
  map.coinsGroup = nullptr;
  c->removeSelf();
  if (c->pending > 0) coin_flight::announceBalance();  // credited already; only the show is cut short
}

void showExplanation() {
  if (!app_settings::get(app_settings::treasureExp).is_null()) return;
  // Stored before the popup opens, so the chest's own payout does not open the explanation again
  // when it lands.
  app_settings::set(app_settings::treasureExp, true);
  const bool tall = comm_device::isTall();
  auto content = std::make_shared<platform::Group>();
  content->name = "treasureContent";
  auto chest = platform::display::newImage(content, "res/ui2/treasure.png", platform::files::Dir::Resource);
  if (chest) {
    chest->name = "treasureChest";
    const double s = tall ? 0.9 : 1;
    // The chest starts stretched and springs back: on a tall screen from 2.7 x 1.8 to 0.9 x 0.9.
    chest->y = 20;
    chest->xScale = 3 * s;
    chest->yScale = 2 * s;
    platform::tweenTo(chest, {prop::xScale(s), prop::yScale(s)}, 500).ease(easing::outBack).delay(300);
    // The listener belongs to the chest, so a strong reference in it would keep the chest alive
    // through itself.
    platform::WeakRef<platform::Image> weak = chest;
    auto tapped = std::make_shared<bool>(false);
    chest->addTapListener([weak, tapped](const platform::TapEvent&) {
      auto c = weak.lock();
      if (!c || *tapped || app_settings::getCoinsGiven(kChestKey)) return true;
      *tapped = true;  // the chest pays once
      // The position is taken at the tap, as the popup that holds the chest is dismissed before
      // the coins start.
      const Point at = c->localToContent(0, 0);
      platform::tweenTo(c, {prop::xScale(c->xScale * 1.05), prop::yScale(c->yScale * 1.05)}, 400).then([at] {
        auto& scenes = rt().scenes();
        if (auto* p = dynamic_cast<popup_scene*>(scenes.overlay())) p->dismissPopup();
        app_settings::setCoinsGiven(kChestKey);
        // One coin flies per point, so the same point three times makes the three coins leave from
        // the chest.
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
  // The hooks are shared by the scene class, not tied to one map; each call receives the map it
  // concerns.
  auto& f = scene_map::flows();
  f.giveCoins = [](scene_map& m, const std::vector<Point>& points, bool rewarded) { giveCoins(m, points, rewarded); };
  f.updateCoins = [](scene_map& m, const Json& change) { updateCoins(m, change); };
  map_flows::onHide([](scene_map& m) { mapHidden(m); });
}

}  // namespace treasures
