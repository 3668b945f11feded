/*
 * Runs an event island's map: a table of island parts, scrolled to the player's level, with a star
 * bar, clouds, buttons and popups around it. Creating the scene picks an Island record, and the
 * later steps read their model, calendar, setting keys and texts from it; the star bar is built
 * before the list, whose bottom row is sized to clear it. Showing it starts the scroll-in and then
 * either flies the stars of a level just solved or offers an explanation. A tap on a level is
 * checked against the day and the solving order, then opens the board with a built-in or
 * downloaded puzzle. isHiding, flightLock and the stored paid tier tie the timers and callbacks
 * together: late callbacks test the first, and coins are credited before any animation shows them.
 */
#include "events/scene_ramadan_map.hpp"

#include <algorithm>
#include <cmath>

#include "daily/calendar_view.hpp"
#include "daily/daily.hpp"
#include "daily/loading_spinner.hpp"
#include "platform/native/system_ui.hpp"
#include "puzzle/catalogue/event_puzzles.hpp"
#include "economy/coins_manager.hpp"
#include "economy/game_center.hpp"
#include "events/event_calendar.hpp"
#include "events/event_map_coins.hpp"
#include "events/monthly_map.hpp"
#include "events/monthly_utils.hpp"
#include "events/ramadan_utils.hpp"
#include "map/map_daily.hpp"
#include "events/monthly_popup.hpp"
#include "events/moon.hpp"
#include "events/ramadan_map.hpp"
#include "events/ramadan_popup.hpp"
#include "events/stars_filler.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/count_down.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "friends/leaderboard.hpp"
#include "map/cloud_block.hpp"
#include "map/flag.hpp"
#include "map/daily_view.hpp"
#include "map/game_map.hpp"
#include "map/map_button.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "puzzle/model/record_fields.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/share/comm_utils_share.hpp"
#include "ui/widgets/rotated_text.hpp"

using platform::Json;
using platform::Ms;
using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr const char* kMap = "scene_map";
constexpr const char* kMoonBg = "res/ui2/ramadan/map_ui/moon_bg.png";

platform::Runtime& rt() { return platform::Runtime::current(); }
const platform::ContentArea& area() { return rt().stage().content(); }

// Reads a stored setting as a whole number. A value that gives none yields the fallback, so the
// "seen" counters below start at 0 without being written first.
std::int64_t settingInt(std::string_view key, std::int64_t fallback = 0) {
  return puzzleRecord::wholeNumber(app_settings::get(key)).value_or(fallback);
}

// Takes a null object too, so the result of newImage can be passed straight in when a picture may
// fail to load.
void tint(const Ref<platform::DisplayObject>& o, double r, double g, double b, double a) {
  if (o) o->setFillColor(r, g, b, a);
}

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size) {
  platform::display::TextOptions o;
  o.parent = parent;
  o.text = s;
  o.font = font;
  o.fontSize = size;
  o.align = platform::TextAlign::Center;
  return platform::display::newText(o);
}

// The running island's key.
std::string islandKey(const EventCalendar& calendar) { return calendar.islandName().value_or(""); }

// The words of a name, split at white space (whole UTF-8 sequences stay together).
std::vector<std::string> words(const std::string& s) {
  // Splitting byte by byte is enough for Arabic text: the bytes of a multi-byte UTF-8 character
  // are all 0x80 or above, so none can equal a space, tab or newline. Runs of white space give no
  // empty words: "  a  b" becomes {"a", "b"}.
  std::vector<std::string> out;
  std::string w;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!w.empty()) out.push_back(std::move(w));
      // A moved-from string has an unspecified content; clearing it makes it a valid empty word
      // again.
      w.clear();
    } else {
      w += c;
    }
  }
  // The last word has no white space after it to push it out, so it is added here.
  if (!w.empty()) out.push_back(std::move(w));
  return out;
}

}  // namespace

// --- The calendar-day badge ---------------------------------------------------------------

namespace CalendarIcon {

Ref<platform::Group> create(double day) {
  auto g = std::make_shared<platform::Group>();
  g->name = "calendarIcon";
  if (auto disc = platform::display::newImage(g, kMoonBg, Dir::Resource)) tint(disc, 0, 0, 0, 0.3);
  platform::display::newImage(g, "res/daily/calendar_icon.png", Dir::Resource);
  // The day carries a fraction for the time of day, so it is cut down to the day itself: 12.7
  // shows 12.
  auto n = text(g, std::to_string(int(std::floor(day))), app_consts::bold, 51);
  n->setFillColor(0.32, 0.32, 0.32);
  n->rotation = 15;
  n->x = -2;
  n->y = 8;
  return g;
}

}  // namespace CalendarIcon

// --- Decisions ----------------------------------------------------------------------------

void scene_ramadan_map::registerScene() {
  auto& scenes = rt().scenes();
  // install() registers too, so the check lets this run more than once without registering the
  // name twice.
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_ramadan_map>(); });
}

void scene_ramadan_map::install() {
  registerScene();
  // Starts from the hooks already set and replaces the ones below; building a fresh Hooks here
  // would drop those that others installed.
  map_daily::Hooks h = map_daily::currentHooks();
  h.ramadanDay = [] { return RamadanUtils::ramadanDay(); };
  h.monthlyInfo = [] { return MonthlyUtils::GetMonthlyInfo().value_or(Json()); };
  h.monthlySetup = [](const Json& info, std::function<void(const std::string&)> done) {
    monthly_map::setup(info, std::move(done));
  };
  h.monthTimeToEnd = []() -> std::optional<double> {
    const auto left = MonthlyUtils::monthTimeToEnd();
    // Keeps "no end known" apart from "0 seconds left": an empty span stays empty instead of
    // turning into a number.
    return left ? std::optional<double>(left->spanseconds()) : std::nullopt;
  };
  h.monthlyDay = [] { return MonthlyUtils::ramadanDay(); };
  h.moonImage = [](double day) { return Moon::getMoonRes(day).image; };
  map_daily::setHooks(std::move(h));
}

// Fills the record that the scene works from, so that most later code needs no branch per island.
// Fields not assigned here keep the defaults of Island. model and calendar are plain pointers to
// objects the record does not own.
scene_ramadan_map::Island scene_ramadan_map::islandFor(bool ramadan) {
  Island i;
  i.isRamadan = ramadan;
  if (ramadan) {
    i.model = &ramadan_map::model();
    i.calendar = &eventCalendars::ramadan();
    i.cardKind = monthlyCards::monthType::Ramadan;
    i.refusalName = "رمضان";
    i.mapName = &ramadan_map::getMapName;
  } else {
    i.model = &monthly_map::model();
    i.calendar = &eventCalendars::monthly();
    i.cardKind = monthlyCards::monthType::Reg;
    i.refusalName = "الشهر الحالي";
    i.mapName = &monthly_map::getMapName;
    // With no parameter name, openLevel passes the level as "monthlyLevel" alone; otherwise it
    // adds the level a second time under this name.
    i.levelParam = nullptr;
  }
  i.afterDays = [] { return app_configuration::number(app_configuration::ramadanAfterDays); };
  return i;
}

