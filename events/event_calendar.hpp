#pragma once
// The event calendar: what the Ramadan, World Cup and monthly islands have in common. Each
// turns the clock into an event day number (1.0 at the start, growing by one a day with its
// fraction), says which date keeps the stars of event level N in the daily stars store, sums
// the event's stars, counts the levels solved in a row and tags the packed event score
// friends are placed by:
//   event index x 1,000,000 + stars x 1,000 + levels solved in a row
//
// RamadanUtils, WorldcupUtils and MonthlyUtils are the calendars themselves (plain functions);
// EventCalendar puts each behind one interface, so that the event maps, their parts and the
// popups take one calendar from their caller and never ask which it is.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "daily/daily_progress.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

struct EventScore {
  int level = 0, stars = 0;
  bool isValid = false;
};

using StarsInfoCallback = std::function<void(const dailyProgressCompression::Words&)>;

class EventCalendar {
 public:
  virtual ~EventCalendar() = default;

  // The island key the star-bar rewards are paid for; nothing without an active island.
  virtual std::optional<std::string> islandName() const = 0;
  // The event day number; nothing while the event is off.
  virtual std::optional<double> day() const = 0;
  // The day number is there and from <= d < to + 1.
  bool dayInRange(double from, double to) const;
  // The date whose calendar day keeps level n's stars.
  virtual std::optional<::date> dayToDate(int n) const = 0;
  // The number of levels: the cap of the sums and runs.
  virtual int levels() const = 0;
  // Level n's stars, 0 to 3 (0 when the level has no date).
  int starsInDay(int n) const;
  // The stars of the levels whose day has begun, up to the cap.
  int monthStars() const;
  // The first level without stars, less one (the cap when every level has stars).
  int maxSolvedLevel() const;
  // The index that tags this event's packed scores; nothing without an active island.
  virtual std::optional<int> monthIndex() const = 0;
  // A packed score read against this calendar's index (another event's is invalid).
  EventScore decodeScore(std::optional<std::int64_t> score) const;
  // True once the daily stars are loaded; otherwise loads them, hands their month-stars word
  // array to cb (when given) and gives false.
  bool isStarsInfoReady(const StarsInfoCallback& cb = {}) const;
};

namespace eventCalendars {

const EventCalendar& ramadan();
const EventCalendar& worldcup();
const EventCalendar& monthly();

}  // namespace eventCalendars

// What the three calendars share.
namespace eventCalendar {

// The local date-time of a configured date text, read once for each text: a text that cannot
// be read gives nothing, with one console line naming who asked (`what`), and again nothing
// on every later call without a new line. Not a text: nothing.
std::optional<::date> configuredDate(const platform::Json& text, const std::string& what);
// Now, as every calendar reads it: the network clock's local time.
::date now();
// (now - start) in days with the fraction, plus 1.
double dayNumber(const ::date& start);
// Makes sure the daily stars are loaded (every calendar call starts with it).
void loadStars();
std::int64_t packScore(int index, std::optional<int> level, std::optional<int> stars);
EventScore unpackScore(std::optional<int> index, std::optional<std::int64_t> score);

}  // namespace eventCalendar
