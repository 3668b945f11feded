/*
 * Builds and runs the home screen. create() reads the level and the kind of entry, then builds a
 * Ramadan or an island backdrop; the island may have to wait for the player's country. Either way
 * ends in showScreenElement(), which runs once and brings in the logo, buttons, slider, wheel,
 * settings button and promotion tag on the delays of one Timing. Sign-in and coin events later
 * adjust the buttons and the wheel. Calls into the account, ads and promotion modules go largely
 * through a replaceable hook table, and hide() cancels pending pieces and hands the news tag back
 * to the stage.
 */
#include "map/scene_main_menu.hpp"

#include <algorithm>

#include "account/current_user.hpp"
#include "account/progress_loader.hpp"
#include "account/sign_in.hpp"
#include "account/sign_in_utils.hpp"
#include "account/sync_manager.hpp"
#include "account/user_country.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "daily/daily_progress.hpp"
#include "economy/coins_manager.hpp"
#include "economy/wheel_button.hpp"
#include "friends/popup_player_profile.hpp"
#include "map/game_map.hpp"
#include "map/home_logo.hpp"
#include "map/map_button.hpp"
#include "map/vansk_panel.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/service.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "services/ads.hpp"
#include "services/analytics.hpp"
#include "services/apps_slider.hpp"
#include "services/crash_report.hpp"
#include "services/logo_promotion.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ms;
using platform::Ref;
using platform::WeakRef;
namespace display = platform::display;
namespace prop = platform::prop;
using platform::tweenFrom;
using platform::tweenTo;

namespace {

constexpr const char* kPlayImage = "res/ui2/home/bttn_play.png";
constexpr const char* kPlayPressedImage = "res/ui2/home/bttn_play_press.png";
constexpr const char* kWheelFill = "res/ui2/home/home_wheel_fill.png";
constexpr const char* kWheelFrame = "res/ui2/home/home_wheel_frame.png";
constexpr const char* kPlacement = "enterance";

constexpr const char* kRestoreTitle = "أهلا بك ! من جديد؟";
constexpr const char* kRestoreText1 = "اذا لعبت بيلور فانسك من قبل, يمكنك محاولة استرجاع تقدمك باللعبة!!";
constexpr const char* kRestoreText2 = "هل تريد أن تستعيد تقدمك؟";

int member(std::string_view name) { return int(app_configuration::number(name)); }

// A missing or non-text value gives an empty string, so callers compare modes without testing the
// type first.
std::string memberText(std::string_view name) {
  const Json v = app_configuration::get(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

int currentLevel() {
  return int(app_settings::getInt(app_settings::maxSolvedLevelKey)) + 1;
}

// What the scene reaches in the account, friends and ads modules; tests replace them, and the
// event islands add the Ramadan pieces.
scene_main_menu::Hooks defaultHooks() {
  // The Ramadan hooks stay empty here, which is why create() and showScreenElement() test them
  // before use.
  scene_main_menu::Hooks h;
  h.restoreProgress = [](const std::string& source) { ProgressLoader::restoreProgress(source); };
  h.signInFreshInstall = [] { social::SignIn::signInFreshInstall(); };
  h.syncWithServer = [](bool force) { UserDataSyncManager::getInstance().syncWithServer(nullptr, force); };
  h.appleSignInEnabled = [] { return AppleSignin::isEnabled(); };
  h.openProfilePopup = [] { popup_PlayerProfile::show(); };
  h.closeProfilePopup = [] { popup_PlayerProfile::close(true); };
  h.showIDFA = [](const std::string& placement) { return comm_fullscreenAds::showIDFA(placement); };
  h.promoShow = [](double y, Ms delay, std::function<void()> onTapped) {
    logoPromotion::show(y, delay, false, std::move(onTapped));
  };
  h.promoShowAgain = [] { logoPromotion::show(); };
  h.promoHide = [](Ms delay, bool remove) { logoPromotion::hide(delay, remove); };
  h.promoHideIfNoPromo = [](Ms delay) { logoPromotion::hideIfNoPromo(delay); };
  // Reading the stars loads their store, so the calendar and the map have them at hand.
  h.loadDailyStars = [] { (void)dailyProgress::getMonthsStarsArray(); };
  return h;
}
// Returned by reference and looked up again inside the timers, so a hook replaced after scheduling
// is the one that runs.
scene_main_menu::Hooks& hookTable() {
  static scene_main_menu::Hooks h = defaultHooks();
  return h;
}
void resetHooks() { hookTable() = defaultHooks(); }
PV_TEST_RESET(resetHooks)

platform::Runtime& runtime() { return platform::Runtime::current(); }
const platform::ContentArea& content() { return runtime().stage().content(); }

// The restore check that the timer of setupButtons runs; the scene may be gone by then.
bool restoreCheck(int level) {
  auto& scenes = runtime().scenes();
  if (!scenes.returnTo.empty()) return false;
  // Suppose the popup limit is 3 and the seamless limit 10: level 2 gets the popup, level 7 a
  // silent restore, level 12 nothing. Only the popup case returns true, and it does so before the
  // popup is on screen.
  if (level <= member(app_configuration::restoreSuggestPopupLevel)) {
    runtime().after(1300, [] {
      PopupOptions o;
      o.width = 640;
      o.height = 460;
      o.title = kRestoreTitle;
      // Sizes at which the title and the four lines of text fit the fixed frame.
      o.titleSize = 50;
      o.textFontSize = 36;
      o.text = std::string(kRestoreText1) + "\n" + kRestoreText2;
      o.positiveText = "نعم";
      o.negativeText = "لا";
      o.onPositive = [] {
        if (auto& fn = hookTable().restoreProgress) fn("Popup");
      };
      popup::show(o);
    });
    return true;
  }
  if (level <= member(app_configuration::restoreSeamlesslyLevel)) {
    // Two recorded "restoreKeepCurrent" events end the silent attempts.
    if (comm_eventRecorder::timesOccured("restoreKeepCurrent") < 2) {
      if (auto& fn = hookTable().restoreProgress) fn("Seamless");
    }
  }
  return false;
}

}  // namespace

scene_main_menu::Hooks& scene_main_menu::hooks() { return hookTable(); }

void scene_main_menu::registerScene() {
  auto& scenes = runtime().scenes();
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_main_menu>(); });
}

