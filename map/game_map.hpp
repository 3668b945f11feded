#pragma once
// The world map model: every band of the map (a sea, an island, a sea, ... for the shown
// islands, a closing sea above the last one, then the online bands for levels beyond the
// catalogue), numbered from 1 at the bottom, with the island card table and the lookups from
// a level number to its band, its spot and its island.
//
// Built once per process at first use, from the map data (map_data.hpp), the configuration
// members skippedLevels, lastIsland, toBeContText, dynamicLevels, cardsDL, cardsDLBase and
// shipCoins, and the player's current level (maxSolvedLevelKey + 1) of that moment; the only
// later change is the reveal of the held-back island (addHidden). Building makes plain
// records only, no display objects.
//
// Level n is the n-th level spot counted from band 1 upward: skippedLevels removes spots from
// the lists the way the level catalogue removes its records, so the two keep agreeing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/time/date.hpp"
#include "map/map_part.hpp"
#include "platform/display/display.hpp"
#include "platform/display/scroll_view.hpp"

namespace game_map {

// An island card: the postcard earned by the first solution of its award level.
struct IslandCard {
  int awardFor = 0;
  std::string island;      // island key, or "dynamic" for an online island
  std::string island_ar;   // the name shown
  std::string dynamicLink; // share link; empty when the card has no configured code
  int cardIndex = 0;       // 1-based place in the table, set by cards::cardToAward
};

inline constexpr const char* kOnlineIsland = "dynamic";
inline constexpr const char* kOnlineIslandName = "ما وراء البحار";

// The bands; band p is parts()[p - 1].
const std::vector<std::shared_ptr<map_part>>& parts();
int count();
// Band p, or nullptr.
map_part* part(int p);

// The card table: the built-in cards in map order, then one card per online island band.
std::vector<IslandCard>& cards();

// The first card whose awardFor is at least the level; the last card when there is none;
// nullptr with an empty table.
const IslandCard* levelToCard(int level);
// That card's island key ("" with an empty table).
std::string levelToIsland(int level);
// The island key of the card before that card; the first card's key when that card is the
// first; the last card's key when no card's awardFor reaches the level.
std::string levelToPrevIsland(int level);

// The first band of that island key, or nullptr.
map_part* getPart(const std::string& island);
bool hasIsland(const std::string& island);

// The number of the band holding the level: the band before the first band whose
// startingIndex is above it; the last band when there is none.
int getCurrentPart(int level);
// The stored level spot of the level in band p, clamped to the band's last spot; nothing for
// a level below the band's first, a band without spots or no such band.
std::optional<map_spots::LevelSpot> getLevelPosInPart(int p, int level);
// The level number of band p's last spot.
int getPartMaxLevel(int p);

// Who hears the taps on the bands' level buttons and heads (the world map scene); taps are
// dropped while nobody is set.
struct Listener {
  std::function<void(int level, const platform::Ref<platform::Group>& button)> levelClicked;
  std::function<void(int level)> headClicked;
};
void setListener(std::optional<Listener> listener);

// Draws band p into a row group of the world map (nullptr for no such band).
platform::Ref<PartDrawing> renderPart(int p, const platform::Ref<platform::Group>& row, bool wavesOnly);
// The rows above the highest band: the to-be-continued row (onElapsed: its countdown has
// run out) and the last row of kind lastPartContent, height its row's height.
platform::Ref<platform::Group> renderToBeCont(const platform::Ref<platform::Group>& row, std::function<void()> onElapsed);
platform::Ref<platform::Group> renderLastPart(const platform::Ref<platform::Group>& row, bool wavesOnly,
                                              const std::string& kind, std::optional<double> height = std::nullopt);
// Band p's heads rebuilt, all of them, in a drawing of it.
void refreshHeads(int p, const platform::Ref<PartDrawing>& drawing);

// The map scene's list, kept for the heads that fly in (they read its content position);
// nullptr when the scene hides.
void setTableView(const platform::Ref<platform::ScrollView>& list);
platform::Ref<platform::ScrollView> tableView();

// Appends the held-back island (its band, then a new closing sea); nothing when there is none,
// so a second call changes nothing. True when an island was added.
bool addHidden();
// The held-back island's key, or "".
std::string heldBackIsland();

// A to-be-continued text holding "Date:" counts down to the date that follows it.
bool isCountdownText(const platform::Json& text);
// The date of such a text (the countdown's end), or nothing for any other text and for a date
// that does not read.
std::optional<date> toBeContDate(const platform::Json& text);

// The number of level spots of the bands that are not online bands.
int staticLevelCount();

namespace testing {
// Forgets the model (and the map data), as at the next start.
void reset();
}  // namespace testing

}  // namespace game_map
