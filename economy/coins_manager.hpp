#pragma once
// The player's coins, wheel spins and daily spins, kept on the device. Every earning and
// spending goes through update, which announces the change on the runtime bus as
// "OnCoinsChanged" {change, coins, spins, src}.
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace coinsManager {

inline constexpr const char* kChangedEvent = "OnCoinsChanged";
// The document store of the plain counters and its keys.
inline constexpr const char* kPlainStore = "plainS";
inline constexpr const char* kCoinsKey = "D2Ol1";
inline constexpr const char* kSpinsKey = "D2EOl1";
inline constexpr const char* kDailySpinsKey = "D0XOl1";

int coins();
// Spins available, daily spins included.
int spins();
// Daily wheel spins left.
int dailySpins();

// Adds the deltas of the change record {coins, spins, dailySpins} (each optional, signed);
// a daily spin counts in both the daily and the total spins. Other fields of the record go
// along to the listeners untouched. Unless quiet: dispatches OnCoinsChanged and plays the
// coin sound for a positive coin change whose source is not "coinTile".
void update(const platform::Json& change, std::optional<std::string> src = std::nullopt, bool quiet = false);

}  // namespace coinsManager