// The numbers fill Timing by position, so they must keep the order of its fields. They are delays
// in milliseconds, counted from showScreenElement(). Ramadan changes only the first one, and only
// on game entry: 300 instead of 500.
scene_main_menu::Timing scene_main_menu::timing(bool game, bool ramadan) {
  if (game) return {ramadan ? 300 : 500, 100, 3200, 2600, 200, 3500, 3500, 3500, 2600, 3700};
  return {0, 200, 500, 300, 200, 1000, 1000, 500, 2600, 1500};
}

// --- Backdrop island ---------------------------------------------------------------------

std::string scene_main_menu::islandOfPart(int p) {
  // Parts below 2 count as 2. A sea or online part borrows the island of the part before it, so if
  // part 5 is sea, part 4 is used; if that is sea as well, or does not exist, the result is empty
  // and the caller must fall back.
  p = std::max(p, 2);
  map_part* part = game_map::part(p);
  if (part && (part->island == "sea" || part->island == game_map::kOnlineIsland)) part = game_map::part(p - 1);
  return part && part->island != "sea" ? part->island : std::string();
}

// Tries three names in turn: the country when the map has an island for it, the island at the
// player's level, and last "algeria", so the result is never empty.
std::string scene_main_menu::countryIsland(const std::string& name, int level) {
  if (!name.empty() && game_map::hasIsland(name)) return name;
  std::string own = islandOfPart(game_map::getCurrentPart(level));
  return own.empty() ? "algeria" : own;
}

// Returns nullopt when the choice depends on a country that is not saved yet; the caller then has
// to look it up. Below homeUserIsland the configured mode is ignored: with 5 there, a level 3
// player gets the country's island whatever the mode says.
std::optional<std::string> scene_main_menu::chooseIsland(int level, const std::string& configured,
                                                         int homeUserIsland,
                                                         const std::optional<std::string>& savedCountry,
                                                         const std::function<int(int, int)>& pickPart) {
  const std::string mode = level < homeUserIsland ? "user" : configured;
  std::string island;
  if (mode == "curr" || mode == "current") {
    island = islandOfPart(game_map::getCurrentPart(level));
  } else if (mode == "prev") {
    // From part 1 there is nothing before it to draw from: the current part stands in.
    const int current = game_map::getCurrentPart(level);
    island = islandOfPart(current >= 2 && pickPart ? pickPart(2, current) : current);
  } else if (mode != "user" && !mode.empty()) {
    // Any other text is taken as the island's own name and passed on without asking game_map
    // whether it exists.
    return mode;
  }
  // A "current" or "prev" mode that found no island goes on to the country below, as the "user"
  // mode does.
  if (!island.empty() && mode != "user") return island;
  if (!savedCountry) return std::nullopt;
  return countryIsland(*savedCountry, level);
}