// Two parts are open from the start and each collected award opens two more, up to the parts there
// are. With 5 parts: no award gives 2, one gives 4, two give 6, cut to 5.
int scene_ramadan_map::maxPartFor(int collected, int parts) { return std::min(2 * collected + 2, parts); }

// Decides whether more of the island is still announced. A countdown text counts only while its
// date can be read and lies ahead of the network clock; any other value counts unless it is
// exactly "xxx", so an unset or empty one counts as well.
bool scene_ramadan_map::toBeContFor(const Json& t) {
  if (game_map::isCountdownText(t)) {
    const auto when = game_map::toBeContDate(t);
    return when && *when > NetworkClock::localTime();
  }
  const std::string s = t.is_string() ? t.get<std::string>() : "";
  return s != "xxx";
}

// Splits the way from a spot's screen position y to 35% of the screen height into an unseen jump
// and a visible glide. The way is at least 200 and the glide at most 600. With H = 1000, y = -550
// needs 900: jump 300, glide 600; y = 300 needs only 50, raised to 200: jump 0, glide 200.
scene_ramadan_map::ScrollIn scene_ramadan_map::scrollInFor(double y, double H) {
  const double d = std::max(0.35 * H - y, 200.0);
  if (d > 600) return {d - 600, 600};
  return {0, d};
}

std::string scene_ramadan_map::refusalText(const std::string& name, int d) {
  return "حتى تتمكن من حل الغاز يومية سابقة عليك حل جميع الغاز " + name + " حتى اليوم\n(" + std::to_string(d) +
         " من " + name + ")";
}

bool scene_ramadan_map::showsPrevDays(bool ramadan, std::optional<double> d) {
  if (ramadan) return app_configuration::get(app_configuration::ramadanShowPrev) != Json(false);
  return d && *d >= 0 && *d < app_configuration::number(app_configuration::monthlyShowPrev) + 1;
}

bool scene_ramadan_map::showsPrevDays(const Island& i, std::optional<double> d) {
  if (i.isWorldcup) return app_configuration::get(i.showPrevKey) != Json(false);
  return showsPrevDays(i.isRamadan, d);
}

// Puts the word for "island" in front of the name's words. An empty name gives that one word, so
// the title is never without text.
std::vector<std::string> scene_ramadan_map::headerWords(const std::string& name) {
  std::vector<std::string> out{"جزيرة"};
  auto rest = words(name);
  // A name that already begins with the word is not given it twice.
  if (!rest.empty() && rest.front() == out.front()) rest.erase(rest.begin());
  for (auto& w : rest) out.push_back(std::move(w));
  return out;
}

// --- Create -------------------------------------------------------------------------------

scene_ramadan_map::Island scene_ramadan_map::chooseIsland(const Json& params) {
  // Parameters that are not an object, such as null, choose the monthly island, as does a missing
  // flag.
  return islandFor(params.is_object() && params.value("isRamadan", false) == true);
}

void scene_ramadan_map::create(const Json& params) {
  island = chooseIsland(params);
  isRamadan = island.isRamadan;
  // Must come before getCollectedAwards and cardToAward are asked below and in show, since those
  // calls name no island themselves.
  monthlyCards::setMonthType(island.cardKind);
  if (!isRamadan && !island.isWorldcup) MonthlyUtils::GetMonthlyInfo();  // the monthly day number follows the entry found
  showingDialog.clear();
  // Without a running day or without parts there is no map to build. create then stops after the
  // sea background, leaving list and starsFiller null, and show sends the player back to the world
  // map.
  eventOff = !island.calendar->day() || island.model->count() == 0;
  // The first level not yet solved. After the last level it is one past the end, which is how
  // allLevelsSolved is found below.
  currentLevel = island.calendar->maxSolvedLevel() + 1;

  const auto& ca = area();
  auto bg = platform::display::newRect(view(), ca.centerX(), ca.centerY(), ca.width, ca.height);
  bg->name = "ocean";
  if (auto c = colors::toRGB(colors::oceanColor)) bg->setFillColor(c->r, c->g, c->b);
  if (eventOff) return;

  EventMapModel& m = *island.model;
  // The level just solved on the board, stored so that its stars can still fly in. While it is
  // set, the current part is the one holding that level and not the next one.
  const auto just = puzzleRecord::wholeNumber(app_settings::get(app_settings::showMonthlyProg));
  currPart = m.getCurrentPart(just && *just > 0 ? int(*just) : currentLevel);
  maxPart = maxPartFor(monthlyCards::getCollectedAwards(currentLevel), m.count());
  maxVisibleLevel = m.getPartMaxLevel(maxPart);
  allLevelsSolved = currentLevel > m.getMaxLevel();
  toBeCont = maxPart == m.count() && toBeContFor(app_configuration::get(island.toBeContKey));
  // The listener captures this scene but is kept in the model, which the scene only points to.
  // hide() therefore resets it before the scene goes.
  m.listener = EventMapModel::Listener{
      [this](const Ref<platform::Group>& button, int level) { levelClicked(button, level); }, [](int) {}};

  int stars = island.calendar->monthStars();
  // The bar opens without the stars of the level just solved, because starFlight adds them one by
  // one as they land: with 30 in all and 3 from this level it starts at 27 and ends at 30.
  if (just && *just > 0) stars -= island.calendar->starsInDay(int(*just));
  StarsFillerOptions so;
  so.parent = view();
  so.x = ca.width / 2;
  so.y = ca.height - comm_device::safeAreaBottom() - 40;
  so.starsCount = std::max(stars, 0);
  so.isRamadan = isRamadan;
  starsFiller = StarsFiller::create(so);
  // Its milestone labels hang below the bar: kept inside a screen without a bottom inset.
  if (starsFiller) {
    const double over = starsFiller->contentBounds().yMax - (ca.height - comm_device::safeAreaBottom() - 6);
    if (over > 0) starsFiller->y -= over;
  }
  // The list under the bar, which takes the room it needs at the bottom of the screen.
  buildList(starsFiller ? std::optional<double>(starsFiller->contentBounds().yMin) : std::nullopt);
  // The list was added to the view after the bar and would cover it.
  if (starsFiller) starsFiller->toFront();
}

