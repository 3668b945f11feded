/*
 * Runs the wheel overlay as a cycle: a tap spends a spin, the wheel turns, and the drawn prize is
 * credited at once but held in pending_ until its picture lands. Meanwhile the counters show the
 * stored amounts less what pending_ pays. Balance changes come back over the bus to coinsChanged,
 * which picks the spin or the buy button. prizeDialog holds whichever dialog is open, prize or
 * notification, and blocks spinning, buying and the back key until it is dismissed. Closing is
 * refused while the wheel turns.
 */
#include "economy/scene_wheel.hpp"

#include <cmath>
#include <cstdio>

#include "economy/add_coins.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/image_util.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "services/ads.hpp"
#include "services/analytics.hpp"
#include "services/notifications_handler.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
constexpr double kButtonWidth = 330, kLabelSize = 50;
constexpr platform::Ms kFadeInMs = 150, kFadeOutMs = 200;

void log(const std::string& line) { platform::console::print("scene_wheel: " + line); }
platform::Runtime& runtime() { return platform::Runtime::current(); }

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size,
                         std::string_view color) {
  return popup::centredText(parent, s, font, size, color);
}

Ref<platform::Image> image(const Ref<platform::Group>& parent, const std::string& file) {
  return platform::display::newImage(parent, file, kRes);
}

// A slow endless turn behind a picture.
Ref<platform::Image> glow(const Ref<platform::Group>& parent, double scale, platform::Ms period) {
  auto g = image(parent, "res/ui2/popup/level_completed/levelcomplete_glow.png");
  if (!g) return g;
  g->xScale = g->yScale = scale;
  platform::tweenTo(g, {prop::rotation(360)}, period).repeat(0);
  return g;
}

// Pops in from a small, clear start to the object's own scale and opacity.
void popIn(const Ref<platform::DisplayObject>& o, double fromScale, platform::Ms time, platform::Ms delay = 0,
           bool fade = true) {
  // The end values are read from the object itself, so its final scale and opacity must be set
  // before the call. A wheel at scale 0.85 with fromScale 0.2 starts at 0.17 and grows back to
  // 0.85.
  const double sx = o->xScale, sy = o->yScale, a = o->alpha;
  o->xScale = sx * fromScale;
  o->yScale = sy * fromScale;
  if (!fade) {
    platform::tweenTo(o, {prop::xScale(sx), prop::yScale(sy)}, time).delay(delay).ease(easing::inOutBack);
    return;
  }
  o->alpha = 0;
  platform::tweenTo(o, {prop::xScale(sx), prop::yScale(sy), prop::alpha(a)}, time).delay(delay).ease(easing::inOutBack);
}

bool firstSpin() { return app_settings::get(app_settings::firstSpin) == true; }

std::string clockText(int seconds) {
  char buf[32];
  // Hours are not padded and do not wrap: 3725 seconds give 1, 62 % 60 = 2 and 5, so "1:02:05".
  std::snprintf(buf, sizeof buf, "%01d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// The overlay's back handler; recognised by its type, so the overlay clears only its own.
struct BackHandler {
  platform::SceneRef<scene_wheel> scene;
  bool operator()() const {
    auto* s = scene.get();
    // When the scene is gone the key still counts as handled.
    return !s || s->onBackKey();
  }
};

}  // namespace

void scene_wheel::registerScene(platform::SceneManager& scenes) {
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_wheel>(); });
}

bool scene_wheel::open() {
  platform::SceneOptions o;
  o.isModal = true;
  o.effect = platform::SceneEffect::Fade;
  o.time = kFadeInMs;
  return runtime().scenes().showOverlay(kName, o);
}

// --- Building -------------------------------------------------------------------------------

