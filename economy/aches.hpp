#pragma once
// Achievements. A feat has a key (a short lower-case text); Aches turns it into the game
// service's achievement id and sends it when the service is connected, otherwise keeps it in
// the queue of the store "aches" until the next sign-in. LevelsAch reports the counts that
// earn achievements in tiers (levels solved, daily stars, treasures found).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Aches {

inline constexpr const char* kStore = "aches";
inline constexpr const char* kQueueKey = "achIdToInc";

// The service's id of an achievement key: "pva_" + key on iOS. The Android ids belong to the
// game's account with the service and come with its configuration table; until then an
// Android key has no id.
std::optional<std::string> idOf(std::string_view key);

// Reports the key now (connected) or queues it; with an increment, the queued increments of
// that id add up. A key without an id is dropped.
void unlock(std::string_view key, std::optional<double> increment = std::nullopt);
// Sends every queued unlock or increment and empties the queue.
void submit();
// Unlocks "addicted" for a run of 5 or more consecutive opening days.
void aggregateOpens(int streak);
// 1 unlocks "secrets_1"; more reports the treasure tiers.
void SecretRevealed(std::size_t treasuresPaid);

// Lets the settings store tell the achievements about each newly paid treasure.
void installSettingsListener();

}  // namespace Aches

namespace LevelsAch {

enum ACH_TYPE { LEVELS = 1, DAILY_STARS = 2, TREASURES = 3 };

// Reports the value to every tier of the kind it has not passed yet (nothing while the
// service is not connected). True when the value grew past the last one reported.
std::optional<bool> incrementalAche(ACH_TYPE type, double value);
// The daily-star tiers (isDaily) or the level tiers for that count.
std::optional<bool> solvedLevels(double value, bool isDaily);

}  // namespace LevelsAch
