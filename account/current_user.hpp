#pragma once
// The current user of the game: "local" while nobody is signed in.
//
// Each user has a store of its own ("ud_state" + id) holding the player's record
// {name, email, img, photoUrl}. A sign-in hands the account to onLogin, which makes it the
// current user, keeps the identity, runs the login merge and announces SignEvent "signedIn";
// logout ends the user and announces "signedOut".
//
// The upload side keeps, in the same store, the record the backend
// is known to hold (uploadedUserData): every field as last acknowledged. The progress record
// {level, s, c, stars} is built afresh on each request from the settings and from the
// counters the layers above install (coins, spins, daily stars).
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace CurrentUserData {

inline constexpr const char* kLocalId = "local";
inline constexpr const char* kGuestName = "ضيف";

// The signed-in user's id, "local" while nobody is signed in.
std::string getId();
// A player is signed in (the id is not "local").
bool isValid();
// Makes the user of that id the current one and opens its store; nothing (or "") clears it.
void setUser(std::optional<std::string> id);

// The stored record of the current user (an empty record when none was saved).
platform::Json getData();
// The player's name; the guest name when there is none.
std::string getName();
// Stores the name in the current user's record.
void setName(const std::string& name);

// What a sign-in hands over, read from the authentication service.
struct Identity {
  std::string email, name, photoUrl;
};
// Makes uid the current user, keeps it for the next start (setting userId), stores the
// identity's e-mail and photo (and its name when the record has none), runs the login merge
// and then sends SignEvent {phase "signedIn", userId, userData} and calls completion with the
// merge's first-sign-in flag.
void onLogin(const std::string& uid, const Identity& identity, std::function<void(bool firstSignIn)> completion = {});
// Ends the current user and sends SignEvent {phase "signedOut"}.
void logout();

// The login merge of the backend client: it reconciles the device's progress with the server
// copy and answers whether the local progress was kept (a first sign-in). Until the backend
// client installs one, the local progress is kept.
using Merge = std::function<void(const std::string& uid, std::function<void(bool firstSignIn)> done)>;
void setLoginMerge(Merge merge);
//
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