void scene_wheel::create(const Json&) {
  const auto& area = runtime().stage().content();
  prizes = Prize::fromConfiguration();
  const int spins = coinsManager::spins();
  scale = area.width < 0.9 * 800 ? 0.25 + 0.75 * area.width / 800 : 1;

  FortuneWheelOptions wo;
  wo.parent = view();
  wo.onSpinComplete = [this](const std::shared_ptr<Prize>& p) { spinComplete(p); };
  wo.onClosed = [this](const Ref<FortuneWheel>&) { close(); };
  wheel = FortuneWheel::create(prizes, std::move(wo));
  wheel->x = area.centerX();
  wheel->y = area.height * 0.4;
  wheel->xScale = wheel->yScale = scale;

  if (firstSpin()) {
    // The top is measured before the wheel moves, because the title takes over that place. With a
    // scaled title height of 100, the title sits 20 below the old top and the wheel goes down by
    // 120.
    const auto top = wheel->contentBounds().yMin;
    dailyText = image(view(), "res/wheel/fortune_wheel_arabic.png");
    if (dailyText) {
      dailyText->name = "wheelTitle";
      dailyText->xScale = dailyText->yScale = scale;
      const double h = dailyText->height() * scale;
      dailyText->x = area.centerX();
      dailyText->y = top + 0.2 * h;
      dailyText->rotation = -5;
      wheel->y += 1.2 * h;
      popIn(dailyText, 0.1, 500);
    }
  }

  // Taken after the title's shift and before popIn shrinks the wheel to a fifth, when its bounds
  // would be too small. makeButton places each later button by this stored value.
  wheel->bottom = wheel->contentBounds().yMax;
  wheel->iconCenter = runtime().scenes().currentSceneName() == "scene_main_menu";
  popIn(wheel, 0.2, 500, 0, false);

  if (spins > 0) createSpinButton();
  else createBuySpinButton();
  // Only the first button pops in; its replacements take over the scale and opacity of the button
  // before them.
  if (spinButton) popIn(spinButton, 0.1, 600);

  // The coin counter at the top right.
  coinsGroup = platform::display::newGroup(view());
  coinsGroup->name = "coins";
  auto coin = image(coinsGroup, "res/ui2/coin_header.png");
  const double coinW = coin ? coin->width() : 60, coinH = coin ? coin->height() : 60;
  if (coin) coin->x = -coinW / 2;
  coinsText = text(coinsGroup, "", app_consts::numFont, 44, colors::white);
  coinsText->name = "coinCount";
  showCoins(shownCoins());
  coinsGroup->x = area.width - 20;
  coinsGroup->y = comm_device::safeAreaTop() + 20 + coinH / 2;

  // Attached last, when the counter and the button that coinsChanged updates have been built. hide
  // removes it.
  coinsListener_ = runtime().bus().listen(*this, coinsManager::kChangedEvent, [this](const Json& e) { coinsChanged(e); });
}

void scene_wheel::showCoins(int coins) {
  if (!coinsText) return;
  coinsText->setText(std::to_string(coins));
  auto coin = coinsGroup->child(1);
  const double coinW = coin ? coin->width() : 60;
  // The text is placed by its centre, so its x must follow each change of width to keep the gap of
  // 10 to the coin. With a coin 60 wide and a text 100 wide, x is -120 and the text ends at -70.
  coinsText->x = -coinW - 10 - coinsText->width() / 2;
}

// During a turn the store already holds the prize. With 6 spins stored and a pending prize of 2,
// the player sees 4, so the button does not give the result away before the wheel stops.
int scene_wheel::shownSpins() const {
  return coinsManager::spins() - (pending_ && pending_->spins ? *pending_->spins : 0);
}
int scene_wheel::shownCoins() const {
  return coinsManager::coins() - (pending_ && pending_->coins ? *pending_->coins : 0);
}
// spending_ covers the moment between spending the spin and the start of the wheel. A change event
// raised by the spending thus already finds a turn under way.
bool scene_wheel::turning() const { return spending_ || (wheel && wheel->isSpinning()); }

// Replaces the current button, whichever kind it is. The new one inherits scale and opacity, so a
// button swapped while faded out behind the notification dialog does not suddenly appear over it.
Ref<PopupButton> scene_wheel::makeButton(const std::string& name, Ref<platform::Group> face) {
  double alpha = 1, sx = 1, sy = 1;
  if (spinButton) {
    alpha = spinButton->alpha;
    sx = spinButton->xScale;
    sy = spinButton->yScale;
    spinButton->removeSelf();
  }
  // The ticks of a running countdown write to buttonLabel, which by now belongs to the new face,
  // so it has to stop before the new button is put up.
  if (countDown_) countDown_->cancel();
  countDown_.reset();
  PopupButtonOptions bo;
  bo.parent = view();
  bo.width = kButtonWidth;
  bo.color = "green";
  bo.iconGroup = std::move(face);
  bo.onTap = [this, name](const platform::TapEvent&) {
    if (name == "spin") spinTapped();
    else buyTapped();
    return true;
  };
  auto b = PopupButton::create(bo);
  if (!b) return b;
  b->name = name;
  b->alpha = alpha;
  b->xScale = sx;
  b->yScale = sy;
  b->x = runtime().stage().content().centerX();
  // Lets the button overlap the wheel by 10: at a height of 100 its centre is 40 below the wheel's
  // bottom and its upper edge 10 above it.
  b->y = (wheel ? wheel->bottom : 0) + b->height() / 2 - 10;
  spinButton = b;
  return b;
}

