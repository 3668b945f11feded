/*
 * Builds the wheel from its prizes and drives a turn whose end is fixed before it begins: spin
 * picks the winner with choose, gets a rest angle from restAngle and starts two tweens of equal
 * length and easing, one turning the wheel, the other counting degrees for tick. When the turn is
 * over, endTurn folds the rotation back, keeps the tick phase for the next turn and hands the
 * prize on. The flags turning_ and closing_ and the state of turnTween_ decide whether spin, the
 * close icon and destroy may act.
 */
#include "economy/fortune_wheel.hpp"

#include <cmath>

#include "foundation/stores/app_settings.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Json;
using platform::Ref;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;

void log(const std::string& line) { platform::console::print("FortuneWheel: " + line); }

platform::Runtime& runtime() { return platform::Runtime::current(); }

// The prize drawings of wheels of 6, 7 and 8 slices are scaled down to fit their slices.
double prizeScale(std::size_t n, double k) {
  if (n == 6) return k;
  if (n == 7) return 0.95 * k;
  if (n == 8) return 0.9 * k;
  return 1;
}

}  // namespace

Ref<FortuneWheel> FortuneWheel::create(std::vector<std::shared_ptr<Prize>> prizes, FortuneWheelOptions options) {
  auto w = std::make_shared<FortuneWheel>();
  w->name = "FortuneWheel";
  w->prizes = std::move(prizes);
  w->onSpinComplete = std::move(options.onSpinComplete);
  w->onClosed_ = std::move(options.onClosed);
  if (options.parent) options.parent->insert(w);

  const double k = runtime().stage().content().height / 1422;
  w->wheel = platform::display::newGroup(w);
  w->wheel->name = "wheel";
  auto face = platform::display::newImage(w->wheel, "res/wheel/wheel_fill.png", kRes, 707 * k, 762 * k);
  // Without the face picture the layout falls back on its design height: half of 762 is 381 units,
  // times k.
  const double R = (face ? face->height() / 2 : 381 * k) - 4;

  const std::size_t n = w->prizes.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The y axis points down, so 90 degrees is the bottom, where the pointer stands. Of 8 prizes
    // the first lies there upright, the third at 180, on the left, its drawing turned by 90.
    const double a = 90 + double(i) * 360 / double(n);
    const double rad = a * M_PI / 180, dist = 0.62 * 0.85 * R;
    auto g = w->prizes[i]->draw(w->wheel);
    g->name = "prize" + std::to_string(i + 1);
    g->x = dist * std::cos(rad);
    g->y = dist * std::sin(rad);
    g->rotation = a - 90;
    g->xScale = g->yScale = prizeScale(n, k);
  }

  auto frame = platform::display::newImage(w, "res/wheel/wheel_frame_circle.png", kRes, 707 * k, 701 * k);
  const double frameW = frame ? frame->width() : 707 * k, frameH = frame ? frame->height() : 701 * k;

  w->arrow = platform::display::newImage(w, "res/wheel/wheel_pointer.png", kRes, 156 * k, 97 * k);
  if (w->arrow) {
    w->arrow->name = "arrow";
    w->arrowY_ = R - w->arrow->height() / 2 + 8;
    w->arrow->y = w->arrowY_;
  }

  w->closeIcon = platform::display::newImage(w, "res/ui2/popup/common/popup_close.png", kRes);
  if (w->closeIcon) {
    w->closeIcon->name = "close";
    if (auto c = colors::toRGB(colors::darkBlue)) w->closeIcon->setFillColor(c->r, c->g, c->b);
    w->closeIcon->x = frameW / 2 - 1.5 * w->closeIcon->width();
    w->closeIcon->y = -frameH / 2 + 1.5 * w->closeIcon->height();
    comm::utils::TouchAreaOptions area;
    area.object = w->closeIcon;
    area.parent = w;
    area.widthMult = area.heightMult = 3;
    // The area is the wheel's own: its listener goes with the wheel.
    area.onTap = [self = w.get()](const platform::TapEvent&) {
      // A tap only tells the owner; the wheel goes when destroy is called.
      if (!self->turning_ && !self->closing_ && self->onClosed_)
        self->onClosed_(std::static_pointer_cast<FortuneWheel>(self->shared_from_this()));
      return true;
    };
    comm::utils::addTouchArea(area);
  }

  return w;
}

// With weights 50, 30 and 20, draws 0 to 50 give prize 1, 51 to 80 prize 2 and 81 to 100 prize 3.
// An empty list gives 0, which is no valid winner.
int FortuneWheel::winnerOf(const std::vector<std::shared_ptr<Prize>>& prizes, int r) {
  int sum = 0;
  for (std::size_t i = 0; i < prizes.size(); ++i) {
    sum += prizes[i]->prob;
    if (sum >= r) return int(i) + 1;
  }
  return int(prizes.size());
}

int FortuneWheel::choose(const std::vector<std::shared_ptr<Prize>>& prizes) {
  const int n = int(prizes.size());
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  // A level setting that is missing or not a number counts as a new player.
  const bool early = !solved.is_number() || solved.get<double>() <= kFirstSpinMaxSolved;
  if (early && app_settings::get(app_settings::firstSpin) == true) return std::min(n, 5);
  return winnerOf(prizes, int(platform::random().uniformInt(0, 100)));
}