// Tells how much taller the bottom row must be for its lowest level to clear the star bar after
// the scroll-in. Spots are in units of an 800-wide design and are scaled to W. With W = 800, H =
// 1200, partH = 1000 and the lowest spot at 900, that spot stands at 1100 and glides on to 1300; a
// bar top at 1050 then needs 250 plus kLevelClearance. The result is 0 when there is room already.
double scene_ramadan_map::roomUnderLevels(double H, double W, double partH, const std::vector<double>& spotYs,
                                          double barTop) {
  double lowest = 0;
  for (double y : spotYs) lowest = std::max(lowest, y * W / 800);
  // With the list at its bottom the part's bottom is the screen's; the scroll-in towards a
  // spot there then moves the list on by its least glide.
  const double y = H - partH + lowest;
  const ScrollIn s = scrollInFor(y, H);
  return std::max(0.0, y + s.jump + s.glide + kLevelClearance - barTop);
}

void scene_ramadan_map::buildList(std::optional<double> barTop) {
  platform::TableViewOptions o;
  o.hideBackground = true;
  o.hideScrollBar = true;
  o.isBounceEnabled = true;
  o.friction = kFriction;
  o.maxVelocity = kMaxVelocity;
  o.onRowRender = [this](const platform::TableRowEvent& e) { renderRow(e); };
  o.listener = [this](const platform::ScrollEvent& e) { return onScroll(e); };
  list = platform::display::newTableView(view(), o);
  list->name = "map";
  list->isVisible = false;  // until the scroll-in
  // Hands the list to the part-drawing code, which keeps it outside this scene; hide() takes it
  // back with a null.
  ramadan_map_part::setTableView(list);

  const double H = area().height;
  platform::TableRowOptions top;
  // Exactly one row stands above the parts. A finished island gets the full-height last row even
  // when a continuation is announced, because this test comes first.
  if (allLevelsSolved) {
    top.rowHeight = H;
    top.params = Json{{"row", "last"}};
  } else if (toBeCont) {
    top.rowHeight = 0.35 * H;
    top.params = Json{{"row", "toBeCont"}};
  } else {
    top.rowHeight = kFenceRowHeight;
    top.params = Json{{"row", "fence"}};
  }
  list->insertRow(top);
  // Parts go in from the highest down to 1, after the top row, so part p lies at row maxPart - p +
  // 2. With maxPart = 4, part 4 is row 2 and part 1 is row 5. scrollIn, starFlight and reveal
  // count on this order.
  for (int p = maxPart; p >= 1; --p) {
    platform::TableRowOptions r;
    const auto* part = island.model->part(p);
    r.rowHeight = part->partH;
    // Level 1 and the player's pin on it stay clear of the star bar: the bottom row reaches
    // under the bar as far as needed (the sea's colour behind it).
    if (p == 1 && barTop) {
      std::vector<double> ys;
      for (const auto& spot : part->levelsLocations) ys.push_back(spot.y);
      r.rowHeight += roomUnderLevels(H, area().width, part->partH, ys, *barTop);
    }
    r.params = Json{{"part", p}};
    list->insertRow(r);
  }
}

void scene_ramadan_map::renderRow(const platform::TableRowEvent& e) {
  // Parts are numbered from 1, so the default 0 marks one of the top rows, which carry "row" in
  // place of "part".
  const int p = e.params.value("part", 0);
  if (p > 0) {
    renderPartRow(p, e.row);
    return;
  }
  const std::string kind = e.params.value("row", "");
  if (kind == "last") {
    renderLastRow(e.row);
  } else if (kind == "toBeCont") {
    // The row is kept so that hide() can stop its countdown. When the countdown runs out while the
    // map is open, the map is left for the world map.
    toBeContRow = renderToBeContRow(e.row, [this] {
      if (!isHiding) leave(300);
    });
  } else {
    end_rows::drawFenceRow(e.row);
  }
}

void scene_ramadan_map::renderPartRow(int p, const Ref<platform::Group>& row) {
  island.model->renderPart(p, row, false, isRamadan, *island.calendar);
}

void scene_ramadan_map::renderLastRow(const Ref<platform::Group>& row) {
  if (isRamadan)
    ramadan_map::renderLastPart(row, false, true);
  else
    monthly_map::renderLastPart(row, false, false);
}

Ref<platform::Group> scene_ramadan_map::renderToBeContRow(const Ref<platform::Group>& row,
                                                          std::function<void()> onElapsed) {
  return ramadan_map_part::renderToBeCont(row, isRamadan, std::move(onElapsed));
}

// --- Show ---------------------------------------------------------------------------------

void scene_ramadan_map::leave(Ms time) {
  auto& scenes = rt().scenes();
  // Drops any back-key handler first, so that one set here cannot go on swallowing the key in the
  // next scene.
  scenes.onBack = nullptr;
  platform::SceneOptions o;
  o.effect = platform::SceneEffect::SlideRight;
  o.time = time;
  scenes.go(kMap, o);
}

void scene_ramadan_map::show(platform::ScenePhase phase, const Json&) {
  auto& scenes = rt().scenes();
  // The first phase sets only the state that must be right during the transition; everything that
  // animates or opens a popup waits for the second phase.
  if (phase == platform::ScenePhase::Will) {
    isHiding = false;
    scenes.returnTo = kMap;
    scenes.returnParams = nullptr;
    ramadan_map_friends::showWill(*this);
    return;
  }
  if (eventOff) {
    platform::console::print(std::string("scene_ramadan_map: the ") +
                             (isRamadan ? "Ramadan" : island.isWorldcup ? "World Cup" : "monthly") +
                             " island is not running; back to the world map");
    // Leaves from a timer and not from inside show(), so this scene's own transition is finished
    // with before the next one is asked for.
    after(0, [this] {
      if (!isHiding) leave(0);
    });
    return;
  }
  coins.shown();
  afterInterstitial();
  ramadan_map_friends::showDid(*this);
  listen("OnCoinsChanged", [this](const Json& e) { coins.coinsChanged(e); });
  scrollIn();
  // The order of these calls is also the drawing order: clouds lie over the list, and the buttons,
  // made after them, over the clouds.
  cloudGroup = platform::display::newGroup(view());
  cloudGroup->name = "clouds";
  makeButtons();
  if (backIcon) backIcon->toFront();

  CloudBlock::Options co;
  co.parent = cloudGroup;
  co.maxLevel = 1000;
  co.y = -100 + comm_device::safeAreaTop() * area().width / 800;
  co.pushup = true;
  co.ramadan = true;
  cloudsBlock = CloudBlock::create(co);
  if (cloudsBlock) cloudsBlock->show(100, 350);

  makeHeader();
  if (monthlyCards::cardToAward() && scenes.isRegistered("scene_postcard")) {
    // Marks a dialog as open, which keeps askForRating below quiet. awardCardClosed clears it when
    // the postcard is done.
    showingDialog = "island";
    platform::SceneOptions o;
    o.effect = platform::SceneEffect::FromBottom;
    o.time = 500;
    o.isModal = true;
    o.params = island.isWorldcup ? Json{{"monthly", true}, {"isWorldcup", true}}
                                 : Json{{"monthly", true}, {"isRamadan", isRamadan}};
    scenes.showOverlay("scene_postcard", o);
  }
  // Either the stars fly or an explanation opens, not both, since the flight can end in a reward
  // popup of its own.
  const auto just = puzzleRecord::wholeNumber(app_settings::get(app_settings::showMonthlyProg));
  if (just && *just > 0)
    starFlight(int(*just));
  else
    explain();
  askForRating();
  makeDayBadge();
  coins.setRow(backIcon, dayBadge, header ? std::optional<double>(headerTop) : std::nullopt);
  // Pays tiers reached earlier but not yet paid. The stars of a level just solved are not in the
  // bar at this point, so a tier they reach is left to starFlight, whose payment starts 300 ms
  // later.
  payEarnedTiers();
}

