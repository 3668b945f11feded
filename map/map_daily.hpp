#pragma once
// The world map's daily button in the top right corner, with a badge that briefly shows the
// player's total of daily stars, a second button for some days after a Ramadan or World Cup
// event, the daily introduction the first time daily puzzles open, and the routing of a daily
// tap: the running event island (Ramadan, World Cup, the monthly island) or the calendar.
#include <functional>
#include <optional>
#include <string>

#include "platform/display/display.hpp"

class scene_map;

namespace map_daily {

inline constexpr const char* kIntroTitle = "مبروك: تحدّي جديد !!";
inline constexpr const char* kIntroText =
    "يومياً بإنتظارك لغز جديد ومشترك بين اللاعبين, قم بحله وأحصل على مساعدات\nوكن في قائمة المتصدرين";
inline constexpr const char* kIntroButton = "رائع";
inline constexpr const char* kMonthlyFailTitle = "تعذّر تحميل الجزيرة";
inline constexpr const char* kMonthlyFailText = "تحقق من اتصالك بالانترنت ثم حاول من جديد";

// What the event islands give the map; each installs its part. Without them no event runs.
struct Hooks {
  // The event's day number now: fractional days since its start plus 1; nothing while the
  // event is off.
  std::function<std::optional<double>()> ramadanDay, worldcupDay;
  // The info record of the monthly island running now, or null.
  std::function<platform::Json()> monthlyInfo;
  // Prepares the monthly island; answers "error" on failure, anything else on success.
  std::function<void(const platform::Json& info, std::function<void(const std::string&)>)> monthlySetup;
  // Opens the month calendar over the parent (by default the daily calendar).
  std::function<void(const platform::Ref<platform::Group>& parent)> openCalendar;
  // The daily buttons' view of the monthly island: the seconds left until its end and its day
  // number (days since its start plus 1); nothing while none runs.
  std::function<std::optional<double>()> monthTimeToEnd, monthlyDay;
  // The moon picture of a Ramadan day (the icon of a Ramadan button).
  std::function<std::string(double day)> moonImage;
};
void setHooks(Hooks hooks);
const Hooks& currentHooks();

// from <= d < to + 1.
bool dayInRange(std::optional<double> day, double from, double to);

// The daily button, the after-event button and the daily introduction.
void showDailyIcon(scene_map& map);
// The routing of a daily tap; noSceneChange changes no scene (only the calendar opens).
void showCalendar(scene_map& map, bool noSceneChange);
// The star badge behind the daily button, moved by (dx, dy) while it shows.
void showTotalStars(scene_map& map, double dx = 0, double dy = 100);
// The sum of the month totals from the first month of daily puzzles to this month.
int totalStars();
// The map hides: the daily buttons go.
void destroy(scene_map& map);

// Puts the daily button and the routing into the map's hooks.
void install();

}  // namespace map_daily
