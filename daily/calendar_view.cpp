/*
 * Builds and runs the monthly calendar: create puts it up over a dim, buildMonth makes a page from
 * nothing, and a page turn is a set of captured pictures curling over real pages. A weak
 * reference, open(), names the current calendar for the back key and for videoClosed.
 * calendarToday is fixed at creation, so the limits, the highlight and the day counts measure from
 * one moment. hide clears isOpen first; from then on buildMonth and taps on days do nothing while
 * the closing animation runs.
 */
#include "daily/calendar_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "daily/daily_progress.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/page_curl.hpp"
#include "platform/input/input.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "economy/game_center.hpp"
#include "services/analytics.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/tooltip.hpp"

using platform::Json;
using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

// Weak, so this note does not keep a removed calendar alive.
platform::WeakRef<CalendarView>& open() {
  static platform::WeakRef<CalendarView> c;
  return c;
}

constexpr const char* kWeekdays[] = {"أحد", "اثنين", "ثلاثاء", "أربعاء", "خميس", "جمعة", "سبت"};
constexpr double kGridTop = -190;  // the first row's centre, from the calendar's centre

date midnight(const date& d) { return date(d.getyear(), d.getmonth(), d.getday()); }
// Puts months on one line, so that comparisons hold across years: December 2024 is 24300 and
// January 2025 is 24301.
int monthIndex(int y, int m) { return y * 12 + m; }

// The back key closes the open calendar; recognised by its type so the calendar clears only
// its own handler.
struct BackHandler {
  bool operator()() const {
    if (auto c = open().lock()) c->hide();
    return true;
  }
};

Ref<platform::Text> label(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size,
                          std::string_view color, double x, double y) {
  auto t = popup::centredText(parent, s, font, size, color);
  t->x = x;
  t->y = y;
  return t;
}

}  // namespace

// The pointer does not own the calendar; use it at once and do not store it.
CalendarView* CalendarView::current() { return open().lock().get(); }

// The puzzle's day turns at dailyStartTime, not at midnight, so the clock is moved forward by the
// rest of the day after that time. With "21:00:00" it adds 3 hours: 20:59:59 stays on the same
// date and 21:00:00 becomes midnight of the next. The default 23:59:59 adds one second, and
// "00:00:00" adds nothing.
date CalendarView::calendarTodayNow() {
  date now = NetworkClock::localTime();
  const Json start = app_configuration::get(app_configuration::dailyStartTime);
  int h = 23, m = 59, s = 59;
  // Parts that cannot be read keep their defaults: "21:30" gives 21:30:59.
  if (start.is_string()) std::sscanf(start.get_ref<const std::string&>().c_str(), "%d:%d:%d", &h, &m, &s);
  const double fromStart = h * 3600.0 + m * 60.0 + s;
  if (fromStart > 0) now.addseconds(86400 - fromStart);
  return now;
}

// Walks back a day at a time, `from` and the start day both included. Empty when each of those
// days has stars, or when `from` lies before the start. The walk grows with the age of the
// calendar, which is why its callers keep the result.
std::optional<date> CalendarView::newestUnsolved(const date& from) {
  const date start = midnight(dailyProgress::startDate());
  for (date d = midnight(from); !(date::diff(d, start).spandays() < 0); d.adddays(-1))
    if (dailyProgress::getDateStars(d) == 0) return d;
  return std::nullopt;
}

