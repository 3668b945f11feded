/*
 * Keeps which event is selected and which of its award cards waits to be shown. levelFinished
 * selects the event and stores an earned card in the settings; cardToAward later looks it up in
 * the selected list, and cardAwarded clears it. The selection and the monthly list are held in one
 * State in memory, while the waiting card is read from the settings each time it is asked for.
 * Lists, pictures and island sizes follow the selection, so it has to be made first.
 */
#include "events/monthly_cards.hpp"

#include "events/monthly_map.hpp"
#include "events/ramadan_map.hpp"
#include "events/worldcup_map.hpp"
#include "events/worldcup_map_part.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "puzzle/model/record_fields.hpp"

namespace monthlyCards {
namespace {

struct State {
  // Empty with any true stands for the monthly island; empty with any false means that no
  // selection was made yet. selected() turns the first case into Reg.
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
  // A reference to the live list: setMonthlyCards empties and refills it, so do not hold it across
  // that call.
  return s.monthly;
}

void setMonthlyCards(const platform::Json& list) {
  auto& out = state().monthly;
  // Cleared before the check, so a null or malformed list leaves no cards of an earlier one
  // behind.
  out.clear();
  if (!list.is_array()) {
    if (!list.is_null()) platform::console::print("monthlyCards: the monthly island's cards are not a list");
    return;
  }
  for (const auto& c : list) {
    // value() works on objects only, hence the test first. A card left out moves the later ones up
    // a place.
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

namespace {

// The waiting card as stored: {kind, island, index}; an old plain place (a number) is read
// against the selected list, as it was, and stored in the new form once it names a card there.
struct Waiting {
  int kind = 0;
  std::string island;
  int index = 0;
};

void store(const Waiting& w) {
  app_settings::set(app_settings::awardCardMonthly, platform::Json{{"kind", w.kind}, {"island", w.island}, {"index", w.index}});
}

std::optional<Waiting> waiting() {
  const platform::Json v = app_settings::get(app_settings::awardCardMonthly);
  if (v.is_object()) {
    Waiting w;
    // -1 equals no monthType, so a record without a usable kind matches no event.
    w.kind = int(puzzleRecord::wholeNumber(v.value("kind", platform::Json())).value_or(-1));
    w.island = textOf(v, "island");
    w.index = int(puzzleRecord::wholeNumber(v.value("index", platform::Json())).value_or(0));
    if (w.index < 1 || w.island.empty()) return std::nullopt;
    return w;
  }
  const auto n = puzzleRecord::wholeNumber(v).value_or(0);
  const auto type = selected();
  const auto& list = cards();
  // Places count from 1, and 0 means no card. With Ramadan selected, a stored 1 becomes {1,
  // "ramadan", 1}. Without a selection, or with a place past the list, the setting stays as it is
  // and can be read again under another selection.
  if (n < 1 || !type || n > std::int64_t(list.size())) return std::nullopt;
  Waiting w{int(*type), list[std::size_t(n - 1)].island, int(n)};
  store(w);
  return w;
}

}  // namespace

void levelFinished(int level, bool isRamadan, bool isWorldcup) {
  setMonthType(calcMonthType(isRamadan, isWorldcup));
  const auto& list = cards();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].awardFor == level) {
      // selected() has a value because setMonthType ran above. Ramadan's level 31 stores {1,
      // "ramadan", 1}, replacing any card still waiting.
      store({int(*selected()), list[i].island, int(i) + 1});
      return;
    }
}

std::optional<IslandCard> cardToAward() {
  const auto w = waiting();
  const auto type = selected();
  if (!w || !type || w->kind != int(*type)) return std::nullopt;
  const auto& list = cards();
  // Matched by island and not by the stored index, so the card is found even if the list was
  // reordered; cardIndex is its place in the list now.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].island == w->island) {
      IslandCard card = list[i];
      card.cardIndex = int(i) + 1;
      return card;
    }
  return std::nullopt;
}

bool cardWaitingFor(monthType type, const std::string& island) {
  // Asking can also write: waiting() stores an old plain place in the new form.
  const auto w = waiting();
  return w && w->kind == int(type) && w->island == island;
}

bool cardWaitingForIsland(const std::string& island) {
  // Reads the setting directly, so it needs no selected event and converts nothing.
  const platform::Json v = app_settings::get(app_settings::awardCardMonthly);
  if (v.is_object()) return textOf(v, "island") == island;
  return puzzleRecord::wholeNumber(v).value_or(0) != 0;  // an older plain place names no island
}

void cardAwarded() { app_settings::set(app_settings::awardCardMonthly, 0); }

int getCollectedAwards(int level) {
  const auto& list = cards();
  // Stops at the first card not yet passed, which gives the right count only while awardFor rises
  // along the list. For Ramadan, level 31 gives 0 and level 32 gives 1.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].awardFor >= level) return int(i);
  return int(list.size());
}

std::optional<std::string> getItem(const IslandCard& card) {
  const auto type = selected();
  if (type == monthType::Ramadan) return std::string("res/items/ramadan.png");
  if (type == monthType::Worldcup) return std::string("res/items/worldcup.png");
  if (!type) return std::nullopt;
  return monthly_map::getTokenRes(card.island);
}

platform::files::Dir getResFolder() {
  return selected() == monthType::Reg ? monthly_map::getResFolder() : platform::files::Dir::Resource;
}

std::optional<IslandSize> getIslandSize(const IslandCard& card) {
  const auto type = selected();
  // Without a selection none of the comparisons holds and the part is null. The part is borrowed
  // from the event's map; a finished monthly build replaces the monthly model, so ask again after
  // one.
  ramadan_map_part* part = type == monthType::Ramadan    ? ramadan_map::getPart(card.island)
                           : type == monthType::Reg      ? monthly_map::getPart(card.island)
                           : type == monthType::Worldcup ? worldcup_map::getPart(card.island)
                                                         : nullptr;
  if (!part) return std::nullopt;
  return IslandSize{part->partW, part->partH, part};
}

}  // namespace monthlyCards
