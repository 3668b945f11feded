/*
 * Shows coins flying to a counter over an event map, and keeps the paid value of each event's
 * tiers. Coins are credited before their flight; the counter carries them as pending until the
 * flight lands or the scene hides, and then the balance is announced. shown() lets flights start
 * and may show a rewarded ad, giveCoins() gets its counter from showCoins(), and hidden() ends the
 * show. The eventTiers functions stand apart and work on stored settings only.
 */
#include "events/event_map_coins.hpp"

#include <algorithm>

#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "puzzle/model/record_fields.hpp"
#include "services/ads.hpp"

using platform::Json;
using platform::Point;
using platform::Ref;
using coin_flight::CoinCounter;

namespace {
platform::Runtime& rt() { return platform::Runtime::current(); }
}  // namespace

// The two objects are not kept alive from here: showCoins() locks them each time and falls back to
// the screen's corner for one that is gone.
void EventMapCoins::setRow(Ref<platform::DisplayObject> mapButton, Ref<platform::DisplayObject> corner,
                           std::optional<double> ceiling) {
  mapButton_ = mapButton;
  corner_ = corner;
  ceiling_ = ceiling;
}

Ref<CoinCounter> EventMapCoins::showCoins(std::optional<int> start, bool onTop) {
  auto* scene = scene_.get();
  if (!scene) return nullptr;
  const int balance = coinsManager::coins();
  // What is credited but not yet shown: start 100 with balance 130 gives 30. Without a start, or
  // with one above the balance, it is 0.
  const int pending = std::max(0, balance - start.value_or(balance));
  // A counter still on screen is reused where it stands; the placing below is for a new one.
  if (coinsGroup && !coinsGroup->isRemoved()) {
    coinsGroup->pending = std::max(coinsGroup->pending, pending);
    coinsGroup->refresh();
    return coinsGroup;
  }
  const auto& ca = rt().stage().content();
  CoinCounter::Options o;
  o.parent = onTop ? rt().stage().topLayer() : scene->view();
  o.scale = comm_device::isIphoneX() ? kNotchedScale : 1;
  o.fontSize = kFontSize;
  o.pending = pending;
  o.shadow = true;  // over the clouds at the map's top
  auto c = CoinCounter::create(o);
  const double coinW = c->coin ? c->coin->width() : 60, coinH = c->coin ? c->coin->height() : 60;
  // In the map button's row, beside what holds the top right corner.
  double y = comm_device::safeAreaTop() + 10 + coinH * o.scale / 2;
  double x = ca.width - 20 - coinW * o.scale / 2;
  if (auto b = mapButton_.lock()) y = b->localToContent(0, 0).y;
  if (auto corner = corner_.lock()) x = corner->contentBounds().xMin - 16 - coinW * o.scale / 2;
  if (ceiling_) {
    // Its lowest part is the plus under the coin (measured while it is a tenth of its size).
    const double reach = (c->contentBounds().yMax - c->y) / c->yScale * o.scale;
    const double highest = comm_device::safeAreaTop() + 4 + coinH * o.scale / 2;
    // With ceiling 200 and reach 50 the counter stands at 146 or higher on the screen. The outer
    // max has the last word, so a low ceiling value cannot push the coin up into the safe area.
    y = std::max(highest, std::min(y, *ceiling_ - 4 - reach));
  }
  // The position is worked out in content coordinates, but the parent may be the top layer or the
  // scene's view, so it is converted to the parent's own.
  const Point at = o.parent->contentToLocal(x, y);
  c->x = at.x;
  c->y = at.y;
  coinsGroup = c;
  return c;
}

