/*
 * Builds the moving scenery of the map, each piece a named group put under the caller's parent. A
 * factory loads its pictures, places them and starts tweens; what must go on afterwards is started
 * from a tween's completion callback. Tap listeners and tweens of one piece share small heap
 * values, such as a flag or a tween handle, that the callbacks keep alive. Only the cloud signs
 * and the lighthouse's fast period outlive a piece, and resetRunState puts both back.
 */
#include "map/ambient_decor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "foundation/config/colors.hpp"
#include "foundation/helpers/comm_underscore.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "map/map_sprites.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Json;
using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;

platform::Runtime& rt() { return platform::Runtime::current(); }
double contentWidth() { return rt().stage().content().width; }
int randomInt(int m, int n) { return static_cast<int>(platform::random().uniformInt(m, n)); }

// Null, after a console line, when the picture can't be made, so a caller must test the result
// before using it.
Ref<platform::Image> picture(const Ref<platform::Group>& parent, const std::string& file) {
  auto img = platform::display::newImage(parent, file, kRes);
  if (!img) platform::console::print("map decorations: no picture " + file);
  return img;
}

}  // namespace

// --- Clouds ------------------------------------------------------------------------------------

namespace Cloud {

namespace {

// The drift direction shared by all clouds of a run, each sign 1 or -1; 0 means not drawn yet.
struct Signs {
  int h = 0, v = 0;
};
Signs& signs() {
  static Signs s;
  // Both signs are drawn together, so testing h alone is enough.
  if (s.h == 0) {
    s.h = platform::random().below(2) ? 1 : -1;
    s.v = platform::random().below(2) ? 1 : -1;
  }
  return s;
}

// Takes a colour as a string for colors::toRGB or as an array of at least three numbers. Anything
// else leaves the picture's own colours.
void tint(platform::DisplayObject& o, const Json& color) {
  if (color.is_string()) {
    if (auto c = colors::toRGB(color.get<std::string>())) o.setFillColor(c->r, c->g, c->b);
  } else if (color.is_array() && color.size() >= 3 && color[0].is_number() && color[1].is_number() &&
             color[2].is_number()) {
    o.setFillColor(color[0].get<double>(), color[1].get<double>(), color[2].get<double>());
  }
}

// One cloud over its shadow, drifting once; a tap pushes it on.
void makeCloud(const Ref<platform::Group>& cluster, double x, double y, double xs, double ys, const Json& color) {
  auto cloud = platform::display::newGroup(cluster);
  cloud->name = "cloud";
  cloud->x = x;
  cloud->y = y;
  cloud->userData = Json{{"xSpeed", xs}, {"ySpeed", ys}};
  const std::string base = "res/ui2/map/cloud_small" + std::to_string(randomInt(1, 2));
  auto shadow = picture(cloud, base + "_shadow.png");
  auto img = picture(cloud, base + ".png");
  if (!img) {
    // The group was made before its pictures, so it is taken out again, with any shadow, rather
    // than left empty in the cluster.
    cloud->removeSelf();
    return;
  }
  if (shadow) {
    shadow->x = 12;
    shadow->y = img->height() - 20;
  }
  tint(*img, color);
  // Drift and push store their tween in this one handle, so a tap can cancel whichever was started
  // last.
  auto motion = std::make_shared<platform::TweenHandle>();
  auto drift = [cloud, xs, ys, motion] {
    *motion = platform::tweenTo(cloud, {prop::x(100 * xs), prop::y(100 * ys)}, kDriftTime)
                  .relative()
                  .ease(easing::linear);
  };
  drift();
  img->addTapListener([cloud, xs, ys, motion, drift](const platform::TapEvent&) {
    // Both tweens are relative; left running together they would add up. With xs 3 the push moves
    // the cloud 60 sideways, and after a pause a new drift of 300 starts from there.
    motion->cancel();
    *motion = platform::tweenTo(cloud, {prop::x(20 * xs), prop::y(2 * ys)}, kPushTime)
                  .relative()
                  .ease(easing::outBack)
                  .then([cloud, drift] { platform::after(cloud, kPushTime, drift); });
    return false;  // what lies beneath gets the tap too
  });
}

}  // namespace

int horizontalSign() { return signs().h; }
int verticalSign() { return signs().v; }

Ref<platform::Group> newCluster(const Options& o) {
  auto g = platform::display::newGroup(o.parent);
  g->name = "clouds";
  const double W = contentWidth();
  g->x = o.x ? *o.x : randomInt(int(W * 0.1), int(W * 0.9));
  g->y = o.y;
  double xs = o.xSpeed ? *o.xSpeed : horizontalSign() * randomInt(2, 6);
  // A drawn vertical speed is never greater than the horizontal one, nor than 4: with xs -3 the
  // limit is 3. A speed given by the caller is not limited.
  double ys = o.ySpeed ? *o.ySpeed
                       : verticalSign() * randomInt(0, std::min(4, static_cast<int>(std::floor(std::abs(xs)))));
  // At most 5, because each cloud of a larger cluster takes its own entry of the five in dirs.
  int count = std::clamp(o.count ? *o.count : randomInt(1, 2), 1, 5);
  // With a current level there is a single cloud at a fifth of the speed, even if the caller gave
  // count and speeds.
  if (o.hasCurrLevel) {
    count = 1;
    xs /= 5;
    ys /= 5;
  }
  struct Spot {
    double x, y;
  };
  std::vector<Spot> spots;
  if (count == 1) {
    spots.push_back({0, 0});
  } else {
    // Shuffled, so each cloud sets off from the centre in a different direction. Direction {-1, 0}
    // with jitters 30 and -50 gives the spot (-70, -50).
    std::vector<std::array<int, 2>> dirs{{1, 0}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}};
    comm_underscore::shuffle(dirs);
    for (int i = 0; i < count; ++i)
      spots.push_back({dirs[i][0] * 100.0 + randomInt(-100, 100), dirs[i][1] * 100.0 + randomInt(-100, 100)});
  }
  // The highest first, so lower clouds stand in front.
  std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
  // Each cloud gets its own factors, between 7/6 and 10/6, so the cluster slowly spreads: xs 3
  // with a draw of 3 becomes 4.5.
  for (const Spot& s : spots)
    makeCloud(g, s.x, s.y, xs * (1 + randomInt(1, 4) / 6.0), ys * (1 + randomInt(1, 4) / 6.0), o.color);
  return g;
}

}  // namespace Cloud

