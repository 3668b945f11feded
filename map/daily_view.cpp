/*
 * Builds the daily button out of rays, button, caption and lock, and decides what a tap on it
 * does. refresh() boils the configuration, the event hooks and the saved progress down to one
 * status and a set of event flags, and the four drawing methods read those instead of asking
 * again. It runs on creation, after a clock sync and when the caption's countdown runs out, so the
 * button moves on without outside help. Callbacks hold the view weakly and go through gone(),
 * because a sync or a countdown may finish after the view has left the map.
 */
#include "map/daily_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "daily/calendar_view.hpp"
#include "daily/daily.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "map/map_daily.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;
using platform::files::Dir;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

// Shared by all daily buttons, and far in the past at first so that a tap at clock zero already
// clears kTapGap.
platform::Ms& lastTap() {
  static platform::Ms t = -1000000;
  return t;
}
// A clock that starts again below the stored time would give a negative gap, and taps would be
// swallowed until it caught up.
PV_TEST_RESET([] { lastTap() = -1000000; })

std::string configText(std::string_view key) {
  // A missing value and one of another type both read as empty, so callers have a single case to
  // handle.
  const Json v = app_configuration::get(key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// Days are fractional and the last one counts in full: for 1 to 30, day 30.9 is inside and 31.0 is
// outside. An unknown day is in no range.
bool inRange(const std::optional<double>& day, double from, double to) { return day && from <= *day && *day < to + 1; }

// Whole seconds from the device's clock to a configured date ("17 Feb 2026 20:00:00"); nothing
// when it cannot be read.
std::optional<long long> secondsToConfigured(const std::string& text) {
  const auto when = date::parse(text);
  if (!when) return std::nullopt;
  // Rounded up, so a started second still counts; a date already past gives zero or less.
  return (long long)std::ceil(date::diff(*when, date()).spanseconds());
}

void trim(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n')) s.erase(0, 1);
}

}  // namespace

// The switch comes at exactly three days: 259200 gives the day form with 3, 259199 gives 71:59:59.
// Days are rounded down, and a negative span shows zeros.
std::string DailyView::countdownText(long long seconds) {
  if (seconds < 0) seconds = 0;
  char buf[48];
  if (seconds >= 3 * 86400) {
    std::snprintf(buf, sizeof buf, "%lld أيام", seconds / 86400);
  } else {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  }
  return buf;
}

// The view must be owned by a shared pointer before refresh(), which calls shared_from_this(), and
// the flags must be in place because refresh() reads them.
Ref<DailyView> DailyView::create(Options options) {
  auto v = std::make_shared<DailyView>();
  if (options.parent) options.parent->insert(v);
  v->name = "daily";
  v->afterRamadan = options.afterRamadan;
  v->afterWorldcup = options.afterWorldcup;
  v->skipRamadan = options.skipRamadan;
  v->skipWorldcup = options.skipWorldcup;
  v->noExtra = options.noExtra;
  v->options_ = std::move(options);
  v->refresh();
  // Without today's puzzle id the button can't open anything, so the first sync is asked for here;
  // after a later refresh that still ends in Init it takes a tap.
  if (v->status == Status::Init) v->requestClockSync();
  return v;
}

void DailyView::refresh() {
  if (gone()) {
    platform::console::print("DailyView: refresh of a removed daily button");
    return;
  }
  const auto& hooks = map_daily::currentHooks();
  // The branches below set flags only when their hook exists and the event isn't skipped, so
  // values from the last refresh have to be cleared first.
  isRamadan = preRamadan = isWorldcup = preWorldcup = monthToEnd = newMonth = false;
  ramadanDay_.reset();
  if (!skipRamadan && hooks.ramadanDay) {
    ramadanDay_ = hooks.ramadanDay();
    isRamadan = inRange(ramadanDay_, 1, 30);
    // The range alone reaches up to day 2, but days from 1 on already belong to the event. What is
    // left is -2 up to just before 1: day 0.5 counts down, day 1.0 is Ramadan.
    preRamadan = !isRamadan && inRange(ramadanDay_, -2, 1);
  }
  if (!skipWorldcup && hooks.worldcupDay) {
    const auto day = hooks.worldcupDay();
    isWorldcup = inRange(day, 1, 30);
    preWorldcup = !isWorldcup && inRange(day, -2, 1);
  }
  if (app_configuration::get(app_configuration::monthlyEnabled) == true) {
    const auto left = hooks.monthTimeToEnd ? hooks.monthTimeToEnd() : std::nullopt;
    // The alert limit is configured in days and the time left is in seconds: a limit of 2 raises
    // the warning from 172800 seconds down.
    monthToEnd = left && *left <= app_configuration::number(app_configuration::monthlyAlertEnd) * 86400;
    const auto day = hooks.monthlyDay ? hooks.monthlyDay() : std::nullopt;
    newMonth = day && *day <= 2;
  }

  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  const int maxSolved = solved.is_number() ? solved.get<int>() : 0;
  // The first match wins. Soon overrides the player's progress, and Early comes before the puzzle
  // id, so a player below the opening level is told about the level and not kept waiting for the
  // clock.
  if (app_configuration::get(app_configuration::dailyIsLive) == Json("soon")) {
    status = Status::Soon;
  } else if (maxSolved < app_configuration::number(app_configuration::dailyOpen) - 1) {
    status = Status::Early;
  } else if (!Daily::todayPuzzleId()) {
    status = Status::Init;
  } else if (Daily::getDateStars(CalendarView::calendarTodayNow()) > 0) {
    status = Status::Solved;
  } else {
    status = Status::Available;
  }

  // The order matters: caption and lock are placed from the bounds of the new button, and the lock
  // comes last so that it ends up on top of it.
  setShine();
  setButton();
  showExtraText();
  setLock();
}

// Replaces the whole button, since shape and icon are fixed when it is created. A closed status is
// grey even during an event, though the event's icon stays; where both events apply, Ramadan wins.
void DailyView::setButton() {
  if (button) button->removeSelf();
  MapButton::Options o;
  o.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  const bool open = status == Status::Available || status == Status::Solved;
  o.shape = !open ? "gray" : ramadanButton() ? "ramadan" : worldcupButton() ? "worldcup" : "green";
  double mirror = 1;
  o.icon = "res/daily/icon_calendar.png";
  if (ramadanButton()) {
    const auto& hooks = map_daily::currentHooks();
    // With afterRamadan the button has the Ramadan look even when no day is known; it then keeps
    // the calendar icon.
    if (ramadanDay_ && hooks.moonImage) {
      o.icon = hooks.moonImage(*ramadanDay_);
      // From day 16 the moon wanes and is lit from the other side, so the picture is flipped.
      if (*ramadanDay_ >= 16) mirror = -1;
    }
  } else if (worldcupButton()) {
    o.icon = "res/ui2/worldcup/icon_worldcup.png";
  }
  // The button is a child of this view, so a strong reference in its tap handler would keep the
  // two alive through each other.
  platform::WeakRef<DailyView> weak = std::static_pointer_cast<DailyView>(shared_from_this());
  o.onTap = [weak](const platform::TapEvent&) {
    if (auto v = weak.lock()) v->tapped();
    return true;
  };
  button = MapButton::create(o);
  button->name = "dailyButton";
  if (button->icon) {
    button->icon->name = "dailyIcon";
    // Multiplied rather than assigned, which keeps the size the button gave its icon.
    button->icon->xScale *= mirror;
  }
}

// The lock is kept from one refresh to the next while the status stays closed, and is placed only
// when created. With the 100 by 100 fallback bounds it sits at 30, 25.
void DailyView::setLock() {
  if (status != Status::Soon && status != Status::Early) {
    if (lock) lock->removeSelf();
    lock = nullptr;
    return;
  }
  if (!lock) {
    lock = platform::display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
    lock->name = "dailyLock";
    platform::display::newImage(lock, "res/daily/bttn_lock.png", Dir::Resource);
    const auto b = button ? button->localBounds() : platform::Bounds{-50, -50, 50, 50};
    lock->x = b.width() * 0.3;
    lock->y = b.height() * 0.25;
  }
  // A refresh has just inserted a new button above a lock that was already there.
  lock->toFront();
}

void DailyView::setShine() {
  if (status != Status::Available) {
    if (shine) shine->removeSelf();
    shine = nullptr;
    return;
  }
  // Rays already turning are left alone, so a refresh doesn't make them jump back to their first
  // angle.
  if (shine) return;
  // The rays picture in a holder that turns and pulses; the glow reaches about one and a half
  // button widths out.
  shine = platform::display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
  shine->name = "dailyRays";
  shine->toBack();
  // Brings the picture to a width of 300 whatever its own size: one 600 wide gets scale 0.5. An
  // unloaded picture or a zero width is passed over.
  if (auto rays = platform::display::newImage(shine, "res/daily/bttn_rays.png", Dir::Resource))
    if (rays->width() > 0) rays->xScale = rays->yScale = 300 / rays->width();
  platform::tweenTo(shine, {prop::rotation(360)}, 5000).ease(easing::linear).repeat(-1);
  comm::utils::smoothBeating(shine, 0, 1.1, 1000);
  // Rays may come and go with the status, but the view itself outlives them; the flag keeps a
  // second beat from being laid over the first.
  if (!pulsing_) {
    pulsing_ = true;
    comm::utils::smoothBeating(std::static_pointer_cast<platform::Group>(shared_from_this()), 0, 1.07, 1000);
  }
}

// Drops the old caption and its countdown, picks the words and the span that fit the flags, and
// builds a new group from them. Since refresh() calls it each time, it must work with or without a
// caption already up.
void DailyView::showExtraText() {
  if (noExtra) return;
  if (countDown) countDown->cancel();
  countDown = nullptr;
  if (extraGroup) {
    // The local reference carries the old caption through its 250 ms shrink while extraGroup is
    // free for the new one, which stays invisible until long after that.
    auto old = extraGroup;
    platform::tweenTo(old, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, 250).then([old] {
      old->removeSelf();
    });
    extraGroup = nullptr;
  }

  // The caption: the first row that holds. upper: the bold line above a countdown (none when
  // empty); counting: whether a countdown shows, of seconds.
  std::string text;
  // Not the same as an empty text: during an event the text is empty but the title lines still
  // have to be drawn.
  bool hasCaption = true;
  // Plain numbers: GCC's optimiser takes an optional's value read below for one never written.
  bool counting = false;
  long long seconds = 0;
  auto countFrom = [&](std::optional<long long> s) {
    counting = s.has_value();
    seconds = s.value_or(0);
  };
  const std::string soonShort = configText(app_configuration::dailySoonShort);
  // Here the order of the rows sets the priority: coming soon, then Ramadan, the World Cup, the
  // monthly island, and the solved countdown last. Words before "Date:" become the caption and the
  // rest is parsed as the date.
  if (status == Status::Soon && soonShort.find("Date:") != std::string::npos) {
    const auto at = soonShort.find("Date:");
    std::string when = soonShort.substr(at + 5);
    trim(when);
    countFrom(secondsToConfigured(when));
    text = soonShort.substr(0, at);
    trim(text);
    if (counting && seconds > 0) {
      // Above the ticking countdown: the span in days, hours and minutes.
      const long long s = seconds;
      char buf[96];
      // For 93784 seconds this gives 1 day, 2 hours and 3 minutes. The line is written once per
      // refresh; only the digits below it tick.
      std::snprintf(buf, sizeof buf, "%lld أيام %lldس %lldد", s / 86400, s / 3600 % 24, s / 60 % 60);
      text = text.empty() ? std::string(buf) : text + "\n" + buf;
    } else {
      // The date has passed: the words alone.
      counting = false;
    }
  } else if (status == Status::Soon) {
    text = soonShort;
  } else if (preRamadan) {
    countFrom(secondsToConfigured(configText(app_configuration::ramadanStart)));
    if (!counting) text.clear();
  } else if (isRamadan || afterRamadan) {
    text.clear();
  } else if (preWorldcup) {
    countFrom(secondsToConfigured(configText(app_configuration::worldcupStart)));
  } else if (isWorldcup || afterWorldcup) {
    text.clear();
  } else if (monthToEnd) {
    const auto& hooks = map_daily::currentHooks();
    const double left = hooks.monthTimeToEnd ? hooks.monthTimeToEnd().value_or(0) : 0;
    // With more than a day left, days and hours stand still as text: 100000 seconds show 1 day and
    // 3 hours. From one day down it becomes a ticking countdown, which refreshes the button when
    // it ends.
    if (left > 86400) {
      const long long s = (long long)left;
      text = "تختفي بعد\n" + std::to_string(s / 86400) + "ي " + std::to_string(s / 3600 % 24) + "س";
    } else {
      text = "تنتهي بعد";
      countFrom((long long)std::ceil(left));
    }
  } else if (newMonth) {
    text = "جزيرة جديدة!";
  } else if (status == Status::Solved) {
    // Rounded up, and a second at least: the countdown ends once the calendar's day has changed.
    if (const auto span = Daily::tillNextPuzzle()) countFrom(std::max(1LL, (long long)std::ceil(span->spanseconds())));
    if (!counting) hasCaption = false;
  } else {
    hasCaption = false;
  }
  if (!hasCaption) return;

  auto self = std::static_pointer_cast<DailyView>(shared_from_this());
  extraGroup = platform::display::newGroup(self);
  extraGroup->name = "dailyCaption";
  const bool titled = ramadanButton() || preRamadan || worldcupButton() || preWorldcup;
  const auto b = button ? button->localBounds() : platform::Bounds{-50, -50, 50, 50};
  // Below the button's lower edge, with 12 more to clear the lock: for a button 100 high the first
  // line is at 76, or at 88 when closed.
  double y = b.height() / 2 + 26 + (lock || status == Status::Soon || status == Status::Early ? 12 : 0);
  auto line = [&](const std::string& s, const char* font, double size, double atY, double width = 0) {
    platform::display::TextOptions t;
    t.parent = extraGroup;
    t.text = s;
    t.font = font;
    t.fontSize = size;
    t.width = width;
    t.align = platform::TextAlign::Center;
    auto txt = platform::display::newText(t);
    txt->y = atY;
    txt->setFillColor(1, 1, 1);
    return txt;
  };
  if (titled) {
    line("جزيرة", app_consts::bold, 24, y, 0)->name = "dailyTitle1";
    line(ramadanButton() || preRamadan ? "رمضان" : "كأس العالم", app_consts::bold, 28, y + 28)->name = "dailyTitle2";
    y += 60;
  }
  const bool plate = titled && (counting || !text.empty());
  if (plate) {
    auto p = platform::display::newGroup(extraGroup);
    p->name = "dailyPlate";
    // With words and digits both present the plate moves down to lie behind the pair.
    p->y = y + (counting && !text.empty() ? 16 : 0);
    platform::display::newImage(p, "res/daily/bttn_timer.png", Dir::Resource);
  }
  if (counting) {
    double at = y;
    if (!text.empty()) {
      line(text, app_consts::bold, 22, at)->name = "dailyCaptionText";
      // Each further line of text pushes the digits down by 22, so a text of two lines puts them
      // 46 below its start.
      at += 24 + 22 * double(std::count(text.begin(), text.end(), '\n'));
    }
    const long long total = std::max(0LL, seconds);
    // The smaller size goes with the day form, so this limit has to match the one in
    // countdownText(); the tick handler repeats it for the moment the form changes.
    auto number = line(countdownText(total), app_consts::numFont, total >= 3 * 86400 ? 24 : 28, at);
    number->name = "dailyCountdown";
    platform::WeakRef<DailyView> weak = self;
    platform::WeakRef<platform::Text> weakNumber = number;
    ::countDown::Options c;
    // The total goes in as milliseconds, while the ticks come back in whole seconds.
    c.totalTime = double(total) * 1000;
    c.tickTime = 1000;
    c.onTick = [weakNumber](int remaining) {
      auto n = weakNumber.lock();
      if (!n) return;
      n->setText(countdownText(remaining));
      n->setFontSize(remaining >= 3 * 86400 ? 24 : 28);
    };
    c.elapsedListener = [weak] {
      auto v = weak.lock();
      if (v && !v->gone()) v->refresh();
    };
    // A moment already past shows zeros and waits for no refresh (it would come at once, again
    // and again, while the hooks still say the event has not begun).
    if (total > 0) countDown = ::countDown::create(c);
    if (auto cd = countDown) {
      // The countdown ends with its caption.
      platform::Owner(*extraGroup).onEnd([cd] { cd->cancel(); });
    }
  } else {
    line(text, app_consts::tileFont, 24, y, 140)->name = "dailyCaptionText";
  }

  // It pops in after 2000 ms.
  extraGroup->xScale = extraGroup->yScale = 0.1;
  extraGroup->alpha = 0;
  // Placed by then: a caption wider than the button keeps inside the screen.
  platform::WeakRef<platform::Group> weakCaption = extraGroup;
  platform::tweenTo(extraGroup, {prop::xScale(1), prop::yScale(1), prop::alpha(1)}, 400)
      .delay(2000)
      .ease(easing::outBack)
      .onStart([weakCaption] {
        auto g = weakCaption.lock();
        if (!g) return;
        // The bounds start inside out, so a group without children leaves left greater than right
        // and nothing is moved.
        double left = 1e9, right = -1e9;
        for (const auto& c : g->children()) {
          const auto b = c->localBounds();
          left = std::min(left, c->x + b.xMin * c->xScale);
          right = std::max(right, c->x + b.xMax * c->xScale);
        }
        if (left > right) return;
        const auto& ca = rt().stage().content();
        const double margin = 6;
        // Measured at its full size (it is still growing in).
        const auto o = g->localToContent(0, 0), unit = g->localToContent(1, 0);
        // Dividing by the caption's present scale gives the size it will have when grown: at
        // xScale 0.1, a unit covering 0.08 on screen means a final scale of 0.8.
        const double scale = std::max(1e-9, (unit.x - o.x) / std::max(1e-9, g->xScale));
        const double l = o.x + left * scale, r = o.x + right * scale;
        const double screenLeft = ca.screenOriginX, screenRight = ca.screenOriginX + ca.actualWidth;
        // The overhang is in screen units and x in the parent's, hence the division: 18 too far
        // right at scale 0.8 moves the caption 22.5 left. If both sides stick out, the right edge
        // is the one corrected.
        if (r > screenRight - margin) {
          g->x -= (r - (screenRight - margin)) / scale;
        } else if (l < screenLeft + margin) {
          g->x += ((screenLeft + margin) - l) / scale;
        }
      });
}

// One request at a time; further calls do nothing until the synced event has arrived or the view
// is destroyed.
void DailyView::requestClockSync() {
  if (gone() || requestingSync) return;
  requestingSync = true;
  syncWait_ = std::make_unique<platform::Lifetime>();
  platform::WeakRef<DailyView> weak = std::static_pointer_cast<DailyView>(shared_from_this());
  rt().listen(*syncWait_, NetworkClock::kSyncedEvent, [weak](const Json&) {
    auto v = weak.lock();
    if (!v) return;
    // Ends this listener after the dispatch; a removed listener is not called again.
    auto wait = std::move(v->syncWait_);
    rt().after(0, [wait = std::shared_ptr<platform::Lifetime>(std::move(wait))] {});
    // Cleared before the refresh, so if today's puzzle is still unknown afterwards, the next tap
    // can ask again.
    v->requestingSync = false;
    if (!v->gone()) v->refresh();
  });
  // Comes after the listener is registered, so an event sent during this very call would still be
  // heard.
  NetworkClock::sync();
}

void DailyView::tapped() {
  if (gone()) return;
  const platform::Ms now = rt().clock().now();
  // A refused tap leaves the stored time alone, so quick tapping still gets through once a second.
  if (now - lastTap() < kTapGap) return;
  lastTap() = now;
  switch (status) {
    case Status::Init:
      requestClockSync();
      return;
    case Status::Soon: {
      PopupOptions o;
      o.width = 550;
      o.height = 400;
      o.positiveText = "رائــع";
      // Any value other than null and false turns the update popup on; its button opens the page
      // only when an address is configured.
      if (!app_configuration::get(app_configuration::doUpdate).is_null() &&
          app_configuration::get(app_configuration::doUpdate) != false) {
        o.title = "تحديث";
        o.text = configText(app_configuration::UpdateForDailyMsg);
        o.onPositive = [] {
          const std::string url = app_configuration::text(app_configuration::appRatingPageKey);
          if (!url.empty()) platform::native::get<platform::native::SystemUi>().openURL(url);
        };
      } else {
        o.title = "إنتظرونا ";
        o.text = configText(app_configuration::dailySoonLong);
      }
      popup::show(o);
      return;
    }
    case Status::Early: {
      PopupOptions o;
      o.width = 650;
      o.height = 400;
      o.title = kEarlyTitle;
      o.text = "عليك الوصول للمرحلة " +
               std::to_string(int(app_configuration::number(app_configuration::dailyOpen))) + " لتدخل التحدي اليومي";
      o.positiveText = "حسنـــاً";
      popup::show(o);
      return;
    }
    case Status::Available:
    case Status::Solved:
      break;
  }
  // A running event takes the tap before the calendar does. Without openScene the tap falls
  // through to the ordinary calendar.
  if (ramadanButton() && options_.openScene) {
    options_.openScene("scene_ramadan_map", Json{{"isRamadan", true}});
    return;
  }
  if (worldcupButton() && options_.openScene) {
    options_.openScene("scene_worldcup_map", Json{{"isWorldcup", true}});
    return;
  }
  if (options_.onCalendar) options_.onCalendar();
  // The first calendar that can open past days explains them once.
  if (app_configuration::number(app_configuration::dailyOpenBack) > 0 && app_settings::get(app_settings::dailyBackExp).is_null()) {
    PopupOptions o;
    o.width = 650;
    o.height = 470;
    o.title = "الآلغاز اليومية";
    o.text = "مبروك! \nيمكنك فتح جميع الألغاز اليومية!\nلكن عليك حلها بالترتيب من الجديد الى القديم.";
    o.positiveText = "رائــع";
    o.sound = "";
    popup::show(o);
    // Stored as soon as the popup is put up, so the explanation counts as given however the player
    // closes it.
    app_settings::set(app_settings::dailyBackExp, true);
  }
}

// The flag goes up first, so anything set off by the teardown finds gone() true. Dropping
// syncWait_ ends the listener, and a sync that arrives later no longer reaches this view.
void DailyView::destory() {
  destroyed_ = true;
  if (countDown) countDown->cancel();
  countDown = nullptr;
  syncWait_.reset();
  requestingSync = false;
  removeSelf();
}