void scene_ramadan_map::scrollIn() {
  if (!list) return;
  // At once to the bottom of the list (the sea of level 1 at the bottom of the screen), then
  // up towards the player's level.
  const double H = area().height;
  // The offset that puts the list's end at the bottom of the screen: H = 1200 and 5000 of rows
  // give -3800. A list shorter than the screen stays at 0.
  const double bottom = std::min(0.0, H - list->totalHeight());
  list->setContentPosition(0, bottom);
  const auto spot = island.model->getLevelPosInPart(currPart, currentLevel);
  if (!spot) return;  // the map stays hidden
  const int row = maxPart - currPart + 2;
  // Where the level stands on the screen while the list is at its bottom: list offset, top of the
  // part's row, then the spot scaled from the 800-wide design.
  const double y = bottom + list->rowTop(row) + spot->y * area().width / 800;
  const auto s = scrollInFor(y, H);
  // The jump happens before the list becomes visible, so the player sees only the glide of at most
  // 600 units, spread over 2.5 s.
  list->setContentPosition(0, bottom + s.jump);
  list->isVisible = true;
  platform::ScrollToOptions o;
  o.y = bottom + s.jump + s.glide;
  o.time = 2500;
  scroll_ = list->scrollToPosition(o);
}

void scene_ramadan_map::makeButtons() {
  const auto& ca = area();
  MapButton::Options mo;
  mo.parent = view();
  mo.icon = "res/ui2/icon_map.png";
  mo.onTap = [this](const platform::TapEvent&) {
    // Tests isHiding so that a second tap during the slide does not start another scene change.
    if (!isHiding) leave(600);
    return true;
  };
  backIcon = MapButton::create(mo);
  if (backIcon) {
    backIcon->name = "map";
    backIcon->x = 0.55 * backIcon->width();
    backIcon->y = 0.55 * backIcon->height() + comm_device::safeAreaTop();
    platform::tweenFrom(backIcon, {prop::alpha(0)}, 200);
  }
  const double bx = backIcon ? backIcon->x : 60;
  const double barTop = starsFiller ? starsFiller->y - starsFiller->height() : ca.height - 150;

  // The leaderboard.
  leaderboardButton = platform::display::newGroup(view());
  leaderboardButton->name = "leaderboard";
  if (auto disc = platform::display::newImage(leaderboardButton, kMoonBg, Dir::Resource))
    if (auto c = colors::toRGB(colors::darkBlue)) disc->setFillColor(c->r, c->g, c->b, 0.4);
  if (auto icon = platform::display::newImage(leaderboardButton, "res/daily/calendar_leaderboards_icon.png",
                                              Dir::Resource))
    comm::utils::smoothBeating(icon, 200, 1.05, 500);
  comm::utils::addTouchEffects(leaderboardButton);
  leaderboardButton->x = bx;
  leaderboardButton->y = barTop - 20;
  // The World Cup map signs in first on Android only (on iOS it shows the leaderboard 2000 ms
  // after a sign-in, whatever came of it).
  gameScreens_ = std::make_shared<GameServiceScreens>(!island.isWorldcup);
  leaderboardButton->addTapListener([this](const platform::TapEvent&) {
    const Json id = app_configuration::get(app_configuration::dailyLBId);
    gameScreens_->showLeaderboards(id.is_string() ? id.get<std::string>() : "");
    return true;
  });

  // The previous days.
  if (!showsPrevDays(island, island.calendar->day())) return;
  prevButton = platform::display::newGroup(view());
  prevButton->name = "previousDays";
  prevButton->xScale = prevButton->yScale = 0.8;
  prevButton->x = ca.width - bx;
  prevButton->y = barTop - 30;
  DailyView::Options dv;
  dv.parent = prevButton;
  dv.skipRamadan = !island.isWorldcup;
  dv.skipWorldcup = island.isWorldcup;
  dv.noExtra = true;
  dv.onCalendar = [this] {
    if (!isHiding) showCalendar();
  };
  auto daily = DailyView::create(dv);
  const double h = daily ? daily->height() : 100;
  prevCaption = platform::display::newGroup(prevButton);
  text(prevCaption, kPrevCaption, app_consts::bold, 44);
  prevCaption->x = -5;
  prevCaption->y = -h / 2;
  // Kept on the screen: the button stands near the right edge.
  const double half = prevCaption->width() / 2, room = (ca.width - 8 - prevButton->x) / prevButton->xScale;
  if (prevCaption->x + half > room) prevCaption->x = room - half;
  prevCaption->alpha = 0;
  prevCaption->xScale = prevCaption->yScale = 0.1;
  // The caption starts tiny and transparent, opens after 1.5 s and folds away again after 6.5 s.
  platform::tweenTo(prevCaption, {prop::alpha(1), prop::xScale(1), prop::yScale(1)}, 300).delay(1500);
  platform::tweenTo(prevCaption, {prop::alpha(0), prop::xScale(0.1), prop::yScale(0.1)}, 300).delay(6500);
}

