#pragma once
// The daily puzzle service: every player gets the same puzzle for a calendar date, named by
// the date itself ("%Y-%m-%d"). A date's record is downloaded from dailyLink + id (dailyLink2
// after a failed first try), its picture from a chain of candidates (the record's imgLink,
// then imgBaseLink2 + img, then imgBaseLink + img), and kept in the weekday picture file
// "dp_im" + weekday (1 Sunday .. 7 Saturday), so a date's picture replaces the one of a week
// before. The newest record is cached (memory and the document store "daily"). The download
// core is contentFetcher, shared with the online levels.
//
// Every star question about dates is answered by the daily stars store
// (daily/daily_progress.hpp); this module forwards them.
#include <functional>
#include <optional>
#include <string>

#include "daily/daily_progress.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

namespace Daily {

using platform::Json;

inline constexpr const char* kUnavailableMessage = "اللغز غير متوفر حالياً حاول لاحقاً !";
inline constexpr const char* kConnectionMessage = "تحقق من اتصالك بالانترنت وحاول لاحقاً";

// The first day of the daily calendar (dailyStartDate).
::date startDate();
// The date's puzzle id, "%Y-%m-%d".
std::string PuzzleId(const ::date& day);
// Today's puzzle id on the network clock; nothing until the clock has synced.
std::optional<std::string> todayPuzzleId();
// The weekday picture file of the date: "dp_im" + 1 (Sunday) .. 7 (Saturday).
std::string IMG_FILE_NAME(const ::date& day);

// Called once: {dailyPuzzleData: record} or {isError: true, message}. The record carries
// dailyId (its id), img = the local picture file when it has one, and, when downloaded now,
// newDay as passed (a record from the cache keeps the value it has). A cache hit calls back
// before this returns.
using Callback = std::function<void(const Json& result)>;
void getPuzzleData(std::optional<::date> day, bool newDay, Callback callback);
// Forgets the cached record (memory and store).
void puzzleFlush();
// The span until the next puzzle opens: at the time of day of ramadanStart (isRamadan),
// worldcupStart (isWorldcup) or dailyStartTime; from 0 up to one day less a tick. Nothing
// until the network clock has synced, unless forced.
std::optional<::date> tillNextPuzzle(bool isRamadan = false, bool isWorldcup = false, bool force = false);
// Whether the date (default: now on the network clock) has stars; nothing before the sync.
std::optional<bool> isSolved(std::optional<::date> day = std::nullopt);
// Calls back at once with the live month-stars word array.
void getStars(const std::function<void(const dailyProgressCompression::Words&)>& callback);
int getDateStars(const ::date& day);
int getMonthStars(const ::date& day);
bool isStarsInfoReady();

// Records the day's stars (1 to 3) and, for a day of an event island, its event level; the
// progress is uploaded shortly after when a player is signed in. False for a day before the
// daily start month, which changes nothing.
bool dailySolved(const ::date& day, int stars, std::optional<int> monthlyLevel = std::nullopt);
// The total number of daily stars over all months.
int getTotalStars();

namespace testing {
// Drops the cached record and any request in flight, and restores the time-out.
void reset();
void setRequestTimeoutMs(int ms);
}  // namespace testing

}  // namespace Daily