Ref<CalendarView> CalendarView::create(const Options& o) {
  // The calendar's today is taken from the network clock, so without a synced clock there is no
  // calendar and callers get null.
  if (!NetworkClock::isSynced() || !o.parent) return nullptr;
  // An earlier calendar goes at once, without hide()'s animation.
  if (auto old = open().lock()) old->removeSelf();
  auto c = std::make_shared<CalendarView>();
  c->name = "calendar";
  c->calendarToday = calendarTodayNow();
  const auto& ca = rt().stage().content();

  // The dim around it closes it; it lies behind the calendar, inside the parent.
  c->overlay = platform::display::newRect(o.parent, ca.centerX(), ca.centerY(), ca.width * 3, ca.height * 3);
  c->overlay->name = "calendarDim";
  if (auto rgb = colors::toRGB("#000f12")) c->overlay->setFillColor(rgb->r, rgb->g, rgb->b);
  c->overlay->alpha = 0;
  // The listeners hold the calendar weakly: it owns the dim, and a strong reference back from the
  // dim would keep both alive.
  platform::WeakRef<CalendarView> weak = c;
  c->overlay->addTapListener([weak](const platform::TapEvent&) {
    Sounds::play(Sounds::tap);
    if (auto self = weak.lock()) self->hide();
    return true;
  });
  o.parent->insert(c);
  open() = c;
  c->x = ca.centerX();
  c->y = ca.centerY();
  if (auto bg = platform::display::newImage(c, "res/daily/calendar_bg.png", Dir::Resource)) {
    bg->addTapListener([](const platform::TapEvent&) { return true; });  // taps on it stay there
  }
  platform::display::newImage(c, "res/daily/calendaer_bg_white.png", Dir::Resource);

  const Json last = app_settings::get(app_settings::lastStars);
  // Only a string with a dash is tried as a date. buildCell plays the earning of the stars for
  // that day.
  if (last.is_string() && last.get_ref<const std::string&>().find('-') != std::string::npos)
    if (auto d = date::parse(last.get<std::string>())) c->lastSolvedDate = midnight(*d);

  // Comes before buildMonth, which shows or hides these controls and finds nothing to work on
  // until their views exist.
  c->showFastNavigation();
  // Has to be set before buildMonth, which returns at once on a closed calendar.
  c->isOpen = true;
  c->buildMonth(o.year.value_or(c->calendarToday.getyear()), o.month.value_or(c->calendarToday.getmonth()));

  // A swipe anywhere, the dim included, flips a month.
  auto swipe = [weak](const platform::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return true;
    auto& input = rt().input();
    if (e.phase == platform::TouchPhase::Began) {
      // Taking the focus ties the rest of this touch to the calendar, so the end of the swipe
      // arrives here wherever the finger is lifted.
      input.setFocus(self, e.id);
    } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
      // The focus is given up only if it is still the calendar's.
      if (input.focus(e.id) == self) input.clearFocus(e.id);
      if (self->isOpen) self->swiped(e.x - e.xStart);
    }
    return true;
  };
  c->addTouchListener(swipe);
  c->overlay->addTouchListener(swipe);

  // It grows in; the dim follows.
  c->xScale = c->yScale = 0.2;
  c->alpha = 0;
  // On a screen narrower than its frame (a phone's 657 units) it is made smaller to fit.
  const double fit = std::min(1.0, (ca.actualWidth - 8) / 700);
  platform::tweenTo(c, {prop::xScale(fit), prop::yScale(fit), prop::alpha(1)}, 600).ease(comm::utils::inOutCubicOvershoot2);
  platform::tweenTo(c->overlay, {prop::alpha(0.62)}, 200).delay(500);
  c->showTotalStars();
  Sounds::play(Sounds::dialogAppear);
  auto& scenes = rt().scenes();
  scenes.onBackId = "calendar";
  scenes.onBack = BackHandler{};
  if (app_configuration::get(app_configuration::showDailyRank) != false) c->showRank();
  return c;
}

// The outer optional says whether the search has run, the inner one whether it found a day. The
// result is kept for the calendar's life, and today counts as a candidate.
std::optional<date> CalendarView::newestUnsolvedOnce() {
  if (!newestUnsolved_) newestUnsolved_ = newestUnsolved(calendarToday);
  return *newestUnsolved_;
}

// Looks on the shown page alone. Days of the neighbouring months are named "otherDay" there and do
// not match.
Ref<platform::Group> CalendarView::cellOf(const date& day) const {
  if (!grid || day.getyear() != year || day.getmonth() != month) return nullptr;
  for (const auto& c : grid->children())
    if (c->name == "day" + std::to_string(day.getday())) return std::dynamic_pointer_cast<platform::Group>(c);
  return nullptr;
}

