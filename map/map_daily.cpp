/*
 * Runs the world map's daily corner: the daily button, an extra button after a season, the
 * first-time introduction, the passing star badge and the choice of what the calendar button
 * opens. install puts these functions into the map's flow table, and the hooks supply the season
 * days, the monthly event and an optional calendar. The buttons live in fields of the map scene,
 * so showing first destroys the old ones. Callbacks that may run later hold a scene reference and
 * do nothing once the map is gone or hiding.
 */
#include "map/map_daily.hpp"

#include "daily/calendar_view.hpp"
#include "daily/daily_progress.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "map/daily_view.hpp"
#include "map/map_button.hpp"
#include "map/scene_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup_scene.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace map_daily {
namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

// The hooks live in a function static, made on first use, so they can be set from other code
// without depending on the order in which globals are built.
Hooks& hooks() {
  static Hooks h;
  return h;
}

// An unset hook counts as no day, which dayInRange answers with false.
std::optional<double> ramadanDay() { return hooks().ramadanDay ? hooks().ramadanDay() : std::nullopt; }
std::optional<double> worldcupDay() { return hooks().worldcupDay ? hooks().worldcupDay() : std::nullopt; }

Ref<DailyView> makeButton(scene_map& map, const Ref<platform::Group>& parent, bool afterRamadan, bool afterWorldcup) {
  // The callbacks go through this reference instead of holding the map itself, because a tap can
  // come while the map is leaving.
  platform::SceneRef<scene_map> self(&map);
  DailyView::Options o;
  o.parent = parent;
  o.afterRamadan = afterRamadan;
  o.afterWorldcup = afterWorldcup;
  o.onCalendar = [self] {
    if (auto* m = self.get(); m && !m->isHiding) m->showCalendar(false);
  };
  o.openScene = [self](const std::string& scene, const Json& params) {
    if (auto* m = self.get(); m && !m->isHiding) m->goDeeper(scene, params);
  };
  return DailyView::create(o);
}

void removeTemporary(scene_map& map) {
  if (map.tmpDailyView) map.tmpDailyView->removeSelf();
  map.tmpDailyView = nullptr;
}

// The first time daily puzzles open: a temporary daily button above everything and a popup
// whose button opens the calendar.
void showIntro(scene_map& map) {
  // The introduction needs four things: it has not been shown before, no dialog is showing, the
  // player has reached the opening level, and there is a daily button to point at.
  if (!app_settings::get(app_settings::dailyExp).is_null() || !map.showingDialog.empty() ||
      map.currentLevel < app_configuration::number(app_configuration::dailyOpen) || !map.dailyView)
    return;
  // Saved before the popup is built, so the introduction does not come back even if the player
  // leaves without pressing its button.
  app_settings::set(app_settings::dailyExp, true);
  // The copy goes into the stage's top layer, so the real button's place has to be converted to
  // content coordinates first.
  const auto at = map.dailyView->localToContent(0, 0);
  auto tmp = makeButton(map, rt().stage().topLayer(), false, false);
  tmp->name = "tmpDaily";
  tmp->x = at.x;
  tmp->y = at.y;
  tmp->xScale = tmp->yScale = 1.4;
  platform::tweenTo(tmp, {prop::xScale(1), prop::yScale(1)}, 750);
  map.tmpDailyView = tmp;
  PopupOptions o;
  o.title = kIntroTitle;
  o.text = kIntroText;
  o.positiveText = kIntroButton;
  o.closeable = false;
  platform::SceneRef<scene_map> self(&map);
  o.onPositive = [self] {
    if (auto* m = self.get(); m && !m->isHiding) m->showCalendar(false);
  };
  popup::show(o);
}

}  // namespace

void setHooks(Hooks h) { hooks() = std::move(h); }
const Hooks& currentHooks() { return hooks(); }

// The last day counts in full because the upper limit is to + 1: for 1 to 30, day 30.9 is inside
// and day 31 is outside. An absent day is never inside.
bool dayInRange(std::optional<double> day, double from, double to) { return day && from <= *day && *day < to + 1; }