void scene_ramadan_map::makeHeader() {
  const double W = area().width;
  header = platform::display::newGroup(view());
  header->name = "header";
  auto bar = platform::display::newImage(header, "res/ui2/ramadan/map_ui/yellow_header.png", Dir::Resource);
  const double h = bar ? bar->height() : 100;
  if (bar) bar->xScale = bar->yScale = 0.84;
  const auto texts = headerWords(island.mapName ? island.mapName() : "");
  RotatedTextOptions ro;
  ro.parent = header;
  ro.texts = texts;
  ro.font = app_consts::tileFont;
  ro.fontSize = headerSize(texts);
  if (auto title = RotatedText::create(ro)) {
    title->name = "headerTitle";
    title->y = -0.25 * h;
  }
  // Shrinks the header only on clearly narrow screens: a width of 640 gives 0.8, while 760 (0.95)
  // keeps full size.
  const double s = W / 800 < 0.9 ? W / 800 : 1;
  header->xScale = header->yScale = s;
  header->x = W / 2;
  header->y = 50 + comm_device::safeAreaTop() + 0.6 * header->height();
  // Measured before the tween below moves and shrinks the header for its entrance; afterwards the
  // top would be that of the starting pose. The coin row is placed by this value.
  headerTop = header->contentBounds().yMin;
  platform::tweenFrom(header, {prop::y(0), prop::xScale(0.8 * s), prop::yScale(0.8 * s), prop::alpha(0)}, 800)
      .delay(200)
      .ease(easing::outBack);
}

void scene_ramadan_map::makeDayBadge() {
  const double day = island.calendar->day().value_or(1);
  dayBadge = platform::display::newGroup(view());
  dayBadge->name = "dayBadge";
  dayBadge->x = area().width - (backIcon ? backIcon->x : 60);
  dayBadge->y = backIcon ? backIcon->y : 60;
  if (isRamadan) {
    if (auto disc = platform::display::newImage(dayBadge, kMoonBg, Dir::Resource)) tint(disc, 0, 0, 0, 0.3);
    dayBadge->insert(Moon::getMoon(day));
  } else {
    dayBadge->insert(CalendarIcon::create(day));
  }
}

// --- Popups -------------------------------------------------------------------------------

void scene_ramadan_map::explain() {
  const double day = island.calendar->day().value_or(0);
  if (day >= 31) {
    const auto seen = settingInt(island.afterExpKey);
    if (seen < 2) {
      app_settings::set(island.afterExpKey, seen + 1);
      // Days left of the extra time after day 31: with afterDays 5, day 33.4 gives 31 + 5 - 33 =
      // 3.
      const int remain = int(std::floor(31 + island.afterDays() - std::floor(day)));
      if (isRamadan)
        RamadanPopup::showIntro({true, remain});
      else
        MonthlyPopup::showIntro({true, remain, island.isWorldcup});
      return;
    }
  } else {
    const auto seen = settingInt(island.explainedKey);
    if (seen < 2) {
      app_settings::set(island.explainedKey, seen + 1);
      if (isRamadan)
        RamadanPopup::showIntro();
      else
        MonthlyPopup::showIntro({false, std::nullopt, island.isWorldcup});
      return;
    }
  }
  // The news carries a number. It is shown when that number is above the last one stored, and the
  // new one is stored before showing, so each raise shows it once and a missing number (0) shows
  // nothing.
  const auto update = puzzleRecord::wholeNumber(app_configuration::get(island.updateKey)).value_or(0);
  if (settingInt(island.updateShownKey) < update) {
    app_settings::set(island.updateShownKey, update);
    const std::string title = app_configuration::text(island.titleKey);
    const std::string body = app_configuration::text(island.textKey);
    // The World Cup's news comes without decorations.
    const bool decor = !island.isWorldcup && app_configuration::get(app_configuration::ramadanDecor) != Json(false);
    if (isRamadan)
      RamadanPopup::showGeneric(title, body, decor);
    else
      MonthlyPopup::showGeneric(title, body, decor);
  }
}

// Asks only when no dialog is marked open, the player has not agreed before and the next level to
// solve is in the configured list. Agreeing raises rateTimes, which ends the asking; refusing
// stores nothing here.
void scene_ramadan_map::askForRating() {
  if (!showingDialog.empty() || settingInt(app_settings::rateTimes) != 0) return;
  const Json at = app_configuration::get(app_configuration::askRateAt);
  bool listed = false;
  if (at.is_array())
    for (const auto& v : at) listed |= puzzleRecord::wholeNumber(v) == currentLevel;
  if (!listed) return;
  PopupOptions o;
  o.title = kRateTitle;
  o.titleSize = 50;
  o.text = kRateText;
  o.textFontSize = 46;
  o.positiveText = "بالطبع💕";
  o.negativeText = "لا 💔";
  o.closeable = false;
  o.onPositive = [] {
    comm::utils::showRater(false);
    app_settings::set(app_settings::rateTimes, settingInt(app_settings::rateTimes) + 1);
  };
  popup::show(o);
}

void scene_ramadan_map::showCalendar() {
  if (app_configuration::get(island.showPrevKey) == Json(false)) return;
  const auto day = island.calendar->day();
  const int d = day ? int(std::floor(*day)) : 0;
  // The calendar opens only when each level up to today, today's included, is solved. On day 12.5,
  // currentLevel 12 is refused and 13 is let in. Without a running day it is refused with 0.
  if (!day || currentLevel <= d) {
    PopupOptions o;
    o.title = kCalendarTitle;
    o.text = refusalText(island.refusalName, d);
    o.positiveText = "حسناً";
    o.closeable = true;
    popup::show(o);
    return;
  }
  CalendarView::Options c;
  c.parent = view();
  CalendarView::create(c);
}

// --- Level taps ---------------------------------------------------------------------------

void scene_ramadan_map::levelClicked(const Ref<platform::Group>& button, int level) {
  if (isHiding) return;
  const double day = island.calendar->day().value_or(0);
  PopupOptions o;
  // A level opens once the day has gone past its number: on day 12.5 level 12 is open and level 13
  // is locked. With no running day the value 0 locks them all. This test comes before the order
  // test, so a future level gets the day message.
  if (day <= level) {
    o.title = kDayLockTitle;
    o.text = app_configuration::text(island.lockedLvlKey);
    o.positiveText = "حسنــاً";
    popup::show(o);
    return;
  }
  // Only levels beyond the next unsolved one are held back, so a solved level can be played again.
  if (level > currentLevel) {
    o.title = kOrderLockTitle;
    o.text = kOrderLockText;
    o.positiveText = "موافق";
    popup::show(o);
    return;
  }
  if (NetworkClock::isSynced()) app_settings::set(app_settings::dailyPuzzOpened, Json(NetworkClock::localTime()));
  openLevel(button, level);
}

