#include "foundation/stores/app_settings.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"

namespace app_settings {

namespace {

void log(const std::string& line) { platform::console::print("app_settings: " + line); }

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
  };
  return table;
}

std::function<void(std::size_t)>& secretRevealed() {
  static std::function<void(std::size_t)> listener;
  return listener;
}

// Opened on first use; the store registry keeps one object per file.
std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create(fileName); }

}  // namespace

Json defaultOf(std::string_view key) {
  auto it = defaults().find(key);
  return it == defaults().end() ? Json(nullptr) : it->second;
}

Json get(std::string_view key) {
  auto s = store();
  if (s->has(key)) return s->get(key);
  return defaultOf(key);
}

bool set(std::string_view key, Json value) { return store()->set(key, std::move(value)); }

std::optional<Json> inc(std::string_view key) {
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
  return next;
}

namespace {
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
    if (item.is_string() && item.get<std::string>() == treasureKey) return true;
  }
  return false;
}

void setCoinsGiven(std::string_view treasureKey) {
  if (getCoinsGiven(treasureKey)) return;
  Json list = givenList();
  list.push_back(std::string(treasureKey));
  std::size_t count = list.size();
  set(coinsGiven, std::move(list));
  if (secretRevealed()) secretRevealed()(count);
}

void setSecretRevealedListener(std::function<void(std::size_t)> listener) {
  secretRevealed() = std::move(listener);
}

bool resetToDefaults() {
  static const char* const kept[] = {soundOn,   userCountryCode, wasGuest,
                                     coinsGiven, signInAwarded,   updatePopupShown};
  std::vector<std::pair<const char*, Json>> values;
  for (const char* key : kept) values.emplace_back(key, get(key));
  auto s = store();
  s->clear(true);
  for (auto& [key, value] : values) {
    if (!value.is_null()) s->set(key, std::move(value), true);
  }
  return s->save();
}

}  // namespace app_settings