// Clearing the old buttons first makes repeated calls replace them instead of piling them up.
void showDailyIcon(scene_map& map) {
  destroy(map);
  map.dailyView = makeButton(map, map.view(), false, false);
  const auto& ca = rt().stage().content();
  if (map.settingsIcon) {
    // Mirrors the settings icon across the content width: with a width of 640 and the icon at 50,
    // the button goes to 590.
    map.dailyView->x = ca.width - map.settingsIcon->x;
    map.dailyView->y = map.settingsIcon->y;
  }
  const double n = app_configuration::number(app_configuration::ramadanAfterDays);
  // With n = 3 the World Cup button shows from day 30 until just before day 34, and the Ramadan
  // one from day 31 until just before day 34. If both fit, the World Cup wins, as there is room
  // for one extra button.
  const bool afterWorldcup = dayInRange(worldcupDay(), 30, 30 + n);
  const bool afterRamadan = !afterWorldcup && dayInRange(ramadanDay(), 31, 30 + n);
  if (afterWorldcup || afterRamadan) {
    auto extra = makeButton(map, map.view(), afterRamadan, afterWorldcup);
    extra->x = map.dailyView->x;
    // Placed one button height and 10 units below the daily button.
    extra->y = map.dailyView->y + map.dailyView->localBounds().height() + 10;
    (afterWorldcup ? map.worldcupView : map.ramadanView) = extra;
  }
  showIntro(map);
  // Keeps the button's resting place in the map.
  map.dailyHome = {map.dailyView->x, map.dailyView->y};
}

// The first match decides: Ramadan, then the World Cup, then a monthly event, then the plain
// calendar. With noSceneChange the first three open nothing, yet they still return, so the plain
// calendar does not appear in their place.
void showCalendar(scene_map& map, bool noSceneChange) {
  if (dayInRange(ramadanDay(), 1, 30)) {
    if (!noSceneChange) {
      removeTemporary(map);
      map.goDeeper("scene_ramadan_map", Json{{"isRamadan", true}});
    }
    return;
  }
  if (dayInRange(worldcupDay(), 1, 30)) {
    if (!noSceneChange) {
      removeTemporary(map);
      map.goDeeper("scene_worldcup_map", Json{{"isWorldcup", true}});
    }
    return;
  }
  const Json info = hooks().monthlyInfo ? hooks().monthlyInfo() : Json();
  if (!info.is_null()) {
    if (noSceneChange || map.downloadingMonthly || !hooks().monthlySetup) return;
    removeTemporary(map);
    // Set before the call so that a second tap during the setup is turned away, and so that an
    // error answered at once can still clear it.
    map.downloadingMonthly = true;
    platform::SceneRef<scene_map> self(&map);
    hooks().monthlySetup(info, [self](const std::string& answer) {
      scene_map* m = self.get();
      // The setup may answer after the player has left the map, so the scene is looked up again
      // here.
      if (!m || m->isHiding) return;
      if (answer == "error") {
        m->downloadingMonthly = false;
        PopupOptions o;
        o.title = kMonthlyFailTitle;
        o.text = kMonthlyFailText;
        o.positiveText = scene_map::kOk;
        o.closeable = false;
        popup::show(o);
        return;
      }
      m->goDeeper("scene_ramadan_map", Json{{"isRamadan", false}});
    });
    return;
  }
  if (map.tmpDailyView) {
    // The daily introduction gives way to the calendar.
    removeTemporary(map);
    // Only a popup scene that is not already closing is dismissed; another kind of overlay is left
    // alone.
    if (auto* p = dynamic_cast<popup_scene*>(rt().scenes().overlay()); p && !p->isClosing()) p->dismissPopup();
  }
  // A calendar hook takes the place of the built-in view.
  if (hooks().openCalendar) {
    hooks().openCalendar(map.view());
  } else if (!CalendarView::create({map.view()})) {
    platform::console::print("map_daily: no calendar before the network clock has synced");
  }
}

// Adds up the months from the start date to today, both ends included: a start in November with
// today in January reads three months, and February ends the loop. Moving to day 1 first gives a
// day that every month has, so adding a month cannot overshoot a short one. The guard caps the
// loop at 1200 months, a hundred years, should the clock be far off.
int totalStars() {
  const ::date today = NetworkClock::localTime();
  ::date month = dailyProgress::startDate();
  month.setday(1);
  int total = 0;
  // Month by month up to the one that holds today.
  for (int guard = 0; guard < 1200; ++guard) {
    if (month.getyear() > today.getyear() ||
        (month.getyear() == today.getyear() && month.getmonth() > today.getmonth()))
      break;
    total += dailyProgress::getMonthStars(month);
    month.addmonths(1);
  }
  return total;
}

