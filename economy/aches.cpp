/*
 * Turns feats into achievement reports and keeps what cannot be sent yet. A single feat reaches
 * report, which looks up the id and either sends to the connected game service or writes to the
 * stored queue, which submit empties later. Counts that earn tiers go through incrementalAche
 * instead, which needs a connection and remembers the last value reported in two stores. Progress
 * is read from the stores and written back on each call, so nothing here holds a copy between
 * calls.
 */
#include "economy/aches.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "economy/game_center.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/date.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/puzzle.hpp"

using platform::Json;

namespace Aches {
namespace {

std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create(kStore); }

// A stored value of another type reads as an empty map, so callers can look up and assign keys
// without checking.
Json objectAt(const char* key) {
  Json v = store()->get(key, Json::object());
  return v.is_object() ? v : Json::object();
}

Json queue() { return objectAt(kQueueKey); }

double numberIn(const Json& object, const std::string& key) {
  const Json* v = object.is_object() && object.contains(key) ? &object[key] : nullptr;
  return v && v->is_number() ? v->get<double>() : 0;
}

// How a report combines with what waits in the queue for the same id.
enum class Mode {
  Unlock,    // no value: the achievement is complete
  Add,       // steps (or percent) on top of what waits
  Progress,  // the whole progress so far: replaces what waits, never lowers it
};

// Add and Progress fold the waiting number into the total first, so one call to the service covers
// both. With 3 waiting, Add of 1 gives 4; with 30 waiting, Progress of 20 stays at 30.
void report(std::string_view key, Mode mode, double value = 0) {
  const auto id = idOf(key);
  if (!id) return;
  Json q = queue();
  std::optional<double> total;
  if (mode == Mode::Add) total = numberIn(q, *id) + value;
  if (mode == Mode::Progress) total = std::max(numberIn(q, *id), value);
  auto& gc = comm_GGGameCenter::getInstance();
  if (gc.isConnected()) {
    gc.unlockAchievement(*id, total);
    // The total just sent already contains the waiting amount; leaving the entry would make submit
    // send it a second time.
    if (q.contains(*id)) {
      q.erase(*id);
      store()->set(kQueueKey, q);
    }
    return;
  }
  // The type of the entry carries the mode: submit sends a number as progress and anything else as
  // a plain unlock.
  q[*id] = total ? Json(*total) : Json(true);
  store()->set(kQueueKey, q);
}

bool isProverb(const Puzzle& puzzle) {
  const auto* fill = dynamic_cast<const FillPuzzle*>(&puzzle);
  return (fill && fill->mthl) || puzzle.image.find("amthal/") != std::string::npos;
}

}  // namespace

std::optional<std::string> idOf(std::string_view key) {
  if (key.empty()) return std::nullopt;
  if (comm_device::isiOS()) return "pva_" + std::string(key);
  const Json table = app_configuration::get(app_configuration::achievementIds);
  if (!table.is_object()) return std::nullopt;
  const auto it = table.find(std::string(key));
  if (it == table.end() || !it->is_string()) return std::nullopt;
  const std::string id = it->get<std::string>();
  // An entry of "xxx" counts as no id, just like an empty one, so reports for that key are
  // dropped.
  if (id.empty() || id == "xxx") return std::nullopt;
  return id;
}

void unlock(std::string_view key, std::optional<double> increment) {
  report(key, increment ? Mode::Add : Mode::Unlock, increment.value_or(0));
}

// The queue is emptied without looking at the connection, so call this only once the service is
// connected.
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

std::string kindKey(const Puzzle& puzzle) {
  switch (puzzle.type) {
    case Puzzle::Type::FillWord: return isProverb(puzzle) ? "s_clue" : "s_tangled";
    case Puzzle::Type::Syllable: return "s_broken";
    case Puzzle::Type::Crosswrod: return "s_crossword";
    case Puzzle::Type::Hollin: return "s_wordsearch";
    case Puzzle::Type::CookWords: return "s_lettermix";
  }
  return "s_tangled";
}