void scene_wheel::createSpinButton() {
  auto face = platform::display::newGroup(nullptr);
  buttonLabel = text(face, "تدوير", app_consts::bold, kLabelSize, colors::white);
  buttonCount = text(face, "(" + std::to_string(shownSpins()) + ")", app_consts::numFont, kLabelSize, colors::white);
  // The count reads after the word, so it stands to its left.
  const double gap = 12, total = buttonLabel->width() + gap + buttonCount->width();
  // Word and count are centred as one line. Widths of 150 and 60 with the gap make 222: the word
  // stands at 36, from -39 to 111, and the count at -81, from -111 to -51.
  buttonLabel->x = total / 2 - buttonLabel->width() / 2;
  buttonCount->x = -total / 2 + buttonCount->width() / 2;
  videoIcon.reset();
  buttonType = "spins";
  offersVideo = false;
  makeButton("spin", face);
}

void scene_wheel::setBuyLabel(const std::string& s, bool withIcon, double iconAlpha) {
  if (!buttonLabel) return;
  buttonLabel->setText(s);
  // The text is fitted before its width is used for the layout below. The room is 330 - 80 = 250,
  // or 180 when the icon stands beside it.
  comm::utils::fixTextSize(buttonLabel, kLabelSize, kButtonWidth - 80 - (withIcon ? 70 : 0), 80);
  if (videoIcon) {
    videoIcon->isVisible = withIcon;
    videoIcon->alpha = iconAlpha;
  }
  const double iconW = withIcon && videoIcon ? videoIcon->width() * videoIcon->xScale + 12 : 0;
  const double total = buttonLabel->width() + iconW;
  // The icon on the right, where the line begins; the label after it.
  if (videoIcon) videoIcon->x = total / 2 - (iconW - 12) / 2;
  buttonLabel->x = -total / 2 + buttonLabel->width() / 2;
}

// Shows one of three faces: a clock while the video cools down, the video offer, or the purchase
// offer. offersVideo records which action buyTapped takes; during the cool-down it is false, so a
// tap on the clock opens the purchase dialog.
void scene_wheel::createBuySpinButton() {
  auto face = platform::display::newGroup(nullptr);
  videoIcon = image(face, "res/ui2/icon_video_w.png");
  if (videoIcon) videoIcon->xScale = videoIcon->yScale = 0.8;
  buttonLabel = text(face, "", app_consts::bold, kLabelSize, colors::white);
  buttonCount.reset();
  buttonType = "buy";
  offersVideo = false;
  makeButton("buySpin", face);

  const auto wait = AddCoins::timeToWheelVideo();
  // The span is negative while the video's time lies ahead, hence the sign change: -90.4 becomes
  // 90.4 seconds, rounded up to a countdown of 91000 ms. No recorded time means no wait.
  const double waitSeconds = wait ? -wait->spanseconds() : 0;
  if (waitSeconds > 0) {
    countDown::Options o;
    o.totalTime = std::ceil(waitSeconds) * 1000;
    o.tickTime = 1000;
    o.onTick = [this](int left) { setBuyLabel(clockText(left), true, 0.8); };
    // Availability is asked when the wait ends, not when it starts, since a video may have been
    // loaded or lost in between.
    o.elapsedListener = [this] {
      countDown_.reset();
      if (comm_videoNetworks::isAvailable()) {
        offersVideo = true;
        setBuyLabel("تدوير", true, 1);
      } else {
        setBuyLabel("شراء تدويرة", false, 1);
      }
    };
    countDown_ = countDown::create(std::move(o));
  } else if (comm_videoNetworks::isAvailable() || turning()) {
    // During a turn the video face is shown even if no video is ready. buyTapped ignores it until
    // the wheel stops, and spinComplete then rebuilds the button if no spin is left to show.
    offersVideo = true;
    setBuyLabel("تدوير", true, 1);
  } else {
    setBuyLabel("شراء تدويرة", false, 1);
  }
}

