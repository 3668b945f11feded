/*
 * Builds a ship as a group, a hull picture over a strip of tinted waves, sets it sailing and
 * handles its taps. create chooses the kind and direction, then starts three separate motions: the
 * waves slide, the hull rocks, and the whole group travels through shuttle::moveTo. Taps on the
 * hull pass a cooldown, then play a sound and go to the treasure counter. Ships made with the
 * onDark option also join a shared list, which colorShipWaves walks to recolour their waves.
 */
#include "map/decor/ship.hpp"

#include "map/decor/shuttle.hpp"

#include <cmath>
#include <vector>

#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

// Holds weak references, so the list keeps no ship alive; entries of dead ships stay until
// colorShipWaves next clears them.
std::vector<platform::WeakRef<Ship>>& registered() {
  static std::vector<platform::WeakRef<Ship>> ships;
  return ships;
}

colors::RGBA colorOf(std::string_view hex) { return colors::toRGB(hex).value_or(colors::RGBA{1, 1, 1, 1}); }

// The two relative tweens cancel out, +2 and +4 then -2 and -4, so the hull does not drift over
// many rounds. One round takes 1000 + 100 + 1000 = 2100 ms, and the weak reference ends the loop
// once the image is gone.
void rock(const Ref<platform::Image>& pic) {
  platform::tweenTo(pic, {prop::y(2), prop::rotation(4)}, Ship::kRockTime)
      .relative()
      .ease(easing::inOutQuad)
      .then([w = platform::WeakRef<platform::Image>(pic)] {
        auto p = w.lock();
        if (!p) return;
        platform::tweenTo(p, {prop::y(-2), prop::rotation(-4)}, Ship::kRockTime)
            .relative()
            .delay(100)
            .ease(easing::inOutQuad)
            .then([w] {
              if (auto q = w.lock()) rock(q);
            });
      });
}

}  // namespace

std::string Ship::soundOf(const std::string& kind) {
  if (kind == "1" || kind == "2" || kind == "3" || kind == "6") return std::string(Sounds::ship);
  if (kind == "pirate") return std::string(Sounds::pirate);
  if (kind == "vike") return std::string(Sounds::laugh);
  if (kind == "4" || kind == "5") return std::string(Sounds::sailBoat);
  return "";
}

Ref<Ship> Ship::create(const Options& o) {
  auto& rt = platform::Runtime::current();
  const double W = rt.stage().content().width;
  auto s = std::make_shared<Ship>();
  platform::display::place(s, o.parent);
  s->name = o.n.empty() ? std::to_string(platform::random().uniformInt(1, 5)) : o.n;
  s->oneMove = o.oneMove;
  // Two ends without a direction decide it: from 100 to 500 gives 1, while equal ends give -1.
  if (o.x && o.toX && !o.direction)
    s->direction = *o.x < *o.toX ? 1 : -1;
  else
    s->direction = o.direction ? *o.direction : (platform::random().uniformInt(0, 1) ? 1 : -1);
  const bool right = s->direction == 1;
  s->bonus.coins = treasure::secretCoins("ship");

  s->ship = platform::display::newImage(s, "res/ui2/map/ship" + s->name + ".png", platform::files::Dir::Resource);
  if (!s->ship) platform::console::print("Ship: no picture for the kind " + s->name);
  const double shipW = s->ship ? s->ship->width() : 0, shipH = s->ship ? s->ship->height() : 0;
  if (s->ship) {
    s->ship->anchorX = 0.65;
    s->ship->anchorY = 1;
  }

  s->waves = platform::display::newImage(s, "res/ui2/map/waves3.png", platform::files::Dir::Resource);
  if (s->waves) {
    const auto c = colorOf(o.seaColor ? *o.seaColor : colors::oceanColor);
    s->waves->setFillColor(c.r, c.g, c.b);
    s->waves->x = -64;
    s->waves->y = 0.3 * s->waves->height();
    platform::tweenTo(s->waves, {prop::x(128)}, kWaveTime).relative().ease(easing::linear).repeat(0);
  }
  if (s->ship) s->ship->toFront();

  s->x = (o.x ? *o.x : (right ? -150 : W + 150)) + (right ? shipW / 2 : -shipW / 2);
  s->y = o.y;
  const double scale = 600 / W + 0.25;
  s->xScale = right ? -scale : scale;
  s->yScale = scale;

  // For a picture 200 wide the coin's x is -30 + 60 = 30 going right and -30 - 60 = -90 going
  // left, before the group's mirroring.
  if (o.showCoin && s->bonus.live()) {
    // On the ship: the picture's centre is 0.15 of its width left of its anchor.
    s->hintCoin = treasure::hintCoin(s, shipW * (0.5 - 0.65) + 0.3 * shipW * s->direction, -shipH / 2 - 0.1 * shipH);
  }

  if (s->ship) {
    rock(s->ship);
    s->ship->addTapListener([w = platform::WeakRef<Ship>(s)](const platform::TapEvent&) {
      if (auto self = w.lock()) self->tapped();
      return false;  // the tap goes on to what lies below
    });
  }
  if (o.onDark) registered().push_back(s);

  s->moveTo(o.toX ? *o.toX : (right ? W + 200 : -200), 0);
  return s;
}

