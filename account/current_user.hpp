#pragma once
// The current user of the game: who the player is online.
//
// The current user id is nothing (no user: "local" is answered), "local" (a guest) or the
// authentication service's user id. Each id has a store of its own ("ud_state" + the id in
// hexadecimal, so that no id can name another file; "ud_statenil" for none; the store of an
// earlier version, named by a plain id itself, is carried over) holding:
//   userData          the player's record {name, email, img, photoUrl, pushToken}
//   uploadedUserData  every field the backend is known to hold, as last acknowledged; every
//                     upload sends only what differs from it
//   uploadedPhoto     the sign-in photo address last uploaded as the profile picture
//   failedToFetch     the last login fetch failed and the player went on locally: every upload
//                     pulls and merges first until a fetch succeeds
//   failedSaveEmail   the ids record (e-mail, earlier account, game-service id) still has to
//                     be saved; every upload retries it
//
// A sign-in hands the account to onLogin: the login merge fetches the player's backend record,
// reconciles the device's progress with it (automatically for small gaps, by asking the player
// for large ones), uploads what the backend lacks, and then SignEvent "signedIn" is sent.
// logout ends the user and sends "signedOut".
//
// The progress record {level, s, c, stars} is built afresh on each request from the settings
// and from the counters that the layers above install (coins, spins, daily stars).
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/services/files.hpp"