// --- Flocks ------------------------------------------------------------------------------------

namespace birds {

double birdScale(int lines) { return lines >= 6 ? 0.75 : lines == 5 ? 0.85 : 1.0; }

// Inverse to the width: 20000 ms at 800, 16000 ms at 1000. W must not be 0.
Ms crossTime(double W) { return static_cast<Ms>(std::lround(20000 * 800 / W)); }

Ref<platform::Group> newCluster(const Options& o) {
  auto g = platform::display::newGroup(o.parent);
  g->name = "birds";
  const int lines = o.lines ? std::max(1, *o.lines) : randomInt(3, 6);
  const bool fromLeft = o.fromLeft ? *o.fromLeft : platform::random().below(2) == 1;
  const double s = birdScale(lines), w = 120.0 * lines, W = contentWidth();
  const double px = o.parent ? o.parent->x : 0;
  g->y = o.y;
  // Long enough to carry the whole wedge off the far side. With W 800 and 4 lines, w is 480 and
  // run 1760, so a flock from the right goes from 800 to -960. Taking off px makes the start
  // independent of the parent's own x.
  const double run = W + 2 * w;
  if (fromLeft) {
    // Mirrors the whole group, so the birds face right and the later lines trail off to the left,
    // outside the screen.
    g->xScale = -1;
    g->x = -w / 2 - px;
  } else {
    g->x = W - px;
  }
  platform::tweenTo(g, {prop::x(fromLeft ? run : -run), prop::y(-120)}, crossTime(W)).relative().ease(easing::linear);

  auto sheet = map_sprites::sheet("bird");
  if (!sheet) return g;
  platform::SpriteSequence fly;
  fly.name = "fly";
  for (int f = 2; f <= 12; ++f) fly.frames.push_back(f);
  fly.frames.push_back(1);
  // One time for the whole flock, so a tap on any bird starts the pause for all. Starting at
  // -kCoolDown lets a tap at time 0 count.
  auto lastTap = std::make_shared<Ms>(-kCoolDown);
  double lineX = 0;
  // Line i holds i birds, which makes a wedge: 4 lines give 10 birds.
  for (int i = 1; i <= lines; ++i) {
    if (i > 1) lineX += 120 * s + randomInt(-20, 30);
    // Starts higher by half a step for each further bird, to keep the line about centred. At scale
    // 1 the third line starts at -120, and its birds stand at -120, -20 and 80 before jitter.
    double by = -(i - 1) * 60 * s;
    for (int j = 1; j <= i; ++j) {
      if (j > 1) by += 100 * s + randomInt(0, 40);
      // Drawn anew for each bird, so the wings don't beat in step.
      fly.time = randomInt(800, 1000);
      auto bird = platform::display::newSprite(g, sheet, {fly});
      if (!bird) continue;
      bird->name = "bird";
      bird->x = lineX;
      bird->y = by;
      bird->xScale = bird->yScale = s * (0.8 + 0.1 * randomInt(0, 2));
      bird->setSequence("fly");
      bird->play();
      // The listener belongs to the bird, so it holds a plain pointer; a Ref in it would keep the
      // bird alive through itself.
      platform::Sprite* b = bird.get();
      bird->addTapListener([b, lastTap, run](const platform::TapEvent&) {
        const Ms now = rt().clock().now();
        if (now - *lastTap < kCoolDown) return false;
        *lastTap = now;
        Sounds::play(Sounds::seagull);
        b->xScale = -b->xScale;
        // Positive x inside the group is against the flock's flight in both directions, since a
        // flock from the left is mirrored.
        platform::tweenTo(b->shared_from_this(), {prop::x(run)}, kFlyBackTime).relative().ease(easing::linear);
        return false;
      });
    }
  }
  return g;
}

}  // namespace birds