// Expects the coins to be in the balance already, with start as the balance before them. When
// nothing can be shown, finish still runs, so the caller's next step is not lost.
void EventMapCoins::giveCoins(int start, const std::vector<Point>& points, int repeats, int coinsPerFlight,
                              bool reward, std::function<void()> done) {
  auto* scene = scene_.get();
  auto finish = [reward, done] {
    if (reward) comm_rewardedInterstitial::onRewardGranted();
    if (done) done();
  };
  if (!scene || hiding_) return finish();  // credited already; nothing to show
  auto counter = showCoins(start, reward);
  if (!counter) return finish();
  coin_flight::Flight f;
  f.counter = counter;
  f.layer = reward ? rt().stage().topLayer() : scene->view();
  f.points = points;
  f.repeats = repeats;
  f.coinsPerFlight = coinsPerFlight;
  f.step = reward ? coin_flight::kRewardedStep : coin_flight::kStep;
  f.done = [this, self = scene_, counter, finish] {
    // Flights may share a counter; while another still has coins in the air, clearing and
    // announcing are left to it.
    if (counter->flying == 0) {
      counter->pending = 0;
      // The scene is checked before the member is read, as it may be gone when the coins land. The
      // comparison keeps a newer counter from being dropped.
      if (self.get() && coinsGroup == counter) coinsGroup = nullptr;
      counter->hide();
      coin_flight::announceBalance();
    }
    finish();
  };
  coin_flight::fly(f);
}

void EventMapCoins::shown() {
  hiding_ = false;
  auto& scenes = rt().scenes();
  if (!scenes.showRewardedInter) return;
  // Cleared before the ad is shown, so one request leads to one ad and not to another each time
  // the scene returns.
  scenes.showRewardedInter = false;
  comm_rewardedInterstitial::setRewardListener([this, self = scene_](int coins) {
    if (!self.get() || hiding_ || coins <= 0) return;
    // The reward is the player's once granted: credited whole, then shown flying in.
    const int before = coinsManager::coins();
    coinsManager::update(Json{{"coins", coins}}, "coinTile", true);
    const auto& ca = rt().stage().content();
    // One point for each coin, all at the centre: 5 coins make 5 equal points, each flown once
    // with a single coin.
    giveCoins(before, std::vector<Point>(std::size_t(coins), Point{ca.centerX(), ca.centerY()}), 1, 1, true);
  });
  comm_rewardedInterstitial::show("P1");
}

void EventMapCoins::coinsChanged(const Json& e) {
  if (coinsGroup && !coinsGroup->isRemoved()) coinsGroup->balanceChanged(e);
}

void EventMapCoins::hidden() {
  hiding_ = true;
  comm_rewardedInterstitial::setRewardListener(nullptr);
  // The local reference keeps the counter alive, so its pending coins can still be read after it
  // has left the stage.
  auto c = coinsGroup;
  coinsGroup = nullptr;
  if (!c) return;
  c->removeSelf();
  if (c->pending > 0) coin_flight::announceBalance();  // credited already; only the show is cut short
}

namespace eventTiers {

// Island "a" with index 7 gives "a#7", and without an index "a#", so a later event on the same
// island gets its own entry.
std::string key(const std::string& island, std::optional<int> eventIndex) {
  return island + "#" + (eventIndex ? std::to_string(*eventIndex) : std::string());
}

namespace {
int wholeSetting(std::string_view name) {
  return int(puzzleRecord::wholeNumber(app_settings::get(name)).value_or(0));
}
bool uniqueGifts() { return app_configuration::get(app_configuration::monthlyUniqueGifts) == Json(true); }
}  // namespace

// The first read turns the older value into a record under this key. From then on an event without
// an entry reads 0, and the older value is not consulted again.
int paid(const std::string& key, const std::string& island, std::string_view legacyKey) {
  Json record = app_settings::get(eventTiers::kPaidSetting);
  if (!record.is_object()) {
    // No event has a record yet: the older single value speaks for this one.
    int legacy = wholeSetting(legacyKey);
    // With unique gifts the older value counts only if it was granted for this same island.
    if (uniqueGifts() && app_settings::get(app_settings::prizeGrantedFor) != Json(island)) legacy = 0;
    record = Json::object();
    record[key] = legacy;
    app_settings::set(eventTiers::kPaidSetting, record);
    return legacy;
  }
  return int(puzzleRecord::wholeNumber(record.value(key, Json())).value_or(0));
}

// Replaces this event's entry and keeps the others. The older single value is written too, and so
// holds whichever event was paid last.
void setPaid(const std::string& key, const std::string& island, int m, std::string_view legacyKey) {
  Json record = app_settings::get(eventTiers::kPaidSetting);
  if (!record.is_object()) record = Json::object();
  record[key] = m;
  app_settings::set(eventTiers::kPaidSetting, record);
  app_settings::set(legacyKey, m);
  if (uniqueGifts()) app_settings::set(app_settings::prizeGrantedFor, island);
}

}  // namespace eventTiers