void CalendarView::hide() {
  // A second call, for instance from the back key during the closing animation, has no effect.
  if (!isOpen) return;
  isOpen = false;
  dropCatchUp();
  auto& scenes = rt().scenes();
  // A handler that another owner has put in since is left in place.
  if (scenes.onBackId == "calendar") scenes.onBack = nullptr;
  if (overlay) platform::tweenTo(overlay, {prop::alpha(0)}, 200).then([o = overlay] { o->removeSelf(); });
  auto self = std::static_pointer_cast<CalendarView>(shared_from_this());
  platform::tweenTo(self, {prop::xScale(0.2), prop::yScale(0.2), prop::alpha(0)}, 250)
      .delay(200)
      .ease(easing::inBack)
      .then([self] {
        // The captured reference keeps the calendar alive until its animation ends.
        self->removeSelf();
        // A new calendar may have been opened during the animation; its entry must stay.
        if (open().lock() == self) open() = {};
      });
}

// Gives true to the first caller and false to others until kFlipLock has passed, so that one
// gesture or a quick double tap turns one page.
bool CalendarView::takeFlipLock() {
  if (flipLocked_) return false;
  flipLocked_ = true;
  platform::WeakRef<CalendarView> weak = std::static_pointer_cast<CalendarView>(shared_from_this());
  rt().after(kFlipLock, [weak] {
    if (auto c = weak.lock()) c->flipLocked_ = false;
  });
  return true;
}

namespace {
// The month after (or before) the page's, or the target's month.
std::pair<int, int> monthAfter(int y, int m, int step, const std::optional<date>& target) {
  if (target) return {target->getyear(), target->getmonth()};
  m += step;
  // The step is one month either way, so a single wrap is enough: December plus 1 is 13, January
  // of the next year, and January minus 1 is 0, December of the year before.
  if (m == 0) return {y - 1, 12};
  if (m == 13) return {y + 1, 1};
  return {y, m};
}
}  // namespace

void CalendarView::showNextMonth(std::optional<date> target) {
  // Without a page the lock is left alone. At the limit it is taken before noNext refuses.
  if (!monthView || !takeFlipLock() || noNext) return;
  // Counts net page turns since opening, one for a jump too, whatever its distance. buildMonth
  // derives its limits from it, so it changes first.
  ++pageIndex;
  // A jump to a target curls three pictures of the same page, to look like several pages turning.
  const int n = target ? 3 : 1;
  if (!target) {
    Sounds::play(Sounds::pageFlip);
  } else {
    for (platform::Ms at : {70, 140}) rt().after(*this, at, [] { Sounds::play(Sounds::pageFlip); });
  }
  // The current page curls away, the new one built beneath.
  auto holder = parentRef();
  for (int i = 1; i <= n && holder; ++i) {
    auto curl = platform::PageCurl::capture(holder, *monthView);
    // Captured while the old page still exists, since buildMonth below removes it. Without a
    // capture the month changes with no animation.
    if (!curl) break;
    curl->name = "pageCurl";
    curl->touchEnabled = false;
    platform::CurlTurn t;
    t.toEdge = -2;
    t.toAngle = 50;
    t.time = 1200;
    // For three curls the delays are 300, 150 and 0 ms: the one captured last leaves first.
    t.delay = platform::Ms(150 * (n - i));
    t.edgeEasing = easing::inQuad;
    t.angleEasing = easing::outQuad;
    curl->turn(t);
  }
  const auto [y, m] = monthAfter(year, month, 1, target);
  buildMonth(y, m);
}

