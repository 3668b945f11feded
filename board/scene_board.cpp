/*
 * Runs one visit to a puzzle level, from the entry parameters to the slide back to a map. Creation
 * turns the parameters into a puzzle, settles banner and play sizes, builds header and footer,
 * then lays out the picture and, below it, the screen of the puzzle's kind. The two phases of
 * showing and hiding attach and release the listeners, timers, ads and back handler. The flags set
 * while the parameters are read, together with levelIndex_, steer later choices such as title,
 * picture source, coin rule and return map. A visit may have no puzzle, so whatever runs on
 * showing or hiding has to cope with a null puzzle_.
 */
#include "board/scene_board.hpp"

#include <algorithm>
#include <cmath>

#include "board/board_footer.hpp"
#include "board/board_header.hpp"
#include "board/board_notifications.hpp"
#include "board/kit/how_to_play.hpp"
#include "board/level_intro.hpp"
#include "board/picture_area.hpp"
#include "board/puzzle_view.hpp"
#include "board/screen_registry.hpp"
#include "economy/aches.hpp"
#include "economy/add_coins.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "puzzle/model/puzzle.hpp"
#include "services/ads.hpp"
#include "services/analytics.hpp"
#include "services/logo_promotion.hpp"

using platform::Json;
using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;
using platform::files::Dir;

namespace {

constexpr const char* kWorldcupMap = "scene_worldcup_map";
constexpr const char* kRamadanMap = "scene_ramadan_map";
constexpr const char* kMap = "scene_map";
// The delay of the coins dialog after a refused payment is derived from this, so a longer slide
// moves that dialog along with it.
constexpr platform::Ms kLeaveSlideMs = 300;
constexpr platform::Ms kIntroAutoHideMs = 1500;

platform::Runtime& rt() { return platform::Runtime::current(); }

// Off means missing, null or false. Any other value counts as on, including the number 0 and an
// empty string.
bool flag(const Json& params, const char* key) {
  if (!params.is_object() || !params.contains(key)) return false;
  const Json& v = params[key];
  return !(v.is_null() || (v.is_boolean() && !v.get<bool>()));
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3. A missing or non-numeric
// member gives nothing, which callers keep apart from a real 0.
std::optional<int> whole(const Json& params, const char* key) {
  if (!params.is_object() || !params.contains(key) || !params[key].is_number()) return std::nullopt;
  return int(std::lround(params[key].get<double>()));
}


// The fallback replaces a missing value only; a stored 0 comes back as 0.
int setting(const char* key, int fallback = 0) {
  return app_settings::get(key).is_null() ? fallback : int(app_settings::getInt(key));
}

// With 12 levels solved this is 13; with nothing stored it is 0 + 1 = 1. It is read afresh on each
// call, so it follows progress that changes during the visit.
int currentLevel() { return setting(app_settings::maxSolvedLevelKey) + 1; }

// A day handed over as a stored date record, a date text or seconds since 1970.
std::optional<::date> dayOf(const Json& v) {
  if (v.is_object()) return ::date::create(v);
  if (v.is_string()) return ::date::parse(v.get<std::string>());
  if (v.is_number()) return ::date(v.get<double>());
  return std::nullopt;
}

}  // namespace

// --- Registration and lifecycle -----------------------------------------------------------

void scene_board::registerScene() {
  auto& scenes = rt().scenes();
  // The check lets this be called repeatedly while the scene's factory is registered once.
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_board>(); });
}

scene_board::scene_board() = default;
scene_board::~scene_board() = default;

// The order matters: the puzzle comes first because nearly everything after it reads it, and the
// background goes in before the early return so that a visit without a puzzle still has one.
void scene_board::create(const Json& params) {
  params_ = params;
  comm_videoNetworks::load();
  puzzle_ = readParams(params);
  placeBackground();
  if (!puzzle_) {
    // A refused payment has already printed its own line while the parameters were read.
    if (!paymentRefused_) platform::console::print("scene_board: no puzzle for these parameters: " + params.dump());
    return;
  }
  // Stars already won are not played for again, so the countdowns go before the header, footer or
  // screen can see them.
  if (dated_ && puzzle_->alreadyHasStars) puzzle_->timers = nullptr;
  // The footer and the picture area take the banner's height as an option, and the header takes
  // headerH_, so both steps have to come before those are built.
  takeBannerDecision();
  setPlaySizes();

  BoardHeader::Options h;
  h.parent = view();
  h.puzzle = puzzle_.get();
  h.height = headerH_;
  h.onMapButton = [this] {
    // The back handler would clear the puzzle too; it is dropped because moveBack does its own
    // clearing on the way out.
    rt().scenes().onBack = nullptr;
    moveBack();
  };
  h.onCoinCounter = [this] {
    comm_videoNetworks::load();
    if (HintUtils::countHintButtons() >= 2 || comm::utils::withReviewGuy(2)) {
      AddCoins::openGetHints();
    } else {
      AddCoins::showBuyDialog(view());
    }
  };
  header = BoardHeader::create(h);

  BoardFooter::Options f;
  f.parent = view();
  f.puzzle = puzzle_.get();
  f.bannerAdHeight = bannerAdHeight_;
  f.onHint = [this] { hintClicked(); };
  f.onShare = [this] { shareTapped(); };
  f.onVideo = [this] { videoHintClicked(); };
  footer = BoardFooter::create(f);
  footerVisibility();
  startPuzzle();
}

