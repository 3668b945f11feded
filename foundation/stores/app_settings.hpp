#pragma once
// The settings store: small, long-lived player state (progress counters, one-time flags of
// tutorials and announcements, sign-in and friends bookkeeping, reward marks, the sound
// switch), kept in the document store "settings1" and rewritten whole after changes: once at
// the end of the frame for all the changes of that frame (see comm_datasaver).
//
// Every key is a constant below whose value is the key stored in the file. Each key may have
// a built-in default, handed out as a fresh copy on every read; a key without one reads as
// nothing (JSON null) until set. A stored false is a value, not nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace app_settings {

using platform::Json;

// The document store that holds the settings.
inline constexpr const char* fileName = "settings1";

// Levels and progress
inline constexpr const char* maxSolvedLevelKey = "maxSolvedLevelKey";
inline constexpr const char* lastPlayedLevel = "lastPlayedLevel";
inline constexpr const char* lastOpenedLevelKey = "lastOpenedLevelKey";
inline constexpr const char* mapShowProg = "mapShowProg";
inline constexpr const char* showSpProg = "showSpProg";
inline constexpr const char* showMonthlyProg = "showMonthlyProg";
inline constexpr const char* solvedSpecial = "solvedSpecial";
inline constexpr const char* spFoundWords = "spFoundWords";
inline constexpr const char* fbRestored = "fbRestored";
inline constexpr const char* timerStatus = "ticks";
inline constexpr const char* timerStatus2 = "ticks2";

// Daily and event puzzles
inline constexpr const char* dailySolved = "dailySolved";
inline constexpr const char* dailySolved_v2 = "dailySolved_v2";
inline constexpr const char* dailyNeedsSync = "dailyNeedsSync";  // the stars still owe an upload
inline constexpr const char* dailySyncTimestamp = "dailySyncTimestamp";
inline constexpr const char* dailyPuzzOpened = "dailyPuzzOpened";
inline constexpr const char* dailyBought = "dailyBought";
inline constexpr const char* lastStars = "lastStars";
inline constexpr const char* lastSubmittedScore = "lastsco";
inline constexpr const char* ramadanData = "ramadanData";
inline constexpr const char* oldServerRecoveryAttempted = "oldServerRecoveryAttempted";
inline constexpr const char* yeardayawarded = "yeardayawarded";
inline constexpr const char* RamadanGiven = "RamadanGiven";
inline constexpr const char* WorldcupGiven = "WorldcupGiven";
inline constexpr const char* prizeGrantedFor = "prizeGrantedFor";
inline constexpr const char* awardCardMonthly = "awardCardMonthly";

// Start-up bookkeeping
inline constexpr const char* wheelDaily = "wheelDaily";
inline constexpr const char* lastOpenedDay = "lastOpenedDay";
inline constexpr const char* aggregateOpens = "aggregateOpens";
inline constexpr const char* firstOpenDay = "firstOpenDay";
inline constexpr const char* appLaunchCount = "appLaunchCount";
inline constexpr const char* fbSessionValid = "fbSessionValid";

// Coins, wheel and rewards
inline constexpr const char* VidwatchedFor = "VidwatchedFor";
inline constexpr const char* wheelSpinned = "wheelSpinned";
inline constexpr const char* wheelLastVid = "wheelLastVid";
inline constexpr const char* firstSpin = "firstSpin";
inline constexpr const char* coinsGiven = "coinsGiven";
inline constexpr const char* purchased = "purchased";
inline constexpr const char* rateTimes = "rateTimes";
inline constexpr const char* rateSuggested = "rateSuggested";
inline constexpr const char* lastRateAt = "lastRateAt";
inline constexpr const char* shareTimes = "shareTimes";
inline constexpr const char* shareSuggested = "shareSuggested";
inline constexpr const char* followUsCount = "followUsCount";
inline constexpr const char* signInAwarded = "signInAwarded";
inline constexpr const char* newSignedUser = "newSignedUser";
inline constexpr const char* Ach_submitedIncremental = "Ach_submitedIncremental";
inline constexpr const char* gotAwardedForReachingLevel = "gotAwardedForReachingLevel";  // world cards
// The event cards' paid share levels, one per event card ({island + "#" + event index: level}).
inline constexpr const char* gotAwardedForEventCards = "gotAwardedForEventCards";
// The share rewards granted and not yet credited (their credit ids).
inline constexpr const char* shareRewardsPending = "shareRewardsPending";
inline constexpr const char* awardCardNumKey = "awardCardNumKey";

// Tutorials, tips and announcements
inline constexpr const char* stoneMsgShown = "stoneMsgShown";
inline constexpr const char* videoExpTimes = "videoExpTimes";
inline constexpr const char* shareExplained = "shareExplained";
inline constexpr const char* mthlExplained = "mthlExplained";
inline constexpr const char* dailyExplained = "dailyExplained";
inline constexpr const char* dailyBackExp = "dailyBackExp";
inline constexpr const char* dailyExp = "dailyExp2";
inline constexpr const char* crossExplained = "crossExplained";
inline constexpr const char* hollinExplained = "hollinExplained";
inline constexpr const char* syllExplained = "syllExplained";
inline constexpr const char* syllClearExplained = "syllClearExplained";
inline constexpr const char* hidWordsExplained = "hidWordsExplained";
inline constexpr const char* treasureExp = "treasureExp";
inline constexpr const char* dictValidExp = "dictValidExp";
inline constexpr const char* wheelStartShown = "wheelStartShown";
inline constexpr const char* updatePopupShown = "updatePopupShown8";
inline constexpr const char* RamadanExplained = "RamadanExplained";
inline constexpr const char* AfterRamadanExp = "AfterRamadanExp";
inline constexpr const char* RamadanUpdateShown = "RamadanUpdateShown";
inline constexpr const char* WorldcupExplained = "WorldcupExplained";
inline constexpr const char* AfterWorldcupExp = "AfterWorldcupExp";
inline constexpr const char* WorldcupUpdateShown = "WorldcupUpdateShown";
inline constexpr const char* promosShown = "promosShown";
inline constexpr const char* headersShown = "headersShown";
inline constexpr const char* panelItemClicks = "panelItemClicks";