int FortuneWheel::restAngle(int winner, int n) {
  const double w = 360.0 / n;
  double lo, hi, middle;
  // Slice 1 lies on both sides of angle 0, so one half is picked first. With 8 slices of 45
  // degrees the rest angle is 339 to 359 or 1 to 21.
  if (winner == 1) {
    if (platform::random().real01() > 0.5) {
      lo = 360 - w / 2 + 1;
      hi = 359;
    } else {
      lo = 1;
      hi = w / 2 - 1;
    }
    middle = 0;
  } else {
    // Slice 3 of 8 has its middle at 90 and its bounds at 68.5 and 111.5, so the angle is a whole
    // number from 69 to 111.
    lo = (winner - 1.5) * w + 1;
    hi = (winner - 0.5) * w - 1;
    middle = (winner - 1) * w;
  }
  // Fractional bounds are taken inwards; a slice too narrow for that rests on its middle.
  const auto from = std::int64_t(std::ceil(lo)), to = std::int64_t(std::floor(hi));
  if (from > to) return int(std::lround(middle));
  return int(platform::random().uniformInt(from, to));
}

std::shared_ptr<Prize> FortuneWheel::spin() {
  if (prizes.empty()) {
    log("no prizes to turn for");
    return nullptr;
  }
  // The tween is asked, not turning_, because cancel clears that flag while the wheel still turns;
  // a second tween would then fight over the same rotation.
  if (turnTween_.isActive() || closing_) {
    log("a turn is still running");
    return nullptr;
  }
  const int winner = choose(prizes);
  const int theta = restAngle(winner, int(prizes.size()));
  const int turns = int(platform::random().uniformInt(7, 8));
  // Whole turns, plus the way back to rotation 0, less theta. From rotation 270 with 7 turns and
  // theta 69 this is 2520 + 90 - 69 = 2541; the wheel ends at 2811, which is 291, or 360 - 69.
  const double turn = 360.0 * turns + (360 - wheel->rotation) - theta;
  auto prize = prizes[std::size_t(winner - 1)];

  turning_ = true;
  if (closeIcon) closeIcon->alpha = 0;
  lastTick_ = 0;
  ticked_ = false;

  auto& tweens = runtime().tweens();
  // The ticks first: their last update comes before the end of the turn. Both tweens end
  // with the wheel (a wheel taken off the screen mid-turn stops ticking).
  using platform::prop::value;
  // This value runs from 0 to turn with the time and easing of the rotation, so tick receives the
  // degrees turned so far.
  tickValue_ = platform::TweenValues::of({value(0)}, [this](platform::TweenValues& v) { tick(v.get(value)); });
  platform::TweenParams ticks;
  ticks.owner = *this;
  ticks.set(value, turn);
  ticks.time = kTurnMs;
  ticks.transition = platform::easing::inOutCirc;
  tickTween_ = tweens.to(tickValue_, std::move(ticks));

  platform::TweenParams rotate;
  rotate.set(platform::prop::rotation, wheel->rotation + turn);
  rotate.time = kTurnMs;
  rotate.transition = platform::easing::inOutCirc;
  rotate.owner = *this;
  rotate.onComplete = [this, prize, turn] { endTurn(prize, turn); };
  turnTween_ = tweens.to(wheel, std::move(rotate));
  return prize;
}

void FortuneWheel::tick(double v) {
  if (!arrow) return;
  // The carried phase counts only up to the first tick of a turn: a new wheel, with phase 36,
  // ticks first after 36 degrees, then after 72 more. An update gives one tick at most, however
  // far the wheel moved in it.
  const double carried = ticked_ ? 0 : phase_;
  if (v + carried - lastTick_ >= kTickEvery) {
    lastTick_ = v;
    ticked_ = true;
    Sounds::playTick();
    arrow->y = arrowY_ + 3;
    pointerDown_ = true;
  } else if (pointerDown_) {
    // The pointer springs back on the first update that brings no tick.
    arrow->y = arrowY_;
    pointerDown_ = false;
  }
}

void FortuneWheel::endTurn(const std::shared_ptr<Prize>& prize, double turn) {
  // Keeps the rotation below one full turn, as the sum in spin expects: 2811 becomes 291.
  wheel->rotation = std::fmod(wheel->rotation, 360);
  turning_ = false;
  if (closeIcon) closeIcon->alpha = 1;
  if (arrow) arrow->y = arrowY_;
  pointerDown_ = false;
  // A turn of 2811 degrees takes phase 36 to 2847 mod 72 = 39, so the next turn ticks first after
  // 33 degrees.
  phase_ = std::fmod(phase_ + turn, kTickEvery);
  if (onSpinComplete) onSpinComplete(prize);
}

void FortuneWheel::cancel() {
  turning_ = false;
  if (closeIcon) closeIcon->alpha = 1;
}

void FortuneWheel::destroy(std::function<void()> onComplete) {
  // closing_ is never cleared, so a second call does nothing and its onComplete is dropped.
  if (closing_ || isRemoved()) return;
  closing_ = true;
  const double w = width() * xScale, h = height() * yScale;
  auto& tweens = runtime().tweens();
  auto self = std::static_pointer_cast<FortuneWheel>(shared_from_this());

  platform::TweenParams move;
  move.set(platform::prop::x, w / 2).set(platform::prop::y, iconCenter ? h / 4 : 0.85 * h);
  // The move is relative to the present place, while the scales and alpha below are end values;
  // hence two tweens.
  move.delta = true;
  move.time = 300;
  move.transition = platform::easing::inOutSine;
  tweens.to(self, std::move(move));

  platform::TweenParams shrink;
  shrink.set(platform::prop::xScale, 0.2).set(platform::prop::yScale, 0.2).set(platform::prop::alpha, 0.4);
  shrink.time = 300;
  shrink.transition = platform::easing::inOutSine;
  // Holding self keeps the wheel alive until it has been removed.
  shrink.onComplete = [self, onComplete = std::move(onComplete)] {
    self->removeSelf();
    if (onComplete) onComplete();
  };
  tweens.to(self, std::move(shrink));
}