// While Facebook is not connected, "always" shows the button to everybody and "connect" only to a
// signed-in player. Once connected it shows only under "always" and only when signed out. Other
// settings hide it.
bool scene_main_menu::facebookVisible(bool connected, const std::string& fbSignin, bool signedIn) {
  if (!connected) return fbSignin == "always" || (fbSignin == "connect" && signedIn);
  return fbSignin == "always" && !signedIn;
}

// --- Lifecycle -----------------------------------------------------------------------------

void scene_main_menu::create(const Json& params) {
  level = currentLevel();
  // Must be read here: show() empties returnTo, and after that an entry from another scene would
  // look like a start of the game.
  gameEntry = runtime().scenes().returnTo.empty();
  showProfilePopup = params.is_object() && params.value("showProfilePopup", false) == true;
  // The world map model and its island cards are built once per process, on the first entry.
  game_map::count();
  // Made before the backdrop, because a backdrop builder can call showScreenElement() at once and
  // that fills this group.
  elements = display::newGroup(view());
  elements->name = "homeElements";
  // Without the hook the day is 0, which selects the island backdrop. A day from 1 to 30 also
  // needs the backdrop hook.
  const int day = hooks().ramadanDay ? hooks().ramadanDay() : 0;
  if (day >= 1 && day <= 30 && hooks().ramadanBackdrop) {
    buildRamadanBackdrop();
  } else {
    buildIslandBackdrop();
  }
  // The backdrop joined the view after the elements and would cover them.
  if (bg) bg->toBack();

  // Spins won while the screen is up turn the wheel active. Before the wheel exists the event is
  // ignored, since the timer of showDailyWheel() reads the spins itself.
  listen("OnCoinsChanged", [this](const Json& e) {
    if (wheel && e.value("spins", 0) > 0) showWheel(true);
  });
  // Harmless before the buttons exist: updateButtons() returns at once, and setupButtons() later
  // reads the state afresh.
  listen("OnFbEvent", [this](const Json&) { updateButtons(); });
  listen("SignEvent", [this](const Json& e) {
    const std::string phase = e.value("phase", "");
    if (phase == "signedIn" || phase == "signedOut") updateButtons();
  });
}

void scene_main_menu::show(platform::ScenePhase phase, const Json&) {
  auto& scenes = runtime().scenes();
  if (phase == platform::ScenePhase::Will) {
    // From home the back key leaves the game.
    scenes.returnTo.clear();
    comm_bannerNetworks::hide();
    // A banner fetched now is ready when the map or a level asks for it.
    after(500, [] {
      // Only an explicit false stops the load; a missing value still lets it happen.
      if (app_configuration::get(app_configuration::preloadBanner) != false) comm_bannerNetworks::load();
    });
    return;
  }
  // Compares solved levels with the limit less one. With a limit of 20 the stars load from 19
  // solved levels on, that is, once level 20 is the current one.
  if (currentLevel() - 1 >= member(app_configuration::starsLimitOnLevel) - 1 && hooks().loadDailyStars) {
    hooks().loadDailyStars();
  }
}

void scene_main_menu::hide(platform::ScenePhase phase) {
  if (phase == platform::ScenePhase::Will) {
    // The menu is emptied and destroyed first and its pointer dropped, then the timers are
    // cancelled so that no wheel or settings button is built into a screen that is leaving.
    if (menu_) menu_->clear();
    VanskPanel::destroy(menu_);
    menu_ = nullptr;
    wheelTimer_.cancel();
    settingsTimer_.cancel();
    // Done in this phase so that the tag and its strip no longer hang from the elements when the
    // later phase calls removeHidden().
    holdNewsTag(false);
    return;
  }
  comm::crash_report::log("scene_main_menu did hide");
  runtime().scenes().removeHidden();
  if (auto& fn = hooks().promoHideIfNoPromo) fn(2500);
}