// The page that comes in has to be seen before it lies in place, so it is built once to be
// photographed and removed, and built again when the first curl has landed. The old page stays
// underneath meanwhile.
void CalendarView::showPrevMonth(std::optional<date> target) {
  if (!monthView || !takeFlipLock() || noPrev) return;
  --pageIndex;
  const int n = target ? 3 : 1;
  if (!target) {
    Sounds::play(Sounds::pageFlip1);
  } else {
    for (platform::Ms at : {120, 240}) rt().after(*this, at, [] { Sounds::play(Sounds::pageFlip1); });
  }
  // The new page is built, captured and curls in over the old one, then built again for good.
  const auto [y, m] = monthAfter(year, month, -1, target);
  auto oldPage = monthView;
  // Cleared so that buildMonth does not remove the old page, which is still needed under the
  // curls.
  monthView = nullptr;
  buildMonth(y, m);
  auto newPage = monthView;
  platform::WeakRef<CalendarView> weak = std::static_pointer_cast<CalendarView>(shared_from_this());
  rt().after(*this, 1, [weak, oldPage, newPage, n, y = y, m = m] {
    auto c = weak.lock();
    if (!c) return;
    auto holder = c->parentRef();
    // Hidden during the captures and shown again after them, so that it cannot appear in the
    // pictures of the new page.
    oldPage->isVisible = false;
    for (int i = 1; i <= n && holder && newPage; ++i) {
      auto curl = platform::PageCurl::capture(holder, *newPage);
      if (!curl) break;
      curl->name = "pageCurl";
      curl->touchEnabled = false;
      curl->setEdge(-1);
      curl->setAngle(30);
      platform::CurlTurn t;
      t.toEdge = 1;
      t.toAngle = 0;
      t.time = 600;
      t.delay = platform::Ms((i - 1) * 140);
      t.edgeEasing = easing::inQuad;
      t.angleEasing = easing::outQuad;
      // The first curl has no delay and so lands first, after 600 ms. It builds the page only if
      // nothing else has built one by then.
      if (i == 1)
        t.onDone = [weak, y, m] {
          if (auto cal = weak.lock(); cal && !cal->monthView) cal->buildMonth(y, m);
        };
      curl->turn(t);
    }
    oldPage->isVisible = true;
    if (newPage) newPage->removeSelf();
    // With monthView null, the month arrows, swipes and fast controls do not turn the page until
    // one is built again. A page other than the photographed one is left as it is.
    if (c->monthView == newPage) c->monthView = nullptr;
    rt().after(*oldPage, 500, [oldPage] { oldPage->removeSelf(); });
    // Without a parent there is nothing to curl over, so the page is built right away.
    if (!holder) c->buildMonth(y, m);
  });
}

// A swipe to the left goes to the next month; up to 60 units either way counts as no swipe. The
// listeners of a cell and of the calendar both call this, and the flip lock stops a second turn
// for the same gesture.
void CalendarView::swiped(double dx) {
  if (dx < -60) {
    showNextMonth();
  } else if (dx > 60) {
    showPrevMonth();
  }
}

// Starts at yesterday, unlike newestUnsolvedOnce: an unsolved today must not hide the older days
// this control leads to.
std::optional<date> CalendarView::newestUnsolvedPastOnce() {
  if (!newestUnsolvedPast_) {
    date yesterday = calendarToday;
    yesterday.adddays(-1);
    newestUnsolvedPast_ = newestUnsolved(yesterday);
  }
  return *newestUnsolvedPast_;
}

void CalendarView::showFastNavigation() {
  auto self = std::static_pointer_cast<CalendarView>(shared_from_this());
  platform::WeakRef<CalendarView> weak = self;
  for (bool old : {true, false}) {
    FastControl& fc = old ? navToOld : navToNew;
    fc.view = platform::display::newGroup(self);
    fc.view->name = old ? "navToOld" : "navToNew";
    fc.view->x = old ? -250 : 250;
    fc.view->y = 475;
    // Four arrows in a row, the two outer ones darkened.
    for (int i = 0; i < 4; ++i) {
      auto a = platform::display::newImage(fc.view, "res/daily/calendar_arrow.png", Dir::Resource);
      if (!a) continue;
      // Centres the row on the group: the four arrows stand at -39, -13, 13 and 39.
      a->x = (i - 1.5) * 26;
      a->xScale = a->yScale = 0.8;
      if (old) a->rotation = 180;
      if (i == 0 || i == 3) a->setFillColor(0.6, 0.6, 0.6);
    }
    fc.view->xScale = fc.view->yScale = 0.2;
    fc.view->alpha = 0;
    comm::utils::TouchAreaOptions t;
    t.object = fc.view;
    t.widthMult = 2;
    t.heightMult = 2;
    t.noSound = true;
    t.touchEffect = true;
    t.onTap = [weak, old](const platform::TapEvent&) {
      auto c = weak.lock();
      // Between the two builds of a backward turn there is no page to leave.
      if (!c || !c->monthView) return true;
      // The touch area outlives the hiding of the arrows, so a tap on a control that is not
      // showing has to be ignored here.
      if (old && c->navToOld.showing) {
        if (auto d = c->newestUnsolvedPastOnce()) c->showPrevMonth(*d);
      } else if (!old && c->navToNew.showing) {
        c->showNextMonth(c->calendarToday);
      }
      return true;
    };
    if (auto area = comm::utils::addTouchArea(t)) area->name = old ? "navToOldArea" : "navToNewArea";
  }
}

