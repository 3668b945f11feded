#pragma once
// The built-in level lists of the seasonal event islands: entry n is the level of event day
// n (level n of the event map). Fixed content, read once per run from the resources on first
// use (x/ramadan_levels.json, x/worldcup_levels.json) and kept; nothing adjusts them.
//
// The event map takes entry n when the event's levels are built in (ramadanLocal /
// worldcupLocal) and day n is not in the skip list (ramadanSkipLocal / worldcupSkipLocal);
// before opening the board it gives the entry the day's date as id (dateId), and hands the
// entry itself to the board, which writes date, alreadyHasStars and newDay into it.
//
// World Cup records name their picture-sheet modules (sheetFile, folder x/wc/). A record
// whose module is not among the level assets cannot be built, so the World Cup list offers
// only the entries before the first such record (one console line names it): the map shows no
// more level buttons than count().
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

class date;

namespace eventPuzzles {

using platform::Json;

enum class Event { Ramadan, Worldcup };

// The picture folder of the event's levels ("x/ram/" or "x/wc/").
std::string pictureFolder(Event event);

// How many event days the built-in list can open.
std::size_t count(Event event);
// The entry of event day n (from 1), the same record on every call of the run; nullptr
// beyond count().
Json* at(Event event, std::size_t day);

// True when the configuration says day n comes from the built-in list: the event's local
// switch is on and no entry of its skip list, read as a number, equals n.
bool isLocalDay(Event event, std::size_t day);

// The entry of day n with its id set to the day's date ("%Y-%m-%d"); nullptr when the day is
// not a local day or has no entry. The entry keeps the date id for the rest of the run.
Json* dateId(Event event, std::size_t day, const ::date& dayDate);

namespace testing {
void reset();
}  // namespace testing

}  // namespace eventPuzzles

// The two lists by their module names.
namespace ramadanPuzzles {
inline std::size_t count() { return eventPuzzles::count(eventPuzzles::Event::Ramadan); }
inline platform::Json* at(std::size_t day) { return eventPuzzles::at(eventPuzzles::Event::Ramadan, day); }
}  // namespace ramadanPuzzles

namespace worldcupPuzzles {
inline std::size_t count() { return eventPuzzles::count(eventPuzzles::Event::Worldcup); }
inline platform::Json* at(std::size_t day) { return eventPuzzles::at(eventPuzzles::Event::Worldcup, day); }
}  // namespace worldcupPuzzles
