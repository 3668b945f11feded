/*
 * Draws the rows that close the map: a fence, the "to be continued" row and the last row. The
 * configured text decides whether the second shows a countdown or a plain message. The last row
 * begins with a strip of sea and then becomes either a button that draws a random solved level or
 * a finale with fireworks, flags and pictures. Timers and countdowns are tied to the part they
 * animate, so they end along with it.
 */
#include "map/decor/end_rows.hpp"

#include <cmath>
#include <cstdio>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/count_down.hpp"
#include "foundation/time/date.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "foundation/stores/stored_value.hpp"
#include "map/flag.hpp"
#include "map/game_map.hpp"
#include "map/scene_map.hpp"
#include "map/sea_part.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "puzzle/model/record_fields.hpp"
#include "services/analytics.hpp"
#include "ui/buttons/popup_button.hpp"

using platform::Json;
using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace end_rows {

namespace {

const platform::ContentArea& content() { return platform::Runtime::current().stage().content(); }

// Holds the function that adds birds to the finale; while it is empty the finale simply goes
// without them.
FlockMaker& flocks() {
  static FlockMaker maker;
  return maker;
}

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size,
                         double x, double y, double width = 0) {
  platform::display::TextOptions o;
  o.text = s;
  o.parent = parent;
  o.x = x;
  o.y = y;
  o.font = font;
  o.fontSize = size;
  o.width = width;
  o.align = platform::TextAlign::Center;
  return platform::display::newText(o);
}

// A line too wide for the screen in the game's fonts is scaled down to fit its share of it.
void fitWidth(const Ref<platform::Text>& t, double width) {
  if (t && t->width() > width) t->xScale = t->yScale = width / t->width();
}

// Three outcomes: nothing means the text is an ordinary message, zero also stands for a date that
// can't be read, and otherwise it is the seconds left, negative once the date has passed.
std::optional<long long> countdownSeconds(const std::string& t) {
  if (!game_map::isCountdownText(t)) return std::nullopt;
  const auto when = game_map::toBeContDate(t);
  if (!when) {
    platform::console::print("end_rows: toBeContText names a date that does not read; nothing is counted down");
    return 0;
  }
  return std::llround(std::ceil(date::diff(*when, NetworkClock::localTime()).spanseconds()));
}

int maxSolved() {
  return int(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0));
}

}  // namespace

void setFlockMaker(FlockMaker maker) { flocks() = std::move(maker); }
namespace {
void forgetFlockMaker() { flocks() = nullptr; }  // installed again with the scenery
}  // namespace
PV_TEST_RESET(forgetFlockMaker)

Remaining split(long long r) {
  // Splits into whole days and a clock below 24 hours: 93784 gives 1 day and 02:03:04. A negative
  // rest counts as zero.
  if (r < 0) r = 0;
  const long long rest = r % 86400;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", rest / 3600, (rest % 3600) / 60, rest % 60);
  return {int(r / 86400), buf};
}

std::string starsLine(int stars) { return "(وعليك تجميع " + std::to_string(stars) + " نجمة في الألغاز اليومية)"; }

// Looks up the entry numbered twice the last island plus one, so island 5 reads key "11". Without
// a numeric entry there is no answer, and the caller leaves the stars line out.
std::optional<int> starsNeeded() {
  const Json lock = app_configuration::get(app_configuration::starLockMap);
  const auto last = puzzleRecord::wholeNumber(app_configuration::get(app_configuration::lastIsland));
  if (!lock.is_object() || !last) return std::nullopt;
  auto it = lock.find(std::to_string(*last * 2 + 1));
  if (it == lock.end() || !it->is_number()) return std::nullopt;
  return int(storedValue::integer(&*it, app_configuration::starLockMap, 0, 0, 1000000, {"endRows", "the configuration"}));
}

// Fills rows from left to right and wraps once x passes W - 100. At W = 800 the step is about 114
// and a row holds 6 flags, from x 86 to 657, so 18 flags make three rows.
std::vector<platform::Point> flagSpots(double W, double h, double s, int count) {
  std::vector<platform::Point> spots;
  const double d = W / 7;
  double x = 0.75 * d, y = h - 470;
  for (int i = 0; i < count; ++i) {
    spots.push_back({x, y});
    x += d;
    if (x > W - 100) {
      x = 0.75 * d;
      y += 150 * s;
    }
  }
  return spots;
}

