#pragma once
// The monthly island's map model: the event map model built from the monthly island info of
// remote configuration, with its pictures downloaded to the documents folder the first time
// the island opens.
//
// Info: `parts` (per island [key, width, height, [island address, flag address, token
// address]]), `levelsLoc` and `headLoc` (per part, lists of [x, y] or [x, y, true] spots),
// `flagLoc` (per island, [x, y, stick, rotation]), `nature` (per part) and `cards`. Positions
// are in the 800-unit design width; y is stored times 800 / content width.
//
// Island keys are [a-z0-9_]{1,40} (an info with another key is refused). The pictures are
// "mp_" + key + kind ("i", "f", "t") + "_" + a hash of the address, so a later month with the
// same key and new pictures never shows the old ones; a file already there is used as it is.
// A build works on its own copy of the info and commits only when every island picture is
// in, so a retry after a failure starts afresh.
#include <functional>
#include <optional>
#include <string>

#include "events/event_map_model.hpp"
#include "platform/services/files.hpp"

namespace monthly_map {

// "" once the map is built, "error" when an island picture cannot be had (called once).
using Callback = std::function<void(const std::string& answer)>;
void setup(const platform::Json& info, Callback callback);
// Whether a build has succeeded in this run.
bool isBuilt();

bool isValidKey(const std::string& key);
// The documents file of a picture of island key, kind "i", "f" or "t", from that address.
std::string pictureFile(const std::string& key, char kind, const std::string& address);

// The first card's island_ar, else "الشهر " + the last two characters of the first key.
std::string getMapName();
// The downloaded island, flag and token files of an island key (the first card's island
// when none is given); nothing when not downloaded or failed.
std::optional<std::string> getIslandRes(const std::string& island = "");
std::optional<std::string> getFlagRes(const std::string& island = "");
std::optional<std::string> getTokenRes(const std::string& island = "");
platform::files::Dir getResFolder();  // the documents folder

// The built model (empty before the first successful setup).
EventMapModel& model();
ramadan_map_part* getPart(const std::string& island);

// Rows, as the Ramadan model's; the finale is the month-end finale with the first card's
// downloaded flag and token.
platform::Ref<end_rows::LastPart> renderLastPart(const platform::Ref<platform::Group>& group, bool skipContent,
                                                 bool isRamadan);
platform::Ref<end_rows::ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& group, bool isRamadan,
                                                 std::function<void()> onElapsed);

}  // namespace monthly_map
