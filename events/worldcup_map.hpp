#pragma once
// The World Cup event map's model: two parts, the sea with levels 1 to 9 and the World Cup
// island ("worldcup", 915.24 x 1038 design units) with levels 10 to 30, awarded at level 30
// with the island card {30, "worldcup", "كأس العالم"}.
//
// It offers the event map model's operations over the World Cup parts (worldcup_map_part),
// built once, at first use, with the content width of that moment; the spots, the island's
// flag spot and the scenery come from the map data (the "worldcup" map of
// "map/event_maps.json", checked by mapcheck) and are kept in the stored form of
// map_spots.hpp. The World Cup model has no home backdrop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/event_map_model.hpp"
#include "events/worldcup_map_part.hpp"
#include "map/game_map.hpp"  // game_map::IslandCard
#include "platform/display/scroll_view.hpp"

namespace worldcup_map {

inline constexpr const char* kIsland = "worldcup";
inline constexpr const char* kIslandImage = "res/map2/worldcup.png";
inline constexpr double kIslandDesignW = 915.24, kIslandDesignH = 1038;
inline constexpr double kSeaDesignH = 740;
inline constexpr int kAwardLevel = 30;

std::string getMapName();  // "كأس العالم"

// The model itself (built at first use), as every event map offers it; its parts are the
// World Cup's, drawn through renderPart below. The functions below read it.
EventMapModel& model();

// Part i, counted from 1 at the bottom (nullptr outside 1..count()).
worldcup_map_part* part(int i);
int count();
const std::vector<game_map::IslandCard>& cards();

// "worldcup" for every level.
std::string levelToIsland(int level);
// Part 1 for "sea", part 2 for "worldcup"; nullptr for another key.
worldcup_map_part* getPart(const std::string& island);
// 1 for levels up to 9, else 2.
int getCurrentPart(int level);
// The stored level spot of the level in part p, clamped to the part's last spot; nothing
// for a level below the part's first (or no such part).
std::optional<map_spots::LevelSpot> getLevelPosInPart(int p, int level);
int getPartMaxLevel(int p);  // 9, 30
int getMaxLevel();           // 30

// Who hears the taps on the level buttons (the World Cup scene); the World Cup's pins report
// no taps. Taps are dropped while nobody is set.
struct Listener {
  std::function<void(const platform::Ref<platform::Group>& button, int level)> levelClicked;
};
void setListener(std::optional<Listener> listener);

// Row drawing (the World Cup calendar is always the one read).
platform::Ref<PartDrawing> renderPart(int p, const platform::Ref<platform::Group>& group, bool skipContent,
                                      PartDrawing::Mode mode = PartDrawing::Mode::Row);
platform::Ref<end_rows::LastPart> renderLastPart(const platform::Ref<platform::Group>& group, bool skipContent);
platform::Ref<end_rows::ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& group,
                                                 std::function<void()> onElapsed);
// Every pin of part p rebuilt in a drawing of it.
void refreshHeads(int p, const platform::Ref<PartDrawing>& drawing);
void setTableView(const platform::Ref<platform::ScrollView>& list);
void canelCountDown();

}  // namespace worldcup_map
