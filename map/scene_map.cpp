/*
 * Runs the world map: a table of island bands that the player scrolls and taps to open a level,
 * with buttons, dialogs and clouds laid over it. create reads the saved progress and fills the
 * table, show places it and adds what lies on top, and hide takes down the listeners, timers and
 * scrolls. Row 1 is the top row and row k from 2 on shows part maxPart - k + 2; scrolling, head
 * refreshes and the postcard's return rely on this. Features of other modules come in through
 * flows(), whose hooks are tested before they are called.
 */
#include "map/scene_map.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "economy/add_coins.hpp"
#include "economy/coins_manager.hpp"
#include "economy/wheel_button.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "map/cards.hpp"
#include "map/cloud_block.hpp"
#include "map/decor/end_rows.hpp"
#include "map/flag.hpp"
#include "map/game_map.hpp"
#include "map/level_button.hpp"
#include "map/map_button.hpp"
#include "map/map_heads.hpp"
#include "map/overtaken.hpp"
#include "map/vansk_panel.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/online/online_levels.hpp"
#include "services/ads.hpp"
#include "services/crash_report.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/widgets/sprite_anims.hpp"

using platform::Json;
using platform::Ms;
using platform::Ref;

namespace {

constexpr const char* kBoard = "scene_board";
constexpr const char* kHome = "scene_main_menu";
constexpr const char* kReference = "scene_reference";
constexpr double kGiftX = 38, kGiftY = -40;  // the gift badge on the friends button's corner
constexpr double kWheelScale = 0.62;          // the wheel's art is drawn for the home screen

platform::Runtime& rt() { return platform::Runtime::current(); }
const platform::ContentArea& area() { return rt().stage().content(); }

// Depth-first search in child order. A child that is not a group casts to null, and the null test
// at the top ends that branch. Returns null when the name isn't found.
platform::Ref<platform::DisplayObject> findNamed(const platform::Ref<platform::Group>& group, const std::string& name) {
  if (!group) return nullptr;
  for (const auto& c : group->children()) {
    if (c->name == name) return c;
    if (auto found = findNamed(std::dynamic_pointer_cast<platform::Group>(c), name)) return found;
  }
  return nullptr;
}

// Holds only for the JSON boolean true: a null or the string "true" reads as off.
bool configOn(std::string_view member) { return app_configuration::get(member) == Json(true); }

int settingInt(const char* key, int fallback) {
  return app_settings::get(key).is_null() ? fallback : int(app_settings::getInt(key));
}

void simplePopup(const std::string& title, const std::string& text, bool closeable = true) {
  PopupOptions o;
  o.title = title;
  o.text = text;
  o.positiveText = scene_map::kOk;
  o.closeable = closeable;
  popup::show(o);
}

}  // namespace

// Can be called again: the scene's name is registered once, while map_heads::install runs on each
// call.
void scene_map::registerScene() {
  auto& scenes = rt().scenes();
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_map>(); });
  map_heads::install();
}

// One table for the whole program, built at the first call and outliving the scenes, so hooks set
// once serve each newly made map. An empty std::function throws when called, hence the tests
// before use.
scene_map::Flows& scene_map::flows() {
  static Flows f;
  return f;
}

// --- Tables ---------------------------------------------------------------------------------

int scene_map::maxPartFor(int level) {
  // Two more parts per collected award on top of five: no award gives 5, three give 11, capped at
  // the parts the map has.
  return std::min(2 * cards::getCollectedAwards(level) + 5, game_map::count());
}

// The row to scroll to, one above that of currPart: with maxPart 9 and currPart 4 it is 6, the row
// of part 5, while part 4 sits in row 7. The first levels take row maxPart, which is part 2. The
// lower bound of 1 covers a currPart beyond maxPart.
int scene_map::firstScrollRow(int maxPart, int currPart, int level) {
  int row = level <= kFirstLevels ? maxPart : maxPart - currPart + 1;
  return std::max(row, 1);
}

// --- Build ----------------------------------------------------------------------------------