// --- Turning --------------------------------------------------------------------------------

void scene_wheel::spinTapped() {
  if (closing || turning() || prizeDialog || !spinButton || !spinButton->enabled) return;
  if (coinsManager::spins() <= 0) return;
  spinButton->setEnabled(false);
  // The spin is spent first: a refused spend turns nothing.
  spending_ = true;
  // Daily spins are used up before the others. The choice is kept because a spin given back below
  // must return to the counter it came from.
  const bool daily = coinsManager::dailySpins() > 0;
  const bool spent = coinsManager::update(daily ? Json{{"dailySpins", -1}} : Json{{"spins", -1}});
  if (!spent) {
    spending_ = false;
    log("the spin could not be spent");
    // Tested again because the spending may have led coinsChanged to replace the button disabled
    // above.
    if (spinButton) spinButton->setEnabled(true);
    return;
  }
  // The prize is known as soon as the wheel starts, long before it stops. spending_ is cleared
  // only after this call, so turning() passes to the wheel's own state without a gap.
  auto prize = wheel->spin();
  spending_ = false;
  if (!prize) {
    log("the wheel did not turn; the spin is given back");
    coinsManager::update(daily ? Json{{"dailySpins", 1}} : Json{{"spins", 1}});
    if (spinButton) spinButton->setEnabled(true);
    return;
  }
  app_settings::set(app_settings::wheelSpinned, true);
  // Paid now, shown when its picture lands: a game ended in mid-turn loses nothing.
  if (prize->credit()) pending_ = prize;
  else log("the prize could not be paid");
}

// The two offers differ during a turn: the video has to wait, while the purchase dialog may open
// over the turning wheel.
void scene_wheel::buyTapped() {
  if (closing || prizeDialog) return;
  if (offersVideo) {
    if (turning()) return;
    app_settings::set(app_settings::VidwatchedFor, "spins");
    comm_videoNetworks::show();
    // Recorded before the button is rebuilt, because createBuySpinButton asks for the waiting time
    // at once and starts its clock from it.
    AddCoins::recordWheelVideo();
    createBuySpinButton();  // the cool-down runs from now
    return;
  }
  // Waiting for the video or without one: a spin can be bought.
  buyDialog_ = AddCoins::showBuyDialog(view());
}

void scene_wheel::coinsChanged(const Json& e) {
  if (closing) return;
  // The event carries totals, not differences, and a missing field reads as 0. With 5 spins in the
  // event and 2 pending, 3 are shown.
  const int spins = e.value("spins", 0) - (pending_ && pending_->spins ? *pending_->spins : 0);
  if (spins > 0) {
    // An existing spin button only gets a new number, which keeps its enabled state. The buy
    // button is rebuilt on each change, so cool-down and video are looked up afresh.
    if (buttonType != "spins") createSpinButton();
    else if (buttonCount) buttonCount->setText("(" + std::to_string(spins) + ")");
  } else {
    createBuySpinButton();
  }
  showCoins(e.value("coins", 0) - (pending_ && pending_->coins ? *pending_->coins : 0));
}

void scene_wheel::spinComplete(const std::shared_ptr<Prize>& prize) {
  if (spinButton) spinButton->setEnabled(true);
  // Goes by the shown count: if the last spin wins 2 spins, the store holds 2 but 0 are shown, so
  // the buy button appears. The spin button returns when the picture lands and the prize is
  // announced.
  if (shownSpins() <= 0) createBuySpinButton();
  openPrizeDialog(prize);
}

// --- The prize dialog ---------------------------------------------------------------------

