// The board's paid hint, the video hint, the coin counter, the ask-a-friend share, the help
// that presents the footer's buttons, and the stars of dated puzzles.
#include <algorithm>

#include "board/board_footer.hpp"
#include "board/board_header.hpp"
#include "board/kit/game_message.hpp"
#include "board/scene_board.hpp"
#include "board/spotlight.hpp"
#include "economy/aches.hpp"
#include "economy/add_coins.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/share.hpp"
#include "platform/render/capture.hpp"
#include "platform/services/files.hpp"
#include "services/ads.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

// Only a null setting gives the fallback; a stored 0 comes back as 0. With the default fallback a
// key never written therefore counts as zero times shown, or as level zero.
int setting(const char* key, int fallback = 0) {
  return app_settings::get(key).is_null() ? fallback : int(app_settings::getInt(key));
}


// Saving and sharing must agree on this name and on the documents directory, as shareLevel builds
// the shared file reference from them again.
constexpr const char* kShareFile = "askfriend.jpg";

}  // namespace

// The purpose of a video lives in the settings, apart from the board's own hintVideoPending_ flag;
// both must agree before a reward is turned into a hint. Null or any other non-string value reads
// as no purpose.
std::optional<std::string> scene_board::hintVideoFor() const {
  const Json v = app_settings::get(app_settings::VidwatchedFor);
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

// --- Paid hint -----------------------------------------------------------------------------

void scene_board::hintClicked() {
  if (finished_) return;  // nothing is left to hint once the puzzle is solved
  // The price is checked before the puzzle is touched: a balance of 10 pays for the hint and drops
  // to 0, while 9 leaves the puzzle as it was.
  if (coinsManager::coins() < kHintPrice) {
    comm_videoNetworks::load();
    // Before :: the name lookup skips functions, so this AddCoins is not the member function of
    // the same name.
    AddCoins::go(view());
    return;
  }
  if (!screen_ || !screen_->exposeNext()) return;  // nothing to expose costs nothing
  Sounds::play(Sounds::hint);
  coinsManager::update(Json{{"coins", -kHintPrice}});
  // Dated puzzles and level indexes 0 to 2 do not count. The test is >=, so unlock is called again
  // for each counted hint after the third.
  if (!dated_ && levelIndex_ >= 3) {
    ++hintsCount_;
    if (hintsCount_ >= 3) Aches::unlock("hints_panic");
  }
}

// --- Coin counter -------------------------------------------------------------------------

void scene_board::onCoinsChanged(const Json& e) {
  const std::string src = e.value("src", std::string());
  // Coins still flying to the counter are already in the balance; the counter shows them as
  // they land.
  const int inFlight = src == "coinTile" ? coinsInFlight_ : 0;
  // With a balance of 57 and 3 coin tiles still flying, the counter shows 54. Sound and pulse are
  // held back too until a coinTile event arrives with nothing left in flight.
  if (header && e.contains("coins") && e["coins"].is_number()) header->setCoins(e["coins"].get<int>() - inFlight);
  if (inFlight > 0) return;
  // A video watched for a hint pays in coins first; this event then spends them through
  // hintClicked, with its usual checks of the balance and of the puzzle. The event ends here
  // either way, without the gain's sound and pulse.
  if (hintVideoPending_ && src == "video") {
    if (hintVideoFor().value_or("") == "hint") {
      // Flag and stored purpose are cleared before the hint is bought, so a coin event that
      // follows from the payment cannot ask for a second hint.
      hintVideoPending_ = false;
      app_settings::set(app_settings::VidwatchedFor, nullptr);
      hintClicked();
    }
    return;
  }
  // Only a gain is celebrated: a payment such as the hint's -10, or an event without a numeric
  // change, stops before the sound.
  const Json change = e.value("change", Json::object());
  const Json coins = change.is_object() ? change.value("coins", Json()) : Json();
  if (!coins.is_number() || coins.get<double>() <= 0) return;
  Sounds::play(src == "coinTile" ? Sounds::coinTile : Sounds::coinShow);
  pulseCoinIcon();
}

void scene_board::pulseCoinIcon() {
  if (!header || !header->coinIcon) return;
  auto icon = header->coinIcon;
  // The two relative steps cancel out (1 to 1.1 and back to 1), so the icon needs no stored
  // resting scale. The second waits 50 ms, exactly the length of the first.
  tweenTo(icon, {prop::xScale(0.1), prop::yScale(0.1)}, 50).relative();
  tweenTo(icon, {prop::xScale(-0.1), prop::yScale(-0.1)}, 50).delay(50).relative();
}

// --- Video hint ---------------------------------------------------------------------------

void scene_board::videoHintClicked() {
  const auto& ca = rt().stage().content();
  // Without a video nothing is marked as pending; loading is only started so that a later tap may
  // find one.
  if (!comm_videoNetworks::isAvailable()) {
    comm_videoNetworks::load();
    PopupOptions o;
    o.width = 450;
    o.height = 320;
    o.popupY = 0.55 * ca.height;
    o.title = "لا يتوفر فيديو الآن";
    o.titleSize = 50;
    o.text = "حاول لاحقاً";
    o.positiveText = "حسناً";
    o.closeable = true;
    popup::show(o);
    return;
  }
  // Shared by the direct path and the explanation popup. The pending flag and the purpose are set
  // before the video shows, because the coin event needs both to recognise the reward.
  auto start = platform::Owner(*this).bind([this] {
    hintVideoPending_ = true;
    app_settings::set(app_settings::VidwatchedFor, "hint");
    // A rewarded close leaves the flag and the purpose alone, since onCoinsChanged is what uses
    // them up. This works whether the coin event comes before or after the close.
    comm_videoNetworks::setCloseListener(platform::Owner(*this).bind([this](bool rewarded) {
      if (rewarded) return;
      // No reward: nothing is owed, and no later reward may turn into a hint nobody asked for.
      hintVideoPending_ = false;
      if (hintVideoFor().value_or("") == "hint") app_settings::set(app_settings::VidwatchedFor, nullptr);
    }));
    comm_videoNetworks::show();
  });
  const int shown = setting(app_settings::videoExpTimes);
  // Both limits must hold. With rewardWarnTimes at 2, the explanation shows at counts 0 and 1, and
  // the third tap starts the video directly.
  const bool warn = shown < app_configuration::number(app_configuration::rewardWarnTimes) &&
                    setting(app_settings::maxSolvedLevelKey) < app_configuration::number(app_configuration::rewardWarnMaxLevel);
  if (warn) {
    app_settings::set(app_settings::videoExpTimes, shown + 1);
    const Json text = app_configuration::get(app_configuration::rewardWarnText);
    PopupOptions o;
    o.width = 480;
    o.height = 370;
    o.popupY = 0.58 * ca.height;
    o.title = "مساعدة مجانية";
    o.titleSize = 50;
    o.text = text.is_string() ? text.get<std::string>() : "";
    o.positiveText = "حسناً";
    o.closeable = true;
    // The video starts only from the positive button; closing the popup leaves no hint pending,
    // though the explanation has already been counted.
    o.onPositive = start;
    popup::show(o);
    return;
  }
  start();
}

// --- Ask a friend -------------------------------------------------------------------------

void scene_board::shareLevel() {
  std::string text;
  // On iOS the text stays empty and the picture goes out alone.
  if (!comm_device::isiOS()) {
    const Json link = app_configuration::get(app_configuration::socialPostLinks);
    text = "ساعدني في حل السؤال\n#لعبة #بيلور_فانسك\n" + (link.is_string() ? link.get<std::string>() : "") + "\n";
  }
  Ref<platform::Image> logo;
  if (footer) {
    // The capture below takes the whole view, so the footer is hidden and the logo stands in its
    // place, hung by its top edge 4 units below the footer's top. Both changes must be undone
    // right after the capture, before the failure check can return.
    footer->isVisible = false;
    logo = platform::display::newImage(view(), "res/ui2/popup/full_logo.png", platform::files::Dir::Resource);
    if (logo) {
      logo->x = rt().stage().content().centerX();
      logo->anchorY = 0;
      logo->y = footer->top + 4;
    }
  }
  const bool saved = platform::render::saveObject(*view(), kShareFile, platform::files::Dir::Documents);
  if (footer) footer->isVisible = true;
  if (logo) logo->removeSelf();
  comm::utils::screenshotEffect();
  if (!saved) {
    platform::console::print("scene_board: the question picture could not be written");
    return;
  }
  // The text is captured by value and the scene not at all, so the share needs nothing from the
  // board once the delay is over.
  after(500, [text] {
    auto& share = platform::native::get<platform::native::Share>();
    platform::native::FileRef file{kShareFile, platform::files::Dir::Documents};
    if (comm_device::isiOS() && share.isInstalled("whatsapp")) {
      share.shareToApp("whatsapp", text, file, nullptr);
    } else {
      share.shareSheet(text, file, nullptr);
    }
  });
  // Set on the runtime's timer with an empty capture, so the callback does not touch the board. It
  // is reached only when the picture was written.
  if (!dated_ && levelIndex_ >= 3) rt().after(10000, [] { Aches::unlock("share_level"); });
}

void scene_board::shareTapped() {
  if (!app_settings::get(app_settings::shareExplained).is_null()) {
    shareLevel();
    return;
  }
  // Stored before the popup opens, so the explanation appears once; from then on a tap goes
  // straight to shareLevel.
  app_settings::set(app_settings::shareExplained, true);
  PopupOptions o;
  o.width = 460;
  o.height = 350;
  o.title = "مساعدة صديق";
  o.titleSize = 50;
  o.text = "أرسل السؤال لأصدقائك";
  o.positiveText = "حسناً";
  o.closeable = false;
  o.onPositive = platform::Owner(*this).bind([this] { shareLevel(); });
  popup::show(o);
}

// --- Help -----------------------------------------------------------------------------------

void scene_board::NotifyHints(platform::Ms showDelay, platform::Ms hideDelay) {
  if (!footer) return;
  const auto& ca = rt().stage().content();
  // The buttons wait, invisible, for their turn.
  struct Pop {
    Ref<platform::Group> button;
    platform::Ms at, time;
  };
  // Times count from showDelay. With the default 2000 the hint button pops at 3300 ms, the video
  // button at 4200 and the share button at 4300.
  const Pop pops[] = {{footer->hintButton, 1300, 300},
                      {footer->videoHintButton, 2200, 200},
                      {footer->shareButton, 2300, 200}};
  for (const auto& p : pops) {
    if (!p.button) continue;
    // The button's own scale is kept as the target, so a button laid out at 0.8 grows from 0.08
    // back to 0.8 and not to 1.
    const double sx = p.button->xScale, sy = p.button->yScale;
    std::weak_ptr<platform::Group> w = p.button;
    after(showDelay + p.at, [w, sx, sy, time = p.time] {
      auto b = w.lock();
      if (!b || b->isRemoved()) return;
      b->isVisible = true;
      b->alpha = 1;
      b->xScale = 0.1 * sx;
      b->yScale = 0.1 * sy;
      tweenTo(b, {prop::xScale(sx), prop::yScale(sy)}, time).ease(platform::easing::outBack);
    });
  }

  // Capturing ca by name copies the content area itself, not the local reference, so the values
  // outlive this call.
  after(showDelay, [this, ca] {
    if (!footer) return;
    // The dark layer with its spotlight on the footer, in front of the board.
    auto layer = spotlight = platform::display::newGroup(view());
    layer->name = "hintsHelp";
    const double footY = footer->hintButton ? footer->hintButton->localToContent(0, 0).y : footer->top + 60;
    auto light = Spotlight::create(layer, ca.centerX(), footY, 0.4);
    light->alpha = 0;
    tweenTo(light, {prop::alpha(1)}, 200).delay(500);
    // The light has narrowed by 1200 ms, just before the hint button pops at 1300, and changes
    // shape by 2200, when the video button comes. It opens up again from 3200 and the layer goes
    // at 3500.
    tweenTo(light, {Spotlight::size(0.09), Spotlight::aspect(0.33), Spotlight::edge(0.05)}, 200).delay(1000);
    tweenTo(light, {Spotlight::aspect(0.1)}, 200).delay(2000);
    std::weak_ptr<platform::Group> weakLayer = layer;
    tweenTo(light, {Spotlight::size(1), Spotlight::aspect(0.5)}, 300).delay(3200).then([this, weakLayer] {
      auto l = weakLayer.lock();
      if (!l) return;
      // A later call may have put its own layer into spotlight; only the layer that belongs to
      // this animation clears the member.
      if (spotlight == l) spotlight = nullptr;
      l->removeSelf();
    });

    GameMessage::Options m;
    m.parent = view();
    m.clickToContinue = true;
    m.fSize = 48;
    if (dated_) {
      m.width = 0.55 * ca.width;
      m.height = 300;
      m.text = "إستعمال المساعدات\nومشاهد الفيديو\nتوقف الوقت!";
    } else {
      m.width = 0.45 * ca.width;
      m.height = 200;
      m.text = "لا تنسى إستعمال المساعدات المجانية!";
    }
    hintsMessage = GameMessage::create(m);
    hintsMessage->name = "hintsMessage";
    hintsMessage->x = ca.centerX();
    hintsMessage->y = ca.centerY() + 100;
    hintsMessage->toFront();
  });
  // The maximum keeps the hiding from being set earlier than the showing: showDelay 2000 with
  // hideDelay 1000 hides at 2000. The bubble may already be gone by then, as it also closes on a
  // click.
  after(std::max(hideDelay, showDelay), [this] {
    if (hintsMessage && !hintsMessage->isRemoved()) hintsMessage->hide();
    hintsMessage = nullptr;
  });
}

void scene_board::showDailyHelp() {
  if (screen_) screen_->pause();
  PopupOptions o;
  o.width = 660;
  o.height = 520;
  o.title = "التحدّي اليومي";
  o.titleSize = 55;
  o.text =
      "كل يوم لغز جديد!\n\nلزيادة المتعة والتحدّي إجمع أكبر عدد من النجوم. أما إذا كنت ممن يفضل الإسترخاء "
      "فمن قال أن هناك \"نجوم\"!\n";
  o.textFontSize = 34;  // the long text fits the dialog's 660 x 520
  o.positiveText = "روعة";
  o.closeable = false;
  o.sound = std::string(Sounds::hintAreaShow);
  // The resume hangs on this button alone, which is why the popup must not be closeable: dismissed
  // in another way, it would leave the puzzle paused. The 5000 ms match the hideDelay given to
  // NotifyHints, so play goes on as the bubble leaves.
  o.onPositive = platform::Owner(*this).bind([this] {
    NotifyHints(0, 5000);
    dailyHelpTimer = after(5000, [this] {
      if (screen_) screen_->resume();
    });
  });
  popup::show(o);
}

// --- Stars of dated puzzles -----------------------------------------------------------------

void scene_board::AddStar(std::optional<platform::Point> from, std::optional<platform::Ms> hideDelay) {
  // Without a starting point or a stars bar the star is dropped silently, and the bar's count does
  // not change.
  if (!from || !header || !header->starsBar) return;
  Sounds::play(Sounds::star);
  auto bar = header->starsBar;
  bar->show();
  auto star = platform::display::newImage(view(), "res/daily/star_big.png", platform::files::Dir::Resource);
  auto rays = platform::display::newImage(view(), "res/daily/star_big_rays.png", platform::files::Dir::Resource);
  // The bar counts the star only on landing, and hideDelay starts from addStar's callback, not
  // from the launch. The bar may be removed at either moment, hence the two checks.
  auto landed = [bar, hideDelay] {
    if (bar->isRemoved()) return;
    bar->addStar([bar, hideDelay] {
      if (hideDelay && !bar->isRemoved()) bar->hide(*hideDelay);
    });
  };
  if (!star) {
    // The same 1000 ms as the flight (500 growing, 500 travelling), so the count moves at the
    // usual time even without the picture.
    after(1000, landed);
    return;
  }
  for (auto& o : {Ref<platform::DisplayObject>(star), Ref<platform::DisplayObject>(rays)}) {
    if (!o) continue;
    o->x = from->x;
    o->y = from->y;
    o->xScale = o->yScale = 0.4;
  }
  star->rotation = -72;
  tweenTo(star, {prop::xScale(1), prop::yScale(1), prop::rotation(0)}, 500).ease(comm::utils::overShoot);
  if (rays) tweenTo(rays, {prop::xScale(1), prop::yScale(1), prop::rotation(90)}, 500).ease(comm::utils::overShoot);
  // The bar's y is relative to the header while the star lives in the view, so the header's y is
  // added.
  const double tx = bar->x, ty = bar->y + header->y;
  // Weak references keep the tween's callback from holding the pictures alive; the star's landing
  // removes the rays as well.
  std::weak_ptr<platform::Image> ws = star, wr = rays;
  tweenTo(star, {prop::rotation(72), prop::xScale(0.4045), prop::yScale(0.4045), prop::x(tx), prop::y(ty)}, 500)
      .delay(500)
      .then([ws, wr, landed] {
                   if (auto s = ws.lock()) s->removeSelf();
                   if (auto r = wr.lock()) r->removeSelf();
                   landed();
                 });
  if (rays)
    tweenTo(rays, {prop::rotation(72), prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0.5), prop::x(tx), prop::y(ty)},
            500)
        .delay(500);
}

void scene_board::showStars(int count, std::optional<platform::Ms> hideDelay) {
  if (header && header->starsBar) header->starsBar->showStars(count, hideDelay);
}