void scene_map::create(const Json& params) {
  showingDialog.clear();
  autoScroll = params.is_object() && params.value("autoScroll", false);
  // The setting holds the last solved level, so the level to play is one more; nothing stored
  // gives 1.
  currentLevel = settingInt(app_settings::maxSolvedLevelKey, 0) + 1;
  comm::crash_report::setIntValue("level", currentLevel);

  const auto& ca = area();
  bg = platform::display::newRect(view(), ca.centerX(), ca.centerY(), ca.width, ca.height);
  bg->name = "ocean";
  if (auto c = colors::toRGB(colors::oceanColor)) bg->setFillColor(c->r, c->g, c->b);
  delayRender = configOn(app_configuration::mapDelayRender);
  // While this is on, renderRow passes it to the part drawing; firstScroll turns it off and
  // reloads the rows. It has to be set before buildList, since rows can be drawn as they are
  // inserted.
  delayPending_ = delayRender;

  // While showSpProg holds a number, the part comes from that level in place of currentLevel, so
  // the first scroll and the later reveal start from there. awardCardClosed clears the key.
  const bool sp = app_settings::get(app_settings::showSpProg).is_number();
  currPart = game_map::getCurrentPart(sp ? int(app_settings::getInt(app_settings::showSpProg)) : currentLevel);
  maxPart = maxPartFor(currentLevel);
  // Order matters from here to buildList. This hook gets the whole scene and can change maxPart,
  // so maxVisibleLevel is read after it; decideToBeCont can set toBeCont, on which the top row's
  // height depends.
  if (flows().applyStarLock) flows().applyStarLock(*this);
  maxVisibleLevel = game_map::getPartMaxLevel(maxPart);
  allLevelsSolved = currentLevel >= int(puzzles::count()) && configOn(app_configuration::showAllLevelSolved);
  if (maxPart == game_map::count() && flows().decideToBeCont) flows().decideToBeCont(*this);

  buildList();

  // The listener captures this, so hide resets it once the map is off the screen.
  game_map::setListener(game_map::Listener{
      [this](int level, const Ref<platform::Group>& button) { levelClicked(level, button); },
      [](int) {}});
}

void scene_map::buildList() {
  platform::TableViewOptions o;
  o.hideBackground = true;
  o.hideScrollBar = true;
  o.isBounceEnabled = true;
  o.friction = kFriction;
  o.maxVelocity = kMaxVelocity;
  o.onRowRender = [this](const platform::TableRowEvent& e) { renderRow(e); };
  o.listener = [this](const platform::ScrollEvent& e) {
    // The hook gets no scroll events when the last row stands on top, that is when allLevelsSolved
    // holds without toBeCont.
    if (flows().listListener && !(allLevelsSolved && !toBeCont)) flows().listListener(*this, e);
    return false;
  };
  list = platform::display::newTableView(view(), o);
  list->name = "map";
  list->isVisible = false;  // until the first scroll has placed it
  game_map::setTableView(list);

  platform::TableRowOptions top;
  // Inserted first, so it becomes row 1; part 0 tells renderRow that it is no band. Its height is
  // settled here, so toBeCont and allLevelsSolved must be known by now.
  top.rowHeight = flows().topRowHeight ? flows().topRowHeight(*this) : builtInTopRowHeight();
  top.params = Json{{"part", 0}};
  list->insertRow(top);
  // Rows drawn while the list fills are bare sea when the full drawing is delayed.
  for (int p = maxPart; p >= 1; --p) {
    map_part* part = game_map::part(p);
    platform::TableRowOptions r;
    // A part without data still gets a row, of height 0, so the numbering holds: with maxPart 7,
    // part 7 is row 2 and part 1 is row 8.
    r.rowHeight = part ? part->partH : 0;
    r.params = Json{{"part", p}};
    list->insertRow(r);
  }
}

void scene_map::renderRow(const platform::TableRowEvent& e) {
  const int p = e.params.value("part", 0);
  if (p == 0) {
    // A hook that returns true has taken over the row; false falls through to the built-in ones,
    // where the end row goes before the fence.
    if (flows().renderTopRow && flows().renderTopRow(*this, e.row)) return;
    if (toBeCont || allLevelsSolved) {
      renderEndRow(e.row);
      return;
    }
    end_rows::drawFenceRow(e.row);
    return;
  }
  game_map::renderPart(p, e.row, delayPending_);
}

// The built-in top rows above the last band: the to-be-continued row (its countdown's end
// reveals the held-back island from the home scene), else at the end of the catalogue the
// last row.
double scene_map::builtInTopRowHeight() const {
  // toBeCont wins over allLevelsSolved, as in renderEndRow. On a view 1200 high the
  // to-be-continued row is 420, a "random" last part about 632 and another kind the full 1200.
  const double H = area().height;
  if (toBeCont) return 0.35 * H;
  if (!allLevelsSolved) return kTopRowHeight;
  const Json kind = app_configuration::get(app_configuration::lastPartContent);
  return kind == Json("random") ? H / 1.9 : H;
}

void scene_map::renderEndRow(const Ref<platform::Group>& row) {
  if (toBeCont) {
    game_map::renderToBeCont(row, [this] {
      // The countdown can end while the map is already sliding away; without this test it would
      // start a second scene change.
      if (isHiding) return;
      game_map::addHidden();
      platform::SceneOptions o;
      o.effect = platform::SceneEffect::SlideRight;
      o.time = kSlideTime;
      rt().scenes().go(kHome, o);
    });
    return;
  }
  const Json kind = app_configuration::get(app_configuration::lastPartContent);
  game_map::renderLastPart(row, false, kind.is_string() ? kind.get<std::string>() : "random", builtInTopRowHeight());
}

// --- Show -----------------------------------------------------------------------------------

