#include "economy/aches.hpp"

#include <algorithm>
#include <vector>

#include "economy/game_center.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"

using platform::Json;

namespace Aches {
namespace {
std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create(kStore); }

Json queue() {
  Json q = store()->get(kQueueKey, Json::object());
  return q.is_object() ? q : Json::object();
}
}  // namespace

std::optional<std::string> idOf(std::string_view key) {
  if (key.empty()) return std::nullopt;
  if (comm_device::isiOS()) return "pva_" + std::string(key);
  return std::nullopt;
}

void unlock(std::string_view key, std::optional<double> increment) {
  const auto id = idOf(key);
  if (!id) return;
  Json q = queue();
  std::optional<double> total;
  if (increment) {
    const Json queued = q.value(*id, Json());
    total = (queued.is_number() ? queued.get<double>() : 0) + *increment;
  }
  auto& gc = comm_GGGameCenter::getInstance();
  if (gc.isConnected()) {
    gc.unlockAchievement(*id, total);
    if (q.contains(*id)) {
      q.erase(*id);
      store()->set(kQueueKey, q);
    }
    return;
  }
  q[*id] = total ? Json(*total) : Json(true);
  store()->set(kQueueKey, q);
}

void submit() {
  const Json q = queue();
  auto& gc = comm_GGGameCenter::getInstance();
  for (const auto& [id, v] : q.items()) {
    if (v.is_number()) {
      gc.unlockAchievement(id, v.get<double>());
    } else {
      gc.unlockAchievement(id);
    }
  }
  store()->set(kQueueKey, Json::object());
}

void aggregateOpens(int streak) {
  if (streak >= 5) unlock("addicted");
}

void SecretRevealed(std::size_t treasuresPaid) {
  if (treasuresPaid == 1) {
    unlock("secrets_1");
  } else {
    LevelsAch::incrementalAche(LevelsAch::TREASURES, static_cast<double>(treasuresPaid));
  }
}

void installSettingsListener() { app_settings::setSecretRevealedListener([](std::size_t n) { SecretRevealed(n); }); }

}  // namespace Aches

namespace LevelsAch {
namespace {
struct Tier {
  int value;
  const char* name;
};

const std::vector<Tier>& tiersOf(ACH_TYPE type) {
  static const std::vector<Tier> levels{{10, "lvl10"},   {50, "lvl50"},     {100, "lvl100"},  {200, "lvl200"},
                                        {500, "lvl500"}, {1000, "lvl1000"}, {2000, "lvl2000"}};
  static const std::vector<Tier> stars{{10, "stars10"},   {50, "stars50"},   {100, "stars100"},
                                       {200, "stars200"}, {500, "stars500"}, {1000, "stars1000"}};
  static const std::vector<Tier> treasures{{3, "secrets_3"}, {5, "secrets_5"}, {10, "secrets_10"}};
  return type == LEVELS ? levels : type == DAILY_STARS ? stars : treasures;
}
}  // namespace

std::optional<bool> incrementalAche(ACH_TYPE type, double value) {
  auto& gc = comm_GGGameCenter::getInstance();
  if (!gc.isConnected()) return std::nullopt;
  Json sent = app_settings::get(app_settings::Ach_submitedIncremental);
  if (!sent.is_array()) sent = Json::array({0, 0, 0});
  while (sent.size() < 3) sent.push_back(0);
  const std::size_t slotIndex = static_cast<std::size_t>(type) - 1;
  const double last = sent[slotIndex].is_number() ? sent[slotIndex].get<double>() : 0;
  if (!(value > last)) return false;
  const auto& tiers = tiersOf(type);
  for (auto it = tiers.rbegin(); it != tiers.rend(); ++it) {
    if (!(it->value > last)) continue;
    const double amount = comm_device::isiOS() ? std::min(value * 100 / it->value, 100.0)
                                               : std::min<double>(value, it->value) - last;
    if (amount <= 0) continue;
    if (auto id = Aches::idOf(it->name)) gc.unlockAchievement(*id, amount);
  }
  sent[slotIndex] = value;
  app_settings::set(app_settings::Ach_submitedIncremental, sent);
  return true;
}

std::optional<bool> solvedLevels(double value, bool isDaily) {
  return incrementalAche(isDaily ? DAILY_STARS : LEVELS, value);
}

}  // namespace LevelsAch
