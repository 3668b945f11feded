#pragma once
// Award cards of the event islands: the event counterpart of the world map's island cards.
// Each event map ends in an award level whose first solution earns the island's card; the
// card waiting to be shown is kept in the setting awardCardMonthly with its event kind and
// island ({kind, island, index}, 0 for none), so it survives restarts until the postcard has
// shown it and is shown only on its own event's map (another event's map reads no card from
// it and leaves it waiting). An older plain place is read against the selected list once and
// stored in that form.
//
// One event is selected at a time (setMonthType); nothing is selected before the first call.
// The Ramadan and World Cup islands carry one card each; the monthly island's cards come with
// its downloaded island info, which the monthly map hands over through setMonthlyCards.
#include <optional>
#include <string>
#include <vector>

#include "map/game_map.hpp"  // game_map::IslandCard
#include "platform/services/files.hpp"

class ramadan_map_part;

namespace monthlyCards {

using game_map::IslandCard;

enum class monthType { Reg = 0, Ramadan = 1, Worldcup = 2 };

// Ramadan when isRamadan, else Worldcup when isWorldcup, else nothing (the monthly island).
std::optional<monthType> calcMonthType(bool isRamadan, bool isWorldcup);
// Ramadan and Worldcup select their island's card; any other value the monthly island's.
void setMonthType(std::optional<monthType> type);
// The selected event, nothing before the first setMonthType.
std::optional<monthType> selected();
// The selected event's card list (empty before a selection).
const std::vector<IslandCard>& cards();

// The monthly island's card list; a record that is not a list of cards gives none.
void setMonthlyCards(const platform::Json& list);

// Called once per first solution of an event level: selects the event, then the first card
// whose awardFor is the level becomes the waiting card; other levels change nothing.
void levelFinished(int level, bool isRamadan, bool isWorldcup);
// The waiting card of the selected list with its cardIndex set; nothing when none waits, no
// event is selected or the waiting place is beyond the selected list.
std::optional<IslandCard> cardToAward();
void cardAwarded();
// Whether the waiting card is that event's card of that island.
bool cardWaitingFor(monthType type, const std::string& island);
// Whether a card of that island waits (an older plain place: whether any card waits).
bool cardWaitingForIsland(const std::string& island);
// The cards already earned by a player whose current level is `level`.
int getCollectedAwards(int level);

// The award item's picture of a card of the selected event: "res/items/ramadan.png" and
// "res/items/worldcup.png"; the monthly island's downloaded token file of the card's island
// (nothing when it is missing).
std::optional<std::string> getItem(const IslandCard& card);
// Where getItem's picture is found: the resources, or the documents for the monthly island.
platform::files::Dir getResFolder();

// The selected event model's part of the card's island (the Ramadan, World Cup or monthly
// map's), with its size; nothing when it has none.
struct IslandSize {
  double partW = 0, partH = 0;
  ramadan_map_part* part = nullptr;
};
std::optional<IslandSize> getIslandSize(const IslandCard& card);

}  // namespace monthlyCards
