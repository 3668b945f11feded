/*
 * Turns the rows of the map data into animated decorations. The install function registers a maker
 * for each kind; a maker reads its row by 1-based position, fills the options of its decoration
 * and returns the display object made, or null when there is no single one to hand back. Positions
 * read from a row are scaled by c.k across and c.f down. The rider and the cable car are not
 * display objects, so their makers hook their end to the drawing's.
 */
#include "map/decor/map_decor.hpp"

#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/stored_value.hpp"
#include "map/decor/cable_car.hpp"
#include "map/decor/ferris_wheel.hpp"
#include "map/decor/fish.hpp"
#include "map/decor/jungle.hpp"
#include "map/decor/landmarks.hpp"
#include "map/decor/mountain_bike.hpp"
#include "map/decor/ship.hpp"
#include "map/map_nature.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/record_fields.hpp"

using platform::Json;
using platform::Ref;
using map_nature::Context;
using map_nature::number;
using map_nature::Pass;

namespace map_decor {

namespace {

constexpr int kPeaceLevel = 1561;  // the war island turns to peace once this many levels are solved

// Position i counts from 1. A short row or a value of another type, even the number 1 or the text
// "true", reads as false.
bool flag(const Json& e, std::size_t i) { return e.size() >= i && e[i - 1].is_boolean() && e[i - 1].get<bool>(); }

// A kind or number value as text ("" when not given).
std::string name(const Json& e, std::size_t i) {
  // Whole numbers become plain digits, so a kind may be written as 3 or "3". A boolean, null, list
  // or object gives "" like a missing value.
  if (e.size() < i) return "";
  const Json& v = e[i - 1];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) return std::to_string(storedValue::integer(&v, "number", 0, -1000000000, 1000000000, {"mapDecor", "the map data"}));
  return "";
}

// A missing number stays missing instead of becoming 0, so the ship's options can tell "not given"
// from the left edge.
std::optional<double> scaled(const Json& e, std::size_t i, double by) {
  if (auto v = number(e, i)) return *v * by;
  return std::nullopt;
}

int solved() {
  // Without a usable whole number the count is 0, which keeps the war ships in place.
  return int(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0));
}

Ref<platform::DisplayObject> ship(const Json& e, const Context& c) {
  Ship::Options o;
  o.parent = c.drawing;
  o.x = scaled(e, 2, c.k);
  o.y = number(e, 3).value_or(0) * c.f;
  if (auto d = number(e, 4)) o.direction = int(*d);
  o.n = name(e, 6);
  // Both the kind and the island must be "war"; a war ship placed on another island keeps its look
  // whatever has been solved.
  if (o.n == "war" && c.part.island == "war" && solved() > kPeaceLevel) o.n = "3";
  o.toX = scaled(e, 7, c.k);
  o.onDark = flag(e, 8);
  o.oneMove = flag(e, 9);
  o.showCoin = flag(e, 10);
  const bool postcard = c.mode == map_nature::Mode::Postcard;
  if (postcard) {
    // On a postcard the ship is held at 80 or lower down the picture: a scaled y of 50 becomes 80,
    // while 120 stays.
    o.y = std::max(o.y, 80.0);
    o.seaColor = "#59daff";
  }
  auto s = Ship::create(o);
  // Possible only after creation, since the ship is first added on top of what its parent already
  // holds.
  if (postcard) s->toBack();
  return s;
}

Ref<platform::DisplayObject> fish(const Json& e, const Context& c) {
  // A row without an object in second place passes an empty one, so optionsFrom still has a record
  // to read.
  const Json record = e.size() >= 2 && e[1].is_object() ? e[1] : Json::object();
  auto o = Fish::optionsFrom(record, c.drawing);
  // x is optional and is scaled only when given; y has a value in either case.
  if (o.x) *o.x *= c.k;
  o.y *= c.f;
  return Fish::create(o);
}

// Serves any type whose Options hold parent, x and y. The parent comes separately because the
// volcano goes straight into the drawing, while the windmill and the tower go into c.standing().
template <class T>
Ref<platform::DisplayObject> landmark(const Json& e, const Ref<platform::Group>& parent, const Context& c) {
  typename T::Options o;
  o.parent = parent;
  o.x = number(e, 2).value_or(0) * c.k;
  o.y = number(e, 3).value_or(0) * c.f;
  return T::create(o);
}

Ref<platform::DisplayObject> wheel(const Json& e, const Context& c) {
  Wheel::Options o;
  o.parent = c.standing();
  o.x = number(e, 2).value_or(0) * c.k;
  o.y = number(e, 3).value_or(0) * c.f;
  o.london = flag(e, 4);
  return Wheel::create(o);
}