// Nothing moves here: the profile popup is closed and onDone runs within the same call.
void scene_main_menu::hideAnimation(std::function<void()> onDone) {
  if (hooks().closeProfilePopup) hooks().closeProfilePopup();
  if (onDone) onDone();
}

// --- Backdrops ------------------------------------------------------------------------------

void scene_main_menu::buildIslandBackdrop() {
  // The country stays unset when no code is saved, and chooseIsland() may then return nothing. In
  // that case the logo, buttons and other elements wait for the country's answer too.
  const auto& ca = content();
  const std::string code = UserCountry::getCountrySavedCode();
  std::optional<std::string> country;
  if (!code.empty()) country = UserCountry::getCountryName(code);
  const auto island = chooseIsland(level, memberText(app_configuration::homeIslandMode),
                                   member(app_configuration::homeUserIsland), country, [](int lo, int hi) {
                                     return int(platform::random().uniformInt(lo, hi));
                                   });
  if (island) {
    // With no code saved, the island came from the mode alone. The lookup is started all the same,
    // but nothing here waits for it.
    if (code.empty()) UserCountry::getCountryCode(nullptr);
    bg = game_map::blurredBg2(view(), *island, ca.width, ca.height, true);
    showScreenElement();
    return;
  }
  bg = game_map::blurredBg2(view(), "", ca.width, ca.height, true);
  // The answer can arrive after the player has left, so the scene is reached through a SceneRef
  // and tested first.
  platform::SceneRef<scene_main_menu> self(this);
  UserCountry::getCountryCode([self](std::optional<std::string> found) {
    scene_main_menu* s = self.get();
    if (!s) return;
    // No country found counts as "algeria"; countryIsland() still checks that the map has such an
    // island.
    const std::string name = found ? UserCountry::getCountryName(*found) : std::string("algeria");
    s->revealCountryIsland(countryIsland(name, s->level));
  });
}

// Swaps the waiting backdrop for the country's island in steps: the image fades in until 500 ms,
// settles from a slightly larger scale between 500 and 1200, blurs from 1000 to 1500, and the
// overlay darkens from 1500 to 2000. The screen elements start their own delays at the same
// moment.
void scene_main_menu::revealCountryIsland(const std::string& island) {
  const auto& ca = content();
  if (bg) bg->removeSelf();
  bg = game_map::blurredBg2(view(), island, ca.width, ca.height, true, true);
  bg->toBack();
  if (bg->overlay) bg->overlay->alpha = 0.4;
  if (auto img = bg->island) {
    img->alpha = 0;
    tweenTo(img, {prop::alpha(1)}, 500);
    tweenFrom(img, {prop::xScale(img->xScale + 0.1), prop::yScale(img->yScale + 0.1)}, 700)
        .ease(platform::easing::outSine)
        .delay(500);
    tweenTo(img, {prop::effectHorizontalBlurSize(12), prop::effectVerticalBlurSize(12)}, 500).delay(1000);
  }
  if (bg->islandPart && bg->islandPart->natGroup) {
    for (const auto& d : bg->islandPart->natGroup->children()) {
      tweenFrom(d, {prop::xScale(d->xScale + 0.12), prop::yScale(d->yScale + 0.12)}, 700)
          .ease(platform::easing::outSine)
          .delay(500);
    }
  }
  if (bg->overlay) tweenTo(bg->overlay, {prop::alpha(0.7)}, 500).delay(1500);
  showScreenElement();
}

void scene_main_menu::buildRamadanBackdrop() {
  const auto& ca = content();
  // Set before showScreenElement(), which reads it for the delays, the logo and the lanterns.
  isRamadan = true;
  bg = hooks().ramadanBackdrop(view(), ca.width, ca.height, gameEntry);
  Sounds::play(Sounds::ramadanIntro);
  // The hook may return no backdrop; the screen elements are shown regardless.
  if (bg) {
    if (bg->overlay) bg->overlay->alpha = 0.3;
    if (auto img = bg->island) {
      img->alpha = 0;
      tweenTo(img, {prop::alpha(1)}, 1200);
      if (gameEntry) {
        // On game entry the island shrinks from 2 to 1.13 in 900 ms, then from 1000 ms eases to 1
        // with a small overshoot. The first scale tween ends before the second begins, so they do
        // not pull on the same property together.
        img->xScale = img->yScale = 2;
        tweenTo(img, {prop::xScale(1.13), prop::yScale(1.13)}, 900);
        tweenTo(img, {prop::effectHorizontalBlurSize(12), prop::effectVerticalBlurSize(12)}, 500).delay(1500);
      } else {
        tweenTo(img, {prop::xScale(1.05), prop::yScale(1.05)}, 900);
      }
      tweenTo(img, {prop::xScale(1), prop::yScale(1)}, 1000).ease(platform::easing::outBack).delay(1000);
    }
    if (bg->overlay) tweenTo(bg->overlay, {prop::alpha(0.5)}, 500).delay(gameEntry ? 1500 : 0);
  }
  showScreenElement();
}