void scene_map::show(platform::ScenePhase phase, const Json&) {
  auto& scenes = rt().scenes();
  if (phase == platform::ScenePhase::Will) {
    isHiding = false;
    scenes.returnTo = kHome;
    scenes.returnParams = nullptr;
    defeatChecked = false;
    askForNoti = false;
    if (flows().updateLeaderboard) flows().updateLeaderboard(*this);
    // Listening begins in this first phase, so a sign-in that ends while the map is still coming
    // in is caught too.
    signListener_ = listen("SignEvent", [this](const Json& e) { onSignEvent(e); });
    return;
  }
  auto& f = flows();
  if (f.showUpdateAnnouncement) f.showUpdateAnnouncement(*this);
  if (f.askPermissions) f.askPermissions(*this);
  // The list stays invisible until this scroll's callback has run, which also sets the final
  // position.
  firstScroll();
  // The dialogs opened so far (the update news, the sign-in prompt) hold the screen: the
  // buttons made after them go under their dim.
  const auto earlyDialogs = openDialogs();

  cloudGroup = platform::display::newGroup(view());
  cloudGroup->name = "clouds";
  // Later children of the view lie on top, so the order of creation sets the stacking.
  // makeFriendsButton also takes its place from the settings button, which must exist by then.
  makeWheelButton();
  makeSettingsButton();
  makeFriendsButton();
  // The side menu (its dark layer under its panel) and then its button over every other button.
  if (auto menu = menu_.lock()) {
    if (menu->sceneDark) menu->sceneDark->toFront();
    if (menu->panel) menu->panel->toFront();
  }
  if (settingsIcon) settingsIcon->toFront();
  raise(earlyDialogs);

  if (cards::cardToAward() && scenes.isRegistered("scene_postcard")) {
    // The flag makes goDeeper swallow the first attempt to open a level while the postcard and its
    // reveal run; endAward clears it afterwards.
    awardingCard = true;
    showingDialog = "island";
    platform::SceneOptions o;
    o.effect = platform::SceneEffect::FromBottom;
    o.time = 500;
    o.isModal = true;
    scenes.showOverlay("scene_postcard", o);
  }
  coinsListener_ = listen(coinsManager::kChangedEvent, [this](const Json& e) { onCoinsChanged(e); });
  if (f.showWheelIntro) f.showWheelIntro(*this);
  if (f.askForRating) f.askForRating(*this);
  if (app_configuration::get(app_configuration::dailyIsLive) != Json("hidden") && f.showDailyButton) f.showDailyButton(*this);
  // Raised once more, because the hooks called since the first time can have put a button above
  // the dialogs.
  raise(earlyDialogs);
  if (!app_settings::get(app_settings::lastStars).is_null()) showCalendar(true);
  if (f.showRewardedInterstitial) f.showRewardedInterstitial(*this);
  notiListener_ = listen("NotificationAction", [this](const Json& e) {
    // An "acceptFR" action refreshes the leaderboard except while the friends panel is open; that
    // panel reports its changes through its own closing callback.
    if (e.value("action", "") == "acceptFR" && !friendsIsVisible && flows().updateLeaderboard)
      flows().updateLeaderboard(*this);
  });
}

// Looks at the view's direct children and leaves out popups already closing. The references are
// weak, so a popup that goes away before raise runs is neither kept alive nor touched.
std::vector<platform::WeakRef<platform::Group>> scene_map::openDialogs() const {
  std::vector<platform::WeakRef<platform::Group>> out;
  if (!view()) return out;
  for (const auto& c : view()->children())
    if (auto p = std::dynamic_pointer_cast<comm::utils::Popup>(c); p && !p->closing) out.push_back(p);
  return out;
}

// Expects the popups from the bottom up: bringing them to the front in that order keeps their
// stacking among themselves.
void scene_map::raise(const std::vector<platform::WeakRef<platform::Group>>& dialogs) {
  for (const auto& d : dialogs)
    if (auto g = d.lock(); g && !g->isRemoved()) g->toFront();
}

// The handle is kept so that hide can cancel the scroll, whose callback may capture this. Without
// a list nothing happens and then is not called.
void scene_map::scrollList(int row, Ms time, std::function<void()> then) {
  if (!list) return;
  scrolls_.push_back(list->scrollToIndex(row, time, std::move(then)));
}

void scene_map::firstScroll() {
  const int L = currentLevel;
  const int row = firstScrollRow(maxPart, currPart, L);
  scrollList(row, 0, [this, L] {
    if (isHiding || !list) return;
    // Made visible and then set to alpha 0 in the same callback, so the list fades in at its row
    // instead of showing the jump.
    list->isVisible = true;
    if (delayRender) {
      // The rows filled in as bare sea are drawn fully now.
      delayPending_ = false;
      list->reloadData();
    }
    if (flows().checkDarkWater) flows().checkDarkWater(*this);
    list->alpha = 0;
    platform::tweenTo(list, {platform::prop::alpha(1)}, 300);
    if (L <= kFirstLevels) return keepCurrentLevelInView();
    std::optional<double> spotY;
    if (allLevelsSolved) {
      spotY = 220;
    } else if (auto spot = game_map::getLevelPosInPart(currPart, L)) {
      spotY = spot->y;
    }
    if (!spotY) return;
    // Moves the list up by the level's spot plus 150: from -1000, with the spot at 300, to -1450.
    // With autoScroll it starts off by autoScrollLead and glides to that place in a second;
    // otherwise it starts there and drifts back by 200, to -1250, over 3.5 seconds.
    const double y = list->getContentPosition().y - *spotY - 150;
    if (autoScroll) {
      list->setContentPosition(0, y + autoScrollLead(L));
      later(10, [this, y] {
        platform::ScrollToOptions s;
        s.y = y;
        s.time = 1000;
        s.transition = platform::easing::outSine;
        scrolls_.push_back(list->scrollToPosition(s));
      });
    } else {
      list->setContentPosition(0, y);
      platform::ScrollToOptions s;
      s.y = y + 200;
      s.time = 3500;
      scrolls_.push_back(list->scrollToPosition(s));
    }
  });
}

