/*
 * Moves a small group of pictures along a line of points, one linear tween per stretch. Rider
 * creation checks the path, builds the pictures and calls start, whose timer runs the first step.
 * A step picks the neighbouring point, sets facing and pose, and starts the wheel spin and the
 * move; the move's completion advances currentIndex and steps again, and at either end a short
 * wait turns the direction round. Callbacks test isMoving and destroyed, so stop breaks the chain.
 * The image sheet and its on/off switch are shared by all riders.
 */
#include "map/decor/mountain_bike.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"

using platform::Point;
using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace mountain_bike {

namespace {

constexpr const char* kSheet = "res/ui2/map/bike.png";
constexpr const char* kFrames = "res/ui2/map/bike.json";
// The sheet's frames in order; a frame is named after its single file without ".png".
const char* const kFrameNames[] = {"bike2-body-back",   "bike2-body-front",  "bike2-wheel", "bike3-1-body",
                                   "bike3-2-body",      "bike3-wheel",       "bike5-body",  "bike5-wheel-front",
                                   "bike5-wheel-rear",  "bike6-all",         "bike8-body",  "bike8-wheel",
                                   "bike12-all"};

struct SheetState {
  bool use = true;
  std::shared_ptr<platform::ImageSheet> sheet;
};
SheetState& sheetState() {
  static SheetState s;
  return s;
}

// The sheet, loaded once per process; nullptr (and off for the run) when it fails.
std::shared_ptr<platform::ImageSheet> loadSheet() {
  auto& s = sheetState();
  // After a failed load the switch is off, so later pictures go straight to single files without
  // reading the sheet again.
  if (!s.use) return nullptr;
  if (s.sheet) return s.sheet;
  auto text = platform::files::readText(kFrames, Dir::Resource);
  // Parsing runs without exceptions: broken text yields a discarded value, which is no object and
  // so ends in the failure branch below, like a missing file.
  auto desc = text ? platform::Json::parse(*text, nullptr, false) : platform::Json();
  if (desc.is_object()) s.sheet = platform::ImageSheet::create(kSheet, Dir::Resource, desc);
  if (!s.sheet) {
    platform::console::print("⚠ Failed to load sprite sheet, falling back to individual images");
    platform::console::print(std::string("⚠ Error: ") + (desc.is_object() ? "the sheet picture does not load"
                                                                            : "no frame table beside the sheet"));
    s.use = false;
    return nullptr;
  }
  std::map<std::string, int> names;
  // Frames count from 1 in the order of kFrameNames, so "bike3-1-body", the fourth name, gets 4.
  // Reordering the names would show the wrong pictures.
  for (int i = 0; i < int(std::size(kFrameNames)); ++i) names[kFrameNames[i]] = i + 1;
  s.sheet->setFrameNames(std::move(names));
  platform::console::print("✓ Bike sprite sheet loaded successfully");
  return s.sheet;
}

// A picture of the file at w x h: the sheet's frame when there is one, else the single file.
Ref<platform::Image> sprite(const Ref<platform::Group>& parent, const std::string& folder, const std::string& file,
                            double w, double h) {
  if (auto sheet = loadSheet()) {
    // Cuts the four characters of ".png", so "bike3-wheel.png" looks up "bike3-wheel". The file
    // name must have such an ending.
    const std::string name = file.substr(0, file.size() - 4);
    if (const int i = sheet->frameIndex(name); i > 0) {
      if (auto img = platform::display::newImage(parent, sheet, i)) {
        // Frames come in their own size and are fitted by scale: one 100 wide, wanted 48 wide,
        // gets 0.48. This is why build records the scales it finds.
        img->xScale = w / img->width();
        img->yScale = h / img->height();
        return img;
      }
    }
    platform::console::print("⚠ Frame not found in sprite sheet: " + name);
  }
  return platform::display::newImage(parent, folder + file, Dir::Resource, w, h);
}


}  // namespace

const Design* design(const std::string& name) {
  static const std::map<std::string, Design> designs{
      {"bike3-1", {"bike3-1-body.png", "bike3-wheel.png", 0.972, 0.902, 0.052, 0.905, 1, 1}},
      {"bike3-2", {"bike3-2-body.png", "bike3-wheel.png", 0.978, 0.915, 0.042, 0.932, 1, 1}},
  };
  auto it = designs.find(name);
  return it == designs.end() ? nullptr : &it->second;
}

void useSpriteSheet(bool on) {
  // Only a warning: the switch is set all the same, and the next picture tries to load the sheet,
  // even after an earlier failure.
  if (on && !sheetState().sheet) platform::console::print("⚠ Warning: Sprite sheet not initialized. Call M.initSpriteSheet() first");
  sheetState().use = on;
}
bool usesSpriteSheet() { return sheetState().use; }

// As y grows downwards, a climb has a negative angle: from (0, 0) to (10, -10) gives -45.
double angleOf(Point a, Point b) {
  if (a.x == b.x && a.y == b.y) return 0;
  return std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi;
}

// The two limits differ so that a nearly upright stretch does not flip the rider back and forth.
// At -85 a rider facing left stays left, being outside -80..80, and one facing right stays right,
// not being past -90.
bool facesLeft(bool wasLeft, double a) {
  if (wasLeft) return !(a >= -80 && a <= 80);
  return a < -90 || a > 90;
}

double lean(double a, bool left) {
  double l = !left ? a * kTilt : (a > 0 ? -(a - 180) * kTilt : -(a + 180) * kTilt);
  // Beyond 60 degrees the lean fades, reaching 0 at 90, and past 90 the factor is negative and
  // turns the sign. Facing right at -75: -18.75 x 0.5 = -9.375. Facing left at -150: -7.5 x -2 =
  // 15.
  if (std::abs(a) > 60) l *= (90 - std::abs(a)) / 30;
  return std::clamp(l, -35.0, 35.0);
}

std::vector<Point> createPath(const std::vector<double>& flat) {
  std::vector<Point> out;
  // A last value without a partner is dropped, and an empty list gives no points.
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) out.push_back({flat[i], flat[i + 1]});
  return out;
}