void scene_ramadan_map::openLevel(const Ref<platform::Group>& button, int level) {
  const auto date = island.calendar->dayToDate(level);
  if (!date) return;
  const bool hasStars = Daily::getDateStars(*date) > 0;
  // Shared by both ways of getting the puzzle. It tests flightLock again at the moment of opening,
  // because a download may finish while stars are still flying. It holds a plain pointer to the
  // scene, so a late caller must first make sure the scene exists.
  const auto go = [this, level, hasStars](const Json& record, bool local) {
    if (flightLock || isHiding) return;
    Json p{{"daily", true}, {"monthlyLevel", level}, {"puzzData", record}, {"hasStars", hasStars}};
    if (island.levelParam) p[island.levelParam] = level;
    if (local) p["localDaily"] = true;
    app_settings::set(app_settings::dailyPuzzOpened, Json(NetworkClock::localTime()));
    platform::SceneOptions o;
    o.effect = platform::SceneEffect::SlideLeft;
    o.time = 300;
    o.params = std::move(p);
    rt().scenes().go("scene_board", o);
  };
  // The built-in entry of the level's day (on the monthly island too while ramadanLocal is on);
  // a day the list lacks is fetched like any other.
  if (Json* entry = eventPuzzles::dateId(island.puzzles, std::size_t(level), *date)) {
    go(*entry, true);
    return;
  }
  // One download at a time: further taps are ignored until the answer clears the mark.
  if (downloadPending) return;
  downloadPending = true;
  // Held weakly because the spinner sits on a level button, and its row may be removed while the
  // download runs.
  platform::WeakRef<platform::Sprite> spinner;
  if (button) spinner = res::daily::loading::showSprite(button);
  const bool today = date->fmt("%Y-%m-%d") == NetworkClock::localTime().fmt("%Y-%m-%d");
  platform::SceneRef<scene_ramadan_map> self(this);
  Daily::getPuzzleData(*date, today, [self, spinner, go](const Json& result) {
    // The spinner goes first, whatever the answer is and even if the scene is on its way out.
    if (auto sp = spinner.lock()) sp->removeSelf();
    auto* s = self.get();
    if (!s || s->isHiding) return;  // a late answer while the scene goes
    s->downloadPending = false;
    if (result.value("isError", false)) {
      const Json m = result.value("message", Json());
      PopupOptions o;
      o.title = "حاول لاحقاً";
      o.text = m.is_string() && !m.get<std::string>().empty() ? m.get<std::string>() : "حاول ثانيةً";
      o.positiveText = "موافق";
      popup::show(o);
      return;
    }
    const Json record = result.value("dailyPuzzleData", Json::object());
    const Json ver = record.value("ver", Json(1));
    // A puzzle made for a newer version than this app handles is not opened; the player is offered
    // the update page instead. A record with no version, or one that is not a number, counts as
    // version 1.
    if ((ver.is_number() ? ver.get<double>() : 1) > app_consts::get(app_consts::dailyVersion).get<double>()) {
      PopupOptions o;
      o.title = "مطلوب تحديث اللعبة";
      o.text = "تحدّي اليوم يحوي ميزات جديدة\nعليك تحديث اللعبة لتتمكن من فتحه";
      o.positiveText = "موافق";
      o.negativeText = "لاحقاً";
      o.onPositive = [] {
        const std::string url = app_configuration::text(app_configuration::appRatingPageKey);
        if (!url.empty()) platform::native::get<platform::native::SystemUi>().openURL(url);
      };
      popup::show(o);
      return;
    }
    go(record, false);
  });
}

// --- The way back from a solved level ---------------------------------------------------------

std::string scene_ramadan_map::tiersKey() const {
  // Island name and month index together, so a tier paid on one month's island does not count as
  // paid on another's.
  return eventTiers::key(islandKey(*island.calendar), island.calendar->monthIndex());
}

void scene_ramadan_map::payEarnedTiers() {
  if (!starsFiller) return;
  const std::string key = islandKey(*island.calendar), tiers = tiersKey();
  const int paid = eventTiers::paid(tiers, key, island.givenKey);
  int reached = paid, award = 0;
  // Walks up from the first unpaid tier and stops at one that needs more stars than the bar holds.
  // If tier 1 is paid, tiers 2 and 3 need 20 and 30 stars and the bar holds 25, only tier 2 is
  // paid. This relies on the tiers rising in required stars.
  for (int i = paid + 1; i <= int(starsFiller->stars.size()); ++i) {
    const auto info = starsFiller->getAwardInfo(i);
    if (!info || info->required > starsFiller->starsCount) break;
    reached = i;
    award += info->award;
  }
  if (reached == paid) return;
  // The balance changes at once and the tier is then stored as paid; the flying coins after that
  // are only a picture, so leaving the map midway loses nothing.
  coinsManager::update(Json{{"coins", award}}, "coinTile", true);
  eventTiers::setPaid(tiers, key, reached, island.givenKey);
  // Out of the bar's filled end, just above it (its milestone labels hang below).
  const auto from = starsFiller->localToContent(starsFiller->getNextFillPos(), -starsFiller->height());
  // The counter starts from the balance before the award. The number of coins flown is a tenth of
  // the award, rounded up: 80 gives 8 and 85 gives 9.
  coins.giveCoins(coinsManager::coins() - award, {from}, (award + 9) / 10, 10, false);
}

// Undoes what starFlight set: the lock, the cleared return target and the back handler. While the
// scene is hiding, the return target is left as it is.
void scene_ramadan_map::releaseFlight() {
  flightLock = false;
  auto& scenes = rt().scenes();
  scenes.onBack = nullptr;
  if (!isHiding) scenes.returnTo = kMap;
}