// The first levels open the map at band 2's row, which on a short screen (800 x 1200) leaves
// level 1 and the player's pin beside it past the bottom edge: the map moves up until the
// current level's button, and the pin's room below it, are inside the view.
void scene_map::keepCurrentLevelInView() {
  // Finds the button by name, so it has to be in a row already drawn; if not, the list stays where
  // it is. A lower edge at 1230 on a view 1200 high gives over = 90, and the list moves up by that
  // much.
  auto button = findNamed(list ? list->content() : nullptr, "level:" + std::to_string(currentLevel));
  if (!button) return;
  constexpr double kPinRoom = 60;
  const double over = button->contentBounds().yMax + kPinRoom - area().height;
  if (over <= 0) return;
  const auto at = list->getContentPosition();
  list->setContentPosition(at.x, at.y - over);
}

// --- Level taps -----------------------------------------------------------------------------

bool scene_map::goDeeper(const std::string& scene, const Json& params) {
  // The swallowed attempt clears the flag, so the next one goes through. A level opened by
  // playGivenLevel passes here too and is held back the same way.
  if (awardingCard) {
    awardingCard = false;  // a tap during the island reveal is swallowed
    return false;
  }
  platform::SceneOptions o;
  o.effect = platform::SceneEffect::SlideLeft;
  o.time = kSlideTime;
  o.params = params;
  return rt().scenes().go(scene, o);
}

void scene_map::openLevel(int level, const Json& extra) {
  Json p = extra;
  p["puzzleIndex"] = level;
  goDeeper(kBoard, p);
}

// With currentLevel 12, a tap on 14 shows the locked popup, 13 counts as a tap on 12, and 12 or
// less opens itself. Buttons marked dynamic fetch their puzzle first; the rest go straight to the
// board.
void scene_map::levelClicked(int level, const Ref<platform::Group>& button) {
  const int L = currentLevel;
  if (level > L + 1) {
    PopupOptions o;
    o.title = kLockedTitle;
    o.text = kLockedText;
    o.positiveText = kLockedButton;
    popup::show(o);
    return;
  }
  if (level == L + 1) level = L;
  auto* lb = dynamic_cast<LevelButton*>(button.get());
  if (lb && lb->dynamic) {
    if (starsDataLoading) return;  // one fetch at a time
    starsDataLoading = loading::showSprite(button);
    // The answer can come after the scene is gone, so the callback reaches it through a SceneRef
    // and not through this. It clears the spinner before its other tests, since starsDataLoading
    // doubles as the busy flag and would block further fetches if it stayed set.
    platform::SceneRef<scene_map> self(this);
    onlineLevels::getPuzzleData(level, [self, level](const Json& result) {
      scene_map* s = self.get();
      if (!s) return;
      if (s->starsDataLoading) s->starsDataLoading->removeSelf();
      s->starsDataLoading = nullptr;
      if (s->isHiding) return;
      if (result.value("isError", false)) {
        simplePopup(kFetchFailedTitle, result.value("message", ""), false);
      } else if (result.contains("puzzleData") && result["puzzleData"].is_object()) {
        // The board gets the data under "puzzData", a different key from the answer's
        // "puzzleData".
        s->openLevel(level, Json{{"puzzData", result["puzzleData"]}});
      }
    });
    return;
  }
  openLevel(level);
}

// Uses the row rule of firstScrollRow, then moves 150 further and opens the level when that scroll
// completes, about two seconds in all. The lock test of levelClicked isn't run, so the choice of
// level rests with the caller.
void scene_map::playGivenLevel(int level) {
  const int part = game_map::getCurrentPart(level);
  const int row = level <= kFirstLevels ? maxPart : std::max(maxPart - part + 1, 1);
  scrollList(row, 800, [this, level] {
    if (isHiding || !list) return;
    platform::ScrollToOptions s;
    s.y = list->getContentPosition().y - 150;
    s.time = 1200;
    s.onComplete = [this, level] {
      if (!isHiding) openLevel(level, Json{{"randomPuzzle", true}});
    };
    scrolls_.push_back(list->scrollToPosition(s));
  });
}