void CalendarView::showControl(FastControl& fc, bool old) {
  // buildMonth calls this for each page; a control already showing is not animated again.
  if (!fc.view || fc.showing) return;
  fc.showing = true;
  // A hiding tween may still be running and would pull the same properties the other way.
  rt().tweens().cancelTarget(fc.view.get());
  if (!old) {
    platform::tweenTo(fc.view, {prop::xScale(1), prop::yScale(1), prop::alpha(1)}, 250).delay(150).ease(easing::inBack);
  } else if (!fc.shownBefore) {
    // The first showing of the old-puzzles control starts from the small, clear state, waits a
    // second and adds a beat; later ones are quicker and start from wherever the cancelled tween
    // left it.
    fc.view->xScale = fc.view->yScale = 0.2;
    fc.view->alpha = 0;
    platform::tweenTo(fc.view, {prop::xScale(1), prop::yScale(1), prop::alpha(1)}, 400)
        .delay(1000)
        .ease(comm::utils::inOutCubicOvershoot2);
    comm::utils::oneBeatTransition(fc.view, 2500, 250, 1.2);
  } else {
    platform::tweenTo(fc.view, {prop::xScale(1), prop::yScale(1), prop::alpha(1)}, 450)
        .delay(150)
        .ease(comm::utils::inOutCubicOvershoot2);
  }
  fc.shownBefore = true;
  if (old) {
    TooltipOptions t;
    t.parent = fc.view;
    t.text = "الغاز سابقة";
    t.dy = -60;
    t.delay = 1500;
    t.hideAfter = 4000;
    t.prob = 50;
    Tooltip::show(t);
  }
}

void CalendarView::hideControl(FastControl& fc) {
  if (!fc.view || !fc.showing) return;
  fc.showing = false;
  rt().tweens().cancelTarget(fc.view.get());
  platform::tweenTo(fc.view, {prop::xScale(0.2), prop::yScale(0.2), prop::alpha(0)}, 250)
      .delay(150)
      .ease(comm::utils::inOutCubicOvershoot2);
}