// Flies the stars of the solved level from its button into the bar. Until the last star, or the
// reward popup after it, is done, the lock keeps levels from opening and the back key does
// nothing.
void scene_ramadan_map::starFlight(int level) {
  auto& scenes = rt().scenes();
  flightLock = true;
  scenes.returnTo.clear();
  scenes.onBack = [] { return true; };  // the back key waits for the stars
  after(300, [this, level] {
    if (isHiding) return releaseFlight();
    const int n = island.calendar->starsInDay(level);
    const double W = area().width;
    // Where the level's button stands on the screen.
    platform::Point from{W / 2, area().height / 2};
    const int p = island.model->getCurrentPart(level);
    if (const auto spot = island.model->getLevelPosInPart(p, level); spot && list) {
      const int row = maxPart - p + 2;
      const double x = spot->x * W / 800, y = spot->y * W / 800;
      // A drawn row can convert the spot itself; for a row outside the drawn range the position is
      // worked out from the list's offset and may lie off the screen.
      if (auto g = list->rowGroup(row))
        from = g->localToContent(x, y);
      else
        from = {x, list->getContentPosition().y + list->rowTop(row) + y};
    }
    const std::string key = islandKey(*island.calendar), tiers = tiersKey();
    const int paid = eventTiers::paid(tiers, key, island.givenKey);
    std::optional<int> m = starsFiller ? starsFiller->willGrantAward(n) : std::nullopt;
    // A milestone already paid, for instance when its level is played again, brings neither coins
    // nor a popup.
    if (m && *m <= paid) m.reset();
    const double fillX = starsFiller ? starsFiller->x + starsFiller->getNextFillPos() : W / 2;
    std::optional<StarsFiller::AwardInfo> info;
    int award = 0;  // with the milestones below it that the stars passed unpaid
    if (m && starsFiller) info = starsFiller->getAwardInfo(*m);
    if (info) {
      // Pays each tier from the first unpaid one up to the one reached. This is done before a star
      // moves, so leaving the map during the flight cannot cost the player the coins.
      for (int i = paid + 1; i <= *m; ++i)
        if (const auto a = starsFiller->getAwardInfo(i)) award += a->award;
      coinsManager::update(Json{{"coins", award}}, "coinTile", true);
      eventTiers::setPaid(tiers, key, *m, island.givenKey);
    }
    // Cleared only after the payment above, and before the flight, so the next visit does not fly
    // these stars again.
    app_settings::set(app_settings::showMonthlyProg, nullptr);
    if (n <= 0) return releaseFlight();
    const double barY = starsFiller ? starsFiller->y : area().height - 80;
    for (int i = 1; i <= n; ++i) {
      auto star = platform::display::newImage(view(), "res/daily/calendar_stars_total.png", Dir::Resource);
      if (!star) continue;
      star->name = "flyingStar";
      // Spreads the stars around the button: the three stars of a level start at -20, 0 and +20.
      star->x = from.x + 20 * (i - 2);
      star->y = from.y + 20;
      // Stars follow each other by 400 ms: the first starts at 500, the third at 1300. Each pops
      // up, spins, then moves to the bar; the vertical move ends 1950 ms after its start (t2 + 750
      // + 1300), which is when the timer below removes it.
      const Ms t = 500 + 400 * (i - 1), t2 = t - 100;
      star->xScale = star->yScale = 0.01;
      platform::tweenTo(star, {prop::xScale(1.5), prop::yScale(1.5)}, 700).delay(t).ease(easing::outBack);
      platform::tweenTo(star, {prop::y(star->y + 0.05 * (barY - star->y))}, 700).delay(t);
      platform::tweenTo(star, {prop::rotation(720)}, 2200).delay(t);
      platform::tweenTo(star, {prop::xScale(1), prop::yScale(1)}, 800).delay(t2 + 1200);
      platform::tweenTo(star, {prop::x(fillX)}, 1100).delay(t2 + 1000).ease(easing::inQuad);
      platform::tweenTo(star, {prop::y(barY)}, 1300).delay(t2 + 750);
      const bool last = i == n;
      after(t + 1950, [this, star, last, m, info, award] {
        star->removeSelf();
        // Each landing adds one star, bringing the bar back to the full count that create had
        // lowered.
        if (starsFiller) starsFiller->grantStars(1, true);
        if (!last) return;
        if (!info || isHiding) return releaseFlight();
        const auto next = starsFiller ? starsFiller->getAwardInfo(*m + 1) : std::nullopt;
        // The popup may outlive the scene, so the callback looks the scene up again. The lock is
        // held until the popup reports that it is done.
        auto done = [self = platform::SceneRef<scene_ramadan_map>(this)] {
          if (auto* s = self.get()) s->releaseFlight();
        };
        const std::optional<int> nextRequired = next ? std::optional<int>(next->required) : std::nullopt;
        // The coins, credited already, fly into the counter from the balance before them.
        const auto& ca = area();
        coins.giveCoins(coinsManager::coins() - award, {{0.7 * ca.width, 0.45 * ca.height}}, (award + 9) / 10, 10,
                        false);
        if (isRamadan)
          RamadanPopup::showRewardGranted(info->required, *m, info->award, nextRequired, done);
        else
          MonthlyPopup::showRewardGranted(info->required, *m, info->award, nextRequired, done, island.isWorldcup);
      });
    }
  });
}

// --- The award card --------------------------------------------------------------------------

void scene_ramadan_map::awardCardClosed(const std::string& key, const Ref<platform::DisplayObject>& item) {
  showingDialog.clear();
  bool taken = false;
  if (list) {
    for (int row : list->drawnRows()) {
      auto g = list->rowGroup(row);
      Ref<PartDrawing> d;
      if (g)
        for (const auto& c : g->children())
          if ((d = std::dynamic_pointer_cast<PartDrawing>(c))) break;
      if (!d || d->island != key) continue;
      if (d->flag) {  // the reveal follows the rise; without a flag nothing is revealed
        d->flag->rise(200, 1500, [self = platform::SceneRef<scene_ramadan_map>(this)] {
          if (auto* s = self.get(); s && !s->isHiding) s->reveal();
        });
      }
      auto award = d->specLevel;
      if (award && item && award->levelBg) {
        taken = true;
        Sounds::play(Sounds::hit);
        const auto at = award->levelBg->localToContent(0, 0);
        // The item is moved within its own parent, so the target is converted from screen
        // coordinates into that parent's.
        const auto to = item->parent() ? item->parent()->contentToLocal(at.x, at.y) : at;
        // Ends at 70% of the level background's width: a background 100 wide and an item 200 wide
        // give 0.35. An item without width keeps scale 1, which avoids a division by zero.
        const double s = item->width() > 0 ? 0.7 * award->levelBg->width() / item->width() : 1;
        platform::tweenTo(item, {prop::x(to.x), prop::y(to.y), prop::xScale(s), prop::yScale(s)}, 750)
            .ease(easing::inBack)
            .then([item] { item->removeSelf(); });
        // Swaps the level's backgrounds 20 ms before the item arrives and is removed, so there is
        // no moment with neither on show.
        after(730, [award] {
          if (award->levelBg) platform::tweenTo(award->levelBg, {prop::alpha(1)}, 10);
          if (award->levelBg2) platform::tweenTo(award->levelBg2, {prop::alpha(0)}, 10);
          award->specialSolved = false;
        });
      }
      break;
    }
  }
  // The item belongs to this scene once handed over. If no award level took it, it has to be
  // removed here or it would stay on the screen.
  if (item && !taken) item->removeSelf();
}