// Buttons not made on this visit are null and skipped. The wheel button is not in the list and
// keeps its visibility.
void scene_map::onWheelOverlay(bool showing) {
  const std::vector<Ref<platform::DisplayObject>> corners = {settingsIcon, fbButton, dailyView, ramadanView, worldcupView};
  for (const auto& b : corners)
    if (b) b->isVisible = !showing;
}

// Touches just the rows now drawn, turning a row number back into its part: with maxPart 7, row 2
// gives 7. Row 1 is no band, and a row whose child is not a PartDrawing is skipped.
void scene_map::refreshHeads() {
  if (!list) return;
  for (int k : list->drawnRows()) {
    auto row = list->rowGroup(k);
    const int p = maxPart - k + 2;
    if (k < 2 || !row || row->numChildren() == 0) continue;
    if (auto d = std::dynamic_pointer_cast<PartDrawing>(row->child(1))) game_map::refreshHeads(p, d);
  }
}

void scene_map::giveCoins(const std::vector<platform::Point>& points, bool rewarded) {
  if (flows().giveCoins) flows().giveCoins(*this, points, rewarded);
}
void scene_map::onDefeatHide() {
  if (flows().onDefeatHide) flows().onDefeatHide(*this);
}
void scene_map::showCalendar(bool noSceneChange) {
  if (flows().showCalendar) flows().showCalendar(*this, noSceneChange);
}

// Timers started here are cancelled together when hide begins, so their callbacks can capture
// this. An iterations of -1 repeats until cancelled, as the wheel's countdown does.
platform::TimerHandle scene_map::later(Ms delay, std::function<void()> fn, int iterations) {
  auto t = after(delay, std::move(fn), iterations);
  timers_.push_back(t);
  return t;
}

// --- Heads-up buttons -------------------------------------------------------------------------

void scene_map::makeSettingsButton() {
  // The side menu is the scene's own, opened and closed by this button.
  settingsIcon = VanskPanel::addSettingsButton(*this, false);
  if (settingsIcon) settingsIcon->cacheDrawing = true;  // over the moving sea: one paint a frame
  // Held weakly: show and hide lock it first and skip a menu that is gone.
  menu_ = VanskPanel::current();
}

void scene_map::makeFriendsButton() {
  if (fbButton) fbButton->removeSelf();
  fbButton = nullptr;
  const bool signedIn = flows().isSignedIn && flows().isSignedIn();
  MapButton::Options o;
  o.parent = view();
  o.shape = "fb";
  o.icon = signedIn ? "res/ui2/map/icon_friends.png" : "res/ui2/map/icon_addfriend.png";
  o.onTap = [this](const platform::TapEvent&) {
    // Asked again at the tap, because the sign-in state can have changed since the icon was
    // chosen.
    const bool nowSignedIn = flows().isSignedIn && flows().isSignedIn();
    if (nowSignedIn && flows().openFriends) {
      // Stays on until the panel's callback, which keeps the notification listener from refreshing
      // the leaderboard meanwhile. The SceneRef covers a callback that comes after the map is
      // gone.
      friendsIsVisible = true;
      platform::SceneRef<scene_map> self(this);
      flows().openFriends(*this, [self](bool changed) {
        if (auto* s = self.get()) {
          s->friendsIsVisible = false;
          if (changed) s->refreshHeads();
        }
      });
    } else if (!nowSignedIn && flows().openSignIn) {
      flows().openSignIn(*this);
    }
    return true;
  };
  fbButton = MapButton::create(o);
  fbButton->name = "friends";
  // The sea under it changes every frame: the button is kept as pictures (the gift's glow,
  // which adds itself to the sea, is drawn between them).
  fbButton->cacheDrawing = true;
  if (!signedIn) {
    if (auto glow = platform::display::newImage(fbButton, "res/ui2/map/gift_glow.png", platform::files::Dir::Resource)) {
      glow->blendMode = platform::BlendMode::Add;
      glow->xScale = glow->yScale = 0.8;
      glow->x = kGiftX;
      glow->y = kGiftY;
      platform::tweenTo(glow, {platform::prop::rotation(360)}, 5000).repeat(-1);
    }
    if (auto gift = platform::display::newImage(fbButton, "res/ui2/map/gift.png", platform::files::Dir::Resource))
      gift->x = kGiftX, gift->y = kGiftY;
  }
  // With the settings button at y 60 and 80 high, this one goes to y 156.
  if (settingsIcon) {
    fbButton->x = settingsIcon->x;
    fbButton->y = settingsIcon->y + settingsIcon->localBounds().height() + 16;
  }
}

