/*
 * Reads and writes the settings document, guided by two tables: defaults gives the value of a key
 * that is not stored, kinds the type and range a stored value must have. The document is reached
 * through store(), which on meeting a newly opened object first recovers progress and then checks
 * the values. The typed getters take the result of get and fall back to the default when it does
 * not fit, while get hands out what is stored. Writes go through set and leave the saving to the
 * store, except in resetToDefaults, which saves at once.
 */
#include "foundation/stores/app_settings.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/stored_value.hpp"
#include "platform/core/console.hpp"

namespace app_settings {

namespace {

void log(const std::string& line) { platform::console::print("app_settings: " + line); }

// std::less<> lets find take a string_view without building a string. The table is built once, and
// defaultOf hands out copies, so changing a returned list cannot alter a default.
const std::map<std::string, Json, std::less<>>& defaults() {
  static const std::map<std::string, Json, std::less<>> table{
      {maxSolvedLevelKey, 0},
      {lastPlayedLevel, 0},
      {lastOpenedLevelKey, 1},
      {solvedSpecial, Json::array()},
      {spFoundWords, 0},
      {lastSubmittedScore, 0},
      {yeardayawarded, -1},
      {awardCardMonthly, 0},
      {wheelDaily, 0},
      {lastOpenedDay, 0},
      {aggregateOpens, 0},
      {appLaunchCount, 0},
      {fbSessionValid, false},
      {VidwatchedFor, "hint"},
      {wheelLastVid, 0},
      {firstSpin, true},
      {coinsGiven, Json::array()},
      {purchased, 0},
      {rateTimes, 0},
      {rateSuggested, 0},
      {lastRateAt, 0},
      {shareTimes, 0},
      {shareSuggested, 0},
      {followUsCount, 0},
      {Ach_submitedIncremental, Json::array({0, 0, 0})},
      {gotAwardedForReachingLevel, 0},
      {awardCardNumKey, 0},
      {dictValidExp, 0},
      {promosShown, 0},
      {headersShown, 0},
      {soundOn, true},
      {fbUserLoggedIn, false},
      {fbLoginDialogShown, 0},
      {fbLoginDialogShownR, 0},
      {fbInviteDialogShown, 0},
      {fbInviteRewards, 0},
      {defeatedCheckMaxLevel, 1},
      {defeatedCheckMaxLevelR, 1},
      {defeatedCheckMaxLevelW, 1},
  };
  return table;
}

// Empty until a listener is installed, so it must be tested before it is called.
std::function<void(std::size_t)>& secretRevealed() {
  static std::function<void(std::size_t)> listener;
  return listener;
}

// What the keys read as numbers, flags, texts and lists must hold. A level or a level count
// stays far below the int range, so that every reader may hold it in an int and add to it.
const storedValue::Kinds& kinds() {
  using storedValue::Kind;
  static const Kind level = Kind::integer(0, kMaxLevel), count = Kind::integer(0, kMaxCount),
                    day = Kind::integer(0, 366), flag = Kind::boolean(), text = Kind::text(), list = Kind::list();
  // A key missing here has no declared kind: getInt then accepts ±kMaxCount, and recoverProgress
  // copies its value unchecked. progNotifyCountR needs a range of its own because it packs two
  // numbers: event index 3 with 25 solved is 3,000,025, far above kMaxLevel.
  static const storedValue::Kinds table{
      {maxSolvedLevelKey, level},
      {lastPlayedLevel, level},
      {lastOpenedLevelKey, level},
      {showSpProg, level},
      {syllExplained, level},
      {fbRestored, level},
      {notiAskOpenLastLevel, level},
      {progNotifyCount, level},
      {progNotifyCountR, Kind::integer(0, std::int64_t(1) << 40)},
      {gotAwardedForReachingLevel, level},
      {gotAwardedForEventCards, Kind::object()},
      {shareRewardsPending, list},
      {defeatedCheckMaxLevel, level},
      {defeatedCheckMaxLevelR, level},
      {fbLoginDialogShown, level},
      {fbLoginDialogShownR, level},
      {lastRateAt, level},
      {awardCardNumKey, count},
      {wheelDaily, day},
      {lastOpenedDay, day},
      {aggregateOpens, count},
      {appLaunchCount, count},
      {rateTimes, count},
      {rateSuggested, count},
      {shareTimes, count},
      {shareSuggested, count},
      {followUsCount, count},
      {spFoundWords, count},
      {videoExpTimes, count},
      {dictValidExp, count},
      {promosShown, count},
      {headersShown, count},
      {fbLoginDialogCount, count},
      {fbInviteDialogShown, count},
      {fbInviteRewards, count},
      {notiAsked, count},
      {purchased, Kind::number(0, 1000000)},
      {fbSessionValid, flag},
      {firstSpin, flag},
      {soundOn, flag},
      {fbUserLoggedIn, flag},
      {signInAwarded, flag},
      {newSignedUser, flag},
      {mapShowProg, flag},
      {myIfdaAccepted, flag},
      {oldServerRecoveryAttempted, flag},
      {VidwatchedFor, text},
      {firstOpenDay, text},
      {userId, text},
      {userCountryCode, text},
      {cloudId, text},
      {appleSignUserId, text},
      {solvedSpecial, list},
      {coinsGiven, list},
      {Ach_submitedIncremental, list},
  };
  return table;
}

// The player's progress: what a settings file that no longer reads takes back from its
// previous generation.
const char* const kProgressKeys[] = {maxSolvedLevelKey, solvedSpecial, dailySolved, dailySolved_v2};

void recoverProgress(comm_datasaver& s) {
  const Json* previous = s.previousGeneration();
  if (!previous) return;
  int taken = 0;
  for (const char* key : kProgressKeys) {
    const Json* v = storedValue::at(*previous, key);
    // A key the previous generation lacks, or holds as null, is skipped, so the store keeps what
    // it has for it.
    if (!v || v->is_null()) continue;
    auto k = kinds().find(key);
    // A value of the wrong type or range is not taken back. dailySolved and dailySolved_v2 have no
    // entry in kinds and so pass without this test.
    if (k != kinds().end() && !storedValue::fits(*v, k->second)) continue;
    s.set(key, *v);
    ++taken;
  }
  const Json* level = storedValue::at(*previous, maxSolvedLevelKey);
  log("the progress was taken back from the previous generation of \"" + std::string(fileName) + "\" (" +
      std::to_string(taken) + " keys, highest solved level " + (level ? level->dump() : std::string("none")) + ")");
}

// Opened on first use; the store registry keeps one object per file. At each opening the
// progress is taken back from the previous generation when the file did not read, and the
// values are checked against their kinds.
std::shared_ptr<comm_datasaver> store() {
  // A weak pointer notes which object was prepared without keeping it alive. If the registry later
  // hands out a new object, the comparison fails and the preparation runs again, once for that
  // object.
  static std::weak_ptr<comm_datasaver> seen;
  auto s = comm_datasaver::create(fileName, {.keepPrevious = true});
  if (seen.lock() != s) {
    seen = s;
    // Recovery comes before the check, so that values taken back are checked with the rest.
    recoverProgress(*s);
    storedValue::checkStore(s, kinds(), "app_settings");
  }
  return s;
}

const storedValue::Where kWhere{"app_settings", fileName};

}  // namespace

Json defaultOf(std::string_view key) {
  auto it = defaults().find(key);
  return it == defaults().end() ? Json(nullptr) : it->second;
}

Json get(std::string_view key) {
  auto s = store();
  // Asking has first, and not testing the value, is what lets a stored false win over a default of
  // true, as for soundOn.
  if (s->has(key)) return s->get(key);
  return defaultOf(key);
}

std::int64_t getInt(std::string_view key) {
  const Json dflt = defaultOf(key);
  const std::int64_t fallback = dflt.is_number_integer() ? dflt.get<std::int64_t>() : 0;
  const auto k = kinds().find(key);
  // The range comes from kinds only when the key is listed there as an integer. A stored
  // maxSolvedLevelKey of 250000 is above its limit of 100000 and reads as the default 0.
  // yeardayawarded is not listed, so the wide range applies and its default of -1 is accepted.
  const bool ranged = k != kinds().end() && k->second.type == storedValue::Kind::Integer;
  const std::int64_t lo = ranged ? std::int64_t(k->second.lo) : -kMaxCount;
  const std::int64_t hi = ranged ? std::int64_t(k->second.hi) : kMaxCount;
  const Json v = get(key);
  return storedValue::integer(&v, key, fallback, lo, hi, kWhere);
}

bool getBool(std::string_view key) {
  const Json dflt = defaultOf(key);
  const Json v = get(key);
  // A default that is not a boolean counts as false.
  return storedValue::boolean(&v, key, dflt.is_boolean() && dflt.get<bool>(), kWhere);
}

std::string getText(std::string_view key) {
  const Json dflt = defaultOf(key);
  const Json v = get(key);
  return storedValue::text(&v, key, dflt.is_string() ? dflt.get<std::string>() : "", kWhere);
}

bool set(std::string_view key, Json value) { return store()->set(key, std::move(value)); }
// The extra true asks the store not to schedule a write for this change alone.
bool setWithNextWrite(std::string_view key, Json value) { return store()->set(key, std::move(value), true); }

std::optional<Json> inc(std::string_view key) {
  // Counting starts from the default when nothing is stored: the first inc of lastOpenedLevelKey
  // gives 2 (default 1), that of appLaunchCount 1 (default 0). A key without a default reads as
  // null and also becomes 1.
  Json current = get(key);
  Json next;
  if (current.is_null()) {
    next = 1;
  } else if (current.is_number_integer()) {
    next = current.get<std::int64_t>() + 1;
  } else if (current.is_number_unsigned()) {
    next = current.get<std::uint64_t>() + 1;
  } else if (current.is_number_float()) {
    next = current.get<double>() + 1;
  } else {
    log("inc of \"" + std::string(key) + "\": the stored value is not a number; left unchanged");
    return std::nullopt;
  }
  set(key, next);
  // The new value is returned even when set answers false, since it is then still held in memory.
  return next;
}

namespace {
// An absent key already reads as an empty list through its default, so the log line appears only
// for a stored value of another type.
Json givenList() {
  Json list = get(coinsGiven);
  if (!list.is_array()) {
    log("coinsGiven does not hold a list; read as empty");
    return Json::array();
  }
  return list;
}
}  // namespace

bool getCoinsGiven(std::string_view treasureKey) {
  for (const auto& item : givenList()) {
    // Items that are not texts are passed over; they stay in the list and still count towards its
    // size.
    if (item.is_string() && item.get<std::string>() == treasureKey) return true;
  }
  return false;
}

void setCoinsGiven(std::string_view treasureKey) {
  // Returning early for a known key keeps the list free of duplicates and the listener from
  // hearing the same treasure twice.
  if (getCoinsGiven(treasureKey)) return;
  Json list = givenList();
  list.push_back(std::string(treasureKey));
  // The size is taken before the list is moved into set. The listener is called after the store
  // holds the new list, so it can read the settings and find the treasure there.
  std::size_t count = list.size();
  set(coinsGiven, std::move(list));
  if (secretRevealed()) secretRevealed()(count);
}

void setSecretRevealedListener(std::function<void(std::size_t)> listener) {
  // Replaces the listener installed before; an empty function turns the notice off.
  secretRevealed() = std::move(listener);
}

bool resetToDefaults() {
  static const char* const kept[] = {soundOn,   userCountryCode, wasGuest,
                                     coinsGiven, signInAwarded,   updatePopupShown};
  std::vector<std::pair<const char*, Json>> values;
  // The kept values must be read before clear, which would leave only their defaults to read.
  for (const char* key : kept) values.emplace_back(key, get(key));
  auto s = store();
  // The true given to clear and to each set holds back their writes, so the save at the end is the
  // only one and its result is the answer.
  s->clear(true);
  for (auto& [key, value] : values) {
    // wasGuest, for one, has no default: if it was never set it reads as null and stays absent. A
    // coinsGiven never set is stored as an empty list.
    if (!value.is_null()) s->set(key, std::move(value), true);
  }
  return s->save();
}

}  // namespace app_settings