void Ship::moveTo(double target, platform::Ms delay) {
  // Built on the first leg and reused after that. The bare this in oneMove holds because
  // shuttle::moveTo locks the ship before it asks.
  if (!rule_) {
    auto rule = std::make_shared<shuttle::Rule>();
    rule->tripTime = [](double d) { return platform::Ms(std::llround(d / kSpeed)); };
    rule->pause = [](const platform::DisplayObject& o) { return shuttle::atEdge(o.x) ? 0 : kEdgeWait; };
    rule->turnTime = kTurnTime;
    rule->oneMove = [this] { return oneMove; };
    rule_ = rule;
  }
  shuttle::moveTo(shared_from_this(), edgeX, target, delay, rule_);
}

bool Ship::tapped() {
  if (coolingDown) return false;
  // The flag goes up before anything else, so another tap within 1200 ms neither plays the sound
  // nor counts towards the treasure.
  coolingDown = true;
  platform::after(*this, kCoolDown, [this] { coolingDown = false; });
  if (auto sound = soundOf(name); !sound.empty()) Sounds::play(sound);
  const int n = bonus.tap([this](int coins) {
    std::vector<platform::Point> points;
    const auto at = treasure::contentPoint(shared_from_this());
    for (int i = 1; i <= coins; ++i) points.push_back({at.x + direction * 12.0 * (i - 1), at.y});
    return points;
  });
  if (hintCoin && n > 0) {
    if (n < bonus.payTap) {
      treasure::hop(hintCoin);
    } else {
      treasure::flyOff(hintCoin);
      hintCoin.reset();
    }
  }
  return false;
}

void Ship::colorShipWaves(bool dark, bool atOnce) {
  const auto from = colorOf(dark ? colors::oceanColor : colors::darkOcean);
  const auto to = colorOf(dark ? colors::darkOcean : colors::oceanColor);
  auto& list = registered();
  // Ships off the stage or without waves leave the list for good, since only create adds to it.
  // The loop below relies on this and uses the lock and the waves unchecked.
  std::erase_if(list, [](const platform::WeakRef<Ship>& w) {
    auto s = w.lock();
    return !s || !s->isOnStage() || !s->waves || s->waves->isRemoved();
  });
  for (auto& w : list) {
    auto s = w.lock();
    // The member onDark is the present colour state. It starts false even for ships created with
    // the onDark option, so a first call with dark false changes nothing.
    if (s->onDark == dark) continue;
    s->onDark = dark;
    if (atOnce) {
      s->waves->setFillColor(to.r, to.g, to.b);
      continue;
    }
    s->waves->setFillColor(from.r, from.g, from.b);
    platform::tweenTo(s->waves, {prop::fillR(to.r), prop::fillG(to.g), prop::fillB(to.b)}, kColorTime);
  }
}