void scene_map::makeWheelButton() {
  // Also called when the spins change. The old timer is stopped before its button goes, since its
  // tick works on countDown and on the old counter picture.
  countDownTimer_.cancel();
  // A button made anew keeps the old one's place, under the side menu.
  const int place = wheelGroup && !wheelGroup->isRemoved() ? view()->indexOf(wheelGroup.get()) : 0;
  if (wheelGroup) wheelGroup->removeSelf();
  countDown = nullptr;
  std::optional<Ms> wait;
  // A countdown is shown when no spin is left and the span isn't zero. The span's sign is dropped
  // and seconds become milliseconds: -90 gives 90000.
  if (coinsManager::spins() <= 0) {
    if (auto span = AddCoins::timeToWheelVideo(); span && span->spanseconds() != 0)
      wait = Ms(std::abs(span->spanseconds()) * 1000);
  }
  const auto& ca = area();
  wheelGroup = platform::display::newGroup(view());
  if (place > 0) view()->insert(place, wheelGroup);
  wheelGroup->name = "wheel";
  // Its back and frame (with the countdown) are kept as pictures, the turning fill between
  // them is drawn live.
  wheelGroup->cacheDrawing = true;
  const auto dir = platform::files::Dir::Resource;
  auto back = platform::display::newImage(
      wheelGroup, wait ? "res/ui2/map/home_wheel_counter_v2.png" : "res/ui2/map/home_wheel_bg.png", dir);
  auto fill = platform::display::newImage(wheelGroup, "res/ui2/home/home_wheel_fill.png", dir);
  auto frame = platform::display::newImage(wheelGroup, "res/ui2/home/home_wheel_frame.png", dir);
  if (fill) platform::tweenTo(fill, {platform::prop::rotation(-360)}, 6000).relative().repeat(-1).ease(platform::easing::linear);
  const int enableAt = int(app_configuration::number(app_configuration::enableWheelAt));
  // Below the configured level the fill and frame are greyed, but the button still takes taps.
  if (currentLevel < enableAt) {
    for (auto& img : {fill, frame})
      if (img) img->setEffect("filter.desaturate").params["intensity"] = 1;
  }
  wheelGroup->xScale = wheelGroup->yScale = kWheelScale;
  // These bounds are unscaled, hence the factor: on a view 800 wide with xMax 100, x is 738. They
  // must be taken before the counter is pushed aside and its text added, which would widen them
  // and shift the wheel.
  const auto b = wheelGroup->localBounds();
  wheelGroup->x = ca.width - b.xMax * kWheelScale;
  wheelGroup->y = ca.height - comm_device::safeAreaBottom() - comm_bannerNetworks::Height() - 18 - b.yMax * kWheelScale;
  wheelGroup->addTapListener([this](const platform::TapEvent&) {
    wheelTapped();
    return true;
  });

  if (wait && back) {
    // The counter slides in from the right edge; its text counts the wait down each second.
    const double shown = back->x;
    back->x = shown + back->width();
    platform::tweenTo(back, {platform::prop::x(shown)}, 300);
    platform::display::TextOptions t;
    t.parent = wheelGroup;
    // Centred on the counter's band under the wheel, where the counter comes to rest.
    t.x = shown;
    t.y = back->y + back->height() * 0.39;
    t.fontSize = 26;
    t.align = platform::TextAlign::Center;
    countDown = platform::display::newText(t);
    countDown->name = "wheelCountDown";
    countDown->alpha = 0;
    platform::tweenTo(countDown, {platform::prop::alpha(1)}, 300).delay(700);
    // A fixed end time, so late ticks don't make the countdown run long.
    const Ms endsAt = rt().clock().now() + *wait;
    auto tick = [this, endsAt, back] {
      if (!countDown) return;
      const Ms left = endsAt - rt().clock().now();
      if (left <= 0) {
        countDownTimer_.cancel();
        countDown->removeSelf();
        countDown = nullptr;
        platform::tweenTo(back, {platform::prop::x(back->x + back->width())}, 300).then([back] {
          back->removeSelf();
        });
        return;
      }
      // Whole seconds, rounded down: 3725 gives 1:02:05, and the last moment under a second
      // 0:00:00.
      const long s = long(left / 1000);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%01ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
      countDown->setText(buf);
    };
    // Fills in the text at once, as the timer's first tick comes a second later. The handle goes
    // into countDownTimer_ as well as timers_, so a rebuilt button can stop just this timer.
    tick();
    countDownTimer_ = later(1000, tick, -1);
  }
}

void scene_map::wheelTapped() { WheelButton::open(); }

// --- The island postcard's return ---------------------------------------------------------------

