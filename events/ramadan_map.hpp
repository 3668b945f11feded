#pragma once
// The Ramadan event map's model: two parts, the sea with levels 1 to 6 and the month's island
// ("ramadan", 808 x 918.76 design units) with levels 7 to 31, awarded at level 31; and, for
// the home screen while a Ramadan day runs, the blurred backdrop of that island.
//
// The model is the event map model every event map offers (the monthly island's too): parts
// counted from 1 at the bottom, the island cards, the lookups from a level to its part and
// spot, and the drawing calls the event map scene makes per row. It is built once, at first
// use, with the content width of that moment; its spots, flag and scenery come from the map
// data (the "ramadan" map of "map/event_maps.json", checked by mapcheck) and are kept in the
// stored form of map_spots.hpp.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/event_map_model.hpp"
#include "events/ramadan_map_part.hpp"
#include "map/blurred_bg.hpp"  // game_map::Backdrop
#include "map/game_map.hpp"    // game_map::IslandCard
#include "platform/display/display.hpp"

class EventCalendar;

namespace ramadan_map {

inline constexpr const char* kIsland = "ramadan";
inline constexpr const char* kIslandImage = "res/map2/ramadan.png";
inline constexpr double kIslandDesignW = 808, kIslandDesignH = 918.76;
inline constexpr const char* kOverlay = "res/ui2/ramadan/home/bg_ramadan_small.png";
inline constexpr double kOverlayW = 576, kOverlayH = 1024;
inline constexpr double kOverlayAlpha = 0.7;  // without an alpha given
inline constexpr double kLightBlur = 1, kBlur = 10;

inline constexpr const char* kMapFile = "map/event_maps.json";  // its "ramadan" map
inline constexpr double kSeaDesignH = 740;

std::string getMapName();  // "رمضان"

// One part of an event map as the map data has it (y not yet stored).
struct Spots {
  std::vector<map_spots::LevelSpot> levels;
  std::vector<map_spots::HeadSpot> heads;
  std::optional<map_spots::FlagSpot> flag;
  platform::Json nature = platform::Json::array();
};
// The parts of the event map of that key in kMapFile ("ramadan", "worldcup"), from the bottom
// up, with the scenery's content-width values settled: the cannon's x (written for a width of
// 800) and the ship's "contentWidth" end point. None, with a console line, when it is missing.
std::vector<Spots> readSpots(const std::string& mapKey, double W);
// The model itself (built at first use); the functions below read it.
EventMapModel& model();

// Part i, counted from 1 at the bottom (nullptr outside 1..count()).
ramadan_map_part* part(int i);
int count();
const std::vector<game_map::IslandCard>& cards();

// The island of the first card whose awardFor is at least the level; the last card's when
// none is.
std::string levelToIsland(int level);
// The first part of that island key ("sea" gives part 1); nullptr when none is.
ramadan_map_part* getPart(const std::string& island);
// The part holding the level: the one before the first part, from part 2 up, whose first
// level is above it; the last part when there is none.
int getCurrentPart(int level);
// The stored level spot of the level in part p, clamped to the part's last spot; nothing
// for a level below the part's first (or no such part).
std::optional<map_spots::LevelSpot> getLevelPosInPart(int p, int level);
// The level of part p's last spot.
int getPartMaxLevel(int p);
int getMaxLevel();  // 31

using Listener = EventMapModel::Listener;
void setListener(std::optional<Listener> listener);

// Row drawing, with the running event's calendar.
platform::Ref<PartDrawing> renderPart(int p, const platform::Ref<platform::Group>& group, bool skipContent,
                                      bool isRamadan, const EventCalendar& calendar);
platform::Ref<end_rows::LastPart> renderLastPart(const platform::Ref<platform::Group>& group, bool skipContent,
                                                 bool isRamadan);
platform::Ref<end_rows::ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& group, bool isRamadan,
                                                 std::function<void()> onElapsed);
// Every pin of part p rebuilt in a drawing of it.
void refreshHeads(int p, const platform::Ref<PartDrawing>& drawing, const EventCalendar& calendar);
void setTableView(const platform::Ref<platform::ScrollView>& list);
void canelCountDown();

// The backdrop group made in parent, centred on the group's origin: the ocean colour over
// width x height, still blurred water, the island picture (fitted inside width x 0.8 height
// with fit, else filling it; Gaussian blur 1 with lightBlur, else 10) as `island`, birds when
// mainNature is on, and on top the overlay picture filling the area as `overlay` at
// overlayAlpha (0.7 when none is given). A missing picture leaves its layer out.
platform::Ref<game_map::Backdrop> blurredBg(const platform::Ref<platform::Group>& parent, double width, double height,
                                            bool fit, bool lightBlur, std::optional<double> overlayAlpha = {});

}  // namespace ramadan_map
