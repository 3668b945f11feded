/*
 * Assembles a flag from pole, cloth and glow, and moves the cloth along the pole. create remembers
 * the cloth's raised y, its full x scale and the pole's height; the animations and upBounds start
 * from these values, not from where the cloth happens to be. rise and down first go through
 * settle, so either can be called while the other is still running. flip must keep the remembered
 * scale in step with the picture.
 */
#include "map/flag.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"

using platform::Ref;
namespace prop = platform::prop;

namespace {

constexpr const char* kFolder = "res/ui2/flags/";
constexpr std::size_t kMaxName = 128;

Ref<platform::Image> cloth(const Ref<platform::Group>& parent, const std::string& key) {
  return platform::display::newImage(parent, kFolder + key + ".png", platform::files::Dir::Resource);
}

}  // namespace

// Without dots and slashes a key stays a single name when cloth joins it to kFolder. Capitals and
// the empty string are refused as well.
bool Flag::isFlagKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxName) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

Ref<Flag> Flag::create(const Options& o) {
  auto f = std::make_shared<Flag>();
  platform::display::place(f, o.parent);

  const bool castle = !o.stick.empty();
  f->pole = platform::display::newImage(f, std::string(kFolder) + (castle ? "castle_pole.png" : "flag_pole.png"),
                                        platform::files::Dir::Resource);
  double poleW = 0;
  if (f->pole) {
    // Anchored at the bottom left and shifted by half its width, the pole stands centred on the
    // origin with its foot at y 0.
    f->pole->anchorX = 0;
    f->pole->anchorY = 1;
    poleW = f->pole->width();
    f->poleHeight_ = f->pole->height();
    f->pole->x = -poleW / 2;
    f->pole->y = 0;
    // Hidden only after being measured: "none" still places the cloth by the castle pole's size.
    if (o.stick == "none") f->pole->isVisible = false;
  }

  std::string key = o.country;
  if (!isFlagKey(key)) {
    platform::console::print("Flag: a flag key that is not [a-z0-9_-]; the default flag is shown");
    key = kDefaultCountry;
  }
  f->flag = cloth(f, key);
  if (!f->flag && !o.flagRes.empty()) {
    if (platform::files::isBareName(o.flagRes)) {
      platform::console::print("Flag: retry with options.flagRes");
      f->flag = platform::display::newImage(f, o.flagRes, platform::files::Dir::Documents);
    } else {
      platform::console::print("Flag: a flagRes that is not a bare file name; the default flag is shown");
      f->flag = cloth(f, kDefaultCountry);
    }
  }
  if (!f->flag) {
    platform::console::print("Flag: no picture for the flag " + key);
    f->removeSelf();  // the pole goes with it
    return nullptr;
  }

  auto& c = *f->flag;
  c.anchorX = 0;
  c.anchorY = 0.5;
  // The pole's x and half its width cancel out, so the cloth starts at x 1, with or without a
  // pole: -7 + 7 + 1 for one 14 wide.
  c.x = (f->pole ? f->pole->x : 0) + poleW / 2 + 1;
  // The cloth's top edge lies 5 below the pole's top: a pole of 100 and a cloth of 40 give -75. On
  // a castle pole it hangs half a cloth lower, at -55.
  c.y = -f->poleHeight_ + c.height() / 2 + 5;
  if (castle) c.y += c.height() / 2;
  c.setEffect(kEffect);
  f->clothTop_ = c.y;
  f->clothScale_ = c.xScale;

  // The glow screens what lies under it, which moves (the sea's wobble): it is laid every
  // frame, from a picture of it at its scale kept by its own group, which blends by screen.
  auto glowLayer = platform::display::newGroup(f);
  glowLayer->blendMode = platform::BlendMode::Screen;
  glowLayer->cacheDrawing = true;
  f->glow = platform::display::newImage(glowLayer, std::string(kFolder) + "glow.png", platform::files::Dir::Resource);
  if (f->glow) {
    f->glow->x = c.x + c.width() / 2;
    f->glow->y = c.y;
    f->glow->xScale = f->glow->yScale = 1.2;
  } else {
    glowLayer->removeSelf();
  }
  // The glow's group was added after the cloth and would otherwise cover it.
  f->flag->toFront();
  f->rotation = o.rotation;
  return f;
}

void Flag::settle(double clothY, double clothScale) {
  // A tween still running would overwrite the values set here on its next step.
  platform::Runtime::current().tweens().cancelTarget(flag.get());
  flag->y = clothY;
  flag->xScale = clothScale;
}

platform::Bounds Flag::upBounds() const {
  platform::Bounds b;
  if (!flag) return b;
  const double y = flag->y, xs = flag->xScale;
  // The cloth is put in its raised state just for the measurement and then restored, so a running
  // animation goes on from where it was.
  flag->y = clothTop_;
  flag->xScale = clothScale_;
  b = flag->contentBounds();
  flag->y = y;
  flag->xScale = xs;
  if (pole) {
    const auto p = pole->contentBounds();
    b = {std::min(b.xMin, p.xMin), std::min(b.yMin, p.yMin), std::max(b.xMax, p.xMax), std::max(b.yMax, p.yMax)};
  }
  return b;
}

void Flag::rise(platform::Ms delay, platform::Ms time, std::function<void()> onComplete) {
  isVisible = true;
  settle(clothTop_ + kDrop * poleHeight_, clothScale_ * kNarrow);
  if (glow) {
    // A fade left over from down would darken the glow again after alpha is reset.
    platform::Runtime::current().tweens().cancelTarget(glow.get());
    glow->alpha = 1;
  }
  platform::tweenTo(flag, {prop::y(clothTop_)}, time).ease(platform::easing::inOutSine).delay(delay);
  // The widening lasts 250 ms longer than the climb, so onComplete hangs on this tween: with the
  // default time it comes 1000 ms after the delay.
  platform::tweenTo(flag, {prop::xScale(clothScale_)}, time + 250)
      .ease(platform::easing::inSine)
      .delay(delay)
      .then(std::move(onComplete));
}

void Flag::down(platform::Ms delay, platform::Ms time, std::function<void()> onComplete) {
  settle(clothTop_, clothScale_);
  platform::tweenTo(flag, {prop::y(clothTop_ + kDrop * poleHeight_)}, time).ease(platform::easing::inOutSine).delay(delay);
  platform::tweenTo(flag, {prop::xScale(clothScale_ * kNarrow)}, time + 250)
      .ease(platform::easing::inSine)
      .delay(delay)
      .then(std::move(onComplete));
  if (glow) platform::tweenTo(glow, {prop::alpha(0)}, time).delay(delay);
}

void Flag::flip() {
  flag->x = -flag->x;
  flag->xScale = -flag->xScale;
  // Without this the next settle would turn the cloth back to its old side.
  clothScale_ = -clothScale_;
  if (pole) {
    // Since the anchor is the left edge, changing both signs leaves the pole on the same span: a
    // pole 14 wide goes from x -7 to x 7 and is drawn leftwards.
    pole->x = -pole->x;
    pole->xScale = -pole->xScale;
  }
  if (glow) glow->x = -glow->x;
}
