#pragma once
// The come-back reminders the board leaves behind: every level opening replaces the app's
// pending local notifications with reminders to come back (one per configured hour count,
// none near the end of the catalogue), a reminder of the next day's daily puzzle counted from
// the last dated puzzle opened, and after an event level a reminder at the event's time of day.
//
// The job is made from values alone (Inputs), so a visit that has ended leaves nothing behind
// that it could touch; plan() is the whole rule and schedule() hands its result to the
// platform.
#include <optional>
#include <string>
#include <vector>

#include "foundation/time/date.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

class Puzzle;

namespace boardNotifications {

inline constexpr const char* kReturnText = "هيا تعال وأكمل رحلتك في اللعبة!";
inline constexpr const char* kDailyText = "تحدّي اليوم بإنتظارك! لا تفوّته!";
inline constexpr const char* kSound = "noti.mp3";
inline constexpr double kDay = 24 * 3600;

struct Inputs {
  bool asked = false;               // the notification permission was asked for at least once
  int maxSolved = 0;                // maxSolvedLevelKey
  int levelCount = 0;               // levels in the catalogue
  std::vector<double> returnHours;  // localNotiHrs
  bool clockSynced = false;
  date now;                         // the network clock's local time
  std::optional<date> dailyOpened;  // when a dated puzzle was last opened
  bool eventLevel = false;          // the visit's puzzle has a ramadan, World Cup or monthly level
  bool worldcup = false;
  std::optional<date> eventStart;   // ramadanStart or worldcupStart (its time of day is used)
  std::string eventText;            // ramadanNoti
};

struct Planned {
  double seconds = 0;
  std::string alert;
};

// What the job keeps of the visit that started it.
struct Visit {
  bool eventLevel = false;
  bool worldcup = false;
};
Visit visitOf(const Puzzle& puzzle);
// The inputs as they stand now, for that visit.
Inputs gather(const Visit& visit);
// What to schedule; nothing at all when the permission was never asked for (and then the
// pending notifications are left alone). A delay that comes out as less than a second (the
// same time of day as the last opening or the event's start) becomes a whole day.
std::optional<std::vector<Planned>> plan(const Inputs& inputs);
// Cancels the pending local notifications and schedules the plan, each with badge 1 and the
// reminder sound; nothing when there is no plan.
void schedule(const Inputs& inputs);

}  // namespace boardNotifications
