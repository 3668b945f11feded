/*
 * Decides where and why the world map ends at its top, and reacts as the player scrolls there. The
 * star lock may lower maxPart, and toBeCont together with allLevelsSolved then picks the top row.
 * During scrolling listListener works the cloud curtain, the dark water around special islands and
 * the notice for a pull past the end. What must last between scroll events is held per scene in
 * visits(), created on first use and erased when the scene ends. install() hangs all this into the
 * scene's flow hooks.
 */
#include "map/map_top_edge.hpp"

#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "daily/daily.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "map/cloud_block.hpp"
#include "map/decor/ship.hpp"
#include "map/game_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/record_fields.hpp"

namespace map_top_edge {

namespace {

namespace prop = platform::prop;
namespace easing = platform::easing;
constexpr auto kRes = platform::files::Dir::Resource;
constexpr int kMysteryLast = 1200, kWarLast = 1562;
constexpr double kCurtainAt = -3, kCurtainHideAt = -30, kNoticeAt = 100;

platform::Runtime& rt() { return platform::Runtime::current(); }
const platform::ContentArea& area() { return rt().stage().content(); }

// The placeholder "xxx" counts as no text, like an empty string or a value that is not a string.
bool unset(const Json& text) {
  return !text.is_string() || text.get<std::string>().empty() || text.get<std::string>() == "xxx";
}

std::optional<int> wholeOf(const Json& v) {
  if (auto n = puzzleRecord::wholeNumber(v)) return static_cast<int>(*n);
  return std::nullopt;
}

// --- The visit -----------------------------------------------------------------------------------

struct VisitState : Visit {
  // The running change of the water colour, kept so that the next change can cancel it.
  platform::TweenHandle colour;
};

// Keyed by the scene's address. The states sit behind pointers, so a VisitState& stays valid when
// the map grows.
std::unordered_map<const scene_map*, std::unique_ptr<VisitState>>& visits() {
  static std::unordered_map<const scene_map*, std::unique_ptr<VisitState>> v;
  return v;
}

VisitState& visit(scene_map& m) {
  auto& slot = visits()[&m];
  if (!slot) {
    slot = std::make_unique<VisitState>();
    const scene_map* key = &m;
    // The entry must go with the scene: a later scene could get the same address and would inherit
    // its notice and island flags.
    platform::Owner(m).onEnd([key] { visits().erase(key); });
  }
  return *slot;
}

// Records where the special islands' rows stand once they have been drawn.
void recordRows(scene_map& m, VisitState& v) {
  if (!m.list) return;
  for (int k : m.list->drawnRows()) {
    if (k < 2) continue;
    // Rows run from the top down while parts count upwards: with maxPart 40, row 2 holds part 40
    // and row 5 part 37. Rows below 2 hold no part. maxPart therefore has to be final before rows
    // are recorded.
    const map_part* part = game_map::part(m.maxPart - k + 2);
    if (!part) continue;
    Visit::Island* isl = part->island == "mystery" ? &v.mystery : part->island == "war" ? &v.war : nullptr;
    if (!isl) continue;
    // Stays true once set, so an island keeps its last known place even when its row is no longer
    // among the drawn ones.
    isl->drawn = true;
    isl->y = m.list->rowTop(k);
    isl->h = m.list->rowHeight(k);
  }
}

// --- Dark water ----------------------------------------------------------------------------------

void darkWater(scene_map& m, Ms colourTime, bool wavesAtOnce) {
  if (!m.list) return;
  VisitState& v = visit(m);
  recordRows(m, v);
  Visit::Island* isl = nullptr;
  // One island at most is handled per call. Up to level 1200 the mystery island comes first; if it
  // has not been drawn yet, a drawn war island is taken instead. Past level 1562 neither darkens
  // the water.
  if (m.currentLevel <= kMysteryLast && v.mystery.drawn)
    isl = &v.mystery;
  else if (m.currentLevel <= kWarLast && v.war.drawn)
    isl = &v.war;
  if (!isl) return;
  const bool dark = darkWindow(m.list->getContentPosition().y, isl->y, isl->h);
  // This runs on every drag step, so the tween and the waves start just when the state flips.
  if (dark == isl->dark) return;
  isl->dark = dark;
  if (m.bg) {
    if (auto c = colors::toRGB(dark ? colors::darkOcean : colors::oceanColor)) {
      // Two tweens on the same fill would pull against each other when the player scrolls in and
      // out quickly.
      v.colour.cancel();
      v.colour = platform::tweenTo(m.bg, {prop::fillR(c->r), prop::fillG(c->g), prop::fillB(c->b)}, colourTime)
                     .ease(easing::linear);
    }
  }
  if (shipWaves()) shipWaves()(dark, wavesAtOnce);
}

// --- Notices -------------------------------------------------------------------------------------

// A translucent dark blue panel with rounded corners behind a notice's content.
void panelBehind(const Ref<platform::Group>& notice, const platform::Bounds& b) {
  // Built from three rectangles and four corner pictures that meet without overlapping, as
  // overlaps would show darker through the 0.75 alpha. Content of 200 x 100 gives a panel of 256 x
  // 156: a middle 196 wide at full height, and two side strips 30 wide and 96 high.
  constexpr double pad = 28, r = 30;
  const double x0 = b.xMin - pad, x1 = b.xMax + pad, y0 = b.yMin - pad, y1 = b.yMax + pad;
  auto panel = platform::display::newGroup(notice);
  panel->name = "panel";
  // Index 1 is the back of the group, so the panel lies under the text already there.
  notice->insert(1, panel);
  const auto c = colors::toRGB("#0f3f4a");
  auto rect = [&](double x, double y, double w, double h) {
    if (w <= 0 || h <= 0) return;
    auto s = platform::display::newRect(panel, x + w / 2, y + h / 2, w, h);
    if (c) s->setFillColor(c->r, c->g, c->b, 0.75);
  };
  rect(x0 + r, y0, x1 - x0 - 2 * r, y1 - y0);
  rect(x0, y0 + r, r, y1 - y0 - 2 * r);
  rect(x1 - r, y0 + r, r, y1 - y0 - 2 * r);
  for (int i = 0; i < 4; ++i) {
    auto corner = platform::display::newImage(panel, "res/ui2/map/island_unlock_bg_corner.png", kRes, r, r);
    if (!corner) continue;
    // The order is top left, top right, bottom left, bottom right; one picture serves all four by
    // mirroring.
    const bool right = i % 2 == 1, bottom = i >= 2;
    corner->x = right ? x1 - r / 2 : x0 + r / 2;
    corner->y = bottom ? y1 - r / 2 : y0 + r / 2;
    corner->xScale = right ? -1 : 1;
    corner->yScale = bottom ? -1 : 1;
  }
}

Ref<platform::Text> line(const Ref<platform::Group>& parent, const std::string& text, double y, double size) {
  platform::display::TextOptions t;
  t.parent = parent;
  t.text = text;
  t.y = y;
  t.font = app_consts::bold;
  t.fontSize = size;
  t.align = platform::TextAlign::Center;
  return platform::display::newText(t);
}

Ref<platform::Group> lockNotice(scene_map& m, int stars) {
  auto n = platform::display::newGroup(m.view());
  n->name = "solveToCont";
  line(n, kLockLine1, -60, 38);
  auto count = line(n, std::to_string(stars), 0, 46);
  if (auto star = platform::display::newImage(n, "res/daily/calendar_stars_total.png", kRes)) {
    constexpr double size = 56;
    star->setWidth(size);
    star->setHeight(size);
    // The star follows the number's width: a number 60 wide puts its centre at 30 + 12 + 28 = 70,
    // which leaves a gap of 12.
    star->x = count->width() / 2 + 12 + size / 2;
  }
  line(n, kLockLine3, 60, 32);
  // The bounds are taken last so that the panel covers all the lines and the star.
  panelBehind(n, n->localBounds());
  n->x = area().width / 2;
  n->y = 250;
  return n;
}

Ref<platform::Group> solveMoreNotice(scene_map& m) {
  auto n = platform::display::newGroup(m.view());
  n->name = "solveToCont";
  line(n, kSolveMore, 0, 36);
  panelBehind(n, n->localBounds());
  n->x = area().width / 2;
  n->y = 300;
  return n;
}

// Called on each drag step beyond the threshold: the first call builds the notice, later ones
// reuse it. noticeLocked remembers which kind was built, so that it also leaves in the matching
// way.
void showNotice(scene_map& m, VisitState& v, double o) {
  const bool locked = m.reqStars && *m.reqStars > 0;
  if (!v.notice) {
    v.noticeLocked = locked;
    if (locked) {
      v.notice = lockNotice(m, *m.reqStars);
      platform::tweenFrom(v.notice, {prop::xScale(0.1), prop::yScale(0.1)}, 350).ease(easing::outBack);
      if (dailyButton().raise) dailyButton().raise(m, v.notice->contentBounds().yMin);
    } else {
      v.notice = solveMoreNotice(m);
      platform::tweenFrom(v.notice, {prop::alpha(0)}, 100).ease(easing::linear);
    }
  }
  // The notice without a star lock follows the finger: at o = 100 it stands at 300, at o = 160 at
  // 360. The locked one stays put.
  if (!v.noticeLocked) v.notice->y = 300 + o - 100;
}

// Removes the notice at once, for a drag that goes back below the threshold while the finger is
// still down.
void dropNotice(scene_map& m, VisitState& v) {
  if (!v.notice) return;
  v.notice->removeSelf();
  v.notice = nullptr;
  if (v.noticeLocked && dailyButton().lower) dailyButton().lower(m);
}

void settleNotice(scene_map& m, VisitState& v) {
  if (!v.notice) return;
  auto n = v.notice;
  // Cleared before the farewell animation, so a new pull builds a fresh notice while the old one
  // is still leaving. The callbacks hold n until it is removed.
  v.notice = nullptr;
  // A quick release can catch the entry tween still running, and it would fight over the same
  // scale or alpha.
  rt().tweens().cancelTarget(n.get());
  if (v.noticeLocked) {
    platform::tweenTo(n, {prop::xScale(0.2), prop::yScale(0.2), prop::alpha(0), prop::y(200)}, 800)
        .delay(50)
        .ease(easing::inOutBack)
        .then([n] { n->removeSelf(); });
    if (dailyButton().lower) dailyButton().lower(m);
  } else {
    platform::tweenTo(n, {prop::alpha(0), prop::y(250)}, 800).delay(200).ease(easing::inBack).then([n] {
      n->removeSelf();
    });
  }
}

// --- The hooks -----------------------------------------------------------------------------------

void applyStarLock(scene_map& m) {
  const int from = wholeOf(app_configuration::get(app_configuration::starsLimitOnLevel)).value_or(400);
  if (m.currentLevel < from) return;
  auto lock = lowestLock(app_configuration::get(app_configuration::starLockMap), Daily::getTotalStars());
  // A lock can shorten the map but never lengthen it. With maxPart 40 and 420 stars, a lock at
  // part 35 needing 500 sets maxPart to 35 and reqStars to 500; a lock at part 40 or later changes
  // nothing.
  if (lock && lock->part < m.maxPart) {
    m.maxPart = lock->part;
    m.reqStars = lock->stars;
  }
}

void decideToBeCont(scene_map& m) { m.toBeCont = toBeContinued(app_configuration::get(app_configuration::toBeContText)); }

void onlineText(const Ref<platform::Group>& row, const std::string& text) {
  const auto& a = area();
  platform::display::TextOptions t;
  t.parent = row;
  t.text = text;
  t.x = a.width / 2;
  t.y = 0.35 * a.height - 100;
  t.width = 0.8 * a.width;
  t.font = app_consts::tileFont;
  t.fontSize = 48;
  t.align = platform::TextAlign::Center;
  auto label = platform::display::newText(t);
  label->name = "onlineToBeCont";
  label->isVisible = false;
  // The resting place is saved before the label is moved to its start. On a height of 1280 it
  // rests at 348 and drops in from -36, after a hidden second.
  const double y = label->y;
  label->y = y - 0.3 * a.height;
  label->xScale = label->yScale = 0.5;
  platform::after(label, 1000, [label, y] {
    label->isVisible = true;
    platform::tweenTo(label, {prop::y(y), prop::xScale(1), prop::yScale(1)}, 500)
        .ease(easing::outBack)
        .then([label] { comm::utils::smoothBeating(label, 1000, 1.04, 700); });
  });
}

bool renderTopRow(scene_map& m, const Ref<platform::Group>& row) {
  // False means nothing was added to the row.
  if (topRowOf(m) != TopRow::OnlineText) return false;
  // get cannot fail on the type here: topRowOf answers OnlineText just when this setting is a
  // non-empty string.
  onlineText(row, app_configuration::get(app_configuration::onlineToBeCont).get<std::string>());
  return true;
}

void listListener(scene_map& m, const platform::ScrollEvent& e) {
  if (!m.list) return;
  // With every level solved and no continuation announced, the top has no curtain, notice or dark
  // water to manage.
  if (m.allLevelsSolved && !m.toBeCont) return;
  VisitState& v = visit(m);
  // Near 0 at the top, negative further down the map and positive when pulled past the top. A drag
  // at -3 or above shows the curtain and one at -30 or below hides it; between them it stays as it
  // is, so small movements do not make it flicker.
  const double o = m.list->getContentPosition().y;
  const bool dragged = e.phase == platform::TouchPhase::Moved && !e.motionEnded;
  // 1. The curtain shows the friends ahead: on a motion towards the top that the list reports
  // at its top end (pushed past it, or come to rest on it), or on a drag near the top. A
  // motion towards the top anywhere else in the map leaves it alone, so the clouds neither
  // close over the middle of the map nor come and go with every step of a long drag there.
  const bool towardsTop = e.direction == platform::ScrollDirection::Down;
  const bool atTopEnd = e.limitReached || (e.motionEnded && o >= kCurtainAt);
  if ((towardsTop && atTopEnd) || (dragged && o >= kCurtainAt))
    if (CloudBlock* c = m.curtain()) c->show(0, 500);
  // 2. The water around a special island not yet passed.
  if (dragged || e.motionEnded) darkWater(m, 1000, false);
  // 3. Back into the map, the curtain goes.
  if (dragged && o <= kCurtainHideAt && m.cloudsBlock && m.cloudsBlock->isShown) m.cloudsBlock->hide();
  // 4. A pull past the top tells why the map ends there.
  if (dragged && !m.toBeCont) {
    // Dragging back to 100 or less takes the notice away before the finger lifts.
    if (o > kNoticeAt)
      showNotice(m, v, o);
    else
      dropNotice(m, v);
  }
  // 5. Let go, the notice leaves.
  if (e.motionEnded) settleNotice(m, v);
}

void checkDarkWater(scene_map& m) { darkWater(m, 500, true); }

}  // namespace

// --- Decisions -----------------------------------------------------------------------------------

std::optional<Lock> lowestLock(const Json& lockMap, int totalStars) {
  std::optional<Lock> best;
  auto consider = [&](int part, const Json& need) {
    const auto stars = wholeOf(need);
    if (!stars || part < 1 || part >= 1000 || *stars <= totalStars) return;
    // Compared by number, because text keys can arrive with "100" ahead of "35".
    if (!best || part < best->part) best = Lock{part, *stars};
  };
  if (lockMap.is_array()) {
    // In an array the position is the part, starting at 1 for the first element.
    for (std::size_t i = 0; i < lockMap.size(); ++i) consider(static_cast<int>(i) + 1, lockMap[i]);
  } else if (lockMap.is_object()) {
    for (auto it = lockMap.begin(); it != lockMap.end(); ++it) {
      const std::string& key = it.key();
      int part = 0;
      const auto [end, err] = std::from_chars(key.data(), key.data() + key.size(), part);
      // The whole key must be a number, so "12a" is skipped instead of locking part 12.
      if (err == std::errc() && end == key.data() + key.size()) consider(part, it.value());
    }
  }
  return best;
}

bool toBeContinued(const Json& text) {
  if (unset(text)) return false;
  // Plain text announces a continuation without an end; a countdown text holds until its date.
  if (!game_map::isCountdownText(text)) return true;
  auto when = game_map::toBeContDate(text);
  // A date that cannot be read gives false, and so does the very moment it is reached.
  return when && NetworkClock::localTime() < *when;
}

TopRow topRowOf(const scene_map& m) {
  if (m.toBeCont) {
    // Players at most one level past the catalogue see the ordinary row. With 1500 puzzles, level
    // 1501 still does, and 1502 gets the online text if one is set.
    if (m.currentLevel <= static_cast<int>(puzzles::count()) + 1 ||
        unset(app_configuration::get(app_configuration::onlineToBeCont)))
      return TopRow::ToBeCont;
    return TopRow::OnlineText;
  }
  return m.allLevelsSolved ? TopRow::LastPart : TopRow::Fences;
}

// True while the island's row is well in view. For y 2000 and h 900 the window is -2800 < o <
// -1700: at -1700 the row's top edge is 300 below the list's top, and at -2800 its bottom edge is
// 100 below it.
bool darkWindow(double o, double y, double h) { return -y - h + 100 < o && o < -y + 300; }

// --- Seams ---------------------------------------------------------------------------------------

DailyButton& dailyButton() {
  // Both functions start out empty, so callers test them before use.
  static DailyButton d;
  return d;
}

std::function<void(bool, bool)>& shipWaves() {
  static std::function<void(bool, bool)> fn = Ship::colorShipWaves;
  return fn;
}

// Looks without creating, so it gives nullptr until the first scroll or water check has made the
// state.
const Visit* visitOf(const scene_map& m) {
  auto it = visits().find(&m);
  return it == visits().end() ? nullptr : it->second.get();
}

void install() {
  auto& f = scene_map::flows();
  using Hook = void (*)(scene_map&);
  // Asks the hook itself instead of a flag, so the hooks are put back if the flows have been
  // replaced since.
  if (auto* mine = f.applyStarLock.target<Hook>(); mine && *mine == &applyStarLock) return;  // once
  f.applyStarLock = applyStarLock;
  f.decideToBeCont = decideToBeCont;
  f.renderTopRow = renderTopRow;
  f.listListener = listListener;
  f.checkDarkWater = checkDarkWater;
}

namespace {
void resetSeams() {
  dailyButton() = {};
  shipWaves() = Ship::colorShipWaves;
}
}  // namespace
PV_TEST_RESET(resetSeams)

}  // namespace map_top_edge