// The Will phase sets up what must work as soon as the board comes in: listeners and the back
// target. The Did phase starts what can wait until it has arrived: ads, reminders and the record
// of the level played.
void scene_board::show(platform::ScenePhase phase, const Json&) {
  auto& scenes = rt().scenes();
  if (phase == platform::ScenePhase::Will) {
    coinsListener_ = listen(coinsManager::kChangedEvent, [this](const Json& e) { onCoinsChanged(e); });
    setBackTarget();
    scenes.onBackId = "board";
    scenes.onBack = [this] {
      clearPuzzle();
      return false;  // the chain goes on to returnTo
    };
    if (levelIndex_ > 4) comm_analytics::reportOnce("reached_level_5");
    logoPromotion::hide();
    signListener_ = listen("SignEvent", [this](const Json& e) { onSignEvent(e); });
    return;
  }
  scenes.showRewardedInter = false;
  if (paymentRefused_) {
    // The day could not be paid for: back to where it was chosen, with the ways of getting coins.
    const Route r = route();
    moveToScene(r.scene, r.params);
    // Started on the runtime and without a reference to the board, which is leaving by then. At
    // 300 + 50 = 350 ms the dialog opens just after the slide has ended.
    rt().after(kLeaveSlideMs + 50, [] { AddCoins::go(nullptr); });
    return;
  }
  if (toShowBanner_) comm_bannerNetworks::show();
  // Not bound to the visit: the reminders are set even when the level is left at once, from
  // what the job copied of it.
  if (puzzle_) {
    // The visit is copied into the job now, while puzzle_ exists; the job itself touches nothing
    // of the board.
    rt().after(kNotificationsDelayMs, [visit = boardNotifications::visitOf(*puzzle_)] {
      boardNotifications::schedule(boardNotifications::gather(visit));
    });
  }
  preloadAds();
  askOfferWalls();
  recordPlayedLevel();
}

void scene_board::hide(platform::ScenePhase phase) {
  auto& scenes = rt().scenes();
  if (phase == platform::ScenePhase::Will) {
    leavingAd();
    rt().tweens().cancelAll();
    // The id tells whose handler is installed. If another owner has put in its own by now, it must
    // stay.
    if (scenes.onBackId == "board") scenes.onBack = nullptr;
    cancelVisitTimers();
    if (pictureArea) pictureArea->closeLens();
    HowToPlay::stop();
    if (signListener_) rt().bus().removeListener(signListener_);
    signListener_ = 0;
    return;
  }
  // Released only in the Did phase, so a change of coins during the slide out still reaches the
  // board; the sign-in listener goes earlier, in the Will phase.
  if (coinsListener_) rt().bus().removeListener(coinsListener_);
  coinsListener_ = 0;
  scenes.removeHidden();
}

void scene_board::cancelVisitTimers() {
  // A handle is emptied after its cancel, so a second call finds nothing left to stop. A new timer
  // that belongs to the visit has to be added to this list.
  for (auto* t : {&dailyHelpTimer, &autoHideTimer, &revealWellDoneTimer, &tutorialTimer}) {
    t->cancel();
    *t = {};
  }
}

// --- Entry parameters ------------------------------------------------------------------------

