/*
 * Links solved levels to postcards through one stored number, the waiting card's 1-based place in
 * the table. A first solve writes it, the postcard's side reads it back as a card, and awarding
 * resets it to 0. The remaining functions derive names, picture paths and flag positions from a
 * card's key and its map band.
 */
#include "map/cards.hpp"

#include <cctype>

#include "foundation/stores/app_settings.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "puzzle/model/record_fields.hpp"

namespace cards {

std::vector<IslandCard>& cards() { return game_map::cards(); }

void levelFinished(int level, bool firstSolve) {
  if (!firstSolve) return;
  const auto& table = cards();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].awardFor == level) {
      app_settings::set(app_settings::awardCardNumKey, static_cast<int>(i) + 1);
      return;
    }
}

IslandCard* cardToAward() {
  // A setting that holds no whole number reads as 0, the same as no waiting card.
  const auto n = puzzleRecord::wholeNumber(app_settings::get(app_settings::awardCardNumKey)).value_or(0);
  auto& table = cards();
  if (n < 1 || n > static_cast<std::int64_t>(table.size())) return nullptr;
  IslandCard& card = table[n - 1];
  // Stays 1-based like the setting, while the table access above subtracts 1.
  card.cardIndex = static_cast<int>(n);
  return &card;
}

void cardAwarded() { app_settings::set(app_settings::awardCardNumKey, 0); }

// The index found equals the count only while the table is sorted by rising awardFor. With award
// levels 10, 20 and 30, level 20 gives 1, level 21 gives 2 and level 31 gives 3.
int getCollectedAwards(int level) {
  const auto& table = cards();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].awardFor >= level) return static_cast<int>(i);
  return static_cast<int>(table.size());
}

std::string IslandName(const IslandCard& card) {
  if (!card.island_ar.empty()) return card.island_ar;
  std::string up = card.island;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return up;
}

std::string getItem(const IslandCard& card) { return "res/items/" + card.island + ".png"; }

std::string getIsland(const IslandCard& card) { return "res/map2/" + card.island + ".png"; }

platform::files::Dir getResFolder() { return platform::files::Dir::Resource; }

std::optional<Size> getIslandSize(const IslandCard& card) {
  const map_part* part = game_map::getPart(card.island);
  if (!part) return std::nullopt;
  return Size{part->partW, part->partH};
}

std::optional<FlagLoc> getFlagLoc(const IslandCard& card) {
  const map_part* part = game_map::getPart(card.island);
  if (!part || !part->flag) return std::nullopt;
  const double W = platform::Runtime::current().stage().content().width;
  const auto& f = *part->flag;
  // Flag spots are stored for a map 800 wide, measured from the band's corner. At a content width
  // of 400, an f.x of 600 becomes 300, then 100 right of the centre.
  return FlagLoc{f.x * W / 800 - W / 2, f.y * W / 800 - part->partH / 2, f.stick, f.rotation};
}

std::optional<std::string> getFlagRes(const IslandCard&) { return std::nullopt; }

}  // namespace cards