// Replaces the whole page; nothing of the old one is reused. year, month, the limits, the arrows
// and the grid change together here, so the turning code reads the old month before it calls this.
void CalendarView::buildMonth(int y, int m) {
  // Timers and curl callbacks may still come in while the calendar is closing.
  if (!isOpen) return;
  if (monthView) monthView->removeSelf();
  year = y;
  month = m;
  monthView = platform::display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
  monthView->name = "monthView";

  // Limits: no more than one month past today's, nor before the start month.
  const date start = dailyProgress::startDate();
  const int here = monthIndex(y, m), today = monthIndex(calendarToday.getyear(), calendarToday.getmonth());
  const int first = monthIndex(start.getyear(), start.getmonth());
  // From today's month on, going forward ends after one net turn, or at once when the month is two
  // or more past the start month. With a start in March, a calendar opened in April can turn once
  // to May, and one opened in June cannot turn forward.
  noNext = here >= today && (pageIndex >= 1 || here > first + 1);
  // Going back ends when the page is no later than the start month and at least one net turn back
  // was made.
  noPrev = pageIndex <= -1 && here <= first;

  // Title line: the month's name (and its year when it is not this year's) between the arrows.
  const date firstDay(y, m, 1);
  auto title = label(monthView, firstDay.fmt("${Barb}"), app_consts::daily, 50, colors::textDrakBlue, 0, -330);
  title->name = "monthName";
  if (y != calendarToday.getyear()) {
    auto yearText = label(monthView, std::to_string(y), app_consts::daily, 30, colors::textDrakBlue, 0, -372);
    yearText->alpha = 0.8;
  }
  platform::WeakRef<CalendarView> weak = std::static_pointer_cast<CalendarView>(shared_from_this());
  auto arrow = [&](bool forward) {
    auto a = platform::display::newImage(monthView, "res/daily/calendar_arrow.png", Dir::Resource);
    if (!a) return a;
    a->name = forward ? "nextMonth" : "prevMonth";
    a->x = forward ? 150 : -150;
    a->y = -330;
    if (!forward) a->rotation = 180;
    a->isVisible = forward ? !noNext : !noPrev;
    comm::utils::TouchAreaOptions t;
    t.object = a;
    t.widthMult = 4;
    t.heightMult = 1.8;
    t.noSound = true;
    t.touchEffect = true;
    t.onTap = [weak, forward, a](const platform::TapEvent&) {
      auto c = weak.lock();
      // At a limit the arrow is only invisible and its touch area is still there, so the tap is
      // checked again.
      if (!c || !a->isVisible) return true;
      forward ? c->showNextMonth() : c->showPrevMonth();
      return true;
    };
    comm::utils::addTouchArea(t);
    return a;
  };
  nextArrow = arrow(true);
  prevArrow = arrow(false);

  // The month's stars at the right end of the title line, on their counter.
  auto counter = platform::display::newGroup(monthView);
  counter->name = "monthStarsCounter";
  counter->x = 245;
  counter->y = -330;
  auto stars = label(counter, std::to_string(dailyProgress::getMonthStars(firstDay)), app_consts::daily, 36,
                     colors::white, -12, 0);
  stars->name = "monthStars";
  {
    // At least 96 wide: a number 20 wide would need 89 and gets 96, one 60 wide gets 129. The two
    // ends take 22 each and the middle is stretched over the rest, 85 in the second case.
    const double side = 22, w = std::max(96.0, stars->width() + 29 + 40);
    auto center = platform::display::newImage(counter, "res/daily/starcounter_bg_center.png", Dir::Resource);
    if (center) {
      if (center->width() > 0) center->xScale = (w - 2 * side) / center->width();
      // The number was made first, to measure it, so the pieces of the bar have to be moved behind
      // it.
      center->toBack();
    }
    for (int end : {-1, 1}) {
      if (auto s = platform::display::newImage(counter, "res/daily/starcounter_bg_side.png", Dir::Resource)) {
        s->x = end * (w / 2 - side / 2);
        if (end > 0) s->rotation = 180;
        s->toBack();
      }
    }
    if (auto star = platform::display::newImage(counter, "res/daily/calendar_stars_total.png", Dir::Resource))
      star->x = w / 2 - side - 10;
    stars->x = -12;
  }

  // The daily leaderboard at the left end.
  if (auto lb = platform::display::newImage(monthView, "res/daily/calendar_leaderboards_icon.png", Dir::Resource)) {
    lb->name = "dailyLeaderboard";
    lb->x = -255;
    lb->y = -330;
    comm::utils::addTouchEffects(lb);
    comm::utils::smoothBeating(lb, 200, 1.16, 500);
    lb->addTapListener([](const platform::TapEvent&) {
      comm_analytics::reportOnce("leader-clicked");
      const std::string id = leaderboardId();
      withGameService([id] { comm_GGGameCenter::getInstance().showLeaderboards(id); });
      return true;
    });
  }

  // The fast controls follow the page.
  if (noNext) {
    hideControl(navToNew);
  } else {
    showControl(navToNew, false);
  }
  const auto past = newestUnsolvedPastOnce();
  // Shown only when an unsolved past day lies in an earlier month than this page; on its own
  // month's page the day can be tapped directly.
  if (past && monthIndex(past->getyear(), past->getmonth()) < here) {
    showControl(navToOld, true);
  } else {
    hideControl(navToOld);
  }

  // Weekday header and grid: whole weeks from the Sunday on or before the 1st to the Saturday
  // on or after the last day; Sunday is the rightmost column.
  for (int i = 0; i < 7; ++i) {
    // Sunday, i = 0, stands three cells right of the centre and Saturday three cells left, the
    // same columns buildCell uses.
    auto w = label(monthView, kWeekdays[i], app_consts::daily, 26, colors::textDrakBlue, (3 - i) * kCell, kGridTop - 70);
    w->name = "weekday";
    // Each name keeps inside its column, a few units clear of the next.
    if (w->width() > kCell - 8) w->setFontSize(26 * (kCell - 8) / w->width());
  }
  date day = firstDay;
  // Weekdays count from 1 for Sunday: a 1st on a Wednesday, 4, steps back three days.
  day.adddays(-(firstDay.getweekday() - 1));
  date lastDay = firstDay;
  // The last day is the day before the 1st of the next month, so month lengths and leap years need
  // no table.
  lastDay.addmonths(1);
  lastDay.adddays(-1);
  // Days from the first cell through the last of the month, plus those up to Saturday. A month of
  // 31 days from a Wednesday ends on a Friday, 6: 33 + 1 + 1 = 35 cells, five full rows. The total
  // is a multiple of 7, which the row count below relies on.
  const int cells = int(std::lround(date::diff(lastDay, day).spandays())) + 1 + (7 - lastDay.getweekday());
  // The month's picture stretched over the grid.
  if (auto pic = platform::display::newImage(monthView, "res/daily/bgs/" + std::to_string(m) + ".png", Dir::Resource)) {
    pic->name = "monthPicture";
    const int rows = cells / 7;
    // The rows' centres start at kGridTop, so the middle of five rows lies two cells lower.
    pic->y = kGridTop + (rows - 1) * kCell / 2;
    if (pic->width() > 0) pic->xScale = 7 * kCell / pic->width();
    if (pic->height() > 0) pic->yScale = rows * kCell / pic->height();
  }
  // Made after the picture, so that the cells lie in front of it.
  grid = platform::display::newGroup(monthView);
  grid->name = "grid";
  for (int i = 0; i < cells; ++i, day.adddays(1)) buildCell(day, i % 7, i / 7, day.getmonth() == m);
}