void showTotalStars(scene_map& map, double dx, double dy) {
  auto view = map.dailyView;
  // Only an explicit false turns the badge off; a missing setting leaves it on.
  if (!view || app_configuration::get(app_configuration::dailyStarsOnMap) == Json(false)) return;
  for (int i = 1; i <= view->numChildren(); ++i)
    if (view->child(i)->name == "starBadge") return;  // one badge at a time
  // The total depends on the network time and on the loaded progress, so the badge is skipped
  // until both are ready.
  if (!NetworkClock::isSynced() || !dailyProgress::isReady() || map.isHiding) return;
  const int total = totalStars();

  const auto dir = platform::files::Dir::Resource;
  auto badge = std::make_shared<platform::Group>();
  badge->name = "starBadge";
  view->insert(1, badge);  // behind the button
  auto bar = platform::display::newGroup(badge);
  const double barW = 150;
  auto center = platform::display::newImage(bar, "res/daily/starcounter_bg_center.png", dir);
  auto left = platform::display::newImage(bar, "res/daily/starcounter_bg_side.png", dir);
  auto right = platform::display::newImage(bar, "res/daily/starcounter_bg_side.png", dir);
  const double sideW = left ? left->width() : 20;
  // Stretches the middle piece over what the two ends leave: with ends of 20 the gap is 150 - 40 =
  // 110, so a picture 22 wide gets scale 5. A width of 0 is kept out of the division.
  if (center) center->xScale = center->width() > 0 ? (barW - 2 * sideW) / center->width() : 1;
  // The ends sit inside the bar's 150 units: an end 20 wide is centred at -65, its mirrored twin
  // at 65.
  if (left) left->x = -barW / 2 + sideW / 2;
  if (right) {
    right->x = barW / 2 - sideW / 2;
    right->xScale = -1;
  }
  bar->alpha = 0.85;
  auto star = platform::display::newImage(badge, "res/daily/calendar_stars_total.png", dir);
  if (star) {
    star->x = -barW / 2;  // the bar's right end goes under the button
    star->xScale = star->yScale = 1.6;
  }
  platform::display::TextOptions t;
  t.parent = badge;
  t.text = "0";
  t.font = app_consts::numFont;
  t.fontSize = 34;
  t.align = platform::TextAlign::Center;
  auto number = platform::display::newText(t);
  number->name = "starTotal";
  number->x = 0;

  badge->xScale = 0.5;
  badge->alpha = 0;
  // The badge starts moving at 800 ms and arrives at 1200. The second delay counts from the
  // arrival, so it turns back at 3600 and is gone at 4000. Its removal matters, because a badge
  // still among the children blocks the next one.
  platform::tweenTo(badge, {prop::x(dx), prop::y(dy), prop::xScale(1), prop::alpha(1)}, 400)
      .delay(800)
      .ease(easing::outBack)
      .then([badge] {
        platform::tweenTo(badge, {prop::x(0), prop::y(0), prop::xScale(0.5), prop::alpha(0)}, 400)
            .delay(3600 - 1200)
            .ease(easing::inBack)
            .then([badge] { badge->removeSelf(); });
      });
  comm::utils::showScore(number, 0, total, easing::inQuad, 500, 1000);
}

// The loop goes over pointers to the map's own fields, so that each field itself is cleared. A
// repeated call finds them null and does nothing more.
void destroy(scene_map& map) {
  if (auto d = std::dynamic_pointer_cast<DailyView>(map.dailyView)) d->destory();
  for (auto* v : {&map.dailyView, &map.ramadanView, &map.worldcupView}) {
    if (*v) (*v)->removeSelf();
    *v = nullptr;
  }
  removeTemporary(map);
}

// The order inside showDailyButton matters: the new button must exist before the badge is put into
// it. The badge slides out 120 units to the left.
void install() {
  auto& f = scene_map::flows();
  f.showDailyButton = [](scene_map& m) {
    showDailyIcon(m);
    showTotalStars(m, -120, 0);
    if (m.dailyView) m.dailyView->toFront();
  };
  f.destroyDailyButton = destroy;
  f.showCalendar = showCalendar;
}

}  // namespace map_daily