// --- Screen elements ------------------------------------------------------------------------

void scene_main_menu::showScreenElement() {
  // A second call would build another set of buttons and timers over the first.
  if (elementsShown) return;
  elementsShown = true;
  const auto& ca = content();
  const Timing t = timing(gameEntry, isRamadan);
  showLogo(elements, t.logoDelay, ca.centerX(), 0.16 * ca.height);
  if (isRamadan) {
    if (hooks().showFanooses) hooks().showFanooses(*this, t.lanterns);
    if (hooks().showPapers) hooks().showPapers(*this, t.papers);
  }
  // Has to come before firstShow(), because it creates the button manager.
  setupButtons();
  buttonManager->firstShow(t.buttons, t.buttonStep);
  appsSlider = AppsSlider::create({elements});
  appsSlider->x = ca.centerX();
  // Keeps the slider above the bottom safe area. With content 1422 high, a slider of 100 and a
  // safe area of 34, y is 1422 - 50 - 34 = 1338.
  appsSlider->y = ca.height - 0.5 * appsSlider->height() - comm_device::safeAreaBottom();
  appsSlider->showUp(gameEntry ? 3200 : 1000);
  showDailyWheel(t.wheel);
  // Kept in a member, like the wheel's timer, so that hide() can cancel it.
  settingsTimer_ = after(t.settings, [this] { makeSettingsButton(); });
  if (hooks().promoShow) {
    const double y = (comm_device::isTall() ? 0.72 : 0.75) * ca.height;
    hooks().promoShow(y, t.promo, [] {
      comm_analytics::report("Logo", "tapped", std::to_string(member(app_configuration::promoUpdates)));
    });
    // Follows promoShow() so that a tag made during that call moves in among the elements; a piece
    // that does not exist yet is passed over.
    holdNewsTag(true);
  }
  if (showProfilePopup) {
    // The flag falls only when the timer fires. Until then it also tells setupButtons() to leave
    // out the restore check for a player who is not signed in.
    after(t.profile, [this] {
      showProfilePopup = false;
      if (hooks().openProfilePopup) hooks().openProfilePopup();
    });
  }
}

void scene_main_menu::showLogo(const Ref<platform::Group>& parent, Ms delay, double x, double y) {
  home_logo::Options o;
  o.parent = parent;
  o.delay = delay;
  o.x = x;
  o.y = y;
  o.gameEntry = gameEntry;
  o.tall = comm_device::isTall();
  o.ramadan = isRamadan;
  const home_logo::Logo logo = home_logo::show(o);
  logoGroup = logo.group;
  LletterX = logo.LletterX;
  LletterY = logo.LletterY;
  AletterX = logo.AletterX;
  AletterY = logo.AletterY;
}