// --- Balloon -----------------------------------------------------------------------------------

namespace Balloon {

Ref<platform::Group> create(const Options& o) {
  auto g = platform::display::newGroup(o.parent);
  g->name = "balloon";
  const int n = o.n ? std::clamp(*o.n, 1, 3) : randomInt(1, 3);
  const std::string file = "res/ui2/map/balloon" + std::to_string(n) + ".png";
  // The same picture twice: first black, faint and 4 to the right as a shadow, then the balloon
  // over it.
  if (auto shade = picture(g, file)) {
    shade->setFillColor(0, 0, 0);
    shade->alpha = 0.1;
    shade->x = 4;
  }
  picture(g, file);
  g->x = o.x;
  g->y = o.y;
  // Floats in from the right edge and from lower down, swaying, then bobs for ever.
  platform::tweenTo(g, {prop::rotation(12)}, 4500).relative().ease(easing::continuousLoop).repeat(-1).delay(100);
  // tweenFrom ends at the values the group has now, so x and y must be set before it.
  platform::tweenFrom(g, {prop::x(contentWidth()), prop::y(o.y + 200)}, 8000)
      .delay(100)
      .then([g] {
        // Starts only on arrival, because the float in moves y as well.
        platform::tweenTo(g, {prop::y(20)}, 3000).relative().ease(easing::continuousLoop).repeat(-1).delay(100);
      });
  return g;
}

}  // namespace Balloon

// --- Flying dinosaur ---------------------------------------------------------------------------

namespace Dino {

Ref<platform::Group> create(const Options& o) {
  auto g = platform::display::newGroup(o.parent);
  g->name = "dino";
  auto img = picture(g, "res/map2/dino_bird.png");
  const double W = contentWidth();
  const bool mirrored = platform::random().below(2) == 1;
  g->y = o.y;
  g->x = mirrored ? 0 : W;
  if (mirrored) g->xScale = -1;
  // The targets are absolute: with W 800 the flight goes from 0 to 954, or from 800 to -154. The
  // group removes itself at the end, even when its picture is missing.
  platform::tweenTo(g, {prop::x(mirrored ? W + 154 : -154), prop::y(o.y + o.dy)}, kFlightTime)
      .ease(easing::linear)
      .then([g] { g->removeSelf(); });
  if (img) {
    // Set by the first tap, so further taps can't start the shrinking again; they are still
    // consumed.
    auto gone = std::make_shared<bool>(false);
    img->addTapListener([g, gone](const platform::TapEvent&) {
      if (*gone) return true;
      *gone = true;
      // Keeps the sign of xScale: a mirrored dinosaur shrinks to -0.3, where 0.3 would turn it
      // around on the way.
      platform::tweenTo(g, {prop::xScale(0.3 * (g->xScale < 0 ? -1 : 1)), prop::yScale(0.3)}, 300)
          .ease(easing::inBack)
          .then([g] { platform::after(g, 100, [g] { g->removeSelf(); }); });
      return true;
    });
  }
  return g;
}

}  // namespace Dino

