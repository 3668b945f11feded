/*
 * Decides whether a decoration's taps earn coins, and animates the hint coin. Counter::tap is the
 * way in: it checks live, counts, and at the set numbers calls showToast or pay. The configuration
 * gives a treasure's size, while the paid keys are kept in the app settings, so decorations with
 * the same key share one payout.
 */
#include "map/decor/treasure.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/stored_value.hpp"
#include "map/scene_map.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/toast.hpp"

namespace treasure {

int secretCoins(const std::string& key) {
  const platform::Json all = app_configuration::get(app_configuration::secretCoins);
  // A missing or non-numeric entry gives 0, which makes live false, so such a treasure counts no
  // taps.
  if (!all.is_object()) return 0;
  auto it = all.find(key);
  if (it == all.end() || !it->is_number()) return 0;
  return int(storedValue::integer(&*it, key, 0, 0, 100000, {"treasure", "the configuration's secretCoins"}));
}

bool paid(const std::string& key) { return app_settings::getCoinsGiven(key); }

scene_map* mapScene() {
  return dynamic_cast<scene_map*>(platform::Runtime::current().scenes().getScene(scene_map::kName));
}

int fbRestored() {
  const platform::Json v = app_settings::get(app_settings::fbRestored);
  return v.is_number() ? int(v.get<double>()) : 0;
}

void showToast() {
  ToastOptions o;
  o.duration = double(kToastTime);
  Toast::show(kToast, o);
}

bool pay(const std::string& key, const std::vector<platform::Point>& points, int threshold) {
  // Recorded before the checks: with fbRestored 80 and threshold 80 no coins are given, yet the
  // key is spent.
  app_settings::setCoinsGiven(key);
  auto* map = mapScene();
  if (!map || fbRestored() >= threshold) return false;
  map->giveCoins(points, false);
  return true;
}

bool Counter::live() const { return coins > 0 && !paid(key); }

int Counter::tap(const std::function<std::vector<platform::Point>(int coins)>& where) {
  if (!live() || (needsScene && !mapScene())) return 0;
  const int n = ++tapCount;
  if (n == toastTap) showToast();
  // Paying makes live false, so later taps return 0 and tapCount stays at payTap.
  if (n == payTap) pay(key, where(coins), threshold);
  return n;
}

platform::Ref<platform::Image> hintCoin(const platform::Ref<platform::Group>& parent, double x, double y) {
  auto coin = platform::display::newImage(parent, "res/ui2/coin_header.png", platform::files::Dir::Resource);
  if (!coin) return nullptr;
  coin->xScale = coin->yScale = 0.48;
  coin->alpha = 0.8;
  coin->x = x;
  coin->y = y;
  return coin;
}

void hop(const platform::Ref<platform::DisplayObject>& coin) {
  namespace prop = platform::prop;
  platform::tweenTo(coin, {prop::xScale(0.5), prop::yScale(0.5), prop::x(30), prop::y(-30)}, 300)
      .relative()
      .then([coin] {
        platform::tweenTo(coin, {prop::xScale(-0.5), prop::yScale(-0.5), prop::x(-30), prop::y(30)}, 300).relative();
      });
}

// The callback holds its own reference, so the caller can reset its pointer at once and the coin
// still finishes its flight and is removed.
void flyOff(const platform::Ref<platform::DisplayObject>& coin) {
  namespace prop = platform::prop;
  platform::tweenTo(coin, {prop::xScale(-1), prop::yScale(-1), prop::x(110), prop::y(-50), prop::alpha(-1)}, 600)
      .relative()
      .ease(platform::easing::inBack)
      .then([coin] { coin->removeSelf(); });
}

platform::Point contentPoint(const platform::Ref<platform::DisplayObject>& obj, double lx, double ly) {
  return obj->localToContent(lx, ly);
}

}  // namespace treasure