std::shared_ptr<Puzzle> scene_board::readParams(const Json& params) {
  // The flags are cleared before the first return, so each early exit leaves a consistent set and
  // not a mix with earlier values.
  dated_ = localDated_ = online_ = randomPuzzle_ = event_ = false;
  paymentRefused_ = false;
  ramadanParam_ = false;
  if (!params.is_object() || params.empty()) {
    levelIndex_ = setting(app_settings::lastOpenedLevelKey, 1);
    // A negative index would wrap to a huge number in the unsigned conversion, so it is raised to
    // 0 first.
    const Json* rec = puzzles::at(std::size_t(std::max(levelIndex_, 0)));
    return rec ? Puzzle::create(*rec) : nullptr;
  }
  randomPuzzle_ = flag(params, "randomPuzzle");

  // Tested before the online branch because both kinds bring their record in puzzData; a dated
  // record that got past here would be taken for an online level.
  if (flag(params, "daily")) {
    dated_ = true;
    levelIndex_ = kDatedIndex;
    Json record = params.value("puzzData", Json::object());
    if (!record.is_object()) return nullptr;
    // The record's id doubles as its date. Without an id the member is null, and the string test
    // further down then skips the parsing.
    record["date"] = record.value("id", Json());
    localDated_ = flag(params, "localDaily");
    // A missing, zero or negative price makes the day free. With a price of 50, a balance of 50
    // pays and leaves 0, while 49 is refused before anything is deducted.
    if (auto cost = whole(params, "forCoins"); cost && *cost > 0) {
      // Paid before the puzzle is made, and only from a balance that covers it.
      if (coinsManager::coins() < *cost) {
        platform::console::print("scene_board: " + std::to_string(coinsManager::coins()) +
                                 " coins do not pay for a past day of " + std::to_string(*cost));
        paymentRefused_ = true;
        return nullptr;
      }
      coinsManager::update(Json{{"coins", -*cost}}, "payForDay", true);
      if (auto day = dayOf(params.value("day", Json()))) {
        // The purchases form one object keyed by day, with a two-digit year. It is read, extended
        // and written back whole so that days bought earlier are kept; a missing or malformed
        // value starts a new one.
        Json bought = app_settings::get(app_settings::dailyBought);
        if (!bought.is_object()) bought = Json::object();
        bought[day->fmt("%y-%m-%d")] = true;
        app_settings::set(app_settings::dailyBought, bought);
      }
    }
    // Written into the record before the puzzle is made from it, because both create and the
    // newDay test below rely on alreadyHasStars.
    record["alreadyHasStars"] = flag(params, "hasStars");
    auto p = Puzzle::create(record);
    if (!p) return nullptr;
    p->ramadanLevel = whole(params, "ramadanLevel");
    p->worldcupLevel = whole(params, "worldcupLevel");
    p->monthlyLevel = whole(params, "monthlyLevel");
    ramadanParam_ = p->ramadanLevel.has_value();
    if (localDated_) {
      const std::string folder = p->worldcupLevel ? "x/wc/" : "x/ram/";
      if (!p->image.empty()) p->image = folder + p->image;
      if (auto* c = dynamic_cast<CrossPuzzle*>(p.get()); c && !c->img.empty()) c->img = folder + c->img;
      p->isLocalDaily = true;
    }
    if (record["date"].is_string()) p->date = ::date::parse(record["date"].get<std::string>());
    p->isDaily = true;
    // Moves the index off the common dated one: monthly level 3 gets 1000000 + 3 = 1000003.
    if (p->monthlyLevel) levelIndex_ += *p->monthlyLevel;
    event_ = p->ramadanLevel || p->worldcupLevel || p->monthlyLevel;
    // A puzzle downloaded for today starts afresh once, unless it already has its stars.
    if (flag(record, "newDay") && !p->alreadyHasStars) {
      // The stored countdown state is cleared along with the puzzle's status, so both start over
      // together.
      p->resetStatus();
      app_settings::set(app_settings::timerStatus, nullptr);
    }
    return p;
  }

  levelIndex_ = whole(params, "puzzleIndex").value_or(setting(app_settings::lastOpenedLevelKey, 1));
  // Only map and online levels get this far, so a dated visit leaves the last opened level alone
  // and opening the board without parameters still finds a level number.
  app_settings::set(app_settings::lastOpenedLevelKey, levelIndex_);
  if (params.contains("puzzData") && params["puzzData"].is_object()) {
    online_ = true;
    auto p = Puzzle::create(params["puzzData"]);
    if (!p) return nullptr;
    p->isOnline = true;
    p->timers = nullptr;  // online levels have no star countdowns
    return p;
  }
  const Json* rec = puzzles::at(std::size_t(std::max(levelIndex_, 0)));
  if (!rec) {
    platform::console::print("scene_board: no map level " + std::to_string(levelIndex_));
    return nullptr;
  }
  return Puzzle::create(*rec);
}

