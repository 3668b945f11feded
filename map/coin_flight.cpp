/*
 * Flies coins from given points into a counter whose number lags behind the real balance. The
 * counter shows the balance less its pending coins, and each landing lowers pending and redraws,
 * so the number climbs while the balance itself stays untouched. A flight first fixes the
 * counter's full-size position as its aim, then gives each coin a chain of pop-in, step back,
 * flight and landing. The caller has to set pending before the flight, to the number of coins
 * times the coins per flight, for the number to end on the balance.
 */
#include "map/coin_flight.hpp"

#include <algorithm>
#include <cmath>

#include "economy/coins_manager.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "ui/widgets/sprite_anims.hpp"

using platform::Json;
using platform::Ms;
using platform::Point;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace coin_flight {

Ref<CoinCounter> CoinCounter::create(const Options& o) {
  auto c = std::make_shared<CoinCounter>();
  if (o.parent) o.parent->insert(c);
  c->name = "coinCounter";
  c->pending = o.pending;
  c->fullScale = o.scale;
  const auto dir = platform::files::Dir::Resource;
  c->coin = platform::display::newImage(c, "res/ui2/coin_header.png", dir);
  // Without the picture a size of 60 stands in, so the number and plus still find their places.
  const double coinW = c->coin ? c->coin->width() : 60, coinH = c->coin ? c->coin->height() : 60;
  if (auto plus = platform::display::newImage(c, "res/ui2/plus.png", dir)) plus->y = coinH * 0.45;
  platform::display::TextOptions t;
  t.parent = c;
  t.font = app_consts::numFont;
  t.fontSize = o.fontSize;
  // Created before the number so that it is painted beneath it, 3 units right and down.
  if (o.shadow) {
    c->numberShadow = platform::display::newText(t);
    c->numberShadow->setFillColor(0.03, 0.15, 0.3, 0.75);
    c->numberShadow->anchorX = 1;
    c->numberShadow->x = -coinW / 2 - 10 + 3;
    c->numberShadow->y = 3;
  }
  c->number = platform::display::newText(t);
  c->number->name = "coinCount";
  // Anchored at its right edge, so longer numbers grow away from the coin.
  c->number->anchorX = 1;
  c->number->x = -coinW / 2 - 10;
  c->refresh();
  c->x = o.x;
  c->y = o.y;
  c->xScale = c->yScale = 0.1 * o.scale;
  c->alpha = 0;
  platform::tweenTo(c, {prop::xScale(o.scale), prop::yScale(o.scale), prop::alpha(1)}, 300).ease(easing::outBack);
  return c;
}

void CoinCounter::show(int balance) {
  // With a balance of 120 and 30 pending it reads 90; the floor keeps a pending sum above the
  // balance from showing a negative number.
  const std::string s = std::to_string(std::max(0, balance - pending));
  if (number) number->setText(s);
  if (numberShadow) numberShadow->setText(s);
}

void CoinCounter::refresh() { show(coinsManager::coins()); }

void CoinCounter::balanceChanged(const Json& change) {
  // A change that carries no numeric balance leaves the number alone, though the sound still
  // plays.
  if (change.contains("coins") && change["coins"].is_number()) show(change["coins"].get<int>());
  Sounds::play(Sounds::coinTile);
}

Point CoinCounter::target() const {
  // The coin as it stands at full size, whatever the grow-in has reached.
  const double cx = coin ? coin->x : 0, cy = coin ? coin->y : 0;
  const Point local{x + cx * fullScale, y + cy * fullScale};
  return parent() ? parent()->localToContent(local.x, local.y) : local;
}

void CoinCounter::hide() {
  // The reference held by the tween's callback keeps the counter alive until it removes itself.
  auto self = std::static_pointer_cast<CoinCounter>(shared_from_this());
  platform::tweenTo(self, {prop::xScale(0.1 * fullScale), prop::yScale(0.1 * fullScale), prop::alpha(0)}, 250)
      .delay(150)
      .ease(easing::inBack)
      .then([self] { self->removeSelf(); });
}

void fly(const Flight& f) {
  const auto& counter = f.counter;
  const int n = int(f.points.size()) * std::max(f.repeats, 0);
  if (!counter || !f.layer || n == 0) {
    if (f.done) f.done();
    return;
  }
  const int c = f.coinsPerFlight;
  counter->flying += n;
  const Point aim = counter->target();
  // Goes through content units because the counter and the layer may sit in differently placed or
  // scaled groups.
  const Point target = f.layer->contentToLocal(aim.x, aim.y);
  bool lastFlies = false;
  for (int i = 1; i <= n; ++i) {
    // Takes the points in turn: with three points and two repeats, coins 1 and 4 both leave from
    // the first.
    const Point start = f.points[std::size_t(i - 1) % f.points.size()];
    const Point p = f.layer->contentToLocal(start.x, start.y);
    const bool last = i == n;
    auto coin = coins_flip::showSprite(f.layer, p.x, p.y);
    if (!coin) {  // no coin art: it lands at once
      // No redraw here; the refresh after the loop shows all such coins together.
      counter->pending = std::max(0, counter->pending - c);
      counter->flying -= 1;
      continue;
    }
    lastFlies |= last;
    coin->name = "flyingCoin";
    coin->play();
    coin->xScale = coin->yScale = 0.1;
    coin->alpha = 0;
    // The last coin trails the others: with four coins and a step of 250, three pop in at 250, 500
    // and 750 ms and the fourth at 1875 instead of 1000.
    const Ms popAt = last ? Ms(std::lround((n + 3.5) * double(f.step))) : i * f.step;
    // The last coin alone carries done, so it runs once, after that coin has shrunk away.
    auto landed = [counter, coin, c, done = last ? f.done : std::function<void()>()] {
      counter->pending = std::max(0, counter->pending - c);
      counter->flying = std::max(0, counter->flying - 1);
      counter->refresh();
      Sounds::play(Sounds::coinTile);
      platform::tweenTo(coin, {prop::xScale(0.01), prop::yScale(0.01), prop::alpha(0)}, 100).then([coin, done] {
        coin->removeSelf();
        if (done) done();
      });
    };
    platform::tweenTo(coin, {prop::xScale(0.8), prop::yScale(0.8), prop::alpha(1)}, 50)
        .delay(popAt)
        .then([coin, p, target, landed] {
          // It backs away a little from the counter, then flies into it.
          const double bx = p.x - 0.04 * (target.x - p.x), by = p.y - 0.05 * (target.y - p.y);
          platform::tweenTo(coin, {prop::xScale(1.0), prop::yScale(1.0), prop::x(bx), prop::y(by)}, 150)
              .ease(easing::inOutSine);
          platform::tweenTo(coin, {prop::x(target.x), prop::y(target.y)}, 800)
              .delay(250)
              .ease(easing::inOutSine)
              .then(landed);
        });
  }
  counter->refresh();
  // When the last coin had no art, no landing carries done, so it is called here, even if earlier
  // coins are still in the air.
  if (!lastFlies && f.done) f.done();
}

// The amount is 0 because the coins are already in the balance; a real amount would credit them
// twice.
void announceBalance() { coinsManager::update(Json{{"coins", 0}}, "coinTile"); }

}  // namespace coin_flight
