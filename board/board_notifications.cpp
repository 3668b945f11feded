/*
 * Turns saved progress, configuration and the network clock into a list of reminders and passes it
 * to the notification service. Work flows one way: visitOf() reduces a puzzle to two flags,
 * gather() reads the stores into an Inputs value, plan() computes the delays from that value, and
 * schedule() replaces what is pending.
 */
#include "board/board_notifications.hpp"

#include <cmath>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/puzzle.hpp"
#include "services/notifications_handler.hpp"

namespace boardNotifications {

namespace {

using platform::Json;

std::optional<date> dateOf(const Json& v) {
  if (v.is_string()) return date::parse(v.get<std::string>());
  return std::nullopt;
}

// Never at once: a reminder due now comes a day later.
double notNow(double seconds) { return seconds < 1 ? seconds + kDay : seconds; }

}  // namespace

Visit visitOf(const Puzzle& puzzle) {
  return {puzzle.ramadanLevel || puzzle.worldcupLevel || puzzle.monthlyLevel, bool(puzzle.worldcupLevel)};
}

Inputs gather(const Visit& visit) {
  Inputs in;
  in.asked = !app_settings::get(app_settings::notiAsked).is_null();
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  // Any value that is not a number counts as no level solved.
  in.maxSolved = solved.is_number() ? int(solved.get<double>()) : 0;
  in.levelCount = int(puzzles::count());
  const Json hours = app_configuration::get(app_configuration::localNotiHrs);
  if (hours.is_array())
    for (const auto& h : hours)
      if (h.is_number()) in.returnHours.push_back(h.get<double>());
  in.clockSynced = NetworkClock::isSynced();
  in.now = NetworkClock::localTime();
  in.dailyOpened = date::create(app_settings::get(app_settings::dailyPuzzOpened));
  in.eventLevel = visit.eventLevel;
  in.worldcup = visit.worldcup;
  // Every visit without a World Cup level, monthly ones included, reads ramadanStart.
  in.eventStart = dateOf(app_configuration::get(in.worldcup ? app_configuration::worldcupStart : app_configuration::ramadanStart));
  const Json text = app_configuration::get(app_configuration::ramadanNoti);
  in.eventText = text.is_string() ? text.get<std::string>() : "تم الآن فتح لغز اليوم";
  return in;
}

std::optional<std::vector<Planned>> plan(const Inputs& in) {
  // No value differs from an empty list: schedule() leaves pending reminders alone for the first,
  // but still cancels them for the second.
  if (!in.asked) return std::nullopt;
  std::vector<Planned> out;
  // With 100 levels these reminders stop once level 95 is solved.
  if (in.maxSolved < in.levelCount - 5)
    for (double h : in.returnHours) out.push_back({3600 * h, kReturnText});
  // The return reminders above are plain delays; those below need a reliable date.
  if (!in.clockSynced) return out;
  if (in.dailyOpened) {
    const double h = date::diff(in.now, *in.dailyOpened).spanhours();
    if (h <= 48) {
      // Time left to the next multiple of 24 hours since the opening. After 10 hours that is 14;
      // after 30 hours fmod gives -6, corrected to 18; after exactly 24 it is 0, which notNow()
      // turns into a full day.
      double left = std::fmod(24 - h, 24.0);
      if (left < 0) left += 24;
      out.push_back({notNow(3600 * left), kDailyText});
    }
  }
  if (in.eventLevel && in.eventStart) {
    const date& s = *in.eventStart;
    date target = in.now.copy();
    // Puts the event's time of day on today's date. At 15:00 with a 09:00 start the target has
    // passed, so it moves to tomorrow, 18 hours or 64800 seconds away.
    target.sethours(s.gethours(), s.getminutes(), s.getseconds(), s.getticks());
    if (date::diff(target, in.now).spanticks() < 0) target.adddays(1);
    out.push_back({notNow(date::diff(target, in.now).spanseconds()), in.eventText});
  }
  return out;
}

void schedule(const Inputs& in) {
  auto planned = plan(in);
  if (!planned) return;
  notifications_handler::cancelNotification();
  for (const auto& p : *planned)
    notifications_handler::scheduleNotification(p.seconds, Json{{"alert", p.alert}, {"badge", 1}, {"sound", kSound}});
}

}  // namespace boardNotifications