// The jungle: a snake crossing once, and the crocodile at its five spots of the river.
Ref<platform::DisplayObject> jungle(const Json&, const Context& c) {
  snakes::Options s;
  s.parent = c.drawing;
  s.x = 500 * c.k;
  s.y = 450 * c.f;
  s.toX = 200 * c.k;
  s.toY = 300 * c.f;
  // Start and end scale with the map but the speed does not, so the crossing takes longer on a
  // larger one.
  s.speed = 32;
  s.scale = 0.75 * c.f;
  auto snake = snakes::create(s);
  snake->rotation = 20;

  crocodile::Options o;
  o.parent = c.drawing;
  // The options start with one default spot at (0, 0); left in, it would be a sixth place to
  // surface.
  o.positions.clear();
  static const crocodile::Spot spots[] = {
      {668, 235, -50, 0.6}, {690, 308, -40, 0.7}, {655, 369, -20, 0.7}, {572, 431, -20, 0.8}, {510, 525, -10, 0.9}};
  // Each spot is copied before scaling, as the table is shared by later calls and must keep its
  // unscaled numbers.
  for (auto spot : spots) {
    spot.x *= c.k;
    spot.y *= c.f;
    o.positions.push_back(spot);
  }
  crocodile::create(std::move(o));
  return snake;
}

// The mountain: the rider on its track behind a tree, a rock and a tree, ended with the drawing.
Ref<platform::DisplayObject> bike(const Json&, const Context& c) {
  mountain_bike::Options o;
  o.parent = c.drawing;
  // The track scales across only, and so do the pictures below: their y is used as written to stay
  // in line with it.
  o.path = mountain_bike::mountainTrack(c.W);
  o.speedUp = 120;
  o.speedDown = 100;
  o.spriteFolder = "res/ui2/map/";
  auto rider = mountain_bike::create(std::move(o));
  struct Scenery {
    const char* file;
    double x, y, scale;
  };
  static const Scenery pictures[] = {{"res/map2/mountain_tree.png", 402, 678, 1},
                                     {"res/map2/mountain_rock.png", 450, 475, 1},
                                     {"res/map2/mountain_tree.png", 499, 818, 1.05}};
  // Added after the rider, so that they are drawn over it and it passes behind them.
  for (const auto& p : pictures) {
    if (auto img = platform::display::newImage(c.drawing, p.file, platform::files::Dir::Resource)) {
      img->x = p.x * c.k;
      img->y = p.y;
      img->xScale = img->yScale = p.scale;
    }
  }
  // This strong capture keeps the rider alive after the function returns. Without it the last
  // reference would go here, and the Rider destructor would cancel the ride before it began.
  if (rider) c.drawing->addDestroy([rider] { rider->destroy(); });
  return nullptr;
}

Ref<platform::DisplayObject> cableCar(const Json&, const Context& c) {
  auto line = cable_car_circular::create(cable_car_circular::mountainLine(c.drawing));
  // Unlike the rider's, this hook holds the line weakly: it does not prolong its life and does
  // nothing if the line has already gone.
  c.drawing->addDestroy([w = platform::WeakRef<cable_car_circular::System>(line)] {
    if (auto l = w.lock()) l->destroy();
  });
  return nullptr;
}

}  // namespace

void install() {
  // A second call returns before registering anything.
  static bool done = false;
  if (done) return;
  done = true;
  map_nature::setKind(Pass::Below, "ship", ship);
  map_nature::setKind(Pass::Below, "fish", fish);
  map_nature::setKind(Pass::Below, "windmill",
                      [](const Json& e, const Context& c) { return landmark<Windmill>(e, c.standing(), c); });
  map_nature::setKind(Pass::Below, "pisa",
                      [](const Json& e, const Context& c) { return landmark<pisa>(e, c.standing(), c); });
  map_nature::setKind(Pass::Below, "volcano",
                      [](const Json& e, const Context& c) { return landmark<Volcano>(e, c.drawing, c); });
  map_nature::setKind(Pass::Below, "wheel", wheel);
  // One "snake" row brings the crocodile as well.
  map_nature::setKind(Pass::Below, "snake", jungle);
  // These two belong to the pass above; the kinds registered before them belong to the one below.
  map_nature::setKind(Pass::Above, "bike", bike);
  map_nature::setKind(Pass::Above, "cable_car", cableCar);
}

}  // namespace map_decor
