/*
 * Decides whether the player's progress has moved far enough from the last uploaded record to be
 * sent, and answers a callback with the outcome. A coin event, unhold or a direct call leads to
 * syncProgress, which takes a class from policyClass, lets changeWeight price the difference with
 * that class's configured weights and collects the fields from changedFields. Both records and the
 * upload belong to CurrentUserData; the state kept here is the hold flag, the friends question and
 * the event subscription. The constructor subscribes, so the Runtime must exist before the first
 * getInstance.
 */
#include "account/sync_manager.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "account/current_user.hpp"
#include "account/user_country.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "puzzle/model/record_fields.hpp"

using platform::Json;

namespace {

UserDataSyncManager*& instance() {
  static UserDataSyncManager* m = nullptr;
  return m;
}

Json clientError(const char* message) {
  return Json{{"isError", true}, {"status", "CLIENT_ERROR"}, {"message", message}};
}

double number(const Json& v, double fallback = 0) { return v.is_number() ? v.get<double>() : fallback; }

double configNumber(std::string_view member, double fallback) { return number(app_configuration::get(member), fallback); }

bool listed(std::string_view member, const std::string& code) {
  const Json list = app_configuration::get(member);
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(), [&](const Json& v) { return v.is_string() && v.get<std::string>() == code; });
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The gain and loss weights of (level, spins, coins) for a class; a vector that is not a
// list of numbers reads 0 where it falls short.
struct Weights {
  double gain[3] = {0, 0, 0}, loss[3] = {0, 0, 0};
};

Weights weightsOf(int policy) {
  Json table = app_configuration::get(app_configuration::policyWeights);
  Weights w;
  if (!table.is_array() || table.empty()) return w;
  // Classes count from 1 and rows from 0; a class past the end takes the last row. With 3 rows,
  // class 5 gives min(5, 3) - 1 = 2 and class 0 gives 0.
  const std::size_t at = std::min<std::size_t>(std::size_t(std::max(policy, 1)), table.size()) - 1;
  const Json& pair = table[at];
  if (!pair.is_array() || pair.size() < 2) return w;
  for (int i = 0; i < 3; ++i) {
    if (pair[0].is_array() && std::size_t(i) < pair[0].size()) w.gain[i] = number(pair[0][std::size_t(i)]);
    if (pair[1].is_array() && std::size_t(i) < pair[1].size()) w.loss[i] = number(pair[1][std::size_t(i)]);
  }
  return w;
}

}  // namespace

UserDataSyncManager::UserDataSyncManager() {
  if (auto* rt = platform::Runtime::currentOrNull()) {
    rt->bus().listen(platform::Owner(lifetime_), "OnCoinsChanged", [this](const Json&) { syncProgress(); });
  }
}

UserDataSyncManager& UserDataSyncManager::getInstance() {
  if (!instance()) instance() = new UserDataSyncManager();
  return *instance();
}
PV_TEST_RESET([] {
  delete instance();
  instance() = nullptr;
})

int UserDataSyncManager::policyClass() const {
  const int forced = int(configNumber(app_configuration::forcedPolicy, 0));
  if (forced > 0) return forced;
  const bool friends = hasFriends_ && hasFriends_();
  // The level being played is one past the highest solved, so nothing saved means level 1. With
  // the default limit of 10 and no friends, 8 solved gives level 9 and class 3, and 9 solved gives
  // level 10 and class 2.
  const int level = int(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0)) + 1;
  int policy = friends ? 1 : level < configNumber(app_configuration::noFriendsLevel, 10) ? 3 : 2;
  const std::string country = lower(UserCountry::getCountrySavedCode());
  if (!country.empty()) {
    const int boost = int(configNumber(app_configuration::richCountryBoost, 1));
    if (policy < 3 && boost > 0 && listed(app_configuration::richCountries, country)) policy += boost;
    const int dec = int(configNumber(app_configuration::poorCountryDec, 0));
    if (policy > 1 && dec > 0 && listed(app_configuration::poorCountries, country)) policy -= dec;
  }
  // Steps larger than 1 can overshoot: class 2 with a boost of 2 and no decrease reaches 4 and
  // comes back to 3.
  return std::clamp(policy, 1, 3);
}

double UserDataSyncManager::changeWeight(int policy) const {
  const Json p = CurrentUserData::getProgress(), u = CurrentUserData::uploadedRecord();
  const Weights w = weightsOf(policy);
  const char* fields[3] = {"level", "s", "c"};
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    // Missing or non-number fields count as 0. The absolute value makes losses add weight instead
    // of cancelling gains: 2 levels up at 0.4 and 50 coins down at 0.01 give 0.8 + 0.5 = 1.3.
    const double change = number(p.value(fields[i], Json())) - number(u.value(fields[i], Json()));
    sum += std::abs(change) * (change >= 0 ? w.gain[i] : w.loss[i]);
  }
  return sum;
}

Json UserDataSyncManager::changedFields() const {
  const Json p = CurrentUserData::getProgress(), u = CurrentUserData::uploadedRecord();
  Json out = Json::object();
  for (const auto& [k, v] : p.items())
    if (!u.contains(k) || u[k] != v) out[k] = v;
  return out;
}

void UserDataSyncManager::syncProgress(Reply onDone, bool force) {
  // Captures onDone by reference, so it must not be called after the std::move in the last
  // statement has emptied it.
  auto answer = [&](const Json& reply) {
    if (onDone) onDone(reply);
  };
  if (!CurrentUserData::isValid()) return answer(clientError("User is not valid"));
  if (!force && isHold_) return answer(clientError("Data synchronization is on hold"));
  Json changes = Json::object();
  // A tiny tolerance: weights like 3 x 0.34 must count as the 1.02 they are.
  if (force || changeWeight(policyClass()) >= 1 - 1e-9) changes = changedFields();
  const auto& sources = CurrentUserData::progressSources();
  if (sources.dailyNeedsSync && sources.dailyNeedsSync() && sources.dailyFields) {
    const Json daily = sources.dailyFields();
    // Daily fields join whatever the weight said, and replace a progress field of the same name.
    for (const auto& [k, v] : daily.items()) changes[k] = v;
  }
  if (changes.empty()) return answer(Json{{"isError", false}, {"status", "SUCCESS"}});
  commitChangesToServer(changes, std::move(onDone));
}

void UserDataSyncManager::commitChangesToServer(const Json& changes, Reply onDone) {
  CurrentUserData::syncProgress(changes, std::move(onDone));
}

void UserDataSyncManager::syncWithServer(Reply onDone, bool force) {
  CurrentUserData::syncWithServer(std::move(onDone), force);
}

bool UserDataSyncManager::canSyncWithServer() const { return CurrentUserData::canSyncWithServer(); }

void UserDataSyncManager::unhold() {
  // Cleared first, because syncProgress refuses while it is set. Nothing was queued during the
  // hold; the difference is computed afresh from the current progress.
  isHold_ = false;
  syncProgress();
}