void scene_wheel::openPrizeDialog(const std::shared_ptr<Prize>& prize) {
  auto d = platform::display::newGroup(view());
  d->name = "prizeDialog";
  prizeDialog = d;
  dialogKind = "prize";
  auto dim = comm::utils::createBgOverlay(d, 0.5);
  dim->name = "dim";
  auto box = platform::display::newGroup(d);
  box->name = "box";
  box->x = runtime().stage().content().centerX();
  box->y = wheel ? wheel->y : runtime().stage().content().centerY();
  box->xScale = box->yScale = scale;
  const bool hasImage = !prize->getResources().empty();
  auto frame = comm::utils::buildDialogBg(box, 625, 560, false, {}, "common", "blue");
  // On the header's band, where the dialogs put their title pictures.
  if (frame && frame->head)
    popup::headerTitle(frame, hasImage ? "res/wheel/prize_text_arabic.png" : "res/wheel/prize_text_fail_arabic.png", 1,
                       0, "scene_wheel");
  Ref<platform::Group> picture;
  if (hasImage) {
    picture = platform::display::newGroup(box);
    picture->name = "prizePicture";
    picture->y = -20;
    // The glow goes in before the prize, because dismissPrizeDialog hides the picture's first
    // child when the prize flies off.
    glow(picture, 0.6, 6000);
    prize->draw(picture);
    auto won = text(box, "لقد فـزت ب: ", app_consts::bold, 44, colors::textBlue);
    won->y = -165;
    auto what = text(box, prize->getText(), app_consts::bold, 50, colors::textBlue);
    comm::utils::fixTextSize(what, 50, 520, 80);
    what->y = 120;
    Sounds::play(Sounds::pickAward);
  } else {
    auto t1 = text(box, "لم تفز هذه المرة\n:-( ", app_consts::bold, 44, colors::textBlue);
    t1->y = -90;
    auto t2 = text(box, "حاول مرة أخرى", app_consts::bold, 44, colors::textBlue);
    t2->y = 60;
    Sounds::play(Sounds::spinBadAward);
  }

  auto face = platform::display::newGroup(nullptr);
  const char* label = hasImage ? "رائـع" : "لا بـأس";
  text(face, label, app_consts::bold, 50, colors::white);
  PopupButtonOptions bo;
  bo.parent = box;
  bo.width = 280;
  bo.color = "green";
  bo.iconGroup = face;
  // The flag sits behind a shared pointer so that copies of this handler see the same value. The
  // dialog stays up during its dismissal, and a second tap would otherwise start the flight again.
  bo.onTap = [this, prize, picture, done = std::make_shared<bool>(false)](const platform::TapEvent&) {
    if (*done) return true;  // one tap dismisses it
    *done = true;
    dismissPrizeDialog(prize, picture);
    return true;
  };
  if (auto b = PopupButton::create(bo)) {
    b->name = label;
    // Half the frame's height of 560, which centres the button on the lower edge.
    b->y = 560.0 / 2;
  }
  popIn(box, 0.3, 300);
}

// Fades the dim and sends the box away, then removes the dialog and clears prizeDialog before
// calling `then`. That order matters: afterPrizeDialog may open the notification dialog, which
// stores itself in prizeDialog.
void scene_wheel::dismissDialog(std::function<void()> then) {
  auto d = prizeDialog;
  if (!d) return;
  // Both parts are found by position, so a dialog must add its dim first and its box second, as
  // both builders do.
  auto dim = d->child(1);
  auto box = d->child(2);
  if (dim) platform::tweenTo(dim, {prop::alpha(0)}, 300);
  comm::utils::DismissOptions o;
  o.onComplete = [this, d, then = std::move(then)] {
    d->removeSelf();
    if (prizeDialog == d) prizeDialog.reset();
    if (then) then();
  };
  if (box) comm::utils::addDismissTransition(box, std::move(o));
}

void scene_wheel::dismissPrizeDialog(const std::shared_ptr<Prize>& prize, const Ref<platform::Group>& picture) {
  if (picture) {
    // The picture leaves the dialog and flies to what it adds to.
    comm::utils::changeObjGroup(picture, view());
    if (auto g = picture->child(1)) g->isVisible = false;  // the glow stays behind
    Ref<platform::DisplayObject> target = prize->spins ? Ref<platform::DisplayObject>(spinButton)
                                                       : Ref<platform::DisplayObject>(coinsGroup);
    platform::Point to{runtime().stage().content().centerX(), 0};
    // The target is measured once, before the flight. Spins fly to the button and coins to the
    // coin icon; with neither at hand the picture goes to the top centre.
    if (target) to = target->localToContent(0, 0);
    if (!prize->spins && coinsGroup && coinsGroup->child(1)) to = coinsGroup->child(1)->localToContent(0, 0);
    const double s = picture->xScale;
    // The flight overlaps itself: the picture grows by a tenth until 300 ms, travels from 300 to
    // 800, and shrinks and fades from 550 to 900. Only then is the prize announced, while the
    // dialog's own dismissal runs alongside.
    platform::tweenTo(picture, {prop::xScale(1.1 * s), prop::yScale(1.1 * s)}, 300).ease(easing::outBack);
    platform::tweenTo(picture, {prop::x(to.x), prop::y(to.y)}, 500).delay(300).ease(easing::inOutSine);
    platform::tweenTo(picture, {prop::xScale(0.2 * s), prop::yScale(0.2 * s), prop::alpha(0)}, 350)
        .delay(550)
        .ease(easing::inSine)
        .then([this, prize, picture] {
          picture->removeSelf();
          prizeLanded(prize);
        });
  } else if (pending_ == prize) {
    pending_.reset();  // nothing to show for the empty prize
  }
  dismissDialog([this] { afterPrizeDialog(); });
}