// --- Drop tower --------------------------------------------------------------------------------

namespace Coloumn {

namespace {
// One round: wait 1500 ms, rise in 2400, wait 1000, drop in 300, then the completion callback
// starts the next. The targets are absolute, so rounds don't add up an error.
void cycle(const Ref<platform::Image>& car, double rest, double top, const std::shared_ptr<bool>& armed) {
  platform::tweenTo(car, {prop::y(top)}, 2400).delay(1500).ease(easing::inExpo).then([car, rest, top, armed] {
    platform::tweenTo(car, {prop::y(rest)}, 300)
        .delay(1000)
        .ease(easing::outExpo)
        .onStart([armed] {
          // A tap only arms the scream, which sounds at the next drop; several taps before it
          // still give one.
          if (*armed) Sounds::play(Sounds::scream);
          *armed = false;
        })
        .then([car, rest, top, armed] { cycle(car, rest, top, armed); });
  });
}
}  // namespace

Ref<platform::Group> create(const Options& o) {
  auto g = platform::display::newGroup(o.parent);
  g->name = "coloumn";
  g->x = o.x;
  g->y = o.y;
  auto tower = picture(g, "res/map2/high_thing.png");
  auto car = picture(g, "res/map2/rect.png");
  g->xScale = 1.2;
  g->yScale = 1.25;
  if (!tower || !car) return g;
  car->name = "car";
  const double h = tower->height();
  // Smaller y is higher: a tower 500 high has its car resting at 170 and rising to -110.
  const double rest = 0.34 * h, top = -0.22 * h;
  car->y = rest;
  auto armed = std::make_shared<bool>(false);
  cycle(car, rest, top, armed);
  for (const auto& part : {Ref<platform::DisplayObject>(tower), Ref<platform::DisplayObject>(car)})
    part->addTapListener([armed](const platform::TapEvent&) {
      *armed = true;
      return false;
    });
  return g;
}

}  // namespace Coloumn

// --- Lighthouse --------------------------------------------------------------------------------