// Sound
inline constexpr const char* soundOn = "soundKey";

// Account, sign-in and friends
inline constexpr const char* userId = "userId";
inline constexpr const char* associatedWith = "associatedWith2";
inline constexpr const char* fbUserLoggedIn = "fbUserLoggedIn2";
inline constexpr const char* fbLoginDialogShown = "fbLoginDialogShown";
inline constexpr const char* fbLoginDoubleShow = "fbLoginDoubleShow";
inline constexpr const char* fbLoginDialogCount = "fbLoginDialogCount";
inline constexpr const char* fbLoginDialogShownR = "fbLoginDialogShownR";
inline constexpr const char* fbInviteDialogShown = "fbInviteDialogShown";
inline constexpr const char* fbInviteRewards = "fbInviteRewards";
inline constexpr const char* defeatedCheckMaxLevel = "defeatedCheckMaxLevel";
inline constexpr const char* defeatedCheckMaxLevelR = "defeatedCheckMaxLevelR";
inline constexpr const char* defeatedCheckMaxLevelW = "defeatedCheckMaxLevelW";  // the World Cup map's
inline constexpr const char* friendsCount = "friendsCount";
inline constexpr const char* friendsIds = "friendsIds";  // the ids of the last "Friends" record written
inline constexpr const char* friendsObjId = "friendsObjId";
inline constexpr const char* progNotifyCount = "progNotifyCount";
// The event maps' last progress push: event index x 1,000,000 + the solved count.
inline constexpr const char* progNotifyCountR = "progNotifyCountR";
inline constexpr const char* skipFriendCodePopup = "skipFriendCodePopup";
inline constexpr const char* lastSyncTime = "lastSyncTime";
inline constexpr const char* cloudId = "cloudId";
inline constexpr const char* appleSignUserId = "appleSignUserId";
inline constexpr const char* wasGuest = "wasGuest";
inline constexpr const char* googleReauthCount = "googleReauthCount";
inline constexpr const char* googleSilentReauthCount = "googleSilentReauthCount\t";
inline constexpr const char* friendsDataFetchTime = "friendsDataFetchTime";
inline constexpr const char* friendsScoreFetchTime = "friendsScoreFetchTime";
inline constexpr const char* DlgUserPath = "DlgUserPath";
inline constexpr const char* referreClickTime = "referreClickTime";
inline constexpr const char* userCountryCode = "userCountryCode";

// Notifications, consent and ads
inline constexpr const char* notiAsked = "notiAsked3";
inline constexpr const char* notiAskOpenLastLevel = "notiAskOpenLastLevel";
inline constexpr const char* myIfdaAccepted = "myIfdaAccepted";
inline constexpr const char* cachedConsentStatus = "cachedConsentStatus";
inline constexpr const char* rewardedInterP1Answer = "rewardedInterP1Answer";

// The stored value when there is one (false included), else the key's default, else nothing.
Json get(std::string_view key);
// The key's built-in default, nothing when it has none.
Json defaultOf(std::string_view key);

// The highest level number and counter a stored value may hold; a stored value beyond them,
// or of another type, reads as the key's default (one console line, see storedValue).
inline constexpr std::int64_t kMaxLevel = 100000;
inline constexpr std::int64_t kMaxCount = 1000000000;
// The value as a whole number of its key's range (a level: 0 to kMaxLevel, a day of the year:
// 0 to 366, a counter: 0 to kMaxCount; an unlisted key: ±kMaxCount); the key's default (0
// without one) when there is no value or the value does not fit.
std::int64_t getInt(std::string_view key);
// The value as true or false; the key's default (false without one) otherwise.
bool getBool(std::string_view key);
// The value as a text; the key's default (empty without one) otherwise.
std::string getText(std::string_view key);

// Stores the value; the file is rewritten at the end of the frame. Null removes the key, so
// it reads as its default again. False when the store cannot be written (see
// comm_datasaver::set); the value is kept in memory.
bool set(std::string_view key, Json value);
// Stores the value as set does, but writes it only with the settings' next write: for a cache
// whose loss costs nothing but a later answer (a start then asks again).
bool setWithNextWrite(std::string_view key, Json value);

// Stores the current value (nothing counts as 0) plus 1, as set does, and gives the new
// value. A stored value that is not a number is left alone: one console line, nothing back.
std::optional<Json> inc(std::string_view key);

// Treasures whose coins were paid, each at most once.
bool getCoinsGiven(std::string_view treasureKey);
// When the key is not yet in coinsGiven: appends it, stores the list and tells the
// achievements the new number of treasures paid. Otherwise nothing.
void setCoinsGiven(std::string_view treasureKey);
// The achievements install this to hear the number of treasures paid after each new one.
void setSecretRevealedListener(std::function<void(std::size_t treasuresPaid)> listener);

// Clears the store but keeps soundOn, userCountryCode, wasGuest, coinsGiven, signInAwarded
// and updatePopupShown (a kept key never set is stored with its default). The file is
// written once, so it never holds a state without the kept keys.
bool resetToDefaults();

}  // namespace app_settings