// Builds the play button without placing it; the button manager does that. Either image may fail
// to load, so each one is tested before use.
void scene_main_menu::makeStartButton() {
  startButton = display::newGroup(elements);
  startButton->name = "start";
  const auto dir = platform::files::Dir::Resource;
  auto face = display::newImage(startButton, kPlayImage, dir);
  auto pressed = display::newImage(startButton, kPlayPressedImage, dir);
  if (pressed) pressed->isVisible = false;
  if (comm_device::isTall()) {
    // Both faces get the same scale, otherwise the button would change size when the press swaps
    // them.
    for (const Ref<platform::Image>& img : {face, pressed})
      if (img) {
        img->xScale = 0.95;
        img->yScale = 0.9;
      }
  }
  display::TextOptions l;
  l.parent = startButton;
  l.text = "إبــدأ";
  l.font = app_consts::tileFont;
  l.fontSize = 104;
  l.align = platform::TextAlign::Center;
  auto label = display::newText(l);
  // The listener lives on the button, so strong references to the button or its children would
  // form a cycle and keep them alive after removal.
  WeakRef<platform::Group> weakButton = startButton;
  WeakRef<platform::Text> weakLabel = label;
  WeakRef<platform::Image> weakFace = face, weakPressed = pressed;
  auto press = [=](bool down) {
    // The normal face hides only if there is a pressed one to take its place, so a missing image
    // does not leave the button blank.
    if (auto f = weakFace.lock(); f && weakPressed.lock()) f->isVisible = !down;
    if (auto p = weakPressed.lock()) p->isVisible = down;
    if (auto t = weakLabel.lock()) t->y = down ? 4 : 0;
    if (auto b = weakButton.lock()) tweenTo(b, {prop::xScale(down ? 0.98 : 1), prop::yScale(down ? 0.98 : 1)}, down ? 50 : 65);
  };
  startButton->addTouchListener([press](const platform::TouchEvent& e) {
    if (e.phase == platform::TouchPhase::Began) {
      Sounds::play(Sounds::tap);
      // A cancelled touch restores the button as well, or it would stay down when the touch is
      // taken away from it.
      press(true);
    } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
      press(false);
    }
    return true;
  });
  startButton->addTapListener([this](const platform::TapEvent&) {
    // The ad is requested before the scene change. The level is the one read in create(), and the
    // configured span is handed on with the request.
    if (level >= member(app_configuration::adsFsHomeLevel)) {
      comm_fullscreenAds::showImmediateWithSpan(kPlacement, app_configuration::number(app_configuration::adsFsSpanSec));
    }
    platform::SceneOptions o;
    o.effect = platform::SceneEffect::SlideLeft;
    o.time = 500;
    runtime().scenes().go("scene_map", o);
    return true;
  });
}

// Asks for both a native session and a stored id that is neither empty nor the local one, so a
// session without its stored user does not count as signed in.
bool scene_main_menu::signedIn() const {
  auto& auth = platform::native::get<platform::native::Auth>();
  const std::string id = CurrentUserData::getId();
  return auth.currentUser().has_value() && !id.empty() && id != CurrentUserData::kLocalId;
}

void scene_main_menu::scheduleRestoreCheck() {
  // Not bound to the scene: leaving for the map meanwhile still asks for tracking.
  platform::SceneRef<scene_main_menu> self(this);
  // Copied because the scene may have gone when the timer runs; restoreOffered is then simply not
  // recorded.
  const int lvl = level;
  runtime().after(timing(gameEntry, isRamadan).restore, [self, lvl] {
    const bool offered = restoreCheck(lvl);
    if (scene_main_menu* s = self.get()) s->restoreOffered = offered;
    // The tracking prompt gives way to the restore popup only. A silent restore returns false and
    // so does not hold it back.
    if (!offered && hookTable().showIDFA) hookTable().showIDFA(kPlacement);
  });
}

bool scene_main_menu::checkRestoreProgress() { return restoreCheck(level); }