namespace CurrentUserData {

inline constexpr const char* kLocalId = "local";
inline constexpr const char* kGuestName = "ضيف";

// The current user id, "local" while there is none.
std::string getId();
// A real account is current (not nothing, "" or "local").
bool isValid();
// Makes the user of that id the current one (nothing or "" for none), keeps the id for the
// next start (setting userId) and opens its store. The same id again does nothing. At the
// first use of the module the id kept by the last run is made current. 10 ms after a
// signed-in player became current (and is still), the friend-request listener starts for it;
// while inviteListenerIfFriends is on, only when the cached-friends check says it has friends.
void setUser(std::optional<std::string> id);
// Whether the player has friends in the friends' store; the friends layer installs it
// (without one, nobody has).
void setCachedFriendsCheck(std::function<bool(const std::string& userId)> check);

// The stored record of the current user (an empty record when none was saved).
platform::Json getData();
// The player's name; the guest name when there is none.
std::string getName();
// Stores the name when it differs; the next upload sends it.
void setName(const std::string& name);
// The stored avatar name of a signed-in player; nothing otherwise (also after it was cleared).
std::optional<std::string> getImage();
// Stores the avatar name (nothing clears it: the backend's avatar is then removed by the next
// upload); a signed-in player's change sends SignEvent "imageChanged".
void setImage(const std::optional<std::string>& img);

// What a sign-in hands over, read from the authentication service ("" for nothing).
struct Identity {
  std::string email, name, photoUrl;
};
// Makes uid the current user, stores the identity's e-mail and name (and its photo: an avatar
// name when it is not a web address), runs the login merge and then sends SignEvent
// {phase "signedIn", userId, userData} and calls completion with the merge's first-sign-in
// flag (true when the device's progress was kept). A merge that ends with the player signing
// out sends nothing. One merge runs at a time: a sign-in that comes during one waits for it.
void onLogin(const std::string& uid, const Identity& identity, std::function<void(bool firstSignIn)> completion = {});
// Stops the friend-request listener of a signed-in player, ends the current user and sends
// SignEvent {phase "signedOut"}.
void logout();

// The public record {name, level, country, userId, pushToken, email, img, stars}; null while
// there is no user.
platform::Json getPublicData();
// The current level (highest solved + 1).
int getScore();
// {level: maxSolvedLevelKey + 1, s: spins, c: coins, stars: total daily stars}.
platform::Json getProgress();
// What the backend is known to hold for the current player ({} when nothing was uploaded).
platform::Json uploadedRecord();

// --- What the layers above lend ----------------------------------------------------------

// The progress's counters and the daily stars. Start-up installs the coin store's and the
// daily stars'; without them those fields read 0 and nothing waits.
struct ProgressSources {
  std::function<int()> coins, spins, totalStars;
  std::function<bool()> dailyNeedsSync;
  // The daily stars' upload fields {daily (packed array), ram (packed event score), stars}.
  std::function<platform::Json()> dailyFields;
  // The daily stars' upload was acknowledged.
  std::function<void()> dailySynced;
  // Puts a server record's {coins, spins} (each optional) in place, without a coin event.
  std::function<void(const platform::Json& values)> setCounters;
  // Merges the server's daily stars day by day (a merge never lowers a day).
  std::function<void(const platform::Json& daily)> mergeDaily;
};
void setProgressSources(ProgressSources sources);
const ProgressSources& progressSources();

// The game service's player id, asked with a time-out: onAnswer runs once, with the id or
// with nothing (the time-out or a failure); an id that arrives after the time-out goes to
// onLate. Start-up installs the game service's; without one there is never an id.
using PlayerIdAnswer = std::function<void(const std::optional<std::string>& id)>;
using PlayerIdSource = std::function<void(int timeoutMs, PlayerIdAnswer onAnswer, PlayerIdAnswer onLate)>;
void setPlayerIdSource(PlayerIdSource source);
inline constexpr int kPlayerIdTimeoutMs = 6000;

// --- Login merge ---------------------------------------------------------------------------

// How a login merge ended: fetched false when the fetch failed (only for the reasons "sync"
// and "userSync", which never ask the player); otherwise the first-sign-in flag and the result
// of the upload the merge ran.
struct MergeOutcome {
  bool fetched = true;
  bool firstSignIn = false;
  bool ok = false;
  platform::Json results = platform::Json::object();
};
using MergeDone = std::function<void(const MergeOutcome&)>;
// reason: "login" (a fresh sign-in: a failed fetch asks the player), "sync" (an upload found
// failedToFetch set) or "userSync" (the pull-and-merge on demand).
void fetchAndSyncUserData(const std::string& id, const Identity& identity, MergeDone onDone, const std::string& reason,
                          int attempt = 1);
// The failure reply of a merge whose fetch failed.
platform::Json fetchFailure();

// Replaces the merge that onLogin runs (screens' tests sign in without a backend); an empty
// one brings the login merge back.
using Merge = std::function<void(const std::string& uid, const Identity& identity, std::function<void(bool firstSignIn)> done)>;
void setLoginMerge(Merge merge);

// --- Uploads -------------------------------------------------------------------------------

// Uploads what differs from the uploaded record: name, country, push token, avatar, and with
// withProgress the progress and waiting daily stars; retries the ids record. A sign-in photo
// (photoUrl) not uploaded yet as the profile picture is downloaded into the photo file and
// uploaded. onDone(ok, results {data, photo}) once both parts have ended, at once when
// nothing differs; ok is the data part's (the photo never makes it false). Nothing for a
// player not signed in. While failedToFetch is set the login merge runs instead (reason "sync").
void sync(std::function<void(bool ok, const platform::Json& results)> onDone = {}, bool withProgress = false);

// Uploads the given progress fields (and a changed push token). On "SUCCESS" the fields join
// the uploaded record and, when they carried daily, the daily stars count as uploaded; onDone
// receives the server reply unchanged; then the ids record is retried. A failure changes
// nothing, so the same difference is sent by the next upload. While failedToFetch is set the
// whole record is synchronised through sync instead.
void syncProgress(const platform::Json& fields, std::function<void(const platform::Json&)> onDone);

// The pull-and-merge on demand: the login merge with reason "userSync", at most once per
// minTimeBetweenSyncs seconds unless forced. On success SignEvent "signedIn" and
// "imageChanged" follow; a failure changes nothing and sends nothing. onDone(reply {isError,
// status}).
void syncWithServer(std::function<void(const platform::Json&)> onDone, bool force = false);
// False when minTimeBetweenSyncs is negative; else whether that many seconds have passed since
// the last successful fetch (lastSyncTime).
bool canSyncWithServer();

// --- The sign-in photo ------------------------------------------------------------------------

struct PhotoFile {
  std::string filename;
  platform::files::Dir baseDirectory = platform::files::Dir::Documents;
};
// The photo file: the current user id in the documents folder.
PhotoFile getPhotoPath();
// Fetches a picture into the photo file (only a 2xx answer is kept); onDone(whether the file
// is there now).
void downloadImage(const std::string& url, std::function<void(bool ok)> onDone);
// Scales the photo file to fill 256 x 256 and, 10 ms later, uploads it as the player's
// profile picture; onDone(ok).
void uploadImage(std::function<void(bool ok)> onDone);
// The photo file when it is there; otherwise nothing, and (with a photoUrl) its download
// starts, then its upload when that address was not uploaded before.
std::optional<PhotoFile> getLocalPlayerRemoteImage();
// Told with the user id each time the photo file was saved (the avatar handler, installed by
// start-up).
void setPhotoSavedListener(std::function<void(const std::string& userId)> listener);

// Saves the ids record when it still waits (failedSaveEmail) and a player is signed in: the
// e-mail given (else the public one), the earlier account's id and the game-service id.
void retrySaveEmail(const std::string& email = "");

}  // namespace CurrentUserData