void scene_map::awardCardClosed(const std::string& island, const Ref<platform::DisplayObject>& token) {
  // The method takes over token and removes it here, at the end of its flight or, without a
  // target, at once. With the map leaving, nothing is animated, but showSpProg is still cleared so
  // the next visit opens at the current level.
  if (!list || isHiding) {
    app_settings::set(app_settings::showSpProg, nullptr);
    if (token) token->removeSelf();
    awardingCard = false;
    return;
  }
  Ref<PartDrawing> drawing;
  // Searches the rows now drawn and keeps the first match. If the island isn't among them, drawing
  // stays null: the flight and the flag are left out and the reveal still runs.
  for (int k : list->drawnRows()) {
    auto row = list->rowGroup(k);
    if (k < 2 || !row || row->numChildren() == 0) continue;
    auto d = std::dynamic_pointer_cast<PartDrawing>(row->child(1));
    if (!d) continue;
    if (island == "palestine" && d->island == island) {
      for (const Ref<platform::DisplayObject>& fence : d->fences) {
        fence->alpha = 1;
        fence->xScale = fence->yScale = 1;
        // Five swings of 7 units to the side in 1000 ms; from 300 ms on it grows and fades.
        const double x0 = fence->x;
        platform::WeakRef<platform::DisplayObject> weak = fence;
        // Progress runs evenly from 0 to 1: at 0.05 the sine is 1 and the fence stands at x0 + 7,
        // at 1 it is back at x0. The weak reference keeps the tween from holding the fence alive.
        auto swing = platform::TweenValues::of({platform::prop::progress(0)}, [weak, x0](platform::TweenValues& v) {
          if (auto f = weak.lock()) f->x = x0 + 7 * std::sin(2 * M_PI * 5 * v.get(platform::prop::progress));
        });
        platform::tweenTo(swing, {platform::prop::progress(1)}, 1000).ease(platform::easing::linear).owner(fence);
        platform::tweenTo(fence, {platform::prop::xScale(1.6), platform::prop::yScale(1.4), platform::prop::alpha(0)}, 700)
            .delay(300);
      }
    }
    if (!drawing && d->island == island) drawing = d;
  }
  const bool hasAward = drawing && drawing->awardLevel;
  if (token && hasAward) {
    // The token flies into the award button, shrinking to the button's frame.
    auto target = drawing->awardLevel;
    Sounds::play(Sounds::hit);
    // The button and the token can have different parents, so the goal goes through content
    // coordinates into those of the token's parent.
    const auto to = target->localToContent(0, 0);
    const auto here = token->parent() ? token->parent()->contentToLocal(to.x, to.y) : to;
    const double w = target->levelBg ? target->levelBg->width() : token->width();
    // Aims at 0.7 of the button's width: a button 100 wide and a token 200 wide at scale 1 give
    // 0.35. A token of zero width keeps its scale, which avoids a division by zero.
    const double s = token->width() > 0 ? 0.7 * w / token->width() * token->xScale : token->xScale;
    platform::tweenTo(token, {platform::prop::x(here.x), platform::prop::y(here.y), platform::prop::xScale(s),
                              platform::prop::yScale(s)},
                      750)
        .ease(platform::easing::inBack)
        .then([token] { token->removeSelf(); });
    // Starts 20 ms before the flight ends, so the button's picture has changed when the token
    // vanishes.
    later(730, [target] {
      if (target->levelBg) platform::tweenTo(target->levelBg, {platform::prop::alpha(1)}, 10);
      if (target->levelBg2) platform::tweenTo(target->levelBg2, {platform::prop::alpha(0)}, 10);
    });
  } else if (token) {
    token->removeSelf();
  }
  // Cleared on every way through: the next visit must not animate this level again.
  app_settings::set(app_settings::showSpProg, nullptr);
  // With a flag the reveal waits for its rise; without one it follows at once.
  if (drawing && drawing->flag) {
    drawing->flag->rise(200, 1500, [self = platform::SceneRef<scene_map>(this)] {
      if (auto* s = self.get(); s && !s->isHiding) s->revealNewParts();
    });
  } else {
    revealNewParts();
  }
}

void scene_map::revealNewParts() {
  // With maxPart 9 and currPart 4, back is 6: the list goes to row 4, the curtain lifts as it
  // moves on to row 3, and two seconds later it returns to row 6. With back below 4 the trip is
  // left out and the award ends straight away.
  curtain();
  const int back = maxPart - currPart + 1;
  if (back < 4 || !list) {
    endAward();
    return;
  }
  if (cloudsBlock) cloudsBlock->show(200, 350);
  scrollList(4, 800, [this, back] {
    openIslandTimer_ = later(500, [this, back] {
      if (cloudsBlock) cloudsBlock->hide();
      scrollList(3, 1000, [this, back] {
        openIslandTimer_ = later(2000, [this, back] { scrollList(back, 1500, [this] { endAward(); }); });
      });
    });
  });
}

// Reuses the curtain while it stands and makes it anew when unset or removed. It needs cloudGroup,
// which show creates. The pointer returned does not own the curtain.
CloudBlock* scene_map::curtain() {
  if (!cloudsBlock || cloudsBlock->isRemoved()) {
    CloudBlock::Options o;
    o.parent = cloudGroup;
    o.maxLevel = maxVisibleLevel;
    o.foot = topButtonTop() - kCurtainClearance;
    cloudsBlock = CloudBlock::create(o);
  }
  return cloudsBlock.get();
}