// --- Leaving --------------------------------------------------------------------------------

scene_board::Route scene_board::route() const {
  // The World Cup map wins if several event levels are set. Monthly and Ramadan levels share one
  // map, told apart by isRamadan: true with a ramadanLevel, false for a purely monthly one. No
  // puzzle, or one without an event level, leads to the world map.
  const Puzzle* p = puzzle_.get();
  if (p && p->worldcupLevel) return {kWorldcupMap, Json{{"isWorldcup", true}}};
  if (p && (p->monthlyLevel || p->ramadanLevel)) return {kRamadanMap, Json{{"isRamadan", p->ramadanLevel.has_value()}}};
  return {kMap, Json::object()};
}

void scene_board::setBackTarget() {
  auto& scenes = rt().scenes();
  const Route r = route();
  scenes.returnTo = r.scene;
  // The world map takes no parameters: nothing left from an event map may reach it.
  scenes.returnParams = r.scene == kMap ? Json() : r.params;
}

// The screen is taken down before the slide starts, so its countdowns and listeners are not left
// running in a scene on its way out. Parameters that are not an object become an empty one.
void scene_board::moveToScene(const std::string& name, Json params) {
  clearPuzzle();
  platform::SceneOptions o;
  o.effect = platform::SceneEffect::SlideRight;
  o.time = kLeaveSlideMs;
  o.params = params.is_object() ? std::move(params) : Json::object();
  rt().scenes().go(name, o);
}

void scene_board::moveBack() {
  const Route r = route();
  if (r.scene == kMap) rt().scenes().returnParams = nullptr;
  moveToScene(r.scene, r.params);
}

// Leaving can come here by more than one path, so a second call must do nothing. screen_ is
// emptied before the screen's own clearPuzzle runs, which also stops any call that comes back in;
// the local reference keeps the object alive until it has left the view.
void scene_board::clearPuzzle() {
  if (!screen_) return;
  auto s = screen_;
  screen_ = nullptr;
  s->clearPuzzle();
  s->removeSelf();
}

void scene_board::pause() {
  if (screen_ && rt().scenes().currentScene() == this) screen_->pause();
}

void scene_board::resume() {
  if (screen_ && rt().scenes().currentScene() == this) screen_->resume();
}

void scene_board::stop() {
  if (screen_ && rt().scenes().currentScene() == this) screen_->stop();
}

// Signing in only sets a flag; the board acts when the popup closes, so the scene does not change
// underneath it. A sign-out in between clears the flag and the player stays here.
void scene_board::onSignEvent(const Json& e) {
  const std::string phase = e.value("phase", std::string());
  if (phase == "signedIn") {
    newSignIn_ = true;
  } else if (phase == "signedOut") {
    newSignIn_ = false;
  } else if (phase == "popupClosed" && newSignIn_) {
    if (currentLevel() == levelIndex_) return;  // the board shows the player's own level
    moveToScene(kMap);
  }
}

// --- Ads and bookkeeping --------------------------------------------------------------------

void scene_board::takeBannerDecision() {
  // Starts from the level rule, after which a device rule can only turn the banner off. On iOS
  // that is the setting for the shortest phones; elsewhere it is the screen height in inches,
  // skipped on the simulator and when the height is unknown.
  bool show = comm::utils::withReviewGuy(1) || currentLevel() >= app_configuration::number(app_configuration::adsBannerLevel);
  if (comm_device::isiOS()) {
    const Json shortOff = app_configuration::get(app_configuration::noBannerInShort);
    if (comm_device::isIphone4Size() && shortOff.is_boolean() && shortOff.get<bool>()) show = false;
  } else if (!comm_device::isSimulator()) {
    const auto inches = comm_device::androidHeightInches();
    if (inches && *inches < app_configuration::number(app_configuration::bannerLimitH)) show = false;
  }
  toShowBanner_ = show;
  if (show) {
    bannerAdHeight_ = comm_bannerNetworks::Height();
  } else {
    // The zero height gives the banner's room back to the footer and the picture area.
    bannerAdHeight_ = 0;
    comm_bannerNetworks::hide();
  }
}

// At most one ad comes from leaving: a rewarded interstitial that is ready is left to the next map
// through showRewardedInter, and only otherwise is the fullscreen ad asked for here. The Did phase
// of show resets that flag.
void scene_board::leavingAd() {
  auto& scenes = rt().scenes();
  if (comm_rewardedInterstitial::isLoaded("P1") &&
      comm_rewardedInterstitial::shouldShow("P1", comm_fullscreenAds::isLoaded("P1"))) {
    scenes.showRewardedInter = true;  // the next map offers it
    return;
  }
  comm_fullscreenAds::showImmediateWithSpan("P1", app_configuration::number(app_configuration::adsFsSpanSecP1), true);
}

