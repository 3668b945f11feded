#pragma once
// The daily stars: 0 to 3 stars for every calendar day since the month daily puzzles began.
// A daily puzzle keeps its stars under its own date, an event-island level under the date of
// its event day, so one store serves the calendar, the daily button and the event islands.
//
// Month-stars word array: month m (counted from the start month, index 0) uses the 32-bit
// words 2m (days 1 to 16) and 2m + 1 (days 17 to 31), two bits a day, day d of the first
// word in bits 2(d - 1) and 2(d - 1) + 1. Words are kept as signed 32-bit numbers; a word past
// the array's end reads 0.
//
// Stored in the settings ("dailySolved_v2") in the packed form of dailyProgressCompression,
// whose header carries the star total. The first use loads the store; every change saves it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/time/date.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

namespace dailyProgressCompression {

using Words = std::vector<std::int32_t>;

// A non-empty list whose first element, read as a 32-bit word, has the top byte 0xF2 and holds
// the total of the stars the value decodes to (with that start month; "16 April 2018" when
// none is given). A plain array that only begins like a header is not packed.
bool isCompressedFormat(const platform::Json& value, const ::date& start);
bool isCompressedFormat(const platform::Json& value);
// The packed form of a month-stars word array: the header (0xF2000000 plus the star total)
// and blocks (single months, runs of full months, runs of mixed months), or the raw array
// when that is not longer. Every element a signed 32-bit number.
platform::Json encode(const Words& months, const ::date& start);
// The month-stars word array of a packed value (a list without a header is read as blocks).
Words decode(const platform::Json& packed, const ::date& start);
// The total in the header; 0 for a missing or empty list, nothing without a header.
std::optional<int> getTotalStarsQuick(const platform::Json& packed);

// The number of days of month m after the start month.
int monthLength(const ::date& start, int m);

}  // namespace dailyProgressCompression

namespace dailyProgress {

// The date of configuration member dailyStartDate (only its year and month count).
::date startDate();
// The day's stars, 0 to 3; 0 for a day without a word and for any day before the start month.
int getDateStars(const ::date& day);
// The sum of the stars of every day of the date's calendar month.
int getMonthStars(const ::date& day);
// The star total (the header of the packed copy).
int getTotalStars();
// Records the day's stars (a later value replaces an earlier one, also a lower one), marks
// them for upload, saves, and asks the sync manager to upload 1 ms later when a player is
// signed in. eventLevel: the event-island level, when the day is one. True; false for a day
// before the start month, which changes nothing.
bool dailySolved(const ::date& day, int stars, std::optional<int> eventLevel = std::nullopt);
// Merges the server's copy (packed or a plain month-stars word array) into the stars: a day
// keeps the larger of its two star counts and a day only one side has is kept, so a merge
// never loses a star. Saves only when something changed; the upload mark stays as it was.
void updateFromServer(const platform::Json& server);
// True when that day has at least one star.
bool isSolved(const ::date& day);
// The packed form of the stars as it is stored (the header alone before any star).
platform::Json getDataForSync();
// The packed event score kept beside the stars, or nothing.
std::optional<std::int64_t> getRamadanData();
// Whether the stars changed since the account layer last uploaded them (kept in the settings,
// so an upload owed at exit is owed at the next start).
bool needsSync();
void markSynced();
bool isReady();
// The live month-stars word array.
const dailyProgressCompression::Words& getMonthsStarsArray();
// The maker of the packed event score kept beside the stars (the event calendar, installed at
// start-up): asked after an event day's stars change and after a merge that changed a star.
// Until one is installed the score held stays as it is.
void setEventScoreMaker(std::function<std::optional<std::int64_t>()> maker);
// Empties the stars and the event score, saves, and allows the recovery from the older backend
// again (a recovery already under way is dropped when it answers). Nothing is marked for
// upload: the next player's first upload comes after the merge with their server copy.
void reset();

// The one-time recovery of the stars that earlier versions kept on the older backend, in its
// class "Progress" under the linked social-network account's user id (settings
// associatedWith). Refused without asking when more than two months are held here, without a
// linked account, or once the older backend has answered before ("oldServerRecoveryAttempted").
// Its stars merge in day by day (the larger count wins), the event score is made again when a
// star changed, they are marked for upload and saved, and an upload is asked for 100 ms later. A failed query, or one without a record, leaves the flag
// unset so a later start tries again. cb(success, reason) always comes later.
// A new installation's first load runs it by itself 50 ms later when the conditions hold.
void tryRecoverFromOldServer(std::function<void(bool success, const std::string& reason)> cb = {});

}  // namespace dailyProgress