void scene_wheel::prizeLanded(const std::shared_ptr<Prize>& prize) {
  // Cleared before the announcement, because coinsChanged would otherwise still subtract the prize
  // and the counters would not move.
  if (pending_ == prize) pending_.reset();
  prize->announce();  // every listener, this overlay's counters too, reads the new counts
  Sounds::play(Sounds::coinCollect);
}

void scene_wheel::afterPrizeDialog() {
  // Read before the setting is cleared, so the notification question can follow only the first
  // prize. A setting other than an explicit false allows it.
  const bool first = firstSpin();
  app_settings::set(app_settings::firstSpin, false);
  if (first && app_configuration::get(app_configuration::showNotiInWheel) != false) openNotificationDialog();
}

// --- The notification dialog ----------------------------------------------------------------

void scene_wheel::openNotificationDialog() {
  comm_analytics::report("notiWheel", "shown", "");
  auto d = platform::display::newGroup(view());
  d->name = "notiDialog";
  // Sharing prizeDialog gives this dialog the same locks and the same dismissal as the prize
  // dialog. The back key does not close it, so the player answers with one of its two buttons.
  prizeDialog = d;
  dialogKind = "noti";
  comm::utils::createBgOverlay(d, 0.5);
  auto box = platform::display::newGroup(d);
  box->x = runtime().stage().content().centerX();
  box->y = runtime().stage().content().centerY();
  box->xScale = box->yScale = scale;
  const double W = 610, H = 500;
  auto frame = comm::utils::buildDialogBg(box, W, H, false, {}, "common", "blue");
  // The title sits on the header ribbon, inside its folds.
  auto title = text(frame ? Ref<platform::Group>(frame) : box, "مساعدات يوميّة 👍", app_consts::bold, 42, colors::white);
  if (frame && frame->head) {
    popup::onHeaderBand(title, frame, 42);
  } else {
    title->y = -H / 2 + 40;
  }
  auto art = platform::display::newGroup(box);
  art->y = -95;
  glow(art, 0.45, 6000);
  if (auto spins = image(art, "res/wheel/prize_spins.png")) spins->alpha = 0.35;
  auto body = text(box, "هل تود أن تحصل على إشعار عند توفر دولاب حظ جديد\nومساعدات أخرى؟\nإضغط سماح/Allow ",
                   app_consts::bold, 30, colors::textBlue);
  comm::utils::fixTextSize(body, 30, W - 80, 190);
  body->y = 75;

  auto button = [&](const std::string& label, const char* color, double x, std::function<void()> onTap) {
    auto face = platform::display::newGroup(nullptr);
    auto t = text(face, label, app_consts::bold, 44, colors::white);
    comm::utils::fixTextSize(t, 44, 190, 70);
    PopupButtonOptions bo;
    bo.parent = box;
    bo.width = 250;
    bo.color = color;
    bo.iconGroup = face;
    bo.onTap = [onTap = std::move(onTap)](const platform::TapEvent&) {
      onTap();
      return true;
    };
    if (auto b = PopupButton::create(bo)) {
      b->name = label;
      b->x = x;
      b->y = H / 2;
    }
  };
  // Arabic reads from the right: "no" first there.
  const bool arabic = platform::device::current().language.find("ar") != std::string::npos;
  const double right = 140, left = -140;
  button("سماح👍", "green", arabic ? left : right, [this] {
    // dialogKind serves as the one-answer lock for both buttons: the first tap clears it, and
    // later taps during the dismissal find it empty.
    if (dialogKind != "noti") return;
    dialogKind.clear();
    dismissDialog({});
    notifications_handler::setupNotifications("wheel");
    comm_analytics::report("notiWheel", "positive", "");
    close();
  });
  button("لا 👎", "red", arabic ? right : left, [this] {
    if (dialogKind != "noti") return;
    dialogKind.clear();
    dismissDialog({});
    // Undoes the fade made when the dialog opened. The other answer leaves wheel and button faded,
    // because it closes the whole overlay.
    for (Ref<platform::DisplayObject> o : {Ref<platform::DisplayObject>(wheel), Ref<platform::DisplayObject>(spinButton)})
      if (o) platform::tweenTo(o, {prop::alpha(1)}, 300);
    comm_analytics::report("notiWheel", "negative", "");
  });

  // The delay of 300 ms lets the wheel and its button fade out first.
  popIn(box, 0.3, 300, 300);
  for (Ref<platform::DisplayObject> o : {Ref<platform::DisplayObject>(wheel), Ref<platform::DisplayObject>(spinButton)})
    if (o) platform::tweenTo(o, {prop::alpha(0)}, 300);
}