// Settles who the player is before building the buttons, whose visibility depends on it. A session
// with an unknown id follows reinstallSignMode, a session matching the stored id gets the restore
// check, and without a session the player becomes the local user.
void scene_main_menu::setupButtons() {
  // Identity check: another signed-in identity than the stored one.
  auto& auth = platform::native::get<platform::native::Auth>();
  const auto user = auth.currentUser();
  const Json stored = app_settings::get(app_settings::userId);
  // A missing or non-text id becomes empty, so a session found on a fresh install counts as a
  // different identity.
  const std::string storedId = stored.is_string() ? stored.get<std::string>() : std::string();
  if (user && user->uid != storedId) {
    CurrentUserData::setUser(user->uid);
    const std::string mode = memberText(app_configuration::reinstallSignMode);
    if (mode == "signout") {
      auth.signOut([](const platform::native::AuthAnswer&) {});
    } else if (mode == "signin" || mode == "notify") {
      if (hooks().signInFreshInstall) hooks().signInFreshInstall();
      if (mode == "notify") {
        // A runtime timer without captures: the sync and the popup still come if the player has
        // left the home screen by then.
        runtime().after(3100, [] {
          if (hookTable().syncWithServer) hookTable().syncWithServer(true);
          if (hookTable().openProfilePopup) hookTable().openProfilePopup();
        });
      }
    }
  } else if (user) {
    scheduleRestoreCheck();
  } else {
    CurrentUserData::setUser(std::string(CurrentUserData::kLocalId));
    // A requested profile popup leaves out the check, so the restore popup cannot compete with it.
    if (!showProfilePopup) scheduleRestoreCheck();
  }

  makeStartButton();
  // The sign-in buttons; a completed sign-in reaches the scene as SignEvent.
  auto signButton = [this](Ref<SignInUtils::SignInButton> (*make)(const Ref<platform::Group>&, SignInUtils::ButtonOptions),
                           double width, double heightScale) {
    SignInUtils::ButtonOptions o;
    o.width = width;
    o.heightScale = heightScale;
    return make(elements, o);
  };
  Ref<platform::Group> google = signButton(SignInUtils::createGoogleButton, 325, 0.75);
  Ref<platform::Group> apple;
  if (hooks().appleSignInEnabled && hooks().appleSignInEnabled()) {
    apple = signButton(SignInUtils::createAppleButton, 360, 0.84);
  }
  SignInUtils::ButtonOptions fo;
  fo.width = 360;
  fo.heightScale = 0.8;
  Ref<platform::Group> facebook = SignInUtils::createFacebookButton(elements, fo);

  const auto& ca = content();
  // Read after the identity steps above, since setUser() may have changed the id it looks at.
  const bool in = signedIn();
  const bool fbConnected = app_settings::get(app_settings::fbUserLoggedIn) == true;
  VerticalButtonManager::Options mo;
  mo.parent = elements;
  mo.x = ca.centerX();
  // Leaves room below for the start button and 350 more. With content 1422 high and a button 150
  // high at scale 1, y is 1422 - 500 = 922.
  mo.y = ca.height - (350 + startButton->height() * startButton->yScale);
  buttonManager = VerticalButtonManager::create(mo);
  buttonManager->add(startButton, {"start", 15, true});
  // The starting visibility follows the same rules as updateButtons(); a change to one has to be
  // made in the other.
  if (google) buttonManager->add(google, {"google", 25, !in});
  if (apple) buttonManager->add(apple, {"apple", 25, !in});
  if (facebook) {
    buttonManager->add(facebook,
                       {"facebook", 25, facebookVisible(fbConnected, memberText(app_configuration::fbSignin), in)});
  }
}

// Applies a sign-in change to buttons already on screen. The start button's margin shrinks from
// 100 to 40 as soon as one sign-in button shows, and the layout is updated last, once visibility
// and margin are both settled.
void scene_main_menu::updateButtons() {
  if (!buttonManager) return;
  const bool in = signedIn();
  const bool fbConnected = app_settings::get(app_settings::fbUserLoggedIn) == true;
  bool anyVisible = false;
  for (const char* id : {"google", "apple"}) {
    // The Apple button exists only where its sign-in is enabled, so an id may have no entry.
    if (!buttonManager->entry(id)) continue;
    buttonManager->setVisible(id, !in, false);
    anyVisible = anyVisible || !in;
  }
  if (buttonManager->entry("facebook")) {
    const bool fb = facebookVisible(fbConnected, memberText(app_configuration::fbSignin), in);
    buttonManager->setVisible("facebook", fb, false);
    anyVisible = anyVisible || fb;
  }
  buttonManager->setMargin("start", anyVisible ? 40 : 100, false);
  buttonManager->updateLayout();
}

// --- Daily wheel and settings ----------------------------------------------------------------

void scene_main_menu::showDailyWheel(Ms delay) {
  // The spins are read when the timer fires, so a spin won during the delay is counted.
  wheelTimer_ = after(delay, [this] { showWheel(coinsManager::spins() > 0); });
}

