#pragma once
// Achievements. A feat has a key (a short lower-case text); Aches turns it into the game
// service's achievement id and sends it when the service is connected, otherwise keeps it in
// the queue of the store "aches" until the next sign-in. LevelsAch reports the counts that
// earn achievements in tiers (levels solved, daily stars, treasures found).
//
// The rules that decide when a feat happens live with the modules that see it; the ones that
// need a count or a time kept across runs are here: the kind of each solved map level, the
// islands completed within 24 hours of each other, the treasures found.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class Puzzle;

namespace Aches {

inline constexpr const char* kStore = "aches";
// Map from achievement id to true (an unlock waiting) or a number (the progress waiting).
inline constexpr const char* kQueueKey = "achIdToInc";
// 0 (no island completed yet), the local date-time of the last completion ("%F-%T"), or -1
// (rush_hour unlocked: no more time keeping).
inline constexpr const char* kIslandTimeKey = "newIslandStartTime";
// Map from kind key to the number of map levels of that kind solved for the first time.
inline constexpr const char* kKindSolvesKey = "kindSolves";
// The last value reported per tier kind, as the setting Ach_submitedIncremental; kept here
// too, because a reset of the settings must not make the tiers count their steps twice.
inline constexpr const char* kSubmittedKey = "submittedIncremental";

// The service's id of an achievement key: "pva_" + key on Apple platforms; elsewhere the
// entry of the configured table achievementIds. Nothing for a key without an id.
std::optional<std::string> idOf(std::string_view key);

// Reports the key now (connected) or queues it; with an increment, the queued increments of
// that id add up. A key without an id is dropped.
void unlock(std::string_view key, std::optional<double> increment = std::nullopt);
// Sends every queued unlock or progress and empties the queue.
void submit();

// The kind key of a solved puzzle: s_clue (a proverb, or a picture of the proverb folder
// "amthal/"), s_tangled, s_broken, s_crossword, s_wordsearch or s_lettermix.
std::string kindKey(const Puzzle& puzzle);
// The first solve of a map level (isDaily false): the level tiers with the level, then the
// kind achievement of the puzzle when one is given. A dated level that earned stars for the
// first time (isDaily): the daily-star tiers with totalStars, then solve_daily.
void levelSolved(std::optional<int> level, const Puzzle* puzzle, bool isDaily, int totalStars = 0);
// The island's achievement (<island>_comp), and rush_hour when the previous island was
// completed less than 24 hours before (network clock, local time).
void islandCompleted(std::string_view island);
// 1 unlocks "secrets_1"; more reports the treasure tiers.
void SecretRevealed(std::size_t treasuresPaid);
// Unlocks "addicted" for a run of 5 or more consecutive opening days.
void aggregateOpens(int streak);

// Lets the settings store tell the achievements about each newly paid treasure.
void installSettingsListener();

}  // namespace Aches

namespace LevelsAch {

enum ACH_TYPE { LEVELS = 1, DAILY_STARS = 2, TREASURES = 3 };

// Reports the value to every tier of the kind it has not passed yet: as a percent of the
// tier on Apple platforms, as the steps gained since the last report elsewhere. True when the
// value grew past the last one reported (it is then stored), false when it did not, nothing
// while the service is not connected (nothing is queued: the counts are sent again at the
// next sign-in or the next treasure).
std::optional<bool> incrementalAche(ACH_TYPE type, double value);
// The daily-star tiers (isDaily) or the level tiers for that count.
std::optional<bool> solvedLevels(double value, bool isDaily);

}  // namespace LevelsAch
