#pragma once
// Award cards of the event islands: the event counterpart of the world map's island cards.
// Each event map ends in an award level whose first solution earns the island's card; the
// card waiting to be shown is kept in the setting awardCardMonthly (its 1-based place in the
// selected event's card list, 0 for none), one value for all three events, so it survives
// restarts until the postcard has shown it.
//
// One event is selected at a time (setMonthType); nothing is selected before the first call.
// The Ramadan and World Cup islands carry one card each; the monthly island's cards come with
// its downloaded island info, which the monthly map hands over through setMonthlyCards.
#include <optional>
#include <vector>

#include "map/game_map.hpp"  // game_map::IslandCard
#include "platform/services/files.hpp"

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
// The cards already earned by a player whose current level is `level`.
int getCollectedAwards(int level);

// The award item's picture of a card of the selected event: "res/items/ramadan.png" and
// "res/items/worldcup.png"; nothing for the monthly island, whose token picture comes with its
// downloaded island info.
std::optional<std::string> getItem(const IslandCard& card);
// Where getItem's picture is found: the resources.
platform::files::Dir getResFolder();

}  // namespace monthlyCards
