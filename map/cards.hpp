#pragma once
// Island cards: the postcard a player earns by solving an island's award level for the first
// time. The table is the world map model's (game_map::cards()); the card waiting to be shown
// is kept in the setting awardCardNumKey (its 1-based place in the table, 0 for none), so it
// survives restarts. The operations are those of every card source the postcard reads.
#include <optional>
#include <string>

#include "map/game_map.hpp"
#include "platform/services/files.hpp"

namespace cards {

using game_map::IslandCard;

// The card table (the model's table itself).
std::vector<IslandCard>& cards();

// On the first solution of a map level (firstSolve), the first card whose award level it is
// becomes the waiting card, in place of any card already waiting; other levels change nothing.
void levelFinished(int level, bool firstSolve);
// The waiting card with its cardIndex set, or nullptr (also for a waiting index that names no
// card, such as an online card that is no longer built).
IslandCard* cardToAward();
// No card waits any more.
void cardAwarded();
// The number of cards before the first card whose awardFor is at least the level (all cards
// when there is none): with the current level, the islands whose card has been earned.
int getCollectedAwards(int level);

// island_ar when set, else the island key in upper case.
std::string IslandName(const IslandCard& card);
// "res/items/<key>.png" and "res/map2/<key>.png".
std::string getItem(const IslandCard& card);
std::string getIsland(const IslandCard& card);
platform::files::Dir getResFolder();

struct Size {
  double partW = 0, partH = 0;
};
// The size of the card's island band, or nothing when it has no band.
std::optional<Size> getIslandSize(const IslandCard& card);

struct FlagLoc {
  double x = 0, y = 0;  // content units, from the centre of the island
  std::string stick;
  double rotation = 0;
};
// The flag's place relative to the centre of the island; nothing without a band or flag spot.
std::optional<FlagLoc> getFlagLoc(const IslandCard& card);
// World-map islands find their flag by key: always nothing.
std::optional<std::string> getFlagRes(const IslandCard& card);

}  // namespace cards
