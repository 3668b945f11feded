#include "events/monthly_cards.hpp"

#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "puzzle/model/record_fields.hpp"

namespace monthlyCards {
namespace {

struct State {
  std::optional<monthType> type;
  bool any = false;  // an event is selected
  std::vector<IslandCard> monthly;
};

State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

const std::vector<IslandCard>& ramadanCards() {
  static const std::vector<IslandCard> list{{31, "ramadan", "رمضان", "", 0}};
  return list;
}

const std::vector<IslandCard>& worldcupCards() {
  static const std::vector<IslandCard> list{{30, "worldcup", "كأس العالم", "", 0}};
  return list;
}

const std::vector<IslandCard>& none() {
  static const std::vector<IslandCard> list;
  return list;
}

std::string textOf(const platform::Json& record, const char* field) {
  const auto it = record.find(field);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<monthType> calcMonthType(bool isRamadan, bool isWorldcup) {
  if (isRamadan) return monthType::Ramadan;
  if (isWorldcup) return monthType::Worldcup;
  return std::nullopt;
}

void setMonthType(std::optional<monthType> type) {
  state().type = type;
  state().any = true;
}

std::optional<monthType> selected() {
  if (!state().any) return std::nullopt;
  return state().type.value_or(monthType::Reg);
}

const std::vector<IslandCard>& cards() {
  const State& s = state();
  if (!s.any) return none();
  if (s.type == monthType::Ramadan) return ramadanCards();
  if (s.type == monthType::Worldcup) return worldcupCards();
  return s.monthly;
}

void setMonthlyCards(const platform::Json& list) {
  auto& out = state().monthly;
  out.clear();
  if (!list.is_array()) {
    if (!list.is_null()) platform::console::print("monthlyCards: the monthly island's cards are not a list");
    return;
  }
  for (const auto& c : list) {
    const auto award = c.is_object() ? puzzleRecord::wholeNumber(c.value("awardFor", platform::Json())) : std::nullopt;
    if (!award) {
      platform::console::print("monthlyCards: a monthly card without an award level is left out");
      continue;
    }
    IslandCard card;
    card.awardFor = int(*award);
    card.island = textOf(c, "island");
    card.island_ar = textOf(c, "island_ar");
    out.push_back(std::move(card));
  }
}

void levelFinished(int level, bool isRamadan, bool isWorldcup) {
  setMonthType(calcMonthType(isRamadan, isWorldcup));
  const auto& list = cards();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].awardFor == level) {
      app_settings::set(app_settings::awardCardMonthly, int(i) + 1);
      return;
    }
}

std::optional<IslandCard> cardToAward() {
  const auto n = puzzleRecord::wholeNumber(app_settings::get(app_settings::awardCardMonthly)).value_or(0);
  const auto& list = cards();
  if (n < 1 || n > std::int64_t(list.size())) return std::nullopt;
  IslandCard card = list[std::size_t(n - 1)];
  card.cardIndex = int(n);
  return card;
}

void cardAwarded() { app_settings::set(app_settings::awardCardMonthly, 0); }

int getCollectedAwards(int level) {
  const auto& list = cards();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].awardFor >= level) return int(i);
  return int(list.size());
}

std::optional<std::string> getItem(const IslandCard&) {
  const auto type = selected();
  if (type == monthType::Ramadan) return std::string("res/items/ramadan.png");
  if (type == monthType::Worldcup) return std::string("res/items/worldcup.png");
  return std::nullopt;
}

platform::files::Dir getResFolder() { return platform::files::Dir::Resource; }

}  // namespace monthlyCards
