/*
 * Turns configuration entries into prizes and pays them through the coin store in two steps.
 * create checks the fields and writes the results back into record_, which credit passes on as the
 * change to apply. announce later sends zeros for the same counters, so listeners hear of the
 * prize without it being paid twice.
 */
#include "economy/prize.hpp"

#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/stored_value.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

using platform::Json;

namespace {

void log(const std::string& line) { platform::console::print("Prize: " + line); }

// A missing or null field gives no value and no console line. That is kept apart from 0, because
// coins of 0 mark the empty prize.
std::optional<int> whole(const Json& entry, const char* field) {
  if (!entry.contains(field) || entry[field].is_null()) return std::nullopt;
  if (entry[field].is_number())
    return int(storedValue::integer(&entry[field], field, 0, -100000, 100000, {"Prize", "the wheel's prizes"}));
  log(std::string(field) + " is not a number; left out");
  return std::nullopt;
}

bool flag(const Json& entry, const char* field) { return entry.value(field, Json(false)) == true; }

}  // namespace

std::shared_ptr<Prize> Prize::create(const Json& entry) {
  auto p = std::make_shared<Prize>();
  const Json e = entry.is_object() ? entry : Json::object();
  p->prob = whole(e, "prob").value_or(0);
  p->coins = whole(e, "coins");
  p->spins = whole(e, "spins");
  p->min = flag(e, "min");
  p->max = flag(e, "max");

  p->record_ = e;
  p->record_["prob"] = p->prob;
  // The record must agree with the checked fields: an entry with coins "x" loses its coins here,
  // so the bad value never reaches the coin store. Fields other than these five stay as they came.
  for (auto [field, v] : {std::pair{"coins", p->coins}, std::pair{"spins", p->spins}}) {
    if (v) p->record_[field] = *v;
    else p->record_.erase(field);
  }
  for (auto [field, v] : {std::pair{"min", p->min}, std::pair{"max", p->max}}) {
    if (v) p->record_[field] = true;
    else p->record_.erase(field);
  }
  return p;
}

std::vector<std::shared_ptr<Prize>> Prize::fromConfiguration() {
  auto build = [](const Json& list) {
    std::vector<std::shared_ptr<Prize>> out;
    if (!list.is_array()) return out;
    for (const Json& entry : list) {
      if (entry.is_object()) out.push_back(create(entry));
      else log("a wheelPrizes entry is not a record; skipped");
    }
    return out;
  };
  auto prizes = build(app_configuration::get(app_configuration::wheelPrizes));
  if (prizes.empty()) {
    log("wheelPrizes gives no prize; the built-in prizes are used");
    if (const auto* info = app_configuration::memberForKey(app_configuration::wheelPrizes)) {
      // Without a built-in default this builds from null, which is no array, so the returned list
      // can still be empty.
      prizes = build(app_configuration::builtInDefault(*info).value_or(Json()));
    }
  }
  return prizes;
}

// The order decides: spins win over coins, and max over min. The empty prize has no picture only
// when neither flag is set.
std::vector<std::string> Prize::getResources() const {
  if (spins) return {"res/wheel/prize_spins.png"};
  if (max) return {"res/wheel/prize_coins3.png"};
  if (min) return {"res/wheel/prize_coins1.png"};
  if (coins && *coins == 0) return {};
  return {"res/wheel/prize_coins2.png"};
}

std::string Prize::getText() const {
  // Two spins take the Arabic dual, which needs no number; ten coins below take the plural noun.
  if (spins) return *spins == 2 ? "دولابين" : std::to_string(*spins) + " دولاب";
  if (coins && *coins == 10) return std::to_string(*coins) + " قطع ذهبيّة";
  if (coins && *coins != 0) return std::to_string(*coins) + " قطعة ذهبيّة";
  return "حظاً أوفر";
}

platform::Ref<platform::Group> Prize::draw(const platform::Ref<platform::Group>& group) const {
  auto g = platform::display::newGroup(group);
  for (const auto& file : getResources()) platform::display::newImage(g, file, platform::files::Dir::Resource);
  g->userData["left"] = -g->width() / 2;
  return g;
}

bool Prize::credit() const { return coinsManager::update(record_, "wheel", true); }

void Prize::announce() const {
  Json zero = Json::object();
  if (coins) zero["coins"] = 0;
  if (spins) zero["spins"] = 0;
  coinsManager::update(zero, "wheel");
}
