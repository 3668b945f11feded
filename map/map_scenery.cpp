/*
 * Turns the decoration entries of a map band into display objects. An entry is a Json array read
 * by position, where a missing field becomes 0, empty text or an unset option. install() registers
 * a maker for each kind and pass, and an extra for some islands; these run later, when a band is
 * drawn. The war island ties both together: its extra stores a WarIsland on the drawing, and the
 * cars and the peace flock look it up there through warIslandOf, so the extra has to run before
 * them or they draw nothing.
 */
#include "map/decor/end_rows.hpp"
#include "map/map_scenery.hpp"

#include "map/ambient_decor.hpp"
#include "map/decor/war_vehicles.hpp"
#include "map/map_sprites.hpp"
#include "map/special_islands.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

namespace map_scenery {

namespace {

using map_nature::Context;
using map_nature::Mode;
using map_nature::number;
using map_nature::Pass;
using platform::Json;
using platform::Ref;
using Made = Ref<platform::DisplayObject>;
namespace prop = platform::prop;

Ref<platform::Emitter> emitter(const Ref<platform::Group>& parent, const std::string& file, double x, double y,
                               const Json& overrides = Json::object()) {
  platform::EmitterOptions o;
  // Anything but an object is ignored, because the snow entry hands over its fourth field as it
  // stands.
  if (overrides.is_object()) o.settings = overrides;
  auto e = platform::display::newEmitter(parent, file, platform::files::Dir::Resource, o);
  if (!e) return nullptr;
  e->x = x;
  e->y = y;
  return e;
}

double at(const Json& e, std::size_t i) { return number(e, i).value_or(0); }

std::optional<int> whole(const Json& e, std::size_t i) {
  if (auto v = number(e, i)) return static_cast<int>(*v);
  return std::nullopt;
}

// Fields count from 1, so text(e, 6) reads e[5]. A number becomes its Json text, which lets an
// entry hold 2 or "2" alike; a missing field or another type gives an empty string.
std::string text(const Json& e, std::size_t i) {
  if (e.size() < i) return "";
  const Json& v = e[i - 1];
  return v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : "";
}

// The war island's vehicles: the tank (or the entry's kind) in the war layer, a car on the
// same road in the peace layer beneath it, both placed from the island picture's centre.
void warCars(const Json& e, const Context& c) {
  auto* war = warIslandOf(*c.drawing);
  if (!war) return;
  const double scale = map_nature::decorationScale(c.W);
  for (bool dark : {true, false}) {
    Car::Options o;
    // The war layer is cast to a plain group to match the peace layer's type. A layer that is
    // absent costs its own car and leaves the other.
    o.parent = dark ? std::static_pointer_cast<platform::Group>(war->darkIsland) : war->peaceIsland;
    if (!o.parent) continue;
    // Entries are in band coordinates while the car is a child of the layer, so the layer's offset
    // comes off after scaling: x 400 with k 1.2 and offsetX 100 gives 480 - 100 = 380.
    o.x = at(e, 2) * c.k - war->offsetX;
    o.y = at(e, 3) * c.f - war->offsetY;
    o.direction = whole(e, 4);
    o.toX = at(e, 5) * c.k - war->offsetX;
    o.n = dark ? text(e, 6) : "1";
    // Needs a literal true; a 1 or a "true" in the entry leaves the coin off.
    o.showCoin = e.size() >= 7 && e[6] == Json(true);
    o.bounce = dark;
    if (auto car = Car::create(o)) {
      // Multiplied, not assigned, so a scale or mirroring that create has set survives.
      car->xScale *= scale;
      car->yScale *= scale;
    }
  }
}

void kindsBelow() {
  map_nature::setKind(Pass::Below, "car", [](const Json& e, const Context& c) -> Made {
    warCars(e, c);
    return nullptr;  // both got the decoration scale
  });
  map_nature::setKind(Pass::Below, "waterfall", [](const Json& e, const Context& c) -> Made {
    return map_sprites::smallWaterfall(c.standing(), at(e, 2) * c.k, at(e, 3) * c.f);
  });
  map_nature::setKind(Pass::Below, "coloumn", [](const Json& e, const Context& c) -> Made {
    return Coloumn::create({c.standing(), at(e, 2) * c.k, at(e, 3) * c.f});
  });
  map_nature::setKind(Pass::Below, "lighthouse", [](const Json& e, const Context& c) -> Made {
    return Lighthouse::create({c.standing(), at(e, 2) * c.k, at(e, 3) * c.f});
  });
  map_nature::setKind(Pass::Below, "smoke", [](const Json& e, const Context& c) -> Made {
    return emitter(c.drawing, "smoke.json", at(e, 2), at(e, 3) * c.f);
  });
  map_nature::setKind(Pass::Below, "trees", [](const Json& e, const Context& c) -> Made {
    Trees::Options o;
    o.parent = c.drawing;
    if (e.size() >= 2 && e[1].is_array()) o.trees = e[1];
    o.locFix = c.k;
    o.yFix = c.f;
    Trees::create(o);
    return nullptr;  // not scaled
  });
}

void kindsAbove() {
  map_nature::setKind(Pass::Above, "cloud", [](const Json& e, const Context& c) -> Made {
    Cloud::Options o;
    o.parent = c.drawing;
    o.y = at(e, 3);
    // The postcard leaves out clouds standing less than 80 below the top.
    if (c.mode == Mode::Postcard && o.y < 80) return nullptr;
    // Without an x in the entry the option stays unset, which differs from placing the cluster at
    // 0.
    if (auto x = number(e, 2)) o.x = *x * c.k;
    o.count = whole(e, 4);
    o.xSpeed = number(e, 5);
    o.ySpeed = number(e, 6);
    if (e.size() >= 7) o.color = e[6];
    o.hasCurrLevel = c.hasCurrLevel;
    // In the main mode these speeds replace the entry's fifth and sixth fields, except on
    // "russia", which keeps its own.
    if (c.mode == Mode::Main && c.part.island != "russia") {
      o.xSpeed = 80;
      o.ySpeed = -30;
    }
    return Cloud::newCluster(o);
  });
  map_nature::setKind(Pass::Above, "birds", [](const Json& e, const Context& c) -> Made {
    if (c.mode == Mode::Main) return nullptr;
    birds::Options o;
    o.parent = c.drawing;
    o.y = at(e, 3);
    o.lines = whole(e, 4);
    return birds::newCluster(o);
  });
  map_nature::setKind(Pass::Above, "dino", [](const Json& e, const Context& c) -> Made {
    return Dino::create({c.drawing, at(e, 2), at(e, 3)});
  });
  map_nature::setKind(Pass::Above, "balloon", [](const Json& e, const Context& c) -> Made {
    return Balloon::create({c.drawing, at(e, 2) * c.k, at(e, 3), whole(e, 4)});
  });
  map_nature::setKind(Pass::Above, "snow", [](const Json& e, const Context& c) -> Made {
    emitter(c.drawing, "snow.json", at(e, 2) * c.k, at(e, 3), e.size() >= 4 ? e[3] : Json::object());
    return nullptr;  // not scaled
  });
  map_nature::setKind(Pass::Above, "plane", [](const Json& e, const Context& c) -> Made {
    // Read once, so the plane's picture and the flock agree on whether the island is passed.
    const bool passed = warIslandPassed();
    Plane::Options o;
    o.parent = c.drawing;
    // The flight path is fixed: the entry's second field is not read here, and its third gives the
    // height.
    o.x = 1300 * c.k;
    o.toX = -400;
    o.y = at(e, 3) * c.f;
    o.direction = whole(e, 4);
    o.n = text(e, 6);
    // A sixth field in the entry wins over the passed state, so such a plane keeps its look after
    // the island is passed, though the flock still comes.
    if (o.n.empty()) o.n = passed ? "2" : "1";
    auto plane = Plane::create(o);
    if (passed) peaceFlock(c, at(e, 3));
    return plane;
  });
}

void islandExtras() {
  map_part::setIslandExtra("pole", [](map_part&, const Ref<PartDrawing>& d, Mode) {
    emitter(d, "snow.json", 0.6 * platform::Runtime::current().stage().content().width, -150);
  });
  map_part::setIslandExtra("factory", [](map_part& part, const Ref<PartDrawing>& d, Mode) {
    const double W = platform::Runtime::current().stage().content().width, h = d->bandHeight;
    // Scales positions to the island's picture: when partW is 607, sx equals the content width,
    // and at a band height of 889 the two smoke sources stand at y 40 and 160.
    const double sx = W * part.partW / 607;
    emitter(d, "smoke.json", 0.51 * sx, 40 * h / 889);
    emitter(d, "smoke.json", 0.41 * sx, 160 * h / 889, Json{{"speed", 30}, {"sourcePositionVariancex", 26}});
  });
  map_part::setIslandExtra("mystery", [](map_part& part, const Ref<PartDrawing>& d, Mode) {
    MysteryIsland::create({d, d->bg, part.partIndex});
  });
  map_part::setIslandExtra("war", [](map_part& part, const Ref<PartDrawing>& d, Mode) {
    // Kept on the drawing, unlike the mystery island, because warIslandOf reads it back for the
    // cars and the flock.
    d->warIsland = WarIsland::create({d, d->bg, part.partIndex});
  });
}

// Guards install() against registering twice; resetInstall clears it so that the next install()
// registers everything again.
bool& installed() {
  static bool done = false;
  return done;
}

}  // namespace

void install() {
  if (installed()) return;
  installed() = true;
  kindsBelow();
  kindsAbove();
  islandExtras();
  // The finale's flock is one of the scenery's flocks.
  end_rows::setFlockMaker([](const Ref<platform::Group>& parent, double y) {
    // The finale passes just a parent and a height, so line count and direction stay at the
    // defaults of birds::Options.
    birds::Options o;
    o.parent = parent;
    o.y = y;
    birds::newCluster(o);
  });
}

::WarIsland* warIslandOf(const PartDrawing& drawing) { return dynamic_cast<::WarIsland*>(drawing.warIsland.get()); }

Ref<platform::Group> peaceFlock(const Context& c, double y) {
  auto* war = warIslandOf(*c.drawing);
  if (!war || !war->peaceIsland) return nullptr;
  birds::Options o;
  o.parent = war->peaceIsland;
  // With y 200, f 1 and offsetY 50 the flock flies at 220 - 50 = 170 within the layer.
  o.y = (y + 20) * c.f - war->offsetY * c.f;
  o.lines = 2;
  o.fromLeft = false;
  auto flock = birds::newCluster(o);
  flock->alpha = 0;
  // The cluster's own scale is saved before shrinking, since it is the tween's goal; a fixed 1
  // would lose whatever scale newCluster had set.
  const double sx = flock->xScale, sy = flock->yScale;
  flock->xScale = 0.1 * sx;
  flock->yScale = 0.1 * sy;
  // The flock stays invisible for the first 2000 ms and reaches full size at 3000 ms, growing
  // slightly past it on the way because of outBack.
  platform::tweenTo(flock, {prop::alpha(1), prop::xScale(sx), prop::yScale(sy)}, 1000)
      .delay(2000)
      .ease(platform::easing::outBack);
  return flock;
}

namespace {
void resetInstall() { installed() = false; }  // the island extras are forgotten with the map parts' hooks
}  // namespace
PV_TEST_RESET(resetInstall)

}  // namespace map_scenery