// The order is also that of the places and of the rising, and the list's length sets how many
// spots are computed.
const std::vector<std::string>& finaleFlags() {
  static const std::vector<std::string> keys{"morocco", "algeria", "tunisia", "libya",  "egypt",   "sudan",
                                             "yemen",   "oman",    "sa",      "uae",    "qatar",   "bahrain",
                                             "kuwait",  "iraq",    "syria",   "lebanon", "jordan", "palestine"};
  return keys;
}

void drawFenceRow(const Ref<platform::Group>& row) {
  const double mid = content().width / 2;
  for (double dx : {-160.0, 0.0, 160.0}) {
    auto fence = platform::display::newImage(row, "res/map2/wire_fence.png", Dir::Resource);
    // All three use the same picture, so if one fails to load the others would too.
    if (!fence) break;
    fence->name = "fence";
    fence->anchorY = 0;
    fence->x = mid + dx;
    fence->y = 50;
    fence->xScale = 1.3;
    fence->yScale = 1.2;
  }
}

// --- To be continued ----------------------------------------------------------------------

void ToBeCont::tick(long long r) {
  // The message form has neither of these texts, hence the checks.
  const auto left = split(r);
  if (dayCount) dayCount->setText(std::to_string(left.days));
  if (clock) clock->setText(left.clock);
}

Ref<ToBeCont> renderToBeCont(const Ref<platform::Group>& row, std::function<void()> onElapsed,
                             const ToBeContOptions& options) {
  const double W = content().width, H = content().height;
  auto c = std::make_shared<ToBeCont>();
  platform::display::place(c, row);
  c->x = W / 2;
  c->y = 0.35 * H - 100;
  const Json t = app_configuration::get(options.textMember);
  const std::string message = t.is_string() ? t.get<std::string>() : "";

  if (auto secs = countdownSeconds(message)) {
    // The date has passed or can't be read: the part comes back without content and marked empty,
    // with no band and no entrance.
    if (*secs <= 0) {
      c->empty = true;
      return c;
    }
    // The band belongs to the row and not to the part, so the entrance below doesn't hide, move or
    // scale it. It takes the part's resting position, which is why it is made before y is changed.
    c->band = platform::display::newRect(nullptr, c->x, c->y, W, 220);
    row->insert(1, c->band);
    const auto ocean = colors::toRGB(colors::oceanColor).value_or(colors::RGBA{});
    c->band->setFillColor(ocean.r, ocean.g, ocean.b, 0.25);

    c->reveal = text(c, kRevealText, app_consts::tileFont, 60, 0, -50);
    fitWidth(c->reveal, 0.92 * W);
    c->daysWord = text(c, kDaysWord, app_consts::tileFont, 70, 0, 20);
    // From the right this reads number, word, clock. Word and number grow rightwards and the clock
    // leftwards from -6, so changing digits don't run into their neighbours.
    c->daysWord->anchorX = 0;
    c->dayCount = text(c, "0", app_consts::numFont, 65, c->daysWord->width(), 20);
    c->dayCount->anchorX = 0;
    c->clock = text(c, "00:00:00", app_consts::numFont, 65, -6, 20);
    c->clock->anchorX = 1;
    if (auto n = starsNeeded()) {
      c->stars = text(c, starsLine(*n), app_consts::tileFont, 46, 0, 80);
      fitWidth(c->stars, 0.92 * W);
    }
    // Shows the true values at once instead of the zeros the texts were created with.
    c->tick(*secs);

    countDown::Options o;
    o.totalTime = double(*secs) * 1000;
    o.tickTime = 1000;
    // The part owns the countdown and the countdown owns this handler; a strong reference would
    // close the circle.
    o.onTick = [w = platform::WeakRef<ToBeCont>(c)](int r) {
      if (auto self = w.lock()) self->tick(r);
    };
    // The caller's function runs last, when the clock already shows zeros and the countdown has
    // been let go.
    o.elapsedListener = [w = platform::WeakRef<ToBeCont>(c), onElapsed = std::move(onElapsed)] {
      auto self = w.lock();
      if (!self || self->isRemoved()) return;
      self->tick(0);
      self->countDown.reset();
      if (onElapsed) onElapsed();
    };
    c->countDown = countDown::create(std::move(o));
    // Keeps its own reference, so it still works after the elapsed handler has reset the member.
    c->addFinalizeListener([cd = c->countDown] { cd->cancel(); });
  } else {
    c->message = text(c, message, app_consts::tileFont, options.messageSize, 0, 0, 0.8 * W);
  }

  // Entrance: from 0.3 H higher at half size, then a gentle beat.
  const double y = c->y;
  // Hidden for the first second, then it drops into place. The beat starts only when the entrance
  // is done, as both change the scale.
  c->isVisible = false;
  c->y = y - 0.3 * H;
  c->xScale = c->yScale = 0.5;
  platform::after(*c, 1000, [c = c.get(), y] {
    c->isVisible = true;
    auto self = std::static_pointer_cast<ToBeCont>(c->shared_from_this());
    platform::tweenTo(self, {prop::y(y), prop::xScale(1), prop::yScale(1)}, 500).ease(easing::outBack).then([c] {
      comm::utils::smoothBeating(std::static_pointer_cast<ToBeCont>(c->shared_from_this()), 1000, 1.04, 700);
    });
  });
  return c;
}