void levelSolved(std::optional<int> level, const Puzzle* puzzle, bool isDaily, int totalStars) {
  // Dated levels leave here, so they never add to the solves counted per kind.
  if (isDaily) {
    LevelsAch::solvedLevels(totalStars, true);
    unlock("solve_daily");
    return;
  }
  if (level) LevelsAch::solvedLevels(*level, false);
  if (!puzzle) return;
  const std::string key = kindKey(*puzzle);
  // The solves of each kind are counted here, so the Apple platforms get the whole progress of
  // the kind achievement (10 solves make 100 percent) and not only the last solve's share;
  // Google's incremental achievements add the steps up themselves.
  Json counts = objectAt(kKindSolvesKey);
  const double solved = numberIn(counts, key) + 1;
  counts[key] = solved;
  store()->set(kKindSolvesKey, counts);
  if (comm_device::isiOS()) {
    // The value is the whole progress, so it must replace what waits: three offline solves send
    // 10, 20, 30 and leave 30, where adding would leave 60. From the tenth solve on it stays at
    // 100.
    report(key, Mode::Progress, std::min(solved * 10, 100.0));
  } else {
    report(key, Mode::Add, 1);
  }
}

void islandCompleted(std::string_view island) {
  unlock(std::string(island) + "_comp");
  const Json stored = store()->get(kIslandTimeKey, 0);
  // The marker -1 ends only the time keeping; the island's own achievement has already been
  // reported above.
  if (stored == -1) return;
  const date now = NetworkClock::localTime();
  if (stored.is_string()) {
    if (const auto last = date::parse(stored.get<std::string>())) {
      // The absolute value also accepts a stored time later than now, as after a change of the
      // local clock. A gap of 23 hours unlocks, one of exactly 24 does not.
      if (std::abs(date::diff(now, *last).spanhours()) < 24) {
        unlock("rush_hour");
        store()->set(kIslandTimeKey, -1);
        return;
      }
    } else {
      platform::console::print("Aches: newIslandStartTime does not read as a date: " + stored.get<std::string>());
    }
  }
  // Reached on the first completion, after a longer gap or when the stored text is unreadable;
  // this completion becomes the one the next is measured from.
  store()->set(kIslandTimeKey, now.fmt("%F-%T"));
}

void SecretRevealed(std::size_t treasuresPaid) {
  if (treasuresPaid == 1) {
    unlock("secrets_1");
  } else {
    // A count of 1 never reaches the tiers, so the last reported value is still 0 when the count
    // becomes 2, and both steps are then handed over.
    LevelsAch::incrementalAche(LevelsAch::TREASURES, static_cast<double>(treasuresPaid));
  }
}

void aggregateOpens(int streak) {
  if (streak >= 5) unlock("addicted");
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

// A list of three numbers, one per kind (missing or broken entries read 0).
Json threeNumbers(Json list) {
  if (!list.is_array()) list = Json::array();
  while (list.size() < 3) list.push_back(0);
  for (auto& v : list) {
    if (!v.is_number()) v = 0;
  }
  return list;
}
}  // namespace

std::optional<bool> incrementalAche(ACH_TYPE type, double value) {
  auto& gc = comm_GGGameCenter::getInstance();
  if (!gc.isConnected()) return std::nullopt;
  // The kinds start at 1 and the stored lists at 0, so LEVELS uses slot 0 and TREASURES slot 2.
  const std::size_t slot = static_cast<std::size_t>(type) - 1;
  Json sent = threeNumbers(app_settings::get(app_settings::Ach_submitedIncremental));
  // The copy in the achievements' own store survives a reset of the settings (a sign-out), so
  // steps already given to Google's incremental achievements are never given twice.
  auto aches = comm_datasaver::create(Aches::kStore);
  Json kept = threeNumbers(aches->get(Aches::kSubmittedKey, Json()));
  // Either copy may have been reset, so the larger one is the value really reached.
  const double last = std::max(sent[slot].get<double>(), kept[slot].get<double>());
  if (!(value > last)) return false;
  const auto& tiers = tiersOf(type);
  for (auto it = tiers.rbegin(); it != tiers.rend(); ++it) {
    if (!(it->value > last)) continue;
    // With last 40 and value 120, the 100 tier gets 60 steps and the 200 tier 80, while the 10
    // tier was skipped as passed. On Apple platforms the same tiers get 100 and 60 percent.
    const double amount = comm_device::isiOS() ? std::min(value * 100 / it->value, 100.0)
                                               : std::min<double>(value, it->value) - last;
    if (amount <= 0) continue;
    if (auto id = Aches::idOf(it->name)) gc.unlockAchievement(*id, amount);
  }
  // Stored only after the loop, since each tier's steps are measured from the same last value;
  // both copies are written so that they agree again.
  sent[slot] = value;
  kept[slot] = value;
  app_settings::set(app_settings::Ach_submitedIncremental, sent);
  aches->set(Aches::kSubmittedKey, kept);
  return true;
}

std::optional<bool> solvedLevels(double value, bool isDaily) {
  return incrementalAche(isDaily ? DAILY_STARS : LEVELS, value);
}

}  // namespace LevelsAch