void scene_board::preloadAds() {
  if (currentLevel() >= app_configuration::number(app_configuration::adsFsLevel) || comm::utils::withReviewGuy(1))
    comm_fullscreenAds::load("P1");
  comm_rewardedInterstitial::load("P1");
}

// Keeps the highest map level played: after 12, level 9 changes nothing and level 13 stores 13. A
// dated puzzle only lifts 0 to 1, since its index of 1000000 or more would outrank every later map
// level.
void scene_board::recordPlayedLevel() {
  const int last = setting(app_settings::lastPlayedLevel);
  if (dated_) {
    if (last == 0) app_settings::set(app_settings::lastPlayedLevel, 1);
  } else if (levelIndex_ > last) {
    app_settings::set(app_settings::lastPlayedLevel, levelIndex_);
  }
}

void scene_board::askOfferWalls() {
  // The callback holds no reference to the board, so an answer that arrives after the visit is
  // still credited. The number is an amount to add, not a new balance.
  comm_offerwalls::refreshCoins([](int coins) {
    coinsManager::update(Json{{"coins", coins}});
    platform::console::print("offerwall update coins by " + std::to_string(coins));
  });
}

// --- Level start ----------------------------------------------------------------------------

void scene_board::placeBackground() {
  const auto& ca = rt().stage().content();
  auto bg = platform::display::newImage(view(), "res/ui2/bg.png", Dir::Resource);
  if (!bg) {
    auto sea = platform::display::newRect(view(), ca.centerX(), ca.centerY(), ca.width, ca.height);
    if (auto c = colors::toRGB(colors::oceanColor)) sea->setFillColor(c->r, c->g, c->b);
    sea->name = "background";
    return;
  }
  bg->name = "background";
  // The larger ratio makes the 800 by 1422 picture cover the screen and keep its proportions,
  // cropping what sticks out. A content area of 800 by 2133 gives max(1, 1.5) = 1.5, so the
  // picture is 1200 by 2133.
  const double s = std::max(ca.width / 800.0, ca.height / 1422.0);
  bg->setWidth(800 * s);
  bg->setHeight(1422 * s);
  bg->x = ca.centerX();
  bg->y = ca.centerY();
  bg->toBack();
}

// The defaults and the tall Android sizes add up to the same 527 (77 + 450 and 70 + 457), so only
// the split moves. A proverb gets a shorter picture and keeps the header at 77.
void scene_board::setPlaySizes() {
  headerH_ = 77;
  pictureH_ = 450;
  if (puzzleView::isProverb(*puzzle_)) {
    pictureH_ = comm_device::isTall() ? 425 : 385;
  } else if (comm_device::isTall() && comm_device::isAndroid()) {
    headerH_ = 70;
    pictureH_ = 457;
  }
}

// Each step feeds the next: the title settles the subtitle that the picture area asks about, and
// the picture's bottom edge is where the screen begins. Header and footer are raised once both are
// in the view, and the intro band is added after that. Coin cells need the screen's tiles and must
// be marked before the band leaves, as the grid is shown then.
void scene_board::startPuzzle() {
  writeTitle();
  drawPictureArea();
  createScreen();
  if (header) header->toFront();
  if (footer) footer->toFront();
  showLevelIntro();
  playStartSound();
  markCoinCells();
  if (levelIndex_ == 1 && !dated_) tutorialTimer = after(2000, [this] { showTraining(1); });
}

void scene_board::writeTitle() {
  if (!header) return;
  // The board works on its own copy of the title parts and hands it back after the fitting, so
  // that keepTitleClear works from the fitted title.
  title = header->title;
  if (dated_) {
    const ::date day = puzzle_->date.value_or(::date());
    title.title->setText(levelTitle::datedTitle(day, puzzle_->ramadanLevel, puzzle_->worldcupLevel));
    title.number->setText("");
    comm_analytics::levelStarted(day.fmt("%Y-%m-%d"));
  } else {
    title.number->setText(std::to_string(levelIndex_));
    comm_analytics::levelStarted(std::to_string(levelIndex_));
  }
  HeaderAvailWidth = header->HeaderAvailWidth;
  levelTitle::fit(title, *puzzle_, header, rt().stage().content().width / 2, HeaderAvailWidth);
  header->title = title;
  header->keepTitleClear();
}