std::shared_ptr<Rider> create(Options o) {
  if (!o.parent || o.path.empty()) {
    platform::console::print("ERROR: Bike.new requires parent and path!");
    return nullptr;
  }
  if (o.path.size() < 2) {
    platform::console::print("ERROR: Bike requires path with at least 2 points!");
    return nullptr;
  }
  auto r = std::make_shared<Rider>();
  // The path must be taken out before the options are moved as a whole; from then on path_ is the
  // track and o_.path is not used.
  r->path_ = std::move(o.path);
  r->o_ = std::move(o);
  r->bike = platform::display::newGroup(r->o_.parent);
  // Stands the group on point 1, which is where currentIndex starts and the first step sets out
  // from.
  r->bike->x = r->path_[0].x;
  r->bike->y = r->path_[0].y;
  r->build(r->currentSprite);
  r->start();
  return r;
}

// The timer and tween callbacks hold a bare this, so they are cancelled before the object goes.
// The group itself is left in its parent; destroy is what removes it.
Rider::~Rider() {
  timer_.cancel();
  move_.cancel();
  spin_.cancel();
}

void Rider::start() {
  if (destroyed || isMoving) return;
  isMoving = true;
  timer_ = platform::after(*bike, o_.startDelay, [this] {
    if (!destroyed && isMoving) step();
  });
}

void Rider::stop() {
  if (!isMoving) return;
  // currentIndex still names the last point reached, so a start after a stop in mid stretch heads
  // for the same next point.
  isMoving = false;
  timer_.cancel();
  move_.cancel();
  spin_.cancel();
  if (bike) platform::Runtime::current().tweens().cancelTarget(bike.get());
}

void Rider::destroy() {
  if (destroyed) return;
  stop();
  destroyed = true;
  if (bike) bike->removeSelf();
  // Safe to index no longer: step tests destroyed before it touches path_, and must keep doing so.
  path_.clear();
}

void Rider::build(const std::string& name) {
  const Design* d = design(name);
  // An unknown name leaves the present pictures and currentSprite as they are.
  if (!d) {
    platform::console::print("Warning: No config for " + name);
    return;
  }
  for (auto* s : {&body, &wheelFront, &wheelBack})
    if (*s) {
      (*s)->removeSelf();
      s->reset();
    }
  // With kBaseSize 24, k is 0.24 and the body box 48 by 48.
  const double k = kBaseSize / 100;
  const double wheelSide = 80 * k * kWheelScale;
  // "under": both wheels behind the body.
  wheelBack = sprite(bike, o_.spriteFolder, d->wheels, wheelSide, wheelSide);
  wheelFront = sprite(bike, o_.spriteFolder, d->wheels, wheelSide, wheelSide);
  body = sprite(bike, o_.spriteFolder, d->body, 200 * k, 200 * k);
  if (body) {
    body->anchorX = 0.5;
    // The group's origin, the point that follows the track, lies 85% down the body box at mid
    // width. The wheel offsets in pose subtract the same 0.5 and 0.85, so change them together.
    body->anchorY = 0.85;
    // Kept because pose writes whole scales from these; mirroring the current scale instead would
    // flip it anew on each call.
    bodyBase_ = {body->xScale, body->yScale};
  }
  if (wheelFront) wheelBase_ = {wheelFront->xScale, wheelFront->yScale};
  currentSprite = name;
}