// A short tour of the newly opened parts: clouds close, the list goes to row 4 (or the last there
// is), then one row up as the clouds part, and 2 s later back towards the player. Each stage
// starts from the end of the one before and is kept in scroll_ or openIslandTimer_, so hide() can
// stop it at any point.
void scene_ramadan_map::reveal() {
  if (!list) return;
  if (!cloudsBlock && cloudGroup) {
    CloudBlock::Options co;
    co.parent = cloudGroup;
    co.maxLevel = maxVisibleLevel;
    co.ramadan = true;
    cloudsBlock = CloudBlock::create(co);
  }
  if (cloudsBlock) cloudsBlock->show(200, 350);
  const int k = std::min(island.model->count(), 4);
  scroll_ = list->scrollToIndex(k, 800, [this, k] {
    openIslandTimer_ = after(500, [this, k] {
      if (!list) return;
      scroll_ = list->scrollToIndex(std::max(k - 1, 1), 1000, [this] {
        if (cloudsBlock) cloudsBlock->hide(50);
        openIslandTimer_ = after(2000, [this] {
          // The row just above the player's part, which itself is at maxPart - currPart + 2: with
          // maxPart 4 and currPart 2 it is row 3.
          if (list) scroll_ = list->scrollToIndex(std::max(maxPart - currPart + 1, 1), 1500);
        });
      });
    });
  });
}

// --- The list's scroll --------------------------------------------------------------------

bool scene_ramadan_map::onScroll(const platform::ScrollEvent& e) {
  if (isHiding || !list || e.target.lock() != list) return false;
  // A finished island with nothing announced has no hidden levels ahead, so it needs neither
  // clouds nor the banner.
  if (allLevelsSolved && !toBeCont) return false;
  const double p = list->getContentPosition().y;
  const bool moving = e.phase == platform::TouchPhase::Moved;
  // The offset is 0 at the top of the list and negative further down. Clouds close when the list
  // is dragged downwards, and on any drag that is within 3 units of the top.
  if ((moving && e.direction == platform::ScrollDirection::Down) || (moving && p >= -3)) {
    if (!cloudsBlock && cloudGroup) {
      CloudBlock::Options co;
      co.parent = cloudGroup;
      co.maxLevel = maxVisibleLevel;
      co.ramadan = true;
      cloudsBlock = CloudBlock::create(co);
    }
    if (cloudsBlock && !cloudsBlock->isShowing) cloudsBlock->show(0, 500);
  }
  if (moving) {
    // Beyond 100 units of pull past the top the banner appears and follows the finger: a pull of
    // 150 puts it at 350. Below that, or when a continuation is announced, it is taken away.
    if (p > 100 && !toBeCont)
      showBanner(300 + p - 100);
    else
      removeBanner();
  }
  if (e.motionEnded && solveToCont) {
    auto banner = solveToCont;
    // The member is emptied before the banner drops away, so a new pull makes a banner of its own
    // and removeBanner cannot cut this animation short.
    solveToCont = nullptr;
    platform::tweenTo(banner, {prop::alpha(0), prop::y(250)}, 800)
        .delay(200)
        .ease(easing::inBack)
        .then([banner] { banner->removeSelf(); });
  }
  return false;
}

void scene_ramadan_map::showBanner(double y) {
  // Called again for each movement of the pull, so an existing banner is only moved.
  if (solveToCont) {
    solveToCont->y = y;
    return;
  }
  const double W = area().width;
  solveToCont = platform::display::newGroup(view());
  solveToCont->name = "solveToCont";
  // Added before the text so that it is drawn behind it, though it can be sized only once the text
  // has been measured.
  auto frame = platform::display::newGroup(solveToCont);
  frame->alpha = 0.5;
  auto t = text(solveToCont, kBannerText, app_consts::bold, 60);
  const double fw = t->width() + 48, fh = t->height() + 12;
  const auto blue = colors::toRGB("#08638d").value_or(colors::RGBA{});
  auto strip = [&](double x, double yy, double w, double h) {
    auto r = platform::display::newRect(frame, x, yy, w, h);
    r->setFillColor(blue.r, blue.g, blue.b);
  };
  // Three rectangles that leave a 32 by 32 square free in each corner for the corner pictures. A
  // text of 400 by 72 gives a frame of 448 by 84: strips 384 wide above and below, and a
  // full-width middle 20 high. At 64 or less there is no middle to fill.
  strip(0, -fh / 2 + 16, fw - 64, 32);
  strip(0, fh / 2 - 16, fw - 64, 32);
  if (fh > 64) strip(0, 0, fw, fh - 64);
  // One corner picture serves all four corners: sx and sy choose the side, rotation turns it to
  // fit.
  const struct {
    double sx, sy, rotation;
  } corners[] = {{-1, -1, 0}, {-1, 1, -90}, {1, -1, 90}, {1, 1, 180}};
  for (const auto& c : corners)
    if (auto img = platform::display::newImage(frame, "res/ui2/map/island_unlock_bg_corner.png", Dir::Resource)) {
      img->rotation = c.rotation;
      img->x = c.sx * (fw / 2 - 16);
      img->y = c.sy * (fh / 2 - 16);
    }
  solveToCont->x = W / 2;
  solveToCont->y = y;
  platform::tweenFrom(solveToCont, {prop::alpha(0)}, 100);
}

void scene_ramadan_map::removeBanner() {
  if (solveToCont) solveToCont->removeSelf();
  solveToCont = nullptr;
}

// --- Hide ---------------------------------------------------------------------------------

void scene_ramadan_map::hide(platform::ScenePhase phase) {
  // The first phase stops whatever could still act on the map, while the map stays visible for the
  // transition; the second takes it apart.
  if (phase == platform::ScenePhase::Will) {
    isHiding = true;
    ramadan_map_friends::hideWill(*this);
    // Tweens belong to single objects, so cancelling those of the view would leave its children
    // moving; the whole tree is walked.
    std::function<void(platform::DisplayObject&)> cancel = [&](platform::DisplayObject& o) {
      rt().tweens().cancelTarget(&o);
      if (auto* g = dynamic_cast<platform::Group*>(&o))
        for (const auto& c : g->children()) cancel(*c);
    };
    cancel(*view());
    scroll_.cancel();
    if (list) list->stopMotion();
    // Must follow the cancelling above, which would otherwise stop the clouds' own closing
    // animation at once.
    if (auto c = cloudsBlock) {  // the clouds go out with the map and are removed after it
      c->hide();
      platform::after(*c, 2000, [raw = c.get()] { raw->removeSelf(); });
    }
    openIslandTimer_.cancel();
    ramadan_map_part::canelCountDown();
    if (flightLock) releaseFlight();  // the coins already paid stay; no popup follows
    coins.hidden();
    // Without this a countdown ending after the map is left could still run its callback.
    if (auto row = std::dynamic_pointer_cast<end_rows::ToBeCont>(toBeContRow); row && row->countDown)
      row->countDown->cancel();
    return;
  }
  // The members are cleared as well as the list removed, because late callbacks test list before
  // using it.
  if (list) list->removeSelf();
  list = nullptr;
  ramadan_map_part::setTableView(nullptr);
  island.model->listener.reset();
  rt().scenes().removeHidden();
}
