#pragma once
// The World Cup calendar: as the Ramadan one, from worldcupStart (off while worldcupEnabled is
// false, and while the start cannot be read), with 30 levels and the event index
// worldcupIndex (6 built in). The World Cup map packs its friends' scores with that index.
#include <optional>
#include <string>

#include "events/event_calendar.hpp"
#include "foundation/time/date.hpp"

namespace WorldcupUtils {

inline constexpr int kLevels = 30;

std::string getIslandName();  // "worldcup"
// Days since worldcupStart (local time) with the fraction, plus 1; nothing while off.
std::optional<double> worldcupDay(bool useDeviceClock = false);
bool worldcupDayInRange(double from, double to, bool useDeviceClock = false);
// worldcupStart plus n days: the calendar day keys the level's stars.
std::optional<::date> worldcupDayToDate(int n);
int getStarsInDay(int n);
// The stars of the levels whose day has begun, up to level 30.
int getMonthStars();
// The first level without stars, less one (30 when all have stars).
int maxSolvedLevel();
int getMonthIndex();
bool isStarsInfoReady(const StarsInfoCallback& cb = {});

}  // namespace WorldcupUtils