// --- The last row -------------------------------------------------------------------------

Ref<LastPart> renderLastPart(const Ref<platform::Group>& row, bool wavesOnly, const std::string& kind,
                             std::optional<double> height, FinaleDressing dressing) {
  const double W = content().width, H = content().height;
  // A given height comes first, then the row's own if it has one, then the screen's.
  const double h = height ? *height : (row && row->height() > 0 ? row->height() : H);
  // Shrinks only on clearly narrow screens: a width of 640 gives 0.8, while 760 would be 0.95 and
  // stays at 1.
  const double s = W / 800 < 0.9 ? W / 800 : 1;
  auto p = std::make_shared<LastPart>();
  platform::display::place(p, row);

  SeaPart::Options sea;
  sea.parent = p;
  sea.width = W;
  sea.height = h * s;
  if (auto strip = SeaPart::create(sea)) {
    strip->x = W / 2;
    strip->y = h / 2 + 10;
    p->waves = strip;
  }
  if (wavesOnly) return p;

  if (kind == "random") {
    // Made without a parent because the button takes it in as its icon group; the part keeps it
    // too, since the draw later writes its numbers into it.
    auto label = text(nullptr, kRandomLabel, app_consts::bold, 43, 0, -2);
    // The label keeps off the button's rounded ends: a smaller size where the font runs wider.
    constexpr double kButtonWidth = 350, kLabelRoom = kButtonWidth - 2 * 36;
    // The room is 350 - 72 = 278. The size goes down one step at a time and stops at 30, even if
    // the label is still too wide then.
    for (double size = 42; label->width() > kLabelRoom && size >= 30; --size) label->setFontSize(size);
    PopupButtonOptions b;
    b.parent = p;
    b.width = kButtonWidth;
    b.color = "green";
    b.iconGroup = label;
    b.onTap = [w = platform::WeakRef<LastPart>(p)](const platform::TapEvent&) {
      if (auto self = w.lock()) self->startDraw();
      return true;
    };
    p->button = PopupButton::create(b);
    if (p->button) p->button->name = "randomLevel";
    p->label = label;
    const Json t = app_configuration::get(app_configuration::lastPartText);
    p->text = text(p, t.is_string() ? t.get<std::string>() : "", app_consts::bold, 39, W / 2, 0, W);
    if (p->button) {
      p->button->x = W / 2;
      p->button->y = H / 2 - 30;
      // Anchored at its lower edge, so a text of several lines grows upwards and stays clear of
      // the button.
      p->text->anchorY = 1;
      p->text->y = p->button->y - p->button->getHeight() / 2 - 2;
      platform::tweenFrom(p->button, {prop::alpha(0), prop::xScale(0.1), prop::yScale(0.1), prop::y(p->button->y - 100)},
                          400)
          .delay(1000)
          .ease(easing::linear);
    }
    platform::tweenFrom(p->text, {prop::alpha(0), prop::xScale(0.1), prop::yScale(0.1)}, 400)
        .delay(1500)
        .ease(easing::linear);
    return p;
  }

  // The finale.
  Sounds::playDelayed(*p, Sounds::tada, 1000);
  // A count of 0 repeats without end; tying the timer to the part is what stops it, and what makes
  // the raw pointer valid.
  platform::after(*p, kFireworkEvery, [self = p.get()] { self->firework(); }, 0);
  // A dressing replaces the flags and pictures, but the sound and the fireworks stay. It runs
  // before the birds are added because it can still change flockY.
  if (dressing) {
    dressing(*p, W, h, s);
    if (flocks()) flocks()(p, p->flockY);
    return p;
  }
  const auto spots = flagSpots(W, h, s, int(finaleFlags().size()));
  for (std::size_t i = 0; i < finaleFlags().size(); ++i) {
    Flag::Options f;
    f.parent = p;
    f.country = finaleFlags()[i];
    if (auto flag = Flag::create(f)) {
      flag->x = spots[i].x;
      flag->y = spots[i].y;
      // Each flag gets 180 ms more than the one before: 180 for the first, 3240 for the
      // eighteenth. The pictures below wait until 4000 and 4400.
      flag->rise(platform::Ms(180 * (i + 1)));
      p->flags.push_back(flag);
    }
  }
  p->all = platform::display::newImage(p, "res/map2/all.png", Dir::Resource);
  if (p->all) {
    p->all->x = W / 2;
    p->all->y = h - 720;
    p->all->xScale = p->all->yScale = s;
    platform::tweenFrom(p->all, {prop::alpha(0), prop::xScale(0.5), prop::yScale(0.5)}, 500)
        .delay(4000)
        .ease(easing::linear);
  }
  p->allText = platform::display::newImage(p, "res/map2/allText.png", Dir::Resource);
  if (p->allText) {
    p->allText->x = W / 2;
    p->allText->y = h - 1050;
    p->allText->xScale = p->allText->yScale = s;
    platform::tweenFrom(p->allText, {prop::alpha(0), prop::xScale(2), prop::yScale(2), prop::y(p->allText->y - 100)},
                        750)
        .delay(4400)
        .ease(easing::linear);
  }
  if (flocks()) flocks()(p, 800);
  return p;
}