// Makes one day's cell, from its number alone up to disc, stars and tap. Stars and the today flag
// are read once here and passed on with the tap, so they are as old as the page.
void CalendarView::buildCell(const date& day, int col, int row, bool inMonth) {
  platform::WeakRef<CalendarView> weak = std::static_pointer_cast<CalendarView>(shared_from_this());
  auto cell = platform::display::newGroup(grid);
  // The neighbouring months' days are named apart: a grid may hold two 30ths.
  cell->name = (inMonth ? "day" : "otherDay") + std::to_string(day.getday());
  cell->x = (3 - col) * kCell;
  cell->y = kGridTop + row * kCell;
  const date start = midnight(dailyProgress::startDate());
  // Compares a moment with a midnight: at 10 May 14:00 the cell of 10 May gives 0.58 and is today,
  // 11 May gives -0.42 and is future, 9 May gives 1.58 and is past.
  const double sinceToday = date::diff(calendarToday, day).spandays();  // days from the cell's midnight
  const bool future = sinceToday < 0, isToday = sinceToday >= 0 && sinceToday < 1;
  const bool beforeStart = date::diff(day, start).spandays() < 0;
  const int stars = dailyProgress::getDateStars(day);
  auto number = [&](std::string_view color) {
    auto n = label(cell, std::to_string(day.getday()), app_consts::bold, 34, color, 0, 0);
    n->name = "num";
    return n;
  };
  // These cells return before the listeners are added, so dayTapped does not receive a future day
  // or one before the start.
  if (future || beforeStart) {
    number(inMonth ? colors::textDrakBlue : colors::grayColor);
    return;
  }
  std::string circle = stars > 0 ? "green" : "gray";
  bool highlight = false;
  // Today is blue whether solved or not.
  if (isToday) {
    circle = "blue";
  } else if (stars == 0 && app_configuration::number(app_configuration::dailyOpenBack) >= 0) {
    if (!newestUnsolved_) newestUnsolved_ = newestUnsolved(calendarToday);
    // While today is unsolved it is itself the newest unsolved day and has taken the branch above,
    // so no past day is highlighted until today has stars.
    highlight = *newestUnsolved_ && date::issameday(**newestUnsolved_, day);
  }
  auto disc = platform::display::newImage(cell, "res/daily/calendar_circle_" + circle + ".png", Dir::Resource);
  if (disc) {
    // dayTapped finds the gray disc by this name.
    disc->name = "circle_" + circle;
    disc->xScale = disc->yScale = 1.05;
    if (highlight) {
      if (auto rgb = colors::toRGB("#00cccc")) disc->setFillColor(rgb->r, rgb->g, rgb->b);
      disc->alpha = 0.8;
    }
  }
  number(colors::white);
  // Today beats while it has no stars, and with a window of 0 or less even after it is solved.
  if (isToday && (stars == 0 || app_configuration::number(app_configuration::dailyOpenBack) <= 0))
    comm::utils::smoothBeating(cell, 1000, 1.1, 650);
  if (highlight) comm::utils::smoothBeating(cell, 1000, 1.18, 1000);

  if (stars > 0) {
    // Half the scaled disc's height puts the stars on its lower edge; 36 stands in when the
    // picture is missing.
    const double below = disc ? disc->height() * 1.05 / 2 : 36;
    const bool fresh = lastSolvedDate && date::issameday(*lastSolvedDate, day);
    if (!fresh) {
      if (auto s = platform::display::newImage(cell, "res/daily/stars_" + std::to_string(stars) + ".png", Dir::Resource)) {
        s->name = "stars";
        s->y = below;
      }
    } else {
      // Newly earned: the pictures for 1 up to n come in turn, then the cell beats twice.
      Ref<platform::Image> before;
      // For three stars the pictures start at 300, 600 and 900 ms, and the first two begin to
      // shrink at 700 and 1000 ms, each 100 ms after its successor starts, so the place is not
      // empty in between.
      for (int i = 1; i <= stars; ++i) {
        auto s = platform::display::newImage(cell, "res/daily/stars_" + std::to_string(i) + ".png", Dir::Resource);
        // A picture that cannot be loaded is passed over, and the one before it stays until the
        // next that can.
        if (!s) continue;
        s->name = i == stars ? "stars" : "starsStep";
        s->y = below;
        s->xScale = s->yScale = 0.1;
        s->alpha = 0;
        platform::tweenTo(s, {prop::xScale(1), prop::yScale(1), prop::alpha(1)}, 300)
            .delay(platform::Ms(i * 300))
            .ease(comm::utils::inOutCubicOvershoot2);
        if (before)
          platform::tweenTo(before, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, 100)
              .delay(platform::Ms(i * 300 + 100))
              .then([b = before] { b->removeSelf(); });
        before = s;
      }
      comm::utils::beatTransition(cell, 1500, 1600, 2);
      // Cleared both here and in the settings, so the animation plays once: a rebuilt page or a
      // later calendar shows the plain picture.
      lastSolvedDate.reset();
      app_settings::set(app_settings::lastStars, nullptr);
    }
  }

  // Today and the past days from the start on open their puzzle.
  // A swipe that begins on a cell (which holds the finger) still flips.
  cell->addTouchListener([weak](const platform::TouchEvent& e) {
    if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled)
      if (auto c = weak.lock(); c && c->isOpen) c->swiped(e.x - e.xStart);
    return false;
  });
  comm::utils::addTouchEffects(cell);
  // Held weakly, since the listener belongs to the cell and a strong reference would keep the cell
  // alive through itself.
  platform::WeakRef<platform::Group> weakCell = cell;
  cell->addTapListener([weak, weakCell, day, stars, isToday](const platform::TapEvent&) {
    auto c = weak.lock();
    if (!c || !c->isOpen) return true;
    c->dayTapped(weakCell.lock(), day, stars, isToday);
    return true;
  });
}

namespace {
void forgetCalendar() {
  open() = {};
}
}  // namespace
PV_TEST_RESET(forgetCalendar)