namespace Lighthouse {

namespace {

// Clock time at which the fast beams end, shared by all lighthouses. At -1 the beams run at normal
// speed.
Ms& fastUntil() {
  static Ms until = -1;
  return until;
}

// One side's light. The glow values are those of the fully open beam; the defaults serve the left
// side and create changes them for the right.
struct Beam {
  Ref<platform::Image> cone, glow;
  double sign = 1;           // the right cone is mirrored
  double glowScale = 1, glowAlpha = 0.5;
  platform::Easing glowEase;
};

// Opens one beam, closes it and hands over to the other, without end. The callbacks hold beams,
// which keeps the array alive after create returns.
void sweep(const std::shared_ptr<std::array<Beam, 2>>& beams, int which) {
  Beam& b = (*beams)[which];
  if (!b.cone) return;
  const Ms T = beamTime();
  b.cone->alpha = 0.7;
  if (b.glow)
    platform::tweenTo(b.glow, {prop::xScale(b.glowScale), prop::yScale(b.glowScale), prop::alpha(b.glowAlpha)},
                      Ms(0.4 * T))
        .ease(b.glowEase);
  platform::tweenTo(b.cone, {prop::xScale(b.sign), prop::yScale(1), prop::alpha(1)}, T)
      .ease(easing::outQuad)
      .then([beams, which] {
        Beam& b = (*beams)[which];
        // Read again for the closing half, so a tap during the opening already speeds it up.
        const Ms T = beamTime();
        // The glow outlasts its cone a little. With T 1000 the cone closes from 250 to 1250 ms and
        // the glow fades from 950 to 1350, while the other beam is opening.
        if (b.glow)
          platform::tweenTo(b.glow, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, Ms(0.4 * T))
              .delay(250 + Ms(0.7 * T))
              .ease(easing::inSine);
        platform::tweenTo(b.cone, {prop::xScale(0.1 * b.sign), prop::yScale(0.55), prop::alpha(0.7)}, T)
            .delay(250)
            .ease(easing::inQuad)
            .then([beams, which] {
              (*beams)[which].cone->alpha = 0;
              // 1 - which alternates between 0 and 1.
              sweep(beams, 1 - which);
            });
      });
}

}  // namespace

Ms beamTime() { return rt().clock().now() < fastUntil() ? kFastBeamTime : kBeamTime; }

Ref<platform::Group> create(const Options& o) {
  auto g = platform::display::newGroup(o.parent);
  g->name = "lighthouse";
  g->x = o.x;
  g->y = o.y;
  // Back to front: the right glow, the building, the cones, the left glow.
  auto glowRight = picture(g, "res/map2/lighthouse_glow.png");
  auto house = picture(g, "res/map2/lighthouse.png");
  if (!house) return g;
  const double bw = house->width(), bh = house->height();
  auto beams = std::make_shared<std::array<Beam, 2>>();
  for (int i = 0; i < 2; ++i) {
    auto cone = picture(g, "res/map2/lighthouse_cone_grad.png");
    // Without both cones no sweep starts; a left cone already made stays invisible at alpha 0.
    if (!cone) return g;
    cone->name = i == 0 ? "coneLeft" : "coneRight";
    // Anchored at its right edge, the cone grows away from the lamp: to the left, or to the right
    // when the sign mirrors it.
    cone->anchorX = 1;
    cone->y = -0.5 * bh + 0.32 * cone->height();
    (*beams)[i].sign = i == 0 ? 1 : -1;
    cone->xScale = 0.1 * (*beams)[i].sign;
    cone->yScale = 0.5;
    cone->alpha = 0;
    (*beams)[i].cone = cone;
  }
  // Made last so that it lies in front of the house and the cones.
  auto glowLeft = picture(g, "res/map2/lighthouse_glow.png");
  const double glowY = (*beams)[0].cone->y;
  for (auto& [glow, gx] : {std::pair{glowLeft, -0.2 * bw}, std::pair{glowRight, 0.1 * bw}}) {
    if (!glow) continue;
    glow->x = gx;
    glow->y = glowY;
    glow->xScale = glow->yScale = 0.1;
    glow->alpha = 0;
  }
  (*beams)[0].glow = glowLeft;
  (*beams)[0].glowEase = easing::outSine;
  (*beams)[1].glow = glowRight;
  (*beams)[1].glowScale = 0.8;
  (*beams)[1].glowAlpha = 0.7;
  (*beams)[1].glowEase = easing::outQuad;
  sweep(beams, 0);
  house->addTapListener([](const platform::TapEvent&) {
    // Counted from this tap, so repeated taps move the end on but don't add up.
    fastUntil() = rt().clock().now() + kFastFor;
    return true;
  });
  return g;
}

}  // namespace Lighthouse

// --- Trees -------------------------------------------------------------------------------------

namespace Trees {

void create(const Options& o) {
  auto g = platform::display::newGroup(o.parent);
  g->name = "trees";
  for (const auto& t : o.trees) {
    // An entry is [kind, x, y]; a malformed one is skipped and the others still stand.
    if (!t.is_array() || t.size() < 3 || !t[1].is_number() || !t[2].is_number()) continue;
    // A string is read with get because dump would put quotes in the file name; the number 3 dumps
    // as 3 and gives t3.png.
    const std::string kind = t[0].is_string() ? t[0].get<std::string>() : t[0].dump();
    if (auto img = picture(g, "res/map2/small_islands/t" + kind + ".png")) {
      img->x = t[1].get<double>() * o.locFix;
      img->y = t[2].get<double>() * o.yFix;
    }
  }
}

}  // namespace Trees

namespace {
// Zero signs make the next cloud draw a new direction, and -1 ends a fast period still running.
void resetRunState() {
  Cloud::signs() = {};
  Lighthouse::fastUntil() = -1;
}
}  // namespace
PV_TEST_RESET(resetRunState)