// Builds the wheel, or replaces it when its active state changes; a call with the same state does
// nothing. Only the first wheel makes an entrance, so a replacement appears in place.
void scene_main_menu::showWheel(bool active) {
  bool entrance = wheelsMade_ == 0;
  if (wheel) {
    if (wheelActive == active) return;
    wheel->removeSelf();
    wheel = nullptr;
    entrance = false;
  }
  ++wheelsMade_;
  wheelActive = active;
  const auto& ca = content();
  // The side is drawn with the first wheel only, so a replacement stays at the same edge.
  if (wheelsMade_ == 1) wheelOnLeft = platform::random().uniformInt(1, 100) < member(app_configuration::wheelToLeft);
  wheel = display::newGroup(elements);
  wheel->name = "wheel";
  wheel->x = wheelOnLeft ? 0 : ca.width;
  // Scales with the content: 850 at a height of 1422, 425 at 711.
  wheel->y = ca.height * 850 / 1422;
  const auto dir = platform::files::Dir::Resource;
  auto disc = display::newImage(wheel, kWheelFill, dir);
  auto frame = display::newImage(wheel, kWheelFrame, dir);
  if (entrance) {
    // The wheel crosses from the opposite edge while it drops half a screen with a bounce.
    tweenFrom(wheel, {prop::x(wheelOnLeft ? ca.width : 0)}, 650).ease(platform::easing::inOutSine);
    tweenFrom(wheel, {prop::y(wheel->y - ca.height / 2)}, 650).ease(platform::easing::outBounce).delay(100);
  }
  if (disc) {
    // The turn is relative, so each repeat adds a full circle to the current angle and the spin
    // never jumps. A wheel on the left turns the opposite way.
    tweenTo(disc, {prop::rotation(wheelOnLeft ? -360 : 360)}, 4000)
        .relative()
        .ease(platform::easing::linear)
        .repeat(-1)
        .delay(150);
  }
  const int openAt = member(app_configuration::enableWheelAt);
  if (level < openAt) {
    if (disc) {
      // Below the opening level the wheel keeps its colours for 3 seconds, then fades to grey over
      // 500 ms; the frame turns grey in one step at the same moment.
      disc->setEffect("filter.desaturate").params["intensity"] = 0;
      tweenTo(disc, {prop::effectIntensity(1)}, 500).delay(3000);
    }
    if (frame) {
      // The wheel can be replaced within those 3 seconds, so the timer holds the frame weakly.
      WeakRef<platform::Image> weakFrame = frame;
      after(3000, [weakFrame] {
        if (auto f = weakFrame.lock()) f->setEffect("filter.desaturate").params["intensity"] = 1;
      });
    }
  }
  // From the opening level the wheel overlay, below it the popup naming that level.
  wheel->addTapListener([](const platform::TapEvent&) {
    WheelButton::open();
    return true;
  });
}

void scene_main_menu::makeSettingsButton() {
  // The menu hides the promotion tag while it is open and brings it back when it closes.
  auto button = VanskPanel::addSettingsButton(*this, true, [](bool opening) {
    auto& h = hookTable();
    if (opening && h.promoHide) h.promoHide(0, false);
    if (!opening && h.promoShowAgain) h.promoShowAgain();
  });
  settingsButton = button;
  // Kept so that hide() can clear and destroy the menu this button opens.
  menu_ = VanskPanel::current();
  // The menu builds in the view; its sheet, panel and button join the other elements, so a
  // popup opened before them still covers them.
  if (menu_) {
    // The order of insertion sets the stacking: the dark sheet, the panel over it, and then the
    // button on top.
    for (const Ref<platform::DisplayObject>& part : {Ref<platform::DisplayObject>(menu_->sceneDark),
                                                     Ref<platform::DisplayObject>(menu_->panel)})
      if (part) elements->insert(part);
  }
  if (button) elements->insert(button);
}

// The news tag and its strip live on the stage's top layer, so they can stay a moment after
// the home screen has gone. While the home screen shows they stand among its elements, under
// its popups and under any overlay; they go back to the top layer, in the same place, when
// the home screen leaves.
void scene_main_menu::holdNewsTag(bool hold) {
  const auto& top = runtime().stage().topLayer();
  const Ref<platform::Group>& target = hold ? elements : top;
  if (!target) return;
  for (const Ref<platform::Group>& g : {logoPromotion::tag(), logoPromotion::header()}) {
    if (!g || g->isRemoved() || !g->parent() || g->parent() == target.get()) continue;
    // When holding, a piece is taken only from the top layer; one that has been placed in some
    // other group stays there.
    if (hold && g->parent() != top.get()) continue;
    // The position is read in content coordinates before the move, because inserting changes the
    // parent, and then turned into the new parent's own coordinates so the piece does not jump.
    const platform::Point at = g->parent()->localToContent(g->x, g->y);
    target->insert(g);
    const platform::Point local = target->contentToLocal(at.x, at.y);
    g->x = local.x;
    g->y = local.y;
  }
}