void LastPart::firework() {
  const double W = content().width;
  auto& r = platform::random();
  auto self = std::static_pointer_cast<LastPart>(shared_from_this());
  if (auto fw = platform::display::newEmitter(self, "fireworks.json", Dir::Resource)) {
    // Keeps 200 from both sides. On a screen narrower than 400 the upper limit is raised to 200,
    // so the range can't turn round.
    fw->x = double(r.uniformInt(200, std::max<std::int64_t>(200, std::int64_t(W) - 200)));
    fw->y = double(r.uniformInt(fireworkTop, fireworkBottom));
  }
  ++fireworks;
  // The counter goes up before the test, so a limit of 3 gives sound to the first three fireworks
  // and leaves the rest silent.
  if (fireworks <= int(app_configuration::number(app_configuration::fireSoundTimes))) Sounds::play(Sounds::fSounds);
}

// One draw per part: the flag isn't cleared here, so further taps change nothing. Parts without a
// random button have no label and return at once.
void LastPart::startDraw() {
  if (drawing || !label) return;
  drawing = true;
  comm::firebase_analytics::reportEvent("randomPuzzle");
  comm::utils::smoothBeating(label, 0, 1.05, 100);
  drawTimer = platform::Runtime::current().after(*this, kDrawTick, [this](const platform::TimerEvent& e) { drawTick(e.count); },
                              kDrawTicks);
}

// The ticks run through three stages: changing numbers up to kShownDraws, then the last number
// grows, and on the final tick its level opens.
void LastPart::drawTick(int tick) {
  auto l = std::static_pointer_cast<platform::Text>(label);
  if (!l) return;
  auto& tweens = platform::Runtime::current().tweens();
  if (tick == 1) l->setFontSize(52);
  if (tick <= kShownDraws) {
    // Picks among the solved levels; with none solved the range would be empty, so it is held at
    // level 1. The number from the last such tick is the one played.
    drawn = int(platform::random().uniformInt(1, std::max(1, maxSolved())));
    l->setText(std::to_string(drawn));
  }
  if (tick == kShownDraws + 1) {
    // The fast beat from startDraw() works on the same scale and would fight the growing.
    tweens.cancelTarget(l.get());
    platform::tweenTo(l, {prop::xScale(1.2), prop::yScale(1.2)}, 100);
  }
  if (tick == kDrawTicks) {
    tweens.cancelTarget(l.get());
    auto& scenes = platform::Runtime::current().scenes();
    // The player may have left the map while the numbers ran, so the level opens only if the map
    // is still the current scene.
    if (scenes.currentSceneName() == scene_map::kName)
      if (auto* map = dynamic_cast<scene_map*>(scenes.currentScene())) map->playGivenLevel(drawn);
  }
}

}  // namespace end_rows
