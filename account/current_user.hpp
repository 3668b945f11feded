#pragma once
// The current user of the game: "local" while nobody is signed in.
//
// The upload side keeps, in the player's own store ("ud_state" + id), the record the backend
// is known to hold (uploadedUserData): every field as last acknowledged. The progress record
// {level, s, c, stars} is built afresh on each request from the settings and from the
// counters the layers above install (coins, spins, daily stars).
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace CurrentUserData {

inline constexpr const char* kLocalId = "local";

// The signed-in user's id, "local" while nobody is signed in.
std::string getId();
// A player is signed in (the id is not "local").
bool isValid();
// Makes the user of that id the current one; nothing (or "") clears it.
void setUser(std::optional<std::string> id);

// What the progress is made of. Start-up installs the coin store's and the daily stars'
// counters; without them those fields read 0 and no daily stars wait.
struct ProgressSources {
  std::function<int()> coins, spins, totalStars;
  std::function<bool()> dailyNeedsSync;
  // The daily stars' upload fields {daily (packed array), ram (packed event score), stars}.
  std::function<platform::Json()> dailyFields;
  // The daily stars' upload was acknowledged.
  std::function<void()> dailySynced;
};
void setProgressSources(ProgressSources sources);
const ProgressSources& progressSources();

// {level: maxSolvedLevelKey + 1, s: spins, c: coins, stars: total daily stars}.
platform::Json getProgress();
// What the backend is known to hold for the current player ({} when nothing was uploaded).
platform::Json uploadedRecord();

// Uploads the given progress fields to the player's backend record. On "SUCCESS" the fields
// join the uploaded record and, when they carried daily, the daily stars count as uploaded;
// onDone receives the server reply unchanged. A failure changes nothing, so the same
// difference is sent by the next upload.
void syncProgress(const platform::Json& fields, std::function<void(const platform::Json&)> onDone);

}  // namespace CurrentUserData