void scene_board::drawPictureArea() {
  PictureArea::Options o;
  o.parent = view();
  o.puzzle = puzzle_;
  o.header = header;
  o.image = puzzle_->image;
  o.zoomable = puzzleView::zoomable(*puzzle_);
  o.scaleBy = puzzleView::scaleBy(*puzzle_);
  o.offsetY = 0;
  o.hideScale = puzzleView::hideScale(*puzzle_);
  o.headerHeight = headerH_;
  o.pictureHeight = pictureH_;
  o.topInset = comm_device::safeAreaTop();
  o.bannerHeight = bannerAdHeight_;
  o.notched = comm_device::isIphoneX();
  o.subtitle = header && header->title.subtitle;
  o.headerReserved = puzzleView::reservesHeaderBand(*puzzle_, comm_device::isTall(), o.subtitle);
  const Json explained = app_settings::get(app_settings::mthlExplained);
  // True while no proverb level has been recorded as explained, and again on the very level that
  // was recorded.
  o.explainedLevel = explained.is_null() || (explained.is_number() && int(explained.get<double>()) == levelIndex_);
  o.source = pictureSource();
  pictureArea = PictureArea::show(o);
  imgGroup = pictureArea->group;
  imgBottom = pictureArea->bottom;
  scaleGroup = pictureArea->scaleGroup;
  auto image = pictureArea->image;
  if (!image) return;
  const double s = image->userData.is_object() && image->userData["orgScale"].is_number()
                       ? image->userData["orgScale"].get<double>()
                       : image->xScale;
  // The full scale is stored before the pop-in shrinks the picture. createScreen runs while the
  // picture is still small and needs the final size.
  image->userData["orgScale"] = s;
  // The first level keeps its picture hidden for the picture tutorial; the picture of most
  // kinds pops in.
  if (levelIndex_ == 1 && !dated_) {
    image->alpha = 0;
  } else if (!puzzleView::isProverb(*puzzle_) && puzzle_->type != Puzzle::Type::Crosswrod) {
    image->alpha = 0;
    // Starts at two fifths of the full size: a scale of 0.5 begins at 0.2 and grows back to 0.5.
    image->xScale = image->yScale = 0.4 * s;
    platform::tweenTo(image, {prop::alpha(1), prop::xScale(s), prop::yScale(s)}, 350).delay(300).ease(platform::easing::outCubic);
  }
}

// Map levels read their pictures from the kind's folder among the resources, the event days
// that ship with the game from theirs, and downloaded days and online levels from the
// documents directory.
pictureArea::Source scene_board::pictureSource() const {
  pictureArea::Source s;
  if (online_ || (dated_ && !localDated_)) {
    s.dir = Dir::Documents;
    s.downloaded = true;
  } else if (dated_) {
    s.folder = puzzle_->worldcupLevel ? "x/wc/" : "x/ram/";
  } else {
    s.folder = Puzzle::imgRes(*puzzle_).value_or("");
  }
  return s;
}

// Works out the play area from plain measurements, without touching the stage. The height is the
// room between picture and footer, plus twice interPad for the tiles' transparent margins, less
// twice verPad: 2 * 13 - 2 * 6 gives the 14 for crosswords and word searches. Scattered words take
// a tenth of that. The 26 in the widths is the same pair of margins.
PuzzleScreenOptions scene_board::screenOptionsFor(const Puzzle& p, const PlayArea& a) {
  PuzzleScreenOptions o;
  const double W = a.contentWidth, P = a.pictureBottom, F = a.footerTop;
  const bool narrowPicture = a.pictureWidth > 0 && a.pictureWidth < W;
  // A picture narrower than the content sets the grid's width. With W = 800, a crossword under a
  // 600 wide picture gets 600 + 26 = 626; with a full-width or missing picture it gets 0.88 * 800
  // + 26 = 730.
  auto pictureOr = [&](double factor) { return narrowPicture ? a.pictureWidth : factor * W; };
  o.bottom = F;
  switch (p.type) {
    case Puzzle::Type::FillWord:
      o.interPad = 13;
      o.verPad = 5;
      o.top = P + 5;
      o.width = (a.wideScreen ? 0.75 : 0.94) * W + 26;
      o.height = 0.1 * (F - P + 16);
      break;
    case Puzzle::Type::Syllable:
      o.interPad = 0;
      o.verPad = 12;
      o.top = P;
      o.width = pictureOr(0.95);
      o.height = F - P - 24;
      break;
    case Puzzle::Type::Crosswrod:
      o.interPad = 13;
      o.verPad = 6;
      o.top = P + 6;
      o.width = pictureOr(0.88) + 26;
      o.height = F - P + 14;
      break;
    case Puzzle::Type::Hollin:
      o.interPad = 13;
      o.verPad = 6;
      o.top = P;
      o.width = pictureOr(0.93) + 26;
      o.height = F - P + 14;
      break;
    case Puzzle::Type::CookWords:
      o.interPad = 13;
      // More rows need more room, so the margin shrinks and then turns negative. With P = 600 and
      // F = 1200, 7 rows give top 606 and height 614, 8 rows 600 and 626, and 9 rows 594 and 638,
      // which reaches slightly over the picture's edge.
      o.verPad = p.rows >= 9 ? -6 : p.rows == 8 ? 0 : 6;
      o.top = P + o.verPad;
      o.width = 0.95 * W + 26;
      o.height = F - P + 26 - 2 * o.verPad;
      break;
  }
  return o;
}

