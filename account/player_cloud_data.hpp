#pragma once
// The player's cloud copy on iOS: the highest solved level and the coin balance, kept in the
// phone's cloud key-value store of the player's cloud account, so they come back after a
// reinstall or on another device. Values are stored as JSON texts. Off iOS this is a null
// store: reads answer nothing and writes do nothing.
//
// While the configuration member pcdCheckId is on, the store is tied to the cloud account
// that last wrote it (the settings key cloudId): a store written under another account reads
// as empty.
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace PlayerCloudData {

inline constexpr const char* kMaxSolvedKey = "maxSolved";
inline constexpr const char* kCoinsKey = "coinsKey";

// The stored text, or nothing.
std::optional<std::string> GetValue(const std::string& key);
// Stores the JSON text of the value; with commit, synchronises at once.
void SetValue(const std::string& key, const platform::Json& value, bool commit = false);

// "maxSolved": a number or nothing.
std::optional<double> GetMaxSolved();
void SetMaxSolved(double n, bool commit = false);

// "coinsKey": a number or nothing.
std::optional<double> GetCoins();
void SetCoins(double n, bool commit = false);
// Deletes "coinsKey" alone (the sign-out reset of the coin balance), without synchronising.
void RemoveCoins();

// Deletes both keys, then synchronises.
void reset();

}  // namespace PlayerCloudData
