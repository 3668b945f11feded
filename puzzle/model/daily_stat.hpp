#pragma once
// Star countdowns of dated puzzles, kept per puzzle id in the store "daily_stat", so that a
// player who leaves a dated puzzle finds each countdown where it stopped.
//
// Countdowns on cells (scattered words, syllables, crossword, letter mix): a map from cell
// index to a number, written as a JSON object with decimal keys: -1 a won star, 0 or more the
// seconds left, no entry a forfeited star. Countdowns on words (word search): a list of
// [word index, -1] or [word index, seconds left(, badge offset)].
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace dailyStat {

using platform::Json;

// Stores the record under the id and rewrites the store file; nothing deletes the entry.
// A record that is neither a map nor a list is refused with a console line.
void setTimers(const std::string& puzzleId, const std::optional<Json>& record);

// The stored record (an empty one stays empty), or nothing.
std::optional<Json> getTimers(const std::string& puzzleId);

// A cell-countdown record read back: cell index -> seconds (or -1). Accepts the map form
// (text keys are read as their numbers) and the list form (the place is the cell index);
// entries that are not numbers are skipped.
std::map<int, double> cellTimers(const Json& record);

struct WordTimer {
  int word = 0;        // 1-based word index
  double seconds = 0;  // -1: the star is won
  std::optional<double> badgeOffset;
};
// A word-countdown record read back; malformed entries are skipped.
std::vector<WordTimer> wordTimers(const Json& record);

}  // namespace dailyStat