void scene_board::createScreen() {
  PlayArea area;
  area.contentWidth = rt().stage().content().width;
  area.pictureBottom = imgBottom;
  // The picture's width at its own scale: it may still be popping in from a smaller one.
  if (auto image = questionImage()) {
    // A picture 1200 wide with a full scale of 0.5 counts as 600 here, even though the pop-in
    // shows it at 240 for the moment.
    const double s = image->userData.is_object() ? image->userData.value("orgScale", image->xScale) : image->xScale;
    area.pictureWidth = image->width() * s;
  } else if (imgGroup && imgGroup->numChildren() > 0) {
    // Without a question image, the bounds of whatever the picture group holds stand in; with an
    // empty group the width stays at its default.
    area.pictureWidth = imgGroup->contentBounds().width();
  }
  area.footerTop = footer ? footer->top : rt().stage().content().height;
  area.wideScreen = comm_device::isAndroidTablet() || comm_device::is_iPad();
  screenOptions_ = screenOptionsFor(*puzzle_, area);
  screenOptions_.parent = view();
  screenOptions_.sceneController = this;
  screenOptions_.puzzle = puzzle_;
  screenOptions_.puzzleIndex = levelIndex_;
  if (puzzle_->type == Puzzle::Type::Crosswrod || puzzle_->type == Puzzle::Type::CookWords)
    screenOptions_.imageGroup = imgGroup;
  if (auto* c = dynamic_cast<CrossPuzzle*>(puzzle_.get()); c && puzzle_->type == Puzzle::Type::CookWords)
    screenOptions_.letters = c->letters;
  screen_ = boardScreens::create(puzzle_->type, screenOptions_);
  if (!screen_) {
    showNotYet();
    return;
  }
  // The creation function is given the view as parent and may have inserted the screen already;
  // this covers the case where it has not.
  if (!screen_->parent()) view()->insert(screen_);
}

// Stands in for the grid when no screen could be made for the kind. screen_ stays null in that
// case, so the code that uses it has to test it first.
void scene_board::showNotYet() {
  const auto& ca = rt().stage().content();
  notYet_ = platform::display::newGroup(view());
  notYet_->name = "notYet";
  const double top = screenOptions_.top, bottom = screenOptions_.bottom;
  const double cy = (top + bottom) / 2;
  // The panel is at most 640 wide, and its height follows the play area between 160 and 260: a
  // free height of 250 gives 250 - 40 = 210.
  const double w = std::min(ca.width * 0.86, 640.0), h = std::clamp(bottom - top - 40, 160.0, 260.0);
  auto panel = platform::display::newRoundedRect(notYet_, ca.centerX(), cy, w, h, 28);
  if (auto c = colors::toRGB(colors::ultraDarkBlue, 0.85)) panel->setFillColor(c->r, c->g, c->b, c->a);
  platform::display::TextOptions t;
  t.parent = notYet_;
  t.text = "هذا النوع من الألغاز قادم قريباً";
  t.font = app_consts::bold;
  t.fontSize = 38;
  t.width = w - 60;
  t.align = platform::TextAlign::Center;
  t.x = ca.centerX();
  auto head = platform::display::newText(t);
  t.text = "عد إلى الخريطة وجرّب مرحلة أخرى";
  t.font = app_consts::questionText;
  t.fontSize = 30;
  auto sub = platform::display::newText(t);
  // The two lines as one block in the panel's middle, whatever the heading wraps to.
  const double gap = 18, block = head->height() + gap + sub->height();
  // Both texts are placed by their centres. With heights 50 and 40 the block is 108, so the
  // heading sits at cy - 29 and the second line at cy + 34, and the block runs from cy - 54 to cy
  // + 54.
  head->y = cy - block / 2 + head->height() / 2;
  sub->y = head->y + head->height() / 2 + gap + sub->height() / 2;
  if (auto c = colors::toRGB(colors::lightBlue)) sub->setFillColor(c->r, c->g, c->b);
}

