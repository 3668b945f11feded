#pragma once
// The top of the world map: which row ends the list (the to-be-continued row, the last row
// or the fences), the star lock that can end the map early, and what the list's motion does
// near the top and around the two special islands: the cloud curtain over the friends ahead,
// the notices a pull past the top brings, and the darker water while the player has not
// passed the mystery or the war island.
//
// install() puts these into the world map's hooks; the top row itself is drawn here only for
// a player beyond the level catalogue (the online text), the scene draws the others. The
// curtain is the scene's (scene_map::curtain). What other modules show comes through the
// seams below, each empty until its module installs it: the daily button's move above the
// star notice.
#include <functional>
#include <optional>
#include <string>

#include "map/scene_map.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

namespace map_top_edge {

using platform::Json;
using platform::Ms;
using platform::Ref;

// --- Decisions ----------------------------------------------------------------------------------

// The lowest band whose required daily stars are above the total (bands below 1000); the lock
// map is a list (element p for band p, counted from 1) or an object keyed by band number.
struct Lock {
  int part = 0;
  int stars = 0;
};
std::optional<Lock> lowestLock(const Json& lockMap, int totalStars);

// Whether a to-be-continued text asks for the row now: "xxx" or "" (or no text) never, a
// "Date:" text while its date is still ahead on the network clock, any other text always.
bool toBeContinued(const Json& text);

enum class TopRow { ToBeCont, OnlineText, LastPart, Fences };
TopRow topRowOf(const scene_map& m);

// Whether the water is dark at content offset o for a special island's row at y, h high.
bool darkWindow(double o, double rowY, double rowH);

// --- Seams --------------------------------------------------------------------------------------

// The daily button moves just above the star notice (its top at y) and back.
struct DailyButton {
  std::function<void(scene_map&, double noticeTop)> raise;
  std::function<void(scene_map&)> lower;
};
DailyButton& dailyButton();

// The ships' waves follow the water: dark or not, at once or in a colour tween (the ships'
// own colorShipWaves unless replaced).
std::function<void(bool dark, bool atOnce)>& shipWaves();

// --- The scene's hooks ---------------------------------------------------------------------------

void install();

// What a visit has seen, for the list's effects.
struct Visit {
  struct Island {
    bool drawn = false;
    double y = 0, h = 0;  // the row's place in the list
    bool dark = false;
  };
  Island mystery, war;
  Ref<platform::Group> notice;  // the notice on show
  bool noticeLocked = false;    // it names the stars of the lock
};
// nullptr before the visit's first list event.
const Visit* visitOf(const scene_map& m);

inline constexpr const char* kLockLine1 = "لفتح الجزيرة التالية تحتاج";
inline constexpr const char* kLockLine3 = "(من الالغاز اليومية)";
inline constexpr const char* kSolveMore = "🔎    عليك حل مراحل أخرى    🔭\n⚓   لتكشف المزيد...  🏆";

}  // namespace map_top_edge