// Where the highest level button of the top band begins on the screen with the list at its
// top (the curtain shows there): below the top row, at its band's highest level spot.
double scene_map::topButtonTop() const {
  // Level spots are in units of a band 800 wide, so on a view 1000 wide a spot at 80 lies 100
  // below the top row. The top band's levels run from the one after the previous band's last to
  // its own last; if none has a spot the result is 0.
  const double W = area().width;
  const double topRow = list && list->numRows() > 0 ? list->rowHeight(1) : kTopRowHeight;
  std::optional<double> highest;
  for (int level = game_map::getPartMaxLevel(maxPart - 1) + 1; level <= game_map::getPartMaxLevel(maxPart); ++level)
    if (auto spot = game_map::getLevelPosInPart(maxPart, level))
      highest = std::min(highest.value_or(spot->y), spot->y);
  if (!highest) return 0;
  return topRow + *highest * W / 800 - kLevelButtonHalf;
}

void scene_map::endAward() {
  awardingCard = false;  // the slot keeps "island" for the rest of the visit
  if (flows().showRewardedInterstitial) flows().showRewardedInterstitial(*this);
}

// --- Events ---------------------------------------------------------------------------------

void scene_map::onSignEvent(const Json& e) {
  switch (overtaken::signStep(e, newSignIn)) {
    case overtaken::SignStep::SignInRefresh:
      signInRefresh();
      break;
    case overtaken::SignStep::RedrawHeads:
      refreshHeads();
      break;
    case overtaken::SignStep::None:
      break;
  }
}

void scene_map::signInRefresh() {
  later(300, [] {
    ToastOptions t;
    t.duration = 1500;
    Toast::show(kSignedInToast, t);
  });
  if (settingInt(app_settings::maxSolvedLevelKey, 0) + 1 != currentLevel) {
    // Another progress came with the account: the map is made anew at its level.
    auto& scenes = rt().scenes();
    // Passing through another scene hides this one, whose last phase removes it, so create runs
    // again with the new progress. The way back is on the runtime's timer, as this scene's own are
    // cancelled when it hides.
    scenes.go(kReference);
    rt().after(12, [] {
      platform::SceneOptions o;
      o.effect = platform::SceneEffect::Fade;
      o.time = 2;
      o.params = Json{{"autoScroll", true}};
      platform::Runtime::current().scenes().go(kName, o);
    });
    return;
  }
  makeFriendsButton();
  if (flows().updateLeaderboard) flows().updateLeaderboard(*this);
}

void scene_map::onCoinsChanged(const Json& e) {
  // The event always carries the balance's spins; the change record says what changed.
  const Json change = e.value("change", Json::object());
  // A change to the coins alone leaves the wheel as it is, so a running countdown isn't rebuilt
  // for it.
  if (change.is_object() && (change.contains("spins") || change.contains("dailySpins"))) makeWheelButton();
  if (flows().updateCoins) flows().updateCoins(*this, e);
}

// --- Hide -----------------------------------------------------------------------------------

namespace {
// Ends the tweens of the map's own objects. Not every tween: the scene that comes next has
// started its own already (the home scene's entry fades run from its create).
void cancelTweensUnder(platform::Tweens& tweens, platform::DisplayObject& o) {
  tweens.cancelTarget(&o);
  if (auto* g = dynamic_cast<platform::Group*>(&o))
    for (const auto& c : g->children()) cancelTweensUnder(tweens, *c);
}
}  // namespace

void scene_map::hide(platform::ScenePhase phase) {
  auto& bus = rt().bus();
  if (phase == platform::ScenePhase::Will) {
    // Set before the teardown: callbacks of scrolls, fetches and the countdown row test it before
    // they act on the map.
    isHiding = true;
    // Runs before the curtain's hide below, so tweens started there are not cancelled with the
    // rest.
    cancelTweensUnder(rt().tweens(), *view());
    openIslandTimer_.cancel();
    awardingCard = false;
    for (auto& t : timers_) t.cancel();
    timers_.clear();
    for (auto& s : scrolls_) s.cancel();
    scrolls_.clear();
    if (list) list->stopMotion();
    // An id of 0 means no listener, as when the map is left before the second phase of show has
    // run.
    if (coinsListener_) bus.removeListener(coinsListener_);
    coinsListener_ = 0;
    countDownTimer_.cancel();
    if (flows().destroyDailyButton) flows().destroyDailyButton(*this);
    if (auto menu = menu_.lock()) menu->clear();
    if (auto c = cloudsBlock) {  // the curtain goes out with the map and is removed after it
      c->hide();
      // This timer is tied to the curtain and not kept in timers_, which were just cancelled. The
      // raw pointer keeps the timer from holding the curtain alive.
      platform::after(*c, 2000, [raw = c.get()] { raw->removeSelf(); });
    }
    if (flows().onHide) flows().onHide(*this);
    if (notiListener_) bus.removeListener(notiListener_);
    if (signListener_) bus.removeListener(signListener_);
    notiListener_ = signListener_ = 0;
    return;
  }
  // game_map still knows this list and a listener that captures this; both are reset before
  // removeHidden can destroy the scene.
  if (list) list->removeSelf();
  list = nullptr;
  game_map::setTableView(nullptr);
  game_map::setListener(std::nullopt);
  rt().scenes().removeHidden();
}