void Rider::pose(double a) {
  const platform::Ms now = platform::Runtime::current().now();
  // Runs once per stretch, so the pedalling frame changes at most once a stretch, however long
  // that takes.
  if (now - lastSwitchTime_ > kPedalSwitch) {
    pedalFrame = pedalFrame == 1 ? 2 : 1;
    lastSwitchTime_ = now;
    const std::string name = "bike3-" + std::to_string(pedalFrame);
    if (name != currentSprite) build(name);
  }
  // Looked up after the possible rebuild, which changes currentSprite.
  const Design* d = design(currentSprite);
  if (!d || !body || !wheelFront || !wheelBack) {
    platform::console::print("Error: Bike sprites not loaded correctly for " + currentSprite);
    return;
  }
  const double flip = currentFlip ? -1 : 1;
  body->xScale = bodyBase_.x * flip;
  body->yScale = bodyBase_.y;
  const double W = 200 * kBaseSize / 100;
  auto place = [&](const Ref<platform::Image>& wheel, double fx, double fy) {
    // W is 48, so for "bike3-1" the front wheel sits 0.472 x 48 = 22.7 ahead of the origin and the
    // back one 21.5 behind; flip swaps the sides.
    wheel->x = (fx - 0.5) * W * flip;
    wheel->y = (fy - 0.85) * W;
    wheel->yScale = wheelBase_.y * kWheelScale;
    wheel->xScale = wheelBase_.x * kWheelScale * d->perspectiveWidth * flip;
  };
  place(wheelFront, d->frontX, d->frontY);
  place(wheelBack, d->backX, d->backY);
  bike->rotation = lean(a, currentFlip);
}

void Rider::step() {
  if (destroyed || !isMoving) return;
  const int n = int(path_.size());
  // At an end only the direction changes. currentIndex stays, so the step after the wait passes
  // both tests and rides back. This relies on a path of at least two points.
  if (goingUp && currentIndex == n) {
    goingUp = false;
    timer_ = platform::after(*bike, kTurnWait, [this] { step(); });
    return;
  }
  if (!goingUp && currentIndex == 1) {
    goingUp = true;
    timer_ = platform::after(*bike, kTurnWait, [this] { step(); });
    return;
  }
  const Point from = path_[currentIndex - 1];
  // currentIndex counts from 1, and the two end tests above keep this neighbour inside the path.
  const Point to = path_[currentIndex - 1 + (goingUp ? 1 : -1)];
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  const double speed = goingUp ? o_.speedUp : o_.speedDown;
  // The first mountain stretch at width 800 is 36.7 long and takes 306 ms at speed 120. A speed of
  // 0 or less gives 0 ms instead of a division by zero.
  const auto time = platform::Ms(std::llround(speed > 0 ? length / speed * 1000 : 0));
  const double a = angleOf(from, to);
  // Must come before pose, which mirrors and leans by currentFlip.
  currentFlip = facesLeft(currentFlip, a);
  pose(a);

  const Design* d = design(currentSprite);
  if (d && d->rotationSpeed > 0) {
    const double r = 40 * kBaseSize / 100 * kWheelScale;
    // Distance over circumference, in degrees: with r = 10.56 a stretch of 36.7 turns the wheels
    // by about 199.
    const double spin = length / (2 * std::numbers::pi * r) * 360 * d->rotationSpeed;
    spin_.cancel();
    const double sign = currentFlip ? -1 : 1;
    // The tween drives wheelRotation, which keeps growing over all stretches; the sign of this
    // stretch's facing is applied only to the pictures, so the wheels roll backwards when
    // mirrored.
    spinValue_ = platform::TweenValues::of({prop::value(wheelRotation)}, [this, sign](platform::TweenValues& v) {
      wheelRotation = v.get(prop::value);
      for (auto& w : {wheelFront, wheelBack})
        if (w) w->rotation = wheelRotation * sign;
    });
    platform::TweenParams p;
    p.values = {prop::value(wheelRotation + spin)};
    p.time = time;
    p.transition = easing::linear;
    p.owner = platform::Owner(*bike);
    spin_ = platform::Runtime::current().tweens().to(spinValue_, std::move(p));
  }
  move_ = platform::tweenTo(bike, {prop::x(to.x), prop::y(to.y)}, time).ease(easing::linear).then([this] {
    if (destroyed || !isMoving) return;
    // The index moves on only on arrival, and the next step starts from here, which keeps the ride
    // going without a timer of its own.
    currentIndex += goingUp ? 1 : -1;
    step();
  });
}

std::vector<Point> mountainTrack(double W) {
  static const double raw[] = {164, 764, 197, 748, 248, 724, 310, 706, 373, 682, 452, 663, 491, 655, 531, 644,
                               550, 629, 538, 612, 510, 600, 485, 590, 458, 583, 417, 577, 374, 573, 344, 565,
                               315, 555, 294, 544, 291, 528, 322, 514, 418, 478, 519, 435, 526, 409, 477, 396,
                               425, 389, 347, 364, 325, 348, 359, 328, 407, 314, 465, 291, 505, 283, 498, 262};
  std::vector<Point> track;
  // Pairs of x and y drawn for a width of 800. Only x is scaled: at width 1600 the first pair
  // (164, 764) becomes (328, 754).
  for (std::size_t i = 0; i + 1 < std::size(raw); i += 2) track.push_back({raw[i] * W / 800, raw[i + 1] - 10});
  return track;
}

}  // namespace mountain_bike