// --- Showing, hiding, closing ---------------------------------------------------------------

void scene_wheel::show(platform::ScenePhase phase, const Json&) {
  auto& scenes = runtime().scenes();
  if (phase == platform::ScenePhase::Will) {
    const auto& area = runtime().stage().content();
    auto bg = imageUtil::scaleFill("res/ui2/bg.png", 512, 910, area.width, area.height);
    if (bg.image) {
      background_ = bg.image;
      // Position 1 is the bottom of the view, so the picture lies behind what create has already
      // built.
      view()->insert(1, bg.image);
      bg.image->x = area.centerX();
      bg.image->y = area.centerY();
      bg.image->alpha = 0.7;
    }
    Sounds::play(Sounds::hintAreaShow);
    if (auto* below = dynamic_cast<WheelOverlayListener*>(parentScene())) below->onWheelOverlay(true);
    return;
  }
  comm_offerwalls::refreshCoins([](int coins) { coinsManager::update(Json{{"coins", coins}}, "offerwall"); });
  scenes.overlayOnBack = BackHandler{this};
}

bool scene_wheel::onBackKey() {
  // The purchase dialog over the wheel goes first.
  if (auto d = buyDialog_.lock(); d && !d->isRemoved()) {
    // One press closes one layer. With the purchase dialog gone, the next press may close the
    // wheel, unless it turns or another dialog is open; the key is used up even then.
    d->close();
    return true;
  }
  if (!closing && !turning() && !prizeDialog) close();
  return true;
}

void scene_wheel::close() {
  if (closing || turning()) return;
  closing = true;
  auto& scenes = runtime().scenes();
  if (auto* h = scenes.overlayOnBack.target<BackHandler>(); h && h->scene == this) scenes.overlayOnBack = nullptr;
  if (spinButton) platform::tweenTo(spinButton, {prop::alpha(0)}, 200);
  if (dailyText) {
    auto t = dailyText;
    platform::tweenTo(t, {prop::alpha(0)}, 200).then([t] { t->removeSelf(); });
    dailyText.reset();
  }
  // Runs after the wheel's closing animation, when the scene may be gone or another overlay may be
  // showing, so both are checked before anything is hidden.
  auto hide = [self = platform::SceneRef<scene_wheel>(this)] {
    auto& sm = runtime().scenes();
    if (self && sm.overlay() == self.get()) sm.hideOverlay(platform::SceneEffect::Fade, kFadeOutMs);
  };
  if (wheel && !wheel->isRemoved()) wheel->destroy(hide);
  else hide();
}

void scene_wheel::hide(platform::ScenePhase phase) {
  auto& scenes = runtime().scenes();
  if (phase == platform::ScenePhase::Will) {
    // The listener goes before the pending prize is announced below, so this closing overlay does
    // not rebuild its button in response.
    if (coinsListener_) runtime().bus().removeListener(coinsListener_);
    coinsListener_ = 0;
    if (auto* h = scenes.overlayOnBack.target<BackHandler>(); h && h->scene == this) scenes.overlayOnBack = nullptr;
    if (countDown_) countDown_->cancel();
    // A prize paid and not yet shown is announced now, so the screens beneath catch up.
    if (auto p = std::move(pending_)) p->announce();
    if (auto* below = dynamic_cast<WheelOverlayListener*>(parentScene())) below->onWheelOverlay(false);
    return;
  }
  // The wheel's callbacks hold a plain pointer to this scene, so it is cancelled before the hidden
  // scenes are removed.
  if (wheel) wheel->cancel();
  scenes.removeHidden();
}