void scene_board::showLevelIntro() {
  LevelIntro::Options o;
  o.parent = view();
  o.puzzle = puzzle_.get();
  o.levelIndex = levelIndex_;
  o.dated = dated_;
  // The screen shows its grid as the band starts to leave.
  o.onHide = [this] {
    // The band can start to leave before its time is up; the pending timer is then cancelled so
    // that it does not hide the band a second time.
    autoHideTimer.cancel();
    autoHideTimer = {};
    if (screen_) screen_->showIntroAnim();
  };
  intro = LevelIntro::create(o);
  autoHideTimer = after(kIntroAutoHideMs, [this] {
    // The handle is emptied first because this timer has already fired, and hide leads to the
    // handler above, which cancels whatever the handle holds.
    autoHideTimer = {};
    if (intro) intro->hide();
  });
}

void scene_board::playStartSound() { Sounds::play(Sounds::levelStart); }

// The rule is a pair of form and number, chosen by the kind of level. "w" is a share of the words:
// 7 words at 0.5 give 3.5, rounded to 4. "c" is a plain count with any fraction cut off. "p" is a
// percentage of the grid: 10 on 9 by 8 gives 7.2, so 7. A malformed rule, an unknown form or a
// negative result gives 0.
int scene_board::coinCellCount() const {
  std::string_view member = app_configuration::coinsLevel;
  if (dated_) {
    member = puzzle_->worldcupLevel ? app_configuration::wcCoins : app_configuration::dailyCoins;
  } else if (puzzle_->type == Puzzle::Type::CookWords) {
    member = app_configuration::specialCoins;
  }
  const Json rule = app_configuration::get(member);
  if (!rule.is_array() || rule.size() < 2 || !rule[0].is_string() || !rule[1].is_number()) return 0;
  const std::string form = rule[0].get<std::string>();
  const double v = rule[1].get<double>();
  double n = 0;
  if (form == "w") {
    n = std::round(puzzleView::wordCount(*puzzle_) * v);
  } else if (form == "c") {
    n = v;
  } else if (form == "p") {
    n = std::round(v * puzzle_->rows * puzzle_->cols / 100);
  }
  return std::max(0, int(n));
}

void scene_board::markCoinCells() {
  if (!screen_) return;
  auto cells = puzzleView::coinCandidates(*puzzle_);
  auto& rnd = platform::random();
  // A shuffle from the back: each round swaps the last open position with a random one among the
  // first i, so the first n cells are a random draw. The loop does not start for an empty or
  // single-cell list.
  for (std::size_t i = cells.size(); i >= 2; --i) {
    const auto j = std::size_t(rnd.uniformInt(1, std::int64_t(i)));
    std::swap(cells[i - 1], cells[j - 1]);
  }
  const std::size_t n = std::min(cells.size(), std::size_t(coinCellCount()));
  for (std::size_t i = 0; i < n; ++i) {
    // A cell drawn twice marks the same tile again, and one without a tile is skipped, so fewer
    // than n tiles may end up with coins.
    if (auto tile = screen_->getTileAt(cells[i])) tile->userData["hasCoin"] = true;
  }
}

// --- Footer ---------------------------------------------------------------------------------

void scene_board::footerVisibility() {
  if (!footer) return;
  // The dated check keeps these rules to map and online levels. On both levels the buttons are
  // hidden at once, before the hint help of level 2 is asked for.
  if (!dated_ && (levelIndex_ == 1 || levelIndex_ == 2)) {
    // The first level is played without them; on the second the hint help brings them in.
    footer->setButtonsVisible(false);
    if (levelIndex_ == 2) NotifyHints();
    return;
  }
  if (dated_ && app_settings::get(app_settings::dailyExplained).is_null()) {
    // Stored at once, so later dated puzzles skip this branch and keep their buttons. The help
    // waits 2000 ms on a visit timer, which hide cancels if the player leaves sooner.
    app_settings::set(app_settings::dailyExplained, true);
    footer->setButtonsVisible(false);
    dailyHelpTimer = after(2000, [this] { showDailyHelp(); });
  }
}
